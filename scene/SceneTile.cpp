// SceneTile.cpp -- tiles, their release, and the tile index's hashing, probing and iteration.
#include "scene/SceneTile.h"

#include "core/Memory.h"

// Keeps tiles findable by grid position in a hashed slot array. Insert and Find each walk the same
// probe sequence from the hashed slot, so the two loops must stay alike; Get and Remove go through
// Find. A tile's position must not change while it is indexed, or lookups would start from another
// slot. The tiles are not owned here: removal and destruction let go of slots only, and the
// iterator passes over the emptied ones.
SceneTile_c::SceneTile_c(int32_t x, int32_t y, int32_t z) : m_aiPosition{x, y, z} {}

// A count that drops to zero does not delete the tile; it only lets IsTileEmpty accept it.
SceneTile_c* SceneTileRelease(SceneTile_c* tile, bool invalidate) {
  --tile->m_iUseCount;
  if (invalidate) tile->m_bBoundsValid = 0;
  return tile;
}

SceneTileIndex_t::SceneTileIndex_t(int32_t yMultiplier, int32_t zMultiplier, int32_t slotCount, int32_t step)
    : m_iYMultiplier(yMultiplier), m_iZMultiplier(zMultiplier), m_iSlotCount(slotCount), m_iStep(step) {
  const size_t count = slotCount > 0 ? static_cast<size_t>(slotCount) : 0;
  m_pSlots = static_cast<SceneTileIndexSlot_t*>(MemAlloc(count * sizeof(SceneTileIndexSlot_t)));
  for (size_t i = 0; i < count; ++i) m_pSlots[i] = {nullptr, 0};
}

SceneTileIndex_t::~SceneTileIndex_t() { MemFree(m_pSlots); }

void* SceneTileIndex_t::operator new(size_t size) { return MemAlloc(size); }
void SceneTileIndex_t::operator delete(void* block) { MemFree(block); }

uint32_t SceneTileIndex_t::Hash(int32_t x, int32_t y, int32_t z) const {
  return (static_cast<uint32_t>(m_iZMultiplier) * static_cast<uint32_t>(z)) ^
         (static_cast<uint32_t>(m_iYMultiplier) * static_cast<uint32_t>(y)) ^ static_cast<uint32_t>(x);
}

SceneTileIndexSlot_t* SceneTileIndex_t::Find(int32_t x, int32_t y, int32_t z) const {
  if (m_iSlotCount < 1) return nullptr;
  const uint32_t mask = static_cast<uint32_t>(m_iSlotCount) - 1;
  uint32_t i = Hash(x, y, z) & mask;
  for (int32_t probe = 0; probe < m_iSlotCount; ++probe, i = (i + m_iStep) & mask) {
    SceneTileIndexSlot_t& slot = m_pSlots[i];
    if (!slot.m_pTile) {
      // An unused slot ends the search; a tombstone does not, since the tile may have been placed
      // beyond it.
      if (!slot.m_bDeleted) return nullptr;
      continue;
    }
    const int32_t* p = slot.m_pTile->m_aiPosition;
    if (p[0] == x && p[1] == y && p[2] == z) return &slot;
  }
  return nullptr;
}

SceneTile_c* SceneTileIndex_t::Get(int32_t x, int32_t y, int32_t z) const {
  const SceneTileIndexSlot_t* slot = Find(x, y, z);
  return slot ? slot->m_pTile : nullptr;
}

bool SceneTileIndex_t::Insert(SceneTile_c* tile) {
  if (m_iSlotCount < 1) return false;
  const uint32_t mask = static_cast<uint32_t>(m_iSlotCount) - 1;
  const int32_t* p = tile->m_aiPosition;
  uint32_t i = Hash(p[0], p[1], p[2]) & mask;
  for (int32_t probe = 0; probe < m_iSlotCount; ++probe, i = (i + m_iStep) & mask) {
    SceneTileIndexSlot_t& slot = m_pSlots[i];
    // Only pointers are compared, so another tile at the same position would be accepted;
    // FileObject calls Get first.
    if (slot.m_pTile == tile) return false;
    if (!slot.m_pTile || slot.m_bDeleted) {
      slot.m_pTile = tile;
      slot.m_bDeleted = 0;
      return true;
    }
  }
  return false;
}

bool SceneTileIndex_t::Remove(SceneTile_c* tile) {
  const int32_t* p = tile->m_aiPosition;
  SceneTileIndexSlot_t* slot = Find(p[0], p[1], p[2]);
  if (!slot || slot->m_pTile != tile) return false;
  const uint32_t mask = static_cast<uint32_t>(m_iSlotCount) - 1;
  const uint32_t next = (static_cast<uint32_t>(slot - m_pSlots) + m_iStep) & mask;
  slot->m_pTile = nullptr;
  // A search passing this slot goes on to next. If next has neither tile nor tombstone, nothing
  // can lie beyond, and this slot may end searches too; otherwise the tombstone keeps later tiles
  // reachable.
  slot->m_bDeleted = m_pSlots[next].m_pTile || m_pSlots[next].m_bDeleted ? 1 : 0;
  return true;
}

namespace {
bool IsLive(const SceneTileIndexSlot_t& slot) { return slot.m_pTile && !slot.m_bDeleted; }
}  // namespace

void SceneTileIndexIter_t::Begin(const SceneTileIndex_t* index) {
  m_pIndex = index;
  m_iSlot = 0;
  while (IsValid() && !IsLive(m_pIndex->m_pSlots[m_iSlot])) ++m_iSlot;
}

bool SceneTileIndexIter_t::Next() {
  if (!IsValid()) return false;
  ++m_iSlot;
  while (IsValid() && !IsLive(m_pIndex->m_pSlots[m_iSlot])) ++m_iSlot;
  return IsValid();
}
