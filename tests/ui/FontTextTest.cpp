// FontTextTest.cpp -- ".fnt" loading and size choice, broken files, markup, measuring, wrapping,
// the pen cut and nesting of the current font, on the null device with block fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "HXRender/rdraw.h"
#include "HXRender/rmode.h"
#include "core/File.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/Serialize.h"
#include "platform/d3d9/D3D9Control.h"
#include "platform/d3dx/D3DXMath.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tools/FontMedia.h"
#include "ui/Font.h"
#include "ui/FontText.h"
#include "ui/ModuleFont.h"

namespace {
// A block font made for 1024 x 768 (the null device's video mode): 8 pixels a character, 1 + 6 + 1.
FontMediaSpec_t Block(const char* name, uint32_t minor = 2) {
  FontMediaSpec_t spec;
  spec.sName = name;
  spec.uMinor = minor;
  return spec;
}

void WriteStream(const std::string& path, uint32_t version, const std::vector<uint8_t>& body) {
  ASSERT_TRUE(test::WriteFile(path, ""));
  Writeable_c stream(path.c_str(), version);
  ASSERT_TRUE(stream.Open());
  std::vector<uint8_t> copy = body;
  ASSERT_TRUE(copy.empty() || stream.Transfer(copy.data(), static_cast<uint32_t>(copy.size())));
  ASSERT_TRUE(stream.Close());
}

void PatchU32(std::vector<uint8_t>* body, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) (*body)[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

class FontTextTest : public test::RenderMediaTest {
 protected:
  FontTextTest() : RenderMediaTest("fonts", false) {}
  void FillMedia() override {
    ASSERT_TRUE(FontMediaWrite(Block("block"), m_sMedia));
    FontMediaSpec_t sizes = Block("sizes");
    sizes.sizes.resize(3);
    const uint32_t refs[3][2] = {{1024, 768}, {1280, 1024}, {800, 600}};
    for (int i = 0; i < 3; ++i) {
      sizes.sizes[i].uRefWidth = refs[i][0];
      sizes.sizes[i].uRefHeight = refs[i][1];
    }
    ASSERT_TRUE(FontMediaWrite(sizes, m_sMedia));
    for (uint32_t minor : {0u, 1u}) {
      std::string name = "old" + std::to_string(minor);
      ASSERT_TRUE(FontMediaWrite(Block(name.c_str(), minor), m_sMedia));
    }
  }
  void SetUp() override {
    RenderMediaTest::SetUp();
    ASSERT_TRUE(GetModuleFont()->Init());
    DrawInit();
    Recording().m_bLog = true;
  }
  void TearDown() override {
    while (FontGetCurrent()) FontEnd2D();
    GetModuleFont()->Shutdown();
    DrawShutdown();
    RenderMediaTest::TearDown();
  }
  // Triangles drawn by the call.
  template <typename F>
  int Triangles(F draw) {
    size_t before = Recording().Draws().size();
    EXPECT_TRUE(FontBegin2D("block", true));
    draw();
    FontEnd2D();
    int triangles = 0;
    for (size_t i = before; i < Recording().Draws().size(); ++i)
      triangles += Recording().Draws()[i].uPrimitiveCount;
    return triangles;
  }
  static float Px(float pixels) { return pixels / 1024.0f; }
  // The vertices the call draws, in order, and the mark box after it.
  template <typename F>
  std::vector<DrawVertex_t> Vertices(const char* font, F draw, FontRect_t* mark) {
    static std::vector<DrawVertex_t>* s_pVertices;
    std::vector<DrawVertex_t> vertices;
    s_pVertices = &vertices;
    D3D9SetDrawObserver(g_pD3DDevice, [](const D3D9DrawRecord_t& record) {
      if (record.eType != D3DPT_TRIANGLELIST || !record.pStream0 || record.bIndexed) return;
      const UINT count = record.uPrimitiveCount * 3;
      void* bits = nullptr;
      if (record.pStream0->Lock(record.uStream0Offset + record.uStart * record.uStream0Stride,
                                count * record.uStream0Stride, &bits, D3DLOCK_READONLY) != D3D_OK)
        return;
      const auto* first = static_cast<const DrawVertex_t*>(bits);
      s_pVertices->insert(s_pVertices->end(), first, first + count);
      record.pStream0->Unlock();
    });
    EXPECT_TRUE(FontBegin2D(font, true));
    draw();
    FontEnd2D();
    D3D9SetDrawObserver(g_pD3DDevice, nullptr);
    *mark = FontGetMarkRect();
    return vertices;
  }
};

TEST_F(FontTextTest, TheModuleListsFontsAndSizesAreChosenForTheScreen) {
  std::vector<std::string> names;
  for (int i = 0; i < FontGetNameCount(); ++i) names.push_back(FontGetName(i));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"block", "old0", "old1", "sizes"}));
  FontSet_t* set = FontFindSet("sizes");
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->m_iCount, 3);
  EXPECT_EQ(FontFindSet("sizes"), set);  // from the cache
  struct Case {
    int width, height;
    uint32_t refHeight;
    bool exact;
  } cases[] = {{1440, 900, 1024, false},
               {1600, 1200, 1024, false},
               {1280, 1024, 1024, true},
               {640, 480, 600, false},
               {1024, 768, 768, true}};
  for (const Case& c : cases) {
    bool exact = false;
    Font_c* font = FontSelectSize(*set, c.width, c.height, &exact);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->m_uRefHeight, c.refHeight) << c.height;
    EXPECT_EQ(exact, c.exact) << c.height;
  }
  // Every version reads the same glyphs; 1.0 and 1.1 pages carry the bare name.
  for (const char* name : {"old0", "old1", "block"}) {
    FontSet_t* old = FontFindSet(name);
    ASSERT_NE(old, nullptr) << name;
    const Font_c& font = *old->m_ppFonts[0];
    EXPECT_EQ(font.m_iLineHeight, 8) << name;
    EXPECT_EQ(font.m_aGlyphs['A'].b, 6) << name;
    EXPECT_EQ(font.m_aGlyphs['A'].present, 1) << name;
    EXPECT_EQ(font.m_aGlyphs[200].present, 0) << name;
    EXPECT_EQ(std::string(font.m_szPage),
              std::string(name) + (std::string(name) == "block" ? "_1024.dds" : ".dds"));
  }
}

TEST_F(FontTextTest, BrokenFilesFailTheLoad) {
  std::vector<uint8_t> good = FontMediaBody(Block("x"));
  struct Case {
    const char* name;
    uint32_t version;
    std::vector<uint8_t> body;
  } cases[] = {
      {"empty", 0x10002, {0, 0, 0, 0}},
      {"count_too_big", 0x10002, good},
      {"zero_width", 0x10002, good},
      {"zero_height", 0x10002, good},
      {"tall_line", 0x10002, good},
      {"short", 0x10002, std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"newer_minor", 0x10003, good},
      {"no_page", 0x10002, good},
      {"no_count", 0x10002, {}},
  };
  PatchU32(&cases[1].body, 0, 1000000);
  PatchU32(&cases[2].body, 8, 0);
  PatchU32(&cases[3].body, 12, 0);
  PatchU32(&cases[4].body, 4, 0x80000000u);
  for (const Case& c : cases) {
    WriteStream(m_sMedia + "/" + c.name + ".fnt", c.version, c.body);
    if (std::string(c.name) == "no_page") continue;
    ASSERT_TRUE(FontMediaWrite(Block("pages"), m_sMedia));
    std::string page = m_sMedia + "/" + c.name + "_1024.dds";
    ASSERT_TRUE(test::WriteFile(page, test::ReadFile(m_sMedia + "/pages_1024.dds")));
  }
  FileSystemClear();
  ASSERT_TRUE(FileAddSearchPath(m_sMedia.c_str(), true, false));
  for (const Case& c : cases) {
    EXPECT_EQ(FontFindSet(c.name), nullptr) << c.name;
    EXPECT_FALSE(FontBegin2D(c.name, true)) << c.name;
  }
  // Drawing without a current font does nothing.
  FontRect_t rect = {0, 0, 1, 1};
  FontDrawTextInRect(&rect, 0xFFFFFFFF, "x", 0, 0, 0);
  FontDrawText(0, 0, 0xFFFFFFFF, "x", 0, 0, 0);
  EXPECT_EQ(FontWrapText(rect, "x", nullptr, 0, 0, 0), -1);
}

TEST_F(FontTextTest, AnotherMajorVersionIsTheStreamsFatalError) {
  WriteStream(m_sMedia + "/major.fnt", 0x20000, FontMediaBody(Block("major")));
  FileSystemClear();
  ASSERT_TRUE(FileAddSearchPath(m_sMedia.c_str(), true, false));
  EXPECT_DEATH(FontFindSet("major"), "archive 'major.fnt' is v.2.0");
}

TEST_F(FontTextTest, MarkupIsReadAndNeverPastTheEnd) {
  struct Case {
    const char* text;
    int glyphs;
  } cases[] = {
      {"^900Red ^090green", 9},  // markup draws nothing; the blank is a glyph
      {"^#00FF0080x", 1},
      {"^12x", 4},    // not markup: caret and digits are drawn
      {"50^^%", 4},   // 50^%
      {"^^900x", 1},  // one caret dropped, then markup
      {"^#12", 4},
      {"^9", 2},
      {"^", 1},
      {"a\r\nb", 2},  // CR skipped, LF ends the line
      {"\xC8", 1},    // a code without a glyph draws as a blank
  };
  for (const Case& c : cases) {
    int triangles = Triangles([&] {
      FontRect_t rect = {0, 0, 1, 1};
      FontDrawTextInRect(&rect, 0xFFFFFFFF, c.text, 0, 0, 0);
    });
    EXPECT_EQ(triangles, 2 * c.glyphs) << c.text;
  }
  // With markup off the carets and digits are characters.
  EXPECT_EQ(Triangles([] {
              FontSetMarkupEnabled(false);
              FontDrawText(0, 0, 0xFFFFFFFF, "^900a", 0, 0, 0);
            }),
            10);
}

TEST_F(FontTextTest, MeasuredWidthsAndAlignment) {
  ASSERT_TRUE(FontBegin2D("block", false));
  struct Case {
    const char* text;
    uint32_t flags;
    float kerning;
    FontRect_t expected;
  } cases[] = {
      // "ab": a at 1..7, b at 9..15 pixels; the width is snapped to the middle of its pixel.
      {"ab", 0, 0, {0, 0, Px(15.5f), 8.0f / 768}},
      {"ab", JF_RIGHT, 0, {1 - Px(15.5f), 0, 1, 8.0f / 768}},
      {"ab\nabc", JF_HCENTER, 0, {0.5f - Px(23.5f) / 2, 0, 0.5f + Px(23.5f) / 2, 16.0f / 768}},
      {"ab", JF_BOTTOM, Px(2), {0, 1 - 8.0f / 768, Px(17.5f), 1}},
  };
  for (const Case& c : cases) {
    FontRect_t rect = {0, 0, 1, 1};
    FontDrawTextInRect(&rect, 0xFFFFFFFF, c.text, c.flags | JF_MEASURE, c.kerning, 0);
    EXPECT_NEAR(rect.x0, c.expected.x0, 1e-6) << c.text << " " << c.flags;
    EXPECT_NEAR(rect.y0, c.expected.y0, 1e-6) << c.text << " " << c.flags;
    EXPECT_NEAR(rect.x1, c.expected.x1, 1e-6) << c.text << " " << c.flags;
    EXPECT_NEAR(rect.y1, c.expected.y1, 1e-6) << c.text << " " << c.flags;
  }
  FontEnd2D();
}

TEST_F(FontTextTest, WrapBreaksAtTheWidth) {
  ASSERT_TRUE(FontBegin2D("block", false));
  struct Case {
    const char* text;
    float widthPx;
    const char* wrapped;
    int breaks;
  } cases[] = {
      {"aa bb cc", 40, "aa bb\ncc", 1},
      {"  aa   bb\ncc", 200, "aa bb\ncc", 1},
      {"aaaaaaaaaa bb", 40, "aaaaaaaaaa\nbb", 1},  // a word longer than the line stays whole
      {"aa\tbb\r\ncc dd", 30, "aa\nbb\ncc\ndd", 3},
      {"", 40, "", 0},
  };
  for (const Case& c : cases) {
    char out[64];
    EXPECT_EQ(FontWrapText({0, 0, Px(c.widthPx), 1}, c.text, out, sizeof(out), 0, 0), c.breaks) << c.text;
    EXPECT_STREQ(out, c.wrapped) << c.text;
  }
  // The capacity bounds the output.
  char small[4];
  FontWrapText({0, 0, 1, 1}, "abcdefgh", small, sizeof(small), 0, 0);
  EXPECT_STREQ(small, "abc");
  FontEnd2D();
}

TEST_F(FontTextTest, ThePenStopsAtTwiceTheScreenWidthAndClipsToTheRectangle) {
  std::string longText(400, 'x');
  // The pen starts half a pixel left of 0 and moves 8 pixels a glyph: the 257th passes 2048.
  EXPECT_EQ(Triangles([&] { FontDrawText(0, 0, 0xFFFFFFFF, longText.c_str(), 0, 0, 0); }), 2 * 257);
  // Glyphs wholly outside the rectangle (widened by a pixel) are skipped; without clipping they
  // are drawn.
  EXPECT_EQ(Triangles([] {
              FontRect_t rect = {0, 0, Px(20), 1};
              FontDrawTextInRect(&rect, 0xFFFFFFFF, "abcdef", 0, 0, 0);
            }),
            2 * 3);
  EXPECT_EQ(Triangles([] {
              FontRect_t rect = {0, 0, Px(20), 1};
              FontDrawTextInRect(&rect, 0xFFFFFFFF, "abcdef", JF_NOCLIP, 0, 0);
            }),
            2 * 6);
  // Justified lines without blanks, or with no spare pixels, are not spread (and do not divide).
  EXPECT_EQ(Triangles([] {
              FontRect_t rect = {0, 0, Px(20), 1};
              FontDrawTextInRect(&rect, 0xFFFFFFFF, "abcdefgh ij k", JF_FONTBREAK | JF_JUSTIFY | JF_NOCLIP, 0,
                                 0);
            }),
            2 * 11);  // "abcdefgh", "ij", "k": the blanks became line breaks
}

TEST_F(FontTextTest, TheMarkBoxOfACharacter) {
  ASSERT_TRUE(FontBegin2D("block", true));
  FontSetMarkIndex(1);
  FontDrawText(0, 0, 0xFFFFFFFF, "abc", 0, Px(1), Px(2));
  FontRect_t mark = FontGetMarkRect();
  // The pen starts at -0.5 pixels (0 snaps to the negative side): "a" spans 0.5..6.5 and the pen
  // moves on to 8.5; "b" records from there less the kerning to its box end plus its lead-out.
  EXPECT_NEAR(mark.x0 * 1024, 7.5f, 0.01);
  EXPECT_NEAR(mark.x1 * 1024, 16.5f, 0.01);
  EXPECT_NEAR(mark.y0, -Px(2), 1e-6);
  // Settings go back after the line: the next line marks its last character.
  FontDrawText(0, 0, 0xFFFFFFFF, "ab", 0, 0, 0);
  EXPECT_NEAR(FontGetMarkRect().x1 * 1024, 15.5f, 0.01);
  FontEnd2D();
}

// A plain line (no markup, CR, spread or mark inside it) takes a shorter loop than a line with a
// mark: both draw the same vertices bit for bit and record the same mark box for the last
// character, snapped or not, with glyphs of lead-ins and lead-outs of either sign, codes without a glyph,
// kerning, the clip crossing glyphs and the pen limit.
TEST_F(FontTextTest, APlainLineDrawsTheVerticesOfALineWithAMark) {
  Font_c varied;
  varied.m_iLineHeight = 13;
  for (int c = 0; c < 256; ++c)
    if (c % 7 != 3)
      varied.m_aGlyphs[c] = {static_cast<uint16_t>(c * 9 % 256), static_cast<uint16_t>(c / 16 * 13),
                             static_cast<int8_t>(c % 5 - 2),     static_cast<uint8_t>(c % 11 + 1),
                             static_cast<int8_t>(c % 3 - 1),     1};
  FontSetLoaded("varied", &varied);
  const std::string sentence = "The quick brown fox jumps over the lazy dog, 0123456789 times \xC8";
  const std::string longText(300, 'x');
  struct Case {
    const std::string* text;
    uint32_t flags;
    float kerning;
    FontRect_t rect;
    bool fits;  // the pen limit lets the last character through
    bool snap = true;
  } cases[] = {
      {&sentence, 0, 0.0f, {0.05f, 0.1f, 0.95f, 0.2f}, true},
      {&sentence, JF_RIGHT, Px(0.37f), {0.05f, 0.1f, 0.95f, 0.2f}, true},
      {&sentence, JF_HCENTER | JF_VCENTER, -Px(1.3f), {0.0f, 0.0f, 1.0f, 1.0f}, true},
      {&sentence, 0, 0.0f, {0.2f, 0.1f, 0.4f, 0.2f}, true},               // glyphs cut at both sides
      {&sentence, JF_NOCLIP, Px(2.0f), {-0.3f, 0.5f, 0.4f, 0.6f}, true},  // starting left of the screen
      {&longText, JF_NOCLIP, 0.0f, {0.0f, 0.0f, 1.0f, 1.0f}, false},
      {&sentence, 0, 0.0001234f, {0.0537f, 0.1f, 0.95f, 0.2f}, true, false},  // unsnapped sums
  };
  for (const char* font : {"block", "varied"})
    for (const Case& c : cases) {
      const int last = static_cast<int>(c.text->size()) - 1;
      FontRect_t plainMark, markedMark;
      const std::vector<DrawVertex_t> plain = Vertices(
          font,
          [&] {
            FontRect_t rect = c.rect;
            FontSetSnapping(c.snap);
            FontDrawTextInRect(&rect, 0x80FF4020u, c.text->c_str(), c.flags, c.kerning, Px(1));
          },
          &plainMark);
      const std::vector<DrawVertex_t> marked = Vertices(
          font,
          [&] {
            FontRect_t rect = c.rect;
            FontSetMarkIndex(last);
            FontSetSnapping(c.snap);
            FontDrawTextInRect(&rect, 0x80FF4020u, c.text->c_str(), c.flags, c.kerning, Px(1));
          },
          &markedMark);
      const std::string what = std::string(font) + " " + *c.text + " " + std::to_string(c.flags);
      ASSERT_FALSE(plain.empty()) << what;
      ASSERT_EQ(plain.size(), marked.size()) << what;
      EXPECT_EQ(std::memcmp(plain.data(), marked.data(), plain.size() * sizeof(DrawVertex_t)), 0) << what;
      if (c.fits) {
        EXPECT_EQ(std::memcmp(&plainMark, &markedMark, sizeof(FontRect_t)), 0) << what;
      }
    }
  FontSetLoaded("varied", nullptr);
}

TEST_F(FontTextTest, ABareBeginInsideASectionGivesTheOuterFontBack) {
  ASSERT_TRUE(FontBegin2D("block", true));
  Font_c* outer = FontGetCurrent();
  ASSERT_TRUE(FontBegin2D("sizes", false));
  EXPECT_NE(FontGetCurrent(), outer);
  FontEnd2D();
  EXPECT_EQ(FontGetCurrent(), outer);
  EXPECT_NE(DrawGetOpenPrimitive(), DRAW_NO_PRIMITIVE);  // the section stays open
  FontEnd2D();
  EXPECT_EQ(FontGetCurrent(), nullptr);
  EXPECT_EQ(DrawGetOpenPrimitive(), DRAW_NO_SECTION);
}

TEST_F(FontTextTest, JustifyWithoutWrapIsFatal) {
  ASSERT_TRUE(FontBegin2D("block", false));
  FontRect_t rect = {0, 0, 1, 1};
  EXPECT_DEATH(FontDrawTextInRect(&rect, 0xFFFFFFFF, "a b", JF_JUSTIFY, 0, 0),
               "FontDraw\\(\\): JF_JUSTIFY is not supported \\(yet\\) without JF_FONTBREAK");
  FontEnd2D();
}

TEST_F(FontTextTest, ProjectedPoints) {
  float x = 0, y = 0;
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  m._43 = 0.5f;  // depth 0.5
  EXPECT_TRUE(FontProjectPoint(&m._11, 0.5f, -0.5f, &x, &y));
  EXPECT_FLOAT_EQ(x, 0.75f);
  EXPECT_FLOAT_EQ(y, 0.75f);
  m._43 = 1.0f;  // on the far plane
  EXPECT_FALSE(FontProjectPoint(&m._11, 0, 0, &x, &y));
  m._44 = 0.0f;
  m._43 = 0.0f;
  EXPECT_FALSE(FontProjectPoint(&m._11, 0, 0, &x, &y));  // w = 0
}

TEST_F(FontTextTest, AFullCacheFailsTheBeginAndKeepsNothing) {
  FontMediaSpec_t spec = Block("");
  spec.uPageEdge = 16;
  for (int i = 0; i < kFontCacheSize + 1; ++i) {
    spec.sName = "f" + std::to_string(i);
    ASSERT_TRUE(FontMediaWrite(spec, m_sMedia));
  }
  FileSystemClear();
  ASSERT_TRUE(FileAddSearchPath(m_sMedia.c_str(), true, false));
  int loaded = 0;
  for (int i = 0; i < kFontCacheSize + 1; ++i) {
    std::string name = "f" + std::to_string(i);
    if (!FontBegin2D(name.c_str(), false)) break;
    FontEnd2D();
    ++loaded;
  }
  EXPECT_LE(loaded, kFontCacheSize);
  EXPECT_GT(loaded, 100);
}
}  // namespace
