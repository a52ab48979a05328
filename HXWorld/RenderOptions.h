// RenderOptions.h -- the render options applied to the device at start-up and whenever the player
// changes them. Main thread only.
#pragma once

// The gamma ramp from "r_gamma", "r_gammar", "r_gammag" and "r_gammab" (unchanged values change
// nothing), then the screen buffers again with the shadow-map buffers exactly when "r_shadowmap"
// is on. The shaders read "r_shadowmap_4sample" themselves.
void RenderApplyOptions();
