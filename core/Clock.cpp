// Clock.cpp -- the engine clock over the performance counter or the multimedia clock.
#include "core/Clock.h"

#include "platform/win32/Win32Time.h"

namespace {
// Chooses the source TimeGetSeconds reads. It turns true only in ModuleTimer_c::Init, together
// with a non-zero frequency, so the division by g_iCounterFrequency is never reached while that is
// still 0.
bool g_bPerformanceCounter = false;
int64_t g_iCounterFrequency = 0;
double g_dStartTime = 0.0;
bool g_bStartTimeSet = false;

constinit ModuleTimer_c g_ModuleTimer;
}  // namespace

double TimeGetSeconds() {
  if (g_bPerformanceCounter) {
    LARGE_INTEGER count;
    count.QuadPart = 0;
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) / static_cast<double>(g_iCounterFrequency);
  }
  // Kept unsigned, so the reading runs from 0 up to 4294967.295 seconds and then starts again at
  // 0; 1500 ms reads as 1.5.
  return static_cast<double>(static_cast<uint32_t>(timeGetTime())) / 1000.0;
}

double TimeGetSecondsSinceStart() {
  if (!g_bStartTimeSet) {
    g_dStartTime = TimeGetSeconds();
    g_bStartTimeSet = true;
  }
  return TimeGetSeconds() - g_dStartTime;
}

double TimeWaitSeconds(double seconds) {
  const double start = TimeGetSeconds();
  while (TimeGetSeconds() - start < seconds) {
  }
  return seconds;
}

uint64_t ReadTimeStampCounter() { return Win32ReadTimeStampCounter(); }

bool ModuleTimer_c::Init() {
  LARGE_INTEGER frequency;
  frequency.QuadPart = 0;
  if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart != 0) {
    g_bPerformanceCounter = true;
    g_iCounterFrequency = frequency.QuadPart;
  } else {
    g_bPerformanceCounter = false;
    timeBeginPeriod(1);
  }
  // Called after the source is chosen, so that a start time stored here comes from the clock later
  // calls read.
  TimeGetSecondsSinceStart();
  return Module_c::Init();
}

void ModuleTimer_c::Shutdown() {
  Module_c::Shutdown();
  // Balances the timeBeginPeriod(1) of Init, which ran only without a performance counter; the
  // period must be the same.
  if (!g_bPerformanceCounter) timeEndPeriod(1);
}

ModuleTimer_c* GetModuleTimer() { return &g_ModuleTimer; }
