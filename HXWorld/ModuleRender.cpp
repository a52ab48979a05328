// ModuleRender.cpp -- the render module and its background load queue.
#include "HXWorld/ModuleRender.h"

#include "HXRender/FMVServices.h"
#include "HXRender/FXAnimation.h"
#include "HXRender/RenderLoadQueue.h"
#include "HXRender/rdraw.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_settings.h"
#include "HXRender/rscreen.h"
#include "HXRender/rvideo.h"
#include "HXWorld/RenderOptions.h"
#include "core/ModuleConsole.h"
#include "core/ModuleFile.h"
#include "core/ModuleQrnConfig.h"
#include "core/ModuleSerialize.h"
#include "core/ModuleSinCos.h"
#include "core/Profiler.h"
#include "core/StaticInit.h"
#include "scene/MeshInstance.h"
#include "scene/MeshModule.h"
#include "scene/PackedAnimation.h"

namespace {
STATIC_INIT(STATIC_INIT_RENDER) ModuleRender_c g_ModuleRender;
double g_dRenderTime = 0.0;
}  // namespace

ModuleRender_c::ModuleRender_c() : Module_c("ModuleRender_c") {}

ModuleRender_c* GetModuleRender() { return &g_ModuleRender; }

Module_c** ModuleRender_c::GetDependencies() {
  static Module_c* s_dependencies[] = {GetModuleFile(),
                                       GetModuleSerialize(),
                                       GetModuleProfiler(),
                                       GetModuleConsole(),
                                       GetModuleSinCos(),
                                       GetModuleQrnConfig(),
                                       nullptr};
  return s_dependencies;
}
double RenderGetTime() { return g_dRenderTime; }

bool ModuleRender_c::Init() {
  AnimInitializeUnpacker();
  if (g_CommandLineSwitches.m_bSafeMode) RenderApplySafeModeDefaults();
  if (!RenderInit()) return false;
  ScreenInit();
  DrawInit();
  MeshModuleInit();
  RenderApplyOptions();
  return Module_c::Init();
}

void ModuleRender_c::Shutdown() {
  Module_c::Shutdown();
  MeshModuleShutdown();
  DrawShutdown();
  ScreenShutdown();
  RenderShutdown();
  MeshInstancePoolsShutdown();
}

// Nothing queues background loads, so the load queue has no finished texture to collect.
void ModuleRender_c::Update(double seconds) {
  FXUpdateAnimatedMaterials(static_cast<float>(seconds));
  RenderVideoTexturesUpdate();
  ScreenTransitionStep(static_cast<float>(seconds));
  g_dRenderTime += seconds;
}

void RenderModuleUpdate(double seconds) { GetModuleRender()->Update(seconds); }

// The queue has no loader thread yet: nothing is ever queued, so stopping and destroying it
// have nothing to do.
void RenderLoadQueueStop() {}
void RenderLoadQueueDestroy() {}
