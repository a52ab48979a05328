// SfxLight.cpp -- the effects' lights and the two effect pools.
#include "HXParticles/SfxLight.h"

#include <algorithm>

#include "HXParticles/SceneFx.h"
#include "core/MemoryPool.h"
#include "core/Serialize.h"
#include "core/Serializer.h"

namespace {

// Supplies memory for effects and their lights from two pools and keeps the live effect lights on
// a linked list. The class operators of SfxLight_c go through SceneFxPoolAlloc and
// SceneFxPoolFree, and its constructor and destructor link and unlink the light, so SfxLightNext
// can walk the lights that exist.
StaticMemoryPool_c* g_pEffectPool = nullptr;
StaticMemoryPool_c* g_pLightPool = nullptr;
QLink_T<13>* g_pLights = nullptr;

constexpr int kPageItems = 5120;

int ItemSize(size_t wanted, size_t size) {
  // Takes the larger size and rounds up to a multiple of 16: wanted 480 with size 500 gives 515,
  // cut to 512.
  return static_cast<int>((std::max(wanted, size) + 15) & ~size_t{15});
}

}  // namespace

void SceneFxPoolsCreate() {
  // One pointer stands for both pools, since they are made and freed together.
  if (g_pEffectPool) return;
  g_pEffectPool = new StaticMemoryPool_c("scenefx");
  g_pEffectPool->AddGroup(ItemSize(1024, sizeof(SceneFx_c)), kPageItems);
  g_pLightPool = new StaticMemoryPool_c("scenefxlight");
  g_pLightPool->AddGroup(ItemSize(480, sizeof(SfxLight_c)), kPageItems);
}

void SceneFxPoolsFree() {
  delete g_pEffectPool;
  delete g_pLightPool;
  g_pEffectPool = g_pLightPool = nullptr;
}

void* SceneFxPoolAlloc(bool light, size_t size) {
  StaticMemoryPool_c* pool = light ? g_pLightPool : g_pEffectPool;
  return pool ? pool->Alloc(static_cast<int>(size)) : MemAlloc(size);
}

void SceneFxPoolFree(bool light, void* block) {
  StaticMemoryPool_c* pool = light ? g_pLightPool : g_pEffectPool;
  // A block the pool does not accept came from the heap, as happens when it was allocated before
  // the pools existed.
  if (!pool || !pool->Free(block)) MemFree(block);
}

void* SfxLight_c::operator new(size_t size) { return SceneFxPoolAlloc(true, size); }
void SfxLight_c::operator delete(void* block) { SceneFxPoolFree(true, block); }

SfxLight_c::SfxLight_c(float range, bool dayNight) : SceneLight_c(D3DXVECTOR4(0, 0, 0, 1), range) {
  m_bFollowsDayTime = dayNight ? 1 : 0;
  QLink_T<13>::PushFront(g_pLights);
}

SfxLight_c::~SfxLight_c() { QLink_T<13>::Unlink(); }

SfxLight_c* SfxLightCreate(float range, bool dayNight) { return new SfxLight_c(range, dayNight); }

SfxLight_c* SfxLightNext(SfxLight_c* light) {
  // New lights go in at the head, so the walk runs from newest to oldest. Fetch the next light
  // before deleting the current one.
  QLink_T<13>* link = light ? static_cast<QLink_T<13>*>(light)->m_pNext : g_pLights;
  return link ? static_cast<SfxLight_c*>(link) : nullptr;
}

void SfxLight_c::Serialize(Serializeable_c& stream, SfxLight_c*& light) {
  stream.TransferLabel("SfxLight_c");
  // Made here so that the base part is read into an effect light that is already on the list.
  if (stream.IsReading() && !light) light = new SfxLight_c(0.0f, false);
  SceneLight_c* base = light;
  SceneLight_c::Serialize(stream, base);
}
