// FXStartup.h -- starting and stopping the material system.
//
// FXInit (once, by RenderInit after the built-in shaders exist) registers the material commands
// and definition blocks, clears the material-name hash, makes the global textures, sets the
// material matrices to identity and has every material kind's variant tables built for shading
// path 0 and the current path. FXShutdown (by RenderShutdown, before the final release of all
// render objects) takes it down again. Main thread only.
#pragma once

class RenderTexture_c;
class RenderCubeMap_c;

// Once, by RenderInit, after the built-in shaders exist.
void FXInit();
// By RenderShutdown, before the final release of all render objects.
void FXShutdown();
// Between FXInit and FXShutdown.
bool FXIsStarted();

// The 4 x 4 flat-normal texture (every texel alpha 255, red 128, green 128, blue 255) that stands
// in for textures that cannot be loaded.
RenderTexture_c* FXGetDefaultTexture();
// The 2048 x 1 lookup texture: texel i holds i & 255 in red and (i >> 8) << 5 in green.
RenderTexture_c* FXGetLookupTexture();
// The normalization cube map of edge 64.
RenderCubeMap_c* FXGetNormalizationMap();
