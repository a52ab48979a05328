// ParticlePools.cpp -- the particle module's pools: per-block animation slots, list nodes,
// systems, effects and particle file records.
#include "core/Memory.h"
#include "core/MemoryPool.h"
#include "HXParticles/ModuleParticles.h"
#include "HXParticles/Particles_local.h"

namespace {
// One pool of fixed-size items per kind of record. An entry is null before ParticlePoolsCreate and
// after ParticlePoolsFree, and requests then go to the general heap.
MemoryPoolGroup_c* g_apPools[PARTICLE_POOL_COUNT] = {};

// Rounds up to a multiple of 16: 20 becomes 32, and 32 stays 32.
int Item(size_t size) { return static_cast<int>((size + 15) & ~size_t{15}); }
}  // namespace

void ParticlePoolsCreate(int capacity) {
  // A second call changes nothing, even with another capacity.
  if (g_apPools[0]) return;
  const int kRecords = 2048;
  // Counts and sizes are both indexed by ParticlePool_e, so their order must match it.
  const int counts[PARTICLE_POOL_COUNT] = {capacity, kRecords, kRecords, kRecords,
                                           kRecords, kRecords, kRecords};
  const int sizes[PARTICLE_POOL_COUNT] = {Item(kParticleSlotArraySize), Item(kParticleNodeSize),
                                          Item(sizeof(Emitter_t)),      Item(kParticleNodeSize),
                                          Item(kParticleNodeSize),      Item(sizeof(ParticleFileRecord_t)),
                                          Item(sizeof(Effect_t))};
  for (int i = 0; i < PARTICLE_POOL_COUNT; ++i) {
    void* memory = MemAlloc(sizeof(MemoryPoolGroup_c));
    // Built in MemAlloc memory, hence the explicit destructor call in ParticlePoolsFree.
    g_apPools[i] = new (memory) MemoryPoolGroup_c(counts[i], sizes[i]);
  }
}

void ParticlePoolsFree() {
  for (MemoryPoolGroup_c*& pool : g_apPools) {
    if (!pool) continue;
    pool->~MemoryPoolGroup_c();
    MemFree(pool);
    pool = nullptr;
  }
}

// Too large a request or an exhausted pool falls back to MemAlloc.
void* ParticlePoolAlloc(ParticlePool_e pool, size_t size) {
  MemoryPoolGroup_c* group = g_apPools[pool];
  if (group && size <= static_cast<size_t>(group->GetItemSize()))
    if (void* item = group->Alloc(false)) return item;
  return MemAlloc(size);
}

void ParticlePoolFree(ParticlePool_e pool, void* block) {
  if (!block) return;
  MemoryPoolGroup_c* group = g_apPools[pool];
  // A block the pool does not accept is taken to be such a fallback.
  if (!group || !group->Free(block, false)) MemFree(block);
}

int ParticlePoolCount(ParticlePool_e pool) { return g_apPools[pool] ? g_apPools[pool]->GetAllocCount() : 0; }
