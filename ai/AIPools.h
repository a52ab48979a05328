// AIPools.h -- the seven memory pools of the AI's objects (brains, behaviours, perceptions), by
// item size from 16 to 1024 bytes, with the heap behind them.
//
// The pools live from the AI module's start to its stop. A pool hands out nothing until its first
// item is asked for, so making the seven costs no memory. A pool holds at most its table's item
// count: once that many of its items are in use it counts as full, warns once for the whole run
// and the next requests of its size go to the heap; freeing finds the right place by address.
// Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

class MemoryPoolGroup_c;

constexpr int kAIPoolCount = 7;
constexpr size_t kAIPoolLargestItem = 1024;

struct AIPoolEntry_t {
  int32_t m_iItemSize;
  int32_t m_iItemCount;
  MemoryPoolGroup_c* m_pPool;  // null while not made
  uint8_t m_bWarned;           // the pool's "too small" warning was written; never cleared
};

// Makes each pool that does not exist yet.
void AIPoolsCreate();
// Deletes each pool that exists and clears its entry; a pool never made is skipped. Every AI
// object made from a pool must be gone by then.
void AIPoolsRelease();
// The entry of pool 0..6 (smallest items first); null outside.
const AIPoolEntry_t* AIPoolGet(int index);

// An item of the first pool whose items hold size bytes, or null: above 1024 bytes (silently),
// while that pool is not made, or when it is full (with the warning "%i bytes AI allocations pool
// is too small (%i items)" the first time for that pool).
void* AIPoolAlloc(size_t size);
// AIPoolAlloc, else a heap block (MemAlloc); null when both fail.
void* AIAlloc(size_t size);
// The next count AIAlloc requests fail as an exhausted heap would (tests of the callers' refusal).
void AIAllocFailNext(int32_t count);
// Gives the block back to the first pool that holds it; false when none does (the caller frees
// it on the heap).
bool AIPoolFree(void* block);
// AIPoolFree, else MemFree; a null block does nothing.
void AIFree(void* block);
