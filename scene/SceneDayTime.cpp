// SceneDayTime.cpp -- the day-time breakpoints, the night factor and the hour provider.
#include "scene/SceneDayTime.h"

namespace {

SceneDayTimeEntry_t g_aDayTime[kSceneDayTimeEntries] = {
    {5.0f, 3}, {6.0f, 0}, {11.0f, 0}, {12.0f, 1}, {17.0f, 1}, {18.0f, 2}, {23.0f, 2}, {24.0f, 3},
};
constexpr float kResetHours[kSceneDayTimeEntries] = {5.0f, 6.0f, 11.0f, 12.0f, 17.0f, 18.5f, 23.0f, 24.0f};

SceneHourProvider_t g_pfnHour = nullptr;

}  // namespace

void SceneDayTimeReset() {
  // Only the hours are restored; the lighting sets are never written here.
  for (int i = 0; i < kSceneDayTimeEntries; ++i) g_aDayTime[i].m_fHour = kResetHours[i];
}

void SceneDayTimeSet(int entry, float hour) {
  if (entry >= 0 && entry < kSceneDayTimeEntries) g_aDayTime[entry].m_fHour = hour;
}

SceneDayTimeEntry_t* SceneDayTimeGet(int entry) {
  return entry >= 0 && entry < kSceneDayTimeEntries ? &g_aDayTime[entry] : nullptr;
}

float SceneDayTimeNightFactor(float t) {
  // Only the two outer pairs matter. With the reset hours, 5.25 gives 1 - 0.25 / 1 = 0.75, and
  // 23.25 gives 0.25 / 1 = 0.25.
  const float h0 = g_aDayTime[0].m_fHour, h1 = g_aDayTime[1].m_fHour;
  const float h6 = g_aDayTime[6].m_fHour, h7 = g_aDayTime[7].m_fHour;
  // Tested first, this also guards the divisions: when h0 equals h1, or h6 equals h7, no hour gets
  // past here into the range with zero length.
  if (t >= h7 || t <= h0) return 1.0f;
  if (h0 <= t && t <= h1) return 1.0f - (t - h0) / (h1 - h0);
  if (h6 <= t && t <= h7) return (t - h6) / (h7 - h6);
  return 0.0f;
}

void SceneSetHourProvider(SceneHourProvider_t provider) { g_pfnHour = provider; }

float SceneGetCurrentHour() { return g_pfnHour ? g_pfnHour() : 0.0f; }
