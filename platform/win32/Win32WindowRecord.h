// Win32WindowRecord.h -- what the files of the Win32 stand-in share about windows (private here).
#pragma once
#include <string>
#include <vector>

#include "platform/win32/Win32Hook.h"
#include "platform/win32/Win32Window.h"

struct Win32Class_t {
  std::string m_sName;
  UINT m_uStyle = 0;
  WNDPROC m_pfnProc = nullptr;
  HBRUSH m_hBackground = nullptr;
  ATOM m_uAtom = 0;
};

struct Win32Window_t {
  HWND m_hWnd = nullptr;
  std::string m_sClass;
  std::string m_sTitle;
  WNDPROC m_pfnProc = nullptr;
  HBRUSH m_hBackground = nullptr;
  DWORD m_uStyle = 0;
  DWORD m_uExStyle = 0;
  HWND m_hParent = nullptr;
  RECT m_Rect = {};  // in screen coordinates, or the parent's client coordinates for a child
  LONG_PTR m_iUserData = 0;
  bool m_bVisible = false;
  bool m_bMinimized = false;
  bool m_bMaximized = false;
  bool m_bNeedsPaint = false;
  bool m_bDestroying = false;
  bool m_bRemote = false;     // stands for the window of another copy of the program
  void* m_pNative = nullptr;  // the backend's window, for top-level windows
  uint32_t m_uNativeId = 0;
  bool m_bDrawnByRenderer = false;

  bool IsTopLevel() const { return (m_uStyle & WS_CHILD) == 0; }
  int Width() const { return m_Rect.right - m_Rect.left; }
  int Height() const { return m_Rect.bottom - m_Rect.top; }
};

// The live window of a handle, or null (also for the handle of another copy's window).
Win32Window_t* Win32FindWindowRecord(HWND window);
// Every live local window, oldest first. Main thread only.
std::vector<Win32Window_t*> Win32LocalWindows();
// The top-level window a window belongs to.
HWND Win32TopLevelOf(HWND window);
// A handle standing for another copy's window with this caption (made once per caption).
HWND Win32RemoteWindowHandle(const char* title);
const Win32Window_t* Win32FindRemoteRecord(HWND window);

// Activation (Win32Activation.cpp), used by ShowWindow and the backends: makes a top-level
// window the active one, sending WM_ACTIVATEAPP(TRUE) when the program was not active,
// WM_ACTIVATE and, through the default procedure, WM_SETFOCUS; deactivation sends WM_ACTIVATE
// (WA_INACTIVE), WM_ACTIVATEAPP(FALSE) and WM_KILLFOCUS. Both do nothing when nothing changes.
void Win32ActivateTopLevel(HWND window, WORD how);
void Win32DeactivateProgram();
void Win32ForgetActivation(HWND window);  // a destroyed window is neither active nor focused
bool Win32IsProgramActive();
void Win32ResetActivation();

// The backends report native state changes through these (they send the matching messages).
void Win32NativeMinimized(HWND window);
void Win32NativeRestored(HWND window, bool maximized);
void Win32NativeResized(HWND window, int width, int height);
void Win32NativeMoved(HWND window, int x, int y);

// Key and mouse input of the window system (Win32Keyboard.cpp, Win32Mouse.cpp).
// Runs the low-level hooks, updates the key state and posts the key message to the focus window.
void Win32DeliverKeyEvent(UINT virtualKey, UINT scanCode, bool extended, bool down);
// Posts WM_CHAR for each UTF-16 unit of UTF-8 text (the window system's own text input).
void Win32DeliverText(const char* utf8);
// Whether TranslateMessage makes the printable characters itself (false when the window system
// delivers text input of its own).
void Win32SetTranslateMakesText(bool makesText);
void Win32ResetKeyboard();
void Win32SetKeyDown(UINT virtualKey, bool down);
// The thread took a key message from its queue: GetKeyState follows it.
void Win32KeyMessageTaken(const MSG& message);
// Runs the low-level keyboard hooks (Win32Hook.cpp); true when one swallowed the event.
bool Win32RunKeyboardHooks(WPARAM message, KBDLLHOOKSTRUCT* event);
void Win32ResetHooks();
// Mouse input: the cursor in client coordinates of the window; button is 0 left, 1 right,
// 2 middle, 3 and 4 the extra buttons. Sends WM_SETCURSOR, then posts the mouse message.
void Win32DeliverMouseMove(HWND window, int x, int y);
void Win32DeliverMouseButton(HWND window, int button, bool down, int x, int y);
void Win32DeliverMouseWheel(HWND window, int deltaY, int deltaX, int x, int y);
void Win32ResetMouse();

// Timers (Win32Timer.cpp): the clock of the queue in milliseconds, and the queue's view.
uint64_t Win32QueueNowMs();
bool Win32TakeDueTimer(MSG* message, HWND filter, bool remove);
// Milliseconds until the next timer is due (0 when one is due), or -1 when there is none.
int64_t Win32MsUntilNextTimer();
void Win32KillWindowTimers(HWND window);
void Win32ResetTimers();
// With the test clock on, a wait jumps the clock to the next timer instead of sleeping.
bool Win32QueueClockIsVirtual();
void Win32AdvanceVirtualClockTo(uint64_t ms);

// The queue (Win32MessageQueue.cpp).
void Win32ResetQueue();

// Single instance (Win32SingleInstance.cpp): turns requests of other copies into activation.
void Win32PollFrontRequests();
int Win32FrontRequestDescriptor();  // -1 when none is open
void Win32SendFrontRequest(const char* title);
// Whether another copy holds the caption's lock; the first call for a caption claims the lock
// for this process when it is free.
bool Win32OtherCopyHolds(const char* title);

// The default procedure's record of system-menu entries (see Win32Headless.h).
void Win32CountSystemMenuEntry();
void Win32ResetDefWindowProc();

// Windows and classes (Win32Window.cpp).
void Win32ResetWindows();
