// Win32HeadlessBackend.cpp -- the window system without a display: windows exist in memory only.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "platform/win32/Win32Backend.h"

namespace {
// Implements the window system interface with no display: window operations do nothing and
// creation reports success. The only working part is a pipe that lets Wake end a WaitEvents that
// is blocked in poll. PumpEvents empties the pipe, and until it does, further waits return at
// once.
class HeadlessBackend_c : public Win32Backend_i {
 public:
  HeadlessBackend_c() {
    // Non-blocking ends let PumpEvents stop on an empty pipe and keep Wake from hanging on a full
    // one, which is readable anyway. After a failure, -1 makes poll skip the entry.
    if (pipe2(m_aWake, O_NONBLOCK | O_CLOEXEC) != 0) m_aWake[0] = m_aWake[1] = -1;
  }

  const char* GetName() const override { return "headless"; }
  bool CreateNativeWindow(Win32Window_t&) override { return true; }
  void DestroyNativeWindow(Win32Window_t&) override {}
  void ApplyShowState(Win32Window_t&) override {}
  void ApplyBounds(Win32Window_t&) override {}
  void ApplyStyle(Win32Window_t&) override {}
  void ApplyTitle(Win32Window_t&) override {}
  void ApplyMinimumSize(Win32Window_t&, int, int) override {}
  void Raise(Win32Window_t&) override {}
  void CaptureMouse(bool) override {}
  void ApplyCursor(const Win32CursorFrame_t*, bool) override {}
  bool ReadClipboardText(std::string*) override { return false; }

  void PumpEvents() override {
    char drained[64];
    while (m_aWake[0] >= 0 && read(m_aWake[0], drained, sizeof(drained)) > 0) {
    }
  }

  // Wakes for a post from another thread, a request of another copy, or the timeout.
  void WaitEvents(int timeoutMs) override {
    pollfd fds[2] = {{m_aWake[0], POLLIN, 0}, {Win32FrontRequestDescriptor(), POLLIN, 0}};
    // The second descriptor is passed only when it is valid.
    poll(fds, fds[1].fd >= 0 ? 2 : 1, timeoutMs);
  }

  void Wake() override {
    if (m_aWake[1] >= 0) (void)!write(m_aWake[1], "w", 1);
  }

 private:
  int m_aWake[2];
};
}  // namespace

Win32Backend_i* Win32CreateHeadlessBackend() { return new HeadlessBackend_c(); }
