// PlayScreenPanels.h -- the panels that open over the play screen by its state, closed the one
// way each has (the book, the inventory and the other windows by their closers, the load window of
// the in-game menu with its pause, the game over, the hidden head-up display), and the play
// screen's return home: head-up panels at their places, no map change, minimap and clock shown.
// Main thread only.
#pragma once
#include <cstdint>

#include "gameui/PlayScreen.h"
// The window that the panel state shows (closed by its own closer), or PLAYSCREEN_WINDOW_NONE.
int32_t PanelWindow(int32_t state);
// Closes the panel that the play screen's state has open and goes home to the game state; states 0
// (the game), 2 (options) and 8 (the save window) are left alone, without the home steps.
void CloseOpenPanel();
// Closes whatever panel is open (states 0, 2 and 8 close nothing) and goes home to the game state.
void ClosePanelAndGoHome();

// Escape pressed over the play screen, only while the input is not blocked: in play the in-game
// menu opens (a picture of the game taken for a save first, state 1); over the options and the
// save window nothing; otherwise the open panel closes and the screen goes home to play.
void PlayScreenEscape();

// The in-game menu over the play screen (its exit-game state) with its own pause and input block
// (ShowExitGame, kept while its options, save and load screens stand in its place), or hidden
// with its closer, which gives them back.
void ShowExitGame();
void HideExitGame();
// The load list of the in-game menu closed with the menu (the pause left as it is).
void CloseLoadListAndMenu();
// The game-over window shown or hidden (its state is kept in the menu frame set).
void GameOverWindowShow(bool show);

// The save or load screen closed (back, or after a save) while a game runs: from the game, a
// panel window or the options, save and load screens the in-game menu opens (state 1); the
// exit-game menu, the game over and the hidden head-up display stay as they are.
void PlayScreenListClosed();
// A save chosen on the load screen while a game runs: the play screen goes back to its game
// state first (the game, the options and the save screen stay as they are).
void PlayScreenListLoads();
