// ModuleTessel.h -- the world module: the resources every frame of the world view shares.
//
// Its start loads the land collision settings, registers the world's object classes, resets the
// world view and the current world, makes the three one-pixel default textures of missing
// landscape layers and the two landscape materials with the handles of their layer parameters;
// its stop flushes the deferred releases first, so that every world object whose count reached
// zero goes while its class still exists, then releases the rest. It has no update of its own:
// the game's tick draws the world view. Main thread only.
#pragma once
#include <cstdint>

#include "core/Module.h"
#include "scene/SceneVisibleSet.h"

class FXMaterial_c;
class RenderTexture_c;

class ModuleTessel_c : public Module_c {
 public:
  ModuleTessel_c();
  bool Init() override;
  void Shutdown() override;
  // File, profiler, render, particle, input, scene and debug-draw modules, built on the first call.
  Module_c** GetDependencies() override;
};

ModuleTessel_c* GetModuleTessel();

constexpr int kLandscapeLayers = 6;

// Kind 12 ("landscape") for every tile, kind 13 ("landscapeshadow") for the shadow pass; both
// with "fHeightScale" 16 (heights are sixteenths) and flag bit 0.
extern FXMaterial_c* g_pLandscapeMaterial;
extern FXMaterial_c* g_pLandscapeShadowMaterial;
// Parameter indices of "vTex0".."vTex5", "texLayer0".."texLayer5" and "texBump0".."texBump5" of
// the landscape material; the bump handles are looked up only on shading path 3 or higher and
// stay 0 below it, where the landscape binds no bump textures.
extern int32_t g_aLandscapeTexParam[kLandscapeLayers];
extern int32_t g_aLandscapeLayerParam[kLandscapeLayers];
extern int32_t g_aLandscapeBumpParam[kLandscapeLayers];
// 1 x 1 A8R8G8B8: grey 0xFF666666, blank 0x00000000, and none 0x008080FF (a flat normal with
// alpha 0), which stands for a missing layer in both the colour and the bump slot.
extern RenderTexture_c* g_pTexLayerGrey;
extern RenderTexture_c* g_pTexLayerBlank;
extern RenderTexture_c* g_pTexLayerNone;
// The objects of the frame's visible set, class by class.
extern SceneObjectArray_t g_aVisibleObjects;
