// LevelLandGrid.cpp -- the land grid of a level being generated.
#include "level/LevelLandGrid.h"

#include <cstring>

#include "core/CurrentWorld.h"
#include "core/PointerArray.h"
#include "core/String.h"
#include "level/LevelBuild.h"
#include "scene/Mesh.h"
#include "scene/SceneInstancedMesh.h"

namespace level {
namespace {
constexpr int kSquare = 16;  // land cells per bucket side

struct LandGridEntry_t {
  SceneInstancedMesh_c* m_pMesh;  // the grid's reference; the world holds its own
  String64_c m_szName;
};
// The bucket's first growth leaves room for 120 entries.
using LandGridBucket_t = GrowArray_T<LandGridEntry_t, 120>;

LandGridBucket_t* g_pBuckets = nullptr;  // columns x rows, column outer
int g_iColumns = 0;
int g_iRows = 0;

LandGridBucket_t* Bucket(int column, int row) {
  if (!g_pBuckets || column < 0 || row < 0 || column >= g_iColumns || row >= g_iRows) return nullptr;
  return &g_pBuckets[column * g_iRows + row];
}
}  // namespace

void LandGridCreate() {
  LandGridFree();
  const int columns = g_LevelBuild.m_iWidth / kSquare, rows = g_LevelBuild.m_iHeight / kSquare;
  if (columns < 1 || rows < 1) return;
  g_iColumns = columns;
  g_iRows = rows;
  g_pBuckets = new LandGridBucket_t[static_cast<size_t>(columns) * static_cast<size_t>(rows)];
}

void LandGridFree() {
  if (!g_pBuckets) return;
  for (int i = 0; i < g_iColumns * g_iRows; ++i) {
    for (LandGridEntry_t& entry : g_pBuckets[i]) entry.m_pMesh->Release();
    g_pBuckets[i].Free();
  }
  delete[] g_pBuckets;
  g_pBuckets = nullptr;
  g_iColumns = g_iRows = 0;
}

bool LandGridExists() { return g_pBuckets != nullptr; }

bool LandGridAccepts(const Mesh_c* mesh) {
  return mesh && g_pBuckets && mesh->m_iVertexCount < kLandGridMeshVertices &&
         (mesh->m_iFlags & MESH_FLAG_INSTANCED) != 0;
}

void LandGridAddObject(const char* meshName, const D3DXMATRIX& placement, bool snap) {
  if (!meshName) return;
  // Truncated toward zero, as the cell a position lies in.
  const float x = placement._41 / kSquare, z = placement._43 / kSquare;
  if (!(x > -1.0f && z > -1.0f && x < static_cast<float>(g_iColumns) && z < static_cast<float>(g_iRows)))
    return;
  LandGridBucket_t* bucket = Bucket(static_cast<int>(x), static_cast<int>(z));
  if (!bucket) return;
  for (LandGridEntry_t& entry : *bucket)
    if (entry.m_pMesh->GetCount() < kLandGridCopies && std::strcmp(entry.m_szName.Get(), meshName) == 0) {
      entry.m_pMesh->AddInstance(meshName, placement, snap);
      return;
    }
  SceneInstancedMesh_c* mesh = SceneInstancedMeshCreate();
  if (!mesh) return;
  LandGridEntry_t entry = {mesh, meshName};
  bucket->Push(entry);
  mesh->AddInstance(meshName, placement, snap);
  // The world takes the first reference; the grid keeps one of its own while it lives.
  mesh->AddRef();
  WorldAddObject(mesh);
}

int LandGridBucketCount(int column, int row) {
  const LandGridBucket_t* bucket = Bucket(column, row);
  return bucket ? bucket->Count() : 0;
}
}  // namespace level
