// Win32Activation.cpp -- show states, the active window, the focus and the foreground.
//
// The program is active while one of its top-level windows is the active window. Activation is
// delivered as Win32 sends it, before the call that caused it returns: WM_ACTIVATEAPP(TRUE) to the
// program's top-level windows when the program becomes active, then WM_ACTIVATE to the window,
// whose default procedure sets the focus (WM_SETFOCUS). Both backends go through here, so
// showing a window activates it whether or not a window manager runs.
#include <algorithm>

#include "platform/win32/Win32Backend.h"
#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32MessageQueue.h"

namespace {
// Keeps the active window, the focus window and the program's active flag, and sends the messages
// that go with each change. Showing a window, taking the foreground and setting the focus all lead
// to Win32ActivateTopLevel; hiding or minimizing the active window leads to
// Win32DeactivateProgram. SendMessageA runs the window procedure before it returns, and that
// procedure may call back into this code or destroy windows. For that reason state is mostly
// stored before the message that announces it, and window records are looked up again after a
// send.
HWND g_hActive = nullptr;
HWND g_hFocus = nullptr;
bool g_bProgramActive = false;

// Sends to `first` and then to every other top-level window of the program.
void SendToTopLevels(HWND first, UINT message, WPARAM wParam) {
  // The handles are collected before anything is sent, because a handler may create or destroy
  // windows and so change the list being walked.
  std::vector<HWND> targets;
  if (first) targets.push_back(first);
  for (Win32Window_t* window : Win32LocalWindows())
    if (window->IsTopLevel() && window->m_hWnd != first) targets.push_back(window->m_hWnd);
  for (HWND target : targets) SendMessageA(target, message, wParam, 0);
}

// The high word of WM_ACTIVATE's wParam tells whether the window is minimized.
WPARAM ActivateParam(WORD how, HWND window) { return MAKEWPARAM(how, IsIconic(window) ? 1 : 0); }

// Width in the low word, height in the high word: 640 by 480 gives 0x01E00280.
LPARAM SizeParam(const Win32Window_t& window) {
  return MAKELPARAM(static_cast<WORD>(window.Width()), static_cast<WORD>(window.Height()));
}

// True for the ancestor itself as well. The walk ends at the first top-level window, so a window
// is never counted as inside the parent of its own top-level window.
bool IsInside(HWND window, HWND ancestor) {
  for (Win32Window_t* w = Win32FindWindowRecord(window); w; w = Win32FindWindowRecord(w->m_hParent)) {
    if (w->m_hWnd == ancestor) return true;
    if (w->IsTopLevel()) break;
  }
  return false;
}

void KillFocusInside(HWND ancestor) {
  if (g_hFocus && IsInside(g_hFocus, ancestor)) {
    HWND old = g_hFocus;
    // Cleared before the message, so a handler that asks for the focus no longer gets the window
    // losing it.
    g_hFocus = nullptr;
    SendMessageA(old, WM_KILLFOCUS, 0, 0);
  }
}
}  // namespace

void Win32ActivateTopLevel(HWND handle, WORD how) {
  Win32Window_t* window = Win32FindWindowRecord(handle);
  // Activating the window that is already active sends nothing, which also ends recursion from
  // handlers.
  if (!window || !window->IsTopLevel() || window->m_bDestroying || g_hActive == handle) return;
  HWND previous = g_hActive;
  if (previous)
    SendMessageA(previous, WM_ACTIVATE, ActivateParam(WA_INACTIVE, previous),
                 reinterpret_cast<LPARAM>(handle));
  // The previous window's handler may have destroyed the one being activated.
  if (!Win32FindWindowRecord(handle)) return;
  if (!g_bProgramActive) {
    g_bProgramActive = true;
    SendToTopLevels(handle, WM_ACTIVATEAPP, TRUE);
  }
  // Stored before WM_ACTIVATE: when the handler calls SetFocus, that finds its top-level window
  // already active and does not activate it again.
  g_hActive = handle;
  if ((window = Win32FindWindowRecord(handle)) && window->m_pNative) Win32GetBackend().Raise(*window);
  SendMessageA(handle, WM_ACTIVATE, ActivateParam(how, handle), reinterpret_cast<LPARAM>(previous));
}

// Takes activation away without giving it to another window of the program. The order is
// WM_ACTIVATE, WM_ACTIVATEAPP, then WM_KILLFOCUS, and it returns at once if nothing was active.
void Win32DeactivateProgram() {
  HWND previous = g_hActive;
  if (!previous && !g_bProgramActive) return;
  g_hActive = nullptr;
  if (previous) SendMessageA(previous, WM_ACTIVATE, ActivateParam(WA_INACTIVE, previous), 0);
  if (g_bProgramActive) {
    g_bProgramActive = false;
    SendToTopLevels(previous, WM_ACTIVATEAPP, FALSE);
  }
  // Read only now, because the handlers above may have moved or cleared the focus.
  if (g_hFocus) {
    HWND old = g_hFocus;
    g_hFocus = nullptr;
    SendMessageA(old, WM_KILLFOCUS, 0, 0);
  }
}

// Drops a window from the state without sending messages. It has to run while the window's record
// and those of its children can still be found, since IsInside walks them to tell whether the
// focus was within.
void Win32ForgetActivation(HWND handle) {
  if (g_hActive == handle) g_hActive = nullptr;
  if (g_hFocus && IsInside(g_hFocus, handle)) g_hFocus = nullptr;
  if (!g_hActive) g_bProgramActive = false;
}

bool Win32IsProgramActive() { return g_bProgramActive; }

// Returns whether the window was visible before, not whether the call succeeded. The record and
// the native window are updated before the messages go out, so handlers see the new state.
BOOL ShowWindow(HWND handle, int command) {
  Win32Window_t* window = Win32FindWindowRecord(handle);
  if (!window) return FALSE;
  const bool wasVisible = window->m_bVisible;
  const bool topLevel = window->IsTopLevel();
  Win32Backend_i& backend = Win32GetBackend();

  if (command == SW_HIDE) {
    if (!wasVisible) return FALSE;
    window->m_bVisible = false;
    if (window->m_pNative) backend.ApplyShowState(*window);
    SendMessageA(handle, WM_SHOWWINDOW, FALSE, 0);
    // Hiding the active window deactivates the whole program; hiding any other window only takes
    // the focus out of it.
    if (topLevel && g_hActive == handle)
      Win32DeactivateProgram();
    else
      KillFocusInside(handle);
    return TRUE;
  }

  if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE ||
      command == SW_FORCEMINIMIZE) {
    // Minimizing a minimized window again must not repeat WM_SIZE.
    bool changed = !window->m_bMinimized;
    window->m_bVisible = true;
    window->m_bMinimized = true;
    if (window->m_pNative) backend.ApplyShowState(*window);
    if (!wasVisible) SendMessageA(handle, WM_SHOWWINDOW, TRUE, 0);
    if (changed) SendMessageA(handle, WM_SIZE, SIZE_MINIMIZED, 0);
    if (topLevel && g_hActive == handle) Win32DeactivateProgram();
    return wasVisible;
  }

  const bool activate = topLevel && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE;
  const bool maximize = command == SW_MAXIMIZE;
  // SW_SHOW is not in this list, so it leaves a minimized or maximized window as it is.
  // SW_SHOWNOACTIVATE restores the window but does not activate it.
  const bool restore = command == SW_RESTORE || command == SW_SHOWNORMAL || command == SW_SHOWDEFAULT ||
                       command == SW_SHOWNOACTIVATE;
  bool resized = false;
  if (maximize && !window->m_bMaximized) {
    window->m_bMinimized = false;
    window->m_bMaximized = true;
    resized = true;
  } else if (restore && (window->m_bMinimized || window->m_bMaximized)) {
    window->m_bMinimized = false;
    window->m_bMaximized = false;
    resized = true;
  }
  window->m_bVisible = true;
  if (!wasVisible || resized) window->m_bNeedsPaint = true;
  if (window->m_pNative) backend.ApplyShowState(*window);
  if (!wasVisible) SendMessageA(handle, WM_SHOWWINDOW, TRUE, 0);
  // The WM_SHOWWINDOW handler may have destroyed the window, so its size is taken from a fresh
  // lookup.
  if (resized && (window = Win32FindWindowRecord(handle)))
    SendMessageA(handle, WM_SIZE, window->m_bMaximized ? SIZE_MAXIMIZED : SIZE_RESTORED, SizeParam(*window));
  if (activate) Win32ActivateTopLevel(handle, WA_ACTIVE);
  return wasVisible;
}

// The native window is already minimized, so only the record and the messages follow; the backend
// is not called.
void Win32NativeMinimized(HWND handle) {
  Win32Window_t* window = Win32FindWindowRecord(handle);
  if (!window || window->m_bMinimized) return;
  window->m_bMinimized = true;
  SendMessageA(handle, WM_SIZE, SIZE_MINIMIZED, 0);
  if (g_hActive == handle) Win32DeactivateProgram();
}

void Win32NativeRestored(HWND handle, bool maximized) {
  Win32Window_t* window = Win32FindWindowRecord(handle);
  // Nothing is sent when the state already matches, so repeated notices cause no extra WM_SIZE.
  if (!window || (!window->m_bMinimized && window->m_bMaximized == maximized)) return;
  window->m_bMinimized = false;
  window->m_bMaximized = maximized;
  window->m_bNeedsPaint = true;
  SendMessageA(handle, WM_SIZE, maximized ? SIZE_MAXIMIZED : SIZE_RESTORED, SizeParam(*window));
}

// Accepts a child window too and activates the top-level window it belongs to.
BOOL SetForegroundWindow(HWND handle) {
  HWND top = Win32TopLevelOf(handle);
  if (!top) return FALSE;
  Win32ActivateTopLevel(top, WA_ACTIVE);
  return TRUE;
}

// Depends on the program flag as well, unlike GetActiveWindow, which returns the stored window
// alone.
HWND GetForegroundWindow() { return g_bProgramActive ? g_hActive : nullptr; }

HWND SetActiveWindow(HWND handle) {
  HWND previous = g_hActive;
  HWND top = Win32TopLevelOf(handle);
  if (!top) return nullptr;
  Win32ActivateTopLevel(top, WA_ACTIVE);
  return previous;
}

HWND GetActiveWindow() { return g_hActive; }

HWND SetFocus(HWND handle) {
  HWND old = g_hFocus;
  if (!handle) {
    g_hFocus = nullptr;
    if (old) SendMessageA(old, WM_KILLFOCUS, 0, 0);
    return old;
  }
  if (!Win32FindWindowRecord(handle)) return nullptr;
  HWND top = Win32TopLevelOf(handle);
  // The focus can only lie in the active window, so its top-level window is activated first.
  if (g_hActive != top) Win32ActivateTopLevel(top, WA_ACTIVE);
  // Read again because activation may already have moved the focus, possibly to this very window,
  // in which case nothing is left to send.
  old = g_hFocus;
  if (old == handle) return old;
  g_hFocus = handle;
  // Each side is told about the other: the loser gets the new window and the winner the old one.
  if (old) SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
  SendMessageA(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() { return g_hFocus; }

void SwitchToThisWindow(HWND handle, BOOL) {
  // A window with a remote record is only asked for by its title; the activation state here does
  // not change.
  if (const Win32Window_t* remote = Win32FindRemoteRecord(handle)) {
    Win32SendFrontRequest(remote->m_sTitle.c_str());
    return;
  }
  // For a minimized top-level window the restore activates as well, so one call is enough.
  if (IsIconic(handle))
    ShowWindow(handle, SW_RESTORE);
  else
    SetForegroundWindow(handle);
}

void Win32HeadlessActivateOtherProgram() { Win32DeactivateProgram(); }

// Clears the state silently: no window is told that it lost activation or focus.
void Win32ResetActivation() {
  g_hActive = nullptr;
  g_hFocus = nullptr;
  g_bProgramActive = false;
}
