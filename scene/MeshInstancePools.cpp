// MeshInstancePools.cpp -- the instance pool and the array pool "meshinstdata".
#include <cstdint>

#include "HXRender/rmode.h"
#include "core/Memory.h"
#include "core/MemoryPool.h"
#include "scene/MeshInstance.h"
#include "scene/MeshInstance_local.h"

namespace {

// Groups (item size, items per page) when the configuration names none.
constexpr int32_t kDefaultGroups[] = {64, 16384, 1024, 8192, 4096, 512, 16384, 32, 0};

// Null while the configured count is 0 or less; the functions below test the pointers on each call
// to choose between pool and general allocator.
MemoryPoolGroup_c* g_pInstancePool = nullptr;
StaticMemoryPool_c* g_pArrayPool = nullptr;
int g_iLiveInstances = 0;

// Rounds the object size up to a multiple of 16: 200 bytes would give items of 208.
constexpr int InstanceItemSize() { return static_cast<int>((sizeof(MeshInstance_c) + 15) / 16 * 16); }

}  // namespace

void MeshInstancePoolsInit() {
  // Dropping old pools first lets a second call replace them instead of leaking them, so no
  // instance may be alive then.
  MeshInstancePoolsShutdown();
  const RenderMeshInstancePoolConfig_t& config = RenderGetMeshInstancePoolConfig();
  if (config.m_iCount <= 0) return;
  g_pInstancePool = new MemoryPoolGroup_c(config.m_iCount, InstanceItemSize());
  g_pArrayPool = new StaticMemoryPool_c("meshinstdata");
  const int32_t* groups = config.m_pGroups ? config.m_pGroups : kDefaultGroups;
  // The table is read in pairs up to a size of 0, so a configured table needs that closing 0 too.
  for (const int32_t* group = groups; group[0] > 0; group += 2) g_pArrayPool->AddGroup(group[0], group[1]);
}

void MeshInstancePoolsShutdown() {
  delete g_pInstancePool;
  delete g_pArrayPool;
  g_pInstancePool = nullptr;
  g_pArrayPool = nullptr;
}

bool MeshInstancePoolsActive() { return g_pInstancePool != nullptr; }

int MeshInstanceGetLiveCount() { return g_iLiveInstances; }

void MeshInstanceCountLive(int change) { g_iLiveInstances += change; }

void* MeshInstanceAlloc() {
  return g_pInstancePool ? g_pInstancePool->Alloc(false) : MemAlloc(sizeof(MeshInstance_c));
}

void MeshInstanceFree(void* instance) {
  // When the pool's Free returns false the pointer goes to MemFree, which covers memory handed out
  // while no pool existed.
  if (!g_pInstancePool || !g_pInstancePool->Free(instance, false)) MemFree(instance);
}

void* MeshInstanceArrayAlloc(size_t size) {
  return g_pArrayPool ? g_pArrayPool->Alloc(static_cast<int>(size)) : MemAlloc(size);
}

void MeshInstanceArrayFree(void* array) {
  if (!array) return;
  if (!g_pArrayPool || !g_pArrayPool->Free(array)) MemFree(array);
}
