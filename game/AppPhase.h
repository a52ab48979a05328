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
// The frame phase becomes the menu; showMenu: the main menu is shown.
void EnterMenuMode(bool showMenu);
void AppSetFadeTime(double seconds);
double AppGetFadeTime();
