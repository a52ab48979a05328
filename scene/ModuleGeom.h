// ModuleGeom.h -- the geometry module: owns the cache of loaded collision meshes.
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
  bool Init() override;
  // Drops the cache's reference on every mesh still in it, taking each out first, and empties it.
  void Shutdown() override;
  Module_c** GetDependencies() override;
};

ModuleGeom_c* GetModuleGeom();
