// RenderDisplayTest.cpp -- the adapter mode list, the sorted full-screen modes and mode switches.
#include <gtest/gtest.h>

#include "HXRender/rmode.h"
#include "HXRender/rmode_settings.h"
#include "HXRender/rmode_display.h"
#include "core/WinEntry.h"
#include "platform/win32/Win32Metrics.h"
#include "platform/win32/Win32Window.h"
#include "tests/HXRender/RenderTestSupport.h"

namespace {

class RenderDisplayTest : public test::RenderNullTest {
 protected:
  static int CountNodes(int width, int height) {
    int count = 0;
    for (RenderModeNode_t* node = RenderGetModeList(); node; node = node->m_pNext)
      if (node->m_iWidth == width && node->m_iHeight == height) ++count;
    return count;
  }
};

TEST_F(RenderDisplayTest, OneNodePerDepthFormatAndOneRecordPerSize) {
  // 1024 x 768 at four refresh rates on an adapter with D24S8 and D16.
  D3D9NullConfig().modes = {{1024, 768, 60, D3DFMT_X8R8G8B8},  {1024, 768, 70, D3DFMT_X8R8G8B8},
                            {1024, 768, 75, D3DFMT_X8R8G8B8},  {1024, 768, 85, D3DFMT_X8R8G8B8},
                            {1600, 1200, 60, D3DFMT_X8R8G8B8}, {800, 600, 60, D3DFMT_X8R8G8B8},
                            {1280, 1024, 60, D3DFMT_X8R8G8B8}, {1280, 700, 60, D3DFMT_X8R8G8B8}};
  D3D9NullConfig().depthFormats = {D3DFMT_D24S8, D3DFMT_D16};
  ASSERT_TRUE(RenderInit());
  EXPECT_EQ(CountNodes(1024, 768), 2);
  // The nodes are added to the front in the order D24S8, D32, D24X8, D16: the last mode's D16 leads.
  ASSERT_NE(RenderGetModeList(), nullptr);
  EXPECT_EQ(RenderGetModeList()->m_iWidth, 1280);
  EXPECT_EQ(RenderGetModeList()->m_eDepthFormat, D3DFMT_D16);
  EXPECT_EQ(RenderGetModeList()->m_pNext->m_pPrev, RenderGetModeList());

  RenderVideoModeArray_t modes;
  RenderEnumVideoModes(&modes);
  // Too narrow or too low never appears; sorted by width, then height; the first node of a size
  // gives its depth format.
  ASSERT_EQ(modes.Count(), 3);
  EXPECT_EQ(modes[0].m_iWidth, 1024);
  EXPECT_EQ(modes[1].m_iWidth, 1280);
  EXPECT_EQ(modes[1].m_iHeight, 1024);
  EXPECT_EQ(modes[2].m_iWidth, 1600);
  EXPECT_EQ(modes[0].m_uDepthStencilFormat, static_cast<uint32_t>(D3DFMT_D16));
  EXPECT_EQ(modes.Capacity(), 32);
}

TEST_F(RenderDisplayTest, EnumSetsTheResolutionOnlyFromMinusOne) {
  ASSERT_TRUE(RenderInit());
  RenderVideoModeArray_t modes;
  g_EngineSettings.m_iRScreenResolution = 3;
  RenderEnumVideoModes(&modes);
  EXPECT_EQ(g_EngineSettings.m_iRScreenResolution, 3);
  g_EngineSettings.m_iRScreenResolution = -1;
  RenderSetPresetMode({1600, 1200, 0});
  RenderEnumVideoModes(&modes);
  EXPECT_EQ(modes[g_EngineSettings.m_iRScreenResolution].m_iWidth, 1600);
  g_EngineSettings.m_iRScreenResolution = -1;
  RenderSetPresetMode({1600, 0, 0});  // no preset: 1024 x 768
  RenderEnumVideoModes(&modes);
  EXPECT_EQ(g_EngineSettings.m_iRScreenResolution, 0);
  g_EngineSettings.m_iRScreenResolution = -1;
  RenderSetPresetMode({1366, 768, 0});  // a size the adapter lacks
  RenderEnumVideoModes(&modes);
  EXPECT_EQ(g_EngineSettings.m_iRScreenResolution, -1);
}

TEST_F(RenderDisplayTest, WindowedToFullScreenPicksTheNearestMode) {
  g_EngineSettings.m_bRFullscreen = 0;
  RenderSetPresetMode({1280, 1000, 1});
  ASSERT_TRUE(RenderInit());
  ASSERT_EQ(RenderGetVideoMode()->m_iWidth, 1280);
  ASSERT_TRUE(RenderSetWindowed(false));
  const RenderVideoMode_t* mode = RenderGetVideoMode();
  EXPECT_EQ(mode->m_bWindowed, 0);
  EXPECT_EQ(mode->m_iWidth, 1280);
  EXPECT_EQ(mode->m_iHeight, 1024);
  EXPECT_EQ(mode->m_uDepthStencilFormat, static_cast<uint32_t>(D3DFMT_D24S8));
  // The largest windowed size now follows the screen (the stand-in's windows have no frame).
  int width = 0, height = 0;
  RenderGetLargestWindowedSize(&width, &height);
  EXPECT_EQ(width, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(height, GetSystemMetrics(SM_CYSCREEN));
}

TEST_F(RenderDisplayTest, ChangeVideoModeBySize) {
  ASSERT_TRUE(RenderInit());
  // A full-screen size must be listed with D24S8.
  EXPECT_FALSE(RenderChangeVideoMode(1366, 768, false));
  EXPECT_EQ(RenderGetVideoMode()->m_iWidth, 1024);
  ASSERT_TRUE(RenderChangeVideoMode(1600, 1200, false));
  EXPECT_EQ(RenderGetPresentParameters().BackBufferWidth, 1600u);
  EXPECT_EQ(RenderGetPresentParameters().Windowed, FALSE);
  // A windowed size is taken as asked, in A8R8G8B8 with D24S8, and sizes the window.
  ASSERT_TRUE(RenderChangeVideoMode(900, 650, true));
  EXPECT_EQ(RenderGetPresentParameters().BackBufferFormat, D3DFMT_A8R8G8B8);
  EXPECT_EQ(RenderGetPresentParameters().Windowed, TRUE);
  RECT client = {};
  GetClientRect(g_hWnd, &client);
  EXPECT_EQ(client.right, 900);
  EXPECT_EQ(client.bottom, 650);
}

TEST_F(RenderDisplayTest, GoingWindowedClampsToTheLargestWindowedSize) {
  RenderSetPresetMode({1600, 1200, 0});
  ASSERT_TRUE(RenderInit());
  // 1024 x 786 until the first switch to full-screen.
  ASSERT_TRUE(RenderSetWindowed(true));
  EXPECT_EQ(RenderGetVideoMode()->m_bWindowed, 1);
  EXPECT_EQ(RenderGetVideoMode()->m_iWidth, 1024);
  EXPECT_EQ(RenderGetVideoMode()->m_iHeight, 786);
}

TEST_F(RenderDisplayTest, WindowedModeInfoFollowsTheDesktopAndTheClientArea) {
  ASSERT_TRUE(RenderInit());
  SetWindowPos(g_hWnd, nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER);
  const RenderVideoMode_t* mode = GetWindowedModeInfo();
  EXPECT_EQ(mode->m_iWidth, 700);
  EXPECT_EQ(mode->m_iHeight, 500);
  EXPECT_EQ(mode->m_uBackBufferFormat, static_cast<uint32_t>(D3DFMT_X8R8G8B8));
  EXPECT_EQ(mode->m_uDepthStencilFormat, static_cast<uint32_t>(D3DFMT_D24S8));
  EXPECT_EQ(mode->m_bWindowed, 1);
  EXPECT_EXIT(
      {
        // An adapter without depth formats (the Direct3D object reads it when it is made).
        D3D9NullConfig().depthFormats.clear();
        D3D9NullConfig().refDepthFormats.clear();
        g_pD3D->Release();
        g_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
        GetWindowedModeInfo();
      },
      testing::ExitedWithCode(1), "No valid depth/stencil format found in GetWindowedModeInfo\\(\\)\\.");
}

TEST_F(RenderDisplayTest, ClientSizeWatcherOnlyFollowsAWindowedGame) {
  ASSERT_TRUE(RenderInit());  // full-screen
  SetWindowPos(g_hWnd, nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER);
  RenderWatchClientSize();
  EXPECT_FALSE(RenderIsModeChangePending());
  ASSERT_TRUE(RenderSetWindowed(true));
  RenderWatchClientSize();  // the same size: nothing
  EXPECT_FALSE(RenderIsModeChangePending());
  SetWindowPos(g_hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER);
  RenderWatchClientSize();  // an empty client area: nothing
  EXPECT_FALSE(RenderIsModeChangePending());
  SetWindowPos(g_hWnd, nullptr, 0, 0, 640, 400, SWP_NOMOVE | SWP_NOZORDER);
  RenderWatchClientSize();
  EXPECT_TRUE(RenderIsModeChangePending());
  RenderBeginFrame();
  EXPECT_FALSE(RenderIsModeChangePending());
  EXPECT_EQ(RenderGetVideoMode()->m_iHeight, 400);
}

}  // namespace
