// Font.cpp -- a font size's page, its text block height and the pixel snap of text positions.
#include "ui/Font.h"

#include "HXRender/rmode.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rmode_textures.h"
#include "core/FloatToInt.h"

uint8_t g_bFontSnapToPixel = 0;

float Font_c::GetTextHeight(const char* text, float lineSpacing) const {
  int lines = 1;
  for (const char* p = text; *p; ++p)
    if (*p == '\n') ++lines;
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
  if (m_pPage || !m_szPage[0]) return;
  m_pPage = RenderTextureLoadNamed(m_szPage, D3DPOOL_MANAGED);
}

void Font_c::ReleaseResources() {
  if (m_pPage) m_pPage->Release();
  m_pPage = nullptr;
}
