// SceneCameraState.cpp -- the count of active scene cameras.
#include "scene/SceneCameraState.h"

#include <cstdint>

namespace {
int32_t g_iActive = 0;
}  // namespace

void SceneCameraSetActive(bool on) {
  if (on)
    ++g_iActive;
  else if (g_iActive > 0)
    --g_iActive;
}

bool SceneCameraIsAnyActive() { return g_iActive > 0; }
