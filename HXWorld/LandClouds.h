// LandClouds.h -- the moving cloud shadow over the landscape: its texture, the animation of its
// texture coordinates and whether the clouds add light or darken.
//
// Set by the level script's clouds commands and by the minimap builder; kept until changed.
// Process-wide state, main thread only.
#pragma once
#include "HXRender/FXMaterial.h"

class RenderTextureObject_c;

struct LandClouds_t {
  RenderTextureObject_c* m_pTexture = nullptr;  // one reference, or none
  char m_szName[256] = {};                      // the texture's file name, "" without one
  FXTexGen_t m_Animation;                       // offsets (U row z, w) move, scales (U x, V y) stay
  bool m_bAddsLight = false;                    // the clouds-type switch: add light, else darken
};

extern LandClouds_t g_LandClouds;

// With no name the texture goes; with a name a loaded texture of that file is kept, another is
// released and the named one loaded. The animation record and the switch are copied either way.
void CloudsSet(const char* name, const FXTexGen_t& animation, bool addsLight);
// Moves the clouds' animation on by dt seconds.
void CloudsAdvance(float dt);
// (su, sv, ou, ov): the scales and current offsets of the animation.
void CloudsGetTexVector(float* out);
// The texture released, the defaults back.
void CloudsReset();
