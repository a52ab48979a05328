// Font.h -- a loaded font, the text measures of the font code and the pixel snap of text.
#pragma once
#include <cstdint>

class Font_c {
 public:
  // The height of the whole text block in screen-height units: every line feed starts a line,
  // and the line spacing (screen-height units) stands between lines.
  float GetTextHeight(const char* text, float lineSpacing) const;

  int32_t m_iLineHeight = 0;             // font pixels from one line to the next
  float m_fPixelScaleY = 1.0f / 768.0f;  // fraction of the screen height per font pixel
};

// The font code's switch for snapping text positions to pixel middles: off until the font
// module starts, on from then on. Shared by all fonts.
extern uint8_t g_bFontSnapToPixel;

// Moves a text position (screen units, in place) to the middle of its screen pixel while the
// switch is on; leaves it untouched when the switch is off or no video mode exists.
void FontSnapToPixel(float* x, float* y);
