// FMVServices.h -- what the movie player asks of the layers above the render layer, which define
// these: the input module (the poll and this frame's keys and buttons), the render module (its
// update) and the font code (2D text).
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

// Makes the named font current (false when no font of that name is loaded); with the 2D set-up
// also the screen as 0..1 in x and y and the text blend states.
bool FontBegin2D(const char* font, bool setup2D);
// Draws the text with the current font inside the rectangle (screen units); justification:
// horizontal 0 left, 1 centre, 2 right; vertical 0 top, 8 bottom; 16 breaks lines to fit.
void FontDrawTextInRect(float left, float top, float right, float bottom, uint32_t color, const char* text,
                        uint32_t justification, float kerning, float lineSpacing);
// No current font; the states FontBegin2D set are restored.
void FontEnd2D();

constexpr uint32_t JF_FONTBREAK = 16;
