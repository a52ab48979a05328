// Win32Sync.h -- events, condition variables and waits of the Win32 stand-in.
#pragma once
#include "platform/win32/Win32Handle.h"
#include "platform/win32/Win32Thread.h"

#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_IO_COMPLETION 0x000000C0u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu

struct SECURITY_ATTRIBUTES;

// An event: manual-reset events stay set until ResetEvent; auto-reset ones release one waiter.
HANDLE CreateEventA(SECURITY_ATTRIBUTES* security, BOOL manualReset, BOOL initialState, const char* name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Waits for an event or for a thread to end.
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);

// A condition variable used with a critical section, as Win32's is: the section is left while
// the thread sleeps and entered again before the call returns. The section must be entered once.
struct CONDITION_VARIABLE {
  alignas(16) unsigned char storage[64];
  bool initialised;
};
void InitializeConditionVariable(CONDITION_VARIABLE* variable);
// FALSE (ERROR_TIMEOUT) when the time ran out. Call DeleteConditionVariable when done: the
// stand-in's variable owns resources, unlike Win32's.
BOOL SleepConditionVariableCS(CONDITION_VARIABLE* variable, CRITICAL_SECTION* section, DWORD milliseconds);
void WakeConditionVariable(CONDITION_VARIABLE* variable);
void WakeAllConditionVariable(CONDITION_VARIABLE* variable);
void DeleteConditionVariable(CONDITION_VARIABLE* variable);
