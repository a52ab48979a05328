// PlayScreenHud.cpp -- the play screen's head-up display frame.
#include "gameui/PlayScreenHud.h"

#include "characters/KeyBindings.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "characters/PlayerCerebellum.h"
#include "core/FileSystem.h"
#include "core/ModuleQrnConfig.h"
#include "core/String.h"
#include "gameui/MinimapMarkers.h"
#include "gameui/ModuleUI.h"
#include "gameui/PlayScreen.h"
#include "gameui/Tooltip.h"
#include "net/GameClient.h"
#include "ui/FramePictures.h"

namespace {
// Set only after the constructor has returned, so GetPlayScreenHud gives null while the frame is
// being built.
UIPlayScreenHud_c* g_pHud = nullptr;

// Null without an active character, and also when that character is not a Player_c.
Player_c* ActivePlayer() { return dynamic_cast<Player_c*>(PartyGetActiveCharacter()); }
}  // namespace

// The widgets are bound to this frame and find their objects in its layout, so the base class has
// to load the layout first. The portrait row is attached here only if a play screen already
// exists.
UIPlayScreenHud_c::UIPlayScreenHud_c() : UIFrame_i(kLayout) {
  BeltInit(&m_Belt, this);
  for (int32_t i = 0; i < kHudPanels; ++i)
    HudPanelInit(&m_aPanels[i], this, kHudPanelNames[i].m_pszName, kHudPanelNames[i].m_iCommand);
  ClockWidgetInit(&m_Clock, this);
  MinimapWidgetInit(&m_Minimap, this);
  m_Navigator.Init(this);
  // With false as the second argument a missing button is tolerated and its pointer may stay null,
  // so code that follows the pointer must check it.
  m_pPickItems = FindObject("btn_pickitems", false);
  m_pPause = FindObject("btn_pause", false);
  m_pSelectAll = FindObject("btn_selectall", false);
  // What the play screen does not take goes on to the game.
  SetPassUnhandledKeys(true);
  if (UIPlayScreen_c* screen = GetPlayScreen()) screen->m_PlayersIcons.Attach(this);
}

UIPlayScreenHud_c::~UIPlayScreenHud_c() {
  // The row belongs to the play screen, which can outlive this frame; detaching keeps it from
  // holding a pointer to a deleted frame.
  if (UIPlayScreen_c* screen = GetPlayScreen()) screen->m_PlayersIcons.Attach(nullptr);
  // The frame may be deleted by its owner and not through PlayScreenHudDestroy, so the global is
  // cleared here too, but only if it still means this frame.
  if (g_pHud == this) g_pHud = nullptr;
}

void UIPlayScreenHud_c::Update(double dt) {
  Player_c* player = ActivePlayer();
  // The reset comes before BeltUpdate, so the new member's slots are not built on what the belt
  // showed for the previous one. A change to no active member resets it as well.
  if (player != m_pLastActive) {
    BeltReset(&m_Belt);
    m_pLastActive = player;
  }
  BeltUpdate(&m_Belt, dt, player);
  const UIPlayScreen_c* screen = GetPlayScreen();
  // Two independent requests share the zones: a drag the belt would take, and the spell book. They
  // stay up until both are gone, and the belt is told only when the combined value changes.
  const bool zones = (screen && screen->m_DragDrop.m_bBeltHighlights) || m_bSpellDropZones;
  if (zones != m_bDropZonesShown) {
    m_bDropZonesShown = zones;
    BeltShowDropZones(&m_Belt, zones);
  }
  UpdatePickItemsButton(player);
  // What is new behind the book, the inventory and the journal lights their panels: the active
  // member's new spells and new items, a new journal entry; left as they are while the HUD is off.
  if (screen && screen->m_bHudVisible) {
    // The panel indexes 0, 1 and 2 rely on the order of kHudPanelNames; reordering that table
    // would light the wrong buttons.
    HudPanelHighlight(&m_aPanels[0], player && player->m_bNewSpells);
    HudPanelHighlight(&m_aPanels[1], player && player->m_bNewItems);
    HudPanelHighlight(&m_aPanels[2], UIJournalChanged());
  }
  // Without a game client the clock is driven with time 0.
  ClockWidgetUpdate(&m_Clock, dt, g_pGameClient ? g_pGameClient->m_Clock.m_dTime : 0.0);
  if (UIPlayScreen_c* playScreen = GetPlayScreen()) playScreen->m_PlayersIcons.Update(dt);
  m_Navigator.Update();

}

void UIPlayScreenHud_c::UpdatePickItemsButton(Player_c* player) {
  const UIPlayScreen_c* screen = GetPlayScreen();
  // An early return leaves the button's flag as it is, so during a map load it neither appears nor
  // vanishes.
  if (!m_pPickItems || !player || !screen || screen->m_iWindowState == PLAYSCREEN_LOADING) return;
  // Hidden while the member picks items up already; else shown with an item in reach.
  bool shown = false;
  if (!player->m_pCerebellum || player->m_pCerebellum->GetStateKind() != PLAYER_STATE_PICK_ITEMS) {
    // The search has to run first: m_pNearestItem is read right after it as its result. A member
    // without a cerebellum counts as not picking up, so the search runs for it too.
    player->m_AIContext.SenseFindItemInRange(g_EngineSettings.m_fClNpcItemSearchRange);
    shown = player->m_AIContext.m_pNearestItem != nullptr;
  }
  m_pPickItems->SetFlag(FRAME_HIDDEN, !shown);
}

bool UIPlayScreenHud_c::OnCommand(const char* objectName) {
  UIPlayScreen_c* screen = GetPlayScreen();
  // The play screen decides first, since it knows the window state and the input block. Calling
  // the widgets directly would pass those checks by, so that happens only when no play screen
  // exists.
  return screen ? screen->OnClick(objectName) : WidgetClick(objectName);
}

bool UIPlayScreenHud_c::OnDoubleClick(const char* objectName) {
  UIPlayScreen_c* screen = GetPlayScreen();
  return screen && screen->OnDoubleClick(objectName);
}

bool UIPlayScreenHud_c::WidgetClick(const char* objectName) {
  // The belt is asked first, and the minimap gets the click only if the belt did not take it.
  return BeltClick(&m_Belt, ActivePlayer(), objectName) || MinimapWidgetClick(&m_Minimap, objectName);
}

bool UIPlayScreenHud_c::WidgetRightClick(const char* objectName) {
  return BeltUse(&m_Belt, ActivePlayer(), objectName);
}

bool UIPlayScreenHud_c::OnKey(uint8_t key, bool down, uint32_t modifiers) {
  // The screen's answer is dropped on purpose of the rule that keys go on to the game: the result
  // is false either way.
  if (UIPlayScreen_c* screen = GetPlayScreen()) screen->OnKey(key, down);
  return false;
}

bool UIPlayScreenHud_c::OnRightCommand(const char* objectName) {
  UIPlayScreen_c* screen = GetPlayScreen();
  return screen ? screen->OnRightClick(objectName) : WidgetRightClick(objectName);
}

void UIPlayScreenHud_c::OnRenderEnd() {
  const UIPlayScreen_c* screen = GetPlayScreen();
  // The minimap is drawn by hand here, after the frame, so a map load must be ruled out
  // separately.
  if (!screen || screen->m_iWindowState == PLAYSCREEN_LOADING) return;
  DrawMinimapMarkers(m_Minimap.m_pMinimap && m_Minimap.m_pMinimap->IsShown());
}

bool UIPlayScreenHud_c::OnDrop(const char* dragged, const char* target) {
  UIPlayScreen_c* screen = GetPlayScreen();
  return screen && screen->m_DragDrop.DropFirstPass(dragged, target);
}

bool UIPlayScreenHud_c::OnDropFallback(const char* dragged, const char* target) {
  UIPlayScreen_c* screen = GetPlayScreen();
  return screen && screen->m_DragDrop.DropSecondPass(dragged, target);
}

bool UIPlayScreenHud_c::GetTooltip(FrameTooltip_t* record) {
  // The order matters because each call may fill the record: the first one that returns true ends
  // the search, and later widgets can't overwrite its text.
  for (HudPanel_t& panel : m_aPanels)
    if (HudPanelTooltip(&panel, record)) return true;
  const UIPlayScreen_c* screen = GetPlayScreen();
  return MinimapWidgetTooltip(&m_Minimap, record) || ClockWidgetTooltip(&m_Clock, record) ||
         (screen && screen->m_PlayersIcons.GetTooltip(record)) || BeltTooltip(&m_Belt, ActivePlayer(), record) ||
         HudButtonTooltip(m_pPickItems, GA_COLLECT, record) || HudButtonTooltip(m_pPause, GA_GAME_PAUSE, record) ||
         HudButtonTooltip(m_pSelectAll, GA_SELECT_ALL, record);
}

bool UIPlayScreenHud_c::OnDragStart(const char* objectName) {
  UIPlayScreen_c* screen = GetPlayScreen();
  return screen && screen->m_DragDrop.StartDrag(objectName, FindObject(objectName, false));
}

void UIPlayScreenHud_c::OnDragCancel(const char* objectName) {
  if (UIPlayScreen_c* screen = GetPlayScreen()) screen->m_DragDrop.CancelDrag();
}

void UIPlayScreenHud_c::Sync(bool visible, bool anchored) {
  // Panels are placed even while the frame is hidden, so they already stand in the right spot when
  // it shows. Both steps act only on a change, which makes it cheap to call this every frame.
  if (anchored != m_bAnchored) {
    m_bAnchored = anchored;
    for (HudPanel_t& panel : m_aPanels) HudPanelPlace(&panel, anchored);
  }
  if (visible == IsVisible()) return;
  Show(visible, false);
}

UIPlayScreenHud_c* GetPlayScreenHud() { return g_pHud; }

void PlayScreenHudSpellDropZones(bool visible) {
  if (!g_pHud || g_pHud->m_bSpellDropZones == visible) return;
  g_pHud->m_bSpellDropZones = visible;
  const UIPlayScreen_c* screen = GetPlayScreen();
  // Withdrawing the book's request does not hide the zones while a drag still needs them:
  // highlights true and visible false give true.
  const bool zones = (screen && screen->m_DragDrop.m_bBeltHighlights) || visible;
  // Kept equal to what the belt shows, so the next Update sees no difference and does not repeat
  // the call.
  g_pHud->m_bDropZonesShown = zones;
  BeltShowDropZones(&g_pHud->m_Belt, zones);
}

UIPlayScreenHud_c* PlayScreenHudCreate() {
  // The old frame goes first, so two HUDs never exist side by side. Without the layout file the
  // result is null, which the functions below accept.
  PlayScreenHudDestroy();
  if (FileExists(UIPlayScreenHud_c::kLayout)) g_pHud = new UIPlayScreenHud_c;
  return g_pHud;
}

void PlayScreenHudDestroy() {
  delete g_pHud;
  // The destructor has already cleared the pointer if there was a frame; with none, the delete
  // does nothing.
  g_pHud = nullptr;
}

bool PlayScreenSetMark(const char* object, bool hidden) {
  // A missing HUD, a null name and an unknown object all end up as null here and give false.
  FrameObject_c* mark = g_pHud && object ? g_pHud->FindObject(object, false) : nullptr;
  if (!mark) return false;
  mark->SetFlag(FRAME_HIDDEN, hidden);
  return true;
}

void PlayScreenClearMark(const char* button) {
  String_T<32> name(button ? button : "");
  // The larger buffer leaves room for the suffix: at most 31 characters plus 5 make 36.
  // "btn_journal" becomes "btn_journal_mark". The result of PlayScreenSetMark is ignored, because
  // a button without a mark is no error.
  String_T<64> mark(name.Get());
  mark.Append("_mark");
  PlayScreenSetMark(mark.Get(), true);
}

void PlayScreenHudSync() {
  if (!g_pHud) return;
  const UIPlayScreen_c* screen = GetPlayScreen();
  // All three conditions must hold along with an existing screen. Without a screen the HUD is
  // hidden and its panels go home.
  const bool visible = screen && screen->m_bVisible && screen->m_bHudVisible && screen->m_iWindowState != PLAYSCREEN_LOADING;
  g_pHud->Sync(visible, screen && screen->m_bHudAnchored);
}
