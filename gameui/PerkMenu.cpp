// PerkMenu.cpp -- the perk menu's list, rows, choices and confirmation.
#include "gameui/PerkMenu.h"

#include <cstdio>
#include <cstring>

#include "characters/NPC.h"
#include "characters/Player.h"
#include "core/FileSystem.h"
#include "gameui/UINames.h"
#include "net/GameClient.h"
#include "net/GameNetSpellMessages.h"
#include "rpg/rpgCharacterInfo.h"
#include "spells/hxSpell.h"
#include "ui/FrameButtons.h"
#include "ui/FramePictures.h"
#include "ui/FrameTextWidgets.h"
#include "ui/FrameWidgets.h"

namespace {
// Lets the player pick perks locally and sends the picks to the server on confirmation. Rebuild
// fills the text list and m_Entries in step, so a line's index is also its entry's index, and the
// row buttons, the icons and the description all rely on that. OnCommand changes the choices and
// the local points, while Update redraws everything from them. After a confirmation m_bSent stays
// set until the character's own points match the local count, and only then is the list read
// again.
constexpr const char* kPerkLayout = "mq_perks.ui";
constexpr const char* kTooltipLayout = "mqtooltip.ui";

UIPerkMenu_c* g_pPerkMenu = nullptr;

rpgCharacterInfo_c* RulesOf(NPC_c* character) {
  return character ? dynamic_cast<rpgCharacterInfo_c*>(character->m_pRpgData) : nullptr;
}
int32_t PerkPoints(NPC_c* character) {
  const rpgCharacterInfo_c* rules = RulesOf(character);
  return rules ? rules->GetPerkPoints() : 0;
}
const rpgSpellInfo_c* PerkInfo(int32_t perk) {
  const hxSpell_c* spell = SpellTableGet(SPELL_PAGE_PERK, perk);
  return spell ? spell->m_pInfo : nullptr;
}
void ShowObject(FrameObject_c* object, bool show) {
  if (object) object->SetFlag(FRAME_HIDDEN, !show);
}
void ClearNotice(NPC_c* character) {
  if (auto* player = dynamic_cast<Player_c*>(character)) player->m_bNewPerks = 0;
}
}  // namespace

UIPerkMenu_c::UIPerkMenu_c(const char* layout) : mq::UIPlayerUse_t<UIFrame_i>(layout) {
  m_bFollowsActive = true;
  m_pList = RequireWidget<FrameTextList_c>("perk_list");
  m_Scroller.InitList();
  m_Scroller.SetSliderAndList(RequireWidget<FrameSlider_c>("slider"), m_pList);
  m_Scroller.SetUpButtons(FindObject("btn_scroll_up", true), nullptr, nullptr);
  m_Scroller.SetDownButtons(FindObject("btn_scroll_down", true), nullptr, nullptr);
  m_pOk = RequireWidget<FrameButton_c>("btn_ok");
  m_pPoints = RequireWidget<FrameText_c>("perk_point");
  m_pPointsMesh = RequireWidget<FrameMesh_c>("mesh_points");
  m_pDescription = RequireWidget<FrameText_c>("perk_desc");
  // The widget names carry the row number, "icon_0" to "icon_3" for example. OnCommand reads the
  // row back from the same button names.
  for (int32_t row = 0; row < kPerkRows; ++row) {
    char name[32];
    std::snprintf(name, sizeof(name), "dex_sub_%i", row);
    m_apRemove[row] = RequireWidget<FrameButton_c>(name);
    std::snprintf(name, sizeof(name), "per_add_%i", row);
    m_apAdd[row] = RequireWidget<FrameButton_c>(name);
    std::snprintf(name, sizeof(name), "icon_%i", row);
    m_apIcons[row] = RequireWidget<FrameMultiPicture_c>(name);
  }
  // The tooltip is optional: without its layout m_pToolTip stays null, which is why each use tests
  // it.
  if (FileExists(kTooltipLayout)) {
    m_pToolTip = new PerksToolTip_c(kTooltipLayout);
    m_pToolTip->Show(false, false);
  }
}

UIPerkMenu_c::~UIPerkMenu_c() {
  // Clearing the pointer keeps GetPerkMenu from returning a deleted menu and lets PerkMenuCreate
  // make a new one.
  if (g_pPerkMenu == this) g_pPerkMenu = nullptr;
}

// Drops all local choices, since each entry starts unchosen. It does not touch m_iPointsLeft, so a
// caller must see that the count fits the character's points. Without rules the old list stays.
void UIPerkMenu_c::Rebuild() {
  NPC_c* character = GetPlayer();
  const rpgCharacterInfo_c* rules = RulesOf(character);
  if (!rules) return;
  m_pList->Clear();
  m_Entries.Empty();
  const rpgSpellBook_c& book = rules->m_SpellBook;
  for (int pass = 0; pass < 2; ++pass)
    for (int32_t perk = 0; perk < g_spellCountPerPage[SPELL_PAGE_PERK]; ++perk) {
      // Pass 0 collects the offered perks and pass 1 the owned ones, which puts the offered ones
      // on top.
      const bool owned = pass == 1;
      // The server marks the perks the character may learn now.
      if (owned ? !(book.Level(SPELL_PAGE_PERK, perk) > 0.0f) : !book.IsMemorized(SPELL_PAGE_PERK, perk)) continue;
      const rpgSpellInfo_c* info = PerkInfo(perk);
      // Skipped before both the line and the entry are added; skipping only one would shift each
      // later index.
      if (!info) continue;
      m_pList->AddLine(info->m_Record.m_szLitName.Get(), 0, m_pList->GetColor());
      m_Entries.Push({perk, owned, false});
    }
}

UIPerkEntry_t* UIPerkMenu_c::RowEntry(int32_t row) {
  if (row < 0 || row >= kPerkRows) return nullptr;
  const int32_t at = m_pList->GetFirstVisible() + row;
  return at >= 0 && at < m_Entries.Count() ? &m_Entries[at] : nullptr;
}

void UIPerkMenu_c::OnPlayerChanged(NPC_c* previous, uint32_t previousId) {
  NPC_c* character = GetPlayer();
  if (!character) return;
  // The count starts from the new character's points, so choices not confirmed for the previous
  // one are lost here together with the list.
  m_iPointsLeft = PerkPoints(character);
  m_bSent = false;
  Rebuild();
  UpdateDescription();
  ClearNotice(character);
}

bool UIPerkMenu_c::OnCommand(const char* name) {
  if (std::strcmp(name, "btn_ok") == 0) {
    NPC_c* character = GetPlayer();
    for (int32_t i = 0; i < m_Entries.Count(); ++i) {
      UIPerkEntry_t& entry = m_Entries[i];
      if (!entry.m_bChosen) continue;
      if (g_pGameClient && character) {
        NetMsgSpellFlag_t message = {NET_MSG_SPELL_MEMORIZE, NPC_c::IdOf(character), SPELL_PAGE_PERK, entry.m_iPerk, 1};
        g_pGameClient->SendMessage(&message);
      }
      // Shown as owned before the server has answered, which also hides the row's buttons. A
      // second "btn_ok" in the meantime finds no chosen entry and sends nothing.
      entry.m_bOwned = true;
      entry.m_bChosen = false;
      m_bSent = true;
    }
    return true;
  }
  const bool remove = std::strncmp(name, "dex_sub_", 8) == 0, add = std::strncmp(name, "per_add_", 8) == 0;
  if (remove || add) {
    // "per_add_2" gives row 2. Owned perks and empty rows are passed over, and a point moves only
    // when the choice really changes, so repeated commands cannot upset the count.
    UIPerkEntry_t* entry = RowEntry(NumberAfterLastUnderscore(name));
    if (entry && !entry->m_bOwned) {
      if (remove && entry->m_bChosen) {
        entry->m_bChosen = false;
        ++m_iPointsLeft;
      } else if (add && !entry->m_bChosen && m_iPointsLeft > 0) {
        entry->m_bChosen = true;
        --m_iPointsLeft;
      }
    }
  }
  return m_Scroller.OnListCommand(name);
}

void UIPerkMenu_c::UpdateRows() {
  for (int32_t row = 0; row < kPerkRows; ++row) {
    const UIPerkEntry_t* entry = RowEntry(row);
    ShowObject(m_apIcons[row], entry != nullptr);
    if (entry) {
      char set[32];
      std::snprintf(set, sizeof(set), "%i_%i", SPELL_PAGE_PERK, entry->m_iPerk);
      m_apIcons[row]->SelectTexcoords(set);
    }
    const bool open = entry && !entry->m_bOwned;
    // At 0 points the add buttons hide, while a chosen perk keeps its remove button so that its
    // point can be taken back.
    ShowObject(m_apAdd[row], open && !entry->m_bChosen && m_iPointsLeft > 0);
    ShowObject(m_apRemove[row], open && entry->m_bChosen);
  }
}

void UIPerkMenu_c::UpdateDescription() {
  const int32_t selected = m_pList->GetSelected();
  if (selected < 0 || selected >= m_Entries.Count()) {
    m_pDescription->SetText("");
    return;
  }
  const rpgSpellInfo_c* info = PerkInfo(m_Entries[selected].m_iPerk);
  if (!info) return;
  // One buffer shared by all calls; the text is cut to 255 characters before it is shown.
  static char text[kSpellDescriptionLength + 1];
  text[0] = '\0';
  const int32_t dayPart = g_pGameClient ? g_pGameClient->m_Clock.GetDayPart() : -1;
  info->FormatDescription(text, dayPart, 1.0f, info->m_Record.m_szDescriptionFormat.Get());
  text[255] = '\0';
  m_pDescription->SetText(text);
}

void UIPerkMenu_c::Update(double dt) {
  BindToActivePlayer();
  if (m_pToolTip && m_pToolTip->IsVisible()) m_pToolTip->Show(false, false);
  NPC_c* character = GetPlayer();
  // With 3 points and two perks confirmed the local count is 1, so the rebuild waits until the
  // character's points have dropped from 3 to 1. Reading the list earlier would show the perks as
  // not yet learned.
  if (m_bSent && character && PerkPoints(character) == m_iPointsLeft) {
    Rebuild();
    m_bSent = false;
  }
  m_Scroller.UpdateList();
  // Redone on each Update because RowEntry depends on the list's first visible line, which
  // scrolling changes.
  UpdateRows();
  ShowObject(m_pOk, !character || PerkPoints(character) != m_iPointsLeft);
  UpdateDescription();
  char points[16];
  std::snprintf(points, sizeof(points), "%d", m_iPointsLeft);
  m_pPoints->SetText(points);
  ShowObject(m_pPointsMesh, m_iPointsLeft > 0);
}

void UIPerkMenu_c::OnShow() {
  mq::UIPlayerUse_t<UIFrame_i>::OnShow();
  if (m_pToolTip) m_pToolTip->Show(false, false);
  ClearNotice(GetPlayer());
}

void UIPerkMenu_c::OnHide() {
  if (m_pToolTip) m_pToolTip->Show(false, false);
  mq::UIPlayerUse_t<UIFrame_i>::OnHide();
}

UIPerkMenu_c* GetPerkMenu() { return g_pPerkMenu; }

void PerkMenuCreate() {
  if (g_pPerkMenu || !FileExists(kPerkLayout)) return;
  g_pPerkMenu = new UIPerkMenu_c(kPerkLayout);
}
