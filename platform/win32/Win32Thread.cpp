// Win32Thread.cpp -- critical sections, threads and Sleep over the C++ thread library.
#include "platform/win32/Win32Thread.h"

#include <chrono>
#include <mutex>
#include <new>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

// The mutex lives in the caller's storage, so it has to fit there.
static_assert(sizeof(std::recursive_mutex) <= sizeof(CRITICAL_SECTION::storage));

namespace {
SleepHook_t g_sleepHook = nullptr;
// Taken while static objects are initialised, so the main thread is whichever thread runs that
// initialisation, normally the one that enters main.
const pid_t g_mainThread = static_cast<pid_t>(syscall(SYS_gettid));

std::recursive_mutex* Mutex(CRITICAL_SECTION* cs) {
  return std::launder(reinterpret_cast<std::recursive_mutex*>(cs->storage));
}
}  // namespace

void InitializeCriticalSection(CRITICAL_SECTION* cs) {
  new (cs->storage) std::recursive_mutex();
  cs->initialised = true;
}

// No thread may hold or be waiting for the section here, since its mutex is destroyed. A repeated
// delete does nothing.
void DeleteCriticalSection(CRITICAL_SECTION* cs) {
  if (!cs->initialised) return;
  Mutex(cs)->~recursive_mutex();
  cs->initialised = false;
}

// On a section that is not initialised, Enter and Leave return without locking, whereas
// TryEnterCriticalSection reports FALSE.
void EnterCriticalSection(CRITICAL_SECTION* cs) {
  if (cs->initialised) Mutex(cs)->lock();
}

void LeaveCriticalSection(CRITICAL_SECTION* cs) {
  if (cs->initialised) Mutex(cs)->unlock();
}

// The owning thread succeeds again because the mutex is recursive; each TRUE needs its own
// LeaveCriticalSection.
BOOL TryEnterCriticalSection(CRITICAL_SECTION* cs) {
  return cs->initialised && Mutex(cs)->try_lock() ? TRUE : FALSE;
}

void Sleep(DWORD milliseconds) {
  if (g_sleepHook) {
    g_sleepHook(milliseconds);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void Win32SetSleepHook(SleepHook_t hook) { g_sleepHook = hook; }

DWORD GetCurrentThreadId() { return static_cast<DWORD>(syscall(SYS_gettid)); }

bool Win32IsMainThread() { return static_cast<pid_t>(syscall(SYS_gettid)) == g_mainThread; }
