// Win32Time.h -- the performance counter, the multimedia clock and the time-stamp counter.
//
// All three read the system's monotonic clock. The performance counter counts nanoseconds
// (frequency 1,000,000,000); the multimedia clock counts milliseconds as an unsigned 32-bit
// number that wraps after about 49.7 days. Any thread may call these. Tests choose the source:
// they can make the performance counter absent, or put a clock of their own under all three.
#pragma once
#include "platform/win32/Win32Types.h"

using MMRESULT = UINT;
#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97

BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
DWORD timeGetTime();
// Raising and restoring the multimedia clock's resolution, in matched pairs.
MMRESULT timeBeginPeriod(UINT milliseconds);
MMRESULT timeEndPeriod(UINT milliseconds);

// The processor's cycle counter.
ULONGLONG Win32ReadTimeStampCounter();

// For tests: false makes QueryPerformanceFrequency and QueryPerformanceCounter fail, as on a
// machine without a counter; true gives it back.
void Win32SetPerformanceCounterPresent(bool present);
// For tests: a clock in nanoseconds under the performance counter, the multimedia clock and the
// time-stamp counter (which then counts one cycle a nanosecond); null restores the system clock.
using Win32ClockHook_t = ULONGLONG (*)();
void Win32SetClockHook(Win32ClockHook_t hook);
// The resolutions raised by timeBeginPeriod and not yet restored, as a count of open periods.
int Win32GetOpenTimePeriods();
