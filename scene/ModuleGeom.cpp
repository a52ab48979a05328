// ModuleGeom.cpp -- the geometry module's static object, its start and the collision-mesh cache.
#include "scene/ModuleGeom.h"

#include "core/CallbackLists.h"
#include "core/ModuleSerialize.h"
#include "core/StaticInit.h"
#include "input/ScreenPick.h"
#include "scene/ColMesh.h"

namespace {
constinit ColMeshCache_t g_ColMeshCache;
STATIC_INIT(STATIC_INIT_GEOMETRY) ModuleGeom_c g_ModuleGeom;
}  // namespace

ColMeshCache_t& ColMeshGetCache() { return g_ColMeshCache; }

ModuleGeom_c* GetModuleGeom() { return &g_ModuleGeom; }

Module_c** ModuleGeom_c::GetDependencies() {
  static Module_c* dependencies[] = {GetModuleSerialize(), nullptr};
  return dependencies;
}

bool ModuleGeom_c::Init() {
  g_ResizeCallbacks.Add(UpdatePickScreenSize);
  return Module_c::Init();
}

void ModuleGeom_c::Shutdown() {
  Module_c::Shutdown();
  g_ResizeCallbacks.Unregister(UpdatePickScreenSize);
  // Each entry leaves the cache before its mesh is released, so a destructor never meets a stale
  // entry, whatever the reference count.
  for (ColMeshCache_t::Entry_t* entry = g_ColMeshCache.First(); entry; entry = g_ColMeshCache.Next(entry)) {
    ColMesh_t* mesh = entry->m_pValue;
    g_ColMeshCache.Remove(entry);
    mesh->Release();
  }
  g_ColMeshCache.Clear();
}
