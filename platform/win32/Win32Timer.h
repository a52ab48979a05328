// Win32Timer.h -- window timers: WM_TIMER messages at a period in milliseconds.
#pragma once
#include "platform/win32/Win32Messages.h"

using TIMERPROC = void (*)(HWND window, UINT message, UINT_PTR id, DWORD time);

// A timer of a window is known by (window, id); setting it again restarts it. Without a window,
// a new id is made. The period is at least 10 ms. A timer's WM_TIMER is generated when the queue
// has nothing else and the period has passed; taking it starts the next period.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC procedure);
BOOL KillTimer(HWND window, UINT_PTR id);
