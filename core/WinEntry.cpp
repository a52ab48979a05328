// WinEntry.cpp -- WinMain, the window state, the main window and its class, and the keyboard hook.
#include "core/WinEntry.h"

#include <cstring>

#include "core/Clock.h"
#include "core/LinkList.h"
#include "core/Report.h"
#include "platform/crt/CrtPureCall.h"
#include "platform/win32/Win32MessageQueue.h"
#include "platform/win32/Win32Module.h"
#include "platform/win32/Win32Resource.h"
#include "platform/win32/Win32VirtualKeys.h"
#include "platform/win32/Win32Window.h"

// Runs the process from start to end around one main window. A static object loads the title
// before WinMain, which uses it to find a running copy, then reads the arguments, creates the
// window and calls AppStart; the message loop runs if that succeeds. The globals here are the
// shared state: g_bWindowed and g_bAppActive steer the keyboard hook, and g_hWnd is null whenever
// there is no window to restyle or post to.
HWND g_hWnd = nullptr;
HINSTANCE g_hInstance = nullptr;
HWND g_hParentWnd = nullptr;
char g_szWindowTitle[256];
bool g_bWindowed = true;
bool g_bAppActive = false;
bool g_bLoopRunning = false;
bool g_bQuitRequested = false;
bool g_bFixedWindowSize = false;
bool g_bCloseDone = false;
bool g_bClassRegistered = false;
double g_dFrameStartTime = 0.0;
HHOOK g_hKeyboardHook = nullptr;
CursorHandler_t g_pfnCursorHandler = nullptr;

// The link in the one list of links, which the game's start is checked against.
namespace {
const Link_c kLinks[] = {
    LINK_ENTRY(g_pfnCursorHandler),
};
}  // namespace

namespace {
constexpr UINT kTitleResource = 201;
constexpr char kMainWindowClass[] = "app_Wnd";
constexpr int kMainWindowWidth = 640;
constexpr int kMainWindowHeight = 480;

// The one instance is built before WinMain runs. The globals it writes have constant initial
// values, so no later initialisation overwrites the title or the start time.
struct LoadWindowState {
  LoadWindowState() {
    if (!LoadStringA(GetModuleHandleA(nullptr), kTitleResource, g_szWindowTitle, sizeof(g_szWindowTitle)))
      std::strcpy(g_szWindowTitle, "Morquist");
    g_dFrameStartTime = TimeGetSeconds();
  }
} s_loadWindowState;

// The copy that already runs is asked to come to the front through the function of the window
// system that does it, looked up as Windows keeps it: in "user32.dll", at run time.
void BringToFront(HWND window) {
  HMODULE user32 = GetModuleHandleA("user32.dll");
  FARPROC function = user32 ? GetProcAddress(user32, "SwitchToThisWindow") : nullptr;
  using SwitchToThisWindow_t = void (*)(HWND, BOOL);
  if (function) reinterpret_cast<SwitchToThisWindow_t>(reinterpret_cast<void (*)()>(function))(window, TRUE);
}
}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  const char* line = commandLine ? commandLine : "";

  // With no class name the match is on the window title alone. The search must come before
  // CreateMainWindow, or it would find this process's own window.
  if (HWND running = FindWindowA(nullptr, g_szWindowTitle)) {
    BringToFront(running);
    return 0;
  }

  // Windows calls a low-level hook on the thread that installed it, through that thread's message
  // handling, so key input waits while this thread pumps no messages.
  g_hKeyboardHook = SetWindowsHookExA(WH_KEYBOARD_LL, KeyboardHookProc, GetModuleHandleA(nullptr), 0);
  g_hInstance = instance;
  // Must precede CreateMainWindow, which makes a child window when "--hwnd" has set g_hParentWnd.
  ParseWindowArguments(line);

  RegisterMainWindowClass();
  if (!CreateMainWindow(g_szWindowTitle)) {
    // Without its window the game cannot run: end the start as a failure, not later as a crash.
    if (g_hParentWnd)
      FatalError("WinMain: the window %p given by --hwnd does not exist", static_cast<void*>(g_hParentWnd));
    FatalError("WinMain: the main window could not be created");
  }
  InitCommonControls();
  g_VideoModeCallbacks.Add(OnVideoModeChanged);
  _set_purecall_handler(PureCallHandler);
  // The lock has to exist before AppStart, since the frame and idle work run under it.
  AppLockInit();

  if (AppStart(line)) {
    // The window is created with a sizing border, so the fixed style is applied here, after
    // AppStart has had the chance to ask for it.
    if (g_bFixedWindowSize) ApplyFixedWindowStyle();
    AppMessageLoop();
  }

  AppLockDelete();
  g_bAppActive = false;
  g_hWnd = nullptr;
  if (g_hKeyboardHook) UnhookWindowsHookEx(g_hKeyboardHook);
  g_hKeyboardHook = nullptr;
  return 0;
}

ATOM RegisterMainWindowClass() {
  // Zero can also mean that RegisterClassA failed; g_bClassRegistered tells the two cases apart.
  if (g_bClassRegistered) return 0;
  WNDCLASSA windowClass = {};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = MainWndProc;
  windowClass.hInstance = g_hInstance;
  windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kMainWindowClass;
  ATOM atom = RegisterClassA(&windowClass);
  g_bClassRegistered = atom != 0;
  return atom;
}

bool CreateMainWindow(const char* title) {
  HWND window;
  if (g_hParentWnd) {
    RECT parent;
    // Also serves as the check of the given handle: a bad one fails here, and WinMain then reports
    // it by its value.
    if (!GetClientRect(g_hParentWnd, &parent)) return false;
    window = CreateWindowExA(
        0, kMainWindowClass, title, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
        parent.right - parent.left, parent.bottom - parent.top, g_hParentWnd, nullptr, g_hInstance, nullptr);
  } else {
    // The 640 by 480 includes caption and borders, so the client area is smaller. Without
    // WS_VISIBLE the window stays hidden until it is shown elsewhere.
    window = CreateWindowExA(0, kMainWindowClass, title, WS_OVERLAPPEDWINDOW, 0, 0, kMainWindowWidth,
                             kMainWindowHeight, nullptr, nullptr, g_hInstance, nullptr);
  }
  // Messages sent during creation, such as WM_CREATE, reach MainWndProc before this assignment.
  g_hWnd = window;
  return window != nullptr;
}

LRESULT KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam) {
  // Full-screen and active, the Windows keys must not take the player out of the game.
  if (code == HC_ACTION && (wParam == WM_KEYDOWN || wParam == WM_KEYUP) && !g_bWindowed && g_bAppActive) {
    const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    // A nonzero result swallows the key, so it is not passed on; other keys go to the next hook.
    if (event && (event->vkCode == VK_LWIN || event->vkCode == VK_RWIN)) return 1;
  }
  return CallNextHookEx(g_hKeyboardHook, code, wParam, lParam);
}

void AppRequestQuit() {
  if (g_hWnd) PostMessageA(g_hWnd, WM_CLOSE, 0, 0);
  g_bQuitRequested = true;
}

HWND GetParentWindow() { return g_hParentWnd; }

void SetFixedWindowSize() { g_bFixedWindowSize = true; }

bool ApplyFixedWindowStyle() {
  if (!g_hWnd || !g_bWindowed) return false;
  DWORD style = static_cast<DWORD>(GetWindowLongA(g_hWnd, GWL_STYLE));
  // For example, WS_OVERLAPPEDWINDOW, 0x00CF0000, loses 0x00040000 and 0x00010000 and becomes
  // 0x00CA0000, which keeps the caption, system menu and minimise box.
  style = (style & ~(WS_THICKFRAME | WS_MAXIMIZEBOX)) | WS_CAPTION;
  SetWindowLongA(g_hWnd, GWL_STYLE, static_cast<LONG>(style));
  return true;
}

void OnVideoModeChanged(MessageData_s mode) {
  // Stored even without a window, because the keyboard hook and ApplyFixedWindowStyle read it.
  g_bWindowed = mode.m_uMessage != 0;
  if (!g_hWnd) return;
  if (g_bWindowed) {
    SetWindowLongA(g_hWnd, GWL_STYLE, static_cast<LONG>(WS_VISIBLE | WS_OVERLAPPEDWINDOW));
    SetWindowLongA(g_hWnd, GWL_EXSTYLE, 0);
    // The full overlapped style just set brings the sizing border back, so it is taken off again.
    // This relies on g_bWindowed being updated above.
    if (g_bFixedWindowSize) ApplyFixedWindowStyle();
  } else {
    SetWindowLongA(g_hWnd, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE));
    SetWindowLongA(g_hWnd, GWL_EXSTYLE, static_cast<LONG>(WS_EX_TOPMOST));
  }
}

void PureCallHandler() { FatalError("pure virtual function call"); }
