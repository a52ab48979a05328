// PlayScreenStates.cpp -- the play screen's window state machine and its Escape key.
#include "gameui/PlayScreen.h"

#include <cstring>
#include <initializer_list>

#include "characters/NPC.h"
#include "characters/Party.h"
#include "characters/Player.h"

#include "gameui/ControlsInput.h"
#include "gameui/GameControls.h"
#include "gameui/GameMap.h"
#include "gameui/GameWindows.h"
#include "gameui/InputBlock.h"
#include "gameui/InventoryWindow.h"
#include "gameui/PlayerQuickSlots.h"
#include "gameui/PlayScreenHud.h"
#include "gameui/JournalWindow.h"
#include "gameui/RestWindow.h"
#include "gameui/SpellBook.h"
#include "gameui/UINames.h"

UIPlayScreenLinks_s g_PlayScreenLinks = {};

namespace {
constexpr uint8_t kKeyEscape = 1;

bool ActiveAlive() {
  NPC_c* active = PartyGetActiveCharacter();
  return active && active->GetHealth() > 0.0f;
}

// Bit i: target i is allowed from the state.
constexpr uint32_t Targets(std::initializer_list<int32_t> targets) {
  uint32_t bits = 0;
  for (int32_t target : targets) bits |= 1u << target;
  return bits;
}

// The targets of each state (13: any); the windows of 3, 4, 5, 9, 10 and 12 close first.
constexpr uint32_t kAllowed[] = {
    Targets({1, 3, 4, 5, 6, 9, 10, 11, 12, 13}),  // 0 play
    Targets({0, 2, 7, 8}),                        // 1 the in-game menu
    Targets({1}),                                 // 2 options
    Targets({0, 1, 3, 4, 6, 9, 10, 12}),          // 3 spell book
    Targets({0, 1, 3, 5, 6, 9, 10, 12}),          // 4 inventory
    Targets({0, 1, 3, 4, 6, 9, 10, 12}),          // 5 trading
    Targets({0}),                                 // 6 game over
    Targets({0, 1}),                              // 7 the load list
    Targets({1}),                                 // 8 the save list
    Targets({0, 1, 3, 4, 5, 6, 9, 10, 12}),       // 9 journal
    Targets({0, 1, 3, 4, 6, 9}),                  // 10 rest
    Targets({0}),                                 // 11 map loading
    Targets({0, 1, 3, 4, 9, 10}),                 // 12 map
    ~0u,                                          // 13 none yet
};
constexpr int32_t kStates = static_cast<int32_t>(sizeof(kAllowed) / sizeof(kAllowed[0]));

constexpr const char* kBackToMenu =
    "UIPlayScreen_c::SetPlayscreenState [PLAYSCREEN_SAVE/PLAYSCREEN_OPTIONS -> PLAYSCREEN_EXITGAME]";
constexpr const char* kLoadToGame = "UIPlayScreen_c::SetPlayscreenState [PLAYSCREEN_LOAD -> PLAYSCREEN_GAME]";

void ShowExitGameLinked() {
  if (g_PlayScreenLinks.m_pfnShowExitGame) g_PlayScreenLinks.m_pfnShowExitGame();
}
void HideExitGameLinked() {
  if (g_PlayScreenLinks.m_pfnHideExitGame) g_PlayScreenLinks.m_pfnHideExitGame();
}
void GameOverLinked(bool show) {
  if (g_PlayScreenLinks.m_pfnGameOverShow) g_PlayScreenLinks.m_pfnGameOverShow(show);
}

// The window of a panel state: 3, 4, 5, 9, 10 and 12.
int32_t WindowOf(int32_t state) {
  switch (state) {
    case PLAYSCREEN_BOOK: return PLAYSCREEN_WINDOW_BOOK;
    case PLAYSCREEN_INVENTORY: return PLAYSCREEN_WINDOW_INVENTORY;
    case PLAYSCREEN_TRADING: return PLAYSCREEN_WINDOW_TRADING;
    case PLAYSCREEN_JOURNAL: return PLAYSCREEN_WINDOW_JOURNAL;
    case PLAYSCREEN_REST: return PLAYSCREEN_WINDOW_REST;
    case PLAYSCREEN_MAP: return PLAYSCREEN_WINDOW_MAP;
    default: return PLAYSCREEN_WINDOW_NONE;
  }
}

// Opens the window of the target from play (the window functions open only from there); false
// when it refuses.
bool OpenWindow(UIPlayScreen_c* screen, int32_t target) {
  screen->m_iWindowState = PLAYSCREEN_GAME;
  switch (target) {
    case PLAYSCREEN_EXIT_GAME:
      screen->CaptureThumbnail();
      ShowExitGameLinked();
      return true;
    case PLAYSCREEN_BOOK:
      if (!ActiveAlive()) return false;
      ShowBook();
      return true;
    case PLAYSCREEN_INVENTORY: return ShowInventory();
    case PLAYSCREEN_TRADING: return ShowTrading();
    case PLAYSCREEN_GAME_OVER:
      GameOverLinked(true);
      return true;
    case PLAYSCREEN_JOURNAL: return PlayScreenShowJournal();
    // A refused rest shows its reason in the rest window, but the state stays.
    case PLAYSCREEN_REST: return PlayScreenShowRest() && screen->m_iWindowState == PLAYSCREEN_REST;
    case PLAYSCREEN_LOADING:
      screen->SetHudVisible(false);
      return true;
    case PLAYSCREEN_MAP: return PlayScreenShowMap();
    default: return true;
  }
}

// While the input is blocked only the windows over the screen take its clicks.
bool TakesClicksWhileBlocked(int32_t state) {
  return state == PLAYSCREEN_EXIT_GAME || state == PLAYSCREEN_BOOK || state == PLAYSCREEN_INVENTORY ||
         state == PLAYSCREEN_TRADING || state == PLAYSCREEN_JOURNAL || state == PLAYSCREEN_REST ||
         state == PLAYSCREEN_MAP;
}

// The panel buttons and the states of their windows.
constexpr struct {
  const char* m_pszButton;
  int32_t m_iState;
} kPanelButtons[] = {
    {"btn_inventory", PLAYSCREEN_INVENTORY}, {"btn_spellbook", PLAYSCREEN_BOOK}, {"btn_journal", PLAYSCREEN_JOURNAL},
    {"btn_rest", PLAYSCREEN_REST},           {"btn_map", PLAYSCREEN_MAP},
};

bool Is(const char* name, const char* button) { return std::strcmp(name, button) == 0; }

// The character of the portrait "player_pic<n>" the name is, or null.
NPC_c* PortraitCharacter(const UIPlayScreen_c* screen, const char* name) {
  constexpr size_t kPrefix = sizeof("player_pic") - 1;
  if (std::strncmp(name, "player_pic", kPrefix) != 0) return nullptr;
  int32_t n = 0;
  for (const char* c = name + kPrefix; *c; ++c) {
    if (*c < '0' || *c > '9' || n > 99) return nullptr;
    n = n * 10 + (*c - '0');
  }
  return screen->m_PlayersIcons.At(n - 1);
}

// The transition's own work: false when the target's window refuses to open.
bool RunTransition(UIPlayScreen_c* screen, int32_t from, int32_t target) {
  switch (from) {
    case PLAYSCREEN_GAME:
      return OpenWindow(screen, target);
    case PLAYSCREEN_EXIT_GAME:
      if (target == PLAYSCREEN_GAME) {
        screen->CloseWindowOfState();
      } else if (g_PlayScreenLinks.m_pfnOpenFromMenu) {
        g_PlayScreenLinks.m_pfnOpenFromMenu(target);
      }
      return true;
    case PLAYSCREEN_OPTIONS:
    case PLAYSCREEN_SAVE:
      screen->LeaveMenuPause(kBackToMenu);
      ShowExitGameLinked();
      return true;
    case PLAYSCREEN_GAME_OVER:
      screen->CloseWindowOfState();
      return true;
    case PLAYSCREEN_LOAD:
      if (target == PLAYSCREEN_GAME) {
        screen->CloseWindowOfState();
      } else {
        screen->LeaveMenuPause(kBackToMenu);
        ShowExitGameLinked();
      }
      return true;
    case PLAYSCREEN_LOADING:
      screen->CloseWindowOfState();
      return true;
    case PLAYSCREEN_NONE:
      return true;
    default:
      break;
  }
  // A panel window: the same target leaves it open, any other closes it first.
  if (target == from) return true;
  screen->HideWindow(WindowOf(from));
  return target == PLAYSCREEN_GAME || OpenWindow(screen, target);
}
}  // namespace

bool UIPlayScreen_c::SetPlayscreenState(int32_t target) {
  const int32_t from = m_iWindowState;
  if (from < 0 || from >= kStates || target < 0 || target >= kStates) return false;
  if (!(kAllowed[from] & (1u << target))) return false;
  if (!RunTransition(this, from, target)) {
    // The window it left is closed already: the screen goes home to play, not over a closed window.
    if (WindowOf(from))
      PlayScreenHome(this, PLAYSCREEN_GAME);
    else
      m_iWindowState = from;
    return false;
  }
  const bool loading = target == PLAYSCREEN_LOADING;
  m_iWindowState = target;
  AnchorHudPanels(target == PLAYSCREEN_BOOK || target == PLAYSCREEN_INVENTORY || target == PLAYSCREEN_TRADING ||
                  target == PLAYSCREEN_JOURNAL || loading);
  m_bMapChange = loading;
  MinimapWidgetShow(!loading);
  ClockWidgetShow(!loading);
  return true;
}

bool UIPlayScreen_c::OnKey(uint8_t key, bool down) {
  if (InputBlockCount() > 0 || !down || key != kKeyEscape) return false;
  const int32_t state = m_iWindowState;
  if (state == PLAYSCREEN_OPTIONS || state == PLAYSCREEN_SAVE) return false;
  if (state == PLAYSCREEN_GAME) {
    CaptureThumbnail();
    ShowExitGameLinked();
    PlayScreenHome(this, PLAYSCREEN_EXIT_GAME);
    return false;
  }
  // The open window closes by its own closer and the screen goes home to play.
  CloseWindowOfState();
  PlayScreenHome(this, PLAYSCREEN_GAME);
  return false;
}

void UIPlayScreen_c::CloseWindowOfState() {
  switch (m_iWindowState) {
    case PLAYSCREEN_EXIT_GAME: HideExitGameLinked(); break;
    case PLAYSCREEN_GAME_OVER: GameOverLinked(false); break;
    case PLAYSCREEN_LOAD:
      LeaveMenuPause(kLoadToGame);
      if (g_PlayScreenLinks.m_pfnCloseLoadList) g_PlayScreenLinks.m_pfnCloseLoadList();
      break;
    case PLAYSCREEN_LOADING: SetHudVisible(true); break;
    default: HideWindow(WindowOf(m_iWindowState)); break;
  }
}

bool UIPlayScreen_c::OnClick(const char* name) {
  if (!name) return false;
  const int32_t state = m_iWindowState;
  if (InputBlockCount() > 0 && !TakesClicksWhileBlocked(state)) return true;
  UIPlayScreenHud_c* hud = GetPlayScreenHud();
  // Ctrl on a belt slot puts what it holds into the first slot, when the first slot can use it.
  if (std::strncmp(name, "belt_spell_", sizeof("belt_spell_") - 1) == 0 && ControlsModifiers().m_bCtrl) {
    if (auto* active = dynamic_cast<Player_c*>(PartyGetActiveCharacter())) {
      if (int32_t slot = -1; IsBeltSlotName(name, &slot)) BeltSetFirstSlotFrom(active, slot);
      return true;
    }
  }
  if (NPC_c* character = PortraitCharacter(this, name)) {
    // While trading only a member near the partner takes the trade over.
    if (state != PLAYSCREEN_TRADING || IsNearTradePartner(character)) {
      const ControlsModifiers_t keys = ControlsModifiers();
      PartyClickCharacter(character, keys.m_bShift, keys.m_bAlt, keys.m_bCtrl);
    }
    return true;
  }
  if (m_PlayersIcons.ClickBrains(name)) return true;
  if (hud && hud->WidgetClick(name)) return true;
  if (Is(name, "btn_menu")) {
    if (state != PLAYSCREEN_EXIT_GAME && state != PLAYSCREEN_GAME_OVER && state != PLAYSCREEN_LOADING)
      SetPlayscreenState(PLAYSCREEN_EXIT_GAME);
    return true;
  }
  if (Is(name, "btn_pickitems")) {
    PickItemsEvent(dynamic_cast<Player_c*>(PartyGetActiveCharacter()));
    PlayScreenClearMark(name);
    return true;
  }
  if (Is(name, "btn_pause")) return PlayScreenPauseButton("UIPlayScreen_c::OnClick");
  if (Is(name, "btn_selectall")) {
    for (int32_t i = 0; i < PartyCount(); ++i)
      if (NPC_c* member = PartyMember(i); member && !(member->m_uPartyFlags & 2)) PartySelect(member, false);
    PlayScreenClearMark(name);
    return true;
  }
  for (const auto& panel : kPanelButtons) {
    if (!Is(name, panel.m_pszButton)) continue;
    // A second click closes the window; over the menus, the game over and a map loading (and,
    // for the map, the rest window) nothing opens.
    if (state == panel.m_iState) {
      SetPlayscreenState(PLAYSCREEN_GAME);
    } else if (state != PLAYSCREEN_EXIT_GAME && state != PLAYSCREEN_OPTIONS && state != PLAYSCREEN_GAME_OVER &&
               state != PLAYSCREEN_LOAD && state != PLAYSCREEN_SAVE && state != PLAYSCREEN_LOADING &&
               !(panel.m_iState == PLAYSCREEN_MAP && state == PLAYSCREEN_REST)) {
      SetPlayscreenState(panel.m_iState);
    }
    return true;
  }
  return false;
}

bool UIPlayScreen_c::OnRightClick(const char* name) {
  if (!name || !PartyGetActiveCharacter()) return false;
  if (Is(name, "clock_hand")) return PlayScreenPauseButton("UIPlayScreen_c::OnRightClick");
  // A portrait is the target the controls' next order takes over.
  if (NPC_c* character = PortraitCharacter(this, name)) {
    g_Controls.m_pPendingOrderCharacter = character;
    return true;
  }
  // A belt slot goes back to the weapon attack.
  if (std::strncmp(name, "belt_spell", sizeof("belt_spell") - 1) != 0) return false;
  int32_t slot = -1;
  if (!IsBeltSlotName(name, &slot)) return false;
  if (auto* active = dynamic_cast<Player_c*>(PartyGetActiveCharacter()))
    SetQuickSlot(active, slot, QuickSlotWeaponEntry(active, slot));
  return true;
}

bool UIPlayScreen_c::OnDoubleClick(const char* name) {
  NPC_c* character = name ? PortraitCharacter(this, name) : nullptr;
  if (!character) return false;
  const ControlsModifiers_t keys = ControlsModifiers();
  PartyDoubleClickCharacter(character, keys.m_bCtrl, keys.m_bShift, keys.m_bAlt);
  return true;
}
