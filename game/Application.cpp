// Application.cpp -- the application object.
#include "game/Application.h"

#include "HXParticles/SceneFxTemplate.h"
#include "HXWorld/ScreenFade.h"
#include "ai/Behavior.h"
#include "ai/ClientVariables.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "core/CurrentWorld.h"
#include "core/PointerArray.h"
#include "game/AppPhase.h"
#include "game/AppSession.h"
#include "game/Game.h"
#include "game/GameMapObjects.h"
#include "game/MenuChoices.h"
#include "game/MenuFrameSet.h"
#include "game/SaveSlots.h"
#include "gameui/InputBlock.h"
#include "gameui/Localize.h"
#include "gameui/MessageBox.h"
#include "gameui/PlayScreen.h"
#include "net/GameClient.h"
#include "net/GameNetMapMessages.h"
#include "scene/SceneFrame.h"

namespace {
VantorApplication_c* g_pApplication = nullptr;
bool g_bInGame = false;

// The untagged effect templates: those every map uses.
constexpr int32_t kUntaggedEffects = 0;

bool IsPanelWithoutClosing(int32_t state) {
  return state == PLAYSCREEN_GAME || state == 2 || state == PLAYSCREEN_MENU;
}

// The play screen back in its game state: the head-up panels home, no map change, the minimap and
// the clock shown.
void PlayScreenHome(UIPlayScreen_c* screen, int32_t state) {
  screen->m_iWindowState = state;
  screen->AnchorHudPanels(false);
  screen->m_bMapChange = false;
  MinimapWidgetShow(true);
  ClockWidgetShow(true);
}

// The window each panel state of the play screen shows, closed by its own closer.
constexpr struct {
  int32_t m_iState, m_iWindow;
} kPanelWindows[] = {
    {PLAYSCREEN_EXIT_GAME, PLAYSCREEN_WINDOW_EXIT_GAME},
    {PLAYSCREEN_BOOK, PLAYSCREEN_WINDOW_BOOK},
    {PLAYSCREEN_INVENTORY, PLAYSCREEN_WINDOW_INVENTORY},
    {PLAYSCREEN_TRADING, PLAYSCREEN_WINDOW_TRADING},
    {PLAYSCREEN_JOURNAL, PLAYSCREEN_WINDOW_JOURNAL},
    {PLAYSCREEN_REST, PLAYSCREEN_WINDOW_REST},
    {PLAYSCREEN_MAP, PLAYSCREEN_WINDOW_MAP},
};

int32_t PanelWindow(int32_t state) {
  for (const auto& panel : kPanelWindows)
    if (panel.m_iState == state) return panel.m_iWindow;
  return PLAYSCREEN_WINDOW_NONE;
}

// Closes the open panel by the play screen's state; the states without a panel are left alone.
void CloseOpenPanel() {
  UIPlayScreen_c* screen = GetPlayScreen();
  if (!screen || IsPanelWithoutClosing(screen->m_iWindowState)) return;
  MenuFrameSet_c* menus = GetMenuFrameSet();
  const int32_t state = screen->m_iWindowState;
  if (const int32_t window = PanelWindow(state)) {
    screen->HideWindow(window);
  } else if (state == PLAYSCREEN_GAME_OVER) {
    if (menus) menus->m_bGameOverShown = false;
  } else if (state == PLAYSCREEN_LOAD) {
    // The load window of the in-game menu.
    GamePauseToggle("UIPlayScreen_c::SetPlayscreenState [PLAYSCREEN_LOAD -> PLAYSCREEN_GAME]", false);
    if (menus) menus->CloseInGameMenu();
  } else if (state == PLAYSCREEN_LOADING) {
    screen->SetHudVisible(true);
  }
  PlayScreenHome(screen, PLAYSCREEN_GAME);
}

// The input block that the game over raised, lowered while above 0.
void LowerInputBlock() {
  if (InputBlockCount() > 0) SetInputBlock(false);
}

// Every party member leaves the party and the world; each is destroyed with its last reference.
void DismissParty() {
  GrowArray_T<NPC_c*, 8> members;
  for (int32_t i = 0; i < PartyCount(); ++i) {
    NPC_c* member = PartyMember(i);
    // A member taken out of play comes back before it goes.
    member->m_bDugIn = 0;
    member->AddRef();
    members.Push(member);
  }
  while (PartyCount() > 0) PartyRemove(PartyMember(0));
  for (NPC_c* member : members) {
    WorldDeleteObject(member);
    member->Release();
  }
}

// The newest save of the current profile, or empty.
String256_c NewestSave() {
  String256_c folder;
  return CurrentProfileFolder(&folder) ? FindNewestSave(folder) : String256_c();
}

// The time left of the client's start record.
void ZeroClientGameTime() {
  if (g_pGameClient) g_pGameClient->m_Start.m_dRemaining = 0.0;
}

// The answer "no" of the game-over box: back to the main menu with its music.
void GameOverToMainMenu() {
  CloseOpenPanel();
  if (GetApplication()) GetApplication()->LeaveGame();
  EnterMenuMode(true);
}
}  // namespace

void VantorApplication_c::OnGameStarted() {
  FxTemplatesPrefetch(kUntaggedEffects);
  AppSetInGame(true);
}

void VantorApplication_c::LeaveGame() {
  if (!g_bInGame) return;
  if (UIPlayScreen_c* screen = GetPlayScreen())
    while (screen->m_Notifyer.m_Messages.Count() > 0) screen->m_Notifyer.Remove(0);
  ScreenFadeReset();
  if (g_pGameClient && g_GameClientHooks.m_pfnClearDialogs) g_GameClientHooks.m_pfnClearDialogs();
  DismissParty();
  DeferredReleaseFlush();
  if (Game_c* game = GetGame()) {
    BrainSetsClear();
    ClientVariablesClear();
    GameUnloadMapObjects();
    game->m_szMapName = "";
  }
  FxTemplatesUnfetch(kUntaggedEffects);
  g_bInGame = false;
  EndSession(true);
}

void VantorApplication_c::SetPause(bool pause) {
  if (g_bInGame && g_pGameClient) {
    NetMsgFlag_t message = {NET_MSG_GAME_PAUSE, static_cast<uint8_t>(pause ? 1 : 0)};
    g_pGameClient->SendMessage(&message);
    g_pGameClient->m_iPauseCount += pause ? 1 : -1;
  }
  if (pause)
    SetInputBlock(true);
  else
    LowerInputBlock();
}

void VantorApplication_c::GameOverStart() {
  m_bGameOverRunning = true;
  UIPlayScreen_c* screen = GetPlayScreen();
  if (!m_bGameWon && screen) {
    // The game-over frame shows over the game, and over the book, the inventory, trading, the
    // journal and the rest window, which close; the exit box and the map stay.
    const int32_t state = screen->m_iWindowState;
    const int32_t window = PanelWindow(state);
    const bool closes =
        window != PLAYSCREEN_WINDOW_NONE && state != PLAYSCREEN_EXIT_GAME && state != PLAYSCREEN_MAP;
    if (state == PLAYSCREEN_GAME || closes) {
      screen->HideWindow(window);
      if (MenuFrameSet_c* menus = GetMenuFrameSet()) menus->m_bGameOverShown = true;
      PlayScreenHome(screen, PLAYSCREEN_GAME_OVER);
    }
  }
  // A release refused (during a map change) ends the loop.
  while (GetGame() && GetGame()->m_iPauseCount > 0 &&
         GamePause(false, "VantorApplication_c::GameOverStart")) {
  }
  SetInputBlock(true);
}

void VantorApplication_c::GameOverEnd() {
  GamePause(true, "VantorApplication_c::GameOverEnd");
  if (!m_bGameWon) {
    const bool saved = NewestSave().Get()[0] != '\0';
    UIMessageBoxYesNo_c* box = GetYesNoMessageBox();
    box->Show(LocalizeUIText(saved ? "gameover_load_title" : "gameover_new_title").Get(),
              LocalizeUIText(saved ? "gameover_load_text" : "gameover_new_text").Get(),
              saved ? GameOverLoadExit : GameOverNewGame);
    box->m_bModal = true;
  } else {
    CloseOpenPanel();
    LeaveGame();
    EnterMenuMode(false);
    AppClearPhase();
    if (MenuFrameSet_c* menus = GetMenuFrameSet()) menus->m_iVideoClip = MENU_CLIP_OUTRO;
  }
  m_bGameOverRunning = false;
  LowerInputBlock();
}

bool VantorApplication_c::StartLocalGame() { return AppStartLocalGame(); }

void VantorApplication_c::EndSession(bool releaseModules) { AppEndSession(releaseModules); }
bool VantorApplication_c::TransferSession(Serializeable_c& stream) { return AppTransferSession(stream); }

VantorApplication_c* GetApplication() { return g_pApplication; }

VantorApplication_c* ApplicationCreate() {
  ApplicationDestroy();
  g_pApplication = new VantorApplication_c;
  return g_pApplication;
}

void ApplicationDestroy() {
  delete g_pApplication;
  g_pApplication = nullptr;
}

bool AppIsInGame() { return g_bInGame; }
void AppSetInGame(bool inGame) { g_bInGame = inGame; }

void GameOverNewGame(int32_t answer) {
  GamePause(false, "GameOverNewGame");
  LowerInputBlock();
  if (!answer) return GameOverToMainMenu();
  ZeroClientGameTime();
  if (GetApplication()) GetApplication()->LeaveGame();
  EnterMenuMode(false);
  StartNewGame();
}

void GameOverLoadExit(int32_t answer) {
  GamePause(false, "GameOverLoadExit");
  LowerInputBlock();
  const String256_c save = answer ? NewestSave() : String256_c();
  // A save that vanished meanwhile leads to the main menu.
  if (!save.Get()[0]) return GameOverToMainMenu();
  ZeroClientGameTime();
  if (GetApplication()) GetApplication()->LeaveGame();
  EnterMenuMode(false);
  LoadSavedGame(save);
}
