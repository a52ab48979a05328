// Water_local.h -- the water renderer's module variables and the pieces its files share.
#pragma once
#include <cstdint>

#include "HXRender/FogParams.h"
#include "HXWorld/Water.h"
#include "platform/d3dx/D3DXMath.h"

class RenderIndexBuffer_c;
class RenderTarget_c;
class RenderTexture_c;
class RenderTextureObject_c;
class RenderVertexBuffer_c;
class SceneWater_c;
struct SceneCameraInfo_t;
struct WorldMirrorInstance_t;

// The built-in shaders of the water, by their table index.
constexpr int kWaterVsSurface = 3;
constexpr int kWaterVsSurfaceFog4 = 5;
constexpr int kWaterVsRefraction = 6;
constexpr int kWaterVsBump = 13;
constexpr int kWaterVsBumpBX2 = 14;
constexpr int kWaterVsFoam = 15;
constexpr int kWaterPsSurface = 7;
constexpr int kWaterPsBump = 9;
constexpr int kWaterPsBumpBX2 = 10;
constexpr int kWaterPsRefraction = 11;
// The vertex formats of the landscape's tiles and of the foam.
constexpr int kWaterLandFormat = 12;
constexpr int kWaterFoamFormat = 16;

// One bump wave.
struct WaterTexWave_t {
  float phase;   // cycles; only the fraction matters
  float length;  // texels of the 256-texel map
  float speed;   // cycles per second
  float dirX, dirZ;
  float kx, kz;  // whole cycles across the map
  float fade;    // 0..1
};
constexpr int kWaterWaves = 16;

struct WaterTexState_t {
  float m_fAngleDeviation = 15.0f;  // degrees
  float m_fMinLength = 1.0f;
  float m_fMaxLength = 10.0f;
  float m_fRippleScale = 25.0f;
  float m_fSpeedDeviation = 0.1f;
  float m_fGravity = 30.0f;
  int32_t m_iTransIndex = 0;   // the wave that fades
  float m_fTransRate = -0.2f;  // per second; negative while it fades out
};

extern WaterTexWave_t g_aWaterWaves[kWaterWaves];
extern WaterTexState_t g_WaterTexState;

// One packed foam vertex (vertex format 16).
struct WaterFoamVertex_t {
  int16_t x, z;     // tile-local, 1/1024 units
  uint8_t opacity;  // blue
  uint8_t v;        // green: v x 32
  uint8_t u;        // red: u x 32
  uint8_t zero;     // alpha
};
static_assert(sizeof(WaterFoamVertex_t) == 8, "a foam vertex is 8 bytes");

struct WaterRenderer_t {
  WaterSettings_t m_Active;
  RenderTextureObject_c* m_apFoamTextures[WaterSettings_t::kFoamLayers] = {};
  RenderTextureObject_c* m_pEnvTexture = nullptr;
  RenderTextureObject_c* m_pBumpTexture = nullptr;
  RenderTarget_c* m_pBumpTarget = nullptr;
  RenderTarget_c* m_pBumpConverted = nullptr;  // shading path 0 only
  RenderTexture_c* m_pCosine = nullptr;
  RenderVertexBuffer_c* m_pQuad = nullptr;
  uint8_t m_bHeightChanged = 0;
  SceneWater_c* m_pObject = nullptr;
  // The foam: the three layers one after the other, each of m_iFoamTotal vertices; per tile its
  // first vertex within a layer and its count.
  RenderVertexBuffer_c* m_pFoamVertices = nullptr;
  RenderIndexBuffer_c* m_pFoamIndices = nullptr;
  int32_t m_iFoamTotal = 0;
  int32_t* m_piFoamFirst = nullptr;
  int32_t* m_piFoamCount = nullptr;
  int32_t m_iFoamTableSize = 0;
  double m_dNextEffect = 0.0;
};

extern WaterRenderer_t g_Water;

// The bump waves.
void WaterInitTexWave(int i);
void WaterInitWaves();
// The fades and phases by dt (the first step of WaterUpdateBumpMap).
void WaterAdvanceWaves(float dt);
// Advances the waves and renders them into the bump target; the target stays set.
void WaterUpdateBumpMap(float dt);
uint32_t WaterCosineTexel(int i);
void WaterCreateBumpResources();

// One tile of a frame's water: a visible tile whose land dips below the water level, or a mirrored
// copy of a border tile.
struct WaterTileEntry_t {
  float m_fOriginX;  // tile x x 16
  float m_fOriginZ;
  uint32_t m_uLevel;      // the landscape's level of detail of the tile's patch this frame
  uint32_t m_uTileIndex;  // tile z x tiles along x + tile x
  const WorldMirrorInstance_t* m_pMirror;
};
constexpr int kWaterMaxTiles = 256;

// The frame's water tiles into the list (room for kWaterMaxTiles; tiles past it are left out).
int WaterCollectTiles(const SceneCameraInfo_t& camera, const WorldMirrorInstance_t* mirrors, int mirrorCount,
                      WaterTileEntry_t* list);
// The light tint T of the lighting: (diffuse - t ambient) normalised, t the light's y over its length.
D3DXVECTOR4 WaterLightTint(const D3DXVECTOR4& diffuse, const D3DXVECTOR4& ambient, const D3DXVECTOR4& light);
// The screen copy's scale and the bump-environment scale of the refraction pass, by the adapter.
D3DXVECTOR2 WaterScreenCopyScale();
float WaterBumpEnvScale();
// Both the settings and "r_water" ask for the refraction pass.
bool WaterWantsRefraction();
// The surface pass's vertex constants c0..c32 (c32 as for an unmirrored tile).
void WaterSurfaceConstants(const SceneCameraInfo_t& camera, const D3DXVECTOR4& tint, const FogParams_t& fog,
                           float (*out)[4]);

// The foam: its buffers and tables freed; a tile's range within a layer (false without foam).
void WaterFreeFoam();
bool WaterFoamTile(int32_t tileIndex, int32_t* first, int32_t* count);
int32_t WaterFoamTotal();
// The foam layers over the frame's water tiles, then the shore effect, both on the engine clock.
void WaterDrawFoam(const SceneCameraInfo_t& camera, const WaterTileEntry_t* list, int count);
void WaterShoreEffect(const WaterTileEntry_t* list, int count);
// Packs a foam vertex from a tile-local position, texture coordinates and opacity.
WaterFoamVertex_t WaterFoamVertex(float x, float z, float u, float v, float opacity);
// Adds the strips of one land triangle whose corner v0 lies alone on its side of the level; false
// when its shore segment is too short (or has no length) or faces away from the wind.
bool WaterFoamAddTriangle(float h, const float* v0, const float* v1, const float* v2);
