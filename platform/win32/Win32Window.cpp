// Win32Window.cpp -- window classes, window creation and destruction, geometry, styles and captions.
#include "platform/win32/Win32Window.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include <strings.h>

#include "platform/win32/Win32Backend.h"
#include "platform/win32/Win32MessageQueue.h"

namespace {
// The table is read by PostMessageA from any thread; records change on the main thread only.
std::mutex g_tableLock;
// Each record sits behind a unique_ptr, so its address stays fixed while the vector grows.
// Win32FindWindowRecord hands out raw pointers that rely on this; they stay good until
// RemoveWindow or Win32ResetWindows destroys the record.
std::vector<std::unique_ptr<Win32Window_t>> g_windows;
// Not covered by g_tableLock: FindClass and AddClass read and change it without locking, so
// classes must be registered and looked up on one thread.
std::vector<std::unique_ptr<Win32Class_t>> g_classes;
// Grows by 0x10 per window (0x10010, 0x10020, ...) and is not put back by RemoveWindow or
// Win32ResetWindows, so a stale handle does not match a newer window.
uintptr_t g_nextHandle = 0x10010;
ATOM g_nextAtom = 0xC001;

// Ignores letter case. The name is read as a string, so the atom returned at registration cannot
// be passed in its place.
Win32Class_t* FindClass(const char* name) {
  if (!name) return nullptr;
  for (auto& cls : g_classes)
    if (strcasecmp(cls->m_sName.c_str(), name) == 0) return cls.get();
  return nullptr;
}

// Returns 0 for a null or empty name, a null procedure or a name already taken in any letter case:
// after "Main", registering "MAIN" fails.
ATOM AddClass(const char* name, UINT style, WNDPROC proc, HBRUSH background) {
  if (!name || !*name || !proc || FindClass(name)) return 0;
  auto cls = std::make_unique<Win32Class_t>();
  cls->m_sName = name;
  cls->m_uStyle = style;
  cls->m_pfnProc = proc;
  cls->m_hBackground = background;
  cls->m_uAtom = g_nextAtom++;
  ATOM atom = cls->m_uAtom;
  g_classes.push_back(std::move(cls));
  return atom;
}

// The record enters the table with just its handle set; CreateWindowExA and
// Win32RemoteWindowHandle fill in the rest.
Win32Window_t* AddWindow() {
  auto window = std::make_unique<Win32Window_t>();
  std::lock_guard<std::mutex> guard(g_tableLock);
  window->m_hWnd = reinterpret_cast<HWND>(g_nextHandle);
  g_nextHandle += 0x10;
  g_windows.push_back(std::move(window));
  // The move emptied the local pointer, so the address has to come from the table, still under the
  // lock.
  return g_windows.back().get();
}

void RemoveWindow(HWND handle) {
  // Declared outside the locked block so that the record is destroyed after the lock is released.
  std::unique_ptr<Win32Window_t> gone;
  {
    std::lock_guard<std::mutex> guard(g_tableLock);
    auto it = std::find_if(g_windows.begin(), g_windows.end(),
                           [handle](const auto& w) { return w->m_hWnd == handle; });
    if (it == g_windows.end()) return;
    gone = std::move(*it);
    g_windows.erase(it);
  }
}

// Asks the window procedure for its size limits and passes the minimum on to the backend. A
// procedure that leaves the structure alone gives a minimum of 0 x 0; the maximum it answers is
// not used.
void SendMinMaxInfo(Win32Window_t& window) {
  MINMAXINFO info = {};
  info.ptMaxTrackSize = {32767, 32767};
  SendMessageA(window.m_hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  if (Win32Window_t* still = Win32FindWindowRecord(window.m_hWnd); still && still->m_pNative)
    Win32GetBackend().ApplyMinimumSize(*still, info.ptMinTrackSize.x, info.ptMinTrackSize.y);
}

// Width in the low word, height in the high word: 640 x 480 gives 0x01E00280.
LPARAM SizeParam(const Win32Window_t& window) {
  return MAKELPARAM(static_cast<WORD>(window.Width()), static_cast<WORD>(window.Height()));
}
}  // namespace

// A window in the middle of DestroyWindow is still found, so its procedure can use the handle
// during WM_DESTROY. The lock covers just the search, not the use of the result: after sending a
// message, look the handle up again, since the procedure may have destroyed the window.
Win32Window_t* Win32FindWindowRecord(HWND handle) {
  if (!handle) return nullptr;
  std::lock_guard<std::mutex> guard(g_tableLock);
  for (auto& window : g_windows)
    if (window->m_hWnd == handle) return window->m_bRemote ? nullptr : window.get();
  return nullptr;
}

const Win32Window_t* Win32FindRemoteRecord(HWND handle) {
  if (!handle) return nullptr;
  std::lock_guard<std::mutex> guard(g_tableLock);
  for (auto& window : g_windows)
    if (window->m_hWnd == handle) return window->m_bRemote ? window.get() : nullptr;
  return nullptr;
}

// Windows already being destroyed are left out, so UnregisterClassA does not count them as users
// of a class and FindWindowA does not return them.
std::vector<Win32Window_t*> Win32LocalWindows() {
  std::vector<Win32Window_t*> list;
  std::lock_guard<std::mutex> guard(g_tableLock);
  for (auto& window : g_windows)
    if (!window->m_bRemote && !window->m_bDestroying) list.push_back(window.get());
  return list;
}

HWND Win32RemoteWindowHandle(const char* title) {
  {
    std::lock_guard<std::mutex> guard(g_tableLock);
    for (auto& window : g_windows)
      if (window->m_bRemote && window->m_sTitle == title) return window->m_hWnd;
  }
  // The block above has released the lock by now. AddWindow takes it again, and one thread cannot
  // lock a std::mutex twice.
  Win32Window_t* window = AddWindow();
  window->m_bRemote = true;
  window->m_sTitle = title;
  window->m_bVisible = true;
  return window->m_hWnd;
}

// Climbs the parent links: for a button in a panel in a main window it gives the main window. If a
// parent's record is gone, the last window reached is the answer.
HWND Win32TopLevelOf(HWND handle) {
  Win32Window_t* window = Win32FindWindowRecord(handle);
  while (window && !window->IsTopLevel()) {
    Win32Window_t* parent = Win32FindWindowRecord(window->m_hParent);
    if (!parent) break;
    window = parent;
  }
  return window ? window->m_hWnd : nullptr;
}

void Win32ResetWindows() {
  std::vector<std::unique_ptr<Win32Window_t>> gone;
  {
    std::lock_guard<std::mutex> guard(g_tableLock);
    // Empties the table first, so handles no longer resolve while the native windows are torn
    // down. The windows get no WM_DESTROY on this path.
    gone.swap(g_windows);
  }
  for (auto& window : gone)
    if (window->m_pNative) Win32GetBackend().DestroyNativeWindow(*window);
  g_classes.clear();
}

// Takes the name, style, procedure and brush; the extra bytes, icons, cursor and menu name are
// ignored.
ATOM RegisterClassA(const WNDCLASSA* wc) {
  return wc ? AddClass(wc->lpszClassName, wc->style, wc->lpfnWndProc, wc->hbrBackground) : 0;
}

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
  if (!wc || wc->cbSize != sizeof(WNDCLASSEXA)) return 0;
  return AddClass(wc->lpszClassName, wc->style, wc->lpfnWndProc, wc->hbrBackground);
}

BOOL UnregisterClassA(LPCSTR name, HINSTANCE) {
  Win32Class_t* cls = FindClass(name);
  if (!cls) return FALSE;
  for (Win32Window_t* window : Win32LocalWindows())
    if (strcasecmp(window->m_sClass.c_str(), name) == 0) return FALSE;  // still in use
  g_classes.erase(
      std::find_if(g_classes.begin(), g_classes.end(), [cls](auto& c) { return c.get() == cls; }));
  return TRUE;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  Win32Class_t* cls = FindClass(className);
  if (!cls) return nullptr;
  // The parent must be a local window, so a handle standing for another copy's window is refused
  // here and in the next check. A top-level window may go without a parent, a child may not.
  if ((style & WS_CHILD) && !Win32FindWindowRecord(parent)) return nullptr;
  if (parent && !(style & WS_CHILD) && !Win32FindWindowRecord(parent)) return nullptr;

  // A default x also discards y, and a default width also discards height.
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) width = 640, height = 480;
  width = std::max(width, 0);
  height = std::max(height, 0);

  Win32Window_t* window = AddWindow();
  window->m_sClass = cls->m_sName;
  window->m_sTitle = windowName ? windowName : "";
  // Copied from the class, so SetWindowLongPtrA can replace the procedure of one window without
  // touching the others.
  window->m_pfnProc = cls->m_pfnProc;
  window->m_hBackground = cls->m_hBackground;
  // Visibility is kept in m_bVisible instead; GetWindowLongPtrA puts the bit back when asked. The
  // window stays hidden until ShowWindow runs at the end.
  window->m_uStyle = style & ~WS_VISIBLE;
  window->m_uExStyle = exStyle;
  window->m_hParent = parent;
  window->m_Rect = {x, y, x + width, y + height};
  // Kept apart from the record, which may vanish during any of the messages sent below.
  HWND handle = window->m_hWnd;

  // No creation message has been sent yet, so a failure here just drops the record, without
  // WM_DESTROY.
  if (window->IsTopLevel() && !Win32GetBackend().CreateNativeWindow(*window)) {
    RemoveWindow(handle);
    return nullptr;
  }
  // Comes before WM_NCCREATE, so a window procedure must cope with WM_GETMINMAXINFO before it has
  // set up its own data.
  if (window->IsTopLevel()) SendMinMaxInfo(*window);

  // Carries the position and size after the defaults are applied, but the style as the caller gave
  // it, WS_VISIBLE included.
  CREATESTRUCTA create = {
      param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
      windowName, className, exStyle};
  // Answering 0 to WM_NCCREATE means WM_CREATE is not sent. Either refusal goes through
  // DestroyWindow, so the procedure still receives WM_DESTROY and WM_NCDESTROY for a window that
  // was never fully created.
  if (!SendMessageA(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) ||
      SendMessageA(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  // The procedure may have destroyed the window while handling WM_CREATE, which would leave the
  // old pointer dangling; the same holds after WM_SIZE.
  window = Win32FindWindowRecord(handle);
  if (!window) return nullptr;
  SendMessageA(handle, WM_SIZE, SIZE_RESTORED, SizeParam(*window));
  window = Win32FindWindowRecord(handle);
  if (!window) return nullptr;
  // Each coordinate keeps its low 16 bits: an x of -8 travels as 0xFFF8, so the receiver has to
  // sign-extend it.
  SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
  if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
  return Win32FindWindowRecord(handle) ? handle : nullptr;
}

BOOL DestroyWindow(HWND handle) {
  Win32Window_t* window = Win32FindWindowRecord(handle);
  if (!window || window->m_bDestroying) return FALSE;
  // Set before any message goes out: a DestroyWindow call from inside the handlers then returns
  // FALSE, and the record lasts until this outer call removes it.
  window->m_bDestroying = true;

  // Done while the record is still in the table, so the deactivation messages can reach the window
  // ahead of WM_DESTROY.
  if (window->IsTopLevel() && GetActiveWindow() == handle) Win32DeactivateProgram();
  Win32ForgetActivation(handle);
  SendMessageA(handle, WM_DESTROY, 0, 0);

  // Children after their parent, as Win32 sends WM_DESTROY.
  for (Win32Window_t* child : Win32LocalWindows())
    if (child->m_hParent == handle) DestroyWindow(child->m_hWnd);

  // By now the children are gone. With one child the order is parent WM_DESTROY, child WM_DESTROY,
  // child WM_NCDESTROY, parent WM_NCDESTROY.
  SendMessageA(handle, WM_NCDESTROY, 0, 0);
  // After the last message, so a timer started by one of those handlers is removed too.
  Win32KillWindowTimers(handle);
  if (window->m_pNative) Win32GetBackend().DestroyNativeWindow(*window);
  RemoveWindow(handle);
  return TRUE;
}

BOOL IsWindow(HWND handle) { return Win32FindWindowRecord(handle) || Win32FindRemoteRecord(handle); }

// A child counts as visible only if its ancestors up to the top-level window are visible as well.
// Being minimised does not matter, and another copy's window is reported visible.
BOOL IsWindowVisible(HWND handle) {
  for (Win32Window_t* window = Win32FindWindowRecord(handle); window;
       window = Win32FindWindowRecord(window->m_hParent)) {
    if (!window->m_bVisible) return FALSE;
    if (window->IsTopLevel()) return TRUE;
  }
  return Win32FindRemoteRecord(handle) ? TRUE : FALSE;
}

BOOL IsIconic(HWND handle) {
  Win32Window_t* window = Win32FindWindowRecord(handle);
  return window && window->m_bMinimized;
}

BOOL IsZoomed(HWND handle) {
  Win32Window_t* window = Win32FindWindowRecord(handle);
  return window && window->m_bMaximized;
}

HWND GetParent(HWND handle) {
  Win32Window_t* window = Win32FindWindowRecord(handle);
  return window ? window->m_hParent : nullptr;
}

// The rectangle is ignored: the whole window is marked. A null handle marks all local windows.
// Nothing is painted here.
BOOL InvalidateRect(HWND handle, const RECT*, BOOL) {
  if (!handle) {
    for (Win32Window_t* window : Win32LocalWindows()) window->m_bNeedsPaint = true;
    return TRUE;
  }
  Win32Window_t* window = Win32FindWindowRecord(handle);
  if (!window) return FALSE;
  window->m_bNeedsPaint = true;
  return TRUE;
}

BOOL ValidateRect(HWND handle, const RECT*) {
  Win32Window_t* window = Win32FindWindowRecord(handle);
  if (!window) return FALSE;
  window->m_bNeedsPaint = false;
  return TRUE;
}

// Sends WM_PAINT at once rather than queueing it. A hidden window keeps its mark for later. The
// mark is cleared by ValidateRect, not here, so a paint handler that does not validate is called
// again next time.
BOOL UpdateWindow(HWND handle) {
  Win32Window_t* window = Win32FindWindowRecord(handle);
  if (!window) return FALSE;
  if (window->m_bNeedsPaint && IsWindowVisible(handle)) SendMessageA(handle, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL GetClientRect(HWND handle, RECT* rect) {
  Win32Window_t* window = Win32FindWindowRecord(handle);
  if (!window || !rect) return FALSE;
  *rect = {0, 0, window->Width(), window->Height()};
  return TRUE;
}

BOOL GetWindowRect(HWND handle, RECT* rect) {
  Win32Window_t* window = Win32FindWindowRecord(handle);
  if (!window || !rect) return FALSE;
  POINT origin = {0, 0};
  ClientToScreen(handle, &origin);
  *rect = {origin.x, origin.y, origin.x + window->Width(), origin.y + window->Height()};
  return TRUE;
}

// Adds the offset of each window up to the top-level one. For a child at (10, 20) in a window at
// (100, 50), the point (5, 5) becomes (115, 75).
BOOL ClientToScreen(HWND handle, POINT* point) {
  if (!point) return FALSE;
  Win32Window_t* window = Win32FindWindowRecord(handle);
  if (!window) return FALSE;
  for (; window; window = window->IsTopLevel() ? nullptr : Win32FindWindowRecord(window->m_hParent)) {
    point->x += window->m_Rect.left;
    point->y += window->m_Rect.top;
  }
  return TRUE;
}

BOOL ScreenToClient(HWND handle, POINT* point) {
  if (!point) return FALSE;
  // Finds where the client origin lies on screen and subtracts it: with the origin at (110, 70),
  // the screen point (115, 75) gives (5, 5).
  POINT origin = {0, 0};
  if (!ClientToScreen(handle, &origin)) return FALSE;
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD, BOOL) { return rect ? TRUE : FALSE; }
BOOL AdjustWindowRectEx(RECT* rect, DWORD, BOOL, DWORD) { return rect ? TRUE : FALSE; }

BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  Win32Window_t* window = Win32FindWindowRecord(handle);
  if (!window) return FALSE;
  bool moved = false, sized = false;
  if (!(flags & SWP_NOMOVE) && (x != window->m_Rect.left || y != window->m_Rect.top)) {
    // Width and Height are read from the old rectangle before the assignment, so a move keeps the
    // size.
    window->m_Rect = {x, y, x + window->Width(), y + window->Height()};
    moved = true;
  }
  if (!(flags & SWP_NOSIZE)) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width != window->Width() || height != window->Height()) {
      window->m_Rect.right = window->m_Rect.left + width;
      window->m_Rect.bottom = window->m_Rect.top + height;
      sized = true;
    }
  }
  // Only the two topmost values change anything; other values of insertAfter do not reorder
  // windows.
  if (!(flags & SWP_NOZORDER) && window->IsTopLevel()) {
    if (insertAfter == HWND_TOPMOST) window->m_uExStyle |= WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST) window->m_uExStyle &= ~WS_EX_TOPMOST;
    if (window->m_pNative) Win32GetBackend().ApplyStyle(*window);
  }
  // The record already holds the new bounds, so if the backend reports the same values back,
  // Win32NativeResized and Win32NativeMoved return early and no second message is sent.
  if ((moved || sized) && window->m_pNative) Win32GetBackend().ApplyBounds(*window);
  if ((flags & SWP_FRAMECHANGED) && window->m_pNative) Win32GetBackend().ApplyStyle(*window);
  if (sized) {
    window->m_bNeedsPaint = true;
    SendMessageA(handle, WM_SIZE, window->m_bMaximized ? SIZE_MAXIMIZED : SIZE_RESTORED, SizeParam(*window));
  }
  // The WM_SIZE handler may have destroyed or moved the window, so the record is looked up again
  // and its current position is sent.
  if (moved && (window = Win32FindWindowRecord(handle)))
    SendMessageA(handle, WM_MOVE, 0,
                 MAKELPARAM(static_cast<WORD>(window->m_Rect.left), static_cast<WORD>(window->m_Rect.top)));
  if (flags & SWP_SHOWWINDOW) ShowWindow(handle, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(handle, SW_HIDE);
  return TRUE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint) {
  BOOL done = SetWindowPos(handle, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  if (done && repaint) InvalidateRect(handle, nullptr, TRUE);
  return done;
}

LONG_PTR GetWindowLongPtrA(HWND handle, int index) {
  Win32Window_t* window = Win32FindWindowRecord(handle);
  if (!window) return 0;
  switch (index) {
    // The show state lives in separate flags, not in m_uStyle, so its three bits are added on each
    // read.
    case GWL_STYLE: {
      DWORD style = window->m_uStyle;
      if (window->m_bVisible) style |= WS_VISIBLE;
      if (window->m_bMinimized) style |= WS_MINIMIZE;
      if (window->m_bMaximized) style |= WS_MAXIMIZE;
      return static_cast<LONG>(style);
    }
    case GWL_EXSTYLE:
      return static_cast<LONG>(window->m_uExStyle);
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(window->m_pfnProc);
    case GWLP_USERDATA:
      return window->m_iUserData;
    default:
      return 0;
  }
}

LONG_PTR SetWindowLongPtrA(HWND handle, int index, LONG_PTR value) {
  Win32Window_t* window = Win32FindWindowRecord(handle);
  if (!window) return 0;
  // Read before the change, because ShowWindow below can alter the flags from which the style is
  // built.
  LONG_PTR previous = GetWindowLongPtrA(handle, index);
  switch (index) {
    case GWL_STYLE: {
      DWORD style = static_cast<DWORD>(value);
      // The child bit is fixed at creation; visibility follows the style as ShowWindow would.
      window->m_uStyle =
          (style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE | WS_CHILD)) | (window->m_uStyle & WS_CHILD);
      if (window->m_pNative) Win32GetBackend().ApplyStyle(*window);
      // This test and the next need opposite values of the WS_VISIBLE bit, so at most one
      // ShowWindow call runs, and none when visibility already matches.
      if ((style & WS_VISIBLE) && !window->m_bVisible) ShowWindow(handle, SW_SHOWNA);
      if (!(style & WS_VISIBLE) && window->m_bVisible) ShowWindow(handle, SW_HIDE);
      // ShowWindow sends messages that may destroy the window, hence the new lookup.
      if ((window = Win32FindWindowRecord(handle)) && window->IsTopLevel()) SendMinMaxInfo(*window);
      break;
    }
    case GWL_EXSTYLE:
      window->m_uExStyle = static_cast<DWORD>(value);
      if (window->m_pNative) Win32GetBackend().ApplyStyle(*window);
      break;
    case GWLP_WNDPROC:
      // A null value leaves the current procedure in place. The returned old one can be chained to
      // through CallWindowProcA.
      if (value) window->m_pfnProc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_USERDATA:
      window->m_iUserData = value;
      break;
    default:
      return 0;
  }
  return previous;
}

// The result is cut to a LONG; where pointers are 64 bits wide, procedures and pointers kept as
// user data need the LongPtr pair.
LONG GetWindowLongA(HWND handle, int index) { return static_cast<LONG>(GetWindowLongPtrA(handle, index)); }
LONG SetWindowLongA(HWND handle, int index, LONG value) {
  LONG_PTR wide = value;
  // Style bits are widened without sign, so WS_POPUP does not fill the upper half; other values
  // keep their sign.
  if (index == GWL_STYLE || index == GWL_EXSTYLE) wide = static_cast<LONG_PTR>(static_cast<DWORD>(value));
  return static_cast<LONG>(SetWindowLongPtrA(handle, index, wide));
}

HMENU GetMenu(HWND) { return nullptr; }

BOOL SetWindowTextA(HWND handle, LPCSTR text) {
  Win32Window_t* window = Win32FindWindowRecord(handle);
  if (!window) return FALSE;
  window->m_sTitle = text ? text : "";
  if (window->m_pNative) Win32GetBackend().ApplyTitle(*window);
  return TRUE;
}

int GetWindowTextA(HWND handle, LPSTR text, int size) {
  if (!text || size <= 0) return 0;
  // Makes the buffer an empty string even when the handle turns out to be unknown.
  text[0] = 0;
  Win32Window_t* window = Win32FindWindowRecord(handle);
  const Win32Window_t* remote = window ? nullptr : Win32FindRemoteRecord(handle);
  const std::string* title = window ? &window->m_sTitle : remote ? &remote->m_sTitle : nullptr;
  if (!title) return 0;
  // Leaves room for the terminator: with a size of 5, "Window" is copied as "Wind" and 4 is
  // returned.
  int length = static_cast<int>(std::min<size_t>(title->size(), static_cast<size_t>(size - 1)));
  std::memcpy(text, title->data(), static_cast<size_t>(length));
  text[length] = 0;
  return length;
}

// The oldest matching window wins. Class names are compared without regard to case, captions
// exactly.
HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
  for (Win32Window_t* window : Win32LocalWindows()) {
    if (!window->IsTopLevel()) continue;
    if (className && strcasecmp(window->m_sClass.c_str(), className) != 0) continue;
    if (windowName && window->m_sTitle != windowName) continue;
    return window->m_hWnd;
  }
  // Reached only when no local window matches; the class name plays no part in this lookup. Asking
  // has a lasting effect, since a caption lock that is free gets claimed for this process.
  if (windowName && *windowName && Win32OtherCopyHolds(windowName))
    return Win32RemoteWindowHandle(windowName);
  return nullptr;
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return procedure ? procedure(window, message, wParam, lParam) : 0;
}

void InitCommonControls() {}

void Win32NativeResized(HWND handle, int width, int height) {
  Win32Window_t* window = Win32FindWindowRecord(handle);
  // Sizes reported while minimised are dropped, so the record keeps the size to restore to.
  if (!window || window->m_bMinimized) return;
  if (width == window->Width() && height == window->Height()) return;
  window->m_Rect.right = window->m_Rect.left + width;
  window->m_Rect.bottom = window->m_Rect.top + height;
  window->m_bNeedsPaint = true;
  SendMessageA(handle, WM_SIZE, window->m_bMaximized ? SIZE_MAXIMIZED : SIZE_RESTORED, SizeParam(*window));
}

void Win32NativeMoved(HWND handle, int x, int y) {
  Win32Window_t* window = Win32FindWindowRecord(handle);
  if (!window || (x == window->m_Rect.left && y == window->m_Rect.top)) return;
  // Updated before WM_MOVE goes out, so a handler that calls GetWindowRect sees the new position.
  window->m_Rect = {x, y, x + window->Width(), y + window->Height()};
  SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}
