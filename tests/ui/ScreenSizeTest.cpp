// ScreenSizeTest.cpp -- one screen size for the frames, the controls' pick and the pointer: a
// full-screen device's window covers the display, so what reads the window's client area on the
// resize list (the pick, the pointer's bounds) sees the mode's size, as the frames do; a windowed
// mode gives them all its client area.
#include <gtest/gtest.h>

#include "HXRender/rmode.h"
#include "HXRender/rmode_display.h"
#include "core/CallbackLists.h"
#include "core/ModuleQrnConfig.h"
#include "core/WinEntry.h"
#include "input/ModuleInput.h"
#include "input/ScreenPick.h"
#include "platform/win32/Win32Window.h"
#include "tests/HXRender/RenderTestSupport.h"

namespace {

class ScreenSizeTest : public test::RenderNullTest {
 protected:
  void SetUp() override {
    RenderNullTest::SetUp();
    m_aiSaved[0] = g_iPickScreenWidth, m_aiSaved[1] = g_iPickScreenHeight;
    m_aiSaved[2] = g_iInputAreaWidth, m_aiSaved[3] = g_iInputAreaHeight;
    m_bWindowed = g_bWindowed;
    m_bVsync = g_EngineSettings.m_bRVsync;
    // With the sync on, a switch draws its restore progress only now and then.
    g_EngineSettings.m_bRVsync = 1;
    g_ResizeCallbacks.Add(UpdatePickScreenSize);
    g_ResizeCallbacks.Add(InputOnResize);
  }
  void TearDown() override {
    RenderNullTest::TearDown();
    g_iPickScreenWidth = m_aiSaved[0], g_iPickScreenHeight = m_aiSaved[1];
    g_iInputAreaWidth = m_aiSaved[2], g_iInputAreaHeight = m_aiSaved[3];
    g_bWindowed = m_bWindowed;
    g_EngineSettings.m_bRVsync = m_bVsync;
  }
  static void ExpectAllAt(int width, int height) {
    RECT client = {};
    ASSERT_TRUE(GetClientRect(g_hWnd, &client));
    EXPECT_EQ(client.right - client.left, width);
    EXPECT_EQ(client.bottom - client.top, height);
    EXPECT_EQ(g_iPickScreenWidth, width);
    EXPECT_EQ(g_iPickScreenHeight, height);
    EXPECT_EQ(g_iInputAreaWidth, width);
    EXPECT_EQ(g_iInputAreaHeight, height);
    ASSERT_NE(RenderGetVideoMode(), nullptr);
    EXPECT_EQ(RenderGetVideoMode()->m_iWidth, width);
    EXPECT_EQ(RenderGetVideoMode()->m_iHeight, height);
  }
  int m_aiSaved[4] = {};
  bool m_bWindowed = true;
  decltype(g_EngineSettings.m_bRVsync) m_bVsync = 0;
};

TEST_F(ScreenSizeTest, AFullScreenModeGivesThePickAndThePointerItsSizeAndAWindowedOneItsClientArea) {
  // The game's window starts at 640 x 480, the size the pick and the pointer start with.
  RenderSetPresetMode({1024, 768, 0});
  ASSERT_TRUE(RenderInit());
  EXPECT_EQ(RenderGetPresentParameters().Windowed, FALSE);
  ExpectAllAt(1024, 768);
  ASSERT_TRUE(RenderChangeVideoMode(1600, 1200, false));
  ExpectAllAt(1600, 1200);
  ASSERT_TRUE(RenderChangeVideoMode(900, 650, true));
  ExpectAllAt(900, 650);
}

}  // namespace
