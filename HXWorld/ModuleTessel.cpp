// ModuleTessel.cpp -- the world module's start and stop.
#include "HXWorld/ModuleTessel.h"

#include <cstdio>

#include "HXParticles/ModuleParticles.h"
#include "HXParticles/ParticleRender.h"
#include "HXRender/FXMaterial.h"
#include "HXRender/ShadingPath.h"
#include "HXRender/rmode_textures.h"
#include "HXWorld/GameCameraControllers.h"
#include "HXWorld/LandClouds.h"
#include "HXWorld/LandGrid.h"
#include "HXWorld/LandTileCache.h"
#include "HXWorld/Minimap.h"
#include "HXWorld/ModuleRender.h"
#include "HXWorld/TesselBuildingInfo.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/Shadow.h"
#include "HXWorld/Trails.h"
#include "HXWorld/Water.h"
#include "HXWorld/WorldObjectClasses.h"
#include "HXWorld/WorldView.h"
#include "HXWorld/WorldViewHooks.h"
#include "core/CallbackLists.h"
#include "core/ModuleFile.h"
#include "core/Profiler.h"
#include "core/Serializer.h"
#include "core/StaticInit.h"
#include "input/ModuleInput.h"
#include "scene/CutScene.h"
#include "scene/ColSurfaceSettings.h"
#include "scene/ColWorld.h"
#include "scene/LandLighting.h"
#include "scene/ModuleDebugDraw.h"
#include "scene/CamCtlLookAtPlayer.h"
#include "scene/CameraLimits.h"
#include "scene/CameraObstructionQuery.h"
#include "scene/CameraRegistry.h"
#include "scene/ModuleCamera.h"
#include "scene/ModuleScene.h"
#include "scene/SceneFrame.h"
#include "scene/SceneMeshLinks.h"
#include "scene/SceneObjectClass.h"

// Brings up and tears down what the world view shares. Init plugs this module's functions into the
// hook table and the function pointers that other code calls, then creates the default textures
// and the two landscape materials and stores the parameter handles in the globals here. The light
// and fog callbacks read the current landscape lighting on every query, so a change of lighting
// needs no new registration. Shutdown runs the release hooks while they are still installed,
// clears the light and fog callbacks and drops the materials and textures last.
FXMaterial_c* g_pLandscapeMaterial = nullptr;
FXMaterial_c* g_pLandscapeShadowMaterial = nullptr;
int32_t g_aLandscapeTexParam[kLandscapeLayers] = {};
int32_t g_aLandscapeLayerParam[kLandscapeLayers] = {};
int32_t g_aLandscapeBumpParam[kLandscapeLayers] = {};
RenderTexture_c* g_pTexLayerGrey = nullptr;
RenderTexture_c* g_pTexLayerBlank = nullptr;
RenderTexture_c* g_pTexLayerNone = nullptr;
SceneObjectArray_t g_aVisibleObjects;

namespace {

STATIC_INIT(STATIC_INIT_WORLD_VIEW) ModuleTessel_c g_ModuleTessel;

constexpr int kLandscapeKind = 12;
constexpr int kLandscapeShadowKind = 13;

// The texel is read through the address of the by-value parameter, which is valid only during the
// call. The managed pool keeps a system-memory copy, so the texture survives a device reset
// without being made again.
RenderTexture_c* OnePixel(uint32_t colour) {
  return RenderCreateTexture(1, 1, D3DFMT_A8R8G8B8, &colour, D3DPOOL_MANAGED, 3, 1);
}

// Flag bit 0 is ORed into the flags the new material already has, so those are kept. The caller
// owns the material; Shutdown gives both back through Drop.
FXMaterial_c* LandscapeMaterial(int kind) {
  FXMaterial_c* material = FXMaterialNew(kind);
  material->SetFloat("fHeightScale", 16.0f);
  material->SetFlags(material->GetFlags() | 1);
  return material;
}

// Searches g_pLandscapeMaterial, so that material must exist before the first call. The pattern
// takes the layer number: "vTex%d" with layer 2 looks up "vTex2".
int32_t Handle(const char* pattern, int layer) {
  char name[32];
  std::snprintf(name, sizeof name, pattern, layer);
  return g_pLandscapeMaterial->FindParam(name);
}

// The outputs come in the order diffuse, ambient, direction, the reverse of ParticleLight below;
// the two signatures are easy to mix up because each takes three pointers of one type.
void WorldLightQuery(D3DXVECTOR4* diffuse, D3DXVECTOR4* ambient, D3DXVECTOR4* direction) {
  const LandLightingCurrent_t* lighting = LandLightingGetCurrent();
  *diffuse = lighting->m_vDiffuse;
  *ambient = lighting->m_vAmbient;
  *direction = lighting->m_vLightDirection;
}

// What lit particles are lit with: the landscape's light.
void ParticleLight(float* direction, float* ambient, float* diffuse) {
  const LandLightingCurrent_t* lighting = LandLightingGetCurrent();
  // Copies x, y and z only, so each output needs room for three floats and w is dropped. The
  // indexing relies on the vector's components lying one after another in memory.
  for (int i = 0; i < 3; ++i) {
    direction[i] = (&lighting->m_vLightDirection.x)[i];
    ambient[i] = (&lighting->m_vAmbient.x)[i];
    diffuse[i] = (&lighting->m_vDiffuse.x)[i];
  }
}

// Fills the caller's structure and returns the same pointer, so the result can be used directly in
// an expression.
FogParams_t* WorldFogQuery(FogParams_t* out) {
  *out = LandLightingGetCurrent()->m_Fog;
  return out;
}

// The water and the shadow-map fitting are this module's own pieces of the world view: installed
// at its start unless another piece was put in first (a test's), taken out again at its stop.
void InstallViewPieces() {
  WorldViewHooks_t& h = g_WorldViewHooks;
  // Each slot is tested on its own: if only the water drawing was replaced beforehand, the shadow
  // and the other water slots still get this module's functions.
  if (!h.m_pfnShadowMapSetup) h.m_pfnShadowMapSetup = ShadowMapSetup;
  if (!h.m_pfnShadowPointsRelease) h.m_pfnShadowPointsRelease = ShadowPointsRelease;
  if (!h.m_pfnWaterInit) h.m_pfnWaterInit = WaterInit;
  if (!h.m_pfnWaterRelease) h.m_pfnWaterRelease = WaterRelease;
  if (!h.m_pfnWaterDrawFlatPlane) h.m_pfnWaterDrawFlatPlane = WaterDrawFlatPlane;
  if (!h.m_pfnWaterDraw) h.m_pfnWaterDraw = WaterDraw;
}

void RemoveViewPieces() {
  WorldViewHooks_t& h = g_WorldViewHooks;
  // A slot is emptied only while it still holds this module's own function, so a piece installed
  // by someone else stays in place after the stop.
  if (h.m_pfnShadowMapSetup == ShadowMapSetup) h.m_pfnShadowMapSetup = nullptr;
  if (h.m_pfnShadowPointsRelease == ShadowPointsRelease) h.m_pfnShadowPointsRelease = nullptr;
  if (h.m_pfnWaterInit == WaterInit) h.m_pfnWaterInit = nullptr;
  if (h.m_pfnWaterRelease == WaterRelease) h.m_pfnWaterRelease = nullptr;
  if (h.m_pfnWaterDrawFlatPlane == WaterDrawFlatPlane) h.m_pfnWaterDrawFlatPlane = nullptr;
  if (h.m_pfnWaterDraw == WaterDraw) h.m_pfnWaterDraw = nullptr;
}

// Takes the pointer by reference so that the global itself becomes null and no stale pointer
// remains. A null pointer is accepted, which covers a resource that was never created.
template <typename T>
void Drop(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

}  // namespace

ModuleTessel_c::ModuleTessel_c() : Module_c("ModuleTessel_c") {}

ModuleTessel_c* GetModuleTessel() { return &g_ModuleTessel; }

Module_c** ModuleTessel_c::GetDependencies() {
  // The function-local static is built on the first call, so the other modules' getters do not run
  // while this file's globals are being constructed. The trailing null ends the list.
  static Module_c* s_dependencies[] = {GetModuleFile(),      GetModuleProfiler(),  GetModuleRender(),
                                       GetModuleParticles(), GetModuleCamera(),    GetModuleInput(),
                                       GetModuleScene(),     GetModuleDebugDraw(), nullptr};
  return s_dependencies;
}

bool ModuleTessel_c::Init() {
  // Has to come before the water start further down, which is called through the hook filled here.
  InstallViewPieces();
  const WorldViewHooks_t& hooks = g_WorldViewHooks;
  ColSettingsLandStart();
  LandTileCacheInit();
  RegisterWorldObjectClasses();
  TrackedObjectListClear();
  g_SceneMeshLinks.m_pfnTrackedObjects = TrackedObjectListArray;
  g_BuildingFrameLinks.m_pfnGetFocus = CameraGetFocus;
  g_BuildingFrameLinks.m_pfnSetIndoor = LightingSetIndoor;
  // Instanced copies "on the ground" stand on the landscape.
  g_SceneMeshLinks.m_pfnGroundHeight = LandGetHeight;
  CameraLimitsRegisterGround(LandGetHeight);
  MinimapTablesLoad();
  WaterCommandsRegister();
  CutSceneRegisterCommands();
  if (hooks.m_pfnWaterInit) hooks.m_pfnWaterInit();
  WorldViewReset();
  SetCurrentTesselWorld(nullptr, false);
  // Saved references to the land height function (a particle system's ground) resolve to it.
  SerializerRegisterObject(reinterpret_cast<void*>(&LandGetHeight), &kSerializerClassOf<void>);
  // So do a player camera's follow point and obstruction query: a camera with the "hx"
  // controller is written with both, and a pointer the table does not hold ends the write.
  SerializerRegisterObject(reinterpret_cast<void*>(&ObjectCameraTargetPoint),
                           &kSerializerClassOf<CamCtlPositionQueryTag_t>);
  SerializerRegisterObject(reinterpret_cast<void*>(&CameraObstructionQuery),
                           &kSerializerClassOf<CamCtlObstructionQueryTag_t>);
  g_pTexLayerGrey = OnePixel(0xFF666666u);
  g_pTexLayerBlank = OnePixel(0x00000000u);
  g_pTexLayerNone = OnePixel(0x008080FFu);
  g_pfnWorldLightQuery = WorldLightQuery;
  g_pfnWorldFogQuery = WorldFogQuery;
  ParticleSetLightFunction(ParticleLight);
  TrailsClear();
  CloudsReset();

  // Created ahead of the loop because Handle looks every name up in this material. The shadow
  // material can follow the loop, as no handles are taken from it.
  g_pLandscapeMaterial = LandscapeMaterial(kLandscapeKind);
  // The shading path is read once for all layers, and the handles are filled only in this loop.
  const bool bumps = RenderGetShadingPath() >= 3;
  for (int i = 0; i < kLandscapeLayers; ++i) {
    g_aLandscapeTexParam[i] = Handle("vTex%d", i);
    g_aLandscapeLayerParam[i] = Handle("texLayer%d", i);
    g_aLandscapeBumpParam[i] = bumps ? Handle("texBump%d", i) : 0;
  }
  g_pLandscapeShadowMaterial = LandscapeMaterial(kLandscapeShadowKind);
  return Module_c::Init();
}

void ModuleTessel_c::Shutdown() {
  CutSceneReset();
  DeferredReleaseFlush();
  g_aVisibleObjects.Free();
  g_ScenePreUpdateCallbacks.Clear();
  g_ScenePostUpdateCallbacks.Clear();
  const WorldViewHooks_t& hooks = g_WorldViewHooks;
  if (hooks.m_pfnWaterRelease) hooks.m_pfnWaterRelease();
  BuildingsRelease();
  MinimapRelease();
  MinimapTablesFree();
  g_ColObjectClasses.Clear();
  g_SceneObjectClasses.Clear();
  LandTileCacheRelease();
  if (hooks.m_pfnShadowPointsRelease) hooks.m_pfnShadowPointsRelease();
  // Must follow the water and shadow-point releases above. Removing the pieces earlier would null
  // those slots, and the null tests would then silently skip both releases.
  RemoveViewPieces();
  ColSettingsLandStop();
  // These pointers lead to functions of this module, so they are cleared to keep later queries
  // from reaching it after its stop.
  g_pfnWorldLightQuery = nullptr;
  g_pfnWorldFogQuery = nullptr;
  ParticleSetLightFunction(nullptr);
  CloudsReset();
  // The device resources of the start go before the render module releases the device.
  Drop(g_pLandscapeShadowMaterial);
  // The drops run in the reverse order of creation: shadow material, landscape material, then the
  // none, blank and grey textures.
  Drop(g_pLandscapeMaterial);
  Drop(g_pTexLayerNone);
  Drop(g_pTexLayerBlank);
  Drop(g_pTexLayerGrey);
  Module_c::Shutdown();
}
