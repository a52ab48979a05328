// CaptureIndicatorGLTest.cpp -- on the OpenGL device: while an open capture is paused the red "!R"
// shows near the top left corner over a known frame, and nothing once Tab has started recording;
// a screenshot is written into the data folder under the next number.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "HXRender/rmode.h"
#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rvideo.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/ModuleQrnConfig.h"
#include "game/AppFrameServices.h"
#include "game/Application.h"
#include "game/PlayerProfiles.h"
#include "platform/win32/Win32VirtualKeys.h"
#include "platform/win32/Win32WindowRecord.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tools/FontMediaRaster.h"
#include "ui/FontText.h"
#include "ui/ModuleFont.h"

namespace {
// The fixture builds a small font, redirects the global capture path into the scratch folder and
// creates an application. The first test renders through Frame() twice, before and after Tab, over
// the same clear colour, so a changed pixel can only come from the indicator. The second shares
// the fixture but clears and presents the target itself before taking screenshots. Capture path,
// font, search paths and keyboard are global state, so TearDown has to undo them for the tests
// that follow.
constexpr int kEdge = 64;
// Red is 0x30 here, far below the 0xC0 that the red count asks for, so the background alone can
// never pass as the mark.
constexpr uint32_t kKnownColour = 0xFF305070u;
// The glyphs are point sampled at an exact size; only blending may round differently.
constexpr int kTolerance = 2;

class CaptureIndicatorGL : public test::RenderGLDrawTest {
 protected:
  CaptureIndicatorGL() : RenderGLDrawTest(kEdge) {}
  void SetUp() override {
    RenderGLDrawTest::SetUp();
    Win32ResetKeyboard();
    const std::string media = test::ScratchDir() + "/indicatorfont";
    FontMediaRasterSpec_t spec = FontMediaDemoSpec();
    spec.sizes = {{kEdge, kEdge, 11}};
    ASSERT_TRUE(test::WriteFile(media + "/readme.txt", ""));
    std::string error;
    ASSERT_TRUE(FontMediaRasterise(spec, media, &error)) << error;
    // Search paths left from before are dropped first, then the new font folder is added, and only
    // then is the font initialised, since it has to find its files there.
    FileSystemClear();
    ASSERT_TRUE(FileAddSearchPath(media.c_str(), true, false));
    ASSERT_TRUE(GetModuleFont()->Init());
    m_Capture = test::ScratchDir() + "/indicatorcapture/";
    std::filesystem::create_directories(m_Capture);
    std::snprintf(m_szSavedPath, sizeof(m_szSavedPath), "%s", g_EngineSettings.m_szClAviPath);
    std::snprintf(g_EngineSettings.m_szClAviPath, sizeof(g_EngineSettings.m_szClAviPath), "%s",
                  m_Capture.c_str());
    m_pApp = ApplicationCreate();
  }
  void TearDown() override {
    ApplicationDestroy();
    std::snprintf(g_EngineSettings.m_szClAviPath, sizeof(g_EngineSettings.m_szClAviPath), "%s",
                  m_szSavedPath);
    GetModuleFont()->Shutdown();
    FileSystemClear();
    Win32ResetKeyboard();
    RenderGLDrawTest::TearDown();
  }
  // The known frame, then the indicator as the game frame ends.
  static std::vector<uint32_t> Frame() {
    RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
    RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kKnownColour, 1.0f, 0);
    CaptureIndicator();
    return test::ReadRenderTarget(RenderDefaultColorBufferObject());
  }

  VantorApplication_c* m_pApp = nullptr;
  std::string m_Capture;
  // Sized from the setting itself, so the saved copy can't be cut short when the path is put back.
  char m_szSavedPath[sizeof(g_EngineSettings.m_szClAviPath)] = {};
};

TEST_F(CaptureIndicatorGL, APausedCaptureShowsARedMarkThatTabTakesAway) {
  m_pApp->StartAviCapture("clip");
  const std::vector<uint32_t> paused = Frame();
  ASSERT_EQ(paused.size(), static_cast<size_t>(kEdge * kEdge));
  // A pixel counts when red is above 0xC0 and green below 0x40; blue is not checked. At least five
  // such pixels are needed.
  int red = 0;
  for (uint32_t pixel : paused)
    if (((pixel >> 16) & 0xFF) > 0xC0 && ((pixel >> 8) & 0xFF) < 0x40) ++red;
  EXPECT_GT(red, 4) << "no red mark";
  std::string message;
  EXPECT_TRUE(test::MatchReference("game/reference/capture_indicator.ppm", paused, kEdge, kEdge, kTolerance,
                                   &message))
      << message;

  // The key is already up again when Frame() runs, so the press must take effect without Tab being
  // held.
  Win32SetKeyDown(VK_TAB, true);
  Win32SetKeyDown(VK_TAB, false);
  const std::vector<uint32_t> recording = Frame();
  EXPECT_TRUE(m_pApp->m_bCapturing);
  // Drawing a frame adds nothing to the writer; the count goes from 0 to 1 only with
  // CaptureAviFrame().
  EXPECT_EQ(m_pApp->m_pCaptureWriter->GetFrameCounter(), 0);
  m_pApp->CaptureAviFrame();
  EXPECT_EQ(m_pApp->m_pCaptureWriter->GetFrameCounter(), 1);
  // Alpha is masked off and the colour must match exactly, as nothing may be blended over the
  // clear. The first wrong pixel ends the test.
  for (uint32_t pixel : recording) ASSERT_EQ(pixel & 0xFFFFFFu, kKnownColour & 0xFFFFFFu);
}

TEST_F(CaptureIndicatorGL, AScreenshotGoesIntoTheDataFolderUnderTheNextNumber) {
  const std::string data = test::ScratchDir() + "/screenshotdata";
  // Shots left by an earlier run would move the numbering on, and the test expects to begin at
  // 0001.
  std::filesystem::remove_all(data);
  mq::SetProfileRootOverride(data.c_str());
  RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kKnownColour, 1.0f, 0);
  RenderPresent(nullptr);
  const bool first = TakeScreenshot();
  const bool second = TakeScreenshot();
  // Dropped before the assertions, because a failing ASSERT returns at once and would leave the
  // override set for later tests.
  mq::SetProfileRootOverride(nullptr);
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_TRUE(std::filesystem::exists(data + "/shot_0001.bmp"));
  EXPECT_TRUE(std::filesystem::exists(data + "/shot_0002.bmp"));
  // A BMP's two headers take 14 + 40 = 54 bytes, so a larger file holds more than headers.
  EXPECT_GT(std::filesystem::file_size(data + "/shot_0001.bmp"), 54u);
}
}  // namespace
