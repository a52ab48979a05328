// Win32MessageQueue.h -- the main thread's message queue: post, send, peek, wait and dispatch.
//
// One queue serves the process; its windows live on the main thread. PostMessageA may be called
// from any thread (it wakes a waiting GetMessageA); SendMessageA calls the window procedure
// directly and belongs to the main thread. Messages are taken in Win32's order: posted messages
// (window-system input among them) first, then WM_QUIT once PostQuitMessage was called, then
// WM_PAINT for a window that needs painting, then WM_TIMER for a timer that is due. Taking a
// message first turns the window system's pending events into messages.
#pragma once
#include "platform/win32/Win32Messages.h"

#define PM_NOREMOVE 0x0000u
#define PM_REMOVE 0x0001u

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// A window filter of null takes messages of every window and of the thread; a range of 0, 0
// takes every message.
BOOL PeekMessageA(MSG* message, HWND window, UINT first, UINT last, UINT remove);
// Waits until a message is there; false for WM_QUIT.
BOOL GetMessageA(MSG* message, HWND window, UINT first, UINT last);
// Posts WM_CHAR (or WM_SYSCHAR) for a key-down message of a key that types a character.
BOOL TranslateMessage(const MSG* message);
// Calls the procedure of the message's window (or the timer procedure of a WM_TIMER that has
// one); a message for a window that no longer exists is dropped.
LRESULT DispatchMessageA(const MSG* message);
