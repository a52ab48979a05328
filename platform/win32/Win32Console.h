// Win32Console.h -- the text console of the Win32 stand-in: the terminal the game was started from.
//
// AllocConsole takes the process's terminal (standard input and output); WriteConsoleA writes to
// standard output; SetConsoleMode with 0 puts the terminal into raw mode (no line editing, no
// echo, control keys arrive as keys) until FreeConsole or the end of the process. Every byte read
// from the terminal becomes a key-down and a key-up event; Enter gives VK_RETURN and the
// backspace keys VK_BACK. A control handler hears the terminal's hang-up as CTRL_CLOSE_EVENT and
// an interrupt as CTRL_C_EVENT; the signal is noted and the handler runs on the thread of the
// next console call. An event that no handler takes ends the process, as Win32's default does.
//
// The headless backend (Win32ConsoleSetHeadless) leaves the terminal alone: output is kept for
// tests to read and input comes from Win32ConsolePushInput.
#pragma once
#include <string>

#include "platform/win32/Win32Types.h"

#define STD_INPUT_HANDLE (static_cast<DWORD>(-10))
#define STD_OUTPUT_HANDLE (static_cast<DWORD>(-11))
#define STD_ERROR_HANDLE (static_cast<DWORD>(-12))

#define KEY_EVENT 0x0001u

#define VK_BACK 0x08u
#define VK_RETURN 0x0Du

#define CTRL_C_EVENT 0u
#define CTRL_BREAK_EVENT 1u
#define CTRL_CLOSE_EVENT 2u

#define ENABLE_PROCESSED_INPUT 0x0001u
#define ENABLE_LINE_INPUT 0x0002u
#define ENABLE_ECHO_INPUT 0x0004u

struct KEY_EVENT_RECORD {
  BOOL bKeyDown;
  WORD wRepeatCount;
  WORD wVirtualKeyCode;
  WORD wVirtualScanCode;
  union {
    char16_t UnicodeChar;
    CHAR AsciiChar;
  } uChar;
  DWORD dwControlKeyState;
};

struct INPUT_RECORD {
  WORD EventType;
  union {
    KEY_EVENT_RECORD KeyEvent;
  } Event;
};

using PHANDLER_ROUTINE = BOOL (*)(DWORD controlType);

// FALSE when the process already has its console.
BOOL AllocConsole();
BOOL FreeConsole();
// The console's input or output handle while a console is allocated, else INVALID_HANDLE_VALUE.
HANDLE GetStdHandle(DWORD which);
BOOL SetConsoleTitleA(const char* title);
BOOL SetConsoleMode(HANDLE console, DWORD mode);
BOOL SetConsoleCtrlHandler(PHANDLER_ROUTINE handler, BOOL add);
BOOL WriteConsoleA(HANDLE console, const void* text, DWORD count, DWORD* written, void* reserved);
// The events waiting now; never blocks.
BOOL GetNumberOfConsoleInputEvents(HANDLE console, DWORD* count);
// Takes up to count events; waits for one when none is waiting, as Win32 does.
BOOL ReadConsoleInputA(HANDLE console, INPUT_RECORD* buffer, DWORD count, DWORD* read);

// The headless backend, for tests: output is kept, input comes from Win32ConsolePushInput.
void Win32ConsoleSetHeadless(bool headless);
// Queues the key events of a text, as if typed (a line feed is Enter, "\b" is backspace).
void Win32ConsolePushInput(const char* text);
// The output written since the last call, headless only.
std::string Win32ConsoleTakeOutput();
// The title given to the console, or empty when none is allocated.
std::string Win32ConsoleGetTitle();
// Delivers a control event as the signal would (headless: at once, on this thread).
void Win32ConsoleRaiseControlEvent(DWORD controlType);
