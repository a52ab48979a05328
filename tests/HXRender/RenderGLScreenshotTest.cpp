// RenderGLScreenshotTest.cpp -- on the OpenGL device (off-screen on Mesa): a cleared frame, presented and
// saved as a screenshot, has the pixels it was drawn with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXRender/rmode.h"
#include "HXRender/rmode_capture.h"
#include "HXRender/rmode_settings.h"
#include "HXRender/rmode_states.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"

namespace {

// Draws three clears in different viewports, saves the presented frame and checks the bitmap
// twice: first the header fields and file size, then the pixels against a reference image. U32
// reads the header numbers, which are stored low byte first: 42 00 00 00 in hex gives 66. The
// frame must be presented before the screenshot is taken.
uint32_t U32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  // The inner cast to uint8_t keeps bytes of 0x80 and above from being sign-extended into the
  // higher bits.
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
  return value;
}

class RenderGLScreenshotTest : public test::RenderNullTest {
 protected:
  void SetUp() override {
    RenderNullTest::SetUp();
    D3D9SetBackend(D3D9_BACKEND_GL);
  }
};

TEST_F(RenderGLScreenshotTest, ClearedFrameIsSavedAsABottomUpBitmap) {
  g_EngineSettings.m_bRFullscreen = 0;
  RenderSetPresetMode({66, 48, 1});  // rows of 198 bytes and 2 of padding
  ASSERT_TRUE(RenderInit()) << RenderGetErrorText();
  ASSERT_EQ(RenderGetVideoMode()->m_iWidth, 66);
  RenderBeginFrame();
  RenderBeginScene();
  RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF204060, 1.0f, 0);
  D3DVIEWPORT9 box = {16, 8, 24, 16, 0.0f, 1.0f};
  RenderSetViewport(&box);
  RenderClear(D3DCLEAR_TARGET, 0xFFF0C000, 1.0f, 0);
  // Covers rows 40 to 47, the bottom of the image, so a picture saved upside down would not match.
  D3DVIEWPORT9 stripe = {0, 40, 66, 8, 0.0f, 1.0f};
  RenderSetViewport(&stripe);
  RenderClear(D3DCLEAR_TARGET, 0xFF10E010, 1.0f, 0);
  RenderSetViewport(nullptr);
  RenderEndScene();
  RenderPresent(nullptr);

  const std::string path = test::ScratchDir() + "/shot_0000.bmp";
  ASSERT_TRUE(RenderSaveScreenshot(path.c_str(), false));
  const std::string bytes = test::ReadFile(path);
  // 66 pixels of 3 bytes make 198, padded to 200; 48 such rows and the 54 header bytes give 9654.
  ASSERT_EQ(bytes.size(), 54u + 200u * 48u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(U32(bytes, 2), 54u + 200u * 48u);
  EXPECT_EQ(U32(bytes, 10), 54u);
  EXPECT_EQ(U32(bytes, 18), 66u);
  EXPECT_EQ(U32(bytes, 22), 48u);
  EXPECT_EQ(U32(bytes, 34), 200u * 48u);

  std::vector<uint32_t> pixels(66 * 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 66; ++x) {
      // The file starts with the lowest row, so image row 0 is found at 54 + 47 * 200 = 9454.
      // Bytes lie in the order blue, green, red.
      const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + 54 + (47 - y) * 200 + x * 3);
      pixels[y * 66 + x] = 0xFF000000u | p[2] << 16 | p[1] << 8 | p[0];
    }
  std::string message;
  EXPECT_TRUE(test::MatchReference("HXRender/reference/screenshot_cleared.ppm", pixels, 66, 48, 1, &message))
      << message;
}

}  // namespace
