// rmode_gamma.h -- the gamma ramp built from the gamma settings.
#pragma once

// Builds the ramp from gamma g and channel offsets r, gr, b: channel c gets x^(1 / max(g + c, 0.5))
// over 256 steps. Unless forced nothing happens while every value is within 0.01 of the last
// applied one. A window sets it on the desktop (the GDI ramp), full-screen on the device.
void RenderSetGammaRamp(bool force, float gamma, float red, float green, float blue);
