// Win32Backend.cpp -- choosing the window system, and the fresh start tests make.
#include "platform/win32/Win32Backend.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32MessageBox.h"

namespace {
std::atomic<Win32Backend_i*> g_backend{nullptr};

bool DisplayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

Win32Backend_i& Headless() {
  static Win32Backend_i* headless = Win32CreateHeadlessBackend();
  return *headless;
}

// Makes the backend the one in use; a backend made for an earlier choice goes.
void Use(Win32Backend_i* backend) {
  Win32Backend_i* old = g_backend.exchange(backend);
  if (old && old != backend && old != &Headless()) delete old;
}
}  // namespace

Win32Backend_i& Win32GetBackend() {
  Win32Backend_i* backend = g_backend.load();
  return backend ? *backend : Headless();
}

const char* Win32SelectBackend(bool headlessRequested) {
  if (!headlessRequested && DisplayNamed()) {
    if (Win32Backend_i* sdl = Win32CreateSdlBackend()) {
      Use(sdl);
      Win32SetInteractiveMessageBoxes(true);
      // The window system types the characters (SDL text input); TranslateMessage adds the
      // control characters only.
      Win32SetTranslateMakesText(false);
      return sdl->GetName();
    }
    std::fprintf(stderr, "No window could be opened on this display; running headless.\n");
  }
  Use(&Headless());
  Win32SetInteractiveMessageBoxes(false);
  Win32SetTranslateMakesText(true);
  return Headless().GetName();
}

const char* Win32GetBackendName() { return Win32GetBackend().GetName(); }

void Win32HeadlessReset() {
  Win32ResetWindows();
  Win32ResetActivation();
  Win32ResetQueue();
  Win32ResetTimers();
  Win32ResetHooks();
  Win32ResetKeyboard();
  Win32ResetMouse();
  Win32ResetDefWindowProc();
  Win32HeadlessUseTestClock(false);
}
