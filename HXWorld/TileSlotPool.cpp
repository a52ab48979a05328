// TileSlotPool.cpp -- taking and giving back tile slots.
#include "HXWorld/TileSlotPool.h"

#include "core/Memory.h"

// Keeps the free slots in a list linked through their own storage, so taking and giving are a pop
// and a push at the head.
TileSlotPool::TileSlotPool() : m_pSlots(static_cast<Slot_t*>(MemAlloc(sizeof(Slot_t) * kSlotCount))) {
  for (int i = kSlotCount - 1; i >= 0; --i) Give(&m_pSlots[i]);
}

TileSlotPool::~TileSlotPool() { MemFree(m_pSlots); }

void* TileSlotPool::Take() {
  Slot_t* slot = m_pFree;
  if (!slot) return nullptr;
  m_pFree = slot->m_pNext;
  --m_iFree;
  return slot->m_aStorage;
}

void TileSlotPool::Give(void* slot) {
  auto* node = static_cast<Slot_t*>(slot);
  // The link overwrites the start of the storage, so the slot's contents must be finished with by
  // now.
  node->m_pNext = m_pFree;
  m_pFree = node;
  ++m_iFree;
}
