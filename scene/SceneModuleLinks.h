// SceneModuleLinks.h -- what the scene and debug-draw modules reach of the layers above them.
//
// The render, particle, geometry and font modules live above this layer, and so do the
// pools, tables and commands that the scene module's start makes for later layers (surface
// settings, particle objects, scene effects, decals). Each layer installs its own entries before
// the modules are added; until it does, a dependency is left out and a step is its stand-in,
// which does nothing ("hx_scenefx": a plain spotlit class of that name). The steps of gravity
// objects and rigid bodies are this layer's own pools from the start. Main thread only.
#pragma once
#include "core/Module.h"

using SceneModuleGetter_t = Module_c* (*)();
using SceneModuleStep_t = void (*)();

struct SceneModuleLinks_t {
  SceneModuleGetter_t m_pfnRenderModule;
  SceneModuleGetter_t m_pfnParticleModule;
  SceneModuleGetter_t m_pfnGeometryModule;
  SceneModuleGetter_t m_pfnFontModule;

  // The scene module's start, in this order among its own steps.
  SceneModuleStep_t m_pfnSurfaceSettingsLoad;    // loads the surface table, registers its reload
  SceneModuleStep_t m_pfnParticleObjectsCreate;  // the particle-object pool
  SceneModuleStep_t m_pfnSceneFxRegister;        // the scene-effect commands
  SceneModuleStep_t m_pfnDecalsInit;             // with the decals switch on
  SceneModuleStep_t m_pfnGravityObjectsCreate;
  SceneModuleStep_t m_pfnRigidBodiesCreate;
  SceneModuleStep_t m_pfnSceneFxClassCreate;  // the class "hx_scenefx"
  // Its shutdown.
  SceneModuleStep_t m_pfnSurfaceSettingsFree;
  SceneModuleStep_t m_pfnRigidBodiesFree;
  SceneModuleStep_t m_pfnDecalsShutdown;  // with the decals switch on
  SceneModuleStep_t m_pfnSceneFxShutdown;
  SceneModuleStep_t m_pfnGravityObjectsFree;
  SceneModuleStep_t m_pfnParticleObjectsFree;
};

extern SceneModuleLinks_t g_SceneModuleLinks;

// Every getter null and every step its stand-in.
void SceneModuleLinksReset();
