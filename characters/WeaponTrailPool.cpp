// WeaponTrailPool.cpp -- the weapon trails' node pool.
#include "characters/WeaponTrailPool.h"

#include <new>

#include "core/Memory.h"
#include "core/MemoryPool.h"

namespace {
// Owns one pool, built by placement new in MemAlloc memory, so freeing runs the destructor by hand
// before MemFree. The null pointer makes a repeated create or free do nothing.
StaticMemoryPool_c* g_pPool = nullptr;
}  // namespace

void WeaponTrailPoolCreate() {
  if (g_pPool) return;
  g_pPool = new (MemAlloc(sizeof(StaticMemoryPool_c))) StaticMemoryPool_c("trailpool");
  g_pPool->AddGroup(kWeaponTrailNodeSize, kWeaponTrailNodesPerPage);
}

void WeaponTrailPoolFree() {
  if (!g_pPool) return;
  g_pPool->~StaticMemoryPool_c();
  MemFree(g_pPool);
  g_pPool = nullptr;
}

StaticMemoryPool_c* WeaponTrailPool() { return g_pPool; }
