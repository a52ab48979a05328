// ViewFadeTracker.cpp -- the queue of timed screen fades.
#include "game/ViewFadeTracker.h"

#include "HXWorld/ScreenFade.h"
#include "core/PointerArray.h"

namespace {
// Holds delayed screen fades in one array and hands each to ScreenFadeTo when its delay has run
// out; a fade without delay never enters the array.
struct ViewFade_t {
  uint32_t m_uColour;
  float m_fOpacity;
  double m_dDuration;
  double m_dDelay;
};
GrowArray_T<ViewFade_t, 4> g_Waiting;
}  // namespace

void ViewFadeQueue(uint32_t colour, float opacity, double duration, double delay) {
  if (delay <= 0.0) {
    ScreenFadeTo(colour, opacity, duration);
    return;
  }
  g_Waiting.Push({colour, opacity, duration, delay});
}

void ViewFadeUpdate(double dt, bool paused) {
  if (paused) return;
  for (int32_t i = 0; i < g_Waiting.Count();) {
    ViewFade_t& fade = g_Waiting[i];
    fade.m_dDelay -= dt;
    if (fade.m_dDelay > 0.0) {
      ++i;
      continue;
    }
    // fade refers into the array, so its values are copied before the removal. i stays, since
    // another entry may now hold that index.
    const ViewFade_t started = fade;
    g_Waiting.RemoveAt(i);
    ScreenFadeTo(started.m_uColour, started.m_fOpacity, started.m_dDuration);
  }
}

int32_t ViewFadeWaiting() { return g_Waiting.Count(); }

void ViewFadeReset() { g_Waiting.Free(); }
