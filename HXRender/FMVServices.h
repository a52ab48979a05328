// FMVServices.h -- what the movie player asks of the layers above the render layer, which define
// these: the input module (the poll and this frame's keys and buttons), the render module (its
// update) and the font code (2D text).
// Entry points: InputPollDevices, InputGetKeyEvents, InputGetMouseButtonMask, RenderModuleUpdate,
//   FontBegin2D, FontDrawTextInRect, FontEnd2D.
#pragma once
#include <cstdint>

// Polls the current mouse and keyboard, each when present.
void InputPollDevices();
// This frame's key events of the current keyboard, ended by 0 (bit 15 set when the key went
// down, the low byte the key code); an empty list without a keyboard.
const uint16_t* InputGetKeyEvents();
// The buttons of the current mouse held down (bit i for button i); 0 without a mouse.
uint32_t InputGetMouseButtonMask();

// Advances the render clock and the render module's per-frame work by the seconds.
void RenderModuleUpdate(double seconds);

// A rectangle in screen fractions.
struct FontRect_t {
  float x0, y0, x1, y1;
};

// Makes the named font current, loading it on first use (false when it cannot be loaded); with
// its states also the screen as 0..1 in x and y, the text blend states and one open triangle list
// for every glyph until FontEnd2D.
bool FontBegin2D(const char* font, bool setStates);
// Draws the text with the current font inside the rectangle (screen fractions) as the flags say;
// with JF_MEASURE nothing is drawn and the rectangle becomes the text's bounding box.
void FontDrawTextInRect(FontRect_t* rect, uint32_t argb, const char* text, uint32_t flags, float kerning,
                        float lineSpacing);
// No current font; the states FontBegin2D set are restored.
void FontEnd2D();

constexpr uint32_t JF_HCENTER = 0x1;       // each line centred on the rectangle's middle
constexpr uint32_t JF_RIGHT = 0x2;         // each line's end on the right edge
constexpr uint32_t JF_VCENTER = 0x4;       // the block centred vertically
constexpr uint32_t JF_BOTTOM = 0x8;        // the block's bottom on the bottom edge
constexpr uint32_t JF_FONTBREAK = 0x10;    // word wrap at the rectangle's width
constexpr uint32_t JF_NOCLIP = 0x100;      // glyphs not clipped to the rectangle
constexpr uint32_t JF_MEASURE = 0x400;     // nothing drawn; the rectangle becomes the text's box
constexpr uint32_t JF_JUSTIFY = 0x400000;  // wrapped lines spread over their blanks
