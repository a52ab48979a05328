// FontRaster.h -- font files (TrueType, OpenType, BDF and the other kinds FreeType reads) turned
// into glyph coverage maps at a pixel size, for the tools that make the game's bitmap fonts.
//
// A face owns a copy of the file's bytes. Every call refuses what it cannot do (a file that is no
// font, a size the face has no strike for, a code without a glyph, a glyph too large to be one)
// by returning false or null; nothing here ends the program. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct FontRasterFace_t;

// Line measures of the face at its current size, in whole pixels (descender below the baseline,
// as a positive number).
struct FontRasterMetrics_t {
  int m_iAscender = 0;
  int m_iDescender = 0;
  int m_iLineHeight = 0;
};

// One rendered glyph: its coverage map (0 none .. 255 full, rows top first) and where it stands
// against the pen: left bearing, the rows above the baseline and the advance, in pixels.
struct FontRasterGlyph_t {
  int m_iWidth = 0, m_iHeight = 0;
  int m_iBearingX = 0, m_iTop = 0, m_iAdvance = 0;
  std::vector<uint8_t> m_Coverage;
};

// The largest glyph map FontRasterRender gives (either side, pixels).
constexpr int kFontRasterMaxGlyphEdge = 512;

// Null when the bytes are not a font FreeType reads (the first face of a collection is taken).
FontRasterFace_t* FontRasterOpen(const uint8_t* bytes, size_t size);
void FontRasterClose(FontRasterFace_t* face);
// Scalable faces take any size from 1 to 512 pixels; bitmap faces take their strike nearest to it.
bool FontRasterSetPixelHeight(FontRasterFace_t* face, int pixels);
bool FontRasterGetMetrics(FontRasterFace_t* face, FontRasterMetrics_t* metrics);
// The glyph of a Unicode code point, anti-aliased; false when the face has none for it.
bool FontRasterRender(FontRasterFace_t* face, uint32_t codePoint, FontRasterGlyph_t* glyph);
