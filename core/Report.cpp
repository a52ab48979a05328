// Report.cpp -- FatalError and Warning.
#include "core/Report.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "core/CallbackLists.h"
#include "core/WinEntry.h"
#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32Thread.h"
#include "platform/win32/Win32Window.h"

namespace {
constexpr int kReportBufferSize = 1024;
constexpr unsigned kBoxFlags = MB_ICONHAND | MB_SYSTEMMODAL | MB_TOPMOST | MB_SETFOREGROUND;

bool g_bWarningMessageBoxes = false;
std::atomic<bool> g_bFatalError{false};
FatalErrorHook_t g_fatalHook = nullptr;

// Ends the process at once: a second fatal error, or one raised away from the main thread.
[[noreturn]] void FatalExitNow(const char* text) {
  std::fprintf(stderr, "[Application aborted!] %s\n", text);
  std::fflush(stderr);
  // _Exit runs no exit handlers or static destructors, which is why stderr is flushed by hand
  // first.
  std::_Exit(1);
}
}  // namespace

void FatalError(const char* format, ...) {
  char text[kReportBufferSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);

  // The hook runs before the flag is set, so a hook that jumps away leaves g_bFatalError false and
  // the next error is again treated as the first.
  if (g_fatalHook) g_fatalHook(text);

  // The exchange comes first in the condition, so the flag is set for an error on any thread. It
  // lets a single caller through to the box; an error raised later, for instance by a destructor
  // that std::exit runs, ends the process here instead of starting a second exit.
  if (g_bFatalError.exchange(true) || !Win32IsMainThread()) FatalExitNow(text);

  AppLock();
  if (g_hWnd) ShowWindow(g_hWnd, SW_MINIMIZE);
  MessageBoxA(nullptr, text, "Application aborted!", kBoxFlags);
  AppUnlock();
  std::exit(1);
}

int WarningV(const char* format, va_list args) {
  char text[kReportBufferSize];
  int length = std::vsnprintf(text, sizeof(text), format, args);
  // vsnprintf returns the length the whole text would have had, or a negative value on failure. A
  // 1500-character warning is cut, and its length becomes 1023.
  if (length < 0) length = 0;
  if (length >= kReportBufferSize) length = kReportBufferSize - 1;

  // A running list is not entered again, so a warning raised by a warning callback is not
  // passed on a second time.
  g_WarningCallbacks.Run(text);

  // The result depends on the switch: the box's answer when boxes are on, the text's length
  // otherwise.
  if (g_bWarningMessageBoxes) return MessageBoxA(nullptr, text, "Warning!", kBoxFlags);
  return length;
}

int Warning(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = WarningV(format, args);
  va_end(args);
  return result;
}

int InfoBox(const char* format, ...) {
  char text[kReportBufferSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  return MessageBoxA(nullptr, text, "Info", MB_ICONINFORMATION | MB_SYSTEMMODAL | MB_TOPMOST | MB_SETFOREGROUND);
}

void SetWarningMessageBoxes(bool on) { g_bWarningMessageBoxes = on; }
bool GetWarningMessageBoxes() { return g_bWarningMessageBoxes; }
bool IsFatalErrorActive() { return g_bFatalError.load(); }
void SetFatalErrorHook(FatalErrorHook_t hook) { g_fatalHook = hook; }
