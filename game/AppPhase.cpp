// AppPhase.cpp -- the engine's frame phase, installed as the frame engine's one update callback,
// and the fade time.
#include "game/AppPhase.h"

#include "game/Application.h"
#include "ui/FrameEngine.h"

namespace {
AppPhase_t g_Phase = APP_PHASE_MENU;
double g_dFadeTime = 0.0;

void Enter(AppPhase_t phase, void (*callback)(double)) {
  g_Phase = phase;
  FramesSetUpdateCallback(callback);
}
}  // namespace

AppPhase_t AppGetPhase() { return g_Phase; }
void AppEnterGamePhase() { Enter(APP_PHASE_GAME, GamePhaseUpdate); }
void AppEnterLoadingPhase() { Enter(APP_PHASE_LOADING, LoadingPhaseUpdate); }
void AppClearPhase() { Enter(APP_PHASE_NONE, nullptr); }
void AppEnterMenuPhase() { Enter(APP_PHASE_MENU, MenuPhaseUpdate); }
void AppSetFadeTime(double seconds) { g_dFadeTime = seconds; }
double AppGetFadeTime() { return g_dFadeTime; }
