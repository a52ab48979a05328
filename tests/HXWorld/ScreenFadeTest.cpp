// ScreenFadeTest.cpp -- the screen fade and the cinema bars over time, and what their drawing
// sends to the device.
#include <gtest/gtest.h>

#include <vector>

#include "HXRender/rdraw.h"
#include "HXRender/rmode.h"
#include "HXWorld/ScreenFade.h"
#include "tests/HXRender/RenderTestSupport.h"

namespace {

TEST(ScreenFade, RequestsMoveJumpAndKeepTheSoonerEnd) {
  struct Step_t {
    float target;  // a request, or none when below 0
    double duration;
    double dt;      // then one update
    float opacity;  // expected after it
  };
  const Step_t kSteps[] = {
      {1.0f, 2.0, 0.5, 0.25f},   // a 2-second fade in
      {1.0f, 3.0, 0.5, 0.5f},    // the same target later: the running fade is kept
      {1.0f, 0.5, 0.25, 0.75f},  // the same target sooner: restarts over 0.5 s from 0.5
      {-1.0f, 0.0, 0.5, 1.0f},   // an update past the end lands on the target
      {0.0f, 0.0, 0.0, 0.0f},    // no duration: at once
      {0.6f, -1.0, 0.0, 0.6f},   // a negative duration jumps too
  };
  ScreenFadeReset();
  for (const Step_t& s : kSteps) {
    if (s.target >= 0.0f) ScreenFadeTo(0x00FF0000u, s.target, s.duration);
    ScreenFadeUpdate(s.dt);
    EXPECT_FLOAT_EQ(ScreenFadeGetOpacity(), s.opacity) << s.target << " " << s.duration;
  }
  ScreenFadeReset();  // the fade is the process's: none is left over the next test's frames
}

TEST(ScreenFade, CinemaBarsNestAndRetractWithTheLastHide) {
  ScreenFadeReset();
  LetterboxShow(0.1f, 0.0);
  LetterboxShow(0.2f, 1.0);
  ScreenFadeUpdate(0.5);
  EXPECT_FLOAT_EQ(LetterboxGetHeight(), 0.15f);
  LetterboxShow(0.0f, 0.0);  // one show left: kept
  ScreenFadeUpdate(0.5);
  EXPECT_FLOAT_EQ(LetterboxGetHeight(), 0.2f);
  LetterboxShow(0.0f, 1.0);  // the last hide retracts over a second
  ScreenFadeUpdate(0.5);
  EXPECT_FLOAT_EQ(LetterboxGetHeight(), 0.1f);
  ScreenFadeUpdate(0.5);
  EXPECT_FLOAT_EQ(LetterboxGetHeight(), 0.0f);

  // A hide with no show counted still retracts.
  LetterboxShow(0.3f, 0.0);
  LetterboxShow(0.0f, 0.0);
  LetterboxShow(0.0f, 0.0);
  LetterboxShow(0.3f, 0.0);
  LetterboxShow(-1.0f, 0.0);
  EXPECT_EQ(LetterboxGetHeight(), 0.0f);
  ScreenFadeReset();
}

class ScreenOverlayTest : public test::RenderNullTest {
 protected:
  struct Band_t {
    float y0, y1;
    uint32_t colour;
  };
  void SetUp() override {
    test::RenderNullTest::SetUp();
    ASSERT_TRUE(RenderInit());
    DrawInit();
    ScreenFadeReset();
    D3D9SetDrawObserver(g_pD3DDevice, [this](const D3D9DrawRecord_t& draw) {
      void* bits = nullptr;
      const UINT count = draw.uPrimitiveCount * 3;
      auto* vb = static_cast<IDirect3DVertexBuffer9*>(draw.pStream0);
      ASSERT_EQ(draw.eType, D3DPT_TRIANGLELIST);
      ASSERT_EQ(vb->Lock(draw.uStart * 24, count * 24, &bits, D3DLOCK_READONLY), D3D_OK);
      const auto* v = static_cast<const DrawVertex_t*>(bits);
      for (UINT i = 0; i + 5 < count; i += 6) {
        float y0 = v[i].y, y1 = v[i].y;
        for (UINT k = i; k < i + 6; ++k) {
          EXPECT_EQ(v[k].color, v[i].color);
          EXPECT_TRUE(v[k].x == -0.5f || v[k].x == 0.5f);
          y0 = std::min(y0, v[k].y);
          y1 = std::max(y1, v[k].y);
        }
        m_Bands.push_back({y0, y1, v[i].color});
      }
      vb->Unlock();
    });
  }
  void TearDown() override {
    ScreenFadeReset();  // no fade or bars over the next test's frames
    D3D9SetDrawObserver(g_pD3DDevice, nullptr);
    DrawShutdown();
    test::RenderNullTest::TearDown();
  }
  std::vector<Band_t> m_Bands;
};

TEST_F(ScreenOverlayTest, BarsThenTheFadeBetweenThem) {
  ScreenOverlayDraw();  // neither: nothing drawn
  EXPECT_TRUE(m_Bands.empty());

  ScreenFadeTo(0x12345678u, 0.5f, 0.0);
  LetterboxShow(0.1f, 0.0);
  ScreenOverlayDraw();
  ASSERT_EQ(m_Bands.size(), 3u);
  EXPECT_FLOAT_EQ(m_Bands[0].y0, -0.5f);
  EXPECT_FLOAT_EQ(m_Bands[0].y1, -0.4f);
  EXPECT_FLOAT_EQ(m_Bands[1].y0, 0.4f);
  EXPECT_FLOAT_EQ(m_Bands[1].y1, 0.5f);
  EXPECT_EQ(m_Bands[0].colour, 0xFF000000u);
  EXPECT_EQ(m_Bands[1].colour, 0xFF000000u);
  EXPECT_FLOAT_EQ(m_Bands[2].y0, -0.4f);
  EXPECT_FLOAT_EQ(m_Bands[2].y1, 0.4f);
  EXPECT_EQ(m_Bands[2].colour, 0x80345678u);  // round(0.5 * 255) = 128, the colour's RGB
}

TEST_F(ScreenOverlayTest, OpacityOutsideZeroToOneIsClampedBeforeItBecomesAByte) {
  const std::pair<float, uint32_t> kCases[] = {
      {1.5f, 0xFF00FF00u}, {1.0f, 0xFF00FF00u}, {0.002f, 0x0100FF00u}};
  for (const auto& [opacity, colour] : kCases) {
    m_Bands.clear();
    ScreenFadeTo(0xAA00FF00u, opacity, 0.0);
    ScreenOverlayDraw();
    ASSERT_EQ(m_Bands.size(), 1u) << opacity;
    EXPECT_EQ(m_Bands[0].colour, colour) << opacity;
  }
  // A negative opacity draws no fade at all.
  m_Bands.clear();
  ScreenFadeTo(0, -2.0f, 0.0);
  ScreenOverlayDraw();
  EXPECT_TRUE(m_Bands.empty());
  // Half-height bars leave the fade no height.
  ScreenFadeTo(0, 1.0f, 0.0);
  LetterboxShow(0.5f, 0.0);
  ScreenOverlayDraw();
  ASSERT_EQ(m_Bands.size(), 3u);
  EXPECT_FLOAT_EQ(m_Bands[0].y1, 0.0f);
  EXPECT_FLOAT_EQ(m_Bands[2].y0, 0.0f);
  EXPECT_FLOAT_EQ(m_Bands[2].y1, 0.0f);
}

}  // namespace
