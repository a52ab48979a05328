// FontText.h -- text drawing with the bitmap fonts: the current font, "^" colour markup, text at
// a point or in a rectangle (alignment, word wrap, justification, clipping, measurement), and the
// settings of the next drawn line.
//
// FontBegin2D makes a font current (loading it on first use) and, with its states, opens one
// immediate-mode section and triangle list that every glyph until FontEnd2D goes into; the render
// layer declares those calls (HXRender/FMVServices.h) for its movie subtitles. A FontBegin2D
// without states inside an open section (a widget measuring while drawing) changes only the
// current font; its FontEnd2D gives the outer font back and keeps the section open. Positions are
// screen fractions. Main thread only.
#pragma once
#include <cstdint>

#include "HXRender/FMVServices.h"
#include "ui/Font.h"

class Font_c;

// "courier_new" with its states and point sampling.
bool FontBeginDefault();
// Draws at a point: the block's top at y (or its bottom, or middle), each line at x (or ending
// there, or centred on it). Nothing without a current font or text.
void FontDrawText(float x, float y, uint32_t argb, const char* text, uint32_t flags, float kerning,
                  float lineSpacing);
// Formats up to 4095 characters and draws them as FontDrawText with flags 0.
void FontPrintf(float x, float y, uint32_t argb, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// Rewrites the text into out (capacity bytes, always terminated) so that each line fits the
// rectangle's width; the number of line breaks in out, or -1 without a current font.
int FontWrapText(const FontRect_t& rect, const char* text, char* out, int capacity, float kerning,
                 float lineSpacing);
// (x, y, 0, 1) through the matrix, divided by w: true, with screen fractions out, when the depth
// lies strictly between 0 and 1; false for w = 0.
bool FontProjectPoint(const float* matrix4x4, float x, float y, float* outX, float* outY);

// Settings of the next drawn line; each drawn line puts them back to offset 0, markup on, mark
// index -1 and snapping on.
void FontSetLineOffset(float dx);
void FontSetMarkupEnabled(bool on);
void FontSetMarkIndex(int index);
void FontSetSnapping(bool on);
FontRect_t FontGetMarkRect();

Font_c* FontGetCurrent();

// For tests: enters (or, with null, removes) a font that FontBegin2D finds under the name before
// any file; the font stays the caller's.
void FontSetLoaded(const char* name, Font_c* font);
// For tests: sees every text FontDrawTextInRect is given with a current font.
using FontTextObserver_t = void (*)(const char* font, float left, float top, float right, float bottom,
                                    uint32_t color, const char* text, uint32_t justification, float kerning,
                                    float lineSpacing);
void FontSetTextObserver(FontTextObserver_t observer);
