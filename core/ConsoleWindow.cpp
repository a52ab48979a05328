// ConsoleWindow.cpp -- the text-console window, its output, its input pump and its control handler.
#include "core/ConsoleWindow.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/ConsoleCommand.h"
#include "core/String.h"
#include "core/WinEntry.h"
#include "platform/win32/Win32Console.h"
#include "platform/win32/Win32MessageQueue.h"
#include "platform/win32/Win32Messages.h"

namespace {
// Opens a text console, writes to it and turns typed keys into console commands. ConsoleShowWindow
// fills g_Window with the handles and sets its open flag, which the output calls and the input
// pump test before they touch a handle. ConsoleInputPump gathers characters in m_sInputLine across
// calls and passes the finished line to ConsoleExecuteLine.
constexpr int kPumpEvents = 256;

struct ConsoleWindowState_t {
  bool m_bOpen = false;
  HANDLE m_hInput = nullptr;
  HANDLE m_hOutput = nullptr;
  String_T<256> m_sInputLine;
};
ConsoleWindowState_t g_Window;

void Echo(const char* text) {
  DWORD written = 0;
  WriteConsoleA(g_Window.m_hOutput, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
}

// A close of the console posts the close message to the main window; other events are left to
// the default handling.
BOOL ConsoleControlHandler(DWORD controlType) {
  if (controlType != CTRL_CLOSE_EVENT) return FALSE;
  PostMessageA(g_hWnd, WM_CLOSE, 0, 0);
  return TRUE;
}
}  // namespace

bool ConsoleWrite(const char* text) {
  if (!g_Window.m_bOpen || !text) return false;
  Echo(text);
  return true;
}

void ConsolePrintf(const char* format, ...) {
  if (!g_Window.m_bOpen) return;
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  ConsoleWrite(text);
}

// The text goes in as an argument and not as the format, so a percent sign in it is printed as it
// is.
void ConsolePrint(const char* text) { ConsolePrintf("%s\n", text); }

void ConsoleShowWindow(bool show) {
  if (show) {
    if (g_Window.m_bOpen) return;
    AllocConsole();
    SetConsoleTitleA("Console");
    g_Window.m_hInput = GetStdHandle(STD_INPUT_HANDLE);
    g_Window.m_hOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    // Mode 0 turns off the console's own line editing and echo: keys arrive one by one, and the
    // pump has to echo them itself.
    SetConsoleMode(g_Window.m_hInput, 0);
    SetConsoleCtrlHandler(ConsoleControlHandler, TRUE);
    g_Window.m_sInputLine.Clear();
    g_Window.m_bOpen = true;
    return;
  }
  if (!g_Window.m_bOpen) return;
  SetConsoleCtrlHandler(ConsoleControlHandler, FALSE);
  FreeConsole();
  g_Window.m_hInput = nullptr;
  g_Window.m_hOutput = nullptr;
  g_Window.m_bOpen = false;
}

bool ConsoleIsWindowOpen() { return g_Window.m_bOpen; }

void ConsoleInputPump() {
  if (!g_Window.m_bOpen) return;
  DWORD pending = 0;
  // ReadConsoleInputA waits when no event is pending, so the count is asked first to keep the pump
  // from blocking its caller.
  if (!GetNumberOfConsoleInputEvents(g_Window.m_hInput, &pending) || pending == 0) return;
  INPUT_RECORD events[kPumpEvents];
  DWORD read = 0;
  // Events beyond the array stay queued: of 300 pending, 256 are read now and 44 are left for a
  // later call.
  if (pending > kPumpEvents) pending = kPumpEvents;
  if (!ReadConsoleInputA(g_Window.m_hInput, events, pending, &read)) return;
  // The open flag is tested again for each event, because a command run by Enter can close the
  // window; the events left in the array are then dropped.
  for (DWORD i = 0; i < read && g_Window.m_bOpen; ++i) {
    if (events[i].EventType != KEY_EVENT || !events[i].Event.KeyEvent.bKeyDown) continue;
    const KEY_EVENT_RECORD& key = events[i].Event.KeyEvent;
    String_T<256>& line = g_Window.m_sInputLine;
    if (key.wVirtualKeyCode == VK_BACK) {
      int length = line.Length();
      if (length > 0) {
        line.GetBuffer()[length - 1] = 0;
        // Steps back, overwrites the character with a blank and steps back again.
        Echo("\b \b");
      }
    } else if (key.wVirtualKeyCode == VK_RETURN) {
      Echo("\n");
      // The line is copied and cleared before it runs, so the command finds an empty input line
      // and cannot change the text being executed.
      String_T<256> command(line);
      line.Clear();
      ConsoleExecuteLine(command);
    } else if (key.uChar.AsciiChar) {
      char text[2] = {key.uChar.AsciiChar, 0};
      Echo(text);
      line.Append(text);
    }
  }
}
