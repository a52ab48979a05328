// ItemMeshPreload.cpp -- the item meshes locked ahead of play.
#include "rpg/ItemMeshPreload.h"

#include <vector>

#include "rpg/rpgItemTable.h"
#include "scene/Mesh.h"

namespace {
constexpr size_t kPreloadFirstCapacity = 1024;

// Made at the first call and shared by the preload, the release and the count.
std::vector<Mesh_c*>& Preloaded() {
  static std::vector<Mesh_c*> meshes;
  return meshes;
}
}  // namespace

void PreloadItemMeshes(const rpgItemClass_t* const* records, int32_t count, void (*redraw)()) {
  std::vector<Mesh_c*>& meshes = Preloaded();
  // With a null array the loop never starts, so the redraw does not run either.
  for (int32_t i = 0; records && i < count; ++i) {
    const rpgItemClass_t* record = records[i];
    if (record && !record->m_szMesh.IsEmpty()) {
      if (Mesh_c* mesh = MeshLock(record->m_szMesh.Get(), 0)) {
        // Asked only when the array is full, so the capacity goes 1024, 2048, 4096.
        if (meshes.size() == meshes.capacity())
          meshes.reserve(meshes.empty() ? kPreloadFirstCapacity : meshes.capacity() * 2);
        // Two records naming one mesh give two entries; the release loop calls Release once for
        // each entry, which keeps locks and releases in step.
        meshes.push_back(mesh);
      }
    }
    if (redraw) redraw();
  }
}

void PreloadItemTableMeshes(void (*redraw)()) {
  std::vector<const rpgItemClass_t*> records;
  records.reserve(static_cast<size_t>(rpgItemClassCount()));
  for (int32_t i = 0; i < rpgItemClassCount(); ++i) records.push_back(rpgItemClassAt(i));
  PreloadItemMeshes(records.data(), static_cast<int32_t>(records.size()), redraw);
}

void ReleasePreloadedItemMeshes() {
  std::vector<Mesh_c*>& meshes = Preloaded();
  for (Mesh_c* mesh : meshes) mesh->Release();
  // The vector keeps its capacity, so a later preload starts with the room already grown.
  meshes.clear();
}

int32_t PreloadedItemMeshCount() { return static_cast<int32_t>(Preloaded().size()); }
