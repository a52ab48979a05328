// FramePictureTest.cpp -- pictures on the null device: batching by texture and blend, the quad's
// ranges, turn and stretch, the scrolling coordinates, multi-picture sets, tiles, filled rectangles
// and videos that loop, stop at their end and pause with their frame.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "HXRender/rvideo.h"
#include "core/ConsoleCoreCommands.h"
#include "platform/movie/BinkSound.h"
#include "platform/win32/Win32Time.h"
#include "tests/TestSupport.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tools/MovieMedia.h"
#include "ui/FrameDescription.h"

namespace test {
namespace {
using FramePictureTest = WidgetTest;

FramePicture_c* Textured(const char* texture) {
  auto* picture = new FramePicture_c();
  picture->SetTextureName(texture);
  return picture;
}

TEST_F(FramePictureTest, PicturesOfOneTextureAndBlendShareATriangleList) {
  Add(Textured("one.dds"), "a", 0.0f, 0.0f, 0.1f, 0.1f);
  Add(Textured("one.dds"), "b", 0.1f, 0.0f, 0.1f, 0.1f);
  Add(Textured("two.dds"), "c", 0.2f, 0.0f, 0.1f, 0.1f);
  Add(Textured("one.dds"), "d", 0.3f, 0.0f, 0.1f, 0.1f);
  FramePicture_c* e = Add(Textured("one.dds"), "e", 0.4f, 0.0f, 0.1f, 0.1f);
  e->m_uDestBlend = 2;                                           // another blend splits the list too
  Add(Textured("no_such.dds"), "none", 0.5f, 0.0f, 0.1f, 0.1f);  // no texture: nothing drawn
  int draws = 0, triangles = 0;
  Measure([&] { Pass(0, 0); }, &draws, &triangles);
  EXPECT_EQ(draws, 4);
  EXPECT_EQ(triangles, 10);
  EXPECT_EQ(Recording().Draws()[Recording().Draws().size() - 4].uPrimitiveCount, 4u);
}

TEST_F(FramePictureTest, AThousandPicturesOfOneTextureFillWholeVertexLists) {
  for (int i = 0; i < 1000; ++i) Add(Textured("one.dds"), "p", 0.001f * i, 0.0f, 0.01f, 0.01f);
  int draws = 0, triangles = 0;
  Measure([&] { Pass(0, 0); }, &draws, &triangles);
  // 682 quads fill a list of 4,096 vertices; no quad is split between two.
  EXPECT_EQ(draws, 2);
  EXPECT_EQ(triangles, 2000);
}

TEST_F(FramePictureTest, ScrollingCoordinatesWrapOnlyWhenBothPassTheEdge) {
  auto* scroll = Add(new FrameScrollingPicture_c(), "scroll", 0.0f, 0.0f, 0.5f, 0.5f);
  scroll->m_fSpeedU = 0.5f;
  ASSERT_TRUE(scroll->SetTextureName("one.dds"));
  scroll->ApplyProperties();
  const struct {
    double dt;
    float tu0, tu1;
  } steps[] = {{1.0, 0.5f, 1.5f}, {1.0, 1.0f, 2.0f}, {0.25, 0.125f, 1.125f}};
  for (const auto& step : steps) {
    Pass(0, 0, {}, step.dt);
    EXPECT_FLOAT_EQ(scroll->m_fCurTu0, step.tu0) << step.dt;
    EXPECT_FLOAT_EQ(scroll->m_fCurTu1, step.tu1) << step.dt;
    EXPECT_FLOAT_EQ(scroll->m_fCurTv1, 1.0f);
  }
}

TEST_F(FramePictureTest, MultiPictureSetsGrowAndSelectTheirTextures) {
  auto* multi = Add(new FrameMultiPicture_c(), "multi", 0.0f, 0.0f, 0.5f, 0.5f);
  for (int i = 0; i < 17; ++i) {
    FrameTexcoordSet_t set = {0.1f * i, 0.0f, 1.0f, 1.0f, "one.dds", ""};
    std::snprintf(set.m_szName, sizeof(set.m_szName), "set%d", i);
    multi->AddTexcoords(set);
  }
  FrameTexcoordSet_t empty = {0.0f, 0.0f, 0.5f, 0.5f, "", "empty"};
  multi->AddTexcoords(empty);
  EXPECT_EQ(multi->m_iCount, 18);
  EXPECT_EQ(multi->m_iCapacity, 32);
  EXPECT_STREQ(multi->m_pSets[20].m_szName, "Tex Coord Set");
  multi->SelectTexcoords("set16");
  EXPECT_EQ(multi->m_iCurrent, 16);
  EXPECT_FLOAT_EQ(multi->m_fTu0, 1.6f);
  ASSERT_NE(multi->GetTexture(), nullptr);
  multi->SelectTexcoords("nothing");
  multi->SetTexcoordsIndex(18);
  multi->SetTexcoordsIndex(-1);
  EXPECT_EQ(multi->m_iCurrent, 16);
  // A set without a texture name leaves the picture without a texture.
  multi->SelectTexcoords("empty");
  EXPECT_EQ(multi->m_iCurrent, 17);
  EXPECT_EQ(multi->GetTexture(), nullptr);
  EXPECT_FLOAT_EQ(multi->m_fTu1, 0.5f);
}

TEST_F(FramePictureTest, TilesAreClippedToTheRectangleAndEmptyTilesDrawNothing) {
  auto* tiled = Add(new FrameTiledPicture_c(), "tiled", 0.1f, 0.1f, 0.3f, 0.2f);
  ASSERT_TRUE(tiled->SetTextureName("one.dds"));
  tiled->m_fTileScaleX = 0.1f;
  tiled->m_fTileScaleY = 0.2f;
  tiled->m_fTileOffsetX = -0.05f;
  int draws = 0, triangles = 0;
  // Columns at -0.05, 0.05, 0.15 and 0.25; rows at 0 and at the bottom edge, which only touches.
  Measure([&] { Pass(0, 0); }, &draws, &triangles);
  EXPECT_EQ(draws, 8);
  EXPECT_EQ(triangles, 16);
  for (float scale : {0.0f, -0.1f}) {
    tiled->m_fTileScaleX = scale;
    Measure([&] { Pass(0, 0); }, &draws, &triangles);
    EXPECT_EQ(draws, 0) << scale;
  }
}

// A damaged description must not freeze the game in the tile loops: values that are not finite
// draw nothing, and a tiling finer than any screen draws at most the bound.
TEST_F(FramePictureTest, DamagedTilingsEndAndDrawBoundedTiles) {
  const float inf = INFINITY, nan = NAN;
  const struct {
    float offsetX, width, scaleX;
    bool draws;
    float offsetY = 0.0f;
  } cases[] = {
      {-1e30f, 0.3f, 0.1f, true},  // whole tiles before the rectangle are skipped, not stepped
      {0.0f, inf, 0.1f, false},
      {0.0f, 0.3f, 1e-9f, true},
      {nan, 0.3f, 0.1f, false},
      {0.0f, 0.3f, inf, false},
      {-inf, 0.3f, 0.1f, false},
      // No row below the rectangle's top: countless columns of nothing.
      {0.0f, 1e30f, 0.1f, false, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offsetX << " " << c.width << " " << c.scaleX);
    auto* tiled = Add(new FrameTiledPicture_c(), "tiled", 0.1f, 0.1f, c.width, 0.2f);
    ASSERT_TRUE(tiled->SetTextureName("one.dds"));
    tiled->m_fTileScaleX = c.scaleX;
    tiled->m_fTileScaleY = 0.2f;
    tiled->m_fTileOffsetX = c.offsetX;
    tiled->m_fTileOffsetY = c.offsetY;
    int draws = 0, triangles = 0;
    Measure([&] { Pass(0, 0); }, &draws, &triangles);
    EXPECT_LE(draws, FrameTiledPicture_c::kMaxTiles);
    EXPECT_EQ(draws > 0, c.draws);
    delete tiled;
  }
}

// A turned, fitted picture with no corner extent to fit by keeps the fit scale out: its quad's
// corners stay finite (the two triangles land in the device's vertex buffer).
TEST_F(FramePictureTest, ATurnedPictureWithoutExtentKeepsItsCornersFinite) {
  const struct {
    float w, h, angle;
  } cases[] = {{0.0f, 0.0f, 0.5f}, {0.0f, 0.1f, 1.5707964f}, {0.1f, 0.0f, 3.1415927f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " at " << c.angle);
    FramePicture_c* picture = Add(Textured("one.dds"), "turned", 0.3f, 0.3f, c.w, c.h);
    picture->SetAngle(c.angle);
    const size_t before = Recording().Draws().size();
    Pass(0, 0);
    ASSERT_EQ(Recording().Draws().size(), before + 1);
    const D3D9DrawRecord_t draw = Recording().Draws().back();
    ASSERT_NE(draw.pStream0, nullptr);
    void* bits = nullptr;
    ASSERT_EQ(draw.pStream0->Lock(0, 0, &bits, D3DLOCK_READONLY), D3D_OK);
    for (UINT v = 0; v < draw.uPrimitiveCount * 3; ++v) {
      const auto* xyz = reinterpret_cast<const float*>(
          static_cast<const uint8_t*>(bits) + draw.uStream0Offset + (draw.uStart + v) * draw.uStream0Stride);
      EXPECT_TRUE(std::isfinite(xyz[0]) && std::isfinite(xyz[1])) << "vertex " << v;
    }
    draw.pStream0->Unlock();
    delete picture;
  }
}

// The quad of a picture: the visible ranges cut its rectangle and texture alike; a picture that is
// not fitted is stretched by 4/3 in y about its centre (the offset, used, moves only the centre of
// a turn); a fitted turned picture is scaled back into its rectangle.
TEST_F(FramePictureTest, TheQuadFollowsRangesAngleFitAndOffset) {
  struct Corner {
    float x, y, u, v;
  };
  struct Case {
    const char* what;
    float angle;
    bool fit, offset;
    float left, right, top, bottom;
    Corner first, third;  // vertex 1 (x0, y0) and vertex 3 (x1, y1)
  };
  // The rectangle (0.3, 0.3) to (0.7, 0.5), its centre (0.5, 0.4); texture coordinates 0.2..0.6.
  const Case cases[] = {
      {"plain", 0.0f, true, false, 0, 1, 0, 1, {0.3f, 0.3f, 0.2f, 0.2f}, {0.7f, 0.5f, 0.6f, 0.6f}},
      {"ranges",
       0.0f,
       true,
       false,
       0.25f,
       0.75f,
       0.5f,
       1,
       {0.4f, 0.4f, 0.3f, 0.4f},
       {0.6f, 0.5f, 0.5f, 0.6f}},
      {"aspect",
       0.0f,
       false,
       false,
       0,
       1,
       0,
       1,
       {0.3f, 0.4f - 0.4f / 3.0f, 0.2f, 0.2f},
       {0.7f, 0.4f + 0.4f / 3.0f, 0.6f, 0.6f}},
      {"aspect, offset",
       0.0f,
       false,
       true,
       0,
       1,
       0,
       1,
       {0.3f, 0.4f - 0.4f / 3.0f, 0.2f, 0.2f},
       {0.7f, 0.4f + 0.4f / 3.0f, 0.6f, 0.6f}},
      // A quarter turn: (x, y) about the centre goes to (-y, x).
      {"turned, fitted",
       1.5707964f,
       true,
       false,
       0,
       1,
       0,
       1,
       {0.7f, 0.3f, 0.2f, 0.2f},
       {0.3f, 0.5f, 0.6f, 0.6f}},
      // About (0.6, 0.4): (0.3, 0.3) turns to (0.7, 0.1), then stretched in y about the centre: 0.0.
      {"turned, offset",
       1.5707964f,
       false,
       true,
       0,
       1,
       0,
       1,
       {0.7f, 0.0f, 0.2f, 0.2f},
       {0.5f, 0.5333333f, 0.6f, 0.6f}},
  };
  float snapX = 0.0f, snapY = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FramePicture_c* picture = Add(Textured("one.dds"), "quad", 0.3f, 0.3f, 0.4f, 0.2f);
    picture->m_fTu0 = picture->m_fTv0 = 0.2f;
    picture->m_fTu1 = picture->m_fTv1 = 0.6f;
    picture->SetAngle(c.angle);
    picture->m_bFitRotation = c.fit;
    picture->m_bRotOffset = c.offset;
    picture->m_fRotOffsetX = 0.1f;
    picture->m_fRotOffsetY = 0.0f;
    picture->SetVisibleRange(c.left, c.right);
    picture->SetVerticalRange(c.top, c.bottom);
    const size_t before = Recording().Draws().size();
    Pass(0, 0);
    ASSERT_EQ(Recording().Draws().size(), before + 1);
    const D3D9DrawRecord_t draw = Recording().Draws().back();
    ASSERT_EQ(draw.uPrimitiveCount, 2u);
    ASSERT_EQ(draw.uFVF, static_cast<DWORD>(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1));
    void* bits = nullptr;
    ASSERT_EQ(draw.pStream0->Lock(0, 0, &bits, D3DLOCK_READONLY), D3D_OK);
    auto corner = [&](UINT v) {
      const auto* f = reinterpret_cast<const float*>(static_cast<const uint8_t*>(bits) + draw.uStream0Offset +
                                                     (draw.uStart + v) * draw.uStream0Stride);
      return Corner{f[0], f[1], f[4], f[5]};
    };
    const Corner first = corner(0), third = corner(2);
    draw.pStream0->Unlock();
    // The frame's grid snap puts the rectangle's corner on the pixel grid: the whole quad moves by
    // that much, which the plain case shows.
    if (&c == &cases[0]) snapX = first.x - c.first.x, snapY = first.y - c.first.y;
    ASSERT_LT(std::fabs(snapX), 1.0f / 1024);
    ASSERT_LT(std::fabs(snapY), 1.0f / 768);
    for (const auto& [got, want] : {std::pair{first, c.first}, std::pair{third, c.third}}) {
      EXPECT_NEAR(got.x - snapX, want.x, 1e-5f);
      EXPECT_NEAR(got.y - snapY, want.y, 1e-5f);
      EXPECT_NEAR(got.u, want.u, 1e-6f);
      EXPECT_NEAR(got.v, want.v, 1e-6f);
    }
    delete picture;
  }
}

TEST_F(FramePictureTest, FilledRectanglesBatchOnTheirBlendAlone) {
  for (int i = 0; i < 3; ++i) Add(new FrameFilledRect_c(), "rect", 0.1f * i, 0.0f, 0.1f, 0.1f);
  Add(new FrameFilledRect_c(), "added", 0.5f, 0.0f, 0.1f, 0.1f)->m_uDestBlend = 2;
  int draws = 0, triangles = 0;
  Measure([&] { Pass(0, 0); }, &draws, &triangles);
  EXPECT_EQ(draws, 2);
  EXPECT_EQ(triangles, 8);
}
}  // namespace
}  // namespace test

namespace test {
namespace {
TEST_F(FramePictureTest, AClipperOfNegativeExtentClipsItsNextObjectToAnOrderedRectangle) {
  Add(new FrameClipper_c(), "clip", 0.5f, 0.75f, -0.25f, -0.5f);
  Add(Textured("one.dds"), "clipped", 0.0f, 0.0f, 0.6f, 0.6f);
  Add(Textured("two.dds"), "after", 0.0f, 0.0f, 0.6f, 0.6f);
  Pass(0, 0);
  std::vector<D3D9CallRecord_t> calls = Recording().Calls(D3D9CALL_SetScissorRect);
  ASSERT_EQ(calls.size(), 1u);  // the clipper's next object only
  EXPECT_EQ(calls[0].a, 250u);
  EXPECT_EQ(calls[0].b, 250u);
  EXPECT_EQ(calls[0].c, 500u);
  EXPECT_EQ(calls[0].d, 750u);
}
}  // namespace
}  // namespace test

namespace test {
namespace {
ULONGLONG g_uVideoNow = 5000000000ull;
ULONGLONG VideoClock() { return g_uVideoNow; }

// Two movies of four frames at 10 a second, one cycled and one not, described by a ".ui" script;
// the movies pace themselves by the clock the test moves.
class FrameVideoTest : public WidgetTest {
 protected:
  void FillMedia() override {
    WidgetTest::FillMedia();
    MovieMediaSpec_t spec;
    spec.uWidth = 16;
    spec.uHeight = 8;
    spec.uFrames = 4;
    for (const char* name : {"cycled.bik", "once.bik"}) {
      spec.pszName = name;
      ASSERT_TRUE(MovieMediaWrite(spec, (m_sMedia + "/" + name).c_str()));
    }
    ASSERT_TRUE(WriteFile(m_sMedia + "/videos.ui",
                          "frame_begin\n"
                          "frame_object_begin video\nframe_object_name cycled\n"
                          "frame_object_position 0 0 0.2 0.1\nframe_object_picture cycled.bik\n"
                          "frame_object_video_cycled 1\nframe_object_end\n"
                          "frame_object_begin video\nframe_object_name once\n"
                          "frame_object_position 0.3 0 0.5 0.1\nframe_object_picture once.bik\n"
                          "frame_object_video_cycled 0\nframe_object_end\n"
                          "frame_end\n"));
  }
  void SetUp() override {
    Win32SetClockHook(VideoClock);
    BinkResetSoundSystem();
    WidgetTest::SetUp();
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
  }
  void TearDown() override {
    FrameDescriptionReset();
    WidgetTest::TearDown();
    Win32SetClockHook(nullptr);
    BinkResetSoundSystem();
  }
  static RenderVideoTexture_c* Movie(Frame_c* frame, const char* name) {
    auto* video = dynamic_cast<FrameVideo_c*>(frame->FindObject(name, false));
    return video ? dynamic_cast<RenderVideoTexture_c*>(video->GetTexture()) : nullptr;
  }
  // Engine passes a tenth of a second apart, a little more so that every pass is due a frame.
  void Passes(int count) {
    for (int i = 0; i < count; ++i) {
      g_uVideoNow += 100100000ull;
      Pass(0, 0, {}, 0.1);
    }
  }
};

TEST_F(FrameVideoTest, VideosLoopOrStopAtTheirEndAndHoldTheirFrameWhilePaused) {
  auto* frame = new Frame_c("videos.ui", true);
  frame->Show(true, true);
  RenderVideoTexture_c* cycled = Movie(frame, "cycled");
  RenderVideoTexture_c* once = Movie(frame, "once");
  ASSERT_NE(cycled, nullptr);
  ASSERT_NE(once, nullptr);
  EXPECT_TRUE(cycled->IsLooping());
  EXPECT_FALSE(once->IsLooping());
  // Frame after each step: passes drawn, then the window's activation switching.
  const struct {
    const char* step;
    int passes;
    int activation;  // -1 none, 0 paused (the window lost), 1 resumed
    int cycledFrame, onceFrame;
  } steps[] = {
      {"two frames on", 2, -1, 2, 2},
      {"past the end", 3, -1, 1, 3},  // 0 1 2 3 0 1: the cycled one went round
      {"paused", 3, 0, 1, 3},         // running on, the cycled one would show frame 0
      {"resumed", 2, 1, 3, 3},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.step);
    if (step.activation == 0) frame->PauseObjects();
    if (step.activation == 1) frame->ResumeObjects();
    Passes(step.passes);
    EXPECT_EQ(cycled->GetCurrentFrame(), step.cycledFrame);
    EXPECT_EQ(once->GetCurrentFrame(), step.onceFrame);
  }
  EXPECT_TRUE(once->IsAtEnd());
  EXPECT_TRUE(Warnings().empty()) << Warnings()[0];
}
}  // namespace
}  // namespace test
