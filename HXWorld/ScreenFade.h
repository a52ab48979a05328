// ScreenFade.h -- the full-screen fade towards a colour and the two black cinema bars.
//
// Game flow, timed screen effects and cutscene cameras start them; they advance once per game
// tick (ScreenFadeUpdate) and are drawn last in every world frame, over everything else. A
// request with a positive duration moves its value linearly over that many seconds, one without
// jumps, and a repeated request towards the same target keeps a running move that ends sooner.
// Cinema bars nest: every show is counted and the bars retract with the last hide. Process-wide
// state, main thread only; nothing is saved.
#pragma once
#include <cstdint>

// Fades the opacity (0 .. 1) to the target over the duration in seconds, in the colour's RGB.
void ScreenFadeTo(uint32_t colour, float target, double duration);
float ScreenFadeGetOpacity();
// A height above 0 counts one more show and moves each bar to that fraction of the screen
// height; 0 or less counts one show less and, once none is left, retracts the bars.
void LetterboxShow(float height, double duration);
float LetterboxGetHeight();
// Moves the fade, then the bars, on by dt seconds.
void ScreenFadeUpdate(double dt);
// The screen's tint (a colour packed as alpha, red, green, blue bytes, laid over the world with
// its alpha) and its second colour effect (a value), each moved over the seconds (at once when
// not positive). Both start transparent black and 0.
void ScreenSetTint(uint32_t colour, double seconds);
uint32_t ScreenGetTint();
void ScreenSetColourEffect(float value, double seconds);
float ScreenGetColourEffect();
// Moves the tint and the colour effect on by dt seconds.
void ScreenTintUpdate(double dt);
// Draws the tint, then the bars, then the fade over the area between them; nothing while all
// three are 0.
void ScreenOverlayDraw();
// No fade, no bars, no show counted (leaving a game).
void ScreenFadeReset();
