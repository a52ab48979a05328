// AIPools.cpp -- the AI's pool table.
#include "ai/AIPools.h"

#include "core/MemoryPool.h"

namespace {
AIPoolEntry_t g_aPools[kAIPoolCount] = {
    {16, 32768, nullptr}, {32, 32768, nullptr},  {64, 16384, nullptr},  {128, 2048, nullptr},
    {256, 1024, nullptr}, {512, 32768, nullptr}, {1024, 8192, nullptr},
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
