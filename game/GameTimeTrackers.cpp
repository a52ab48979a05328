// GameTimeTrackers.cpp -- the game's timed trackers and screen fades.
#include "game/GameTimeTrackers.h"

namespace {
// Records fade requests without playing them: each call raises a count and overwrites the values
// of the call before. The tracker's StartScreenFade and the free AddScreenFade keep separate
// counts, and ScreenFadesReset clears only the latter.
GameTimeTrackers_c g_Trackers;
int32_t g_iScreenFades = 0;
ScreenFade_t g_LastFade = {};
}  // namespace

void GameTimeTrackers_c::StartScreenFade(double first, double second) {
  ++m_iScreenFades;
  m_adLastScreenFade[0] = first;
  m_adLastScreenFade[1] = second;
}

GameTimeTrackers_c* GetGameTimeTrackers() { return &g_Trackers; }

void AddScreenFade(double in, double hold, double out) {
  ++g_iScreenFades;
  g_LastFade = {in, hold, out};
}

int32_t ScreenFadeCount() { return g_iScreenFades; }
ScreenFade_t LastScreenFade() { return g_LastFade; }

void ScreenFadesReset() {
  g_iScreenFades = 0;
  g_LastFade = {};
}
