// AIPools.cpp -- the AI's pool table and its allocation with the heap behind it.
#include "ai/AIPools.h"

#include "core/Memory.h"
#include "core/MemoryPool.h"
#include "core/Report.h"

namespace {
AIPoolEntry_t g_aPools[kAIPoolCount] = {
    {16, 32768, nullptr, 0}, {32, 32768, nullptr, 0},  {64, 16384, nullptr, 0},  {128, 2048, nullptr, 0},
    {256, 1024, nullptr, 0}, {512, 32768, nullptr, 0}, {1024, 8192, nullptr, 0},
};
}  // namespace

void AIPoolsCreate() {
  for (AIPoolEntry_t& entry : g_aPools)
    if (!entry.m_pPool) entry.m_pPool = new MemoryPoolGroup_c(entry.m_iItemCount, entry.m_iItemSize);
}

void AIPoolsRelease() {
  for (AIPoolEntry_t& entry : g_aPools) {
    delete entry.m_pPool;
    entry.m_pPool = nullptr;
  }
}

const AIPoolEntry_t* AIPoolGet(int index) {
  return index >= 0 && index < kAIPoolCount ? &g_aPools[index] : nullptr;
}

void* AIPoolAlloc(size_t size) {
  for (AIPoolEntry_t& entry : g_aPools) {
    if (size > static_cast<size_t>(entry.m_iItemSize)) continue;
    if (!entry.m_pPool) return nullptr;
    // The engine's group adds pages for ever; the AI's budget is the table's item count.
    if (entry.m_pPool->GetAllocCount() >= entry.m_iItemCount) {
      if (!entry.m_bWarned) {
        entry.m_bWarned = 1;
        Warning("%i bytes AI allocations pool is too small (%i items)", entry.m_iItemSize,
                entry.m_iItemCount);
      }
      return nullptr;
    }
    return entry.m_pPool->Alloc(false);
  }
  return nullptr;
}

namespace {
int32_t g_iFailingAllocs = 0;
}  // namespace

void AIAllocFailNext(int32_t count) { g_iFailingAllocs = count > 0 ? count : 0; }

void* AIAlloc(size_t size) {
  if (g_iFailingAllocs > 0) {
    --g_iFailingAllocs;
    return nullptr;
  }
  if (void* block = AIPoolAlloc(size)) return block;
  return MemAlloc(size);
}

bool AIPoolFree(void* block) {
  for (AIPoolEntry_t& entry : g_aPools)
    if (entry.m_pPool && entry.m_pPool->Free(block, false)) return true;
  return false;
}

void AIFree(void* block) {
  if (block && !AIPoolFree(block)) MemFree(block);
}
