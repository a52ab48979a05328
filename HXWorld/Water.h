// Water.h -- the map's one body of water: its settings and the "landscape_water" command, the
// active settings the renderer reads, the coverage map and the queries other layers make (is there
// water, at what height, how much water is around a point).
//
// Two settings records exist: the level's, filled by the level script, and the active ones, copied
// from a record by WaterSetup; everything else reads only the active ones. The water renderer is
// one set of module variables of the world module: WaterInit runs at the module's start and
// WaterRelease at its stop. Main thread only.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

class ConArgs_c;
class RenderTarget_c;
struct SceneCameraInfo_t;
struct WorldMirrorInstance_t;

struct WaterSettings_t {
  static constexpr int kNameSize = 256;
  static constexpr int kFoamLayers = 3;

  // The defaults of a map without water settings (no surface texture: no water).
  WaterSettings_t();
  // The fields in the order of the "landscape_water" arguments: argument 17 as an integer, the
  // other numbers as floats, strings cut to 255 characters (a missing one is empty). Fields
  // without an argument keep their values.
  void SetFromArgs(const ConArgs_c& args);

  float fHeight;
  char szFoamTexture[kFoamLayers][kNameSize];
  char szEnvTexture[kNameSize];   // the surface cube map; no water is drawn unless it loads
  char szBumpTexture[kNameSize];  // a fixed bump map in place of the animated one
  float fTexScaleX, fTexScaleZ;
  float fFoamWindX, fFoamWindZ;
  float fBumpScale;
  float fRefraction;
  float fViewSlope;
  float fViewBase;
  float fAlphaDepth;
  float fColorDepth;
  float fDepthScale;
  float vColor[4];
  float fFoamPeak;
  float fFoamExtend;
  float fFoamMinLength;
  float fFoamAlpha;
  float fFoamTexSpan;
  float fFoamWidth[kFoamLayers];
  float fFoamTexRandom[kFoamLayers];
  float fFoamScroll[kFoamLayers];
  double dEffectInterval;  // seconds between two shore effects; 0 disables them
  float fEffectJitter;
  char szEffectName[kNameSize];
  uint8_t bRefraction;
};

// The settings the level script fills.
extern WaterSettings_t g_WaterLevelSettings;

// Registers "landscape_water" once.
void WaterCommandsRegister();

// The renderer's start (the bump waves and their resources, the foam when a world exists, the
// class "water") and its release (every resource, the water object and the coverage map).
void WaterInit();
void WaterRelease();
// Makes the settings the active water: texture names are lower-cased in place (the caller's
// record too) and textures whose names changed are loaded again (a foam texture that failed is
// tried again, the surface and fixed bump maps are not); the foam is rebuilt when asked, when a
// foam setting or the level changed or the world outgrew the foam's tables; a new level with the
// water active marks the tiles' bounds for the water object's next update.
void WaterSetup(WaterSettings_t* settings, bool rebuildFoam);
// The level loader's step once the world and its land exist: the level's settings applied at
// their height raised by the world's height origin (1024), and the coverage map built there.
void WaterSetupLevel();
// The level changed while the water is active, and the water object has not yet followed.
bool WaterHeightChanged();

// The water of one frame into the target (the world view's hook): the refraction pass when the
// settings and "r_water" ask for it, the surface pass, then the shore foam and the shore effect.
// Nothing without water, or with refraction wanted and no screen copy.
void WaterDraw(SceneCameraInfo_t* camera, RenderTarget_c* target, RenderTarget_c* depth,
               const WorldMirrorInstance_t* mirrors, int32_t mirrorCount);
// The whole water level as one plain plane, for views that want no shading.
void WaterDrawFlatPlane(SceneCameraInfo_t* camera);
// The bump-map coordinates of a world point p are (u row . p, v row . p).
void WaterGetTexCoordTransform(float* uRow, float* vRow);
// Rebuilds the shore foam at the water level (nothing without a world).
void WaterBuildFoam(float h);
// The shore effect's way to the particles: spawns a one-shot particle system of the named effect at
// a point with no rotation (SceneParticleSystemSpawnAt; nothing happens when the effect cannot be
// loaded), or a test's recorder.
extern void (*g_pfnSceneParticleEffectAt)(const char* name, const D3DXVECTOR4& position);

// The active settings (read-only for callers).
const WaterSettings_t& WaterGetSettings();
// The surface cube map is loaded and the bump render target exists.
bool WaterIsActive();
// The active water level (world units, y up).
float WaterGetHeight();

// Builds the coverage map at the level from the land cell heights: one byte per block of 8 x 8
// cells, count x 255 / 64 of the cells at or below the level (cells outside the world count as
// height 0). WaterFreeCoverage frees it.
void WaterBuildCoverage(float level);
void WaterFreeCoverage();
// The bilinear coverage (0..1) at a world position; samples outside the map count 0.
float WaterCoverageAt(float x, float z);
// The map's size in blocks and one byte of it; 0 outside (for inspection).
int32_t WaterCoverageWidth();
int32_t WaterCoverageHeight();
uint8_t WaterCoverageByte(int32_t bx, int32_t bz);
