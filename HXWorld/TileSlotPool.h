// TileSlotPool.h -- the level world's fixed pool of 2048 tile slots with a free list.
//
// A slot is storage for one SceneTile_c; the pool constructs nothing. The slots are one block
// owned by the pool. Main thread only.
#pragma once
#include "scene/SceneTile.h"

class TileSlotPool {
 public:
  static constexpr int kSlotCount = 2048;

  // Every slot chained into the free list, the first at its head.
  TileSlotPool();
  ~TileSlotPool();
  TileSlotPool(const TileSlotPool&) = delete;
  TileSlotPool& operator=(const TileSlotPool&) = delete;

  // The storage of a free slot, or null when all are in use.
  void* Take();
  // Returns a slot that Take gave.
  void Give(void* slot);
  int FreeCount() const { return m_iFree; }

 private:
  union Slot_t {
    Slot_t* m_pNext;
    alignas(SceneTile_c) unsigned char m_aStorage[sizeof(SceneTile_c)];
  };

  Slot_t* m_pSlots;
  Slot_t* m_pFree = nullptr;
  int m_iFree = 0;
};
