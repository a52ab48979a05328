// Win32Headless.h -- choosing the window system, and what tests use to drive the headless one.
//
// The headless backend keeps windows and messages in memory only: tests post messages, give key
// and mouse input as the window system would, step the loop on a test clock and read every
// message box shown (Win32MessageBox.h).
#pragma once
#include <cstdint>

#include "platform/win32/Win32Types.h"

// main's choice: SDL2 when a display is named (DISPLAY or WAYLAND_DISPLAY) and the program was
// not asked to run headless, falling back to headless when SDL cannot open a window there.
// Returns the name of the window system in use ("headless" or "sdl").
const char* Win32SelectBackend(bool headlessRequested);
const char* Win32GetBackendName();

// Forgets every window (without messages), class, queued message, timer, hook, key state and
// system-menu count, and turns the test clock off: a fresh start for the next test.
void Win32HeadlessReset();

// The test clock of the queue: time stands still until advanced, and a wait for a timer jumps
// straight to the time it is due, so waits take no time and every timer fires on its exact ms.
void Win32HeadlessUseTestClock(bool on);
void Win32HeadlessAdvanceClock(uint64_t ms);
uint64_t Win32HeadlessClockMs();

// Input as the window system gives it, through the low-level hooks to the focus window.
void Win32HeadlessKey(UINT virtualKey, bool down);
// The key of a USB usage (SDL's scancode), for keys that share a virtual key (88: keypad Enter).
void Win32HeadlessKeyByUsage(int usage, bool down);
void Win32HeadlessMouseMove(HWND window, int x, int y);
void Win32HeadlessMouseButton(HWND window, int button, bool down, int x, int y);
void Win32HeadlessMouseWheel(HWND window, int delta, int x, int y);
// Another program takes the foreground: the program's active window is deactivated.
void Win32HeadlessActivateOtherProgram();

// How often the default window procedure would have entered the window's system menu
// (WM_SYSCOMMAND SC_KEYMENU reached it): Alt, F10 and Alt+key do that unless the program keeps them.
int Win32HeadlessSystemMenuEntries();
