// ModuleScene.h -- the scene module: the scene layer's pools and tables, the masks of lit and
// light classes and the mesh-class mask.
//
// The scene module starts after the sound, file, render, particle and camera modules; its start
// and shutdown also run the steps that later layers install (scene/SceneModuleLinks.h). The
// masks of lit and light classes are computed once every module runs. Main thread only.
#pragma once
#include <cstdint>

#include "core/Module.h"

class StaticMemoryPool_c;

class ModuleScene_c : public Module_c {
 public:
  constexpr ModuleScene_c() : Module_c("ModuleScene_c") {}

  bool Init() override;
  void AfterAllStarted() override;
  void Shutdown() override;
  Module_c** GetDependencies() override;

  bool m_bDecals = true;
  uint32_t m_uLitClassMask = 0;    // classes of the scene registry with flag 0x20
  uint32_t m_uLightClassMask = 0;  // and with flag 0x80
};

ModuleScene_c* GetModuleScene();

// The pool of sound emitters: one group for 1024 emitters of up to kSceneSoundEmitterSize bytes,
// one for 512 animation-state emitters of up to kSceneStateSoundEmitterSize; null while the
// module is not started.
constexpr int kSceneSoundEmitterSize = 640;
constexpr int kSceneStateSoundEmitterSize = 768;
StaticMemoryPool_c* SceneGetSoundEmitterPool();

// The classes whose objects carry meshes, for the world renderers.
void SceneMeshClassMaskAdd(int classIndex);
uint32_t SceneMeshClassMaskGet();
void SceneMeshClassMaskClear();
