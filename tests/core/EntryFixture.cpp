// EntryFixture.cpp -- the window state reset between the entry's tests.
#include "tests/core/EntryFixture.h"

#include <thread>

#include "core/ChainedListsRestore.h"
#include "core/FileSystem.h"

namespace test {
namespace {
void ResetWindowState() {
  g_hWnd = nullptr;
  g_hParentWnd = nullptr;
  g_bWindowed = true;
  g_bAppActive = false;
  g_bLoopRunning = false;
  g_bQuitRequested = false;
  g_bFixedWindowSize = false;
  g_bCloseDone = false;
  g_bClassRegistered = false;
  g_bAppLockHeldByFrame = false;
  g_dFrameStartTime = 0.0;
  g_pfnCursorHandler = nullptr;
  g_hKeyboardHook = nullptr;
  SetMediaRootOverride(nullptr);
}

// The factories and generators are the process's: what the close empties comes back for the
// next test.
void RestoreChainedLists() {
  SerializerListRestore();
  RandomGeneratorListRestore();
}
}  // namespace

void EntryTest::SetUp() {
  Win32HeadlessReset();
  CallbackListsClearAll();
  RestoreChainedLists();
  ResetWindowState();
  AppLockInit();
}

void EntryTest::TearDown() {
  Win32HeadlessReset();
  CallbackListsClearAll();
  RestoreChainedLists();  // the close a test ran emptied them too
  AppLockDelete();
  ResetWindowState();
}

HWND EntryTest::MakeMainWindow() {
  RegisterMainWindowClass();
  CreateMainWindow(g_szWindowTitle);
  return g_hWnd;
}

HWND EntryTest::MakeParentWindow(int width, int height) {
  WNDCLASSA parentClass = {};
  parentClass.lpfnWndProc = DefWindowProcA;
  parentClass.lpszClassName = "parent_Wnd";
  RegisterClassA(&parentClass);
  return CreateWindowExA(0, "parent_Wnd", "host", WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr, nullptr,
                         nullptr, nullptr);
}

void EntryTest::Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

bool AppLockIsFree() {
  bool free = false;
  std::thread probe([&free] {
    free = TryEnterCriticalSection(&g_AppLockSection) != FALSE;
    if (free) LeaveCriticalSection(&g_AppLockSection);
  });
  probe.join();
  return free;
}

}  // namespace test
