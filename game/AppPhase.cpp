// AppPhase.cpp -- the engine's frame phase and the fade time.
#include "game/AppPhase.h"

namespace {
AppPhase_t g_Phase = APP_PHASE_MENU;
double g_dFadeTime = 0.0;
}  // namespace

AppPhase_t AppGetPhase() { return g_Phase; }
void AppEnterGamePhase() { g_Phase = APP_PHASE_GAME; }
void AppEnterLoadingPhase() { g_Phase = APP_PHASE_LOADING; }
void AppClearPhase() { g_Phase = APP_PHASE_NONE; }
void EnterMenuMode(bool showMenu) { g_Phase = APP_PHASE_MENU; }
void AppSetFadeTime(double seconds) { g_dFadeTime = seconds; }
double AppGetFadeTime() { return g_dFadeTime; }
