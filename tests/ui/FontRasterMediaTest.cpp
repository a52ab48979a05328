// FontRasterMediaTest.cpp -- fonts rasterised from font files: the rasteriser on a BDF font drawn
// here, that font written as a ".fnt" and read by the font module, and the demo font the build
// makes from DejaVu Sans Mono.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/FileSystem.h"
#include "platform/font/FontRaster.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tools/FontMediaRaster.h"
#include "ui/Font.h"
#include "ui/FontText.h"
#include "ui/ModuleFont.h"

namespace {
TEST(FontRasterTest, ADrawnBitmapFontRendersItsBitsAndBadRequestsAreRefused) {
  std::string bdf = FontMediaBdf(8);
  FontRasterFace_t* face = FontRasterOpen(reinterpret_cast<const uint8_t*>(bdf.data()), bdf.size());
  ASSERT_NE(face, nullptr);
  FontRasterGlyph_t glyph;
  EXPECT_FALSE(FontRasterRender(face, 'A', &glyph));  // no size chosen yet
  EXPECT_FALSE(FontRasterSetPixelHeight(face, 0));
  ASSERT_TRUE(FontRasterSetPixelHeight(face, 9));  // the nearest strike, 8
  FontRasterMetrics_t metrics;
  ASSERT_TRUE(FontRasterGetMetrics(face, &metrics));
  EXPECT_EQ(metrics.m_iAscender, 7);
  EXPECT_EQ(metrics.m_iDescender, 1);
  EXPECT_EQ(metrics.m_iLineHeight, 8);
  ASSERT_TRUE(FontRasterRender(face, 'A', &glyph));
  EXPECT_EQ(glyph.m_iWidth, 6);
  EXPECT_EQ(glyph.m_iHeight, 8);
  EXPECT_EQ(glyph.m_iAdvance, 6);
  EXPECT_EQ(glyph.m_iTop, 7);
  // A frame around the code's bits: the edges are full, 'A' (65 = 1000001b) row 1 has bit 1 at x 1.
  for (int x = 0; x < 6; ++x) EXPECT_EQ(glyph.m_Coverage[x], 255) << x;
  EXPECT_EQ(glyph.m_Coverage[6 + 1], 0);
  EXPECT_EQ(glyph.m_Coverage[6 + 2], 0);
  EXPECT_EQ(glyph.m_Coverage[6 + 5], 255);
  ASSERT_TRUE(FontRasterRender(face, ' ', &glyph));
  EXPECT_EQ(glyph.m_iAdvance, 6);
  EXPECT_FALSE(FontRasterRender(face, 0x4E00, &glyph));  // no such character
  FontRasterClose(face);

  const std::string notFont = "STARTFONT nothing";
  EXPECT_EQ(FontRasterOpen(reinterpret_cast<const uint8_t*>(notFont.data()), notFont.size()), nullptr);
  EXPECT_EQ(FontRasterOpen(nullptr, 0), nullptr);
}

class FontRasterMediaTest : public test::RenderMediaTest {
 protected:
  FontRasterMediaTest() : RenderMediaTest("rasterfonts", false) {}
  void FillMedia() override {
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/drawn.bdf", FontMediaBdf(8)));
    FontMediaRasterSpec_t spec;
    spec.sName = "drawn";
    spec.sFontFile = m_sMedia + "/drawn.bdf";
    spec.sizes = {{1024, 768, 8}};
    std::string error;
    ASSERT_TRUE(FontMediaRasterise(spec, m_sMedia, &error)) << error;
    // The demo font as the build wrote it.
    std::error_code copied;
    std::filesystem::copy(
        std::string(MORQUIST_SOURCE_DIR) + "/media/fonts", m_sMedia,
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, copied);
    ASSERT_FALSE(copied) << copied.message();
  }
  void SetUp() override {
    RenderMediaTest::SetUp();
    ASSERT_TRUE(GetModuleFont()->Init());
  }
  void TearDown() override {
    GetModuleFont()->Shutdown();
    RenderMediaTest::TearDown();
  }
};

TEST_F(FontRasterMediaTest, ARasterisedFontLoadsWithItsGlyphBoxes) {
  FontSet_t* set = FontFindSet("drawn");
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->m_iCount, 1);
  const Font_c& font = *set->m_ppFonts[0];
  EXPECT_EQ(font.m_iLineHeight, 8);
  EXPECT_EQ(font.m_uRefHeight, 768u);
  const FontGlyph_t& a = font.m_aGlyphs['A'];
  EXPECT_EQ(a.a, 0);
  EXPECT_EQ(a.b, 6);
  EXPECT_EQ(a.c, 0);
  EXPECT_TRUE(a.present);
  // The blank is an empty box of the same advance; characters outside the font have no glyph.
  EXPECT_EQ(font.m_aGlyphs[' '].a + font.m_aGlyphs[' '].b + font.m_aGlyphs[' '].c, 6);
  EXPECT_FALSE(font.m_aGlyphs[200].present);
}

TEST_F(FontRasterMediaTest, TheDemoFontHasASizePerScreenAndOneAdvanceForEveryCharacter) {
  FontSet_t* set = FontFindSet("courier_new");
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->m_iCount, 4);
  bool exact = false;
  Font_c* font = FontSelectSize(*set, 1024, 768, &exact);
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(exact);
  int advance = font->m_aGlyphs['M'].a + font->m_aGlyphs['M'].b + font->m_aGlyphs['M'].c;
  EXPECT_GT(advance, 4);
  for (int code : {int(' '), int('i'), int('W'), int('.'), 0xE9 /* e acute */})
    EXPECT_EQ(font->m_aGlyphs[code].a + font->m_aGlyphs[code].b + font->m_aGlyphs[code].c, advance) << code;
  ASSERT_TRUE(FontBeginDefault());
  EXPECT_EQ(FontGetCurrent(), font);
  FontEnd2D();
}
}  // namespace
