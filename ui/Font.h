// Font.h -- one size of a bitmap font: 256 glyph boxes on a texture page, designed for one screen
// resolution; the text measures of the font code and the pixel snap of text.
//
// A ".fnt" file holds one or more sizes (a font set, ModuleFont.h). The page file is resolved at
// load; its texture is made the first time the size is selected and lives until the font's
// ReleaseResources or its end. Main thread only.
#pragma once
#include <cstdint>

#include "core/FloatToInt.h"

class File_c;
class RenderTextureObject_c;

struct FontGlyph_t {
  uint16_t x, y;    // top-left corner on the page, pixels
  int8_t a;         // lead-in
  uint8_t b;        // box width
  int8_t c;         // lead-out
  uint8_t present;  // any of a, b, c non-zero
};

// A glyph as the drawing loop reads it: lead-in, box width and lead-out in screen fractions (the
// font pixels times the horizontal scale) and its box on the page in texture coordinates. A code
// without a glyph holds the blank's numbers.
struct FontGlyphQuad_t {
  float m_fLead, m_fWidth, m_fTrail;
  float m_fU0, m_fV0, m_fU1, m_fV1;
};

class Font_c {
 public:
  Font_c() = default;
  ~Font_c();
  Font_c(const Font_c&) = delete;
  Font_c& operator=(const Font_c&) = delete;

  // The height of the whole text block in screen-height units: every line feed starts a line,
  // and the line spacing (screen-height units) stands between lines.
  float GetTextHeight(const char* text, float lineSpacing) const;
  // Makes the page texture from the page file when there is none yet.
  void LoadPage();
  void ReleaseResources();
  // Every code's FontGlyphQuad_t for the current horizontal scale, line height and a page of the
  // given size in texels; worked out again when one of them changed or after ForgetGlyphQuads.
  const FontGlyphQuad_t* GlyphQuads(float pageWidth, float pageHeight);
  // The glyph table changed: the next GlyphQuads works the quads out again.
  void ForgetGlyphQuads() { m_bQuadsMade = false; }

  float m_fScreenWidth = 1024.0f, m_fScreenHeight = 768.0f;
  FontGlyph_t m_aGlyphs[256] = {};
  int32_t m_iLineHeight = 0;              // font pixels from one line to the next
  float m_fPixelScaleX = 1.0f / 1024.0f;  // fraction of the screen width per font pixel
  float m_fPixelScaleY = 1.0f / 768.0f;   // fraction of the screen height per font pixel
  uint32_t m_uRefWidth = 0xFFFFFFFFu, m_uRefHeight = 0xFFFFFFFFu;
  float m_fExtraSpacing = 0.0f;
  char m_szPage[256] = "";  // the page's texture name
  RenderTextureObject_c* m_pPage = nullptr;

 private:
  FontGlyphQuad_t m_aQuads[256] = {};
  // What the quads were worked out for, as bits: scale, line height, page width and height.
  uint32_t m_auQuadsKey[4] = {};
  bool m_bQuadsMade = false;
};

// The font code's switch for snapping text positions to pixel middles: off until the font
// module starts, on from then on. Shared by all fonts.
extern uint8_t g_bFontSnapToPixel;

// Moves a text position (screen units, in place) to the middle of its screen pixel while the
// switch is on; leaves it untouched when the switch is off or no video mode exists.
void FontSnapToPixel(float* x, float* y);
// One coordinate of FontSnapToPixel on a screen side of the given pixels, for a caller that looked
// the mode up once for many positions: a positive coordinate lands on the middle of the pixel that
// holds it; zero and negative ones half a pixel beyond their truncated index, on their own side.
inline float FontSnapCoordinate(float coordinate, float pixels) {
  const double half = coordinate > 0.0f ? 0.5 : -0.5;
  const int32_t pixel = DoubleToInt(static_cast<double>(coordinate) * pixels);
  return static_cast<float>((pixel + half) / pixels);
}

// FontSnapCoordinate's values, bit for bit, from a table of the first 8192 pixels to each side of
// zero, worked out again whenever the side length changes; other coordinates take the routine.
class FontSnapTable_c {
 public:
  float Snap(float coordinate, float pixels) {
    Prepare(pixels);
    return SnapPrepared(coordinate);
  }
  // Makes the table hold the side of the given pixels; SnapPrepared then snaps on that side, so a
  // line of many positions checks the side once.
  void Prepare(float pixels) {
    if (!m_bBuilt || pixels != m_fPixels) Build(pixels);
  }
  float SnapPrepared(float coordinate) const {
    const int32_t pixel = DoubleToInt(static_cast<double>(coordinate) * m_fPixels);
    // Unsigned compares take both bounds of a side at once (the most negative index fails both).
    if (coordinate > 0.0f) {
      if (static_cast<uint32_t>(pixel) < static_cast<uint32_t>(kSpan)) return m_afAbove[pixel];
    } else if (0u - static_cast<uint32_t>(pixel) < static_cast<uint32_t>(kSpan)) {
      return m_afBelow[0u - static_cast<uint32_t>(pixel)];
    }
    return FontSnapCoordinate(coordinate, m_fPixels);
  }

 private:
  static constexpr int32_t kSpan = 8192;
  void Build(float pixels) {
    m_fPixels = pixels;
    m_bBuilt = true;
    for (int32_t pixel = 0; pixel < kSpan; ++pixel) {
      m_afAbove[pixel] = static_cast<float>((pixel + 0.5) / pixels);
      m_afBelow[pixel] = static_cast<float>((-pixel - 0.5) / pixels);
    }
  }
  bool m_bBuilt = false;
  float m_fPixels = 0.0f;
  float m_afAbove[kSpan] = {};
  float m_afBelow[kSpan] = {};  // by the negated pixel index
};
