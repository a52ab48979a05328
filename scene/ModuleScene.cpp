// ModuleScene.cpp -- the scene module's start, masks and shutdown, and the mesh-class mask.
#include "scene/ModuleScene.h"

#include <new>

#include "core/MemoryPool.h"
#include "core/ModuleFile.h"
#include "core/StaticInit.h"
#include "scene/ModuleCamera.h"
#include "scene/SceneAttachment.h"
#include "scene/SceneCategory.h"
#include "scene/SceneFrame.h"
#include "scene/SceneMeshLinks.h"
#include "scene/SceneMeshList.h"
#include "scene/SceneModuleLinks.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneObjectLights.h"
#include "scene/SceneWorld.h"
#include "sound/ModuleFMSound.h"

namespace {

// Starts and stops the scene layer's tables and pools, running the steps that other layers have
// put into g_SceneModuleLinks at fixed points between its own. A step that was not installed is
// skipped by Run. Once the modules have started, AfterAllStarted derives the two class masks from
// the class registry. The mesh-class mask is separate: it is filled class by class through
// SceneMeshClassMaskAdd.
STATIC_INIT(STATIC_INIT_SCENE) ModuleScene_c g_ModuleScene;

uint32_t g_uMeshClassMask = 0;
StaticMemoryPool_c* g_pSoundEmitterPool = nullptr;

Module_c* Linked(SceneModuleGetter_t getter) { return getter ? getter() : nullptr; }

void Run(SceneModuleStep_t step) {
  if (step) step();
}

}  // namespace

ModuleScene_c* GetModuleScene() { return &g_ModuleScene; }

Module_c** ModuleScene_c::GetDependencies() {
  // Built on every call: the layers above install their modules before the modules are added.
  static Module_c* s_dependencies[6];
  Module_c* const all[] = {GetModuleFMSound(), GetModuleFile(), Linked(g_SceneModuleLinks.m_pfnRenderModule),
                           Linked(g_SceneModuleLinks.m_pfnParticleModule), GetModuleCamera()};
  int count = 0;
  // Modules that are not installed are left out rather than stored as null, because a null ends
  // the list. Five candidates and that null fill the six places.
  for (Module_c* module : all)
    if (module) s_dependencies[count++] = module;
  s_dependencies[count] = nullptr;
  return s_dependencies;
}

bool ModuleScene_c::Init() {
  Run(g_SceneModuleLinks.m_pfnSurfaceSettingsLoad);
  SceneCategoriesStart();
  SceneResetUpdateStamp();
  g_pSceneWorld = nullptr;
  g_pCurrentColWorld = nullptr;
  SceneAttachPoolCreate();
  // The pool is built in memory from MemAlloc, so Shutdown has to call its destructor and MemFree
  // separately instead of using delete.
  g_pSoundEmitterPool = new (MemAlloc(sizeof(StaticMemoryPool_c))) StaticMemoryPool_c("sound emitters");
  g_pSoundEmitterPool->AddGroup(kSceneSoundEmitterSize, 1024);
  g_pSoundEmitterPool->AddGroup(kSceneStateSoundEmitterSize, 512);
  Run(g_SceneModuleLinks.m_pfnParticleObjectsCreate);
  Run(g_SceneModuleLinks.m_pfnSceneFxRegister);
  // Shutdown tests the same flag, so it must not change while the module runs, or the decal start
  // and stop would no longer pair up.
  if (m_bDecals) Run(g_SceneModuleLinks.m_pfnDecalsInit);
  Run(g_SceneModuleLinks.m_pfnGravityObjectsCreate);
  Run(g_SceneModuleLinks.m_pfnRigidBodiesCreate);
  Run(g_SceneModuleLinks.m_pfnSceneFxClassCreate);
  SceneMeshListRead();
  g_SceneMeshLinks.m_pfnApplyLights = SceneObjectApplyLights;
  g_SceneMeshLinks.m_pfnCollectLights = SceneBoxObjectApplyLights;
  return Module_c::Init();
}

// Both masks start again from zero, so a repeated call does not keep old bits. Empty registry
// places are skipped, and a class with both flags enters both masks.
void ModuleScene_c::AfterAllStarted() {
  m_uLitClassMask = 0;
  m_uLightClassMask = 0;
  for (int i = 0; i < ObjectClassRegistrator_c::kMaxClasses; ++i) {
    const SceneObjectClass_c* objectClass = g_SceneObjectClasses.GetClassByIndex(i);
    if (!objectClass) continue;
    if (objectClass->m_uFlags & SCENE_CLASS_LIT) m_uLitClassMask |= objectClass->m_uMask;
    if (objectClass->m_uFlags & SCENE_CLASS_LIGHT) m_uLightClassMask |= objectClass->m_uMask;
  }
}

void ModuleScene_c::Shutdown() {
  SceneAttachPoolFree();
  if (g_pSoundEmitterPool) {
    g_pSoundEmitterPool->~StaticMemoryPool_c();
    MemFree(g_pSoundEmitterPool);
    // Cleared so that SceneGetSoundEmitterPool gives null after shutdown and a second Shutdown
    // does not free the pool twice.
    g_pSoundEmitterPool = nullptr;
  }
  SceneCategoriesStop();
  Run(g_SceneModuleLinks.m_pfnSurfaceSettingsFree);
  Run(g_SceneModuleLinks.m_pfnRigidBodiesFree);
  if (m_bDecals) Run(g_SceneModuleLinks.m_pfnDecalsShutdown);
  Run(g_SceneModuleLinks.m_pfnSceneFxShutdown);
  Run(g_SceneModuleLinks.m_pfnGravityObjectsFree);
  Run(g_SceneModuleLinks.m_pfnParticleObjectsFree);
  SceneMeshListClear();
  Module_c::Shutdown();
}

StaticMemoryPool_c* SceneGetSoundEmitterPool() { return g_pSoundEmitterPool; }

void SceneMeshClassMaskAdd(int classIndex) {
  // An index out of range is ignored. Class 5 sets bit 0x20, and adding the same class again
  // changes nothing.
  if (classIndex >= 0 && classIndex < ObjectClassRegistrator_c::kMaxClasses)
    g_uMeshClassMask |= 1u << classIndex;
}

uint32_t SceneMeshClassMaskGet() { return g_uMeshClassMask; }

void SceneMeshClassMaskClear() { g_uMeshClassMask = 0; }
