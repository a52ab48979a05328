// Win32Beep.cpp -- MessageBeep: counted, silent.
#include "platform/win32/Win32Beep.h"

#include <atomic>

namespace {
std::atomic<int> g_beeps{0};
}  // namespace

BOOL MessageBeep(UINT type) {
  ++g_beeps;
  return 1;
}

int Win32GetBeepCount() { return g_beeps.load(); }
