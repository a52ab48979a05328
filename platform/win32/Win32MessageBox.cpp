// Win32MessageBox.cpp -- message boxes: recorded, printed and, with a display, shown through SDL.
#include "platform/win32/Win32MessageBox.h"

#include <cstdio>
#include <mutex>

#include <SDL.h>

namespace {
// Each call is recorded under the lock, echoed to standard error and, in interactive mode, shown
// through SDL before the answer goes back. The answer comes from the button set in both modes, not
// from what the user does in the SDL box.
std::mutex g_lock;
std::vector<Win32MessageBoxRecord_t>& Records() {
  static auto* records = new std::vector<Win32MessageBoxRecord_t>();  // lives past static teardown
  return *records;
}
bool g_interactive = false;

// The low four bits of type hold the button set, so icon and modality flags drop out: MB_YESNO |
// MB_ICONHAND is 0x14, which masks to 4 and answers IDYES.
int DefaultAnswer(UINT type) {
  switch (type & 0xF) {
    case MB_OKCANCEL: return IDOK;
    case MB_YESNO: return IDYES;
    default: return IDOK;
  }
}
}  // namespace

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  const char* t = text ? text : "";
  const char* c = caption ? caption : "";
  {
    // The guard ends with this block, so the lock is not held while an SDL box stays open.
    std::lock_guard<std::mutex> guard(g_lock);
    Records().push_back({c, t, type});
  }
  std::fprintf(stderr, "[%s] %s\n", c, t);
  std::fflush(stderr);
  if (g_interactive) {
    Uint32 flags = (type & 0xF0) == MB_ICONHAND ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
    SDL_ShowSimpleMessageBox(flags, c, t, nullptr);
  }
  return DefaultAnswer(type);
}

const std::vector<Win32MessageBoxRecord_t>& Win32GetMessageBoxes() { return Records(); }

void Win32ClearMessageBoxes() {
  std::lock_guard<std::mutex> guard(g_lock);
  Records().clear();
}

void Win32SetInteractiveMessageBoxes(bool interactive) { g_interactive = interactive; }
