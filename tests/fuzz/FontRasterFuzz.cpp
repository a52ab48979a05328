// FontRasterFuzz.cpp -- fuzz target: any bytes as a font file through the rasteriser, at two
// sizes, every character the font writer draws rendered and checked against its stated size.
#include <cstdint>
#include <cstdlib>

#include "platform/font/FontRaster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FontRasterFace_t* face = FontRasterOpen(data, size);
  if (!face) return 0;
  for (int pixels : {8, 13}) {
    FontRasterMetrics_t metrics;
    if (!FontRasterSetPixelHeight(face, pixels) || !FontRasterGetMetrics(face, &metrics)) continue;
    if (metrics.m_iLineHeight < metrics.m_iAscender + metrics.m_iDescender) std::abort();
    for (uint32_t code = 32; code < 256; ++code) {
      FontRasterGlyph_t glyph;
      if (!FontRasterRender(face, code, &glyph)) continue;
      if (glyph.m_iWidth < 0 || glyph.m_iHeight < 0 || glyph.m_iWidth > kFontRasterMaxGlyphEdge ||
          glyph.m_iHeight > kFontRasterMaxGlyphEdge ||
          glyph.m_Coverage.size() != static_cast<size_t>(glyph.m_iWidth) * glyph.m_iHeight)
        std::abort();
    }
  }
  FontRasterClose(face);
  return 0;
}
