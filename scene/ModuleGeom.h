// ModuleGeom.h -- the geometry module: owns the cache of loaded collision meshes and keeps the pick
// screen size following the main window's client size.
#pragma once
#include "core/HashTable.h"
#include "core/Module.h"

class ColMesh_t;

// The collision meshes by file name; the key is each mesh's own name.
using ColMeshCache_t = StringHash_T<4096, ColMesh_t>;
ColMeshCache_t& ColMeshGetCache();

class ModuleGeom_c : public Module_c {
 public:
  constexpr ModuleGeom_c() : Module_c("ModuleGeom_c") {}
  // Puts UpdatePickScreenSize on the resize callbacks.
  bool Init() override;
  // Takes UpdatePickScreenSize off the resize callbacks; drops a reference on every mesh still in
  // the cache, taking each out first, and empties it.
  void Shutdown() override;
  Module_c** GetDependencies() override;
};

ModuleGeom_c* GetModuleGeom();
