// WorldRender.cpp -- the world view's frame and its passes.
#include "HXWorld/WorldRender.h"

#include <cstring>

#include "HXParticles/ParticleRender.h"
#include "HXParticles/Particles.h"
#include "HXRender/FXGlobals.h"
#include "HXRender/ShadingPath.h"
#include "HXRender/rdraw.h"
#include "HXRender/rdrawqueue.h"
#include "HXRender/rmeshdraw.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen.h"
#include "HXRender/rshaders.h"
#include "HXWorld/EarthQuake.h"
#include "HXWorld/LandClouds.h"
#include "HXWorld/LandscapeDraw.h"
#include "HXWorld/ModuleTessel.h"
#include "HXWorld/ScreenFade.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/Trails.h"
#include "HXWorld/WorldFog.h"
#include "HXWorld/WorldMirror.h"
#include "HXWorld/WorldView.h"
#include "HXWorld/WorldViewHooks.h"
#include "core/LinkList.h"
#include "core/ModuleQrnConfig.h"
#include "core/Profiler.h"
#include "scene/LandLighting.h"
#include "scene/ModuleScene.h"
#include "scene/SceneFrame.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneVisibleSet.h"

// Draws one frame of the world view and holds the state its passes share. WorldRender updates
// clouds and lighting, gathers the main camera's visible objects, then runs the shadow, opaque,
// landscape, water, glow and transparent passes in that order. Gathering leaves one shared object
// list with a range per class in each camera, and DrawClass hands those ranges to the classes.
// Meshes pass through a draw queue whose lists are flushed at different points of the frame.
// Passes set targets and shader state for themselves, so later steps set again what they need.
Callbacker_T<void> g_WorldOpaqueDoneCallbacks;
// A hook may be null, and WorldRender and WorldShadowPass test each one before calling it, so a
// piece that has not been linked just drops its step.
WorldViewHooks_t g_WorldViewHooks;

// What the world view calls of the pieces built above it, in the one list of links; the game's start fills
// each.
namespace {
const Link_c kLinks[] = {
    LINK_ENTRY(g_WorldViewHooks.m_pfnShadowMapSetup),
    LINK_ENTRY(g_WorldViewHooks.m_pfnShadowPointsRelease),
    LINK_ENTRY(g_WorldViewHooks.m_pfnWaterInit),
    LINK_ENTRY(g_WorldViewHooks.m_pfnWaterRelease),
    LINK_ENTRY(g_WorldViewHooks.m_pfnWaterDrawFlatPlane),
    LINK_ENTRY(g_WorldViewHooks.m_pfnWaterDraw),
    LINK_ENTRY(g_WorldViewHooks.m_pfnPlaceWeatherParticles),
    LINK_ENTRY(g_WorldViewHooks.m_pfnLightingUpdate),
};
}  // namespace

namespace {

constexpr uint32_t kClassHidden = SCENE_CLASS_NOT_DRAWN;  // 0x4000
constexpr uint32_t kClassMeshPass = 0x8000;
constexpr uint32_t kClassAfterVolume = 0x10000;

// The record of the last frame, read through the getters below. WorldRender resets it only once it
// has found a world, so a call without one leaves the earlier values standing.
uint32_t g_uPasses = 0;
uint32_t g_uLandscapeFlags = 0;
uint32_t g_uClassMask = 0;
// The hour seen by the previous frame, valid once g_bHaveParams is set.
float g_fPreviousFirstValue = 0.0f;
bool g_bHaveParams = false;

// The keep flag overrides the exclusion. With mesh classes at bits 5 and 6 (0x60),
// WORLD_NO_MESH_CLASSES alone gives 0xFFFFFF9F, and with WORLD_KEEP_MESH_CLASSES added the mask
// stays full.
uint32_t ClassMask(uint32_t flags) {
  uint32_t mask = 0xFFFFFFFFu;
  if ((flags & WORLD_NO_MESH_CLASSES) && !(flags & WORLD_KEEP_MESH_CLASSES)) mask &= ~SceneMeshClassMaskGet();
  return mask;
}

void HandCamera(const SceneCameraInfo_t& camera) {
  FXSetViewMatrix(camera.m_View);
  FXSetProjectionMatrix(camera.m_Projection);
  FXSetViewProjMatrix(camera.m_ViewProj);
}

void HandLight() {
  const LandLightingCurrent_t* lighting = LandLightingGetCurrent();
  FXSetLight(&lighting->m_vLightDirection.x, &lighting->m_vDiffuse.x, &lighting->m_vAmbient.x, 1.0f);
}

// The camera's range is half open: 5 to 9 passes four objects starting at element 5. An empty
// range, a negative start or an end past the shared list draws nothing.
void DrawClass(SceneObjectClass_c* objectClass, int pass, SceneCameraInfo_t* camera) {
  const int first = camera->m_aiClassRange[objectClass->m_iIndex][0];
  const int end = camera->m_aiClassRange[objectClass->m_iIndex][1];
  if (end > first && first >= 0 && end <= g_aVisibleObjects.Count())
    objectClass->DrawArray(pass, camera, g_aVisibleObjects.Data() + first, end - first);
}

// A class looked up by name and kept with its registry slot. The kept pointer is never
// read through: the class it named may have been unregistered and freed since (tests start
// and stop the scene module between frames), so the slot's live class is checked instead.
struct KeptClass_t {
  SceneObjectClass_c* m_pClass = nullptr;
  int m_iSlot = -1;
};

// The slot is tried first, and the name is compared as well as the pointer, since a new class may
// sit at a freed one's address. Otherwise all slots are searched and the last match is kept. A
// failed search leaves the slot at -1, so the next call searches again.
SceneObjectClass_c* NamedClass(const char* name, KeptClass_t& kept) {
  if (kept.m_iSlot >= 0) {
    SceneObjectClass_c* c = g_SceneObjectClasses.GetClassByIndex(kept.m_iSlot);
    if (c && c == kept.m_pClass && std::strcmp(c->GetName(), name) == 0) return c;
  }
  kept = KeptClass_t();
  for (int i = 0; i < ObjectClassRegistrator_c::kMaxClasses; ++i) {
    SceneObjectClass_c* c = g_SceneObjectClasses.GetClassByIndex(i);
    if (c && std::strcmp(c->GetName(), name) == 0) kept = KeptClass_t{c, i};
  }
  return kept.m_pClass;
}

void DrawNamedClass(const char* name, KeptClass_t& kept, SceneCameraInfo_t* camera) {
  SceneObjectClass_c* objectClass = NamedClass(name, kept);
  if (objectClass && !(objectClass->m_uFlags & kClassHidden)) DrawClass(objectClass, 0, camera);
}

void DrawParticles(SceneCameraInfo_t* camera, uint32_t passMask) {
  WorldDrawParticles(camera, passMask, &LandLightingGetCurrent()->m_Fog);
}

RenderTextureObject_c* ShadowMapTexture() { return ScreenGetSurface(SCREEN_SHADOW_MAP); }

}  // namespace

// With both settings on the result is 0x600016.
uint32_t WorldGameFlags() {
  uint32_t flags = kWorldGameFlags;
  if (g_EngineSettings.m_bClDecal) flags |= WORLD_DECALS;
  if (g_EngineSettings.m_bRShadowmap) flags |= WORLD_SHADOWS;
  return flags;
}

uint32_t WorldRenderGetPasses() { return g_uPasses; }
uint32_t WorldRenderGetLandscapeFlags() { return g_uLandscapeFlags; }
uint32_t WorldRenderGetClassMask() { return g_uClassMask; }

void WorldDrawClassesPass(SceneCameraInfo_t* camera, int pass) {
  HandCamera(*camera);
  // The eye is that of the main view even when the camera passed in is the shadow's.
  const D3DXVECTOR4& eye = g_vWorldCameraPos;
  FXSetCameraPosition(eye.x, eye.y, eye.z);
  HandLight();
  FXSetFog(pass == 1 ? nullptr : &LandLightingGetCurrent()->m_Fog);
  const uint32_t meshClasses = SceneMeshClassMaskGet();
  for (int i = 0; i < ObjectClassRegistrator_c::kMaxClasses; ++i) {
    SceneObjectClass_c* objectClass = g_SceneObjectClasses.GetClassByIndex(i);
    if (!objectClass || (objectClass->m_uFlags & kClassHidden)) continue;
    if (!(objectClass->m_uFlags & kClassMeshPass) && !(meshClasses & (1u << i))) continue;
    DrawClass(objectClass, pass, camera);
  }
  g_uPasses |= WORLD_PASS_CLASSES;
}

void WorldDrawParticles(SceneCameraInfo_t* camera, uint32_t passMask, const FogParams_t* fog) {
  ProfileBegin(PROFILER_CURRENT_SECTION, 11);
  // The device's own fog is switched off, and the particle code gets the fog record instead.
  RenderSetRenderState(D3DRS_FOGENABLE, FALSE);
  ParticleRenderBegin();
  ParticleSetViewMatrix(&camera->m_View);
  ParticleSetProjMatrix(&camera->m_Projection);
  ParticleSetFog(fog);
  ParticleSetRenderPass(2);
  ParticleRenderAll(passMask);
  ParticleRenderEnd();
  ProfileEnd(PROFILER_CURRENT_SECTION);
}

// Unlike WorldDrawClassesPass, this hands over no camera, light or fog before drawing.
void WorldDrawFlaggedClasses(SceneCameraInfo_t* camera, uint32_t mask) {
  for (int i = 0; i < ObjectClassRegistrator_c::kMaxClasses; ++i) {
    SceneObjectClass_c* objectClass = g_SceneObjectClasses.GetClassByIndex(i);
    if (objectClass && !(objectClass->m_uFlags & kClassHidden) && (objectClass->m_uFlags & mask))
      DrawClass(objectClass, 2, camera);
  }
}

void WorldDrawSceneFx(SceneCameraInfo_t* camera) {
  static KeptClass_t s_SceneFx;
  DrawNamedClass("hx_scenefx", s_SceneFx, camera);
  // The bit says the step was reached, and is set even when no such class is registered.
  g_uPasses |= WORLD_PASS_SCENE_FX;
}

void WorldDrawDecals(SceneCameraInfo_t* camera) {
  static KeptClass_t s_Decals;
  DrawNamedClass("decalbatch", s_Decals, camera);
  g_uPasses |= WORLD_PASS_DECALS;
}

// Fits the shadow camera through the hook, gathers what it sees, then draws the landscape and the
// mesh classes into the shadow map. The main camera must have been gathered and the mirror table
// filled before, as the request carries both on to the fitting.
void WorldShadowPass(uint32_t flags, SceneCameraInfo_t* main, SceneCameraInfo_t* shadow) {
  if (!(flags & WORLD_SHADOWS) || !g_WorldViewHooks.m_pfnShadowMapSetup) {
    FXEnableShadowMap(0);
    FXSetShadowMap(nullptr, nullptr);
    return;
  }
  // Only this one flag is passed on, so WORLD_KEEP_MESH_CLASSES does not bring the mesh classes
  // back into the shadow view.
  const uint32_t classMask = ClassMask(flags & WORLD_NO_MESH_CLASSES);
  // With no tile in view there is nothing to fit to, and the pass bit stays unset.
  if (main->m_iVisibleTileCount == 0) return;
  static KeptClass_t s_LandClass;
  SceneObjectClass_c* land = NamedClass("landobject", s_LandClass);
  ShadowRequest_t request;
  request.m_vLight = LandLightingGetCurrent()->m_vLightDirection;
  request.m_iNearBoxSize = 16;
  request.m_iMirrorCount = g_iWorldMirrorCount;
  request.m_pMirrors = g_aWorldMirror;
  request.m_uMeshClassMask = SceneMeshClassMaskGet();
  // Without a registered land class the mask is 0 and names no class.
  request.m_uLandClassMask = land ? land->m_uMask : 0;
  g_WorldViewHooks.m_pfnShadowMapSetup(request, main, shadow, &g_mLandscapeShadowTexMatrix,
                                       RenderGetShadingPath() == 0, &g_vLandscapeShadowVector);
  const D3DXVECTOR4& sv = g_vLandscapeShadowVector;
  FXSetFrameVector(sv.x, sv.y, sv.z, sv.w);

  // Comes after the fitting, which sets up the camera gathered here. The main camera's ranges into
  // the same list are used again later in the frame, so its entries have to survive this second
  // gather.
  VisibleSetGather(shadow, classMask, &g_aVisibleObjects, nullptr);
  EarthQuakeApply(shadow, true);

  ScreenSetTarget(SCREEN_SHADOW_MAP);
  const bool colour = RenderGetShadingPath() != 0;
  // Shading path 0 keeps only depth. Any other path also uses the colour target, which starts out
  // white.
  RenderClear(colour ? D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER : D3DCLEAR_ZBUFFER, 0xFFFFFFFFu, 1.0f, 0);

  MeshDrawBegin();
  if (g_EngineSettings.m_bRShadowmapLandscape && g_pLandscapeShadowMaterial) {
    RenderSetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    RenderSetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    RenderSetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    RenderSetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    RenderSetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
    RenderSetRenderState(D3DRS_FOGENABLE, FALSE);
    // The landscape lies a little deeper in the shadow map than what stands on it.
    shadow->m_ViewProj._43 += 0.001f;
    LandscapeDraw(shadow, g_pLandscapeShadowMaterial, LANDSCAPE_DEPTH_ONLY | LANDSCAPE_NO_FOG);
    // Takes the shift back before the class pass below hands this same matrix to the shaders.
    shadow->m_ViewProj._43 -= 0.001f;
    FXSetFrameVector(sv.x, sv.y, sv.z, sv.w);
  }
  if (!(flags & WORLD_NO_MESH_CLASSES)) {
    // The first list is flushed and emptied inside this block, so that the shadow view's draws do
    // not turn up in the main view's queue.
    DrawQueueBegin(true);
    WorldDrawClassesPass(shadow, 1);
    DrawQueueFlushFirstList();
    DrawQueueClearFirstList();
  }
  MeshDrawEnd();
  // The fitting has set the shadow mode (off when it found no light frustum).
  FXSetShadowMap(ShadowMapTexture(), &g_mLandscapeShadowTexMatrix);
  g_uPasses |= WORLD_PASS_SHADOW;
}

// Fills the glow buffer from the scene picture, scaled by the two glow strengths of the lighting.
// When glow is off it leaves the buffer alone, and WorldGlowPass clears it instead.
void WorldGlowSource() {
  if (!LandLightingGetCurrent()->m_bGlow) return;
  RenderTarget_c* glow = ScreenGetSurface(SCREEN_GLOW_BUFFER);
  RenderTextureObject_c* scene = ScreenGetSurface(SCREEN_TEXTURE_BUFFER);
  const RenderVideoMode_t* mode = RenderGetVideoMode();
  if (!glow || !scene || !mode) return;
  ScreenSetTarget(SCREEN_GLOW_BUFFER);
  DrawBegin();
  DrawSetDefaults();
  DrawSetCullMode(D3DCULL_NONE);
  // The rectangle must cover every pixel whatever the depth buffer holds, and must leave no depth
  // behind.
  DrawSetZFunc(D3DCMP_ALWAYS);
  DrawSetZWrite(false);
  DrawSetTextureCombiner(4);
  RenderSetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  DrawSetBlendOp(D3DBLENDOP_ADD);
  DrawSetBlendFunc(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
  DrawSetAlphaFunc(D3DCMP_ALWAYS);
  RenderSetRenderState(D3DRS_FOGENABLE, FALSE);
  const LandLightingCurrent_t* lighting = LandLightingGetCurrent();
  const float g1 = lighting->m_fGlow1, g2 = lighting->m_fGlow2;
  const float constants[2][4] = {{g1, g1, g1, 0.5f}, {g2, g2, g2, 0.0f}};
  RenderSetPixelShaderConstants(0, constants[0], 2);
  RenderBindBuiltinPixelShader(1);
  FXBindTexture(0, scene, FX_ADDRESS_CLAMP, false);
  // Clip space is 2 wide, so 1 / width is half a pixel: at 1024 across, dx is about -0.00098.
  // Direct3D 9 needs this shift to line texels up with pixels.
  const float dx = -1.0f / static_cast<float>(mode->m_iWidth),
              dy = 1.0f / static_cast<float>(mode->m_iHeight);
  DrawPrimBegin(D3DPT_TRIANGLELIST);
  // Each corner is x, y, u, v. The v coordinate runs downwards, so the top edge, y = 1, takes v =
  // 0.
  const float corners[6][4] = {{-1, 1, 0, 0}, {1, 1, 1, 0},  {-1, -1, 0, 1},
                               {1, 1, 1, 0},  {1, -1, 1, 1}, {-1, -1, 0, 1}};
  for (const float* c : corners) {
    DrawTexCoord(c[2], c[3]);
    DrawVertex3(c[0] + dx, c[1] + dy, 0.5f);
  }
  DrawPrimEnd();
  DrawEnd();
}

void WorldGlowPass(SceneCameraInfo_t* camera, SceneCameraInfo_t* shadow, bool particles) {
  (void)shadow;
  // Without the glow buffer its clear would land on the frame.
  if (!ScreenGetSurface(SCREEN_GLOW_BUFFER)) return;
  ScreenSetTarget(SCREEN_GLOW_BUFFER);
  // With glow on, the buffer already holds the picture from WorldGlowSource, which a clear would
  // wipe out.
  if (!LandLightingGetCurrent()->m_bGlow) RenderClear(D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  HandLight();
  FXSetFog(&LandLightingGetCurrent()->m_Fog);
  // Keeps the current shadow texture and only pairs it with the landscape matrix again.
  FXSetShadowMap(FXGetShadowMap(), &g_mLandscapeShadowTexMatrix);
  const D3DXVECTOR4& sv = g_vLandscapeShadowVector;
  FXSetFrameVector(sv.x, sv.y, sv.z, sv.w);
  const D3DXVECTOR4& eye = g_vWorldCameraPos;
  FXSetCameraPosition(eye.x, eye.y, eye.z);
  MeshDrawBegin();
  DrawQueueFlushGlowList();
  MeshDrawEnd();
  if (particles) DrawParticles(camera, 1024);
  g_uPasses |= WORLD_PASS_GLOW;
}

// The order matters throughout: the lighting comes before the fog is read, the gather before
// anything is drawn, opaque before transparent, and the composition after all that it combines.
void WorldRender(uint32_t flags, uint32_t clearColour, RenderTarget_c* target, RenderTarget_c* depth) {
  TesselWorld_c* world = g_pTesselWorld;
  if (!world) return;
  g_uPasses = 0;
  g_uLandscapeFlags = 0;
  const uint32_t classMask = g_uClassMask = ClassMask(flags);

  const float first = LandLightingGetParams()->m_fHour;
  // The first frame has no earlier hour, so it advances the clouds by 0. Going from 13.0 to 13.25
  // later advances them by 0.25.
  if (!g_bHaveParams) {
    g_fPreviousFirstValue = first;
    g_bHaveParams = true;
  }
  CloudsAdvance(first - g_fPreviousFirstValue);
  g_fPreviousFirstValue = first;
  EarthQuakeUpdate();
  if (g_WorldViewHooks.m_pfnLightingUpdate) g_WorldViewHooks.m_pfnLightingUpdate(g_SceneFrameTime);

  SceneCameraInfo_t* main = SceneCameraInfoAdd();
  // Made even when shadows are off, because the glow pass and the quake calls take it as well.
  SceneCameraInfo_t* shadow = SceneCameraInfoAdd();
  main->Set(classMask, g_mWorldProjection, g_mWorldView);
  // A reference into the current lighting, taken after the lighting hook has run and used until
  // the transparent lists are drawn.
  const FogParams_t& fog = LandLightingGetCurrent()->m_Fog;
  // Comes before the gather and the mirror collection, which both work from this camera.
  WorldFogClipFarPlane(main, fog);
  VisibleSetGather(main, classMask, &g_aVisibleObjects, nullptr);
  // Applied after the gather and taken back near the end of the frame. The two calls must stay
  // paired.
  EarthQuakeApply(main, true);
  g_bWorldMirrorBorders = (flags & WORLD_MIRROR_BORDERS) != 0;
  // Zeroed even when mirroring is off, since the shadow and water steps are given the table with
  // this count regardless.
  g_iWorldMirrorCount = 0;
  if (g_bWorldMirrorBorders) WorldMirrorTilesCollect(main, world);
  const uint32_t clear = WorldClearColour(fog, clearColour);
  if (g_WorldViewHooks.m_pfnPlaceWeatherParticles)
    g_WorldViewHooks.m_pfnPlaceWeatherParticles(world, g_vWorldCameraPos);

  ScreenBeginFrame();
  // Draws into a target of its own, so the frame's target is chosen only afterwards.
  WorldShadowPass(flags, main, shadow);
  if (!depth) depth = RenderDefaultZBufferObject();
  ScreenEnableDepthTargets(g_EngineSettings.m_bRVolumefog != 0);
  // The frame's own target: the caller's, or the scene buffer.
  auto setFrameTarget = [&] {
    if (target)
      RenderSetRenderTarget(target, depth);
    else
      ScreenSetTarget(SCREEN_SCENE_BUFFER);
  };
  setFrameTarget();
  if (!(flags & WORLD_NO_CLEAR)) {
    RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear, 1.0f, 0);
    g_uPasses |= WORLD_PASS_CLEAR;
  }
  if (!(flags & WORLD_NO_SCENE_FX)) WorldDrawSceneFx(main);
  if (!(flags & WORLD_NO_PARTICLES)) {
    ParticleUpdateAll(true, g_SceneFrameTime, &main->m_ViewVolume);
    g_uPasses |= WORLD_PASS_PARTICLE_UPDATE;
  }

  // Opens the queue for the main view. Its first list is flushed just below, while the others wait
  // until water, decals and particles are drawn.
  DrawQueueBegin(false);
  DrawQueueSetCullVolume(main->m_ViewVolume, false, nullptr);
  if (!(flags & (WORLD_NO_MESH_CLASSES | WORLD_NO_MESH_PASS))) WorldDrawClassesPass(main, 2);
  MeshDrawBegin();
  DrawQueueFlushFirstList();
  MeshDrawEnd();
  g_WorldOpaqueDoneCallbacks.Run();

  if (!(flags & WORLD_NO_LANDSCAPE)) {
    if ((flags & WORLD_FLAT_WATER) && g_WorldViewHooks.m_pfnWaterDrawFlatPlane) {
      g_WorldViewHooks.m_pfnWaterDrawFlatPlane(main);
      g_uPasses |= WORLD_PASS_FLAT_WATER;
    }
    // The plain flag wins over clouds, and clouds need both a loaded texture and the setting.
    uint32_t landscape = 0;
    if (flags & WORLD_PLAIN_LANDSCAPE)
      landscape = LANDSCAPE_PLAIN;
    else if (g_LandClouds.m_pTexture && g_EngineSettings.m_bRClouds)
      landscape = LANDSCAPE_CLOUDS;
    if (g_pLandscapeMaterial) {
      RenderBeginScene();
      LandscapeDraw(main, g_pLandscapeMaterial, landscape);
      RenderEndScene();
      g_uLandscapeFlags = landscape;
      g_uPasses |= WORLD_PASS_LANDSCAPE;
    }
    // The landscape and flat water have drawn since the camera was last set, so it is handed over
    // again for what follows.
    HandCamera(*main);
  }

  RenderTarget_c* laterDepth = nullptr;
  if (g_EngineSettings.m_iRFsaa == 1) {
    laterDepth = RenderGetFSAAZBuffer();
    RenderObjectRelease(laterDepth);  // the render layer keeps it alive
  }
  // Covers both a setting other than 1 and a missing antialiased buffer.
  if (!laterDepth) laterDepth = RenderDefaultZBufferObject();
  WorldDrawFlaggedClasses(main, kClassAfterVolume);
  // Full water is left out when the land is absent or plain, or when the flat plane has taken its
  // place.
  if (!(flags & (WORLD_NO_LANDSCAPE | WORLD_PLAIN_LANDSCAPE | WORLD_FLAT_WATER)) &&
      g_WorldViewHooks.m_pfnWaterDraw) {
    g_WorldViewHooks.m_pfnWaterDraw(main, target ? target : ScreenGetSurface(SCREEN_TEXTURE_BUFFER),
                                    laterDepth, g_aWorldMirror, g_iWorldMirrorCount);
    g_uPasses |= WORLD_PASS_WATER;
  }
  WorldGlowSource();
  if (flags & WORLD_GLOW) WorldGlowPass(main, shadow, !(flags & WORLD_NO_PARTICLES));

  // Back to the frame's target (a caller's target stays the target of its own snapshot).
  setFrameTarget();
  if (flags & WORLD_DECALS) WorldDrawDecals(main);
  if (!(flags & WORLD_NO_PARTICLES)) {
    DrawParticles(main, 1);
    g_uPasses |= WORLD_PASS_PARTICLES;
  }

  // Light, fog, shadow map and eye are set afresh, because several passes have run since the
  // opaque meshes used them.
  HandLight();
  FXSetFog(&fog);
  FXSetShadowMap(FXGetShadowMap(), &g_mLandscapeShadowTexMatrix);
  const D3DXVECTOR4& sv = g_vLandscapeShadowVector;
  FXSetFrameVector(sv.x, sv.y, sv.z, sv.w);
  FXSetCameraPosition(g_vWorldCameraPos.x, g_vWorldCameraPos.y, g_vWorldCameraPos.z);
  MeshDrawBegin();
  DrawQueueFlushOtherLists((flags & WORLD_LISTS_FLAG) != 0);
  MeshDrawEnd();
  // Ends the main view's queue, so nothing queued in this frame is drawn in the next.
  DrawQueueClear();

  TrailsDraw();
  if ((flags & WORLD_REFRACTION_PARTICLES) && ScreenGetSurface(SCREEN_REFRACTION_BUFFER)) {
    ScreenSetTarget(SCREEN_REFRACTION_BUFFER);
    // Cleared even when particles are off, so the composition does not pick up the last frame's
    // picture.
    RenderClear(D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    if (!(flags & WORLD_NO_PARTICLES)) DrawParticles(main, 2);
    g_uPasses |= WORLD_PASS_REFRACTION_PARTICLES;
  }
  // A caller's own target gets no composition, but the two screen passes below still follow their
  // flags.
  if (!target) {
    ScreenResolve(((flags & WORLD_REFRACTION_PARTICLES) ? SCREEN_RESOLVE_REFRACTION : 0) |
                      ((flags & WORLD_GLOW) ? SCREEN_RESOLVE_GLOW : 0),
                  nullptr);
    g_uPasses |= WORLD_PASS_COMPOSE;
  }
  if (flags & WORLD_SCREEN_PASS_A) {
    ScreenLightningPass(g_ScreenLightningParams);
    g_uPasses |= WORLD_PASS_SCREEN_A;
  }
  if (flags & WORLD_SCREEN_PASS_B) {
    ScreenColorCorrectionPass(g_ScreenColorCorrectionParams);
    g_uPasses |= WORLD_PASS_SCREEN_B;
  }
  EarthQuakeApply(main, false);
  EarthQuakeApply(shadow, false);
  ScreenEndFrame();
  // The overlay and the start of the next frame thus find no shadow map bound.
  FXEnableShadowMap(0);
  FXSetShadowMap(nullptr, nullptr);
  ScreenOverlayDraw();
  g_uPasses |= WORLD_PASS_OVERLAY;
}
