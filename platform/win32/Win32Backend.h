// Win32Backend.h -- the window system behind the stand-in: headless or SDL2 (private here).
//
// The shared files keep every window, message, timer and hook; a backend only mirrors top-level
// windows natively and turns its events into messages through the Win32Native*/Win32Deliver*
// functions of Win32WindowRecord.h. Main thread only, except Wake.
#pragma once
#include <string>

#include "platform/win32/Win32WindowRecord.h"

struct Win32CursorFrame_t;

class Win32Backend_i {
 public:
  virtual ~Win32Backend_i() = default;
  virtual const char* GetName() const = 0;
  // Top-level windows only. A failed native creation fails CreateWindowExA.
  virtual bool CreateNativeWindow(Win32Window_t& window) = 0;
  virtual void DestroyNativeWindow(Win32Window_t& window) = 0;
  // Visible, minimised and maximised state, as the record now has it.
  virtual void ApplyShowState(Win32Window_t& window) = 0;
  virtual void ApplyBounds(Win32Window_t& window) = 0;
  virtual void ApplyStyle(Win32Window_t& window) = 0;
  virtual void ApplyTitle(Win32Window_t& window) = 0;
  virtual void ApplyMinimumSize(Win32Window_t& window, int width, int height) = 0;
  virtual void Raise(Win32Window_t& window) = 0;
  // The pointer stays with the program's windows (reported outside them too) while captured.
  virtual void CaptureMouse(bool capture) = 0;
  // Turns pending window-system events into messages; never blocks.
  virtual void PumpEvents() = 0;
  // Blocks until a window-system event, a Wake or the timeout (-1: none).
  virtual void WaitEvents(int timeoutMs) = 0;
  // Any thread: ends a WaitEvents.
  virtual void Wake() = 0;
  // The cursor over the program's windows: the frame to show (null: the system's arrow) and
  // whether any shows. The frame lives until the next call.
  virtual void ApplyCursor(const Win32CursorFrame_t* frame, bool visible) = 0;
  // The window system's clipboard text; false when it has none (or no clipboard).
  virtual bool ReadClipboardText(std::string* text) = 0;
};

Win32Backend_i& Win32GetBackend();
// The headless backend is the default; main switches to SDL through Win32SelectBackend.
Win32Backend_i* Win32CreateHeadlessBackend();
Win32Backend_i* Win32CreateSdlBackend();  // null when SDL cannot open its video system
