// Win32Hook.h -- low-level keyboard hooks.
//
// Nothing outside the process can be swallowed on Linux: a low-level keyboard hook sees the key
// events of this process's own windows, before they become messages, on the main thread inside
// the message wait. A hook that returns non-zero swallows the event: no message is posted and
// the key state does not change. The newest hook runs first; CallNextHookEx passes the event on.
#pragma once
#include "platform/win32/Win32Messages.h"

#define WH_KEYBOARD_LL 13

#define LLKHF_EXTENDED 0x01u
#define LLKHF_ALTDOWN 0x20u
#define LLKHF_UP 0x80u

struct KBDLLHOOKSTRUCT {
  DWORD vkCode;  // the side's own code: VK_LSHIFT, VK_RCONTROL, VK_LWIN...
  DWORD scanCode;
  DWORD flags;
  DWORD time;
  ULONG_PTR dwExtraInfo;
};

// code, the key message (WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN or WM_SYSKEYUP), a KBDLLHOOKSTRUCT*.
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);

// Only WH_KEYBOARD_LL is known; other kinds fail (null).
HHOOK SetWindowsHookExA(int idHook, HOOKPROC procedure, HINSTANCE module, DWORD threadId);
// Calls the next hook after the one that is running (the handle is not needed, as on Win32);
// 0 when there is none.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
BOOL UnhookWindowsHookEx(HHOOK hook);
