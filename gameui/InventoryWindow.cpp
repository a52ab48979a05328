// InventoryWindow.cpp -- the inventory window, its companion windows and its drags.
#include "gameui/InventoryWindow.h"

#include <cstring>

#include "characters/NPC.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "core/FileSystem.h"
#include "gameui/EquipmentDoll.h"
#include "gameui/GameControls.h"
#include "gameui/GamePause.h"
#include "gameui/GameWindows.h"
#include "gameui/PerkMenu.h"
#include "gameui/PlayScreen.h"
#include "gameui/StatsWindow.h"
#include "gameui/TradingWindows.h"
#include "ui/FrameWidgets.h"

namespace {
// Opens and closes the inventory with the doll, keeps one companion window beside it and handles
// drags that start or end in its slots. ShowInventory takes the pause and shows the frames, OnShow
// then brings up the companion of m_iMode, and HideInventory undoes this. A drag runs from
// BeginDragFrom through DropOnObject on the target to OnDragEnd, which redraws the slots. The
// single window and the pause flag are file globals.
constexpr const char* kInventoryLayout = "mq_inventory.ui";
constexpr uint32_t kDollKind = 4;

UIInventory_c* g_pInventory = nullptr;
// Set from the result of GamePauseToggle, so HideInventory releases a pause only when
// ShowInventory obtained one.
bool g_bInventoryPaused = false;

void ShowFrame(Frame_c* frame, bool show) {
  if (!frame) return;
  if (show)
    frame->Show(true, true);
  else
    frame->Show(false, false);
}
void ShowObject(FrameObject_c* object, bool show) {
  if (object) object->SetFlag(FRAME_HIDDEN, !show);
}
// The windows that follow the inventory: the statistics, the doll.
Frame_c* StatsWindow() { return GetStatsWindow(); }
Frame_c* DollWindow() { return GetEquipmentDoll(); }

bool ActiveCharacterAlive() {
  NPC_c* active = PartyGetActiveCharacter();
  return active && active->GetHealth() > 0.0f;
}
}  // namespace

UIInventory_c::UIInventory_c(const char* layout) : UIDragDropCapable_t(layout) {
  // The slots must be set up before the base class can fill them. With m_bSelection false the item
  // bar ignores clicks on its "clipper_" objects, and with m_bShowPrices false the price texts
  // stay empty.
  InitSlots(kRows);
  m_bUseOnDoubleClick = true;
  m_bShowPrices = false;
  m_bSelection = false;
  m_pPerkNotice = RequireWidget<FrameMesh_c>("btn_perk_mesh_hl");
  m_pStatNotice = RequireWidget<FrameMesh_c>("btn_stat_mesh_hl");
}

UIInventory_c::~UIInventory_c() {
  // Clearing the global lets InventoryWindowCreate build a new window later.
  if (g_pInventory == this) g_pInventory = nullptr;
}

Frame_c* UIInventory_c::Companion(int32_t mode) {
  if (mode == MODE_PERKS) return GetPerkMenu();
  return StatsWindow();
}

bool UIInventory_c::OnCommand(const char* objectName) {
  if (std::strcmp(objectName, "btn_cancel") == 0) {
    // Back to the game: the inventory of state 4 closes; in play or a menu nothing changes.
    if (g_ControlsLinks.m_pfnCloseOpenPanel) g_ControlsLinks.m_pfnCloseOpenPanel();
    return true;
  }
  if (std::strcmp(objectName, "btn_perk") == 0) {
    if (m_iMode == MODE_STATS) {
      // The old companion is hidden before m_iMode changes. The mode has to name the companion on
      // screen, because OnHide uses it to choose which one to hide.
      ShowFrame(Companion(MODE_STATS), false);
      ShowFrame(Companion(MODE_PERKS), true);
      m_iMode = MODE_PERKS;
    }
    return true;
  }
  if (std::strcmp(objectName, "btn_stats") == 0) {
    if (m_iMode == MODE_PERKS) {
      ShowFrame(Companion(MODE_PERKS), false);
      ShowFrame(Companion(MODE_STATS), true);
      m_iMode = MODE_STATS;
    }
    return true;
  }
  return UIItemBar_c::OnCommand(objectName);
}

void UIInventory_c::Update(double dt) {
  UIDragDropCapable_t::Update(dt);
  ShowObject(FindObject("btn_perk_highlight", true), m_iMode == MODE_PERKS);
  ShowObject(FindObject("btn_stat_highlight", true), m_iMode == MODE_STATS);
  if (const auto* player = dynamic_cast<const Player_c*>(GetPlayer())) {
    ShowObject(m_pPerkNotice, player->m_bNewPerks != 0);
    ShowObject(m_pStatNotice, player->m_bNewStatPoints != 0);
  }
}

void UIInventory_c::OnShow() {
  UIDragDropCapable_t::OnShow();
  // m_iMode is not reset on hiding, so a window closed with the perk menu beside it opens with the
  // perk menu again.
  ShowFrame(Companion(m_iMode), true);
}

void UIInventory_c::OnHide() {
  ShowFrame(Companion(m_iMode), false);
  UIDragDropCapable_t::OnHide();
}

void UIInventory_c::OnPlayerChanged(NPC_c* previous, uint32_t previousId) {
  // A drag object is created with the id of the character it was taken from, so the drag is
  // dropped before the base class deals with the change.
  if (mq::CurrentDragObject()) DragDropCancel(false);
  UIDragDropCapable_t::OnPlayerChanged(previous, previousId);
}

void UIInventory_c::Refresh() {
  if (UIDoll_c* doll = GetEquipmentDoll(); doll && doll->IsVisible()) doll->Refresh();
  // While a trade is open its windows show the same goods.
  if (UITradeMerchant_c* merchant = GetTradeMerchantWindow(); merchant && merchant->IsVisible()) merchant->Refresh();
  if (UITradePlayer_c* player = GetTradePlayerWindow(); player && player->IsVisible()) player->Refresh();
  UIItemBar_c::Refresh();
}

void UIInventory_c::BeginDragFrom(const char* objectName) {
  mq::DragObject_c* dragged = CreateDragObject(objectName);
  // An empty slot, or an item without a network id, gives no drag object and starts no drag.
  if (!dragged) return;
  mq::BeginDrag(this, dragged);
  // While this is false, Refresh empties the slots of selected items. The glow is hidden directly
  // because nothing is redrawn here; the Refresh in OnDragEnd restores both.
  m_bShowSelected = false;
  if (Slot_t* slot = FindSlotByName(objectName)) ShowObject(slot->m_pMagic, false);
}

int32_t UIInventory_c::DropOnObject(mq::UIDragDropCapable_i* source, mq::DragObject_c* dragged, const char*) {
  if (!source || source->GetDragDropKind() != kDollKind || !dragged) return mq::DROP_REFUSED;
  // Out of the doll: the item is taken off.
  mq::InventoryHelper_c helper(GetPlayerId());
  helper.EquipInventoryItem(dragged->m_iValue, -1, false);
  return mq::DROP_ACCEPTED;
}

void UIInventory_c::OnDragEnd(mq::UIDragDropCapable_i*, mq::DragObject_c*, bool) {
  // Runs alike for accepted and refused drops, so the source slot is redrawn either way.
  m_bShowSelected = true;
  Refresh();
}

UIInventory_c* GetInventoryWindow() { return g_pInventory; }

void InventoryWindowCreate() {
  // Without the layout the global stays null; ShowFrame accepts that, so ShowInventory still works
  // on the doll and the pause.
  if (g_pInventory || !FileExists(kInventoryLayout)) return;
  g_pInventory = new UIInventory_c(kInventoryLayout);
}

bool ShowInventory() {
  if (!ActiveCharacterAlive()) return false;
  if (UIPlayScreen_c* screen = GetPlayScreen()) {
    screen->m_iWindowState = PLAYSCREEN_INVENTORY;
    screen->m_iOpenWindow = PLAYSCREEN_WINDOW_INVENTORY;
  }
  // A second call while the pause is held takes no further one, which matches the single release
  // in HideInventory.
  if (!g_bInventoryPaused) g_bInventoryPaused = GamePauseToggle("ShowInventory", true);
  ShowFrame(DollWindow(), true);
  ShowFrame(g_pInventory, true);
  return true;
}

void HideInventory() {
  ShowFrame(DollWindow(), false);
  ShowFrame(g_pInventory, false);
  if (g_bInventoryPaused) GamePauseRelease("HideInventory", true);
  g_bInventoryPaused = false;
}
