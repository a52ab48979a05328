// Win32SdlBackendTest.cpp -- the SDL2 window system, on SDL's offscreen video driver.
#include <cstdlib>
#include <string>

#include "platform/win32/Win32SdlBackend.h"
#include "tests/platform/Win32TestWindow.h"

using test::TraceMessages;
using test::TraceOf;

namespace {
// Runs top-level windows on SDL's offscreen driver and checks that creating, showing, resizing and
// destroying them keeps the SDL window and the window state in step. SetUp changes the environment
// and selects the backend before the base fixture resets and registers its class; TearDown goes
// back in the opposite order. If SDL was not chosen, m_bSdl stays false and the test skips itself.
class Win32SdlBackendTest : public test::Win32Test {
 protected:
  void SetUp() override {
    // Both variables are saved before either is changed, so that TearDown can put them back.
    Keep("SDL_VIDEODRIVER", m_sDriver, m_bHadDriver);
    Keep("DISPLAY", m_sDisplay, m_bHadDisplay);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!m_bHadDisplay) setenv("DISPLAY", ":offscreen", 1);  // a display must be named to choose SDL
    m_bSdl = std::string(Win32SelectBackend(false)) == "sdl";
    Win32Test::SetUp();
  }
  void TearDown() override {
    Win32Test::TearDown();
    Win32SelectBackend(true);
    Restore("SDL_VIDEODRIVER", m_sDriver, m_bHadDriver);
    Restore("DISPLAY", m_sDisplay, m_bHadDisplay);
  }
  // The flag is needed because an unset variable and an empty one both leave value empty. Restore
  // uses it to unset the variable rather than set it to "".
  static void Keep(const char* name, std::string& value, bool& had) {
    const char* now = std::getenv(name);
    had = now != nullptr;
    value = now ? now : "";
  }
  static void Restore(const char* name, const std::string& value, bool had) {
    if (had)
      setenv(name, value.c_str(), 1);
    else
      unsetenv(name);
  }

  bool m_bSdl = false;
  std::string m_sDriver, m_sDisplay;
  bool m_bHadDriver = false, m_bHadDisplay = false;
};
}  // namespace

TEST_F(Win32SdlBackendTest, TopLevelWindowsAreSdlWindowsAndShowingActivates) {
  if (!m_bSdl) GTEST_SKIP() << "SDL's offscreen video driver is not available";
  EXPECT_STREQ(Win32GetBackendName(), "sdl");
  HWND window = MakeWindow("sdl window", WS_OVERLAPPEDWINDOW, nullptr, 640, 480);
  ASSERT_NE(window, nullptr);
  EXPECT_NE(Win32SdlGetWindow(window), nullptr);
  HWND child = MakeWindow("child", WS_CHILD, window);
  // A child window has no SDL window of its own.
  EXPECT_EQ(Win32SdlGetWindow(child), nullptr);

  test::Trace().clear();
  ShowWindow(window, SW_SHOW);
  EXPECT_EQ(TraceOf(WM_ACTIVATEAPP).size(), 1u);  // whether or not the window system says so
  EXPECT_EQ(GetActiveWindow(), window);
  Pump();  // the window system's own events of the show change nothing more
  EXPECT_EQ(GetActiveWindow(), window);
  EXPECT_EQ(TraceOf(WM_ACTIVATEAPP).size(), 1u);

  SetWindowPos(window, nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  RECT client;
  GetClientRect(window, &client);
  // The client area gets the full size that was asked for; nothing is taken off for a frame, even
  // with WS_OVERLAPPEDWINDOW.
  EXPECT_EQ(client.right, 800);
  EXPECT_EQ(client.bottom, 600);

  DestroyWindow(window);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(Win32SdlGetWindow(window), nullptr);
}
