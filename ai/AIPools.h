// AIPools.h -- the seven memory pools of the AI's objects (brains, behaviours, perceptions), by
// item size from 16 to 1024 bytes.
//
// The pools live from the AI module's start to its stop. A pool hands out nothing until its first
// item is asked for, so making the seven costs no memory. Main thread only.
#pragma once
#include <cstdint>

class MemoryPoolGroup_c;

constexpr int kAIPoolCount = 7;

struct AIPoolEntry_t {
  int32_t m_iItemSize;
  int32_t m_iItemCount;
  MemoryPoolGroup_c* m_pPool;  // null while not made
};

// Makes each pool that does not exist yet.
void AIPoolsCreate();
// Deletes each pool that exists and clears its entry; a pool never made is skipped.
void AIPoolsRelease();
// The entry of pool 0..6 (smallest items first); null outside.
const AIPoolEntry_t* AIPoolGet(int index);
