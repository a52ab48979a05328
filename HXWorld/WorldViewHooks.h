// WorldViewHooks.h -- what the world view calls of the pieces that are built elsewhere or later:
// the shadow-map fitting, the water, the weather and the lighting update. Each is a function
// pointer that its own code installs; a null pointer means the piece is not in the program yet and
// the world view does without it (no shadow map, no water, no weather). Main thread only.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

class RenderTarget_c;
class TesselWorld_c;
struct SceneCameraInfo_t;
struct WorldMirrorInstance_t;

// What the shadow pass hands the shadow-map fitting.
struct ShadowRequest_t {
  D3DXVECTOR4 m_vLight;  // the direction the sunlight travels
  int32_t m_iNearBoxSize;
  int32_t m_iMirrorCount;
  const WorldMirrorInstance_t* m_pMirrors;
  uint32_t m_uMeshClassMask;
  uint32_t m_uLandClassMask;  // the class bit of "landobject"
};

struct WorldViewHooks_t {
  // Fills the shadow camera (matrices and view volume), the shadow texture matrix and the shadow
  // vector for the main camera.
  void (*m_pfnShadowMapSetup)(const ShadowRequest_t& request, SceneCameraInfo_t* main,
                              SceneCameraInfo_t* shadow, D3DXMATRIX* textureMatrix, bool pathZero,
                              D3DXVECTOR4* shadowVector) = nullptr;
  void (*m_pfnShadowPointsRelease)() = nullptr;
  void (*m_pfnWaterInit)() = nullptr;
  void (*m_pfnWaterRelease)() = nullptr;
  void (*m_pfnWaterDrawFlatPlane)(SceneCameraInfo_t* camera) = nullptr;
  // The water surface into the target (null: the scene texture) with the mirror table.
  void (*m_pfnWaterDraw)(SceneCameraInfo_t* camera, RenderTarget_c* target, RenderTarget_c* depth,
                         const WorldMirrorInstance_t* mirrors, int32_t mirrorCount) = nullptr;
  void (*m_pfnPlaceWeatherParticles)(TesselWorld_c* world, const D3DXVECTOR4& cameraPosition) = nullptr;
  // Recomputes the current lighting set for the scene frame time.
  void (*m_pfnLightingUpdate)(double frameTime) = nullptr;
};

extern WorldViewHooks_t g_WorldViewHooks;
