// VideoOptions.h -- the video settings of the console variables handed to the running engine:
// the shadow-map size ("r_shadowmap_size") and the video mode ("r_screen_resolution", an index of
// the usable full-screen modes, and "r_fullscreen").
//
// Used when a player profile changes while the game runs and by the options screens. Main thread
// only.
#pragma once

void ApplyShadowMapSize();
// False when the mode list holds no such size or the device refused the mode.
bool ApplyVideoMode();
