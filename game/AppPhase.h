// AppPhase.h -- the engine's frame phase (the front-end menu, a map loading, or play) and the
// application's fade time between them. Entering a phase installs its callback (Application.h)
// as the frame engine's update; no phase clears it.
//
// Main thread only.
#pragma once

enum AppPhase_t {
  APP_PHASE_NONE = -1,  // no update callback: movies play
  APP_PHASE_MENU = 0,
  APP_PHASE_LOADING = 1,
  APP_PHASE_GAME = 2,
};

AppPhase_t AppGetPhase();
// The frame engine's update callback becomes the game phase's.
void AppEnterGamePhase();
void AppEnterLoadingPhase();
// No phase: the frame engine's update callback is cleared.
void AppClearPhase();
void AppEnterMenuPhase();
// The menu phase with the menus' state (MenuFrameSet.cpp): the input block raised (each call),
// the load, save and loading windows and the play screen hidden, the game's frames' resources
// released and the menus' loaded, the normal cursor and the menu phase's callback; with showMenu
// the video background and the main menu shown and the menu music playing.
void EnterMenuMode(bool showMenu);
void AppSetFadeTime(double seconds);
double AppGetFadeTime();
