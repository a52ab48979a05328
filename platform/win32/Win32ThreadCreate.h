// Win32ThreadCreate.h -- threads of the Win32 stand-in: creation, priority, waits and CPU times.
//
// A thread is a C++ thread behind a HANDLE. Closing the handle does not stop the thread; a wait
// on the handle returns when the thread's function has returned. THREAD_PRIORITY_IDLE puts the
// thread in the idle scheduling class (or, where that is refused, at the lowest nice value).
#pragma once
#include "platform/win32/Win32File.h"
#include "platform/win32/Win32Sync.h"

using LPTHREAD_START_ROUTINE = DWORD (*)(void* parameter);

#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define STILL_ACTIVE 259u

HANDLE CreateThread(SECURITY_ATTRIBUTES* security, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    void* parameter, DWORD flags, DWORD* threadId);
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);
// The thread's CPU time so far is given as its user time; its kernel time as 0.
BOOL GetThreadTimes(HANDLE thread, FILETIME* creation, FILETIME* exit, FILETIME* kernel, FILETIME* user);
