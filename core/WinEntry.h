// WinEntry.h -- the process entry, the main window, the message loop and the application lock.
//
// Everything here runs on the main thread. The loop and the window procedure are the only
// drivers of the engine: every frame is a run of g_FrameCallbacks and every loop turn a run of
// g_IdleCallbacks, both under the application lock, and the window messages the engine cares
// about are handed to the callback lists of CallbackLists.h. The state below is one of each for
// the process; the game layer (AppStart) shows the window and registers the frame and idle work.
// Entry points: AppStart, AppShutdown (the application's start and end, which game/ defines).
#pragma once
#include "core/CallbackLists.h"
#include "platform/win32/Win32Hook.h"
#include "platform/win32/Win32Thread.h"

// The window state.
extern HWND g_hWnd;                // the main window; null until created and after WM_DESTROY
extern HINSTANCE g_hInstance;      // the instance given to the entry
extern HWND g_hParentWnd;          // the window given by "--hwnd ", or null
extern char g_szWindowTitle[256];  // string resource 201 ("Morquist" without it)
extern bool g_bWindowed;           // true while the display runs in a window
extern bool g_bAppActive;          // true while the game is the active application
extern bool g_bLoopRunning;        // true while AppMessageLoop runs
extern bool g_bQuitRequested;      // set by AppRequestQuit
extern bool g_bFixedWindowSize;    // a windowed main window has no sizing border
extern bool g_bCloseDone;          // the close handler has run the application shutdown
extern bool g_bClassRegistered;    // "app_Wnd" is registered
extern double g_dFrameStartTime;   // engine clock (seconds) when the last frame began
extern HHOOK g_hKeyboardHook;

// The answer to WM_SETCURSOR, installed by the cursor code of the user interface; null until then.
using CursorHandler_t = LRESULT (*)();
extern CursorHandler_t g_pfnCursorHandler;

// Frames run at most once every this many seconds of the engine clock.
constexpr double kFrameInterval = 0.005;
// The loop's timer: wakes an inactive loop at least this often.
constexpr UINT kLoopTimerId = 1;
constexpr UINT kLoopTimerMs = 32;

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

// Reads "--hwnd <hex>" (the parent window) and "--media <folder>" (the media root, when the folder
// exists); every other word is left to the switch parser of the configuration. A folder runs to
// the next blank, or between double quotes (an unclosed quote runs to the end of the line); a
// folder of more than 255 characters is refused.
void ParseWindowArguments(const char* commandLine);

ATOM RegisterMainWindowClass();  // 0 when already registered
bool CreateMainWindow(const char* title);
LRESULT KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam);
LRESULT MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void AppMessageLoop();

// Posts WM_CLOSE to the main window and sets the quit-requested flag.
void AppRequestQuit();
HWND GetParentWindow();
void SetFixedWindowSize();
// Removes the sizing border and the maximise box of a windowed main window; false when there is
// no main window or the display is full-screen.
bool ApplyFixedWindowStyle();
// On g_VideoModeCallbacks: {windowed flag, width, height}.
void OnVideoModeChanged(MessageData_s mode);
// The run time's handler of pure virtual calls: FatalError "pure virtual function call".
void PureCallHandler();

// Runs one frame: g_FrameCallbacks under the application lock, in profiler section 0.
void AppRunFrame(double now);

// The application lock: held around every run of the frame and idle lists; FatalError takes it.
// AppLock does nothing while a frame run holds the lock (the frame's thread already owns it).
extern CRITICAL_SECTION g_AppLockSection;
extern bool g_bAppLockHeldByFrame;
void AppLock();
void AppUnlock();
void AppLockInit();
void AppLockDelete();

// Defined by the game layer: the application start (false: the loop does not run) and the
// application shutdown, which does its work once however often it is called.
bool AppStart(const char* commandLine);
void AppShutdown();
