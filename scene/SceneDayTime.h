// SceneDayTime.h -- the day-time table that lights and the landscape lighting share, and the
// provider of the current hour.
//
// Eight breakpoints {hour, lighting set}; level scripts move the hours, the sets stay. Main thread
// only.
#pragma once
#include <cstdint>

struct SceneDayTimeEntry_t {
  float m_fHour;
  int32_t m_iSet;
};

constexpr int kSceneDayTimeEntries = 8;

// The hours after a reset: 5, 6, 11, 12, 17, 18.5, 23, 24 (the table starts with 18 in entry 5).
void SceneDayTimeReset();
// Entries outside 0..7 are ignored.
void SceneDayTimeSet(int entry, float hour);
// Null outside 0..7.
SceneDayTimeEntry_t* SceneDayTimeGet(int entry);
// 1 from h7 round to h0, falling to 0 at h1, 0 through the day, rising from h6.
float SceneDayTimeNightFactor(float hour);

// The current hour of the day, as the landscape lighting keeps it; 0 while no provider is set.
using SceneHourProvider_t = float (*)();
void SceneSetHourProvider(SceneHourProvider_t provider);
float SceneGetCurrentHour();
