// FontRaster.cpp -- the font rasteriser over FreeType.
#include "platform/font/FontRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <cstring>

struct FontRasterFace_t {
  FT_Library m_Library = nullptr;
  FT_Face m_Face = nullptr;
  std::vector<uint8_t> m_Bytes;  // FreeType reads the face from these while it is open
  bool m_bSized = false;
};

namespace {
// 26.6 fixed point to whole pixels, rounded up for extents so lines hold their glyphs.
int CeilPixels(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }
int RoundPixels(FT_Pos value) { return static_cast<int>((value + 32) >> 6); }

bool SelectNearestStrike(FT_Face face, int pixels) {
  if (face->num_fixed_sizes <= 0 || !face->available_sizes) return false;
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < face->num_fixed_sizes; ++i) {
    long distance = std::labs(static_cast<long>(face->available_sizes[i].height) - pixels);
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return FT_Select_Size(face, best) == 0;
}
}  // namespace

FontRasterFace_t* FontRasterOpen(const uint8_t* bytes, size_t size) {
  if (!bytes || size == 0 || size > 0x7FFFFFFFu) return nullptr;
  auto* face = new FontRasterFace_t;
  face->m_Bytes.assign(bytes, bytes + size);
  if (FT_Init_FreeType(&face->m_Library) != 0) {
    face->m_Library = nullptr;
    FontRasterClose(face);
    return nullptr;
  }
  if (FT_New_Memory_Face(face->m_Library, face->m_Bytes.data(), static_cast<FT_Long>(size), 0,
                         &face->m_Face) != 0) {
    face->m_Face = nullptr;
    FontRasterClose(face);
    return nullptr;
  }
  return face;
}

void FontRasterClose(FontRasterFace_t* face) {
  if (!face) return;
  if (face->m_Face) FT_Done_Face(face->m_Face);
  if (face->m_Library) FT_Done_FreeType(face->m_Library);
  delete face;
}

bool FontRasterSetPixelHeight(FontRasterFace_t* face, int pixels) {
  if (!face || pixels < 1 || pixels > kFontRasterMaxGlyphEdge) return false;
  face->m_bSized = FT_IS_SCALABLE(face->m_Face)
                       ? FT_Set_Pixel_Sizes(face->m_Face, 0, static_cast<FT_UInt>(pixels)) == 0
                       : SelectNearestStrike(face->m_Face, pixels);
  return face->m_bSized;
}

bool FontRasterGetMetrics(FontRasterFace_t* face, FontRasterMetrics_t* metrics) {
  if (!face || !face->m_bSized || !metrics) return false;
  const FT_Size_Metrics& size = face->m_Face->size->metrics;
  int ascender = CeilPixels(size.ascender);
  int descender = CeilPixels(-size.descender);
  int height = CeilPixels(size.height);
  if (ascender < 0 || descender < 0 || ascender > kFontRasterMaxGlyphEdge ||
      descender > kFontRasterMaxGlyphEdge)
    return false;
  metrics->m_iAscender = ascender;
  metrics->m_iDescender = descender;
  metrics->m_iLineHeight =
      height > ascender + descender && height <= 2 * kFontRasterMaxGlyphEdge ? height : ascender + descender;
  return true;
}

bool FontRasterRender(FontRasterFace_t* face, uint32_t codePoint, FontRasterGlyph_t* glyph) {
  if (!face || !face->m_bSized || !glyph) return false;
  FT_UInt index = FT_Get_Char_Index(face->m_Face, codePoint);
  if (index == 0) return false;
  if (FT_Load_Glyph(face->m_Face, index, FT_LOAD_DEFAULT) != 0) return false;
  FT_GlyphSlot slot = face->m_Face->glyph;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.width > static_cast<unsigned>(kFontRasterMaxGlyphEdge) ||
      bitmap.rows > static_cast<unsigned>(kFontRasterMaxGlyphEdge))
    return false;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return false;
  if (!bitmap.buffer && bitmap.width && bitmap.rows) return false;
  if (slot->bitmap_left < -kFontRasterMaxGlyphEdge || slot->bitmap_left > kFontRasterMaxGlyphEdge ||
      slot->bitmap_top < -kFontRasterMaxGlyphEdge || slot->bitmap_top > kFontRasterMaxGlyphEdge)
    return false;
  long advance = slot->advance.x;
  if (advance < 0 || advance > (static_cast<long>(kFontRasterMaxGlyphEdge) << 6)) return false;
  glyph->m_iWidth = static_cast<int>(bitmap.width);
  glyph->m_iHeight = static_cast<int>(bitmap.rows);
  glyph->m_iBearingX = slot->bitmap_left;
  glyph->m_iTop = slot->bitmap_top;
  glyph->m_iAdvance = RoundPixels(advance);
  glyph->m_Coverage.assign(static_cast<size_t>(glyph->m_iWidth) * glyph->m_iHeight, 0);
  int grays = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 1;
  for (int y = 0; y < glyph->m_iHeight; ++y) {
    // A negative pitch stores the rows bottom first; the pitch always steps one row down.
    ptrdiff_t top = bitmap.pitch < 0 ? -static_cast<ptrdiff_t>(bitmap.pitch) * (glyph->m_iHeight - 1) : 0;
    const unsigned char* row = bitmap.buffer + top + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    uint8_t* out = glyph->m_Coverage.data() + static_cast<size_t>(y) * glyph->m_iWidth;
    for (int x = 0; x < glyph->m_iWidth; ++x) {
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
        out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      else if (grays >= 255)
        out[x] = row[x];
      else  // fewer grey levels: spread them over 0..255
        out[x] = static_cast<uint8_t>(std::min(255, row[x] * 255 / grays));
    }
  }
  return true;
}
