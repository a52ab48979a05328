// ModuleDebugDraw.cpp -- the debug-draw module and its place among the sound module's dependencies.
#include "scene/ModuleDebugDraw.h"

#include "core/Profiler.h"
#include "core/StaticInit.h"
#include "input/ModuleInput.h"
#include "scene/SceneModuleLinks.h"
#include "sound/SoundDebugDrawHook.h"

namespace {

Module_c* DebugDrawModule();

// Constructing the module also names it to the sound module, which lives below this layer.
STATIC_INIT(STATIC_INIT_DEBUG_DRAW) ModuleDebugDraw_c g_ModuleDebugDraw;

Module_c* DebugDrawModule() { return &g_ModuleDebugDraw; }

Module_c* Linked(SceneModuleGetter_t getter) { return getter ? getter() : nullptr; }

}  // namespace

ModuleDebugDraw_c::ModuleDebugDraw_c() : Module_c("ModuleDebugDraw_c") {
  SoundSetDebugDrawModuleGetter(DebugDrawModule);
}

ModuleDebugDraw_c* GetModuleDebugDraw() { return &g_ModuleDebugDraw; }

Module_c** ModuleDebugDraw_c::GetDependencies() {
  // Built on every call: the layers above install their modules before the modules are added.
  static Module_c* s_dependencies[6];
  Module_c* const all[] = {Linked(g_SceneModuleLinks.m_pfnRenderModule),
                           Linked(g_SceneModuleLinks.m_pfnGeometryModule), GetModuleProfiler(),
                           GetModuleInput(), Linked(g_SceneModuleLinks.m_pfnFontModule)};
  int count = 0;
  for (Module_c* module : all)
    if (module) s_dependencies[count++] = module;
  s_dependencies[count] = nullptr;
  return s_dependencies;
}
