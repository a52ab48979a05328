// VideoOptions.h -- the video settings of the console variables handed to the running engine:
// the shadow-map size ("r_shadowmap_size") and the video mode ("r_screen_resolution", an index of
// the usable full-screen modes, and "r_fullscreen").
//
// Used when a player profile changes while the game runs and by the options screens. Main thread
// only.
#pragma once

// The texels of a "r_shadowmap_size" setting: 0 512, 1 1024, 2 2048; any other is fatal ("Invalid
// shadow map").
int ShadowMapTexels(int setting);
void ApplyShadowMapSize();
// Clamps "r_screen_resolution" to the last mode (written back) and sets that mode, windowed while
// "r_fullscreen" is off; a negative index or an empty list keeps the current size. False when the
// device refused the mode.
bool ApplyVideoMode();
