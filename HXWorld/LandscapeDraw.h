// LandscapeDraw.h -- the landscape drawn patch by patch from the tile vertex cache: levels of
// detail by distance, up to six texture layers blended by the vertices' weights, up to twelve
// point lights per patch, the cloud shadow, the shadow map, the earthquake and the fog, then the
// mirrored copies of the border patches. The same routine draws the landscape into the shadow
// map (depth only) and into the minimap's snapshot (plain layer colours). Main thread only.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

class FXMaterial_c;
class TesselLandObject_c;
struct SceneCameraInfo_t;
struct WorldMirrorInstance_t;

// Flags of LandscapeDraw.
constexpr uint32_t LANDSCAPE_DEPTH_ONLY = 1;  // the shadow map: no lights, no textures, every pass
constexpr uint32_t LANDSCAPE_CLOUDS = 2;
constexpr uint32_t LANDSCAPE_PLAIN = 4;  // no level of detail, plain layer colours
constexpr uint32_t LANDSCAPE_NO_FOG = 8;

constexpr int kLandscapeMaxLights = 12;
// The level-of-detail bounds: a patch nearer than the first is drawn at level 0, and so on; a
// distance equal to a bound takes the next level.
constexpr float kLandscapeLodBounds[3] = {96.0f, 160.0f, 224.0f};

// What the frame's shadow pass left for the landscape: the shadow texture matrix and the shadow
// vector of the shadow camera.
extern D3DXMATRIX g_mLandscapeShadowTexMatrix;
extern D3DXVECTOR4 g_vLandscapeShadowVector;

// The level of detail of a patch at that distance from the eye.
int LandscapeLodForDistance(float distance);
// Every visible patch of the camera, then every copy of the mirror table.
void LandscapeDraw(SceneCameraInfo_t* camera, FXMaterial_c* material, uint32_t flags);
// One patch, mirrored by the instance when there is one.
void LandscapePatchDraw(int32_t tileX, int32_t tileZ, SceneCameraInfo_t* camera, FXMaterial_c* material,
                        uint32_t flags, const WorldMirrorInstance_t* instance);
// The textures and texture vectors of the patch's six layers (plain: grey or blank colours, no
// bumps), with the mirror scale and offset; returns the number of layers with a colour texture.
int LandscapeBindLayers(FXMaterial_c* material, const TesselLandObject_c* patch, bool plain,
                        const D3DXVECTOR4& scale, const D3DXVECTOR4& offset);

// The point lights of the last patch drawn (for tests): how many were chosen, and the 24 position
// and colour vectors and 3 range vectors handed to the material.
int LandscapeGetLightCount();
const float* LandscapeGetOmniConstants();
const float* LandscapeGetOmniRanges();
// The range value of a light: -1 / (range - inner range)^2, the difference at least 1e-6.
float LandscapeLightRangeValue(float range, float innerRange);
// Counts the landscape's frames (LandscapeDraw calls).
uint32_t LandscapeGetFrame();
