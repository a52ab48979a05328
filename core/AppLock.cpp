// AppLock.cpp -- the application lock that serialises frames, idle turns and the fatal-error path.
#include "core/WinEntry.h"

CRITICAL_SECTION g_AppLockSection;
bool g_bAppLockHeldByFrame = false;
static bool s_bAppLockTaken = false;

void AppLockInit() { InitializeCriticalSection(&g_AppLockSection); }
void AppLockDelete() { DeleteCriticalSection(&g_AppLockSection); }

void AppLock() {
  if (g_bAppLockHeldByFrame) return;
  EnterCriticalSection(&g_AppLockSection);
  g_bAppLockHeldByFrame = true;
  s_bAppLockTaken = true;
}

void AppUnlock() {
  if (!s_bAppLockTaken) return;
  g_bAppLockHeldByFrame = false;
  s_bAppLockTaken = false;
  LeaveCriticalSection(&g_AppLockSection);
}
