// PlayerSelect.cpp -- the profile list.
#include "game/PlayerSelect.h"

#include <cstdio>

#include "HXRender/rmode_textures.h"
#include "core/FileSystem.h"
#include "game/MenuFrameSet.h"
#include "game/PlayerProfiles.h"
#include "game/SaveSlots.h"
#include "game/SaveTimeText.h"
#include "gameui/Localize.h"
#include "ui/FramePictures.h"
#include "ui/FrameTextWidgets.h"

namespace mq {

namespace {
// Shows the profiles as a list with the time and place of each one's newest save, and the party
// and picture of the selected row's save. Fill adds one line and one entry per profile in the
// module's order, so a row number is also the index into the profiles and the entries; selecting
// and deleting depend on that. A changed selection clears the party view and fills it from the
// stored header. Deleting goes through a message box, whose yes answer removes the profile and
// refreshes the list.
constexpr const char* kLayout = "mqmenu_selectplayer.ui";
constexpr const char* kNoSave = "---";
constexpr int32_t kTitleChars = 127;
constexpr const char* kHealthTexts[] = {"uisaveloadlive", "uisaveloadwounded", "uisaveloadcritical",
                                        "uisaveloaddead"};

// Accepts a null widget, so the party functions need no checks for a layout without some of the
// fields.
void SetRowText(FrameText_c* text, const char* value) {
  if (text) text->SetText(value);
}
}  // namespace

void ClearSaveParty(SavePartyRow_t* rows) {
  for (int32_t k = 0; k < kSavePartyRecords; ++k) {
    SetRowText(rows[k].m_pName, "");
    SetRowText(rows[k].m_pLevel, "");
    SetRowText(rows[k].m_pHealth, "");
  }
}

void ShowSaveParty(SavePartyRow_t* rows, const FileHeaderData& header) {
  ClearSaveParty(rows);
  // Counts the rows filled, not the records read: if the second of three members is dead, the
  // third takes the second row. The caller must supply a row for each party record.
  int32_t row = 0;
  for (const SavePartyRecord_t& member : header.m_aParty) {
    if (!member.m_bPresent || !member.m_bAlive || member.m_bOutOfPlay) continue;
    SavePartyRow_t& place = rows[row++];
    SetRowText(place.m_pName, member.m_szName.Get());
    char level[16];
    // The cast drops the fraction, so a level of 7.9 is shown as 7.
    std::snprintf(level, sizeof(level), "%d", static_cast<int>(member.m_fLevel));
    SetRowText(place.m_pLevel, level);
    // The test keeps the index within the four texts; a higher value leaves the field blank. The
    // localized string lives until the call ends, so its pointer is valid throughout it.
    SetRowText(place.m_pHealth,
               member.m_uHealthLevel < 4 ? LocalizeUIText(kHealthTexts[member.m_uHealthLevel]).Get() : "");
  }
}

UIMenuPlayerSelect_c::UIMenuPlayerSelect_c() : UIBaseList_c(kLayout) { Bind(); }

UIMenuPlayerSelect_c::UIMenuPlayerSelect_c(UIFrameEmpty_t) : UIBaseList_c(UIFrameEmpty_t{}, kLayout) {
  Bind();
}

UIMenuPlayerSelect_c::~UIMenuPlayerSelect_c() {
  // The picture's own reference goes with the picture; the entries' headers go here.
  m_Entries.clear();
}

void UIMenuPlayerSelect_c::Bind() {
  m_pLastEnter = FindWidget<FrameTextList_c>("list_last_enter");
  m_pLocation = FindWidget<FrameTextList_c>("list_location");
  m_apColumns[0] = m_pLastEnter;
  m_apColumns[1] = m_pLocation;
  m_pScreen = FindWidget<FramePicture_c>("screen");
  for (int32_t k = 0; k < kSavePartyRecords; ++k) {
    char name[32];
    // The widgets are numbered from one: row 0 takes player_1, lvl_1 and health_1. A widget that
    // is not found stays null and is skipped later.
    std::snprintf(name, sizeof(name), "player_%d", k + 1);
    m_aRows[k].m_pName = FindWidget<FrameText_c>(name);
    std::snprintf(name, sizeof(name), "lvl_%d", k + 1);
    m_aRows[k].m_pLevel = FindWidget<FrameText_c>(name);
    std::snprintf(name, sizeof(name), "health_%d", k + 1);
    m_aRows[k].m_pHealth = FindWidget<FrameText_c>(name);
  }
}

void UIMenuPlayerSelect_c::BeginFill() {
  // The entries go together with the column lines, so no header from the previous filling can be
  // shown against a new row.
  m_Entries.clear();
  if (m_pLastEnter) m_pLastEnter->Clear();
  if (m_pLocation) m_pLocation->Clear();
}

void UIMenuPlayerSelect_c::Fill() {
  const int32_t count = ProfileCount();
  const String256_c dateFormat = LocalizeUIText("datetime_format");
  for (int32_t index = 0; index < count; ++index) {
    const PlayerProfile_c* profile = m_pProfiles->m_Profiles[static_cast<size_t>(index)];
    auto entry = std::make_unique<Entry_t>();
    entry->m_szText = profile->m_szName;
    const String256_c newest = FindNewestSave(profile->m_szFolder.Get());
    // A save named S is described by S.info in the same folder. If there is no save, the path is
    // too long or the header cannot be read, the entry keeps no header and its columns show
    // dashes.
    if (newest.Get()[0] && ProfileFilePath(profile, newest.Get(), &entry->m_szHeaderPath)) {
      entry->m_szHeaderPath.Append(".info");
      auto header = std::make_unique<FileHeader_Read>();
      if (File_c* file = FileOpenPath(entry->m_szHeaderPath.Get()))
        if (ReadSaveHeader(file, header.get())) entry->m_pHeader = std::move(header);
    }
    if (m_pList) m_pList->AddLine(entry->m_szText.Get(), index, 0);
    String_T<32> date(kNoSave);
    String_T<kTitleChars + 1> place(kNoSave);
    if (entry->m_pHeader) {
      date = SaveTimeText(entry->m_pHeader->m_iSaveTime, dateFormat.Get());
      place = entry->m_pHeader->m_szMapTitle.Get();
    }
    // Each column gets a line even without a save, which keeps the columns on the same rows as the
    // names.
    if (m_pLastEnter) m_pLastEnter->AddLine(date.Get(), index, 0);
    if (m_pLocation) m_pLocation->AddLine(place.Get(), index, 0);
    m_Entries.push_back(std::move(entry));
  }
}

bool UIMenuPlayerSelect_c::ConfirmSelect(int32_t row, const char*, int32_t) {
  if (row >= 0 && row < ProfileCount()) SelectProfile(row);
  return true;
}

bool UIMenuPlayerSelect_c::ConfirmDelete(int32_t, const char* text, int32_t) {
  const String256_c question = FormatTextOnce(LocalizeUIText("player_delete_text").Get(), text);
  // The listener is registered before the question opens, so that the answer finds this window.
  MessageBoxRegisterListener(this);
  ShowMessageBox(LocalizeUIText("player_delete_header").Get(), question.Get(), MessageBoxAnswerToListener,
                 MESSAGEBOX_YES_NO);
  // Nothing is deleted yet; OnAnswerYes does that once the question is answered.
  return false;
}

void UIMenuPlayerSelect_c::OnDeleteNothing() {
  ShowInfoBox("msg_no_player_sel_header", "msg_no_sel_player_text");
}

void UIMenuPlayerSelect_c::OnSelectNothing() {
  ShowInfoBox("msg_no_player_del_header", "msg_no_sel_player_text");
}

void UIMenuPlayerSelect_c::ClearParty() {
  ClearSaveParty(m_aRows);
  if (m_pScreen) m_pScreen->SetTexture(nullptr);
}

void UIMenuPlayerSelect_c::ShowParty(const FileHeaderData& header) {
  ShowSaveParty(m_aRows, header);
  // The picture takes its own reference; the one the header handed out goes back at once.
  if (RenderTexture_c* thumbnail = const_cast<FileHeaderData&>(header).GetThumbnail()) {
    if (m_pScreen) m_pScreen->SetTexture(thumbnail);
    thumbnail->Release();
  }
}

void UIMenuPlayerSelect_c::OnSelectionChanged(int32_t, int32_t row) {
  // Cleared first, so a row without a save does not go on showing the party and picture of the one
  // before.
  ClearParty();
  // The entries have a bound of their own because they are emptied and refilled separately from
  // the profiles.
  if (row >= 0 && row < ProfileCount() && row < static_cast<int32_t>(m_Entries.size()) &&
      m_Entries[static_cast<size_t>(row)]->m_pHeader)
    ShowParty(*m_Entries[static_cast<size_t>(row)]->m_pHeader);
  // With the last profile gone the list has no use, and the new-profile window takes its place.
  if (ProfileCount() == 0) {
    Show(false, false);
    if (MenuFrameSet_c* menus = GetMenuFrameSet()) menus->Show(MENU_PLAYER_CREATE, true);
  }
}

bool UIMenuPlayerSelect_c::Close(int32_t reason) {
  // A selection leads on to the main menu of the chosen profile; any other way of closing goes
  // back to the players menu.
  if (MenuFrameSet_c* menus = GetMenuFrameSet())
    menus->Show(reason == LIST_CLOSE_SELECT ? MENU_MAIN : MENU_PLAYERS, true);
  return true;
}

void UIMenuPlayerSelect_c::OnAnswerYes() {
  // The selection may have changed while the question was open: the row selected now decides.
  const int32_t row = SelectedRow();
  if (row < 0 || row >= ProfileCount()) return;
  DeleteProfile(row);
  // Deleting row 1 of three moves row 2 down to 1, so the list is rebuilt to make rows and
  // profiles agree again.
  RefreshList();
}

}  // namespace mq
