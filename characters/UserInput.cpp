// UserInput.cpp -- the pointer's pick ray of the current user input.
#include "characters/UserInput.h"

#include "input/ScreenPick.h"

namespace {
ScreenPickRay_t g_PickRay;
bool g_bHasPickRay = false;
}  // namespace

bool GetPickRay(ScreenPickRay_t* ray) {
  if (!g_bHasPickRay) return false;
  *ray = g_PickRay;
  return true;
}

void SetPickRay(const ScreenPickRay_t* ray) {
  g_bHasPickRay = ray != nullptr;
  if (ray) g_PickRay = *ray;
}
