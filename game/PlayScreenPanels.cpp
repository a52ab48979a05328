// PlayScreenPanels.cpp -- the play screen's panels by state and its return home.
#include "game/PlayScreenPanels.h"

#include "game/InGameMenu.h"
#include "game/MenuFrameSet.h"
#include "gameui/InputBlock.h"
#include "gameui/PlayScreen.h"

namespace {
// The window each panel state of the play screen shows, closed by its own closer.
constexpr struct {
  // States and windows are numbered separately, hence the pairs. PanelWindow searches them and
  // gives PLAYSCREEN_WINDOW_NONE for a state not listed.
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

// In these states ClosePanel is not called: CloseOpenPanel then does nothing at all, while
// ClosePanelAndGoHome still goes home.
bool IsPanelWithoutClosing(int32_t state) {
  return state == PLAYSCREEN_GAME || state == PLAYSCREEN_OPTIONS || state == PLAYSCREEN_SAVE;
}

// Closes the panel of the state, without the home steps.
void ClosePanel(UIPlayScreen_c* screen) { screen->CloseWindowOfState(); }
}  // namespace

int32_t PanelWindow(int32_t state) {
  for (const auto& panel : kPanelWindows)
    if (panel.m_iState == state) return panel.m_iWindow;
  return PLAYSCREEN_WINDOW_NONE;
}

// Does nothing in the plain game, options or save state, so a caller need not check first whether
// a panel is open.
void CloseOpenPanel() {
  UIPlayScreen_c* screen = GetPlayScreen();
  if (!screen || IsPanelWithoutClosing(screen->m_iWindowState)) return;
  // The panel is found by the screen's state, so it is closed before PlayScreenHome moves on to
  // the game state.
  ClosePanel(screen);
  PlayScreenHome(screen, PLAYSCREEN_GAME);
}

// Unlike CloseOpenPanel it ends in the game state from every state, as long as there is a play
// screen.
void ClosePanelAndGoHome() {
  UIPlayScreen_c* screen = GetPlayScreen();
  if (!screen) return;
  if (!IsPanelWithoutClosing(screen->m_iWindowState)) ClosePanel(screen);
  PlayScreenHome(screen, PLAYSCREEN_GAME);
}

void PlayScreenEscape() {
  // Handed to the screen's own key handler, so this way out behaves as the key does there.
  if (UIPlayScreen_c* screen = GetPlayScreen()) screen->OnKey(1, true);
}

// The play screen, the frame set and the menu are each checked alone, so one that is absent does
// not stop the others from being updated.
void ShowExitGame() {
  UIPlayScreen_c* screen = GetPlayScreen();
  if (screen) screen->m_iOpenWindow = PLAYSCREEN_WINDOW_EXIT_GAME;
  if (MenuFrameSet_c* menus = GetMenuFrameSet()) menus->m_bInGameMenuShown = true;
  if (UIIngameMenu_c* menu = GetInGameMenu()) menu->Show(true, true);
  // The menu's own pause, kept while its options, save and load screens stand in its place.
  if (screen) screen->PauseForWindow(PLAYSCREEN_WINDOW_EXIT_GAME, "ShowExitGame");
}

// The counterpart of ShowExitGame: the play screen's window, the frame set's record and the menu
// itself are all taken back. The screen's state is left to the caller.
void HideExitGame() {
  if (UIPlayScreen_c* screen = GetPlayScreen()) screen->HideWindow(PLAYSCREEN_WINDOW_EXIT_GAME);
  if (MenuFrameSet_c* menus = GetMenuFrameSet()) menus->CloseInGameMenu();
  if (UIIngameMenu_c* menu = GetInGameMenu()) menu->Show(false, false);
}

// Leaves the play screen alone, unlike HideExitGame; only the load list and the in-game menu go.
void CloseLoadListAndMenu() {
  if (MenuFrameSet_c* menus = GetMenuFrameSet()) {
    menus->CloseInGameMenu();
    menus->Show(MENU_LOAD, false);
  }
  if (UIIngameMenu_c* menu = GetInGameMenu()) menu->Show(false, false);
}

void GameOverWindowShow(bool show) {
  // The flag is set even when there is no window to show.
  if (MenuFrameSet_c* menus = GetMenuFrameSet()) menus->m_bGameOverShown = show;
  if (UIGameOver_c* window = GetGameOverWindow()) window->Show(show, true);
}

// Returns from a list or options screen to the in-game menu; the options menu calls it on OK and
// Cancel during a game.
void PlayScreenListClosed() {
  UIPlayScreen_c* screen = GetPlayScreen();
  if (!screen) return;
  const int32_t state = screen->m_iWindowState;
  // Here the menu is already the current state, or the game is over or loading and must not be
  // covered by it.
  if (state == PLAYSCREEN_EXIT_GAME || state == PLAYSCREEN_GAME_OVER || state == PLAYSCREEN_LOADING) return;
  // Relies on the numeric order of the states: those after PLAYSCREEN_MAP change state only, with
  // no menu shown and no picture taken.
  if (state > PLAYSCREEN_MAP) {
    PlayScreenHome(screen, PLAYSCREEN_EXIT_GAME);
    return;
  }
  if (state == PLAYSCREEN_OPTIONS || state == PLAYSCREEN_LOAD || state == PLAYSCREEN_SAVE) {
    // The pause of these screens ends before ShowExitGame below starts the menu's own.
    screen->LeaveMenuPause(
        "UIPlayScreen_c::SetPlayscreenState [PLAYSCREEN_SAVE/PLAYSCREEN_OPTIONS -> PLAYSCREEN_EXITGAME]");
  } else {
    // A state without a panel of its own, such as the plain game, has nothing to hide and goes
    // straight to the picture, which is taken before the menu covers the game.
    if (const int32_t window = PanelWindow(state)) screen->HideWindow(window);
    // The in-game menu's picture of the game, for a save made from it.
    screen->CaptureThumbnail();
  }
  ShowExitGame();
  PlayScreenHome(screen, PLAYSCREEN_EXIT_GAME);
}

// Clears the way when a load starts from a list: the in-game menu or the open panel goes, and the
// screen returns to the game state.
void PlayScreenListLoads() {
  UIPlayScreen_c* screen = GetPlayScreen();
  if (!screen) return;
  const int32_t state = screen->m_iWindowState;
  if (state == PLAYSCREEN_GAME || state == PLAYSCREEN_OPTIONS || state == PLAYSCREEN_SAVE) return;
  if (state == PLAYSCREEN_EXIT_GAME) {
    HideExitGame();
  } else if (state <= PLAYSCREEN_MAP) {
    ClosePanel(screen);
  }
  PlayScreenHome(screen, PLAYSCREEN_GAME);
}
