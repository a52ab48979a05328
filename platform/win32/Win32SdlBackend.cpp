// Win32SdlBackend.cpp -- the window system over SDL2: real windows, their events as WM_ messages.
#include "platform/win32/Win32SdlBackend.h"

#include <algorithm>

#include <SDL.h>

#include "platform/win32/Win32Backend.h"
#include "platform/win32/Win32CursorImage.h"
#include "platform/win32/Win32MessageQueue.h"

namespace {
// The SDL calls below use the result unchecked, so the window must have gone through
// CreateNativeWindow and not yet through DestroyNativeWindow.
SDL_Window* Native(Win32Window_t& window) { return static_cast<SDL_Window*>(window.m_pNative); }

// Null when no local window has this id, as with an event still queued for a window destroyed
// meanwhile. Callers then drop the event.
HWND WindowOfId(Uint32 id) {
  for (Win32Window_t* window : Win32LocalWindows())
    if (window->m_pNative && window->m_uNativeId == id) return window->m_hWnd;
  return nullptr;
}

// Until a renderer draws into it, a shown window shows its class background: there is only the
// stock black brush, so black.
void FillBackground(HWND handle) {
  Win32Window_t* window = Win32FindWindowRecord(handle);
  // A window drawn by a renderer is left alone, since SDL's window surface must not be mixed with
  // OpenGL or a renderer on the same window.
  if (!window || !window->m_pNative || window->m_bDrawnByRenderer || !window->m_hBackground) return;
  if (!window->m_bVisible || window->m_bMinimized) return;
  // Fetched anew for each fill, because a resize makes the earlier surface invalid.
  SDL_Surface* surface = SDL_GetWindowSurface(Native(*window));
  if (!surface) return;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_UpdateWindowSurface(Native(*window));
}

// Joins the window records to SDL in both directions. The Apply methods push a record's state to
// its SDL window; PumpEvents takes SDL's events and Translate hands them to the Win32Native and
// Win32Deliver functions or posts messages. WaitEvents only sleeps until there is something to
// pump, and Wake ends that sleep.
class SdlBackend_c : public Win32Backend_i {
 public:
  explicit SdlBackend_c(Uint32 wakeEvent) : m_uWakeEvent(wakeEvent) {}
  ~SdlBackend_c() override {
    if (m_pCursor) SDL_FreeCursor(m_pCursor);
  }

  const char* GetName() const override { return "sdl"; }

  bool CreateNativeWindow(Win32Window_t& window) override {
    // The window starts hidden and appears through ApplyShowState.
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL | StyleFlags(window);
    // A record may have no width or height, but an SDL window needs at least one pixel each way.
    int width = std::max(window.Width(), 1), height = std::max(window.Height(), 1);
    SDL_Window* native = SDL_CreateWindow(window.m_sTitle.c_str(), window.m_Rect.left, window.m_Rect.top,
                                          width, height, flags);
    if (!native)  // no OpenGL on this display: still a window
      native = SDL_CreateWindow(window.m_sTitle.c_str(), window.m_Rect.left, window.m_Rect.top, width, height,
                                flags & ~SDL_WINDOW_OPENGL);
    if (!native) return false;
    window.m_pNative = native;
    // Events name their window by this id, and WindowOfId finds the record by it.
    window.m_uNativeId = SDL_GetWindowID(native);
    if (window.m_uExStyle & WS_EX_TOPMOST) SDL_SetWindowAlwaysOnTop(native, SDL_TRUE);
    return true;
  }

  void DestroyNativeWindow(Win32Window_t& window) override {
    SDL_DestroyWindow(Native(window));
    // Clearing both fields makes WindowOfId and Win32SdlGetWindow treat the window as gone.
    window.m_pNative = nullptr;
    window.m_uNativeId = 0;
  }

  void ApplyShowState(Win32Window_t& window) override {
    SDL_Window* native = Native(window);
    if (!window.m_bVisible) {
      SDL_HideWindow(native);
      return;
    }
    SDL_ShowWindow(native);
    // The flags are read after showing. Restoring is asked for only when SDL still holds the
    // window minimized or maximized, so a plain show of a normal window changes neither its size
    // nor its place. Minimized wins when the record has both marks.
    Uint32 flags = SDL_GetWindowFlags(native);
    if (window.m_bMinimized)
      SDL_MinimizeWindow(native);
    else if (window.m_bMaximized)
      SDL_MaximizeWindow(native);
    else if (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
      SDL_RestoreWindow(native);
    FillBackground(window.m_hWnd);
  }

  void ApplyBounds(Win32Window_t& window) override {
    SDL_SetWindowPosition(Native(window), window.m_Rect.left, window.m_Rect.top);
    SDL_SetWindowSize(Native(window), std::max(window.Width(), 1), std::max(window.Height(), 1));
  }

  // Applies the parts of a style that SDL can change on a living window: border, resizing and
  // staying on top.
  void ApplyStyle(Win32Window_t& window) override {
    SDL_Window* native = Native(window);
    Uint32 flags = StyleFlags(window);
    SDL_SetWindowBordered(native, (flags & SDL_WINDOW_BORDERLESS) ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowResizable(native, (flags & SDL_WINDOW_RESIZABLE) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowAlwaysOnTop(native, (window.m_uExStyle & WS_EX_TOPMOST) ? SDL_TRUE : SDL_FALSE);
  }

  void ApplyTitle(Win32Window_t& window) override {
    SDL_SetWindowTitle(Native(window), window.m_sTitle.c_str());
  }

  void ApplyMinimumSize(Win32Window_t& window, int width, int height) override {
    // One given side is enough, and the other becomes 1: (640, 0) sets 640 by 1. With neither
    // given, no call is made.
    if (width > 0 || height > 0)
      SDL_SetWindowMinimumSize(Native(window), std::max(width, 1), std::max(height, 1));
  }

  void Raise(Win32Window_t& window) override { SDL_RaiseWindow(Native(window)); }

  void CaptureMouse(bool capture) override { SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE); }

  void PumpEvents() override {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Translate(event);
  }

  void WaitEvents(int timeoutMs) override {
    // A null event leaves what arrived in SDL's queue, so the next PumpEvents still translates it.
    // A negative timeout waits without limit.
    if (timeoutMs < 0)
      SDL_WaitEvent(nullptr);
    else
      SDL_WaitEventTimeout(nullptr, timeoutMs);
  }

  // SDL_PushEvent may be called from any thread. The event carries nothing and Translate ignores
  // its type; its arrival alone ends WaitEvents.
  void Wake() override {
    SDL_Event event = {};
    event.type = m_uWakeEvent;
    SDL_PushEvent(&event);
  }

  bool ReadClipboardText(std::string* text) override {
    // On false the caller's text is left as it was.
    if (!SDL_HasClipboardText()) return false;
    char* clipboard = SDL_GetClipboardText();
    if (!clipboard) return false;
    *text = clipboard;
    // SDL hands over a copy of its own making, which must go back through SDL_free.
    SDL_free(clipboard);
    return true;
  }

  // SDL has no animated cursors: each frame becomes a colour cursor of its own when it shows.
  void ApplyCursor(const Win32CursorFrame_t* frame, bool visible) override {
    // Stays null without a frame, with an empty one or when SDL fails; the default cursor is shown
    // then.
    SDL_Cursor* cursor = nullptr;
    if (frame && !frame->m_Pixels.empty()) {
      // The surface borrows the frame's pixels and does not copy them, so the frame must outlive
      // it. A row is width times 4 bytes, 128 for a 32-pixel cursor. The finished cursor no longer
      // needs the surface, which is freed at once.
      SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
          const_cast<uint32_t*>(frame->m_Pixels.data()), frame->m_iWidth, frame->m_iHeight, 32,
          frame->m_iWidth * 4, SDL_PIXELFORMAT_ARGB8888);
      if (surface) {
        cursor = SDL_CreateColorCursor(surface, frame->m_iHotX, frame->m_iHotY);
        SDL_FreeSurface(surface);
      }
    }
    // The new cursor is set before the old one is freed, so the one being freed is no longer in
    // use.
    SDL_SetCursor(cursor ? cursor : SDL_GetDefaultCursor());
    if (m_pCursor) SDL_FreeCursor(m_pCursor);
    m_pCursor = cursor;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
  }

 private:
  static Uint32 StyleFlags(const Win32Window_t& window) {
    Uint32 flags = 0;
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, and both must be set. A window
    // with WS_BORDER alone therefore gets no frame.
    if ((window.m_uStyle & WS_CAPTION) != WS_CAPTION) flags |= SDL_WINDOW_BORDERLESS;
    if (window.m_uStyle & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
    return flags;
  }

  void TranslateWindowEvent(const SDL_WindowEvent& event) {
    HWND window = WindowOfId(event.windowID);
    if (!window) return;
    switch (event.event) {
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED:
        FillBackground(window);
        InvalidateRect(window, nullptr, FALSE);
        break;
      // SDL sends this event for size changes made by the program as well as by the user, so sizes
      // set through ApplyBounds also come back here. The fill follows the record's update, as the
      // resized window has a new surface.
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        Win32NativeResized(window, event.data1, event.data2);
        FillBackground(window);
        break;
      case SDL_WINDOWEVENT_MOVED:
        Win32NativeMoved(window, event.data1, event.data2);
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        Win32NativeMinimized(window);
        break;
      case SDL_WINDOWEVENT_MAXIMIZED:
        Win32NativeRestored(window, true);
        break;
      case SDL_WINDOWEVENT_RESTORED:
        Win32NativeRestored(window, false);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        Win32ActivateTopLevel(window, WA_ACTIVE);
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        // When focus passes to another window of the program and that one has already become
        // active, the loss is old news and the program stays active.
        if (GetActiveWindow() == window) Win32DeactivateProgram();
        break;
      case SDL_WINDOWEVENT_CLOSE:
        // Posted and not carried out here: the window's own handling of WM_CLOSE decides whether
        // it closes.
        PostMessageA(window, WM_CLOSE, 0, 0);
        break;
      default:
        break;
    }
  }

  void Translate(const SDL_Event& event) {
    switch (event.type) {
      case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        UINT key, scan;
        bool extended;
        // Uses the scancode, the key's physical place, whose numbers SDL takes from the USB usage
        // tables. Characters come separately through SDL_TEXTINPUT. Keys without a translation are
        // dropped.
        if (Win32KeyFromUsbUsage(event.key.keysym.scancode, &key, &scan, &extended))
          Win32DeliverKeyEvent(key, scan, extended, event.type == SDL_KEYDOWN);
        break;
      }
      case SDL_TEXTINPUT:
        Win32DeliverText(event.text.text);
        break;
      case SDL_MOUSEMOTION:
        if (HWND window = WindowOfId(event.motion.windowID))
          Win32DeliverMouseMove(window, event.motion.x, event.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (HWND window = WindowOfId(event.button.windowID))
          Win32DeliverMouseButton(window, Win32SdlButtonIndex(event.button.button),
                                  event.type == SDL_MOUSEBUTTONDOWN, event.button.x, event.button.y);
        break;
      case SDL_MOUSEWHEEL:
        if (HWND window = WindowOfId(event.wheel.windowID)) {
          // A flipped wheel reports its steps with the sign reversed; this turns them back. One
          // step reported as -1 while flipped becomes -1 * -1 * WHEEL_DELTA, a positive turn.
          int flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
          int x = 0, y = 0;
          // The pointer's place is asked for separately and is relative to the window that has the
          // mouse.
          SDL_GetMouseState(&x, &y);
          Win32DeliverMouseWheel(window, flip * event.wheel.y * WHEEL_DELTA,
                                 flip * event.wheel.x * WHEEL_DELTA, x, y);
        }
        break;
      case SDL_QUIT:  // an interrupt or a session end: ask every top-level window to close
        for (Win32Window_t* window : Win32LocalWindows())
          if (window->IsTopLevel()) PostMessageA(window->m_hWnd, WM_CLOSE, 0, 0);
        break;
      default:
        break;
    }
  }

  // The cursor made by the last ApplyCursor, owned here. Null while SDL's default cursor shows, as
  // that one belongs to SDL.
  SDL_Cursor* m_pCursor = nullptr;
  // The event type reserved by Win32CreateSdlBackend, used by Wake alone.
  Uint32 m_uWakeEvent;
};
}  // namespace

Win32Backend_i* Win32CreateSdlBackend() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");   // the background fill must not take the GL context
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");  // closing is WM_CLOSE's business
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    SDL_LogWarn(SDL_LOG_CATEGORY_VIDEO, "SDL video: %s", SDL_GetError());
    return nullptr;
  }
  // The GL library is loaded once and stays for the life of the process: SDL would unload it with
  // the last GL window, and what it keeps for the process would be left behind nameless.
  SDL_GL_LoadLibrary(nullptr);
  Uint32 wakeEvent = SDL_RegisterEvents(1);
  // SDL reads these attributes when it creates an OpenGL window, so they must be set before the
  // first CreateNativeWindow.
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  return new SdlBackend_c(wakeEvent);
}

// SDL numbers the buttons left 1, middle 2, right 3, then the extra ones.
int Win32SdlButtonIndex(int button) {
  // The index runs left 0, right 1, middle 2, so SDL's 2 and 3 change places: its button 3 gives
  // 1, its button 2 gives 2. Unknown buttons give -1.
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    case SDL_BUTTON_X1:
      return 3;
    case SDL_BUTTON_X2:
      return 4;
    default:
      return -1;
  }
}

SDL_Window* Win32SdlGetWindow(HWND handle) {
  Win32Window_t* window = Win32FindWindowRecord(handle);
  return window && window->m_pNative ? Native(*window) : nullptr;  // only SDL windows have one
}

void Win32SdlSetDrawnByRenderer(HWND handle, bool drawn) {
  // Only sets the mark that FillBackground checks; nothing is repainted here. After it is cleared,
  // black returns with the next fill. An unknown handle is ignored.
  if (Win32Window_t* window = Win32FindWindowRecord(handle)) window->m_bDrawnByRenderer = drawn;
}
