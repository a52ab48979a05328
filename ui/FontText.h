// FontText.h -- the loaded fonts by name and 2D text with the current font.
//
// The font module enters each font it loads under its name; FontBegin2D (declared with the
// render layer's movie services, HXRender/FMVServices.h) makes one current until FontEnd2D.
// Text is handed to the text observer, which tests install; glyphs are not drawn yet. Main thread
// only.
#pragma once
#include <cstdint>

#include "ui/Font.h"

// Enters (or, with null, removes) the font under the name; the font stays the caller's.
void FontSetLoaded(const char* name, Font_c* font);
Font_c* FontFindLoaded(const char* name);
// The font FontBegin2D made current, or null.
Font_c* FontGetCurrent();
const char* FontGetCurrentName();

// For tests: sees every text drawn with a current font.
using FontTextObserver_t = void (*)(const char* font, float left, float top, float right, float bottom,
                                    uint32_t color, const char* text, uint32_t justification, float kerning,
                                    float lineSpacing);
void FontSetTextObserver(FontTextObserver_t observer);
