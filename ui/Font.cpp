// Font.cpp -- a font size's page, its text block height and the pixel snap of text positions.
#include "ui/Font.h"

#include <bit>

#include "HXRender/rmode.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rmode_textures.h"
#include "core/FloatToInt.h"

// Turns a font's pixel measures into screen fractions and texture coordinates, and holds its page
// texture. LoadPage fetches the texture and ReleaseResources, which the destructor also runs,
// gives it up. GlyphQuads keeps its table until one of its four inputs changes or ForgetGlyphQuads
// is called. The snap uses no font, only the global switch and the video mode's size.
uint8_t g_bFontSnapToPixel = 0;

float Font_c::GetTextHeight(const char* text, float lineSpacing) const {
  int lines = 1;
  for (const char* p = text; *p; ++p)
    if (*p == '\n') ++lines;
  // Spacing is added per line, then taken off once: two lines of 0.03 with spacing 0.01 give 0.07.
  // Empty text counts as one line.
  double height = (static_cast<double>(m_iLineHeight) * m_fPixelScaleY + lineSpacing) * lines - lineSpacing;
  return static_cast<float>(height);
}

void FontSnapToPixel(float* x, float* y) {
  if (!g_bFontSnapToPixel) return;
  // Without a device there are no pixels to snap to.
  const RenderVideoMode_t* mode = RenderGetVideoMode();
  if (!mode) return;
  *x = FontSnapCoordinate(*x, static_cast<float>(mode->m_iWidth));
  *y = FontSnapCoordinate(*y, static_cast<float>(mode->m_iHeight));
}

Font_c::~Font_c() { ReleaseResources(); }

void Font_c::LoadPage() {
  // While the pointer is null, each call with a page name tries again.
  if (m_pPage || !m_szPage[0]) return;
  m_pPage = RenderTextureLoadNamed(m_szPage, D3DPOOL_MANAGED);
}

const FontGlyphQuad_t* Font_c::GlyphQuads(float pageWidth, float pageHeight) {
  // Comparing floats as bits makes any change of value count, however small.
  const uint32_t key[4] = {std::bit_cast<uint32_t>(m_fPixelScaleX), static_cast<uint32_t>(m_iLineHeight),
                           std::bit_cast<uint32_t>(pageWidth), std::bit_cast<uint32_t>(pageHeight)};
  if (m_bQuadsMade && key[0] == m_auQuadsKey[0] && key[1] == m_auQuadsKey[1] && key[2] == m_auQuadsKey[2] &&
      key[3] == m_auQuadsKey[3])
    return m_aQuads;
  // The numbers the drawing worked out per glyph, in the same float operations.
  const float texelU = 1.0f / pageWidth, texelV = 1.0f / pageHeight;
  const float lineV = m_iLineHeight * texelV;
  for (int code = 0; code < 256; ++code) {
    const FontGlyph_t& g =
        m_aGlyphs[code].present ? m_aGlyphs[code] : m_aGlyphs[static_cast<unsigned char>(' ')];
    FontGlyphQuad_t& quad = m_aQuads[code];
    quad.m_fLead = g.a * m_fPixelScaleX;
    quad.m_fWidth = g.b * m_fPixelScaleX;
    quad.m_fTrail = g.c * m_fPixelScaleX;
    quad.m_fU0 = g.x * texelU;
    quad.m_fV0 = g.y * texelV;
    quad.m_fU1 = quad.m_fU0 + g.b * texelU;
    // Glyphs store no height, so each box is one line height tall.
    quad.m_fV1 = quad.m_fV0 + lineV;
  }
  for (int i = 0; i < 4; ++i) m_auQuadsKey[i] = key[i];
  m_bQuadsMade = true;
  return m_aQuads;
}

void Font_c::ReleaseResources() {
  if (m_pPage) m_pPage->Release();
  // Clearing the pointer prevents a second Release from the destructor and lets LoadPage fetch the
  // page again.
  m_pPage = nullptr;
}
