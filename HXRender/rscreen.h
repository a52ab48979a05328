// rscreen.h -- the screen layer: the frame's off-screen targets besides the device's own buffers.
//
// Callers name a target by a one-bit buffer id. The layer makes targets on request, sizes them
// from the screen and the anti-aliasing settings and releases them; a target that was not asked
// for is null. The material kinds read the shadow-map size and the front copy from here. Main
// thread only.
#pragma once
#include <cstdint>

class RenderTarget_c;

// Buffer ids, one bit each.
constexpr uint32_t SCREEN_SCENE_BUFFER = 1;  // the texture buffer when it exists, else the display buffer
constexpr uint32_t SCREEN_REFRACTION_BUFFER = 2;  // refraction offsets
constexpr uint32_t SCREEN_DISPLAY_BUFFER = 4;     // the device's default colour buffer
constexpr uint32_t SCREEN_SHADOW_MAP = 8;         // path 0: the shadow depth target, else the colour target
constexpr uint32_t SCREEN_SHADOW_COLOR = 16;
constexpr uint32_t SCREEN_GLOW_BUFFER = 32;
constexpr uint32_t SCREEN_FRONT_COPY = 64;  // half-size copy of the texture buffer
constexpr uint32_t SCREEN_SHADOW_DEPTH = 128;
constexpr uint32_t SCREEN_TEXTURE_BUFFER = 256;  // the scene texture
constexpr uint32_t SCREEN_FLOAT_HALF_A = 512;    // landscape depth targets
constexpr uint32_t SCREEN_FLOAT_HALF_B = 1024;
constexpr uint32_t SCREEN_COLOR_FULL = 2048;  // landscape colour target

// The target of the id (no reference added); null while it does not exist. Any other id is fatal.
RenderTarget_c* ScreenGetSurface(uint32_t id);
// The shadow-map size in pixels; -1 while shadow maps are off.
int GetShadowMapSize();

// Clears the once-per-frame front-copy flag; RenderPresent calls it after every frame.
void ScreenClearFrontCopyDone();
