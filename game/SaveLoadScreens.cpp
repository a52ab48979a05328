// SaveLoadScreens.cpp -- the save and load screens.
#include "game/SaveLoadScreens.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "HXRender/rmode_textures.h"
#include "core/FileSystem.h"
#include "core/Path.h"
#include "game/Application.h"
#include "game/MenuChoices.h"
#include "game/MenuFrameSet.h"
#include "game/PlayScreenPanels.h"
#include "game/SaveSlots.h"
#include "game/SaveTimeText.h"
#include "gameui/Localize.h"
#include "gameui/PlayScreen.h"
#include "net/GameClient.h"
#include "net/GameNetLobbyMessages.h"
#include "net/SharedBlock.h"
#include "platform/win32/Win32File.h"
#include "ui/FramePictures.h"
#include "ui/FrameTextWidgets.h"

namespace mq {

namespace {
// Runs the save and load windows: lists the saves of the current profile, shows the party and
// thumbnail of the selected one, and starts saving, loading or deleting. BeginFill drops the old
// entries, Fill gathers new ones through AddEntry, and MakeRows sorts them and writes the lines.
// Each line carries its index in m_Entries, which is how SelectedEntry gets from a row back to a
// save. Questions are answered later through OnAnswerYes, which acts on the row selected at that
// time.
constexpr int32_t kFirstEntries = 25;
constexpr uint32_t kRowColour = 0xFFFFFFFFu;
// Indexed by the health level of a party record, 0 to 3.
const char* const kHealthTexts[] = {"uisaveloadlive", "uisaveloadwounded", "uisaveloadcritical",
                                    "uisaveloaddead"};

// Null when the layout has no such object or it is no text; SetText skips a null, so a layout may
// leave rows out.
FrameText_c* FindText(UIFrame_i* frame, const char* pattern, int32_t k) {
  char name[32];
  std::snprintf(name, sizeof(name), pattern, static_cast<int>(k));
  return dynamic_cast<FrameText_c*>(frame->FindObject(name, false));
}

void SetText(FrameText_c* text, const char* value) {
  if (text) text->SetText(value);
}

// A level as the rows show it: a whole number, 0 for one that is none.
int32_t ShownLevel(float level) {
  // Converting a NaN, an infinity or a float too large for the integer is undefined, and the level
  // comes from a file. 12.9 shows as 12.
  return std::isfinite(level) && std::fabs(level) < 1e9f ? static_cast<int32_t>(level) : 0;
}

String256_c SaveName(const char* path) {
  String256_c name;
  return PathGetBaseName(path, name);
}
}  // namespace

UISaveLoad_c::UISaveLoad_c(const char* layout, bool loadScreen)
    : UIBaseList_c(layout), m_bLoadScreen(loadScreen) {
  FindObjects();
}

UISaveLoad_c::UISaveLoad_c(UIFrameEmpty_t, const char* layout, bool loadScreen)
    : UIBaseList_c(UIFrameEmpty_t{}, layout), m_bLoadScreen(loadScreen) {}

UISaveLoad_c::~UISaveLoad_c() {
  // The picture's reference on a thumbnail goes with the picture; the headers go here.
  ClearEntries();
}

void UISaveLoad_c::FindObjects() {
  m_pDates = dynamic_cast<FrameTextList_c*>(FindObject("list_last_enter", false));
  m_apColumns[0] = m_pDates;
  m_pPicture = dynamic_cast<FramePicture_c*>(FindObject("screen", false));
  for (int32_t k = 0; k < kSaveLoadPartyRows; ++k) {
    // The layout counts its rows from 1 and the arrays from 0: k = 0 is "player_1".
    m_apNames[k] = FindText(this, "player_%d", k + 1);
    m_apLevels[k] = FindText(this, "lvl_%d", k + 1);
    m_apHealth[k] = FindText(this, "health_%d", k + 1);
  }
}

bool UISaveLoad_c::OnCommand(const char* name) {
  if (UIBaseList_c::OnCommand(name)) return true;
  if (std::strcmp(name, "btn_close") != 0) return false;
  // Close only decides and switches to the next screen; hiding this window is left to the caller.
  if (Close(LIST_CLOSE_BACK)) Show(false, false);
  return true;
}

void UISaveLoad_c::ClearEntries() {
  ClearParty();
  m_Entries.clear();
}

void UISaveLoad_c::BeginFill() {
  ClearEntries();
  if (m_pDates) m_pDates->Clear();
}

void UISaveLoad_c::AddEntry(const char* fileName, const char* label) {
  SaveLoadEntry_t entry;
  entry.m_szLabel = label;
  if (CurrentProfileFilePath(fileName, &entry.m_szPath)) {
    auto header = std::make_unique<FileHeader_Read>();
    // ReadSaveHeader takes over the file's reference and refuses a null file, so a save that
    // cannot be read just stays without a header.
    if (ReadSaveHeader(FileOpenPath(entry.m_szPath), header.get())) entry.m_pHeader = std::move(header);
  }
  // The load screen lists only what can be loaded; the save screen keeps the entry as an empty
  // slot to save into.
  if (m_bLoadScreen && !entry.m_pHeader) return;
  if (m_Entries.capacity() == 0) m_Entries.reserve(kFirstEntries);
  m_Entries.push_back(std::move(entry));
}

void UISaveLoad_c::Fill() {
  const String256_c pattern = LocalizeUIText("slot_save_text");
  for (int32_t slot = 1; slot <= kManualSaveSlots; ++slot) {
    char name[32];
    std::snprintf(name, sizeof(name), "slot%d%s", static_cast<int>(slot), ".info");
    AddEntry(name, FormatNumberOnce(pattern, slot));
  }
  MakeRows();
}

void UISaveLoad_c::MakeRows() {
  // Newest first, empty slots last: times 100 and 300 and an empty slot give 300, 100, empty.
  // Being stable, the sort keeps empty slots and equal times in the order they were added.
  std::stable_sort(m_Entries.begin(), m_Entries.end(),
                   [](const SaveLoadEntry_t& a, const SaveLoadEntry_t& b) {
                     // With one header missing, the entry that has one goes first. With both
                     // missing neither does, as a strict ordering requires.
                     if (!a.m_pHeader || !b.m_pHeader) return a.m_pHeader && !b.m_pHeader;
                     return a.m_pHeader->m_iSaveTime > b.m_pHeader->m_iSaveTime;
                   });
  const String256_c pattern = LocalizeUIText("datetime_format");
  for (size_t i = 0; i < m_Entries.size(); ++i) {
    const SaveLoadEntry_t& entry = m_Entries[i];
    String256_c text;
    if (entry.m_pHeader)
      text = String_T<128>(entry.m_pHeader->m_szMapTitle.Get()).Get();
    else
      text = LocalizeUIText("empty_slot");
    char row[600];
    if (entry.m_szLabel.Get()[0])
      std::snprintf(row, sizeof(row), "(%s) %s", entry.m_szLabel.Get(), text.Get());
    else
      std::snprintf(row, sizeof(row), "%s", text.Get());
    // The value is the index after sorting, so m_Entries must not be reordered once the lines
    // exist. The date line gets the same value.
    if (m_pList) m_pList->AddLine(row, static_cast<int>(i), kRowColour);
    if (m_pDates)
      m_pDates->AddLine(entry.m_pHeader ? SaveTimeText(entry.m_pHeader->m_iSaveTime, pattern).Get() : "---",
                        static_cast<int>(i), kRowColour);
  }
}

// Null without a selected row or when the line's value lies outside the entries. The pointer leads
// into m_Entries and dies with the next refill.
SaveLoadEntry_t* UISaveLoad_c::SelectedEntry() {
  const int32_t row = SelectedRow();
  if (row < 0 || !m_pList) return nullptr;
  const int32_t index = m_pList->GetLineValue(row);
  return index >= 0 && static_cast<size_t>(index) < m_Entries.size() ? &m_Entries[index] : nullptr;
}

void UISaveLoad_c::ClearParty() {
  for (int32_t k = 0; k < kSaveLoadPartyRows; ++k) {
    SetText(m_apNames[k], "");
    SetText(m_apLevels[k], "");
    SetText(m_apHealth[k], "");
  }
  if (m_pPicture) m_pPicture->SetTexture(nullptr);
}

void UISaveLoad_c::OnSelectionChanged(int32_t, int32_t) {
  // Cleared first, so an empty slot or a smaller party leaves nothing of the previous save on
  // show.
  ClearParty();
  SaveLoadEntry_t* entry = SelectedEntry();
  if (!entry || !entry->m_pHeader) return;
  FileHeader_Read& header = *entry->m_pHeader;
  int32_t k = 0;
  for (const SavePartyRecord_t& member : header.m_aParty) {
    // Skipped members leave no gap: with records 0 and 2 in play and 1 dead, they fill rows 0 and
    // 1. k can reach kSavePartyRecords - 1, so the widget arrays need at least that many rows.
    if (!member.m_bPresent || !member.m_bAlive || member.m_bOutOfPlay) continue;
    char level[16];
    std::snprintf(level, sizeof(level), "%d", static_cast<int>(ShownLevel(member.m_fLevel)));
    // A level the file names beyond the last is shown as the last.
    const uint32_t health = std::min<uint32_t>(member.m_uHealthLevel, 3);
    SetText(m_apNames[k], member.m_szName.Get());
    SetText(m_apLevels[k], level);
    SetText(m_apHealth[k], LocalizeUIText(kHealthTexts[health]).Get());
    ++k;
  }
  if (!m_pPicture) return;
  // The picture takes a reference of its own: a refill or the header's end leaves it whole.
  if (RenderTexture_c* thumbnail = header.GetThumbnail()) {
    m_pPicture->SetTexture(thumbnail);
    // Gives back the reference GetThumbnail added for us; the header still keeps its own.
    thumbnail->Release();
  }
}

// Only asks, and returns false since nothing is deleted yet; DeleteSelected does that after the
// yes. An empty slot has nothing to delete.
bool UISaveLoad_c::ConfirmDelete(int32_t, const char*, int32_t) {
  SaveLoadEntry_t* entry = SelectedEntry();
  if (!entry || !entry->m_pHeader) return false;
  MessageBoxRegisterListener(this);
  ShowMessageBox(LocalizeUIText("delete_game_header").Get(), LocalizeUIText("delete_game_text").Get(),
                 MessageBoxAnswerToListener, MESSAGEBOX_YES_NO);
  return false;
}

void UISaveLoad_c::DeleteSelected() {
  SaveLoadEntry_t* entry = SelectedEntry();
  if (!entry) return;
  // A file that is not there is no failure.
  String256_c path(entry->m_szPath);
  // PathSetExtension changes the copy in place, so one path serves both files: "slot3.saved", then
  // "slot3.info". The entry's own path stays as it is.
  DeleteFileA(PathSetExtension(path, ".saved"));
  DeleteFileA(PathSetExtension(path, ".info"));
  // The refill destroys the entries, so entry must not be used after this.
  RefreshList();
}

void UISaveLoad_c::OnNothingSelected() {
  ShowInfoBox(m_bLoadScreen ? "load_game_title" : "save_game_title", "saveload_game_no_sel_text");
}

bool UISaveLoad_c::Close(int32_t reason) {
  // Any other reason is refused and changes no screen.
  if (reason != LIST_CLOSE_BACK && reason != LIST_CLOSE_SELECT) return false;
  if (AppIsInGame()) {
    PlayScreenListClosed();
  } else if (MenuFrameSet_c* menus = GetMenuFrameSet()) {
    menus->Show(MENU_MAIN, true);
  }
  return true;
}

void UISave_c::SetTexts() {
  SetText(m_pHeader, LocalizeUIText("save_dialog_name").Get());
  SetText(m_pHeaderHl, LocalizeUIText("save_dialog_name").Get());
  SetSelectText(LocalizeUIText("save_select_caption").Get());
}

// An empty slot is saved into at once; a used one needs a yes first. The list is told false either
// way, and SaveScreenCloseAfterSave closes the window later.
bool UISave_c::ConfirmSelect(int32_t, const char*, int32_t) {
  SaveLoadEntry_t* entry = SelectedEntry();
  if (!entry) return false;
  if (!entry->m_pHeader) {
    SendSaveRequest();
    return false;
  }
  // Delete and overwrite share one listener, and this flag tells OnAnswerYes which question was
  // asked.
  m_bOverwritePending = 1;
  MessageBoxRegisterListener(this);
  ShowMessageBox(LocalizeUIText("overwrite_game_header").Get(), LocalizeUIText("overwrite_game_text").Get(),
                 MessageBoxAnswerToListener, MESSAGEBOX_YES_NO);
  return false;
}

void UISave_c::OnAnswerYes() {
  if (!m_bOverwritePending) {
    DeleteSelected();
    return;
  }
  // Reset before sending, so that the next yes can again mean a delete.
  m_bOverwritePending = 0;
  SendSaveRequest();
}

void UISave_c::SendSaveRequest() {
  SaveLoadEntry_t* entry = SelectedEntry();
  GameClient_c* client = g_pGameClient;
  if (!entry || !client) return;
  // The server saves what it knows: the actors' brains and the client's state go first.
  SendActorBrains();
  if (g_GameClientHooks.m_pfnSendClientState) g_GameClientHooks.m_pfnSendClientState();
  // Zeroed, so without a thumbnail its flag, serial and size go out as 0.
  NetMsgGameSave_t message = {};
  message.m_uId = NET_MSG_GAME_SAVE;
  std::snprintf(message.m_szSaveName, sizeof(message.m_szSaveName), "%s", SaveName(entry->m_szPath).Get());
  const UIPlayScreen_c* screen = GetPlayScreen();
  if (screen && screen->m_bThumbnail) {
    // The pixels go by their block's serial and length, never by address.
    const SharedBlockRef_t block =
        SharedBlockPublish(SHARED_BLOCK_CLIENT_THUMBNAIL, screen->m_abThumbnail, kThumbnailSize);
    message.m_bThumbnail = 1;
    message.m_iThumbnailSerial = block.m_iSerial;
    message.m_iThumbnailSize = block.m_iLength;
  }
  client->SendMessage(&message);
  // The input waits for the server's answer, which ends this pause.
  if (g_GameClientHooks.m_pfnBeginSavePause) g_GameClientHooks.m_pfnBeginSavePause();
  ++client->m_iPauseCount;
}

void UILoad_c::SetTexts() {
  SetText(m_pHeader, LocalizeUIText("load_dialog_name").Get());
  SetText(m_pHeaderHl, LocalizeUIText("load_dialog_name").Get());
  SetSelectText(LocalizeUIText("load_select_caption").Get());
}

// Adds the automatic and quick saves before the manual slots. The base Fill has to come last
// because it ends in MakeRows, which writes lines for everything gathered so far. MakeRows sorts
// by time, so the order here shows only between equal times.
void UILoad_c::Fill() {
  for (const int32_t kind : {AUTO_SAVES, QUICK_SAVES}) {
    QuickSaveList list;
    QuickSavesReset(&list);
    QuickSavesScan(&list, kind);
    QuickSavesSortByTime(&list);
    const String256_c label = LocalizeUIText(kind == AUTO_SAVES ? "auto_save_text" : "quick_save_text");
    for (int32_t i = list.m_iCount - 1; i >= 0; --i) {
      const QuickSaveFile& found = list.m_aEntries[i];
      if (!found.m_bExists) continue;
      String256_c file;
      // AddEntry builds the path in the current profile itself, so it gets the bare file name.
      AddEntry(PathGetFileName(found.m_szPath, file).Get(), label);
    }
  }
  UISaveLoad_c::Fill();
}

bool UILoad_c::ConfirmSelect(int32_t, const char*, int32_t) {
  SaveLoadEntry_t* entry = SelectedEntry();
  if (!entry || !entry->m_pHeader) return false;
  // A copy of the name, so the load below does not depend on the entry once the screens change.
  const String256_c save = SaveName(entry->m_szPath);
  // The loading screen shows the saved map's picture.
  AppLoadingMapName() = entry->m_pHeader->m_szMapName.Get();
  // The screens are switched before the load starts: in the game the play screen is told,
  // otherwise the main menu is hidden.
  if (AppIsInGame()) {
    PlayScreenListLoads();
  } else if (MenuFrameSet_c* menus = GetMenuFrameSet()) {
    menus->Show(MENU_MAIN, false);
  }
  LoadSavedGame(save);
  return false;
}

}  // namespace mq

void SaveScreenCloseAfterSave() {
  MenuFrameSet_c* menus = GetMenuFrameSet();
  auto* save = menus ? dynamic_cast<mq::UISave_c*>(menus->Frame(MENU_SAVE)) : nullptr;
  const UIPlayScreen_c* screen = GetPlayScreen();
  // Does nothing unless the play screen is in its save state, so an answer arriving after the
  // player has left the window closes nothing.
  if (!save || !screen || screen->m_iWindowState != PLAYSCREEN_SAVE) return;
  if (save->Close(mq::LIST_CLOSE_SELECT)) save->Show(false, false);
}
