// Win32Thread.h -- critical sections, threads and Sleep of the Win32 stand-in.
#pragma once
#include "platform/win32/Win32Types.h"

// A recursive lock, as Win32's critical section is. The storage is opaque to callers.
struct CRITICAL_SECTION {
  alignas(16) unsigned char storage[64];
  bool initialised;
};

void InitializeCriticalSection(CRITICAL_SECTION* cs);
void DeleteCriticalSection(CRITICAL_SECTION* cs);
void EnterCriticalSection(CRITICAL_SECTION* cs);
void LeaveCriticalSection(CRITICAL_SECTION* cs);
BOOL TryEnterCriticalSection(CRITICAL_SECTION* cs);

// Sleeps the calling thread. Tests may replace the sleeper so waits run in no time.
void Sleep(DWORD milliseconds);
using SleepHook_t = void (*)(DWORD milliseconds);
void Win32SetSleepHook(SleepHook_t hook);  // null restores the real sleep

DWORD GetCurrentThreadId();
// True on the thread that first called any Win32 stand-in entry (the main thread).
bool Win32IsMainThread();
