// WorldRender.h -- one frame of the world view, in a fixed order under a flag word: the camera,
// the visible set and the shadow map, the clear, scene effects, particles, meshes, the landscape,
// water, decals, the transparent lists, distortion trails and the glow, the screen composition,
// and last the screen fade and the cinema bars. The game's tick calls it every frame with its
// flags; the minimap builder once per map load with its own flags and target. Main thread only.
#pragma once
#include <cstdint>

#include "core/Callbacker.h"

class RenderTarget_c;
class SceneObjectClass_c;
struct FogParams_t;
struct SceneCameraInfo_t;

// Frame flags.
constexpr uint32_t WORLD_SHADOWS = 1u << 2;
constexpr uint32_t WORLD_REFRACTION_PARTICLES = 1u << 3;
constexpr uint32_t WORLD_GLOW = 1u << 4;
constexpr uint32_t WORLD_NO_LANDSCAPE = 1u << 6;
constexpr uint32_t WORLD_NO_PARTICLES = 1u << 7;
constexpr uint32_t WORLD_NO_MESH_CLASSES = 1u << 10;
constexpr uint32_t WORLD_NO_MESH_PASS = 1u << 11;
constexpr uint32_t WORLD_KEEP_MESH_CLASSES = 1u << 12;
constexpr uint32_t WORLD_NO_CLEAR = 1u << 19;
constexpr uint32_t WORLD_PLAIN_LANDSCAPE = 1u << 20;
constexpr uint32_t WORLD_MIRROR_BORDERS = 1u << 21;
constexpr uint32_t WORLD_DECALS = 1u << 22;
constexpr uint32_t WORLD_FLAT_WATER = 1u << 26;
constexpr uint32_t WORLD_NO_SCENE_FX = 1u << 27;
constexpr uint32_t WORLD_LISTS_FLAG = 1u << 28;
constexpr uint32_t WORLD_SCREEN_PASS_A = 1u << 29;
constexpr uint32_t WORLD_SCREEN_PASS_B = 1u << 30;

// The game's view: 0x200012, with 0x400000 when "cl_decal" is on and 0x4 when "r_shadowmap" is.
constexpr uint32_t kWorldGameFlags = 0x200012u;
constexpr uint32_t kWorldGameClearColour = 0xFF00003Fu;
uint32_t WorldGameFlags();

// Run after the opaque meshes of the main view are drawn; mesh classes add their after-opaque
// drawing to it.
extern Callbacker_T<void> g_WorldOpaqueDoneCallbacks;

// One frame (target null: the screen; depth null: the default depth buffer). Nothing without a
// current level world, not even the fade.
void WorldRender(uint32_t flags, uint32_t clearColour, RenderTarget_c* target, RenderTarget_c* depth);

// The mesh pass of a view: every shown class that carries meshes or is flagged 0x8000 draws its
// visible objects (pass 1 the shadow map, without fog).
void WorldDrawClassesPass(SceneCameraInfo_t* camera, int pass);
// The classes not hidden whose flags share a bit with the mask draw their visible objects in pass 2.
void WorldDrawFlaggedClasses(SceneCameraInfo_t* camera, uint32_t mask);
void WorldDrawSceneFx(SceneCameraInfo_t* camera);
void WorldDrawDecals(SceneCameraInfo_t* camera);
// Without the shadow flag (or the fitting) the shadow map goes off; else the shadow camera is
// fitted, gathered and drawn into screen buffer 8.
void WorldShadowPass(uint32_t flags, SceneCameraInfo_t* main, SceneCameraInfo_t* shadow);
void WorldGlowSource();
// The particles of the passes in the mask for the view, with the fog record.
void WorldDrawParticles(SceneCameraInfo_t* camera, uint32_t passMask, const FogParams_t* fog);
void WorldGlowPass(SceneCameraInfo_t* camera, SceneCameraInfo_t* shadow, bool particles);

// What the last frame did, for tests and the minimap: the passes that ran and the landscape
// flags it drew with.
enum WorldPass_e : uint32_t {
  WORLD_PASS_SHADOW = 1u << 0,
  WORLD_PASS_CLEAR = 1u << 1,
  WORLD_PASS_SCENE_FX = 1u << 2,
  WORLD_PASS_PARTICLE_UPDATE = 1u << 3,
  WORLD_PASS_CLASSES = 1u << 4,
  WORLD_PASS_LANDSCAPE = 1u << 5,
  WORLD_PASS_FLAT_WATER = 1u << 6,
  WORLD_PASS_WATER = 1u << 7,
  WORLD_PASS_GLOW = 1u << 8,
  WORLD_PASS_DECALS = 1u << 9,
  WORLD_PASS_PARTICLES = 1u << 10,
  WORLD_PASS_REFRACTION_PARTICLES = 1u << 11,
  WORLD_PASS_COMPOSE = 1u << 12,
  WORLD_PASS_SCREEN_A = 1u << 13,
  WORLD_PASS_SCREEN_B = 1u << 14,
  WORLD_PASS_OVERLAY = 1u << 15,
};
uint32_t WorldRenderGetPasses();
uint32_t WorldRenderGetLandscapeFlags();
// The class mask of the last frame's visible set.
uint32_t WorldRenderGetClassMask();
