// GameControls.cpp -- the controls' state and frame: the guard, the key actions in their order,
// the portrait keys, the Shift queue and the start of orders.
#include "gameui/GameControls.h"

#include <algorithm>

#include "characters/CharacterLinks.h"
#include "characters/KeyBindings.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "core/LinkList.h"
#include "characters/ObjectIdTables.h"
#include "characters/PlayerCamera.h"
#include "gameui/ControlsInput.h"
#include "gameui/GameProcess.h"
#include "gameui/InputBlock.h"
#include "gameui/ModuleUI.h"
#include "gameui/PlayScreen.h"
#include "gameui/PlayerQuickSlots.h"
#include "net/GameClient.h"
#include "scripting/ClientScriptSystem.h"

ControlsLinks_t g_ControlsLinks = {};

namespace {
constexpr uint8_t kDirectInputReturn = 0x1C;
constexpr uint8_t kDirectInputNumpadEnter = 0x9C;

const Link_c kLinks[] = {
    LINK_ENTRY(g_ControlsLinks.m_pfnGameStarted),
    LINK_ENTRY(g_ControlsLinks.m_pfnPauseCount),
    LINK_ENTRY(g_ControlsLinks.m_pfnShowWaiting),
    LINK_ENTRY(g_ControlsLinks.m_pfnCloseOpenPanel),
};

// The dialogue lock (the game client's flag, which the dialogue manager raises at a dialogue's
// start and lowers at its end), or a dialogue the client's scripts run.
bool DialogueRunning() {
  if (GameClientDialogRunning()) return true;
  auto* scripts = g_pGameClient ? static_cast<ClientScriptSystem_c*>(g_pGameClient->m_pScripts) : nullptr;
  return scripts && scripts->m_Dialogs.GetRunning();
}

bool GameStarted() { return g_ControlsLinks.m_pfnGameStarted && g_ControlsLinks.m_pfnGameStarted(); }

int32_t PlayScreenState() {
  const UIPlayScreen_c* screen = GetPlayScreen();
  return screen ? screen->m_iWindowState : PLAYSCREEN_GAME;
}

// A window key: the play screen goes to the window's state, or back to play from it, through its
// state machine (which refuses what it does not make, a dead member's inventory and book among it).
void SetPlayScreenState(int32_t state) {
  UIPlayScreen_c* screen = GetPlayScreen();
  if (!screen) return;
  screen->SetPlayscreenState(screen->m_iWindowState == state ? PLAYSCREEN_GAME : state);
}

bool Pressed(int32_t action, bool throughInput) { return GameActionWasPressed(action, throughInput); }

void NextCharacterKey() {
  if (!Pressed(GA_NEXT_CHAR, false) || ControlsModifiers().Any()) return;
  PartyNextActive();
}

void SelectAllKey() {
  if (!Pressed(GA_SELECT_ALL, false)) return;
  for (int32_t i = 0; i < PartyCount(); ++i) {
    NPC_c* member = PartyMember(i);
    if (member && !(member->m_uPartyFlags & 2)) PartySelect(member, false);
  }
}

void PortraitKeys(double dt) {
  for (double& timer : g_Controls.m_adPortraitTimers) timer -= dt;
  const UIPlayScreen_c* screen = GetPlayScreen();
  if (!screen) return;
  const ControlsModifiers_t keys = ControlsModifiers();
  for (int32_t i = 0; i < 6; ++i) {
    if (!Pressed(GA_PERS1 + i, false)) continue;
    NPC_c* character = screen->m_PlayersIcons.At(i);
    if (!character) continue;
    if (screen->m_iWindowState == PLAYSCREEN_TRADING && !PartyNearTradePartner(character)) continue;
    double& timer = g_Controls.m_adPortraitTimers[i];
    if (timer > 0.0) {
      timer = 0.0;
      PartyDoubleClickCharacter(character, keys.m_bCtrl, keys.m_bShift, keys.m_bAlt);
    } else {
      timer = kControlsDoubleClickSeconds;
      PartyClickCharacter(character, keys.m_bShift, keys.m_bAlt, keys.m_bCtrl);
    }
  }
}

// The slot keys go to the active member's quick slots; of two pressed in one frame only the lower.
void QuickSlotKeys() {
  auto* active = dynamic_cast<Player_c*>(PartyGetActiveCharacter());
  if (!active || ControlsModifiers().Any()) return;
  for (int32_t slot = 0; slot < 10; ++slot) {
    if (!Pressed(GA_SLOT_ONE + slot, false)) continue;
    UseQuickSlot(active, slot);
    return;
  }
}

// Enter (either) during an automatic pause: the player camera looks at the pause's cause.
void AutoPauseCauseKey() {
  if (ControlsModifiers().Any() || ControlsPauseCount() == 0 || GameProcess_c::AutoPauseReason() == 0) return;
  if (!ControlsRawKeyPressed(kDirectInputReturn) && !ControlsRawKeyPressed(kDirectInputNumpadEnter)) return;
  const int32_t id = GameProcess_c::AutoPauseCharacter();
  auto* cause =
      id >= 0 ? static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, static_cast<uint32_t>(id))) : nullptr;
  if (cause) PlayerCameraFocus(cause);
}

void WindowKeys() {
  if (ControlsModifiers().Any()) return;
  const struct {
    int32_t action, state;
  } keys[] = {{GA_REST, PLAYSCREEN_REST},
              {GA_SPELLBOOK, PLAYSCREEN_BOOK},
              {GA_JOURNAL, PLAYSCREEN_JOURNAL},
              {GA_INVENTORY, PLAYSCREEN_INVENTORY},
              {GA_MAP, PLAYSCREEN_MAP}};
  for (const auto& key : keys)
    if (Pressed(key.action, false)) SetPlayScreenState(key.state);
}

// Members that take orders: selected, living, in play, with health above 0.
bool TakesOrders(NPC_c* member) {
  return member && (member->m_uPartyFlags & 2) && !member->m_bDead && !member->m_bDugIn &&
         member->GetHealth() > 0.0f;
}

void RunQueuedOrders() {
  for (int32_t i = 0; i < PartyCount(); ++i) {
    auto* member = dynamic_cast<Player_c*>(PartyMember(i));
    if (!TakesOrders(member) || member->m_iOrderListMode != PLAYER_ORDERS_COLLECTING) continue;
    member->m_iOrderListMode = PLAYER_ORDERS_RUNNING;
    member->RunCerebellum();
  }
}

void PauseKey() {
  if (!Pressed(GA_GAME_PAUSE, true) || ControlsModifiers().Any() || PlayScreenState() != PLAYSCREEN_GAME)
    return;
  if (g_CharacterLinks.m_pfnGamePause)
    g_CharacterLinks.m_pfnGamePause(ControlsPauseCount() == 0,
                                    "MQControls::GameControls with 'GK_GAMEPAUSE'");
  if (!g_Controls.m_bQueueMode && ControlsPauseCount() == 0) RunQueuedOrders();
}

void CameraRestoreKey() {
  if (!Pressed(GA_CAMERA_RESTORE, true) || ControlsModifiers().Any()) return;
  ControlsCameraRestore();
}

void QuickSaveKeys() {
  if (ControlsModifiers().Any()) return;
  if (Pressed(GA_QUICK_SAVE, true)) ControlsQuickSave();
  if (Pressed(GA_QUICK_LOAD, true) && g_pfnQuickLoad) g_pfnQuickLoad();
}

// Shift down: the members' lists start afresh and queue mode begins; Shift up: the queued lists
// start (unless the game is paused).
bool ShiftQueue(double dt, bool* gaveOrder) {
  const bool shift = ControlsModifiers().m_bShift;
  if (shift && !g_Controls.m_bQueueMode) {
    for (int32_t i = 0; i < PartyCount(); ++i) {
      auto* member = dynamic_cast<Player_c*>(PartyMember(i));
      if (member && (member->m_uPartyFlags & 2) && !member->m_bDead && !member->m_bDugIn)
        member->ClearOrderList();
    }
    g_Controls.m_bQueueMode = 1;
  }
  if (SelectButtonUpdate(dt)) return false;
  *gaveOrder = MoveOrderButtonUpdate(shift);
  if (!shift && g_Controls.m_bQueueMode) {
    g_Controls.m_bQueueMode = 0;
    for (int32_t i = 0; i < PartyCount(); ++i) {
      auto* member = dynamic_cast<Player_c*>(PartyMember(i));
      if (!TakesOrders(member)) continue;
      member->m_Order.Clear();
      if (member->m_iOrderCount <= 0) continue;
      member->m_iOrderListMode = PLAYER_ORDERS_COLLECTING;
      if (ControlsPauseCount() == 0) {
        member->m_iOrderListMode = PLAYER_ORDERS_RUNNING;
        member->RunCerebellum();
      }
    }
  }
  return true;
}

float SquaredDistance(NPC_c* a, SceneObject_c* b) {
  const D3DXVECTOR4& p = *a->GetPosition();
  const D3DXMATRIX& t = b->GetTransform();
  const float dx = p.x - t._41, dy = p.y - t._42, dz = p.z - t._43;
  return dx * dx + dy * dy + dz * dz;
}

// The members that take orders (at most eight) run their state machines, nearest the first one's
// target character first.
void StartOrders() {
  Player_c* members[kControlsOrderMembers];
  int32_t count = 0;
  for (int32_t i = 0; i < PartyCount() && count < kControlsOrderMembers; ++i) {
    auto* member = dynamic_cast<Player_c*>(PartyMember(i));
    if (TakesOrders(member)) members[count++] = member;
  }
  if (count == 0) return;
  SceneObject_c* target = members[0]->CurrentOrder().m_pCharacter;
  if (target && dynamic_cast<NPC_c*>(target)) {
    std::stable_sort(members, members + count, [target](Player_c* a, Player_c* b) {
      return SquaredDistance(a, target) < SquaredDistance(b, target);
    });
  }
  for (int32_t i = 0; i < count; ++i) members[i]->RunCerebellum();
}
}  // namespace

bool ControlsGuard() {
  if (!g_pGameClient || !(g_pGameClient->m_iGameState & 0xC)) return false;
  if (DialogueRunning() || !GameStarted()) return false;
  return !((g_bControlsExtraBlock || InputBlockCharacterCount() != 0) && InputBlockCount() != 0);
}

void MQControls::GameControls(double dt) {
  if (!ControlsGuard()) return;
  ControlsCameraInfoUpdate();
  // Without key bindings every action test is false: only the camera information and the hover
  // state are kept.
  NextCharacterKey();
  SelectAllKey();
  PortraitKeys(dt);
  QuickSlotKeys();
  WindowKeys();
  AutoPauseCauseKey();
  if (InputBlockCount() != 0) return;
  if (g_Controls.m_bHoverHighlight) HoverHighlight();
  DirSignShowPlace();
  if (g_Controls.m_iSelectState == SELECT_WAITING) HoverCursorUpdate();
  bool gaveOrder = false;
  if (!ShiftQueue(dt, &gaveOrder)) return;
  if (gaveOrder && !ControlsModifiers().m_bShift) StartOrders();
  PauseKey();
  CameraRestoreKey();
  QuickSaveKeys();
}

void ControlsUpdate(double dt) {
  MQControls::GameControls(dt);
  ControlsClearPickCache();
}
