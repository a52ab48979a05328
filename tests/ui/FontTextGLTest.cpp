// FontTextGLTest.cpp -- marked-up text wrapped, justified and clipped in a rectangle, drawn with
// a block font, and text in the demo font's face, on the OpenGL device (Mesa, off-screen),
// compared with small reference images.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXRender/rdraw.h"
#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tools/FontMedia.h"
#include "tools/FontMediaRaster.h"
#include "ui/FontText.h"
#include "ui/ModuleFont.h"

namespace {
constexpr int kEdge = 64;
// The glyph boxes are whole pixels with point sampling; only blending may round differently.
constexpr int kTolerance = 2;

using FontTextGL = test::RenderGLDrawTest;

TEST_F(FontTextGL, WrappedJustifiedAndClippedMarkup) {
  std::string media = test::ScratchDir() + "/fontgl";
  FontMediaSpec_t spec;
  spec.sName = "block";
  spec.sizes[0].uRefWidth = kEdge;
  spec.sizes[0].uRefHeight = kEdge;
  spec.sizes[0].uLineHeight = 6;
  spec.sizes[0].iLeadIn = 0;
  spec.sizes[0].iBox = 4;
  spec.sizes[0].iLeadOut = 1;
  ASSERT_TRUE(test::WriteFile(media + "/readme.txt", ""));
  ASSERT_TRUE(FontMediaWrite(spec, media));
  FileSystemClear();
  ASSERT_TRUE(FileAddSearchPath(media.c_str(), true, false));
  // The module's start also turns the snapping of text to pixel middles on.
  ASSERT_TRUE(GetModuleFont()->Init());

  RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
  RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  ASSERT_TRUE(FontBegin2D("block", true));
  // Justified: the first two lines spread their spare pixels over their blanks.
  FontRect_t box = {2.0f / kEdge, 2.0f / kEdge, 40.0f / kEdge, 1.0f};
  FontDrawTextInRect(&box, 0xFFFFFFFF, "^900ab c ^090de f^#4040FFFF g hi jk", JF_FONTBREAK | JF_JUSTIFY, 0,
                     0);
  // Clipped to a rectangle smaller than the text: the right half of "e" and all after it are cut.
  FontRect_t clip = {2.0f / kEdge, 40.0f / kEdge, 23.0f / kEdge, 60.0f / kEdge};
  FontDrawTextInRect(&clip, 0xFFFFFF00, "abcdefgh", 0, 0, 0);
  FontEnd2D();

  const std::vector<uint32_t> pixels = test::ReadRenderTarget(RenderDefaultColorBufferObject());
  ASSERT_EQ(pixels.size(), size_t(kEdge * kEdge));
  std::string message;
  EXPECT_TRUE(test::MatchReference("ui/reference/font_markup_wrap_clip.ppm", pixels, kEdge, kEdge, kTolerance,
                                   &message))
      << message;
  // The font's page goes back before the render layer stops.
  GetModuleFont()->Shutdown();
}

// The demo font's face rasterised for the test's 64 x 64 screen (an exact size, so point
// sampled): anti-aliased glyph edges, markup colours and a centred line.
TEST_F(FontTextGL, TheDemoFontsFaceDrawsAntiAliasedText) {
  std::string media = test::ScratchDir() + "/demofontgl";
  FontMediaRasterSpec_t spec = FontMediaDemoSpec();
  spec.sizes = {{kEdge, kEdge, 11}};
  ASSERT_TRUE(test::WriteFile(media + "/readme.txt", ""));
  std::string error;
  ASSERT_TRUE(FontMediaRasterise(spec, media, &error)) << error;
  FileSystemClear();
  ASSERT_TRUE(FileAddSearchPath(media.c_str(), true, false));
  ASSERT_TRUE(GetModuleFont()->Init());

  RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
  RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  ASSERT_TRUE(FontBeginDefault());
  FontDrawText(2.0f / kEdge, 2.0f / kEdge, 0xFFFFFFFF, "Wg&q", 0, 0, 0);
  FontDrawText(2.0f / kEdge, 20.0f / kEdge, 0xFFFFFFFF, "^900ab^090c^009d", 0, 0, 0);
  FontRect_t box = {0.0f, 38.0f / kEdge, 1.0f, 1.0f};
  FontDrawTextInRect(&box, 0xFFFFFF00, "Mix", JF_HCENTER, 0, 0);
  FontEnd2D();

  const std::vector<uint32_t> pixels = test::ReadRenderTarget(RenderDefaultColorBufferObject());
  ASSERT_EQ(pixels.size(), size_t(kEdge * kEdge));
  std::string message;
  EXPECT_TRUE(
      test::MatchReference("ui/reference/font_demo_face.ppm", pixels, kEdge, kEdge, kTolerance, &message))
      << message;
  GetModuleFont()->Shutdown();
}
}  // namespace
