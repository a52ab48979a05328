// Win32Time.cpp -- the performance counter and the multimedia clock over the monotonic clock.
#include "platform/win32/Win32Time.h"

#include <atomic>
#include <ctime>

namespace {
constexpr LONGLONG kNanosecondsPerSecond = 1000000000;

std::atomic<bool> g_bCounterPresent{true};
std::atomic<Win32ClockHook_t> g_clockHook{nullptr};
// A count only: opening or closing a period does not change any clock's resolution here.
std::atomic<int> g_iOpenPeriods{0};

// The one place where the test hook replaces the system clock, so the counter and timeGetTime
// follow the hook together.
ULONGLONG MonotonicNanoseconds() {
  if (Win32ClockHook_t hook = g_clockHook.load(std::memory_order_relaxed)) return hook();
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<ULONGLONG>(now.tv_sec) * kNanosecondsPerSecond + static_cast<ULONGLONG>(now.tv_nsec);
}
}  // namespace

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (!count || !g_bCounterPresent.load(std::memory_order_relaxed)) return FALSE;
  count->QuadPart = static_cast<LONGLONG>(MonotonicNanoseconds());
  return TRUE;
}

// When the counter is absent the frequency is also set to 0, so the caller's variable does not
// keep an old value.
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (!frequency) return FALSE;
  if (!g_bCounterPresent.load(std::memory_order_relaxed)) {
    frequency->QuadPart = 0;
    return FALSE;
  }
  frequency->QuadPart = kNanosecondsPerSecond;
  return TRUE;
}

// The cast keeps the low 32 bits. Unsigned subtraction still measures across the wrap: from
// 4,294,967,290 to 4 is 10 ms.
DWORD timeGetTime() { return static_cast<DWORD>(MonotonicNanoseconds() / 1000000); }

MMRESULT timeBeginPeriod(UINT milliseconds) {
  if (milliseconds == 0) return TIMERR_NOCANDO;
  ++g_iOpenPeriods;
  return TIMERR_NOERROR;
}

// Refused when no period is open, so the count does not go below zero on an unmatched call. The
// value itself is not compared with the one that opened the period.
MMRESULT timeEndPeriod(UINT milliseconds) {
  if (milliseconds == 0 || g_iOpenPeriods.load() <= 0) return TIMERR_NOCANDO;
  --g_iOpenPeriods;
  return TIMERR_NOERROR;
}

ULONGLONG Win32ReadTimeStampCounter() {
  // The hook goes first so that tests control this counter too. Without it, x86 gives raw
  // processor cycles, which must not be mixed with the nanoseconds of the other clocks.
  if (g_clockHook.load(std::memory_order_relaxed)) return MonotonicNanoseconds();
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_ia32_rdtsc();
#else
  return MonotonicNanoseconds();
#endif
}

void Win32SetPerformanceCounterPresent(bool present) { g_bCounterPresent = present; }
void Win32SetClockHook(Win32ClockHook_t hook) { g_clockHook = hook; }
int Win32GetOpenTimePeriods() { return g_iOpenPeriods.load(); }
