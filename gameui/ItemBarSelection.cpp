// ItemBarSelection.cpp -- the item bar's selected indexes.
#include "gameui/ItemBarSelection.h"

#include "core/Crc32.h"

// Keeps the selected indexes in a fixed open-addressing table. Contains, Insert and Remove walk
// the same probe path from StartSlot, so start, step and probe limit have to stay the same for all
// three, and m_iCount changes with each successful insertion or removal.
int32_t ItemBarSelection_t::StartSlot(int32_t index) {
  const uint32_t value = static_cast<uint32_t>(index);
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  return static_cast<int32_t>(~Crc32(bytes, sizeof(bytes)) % kSize);
}

bool ItemBarSelection_t::Contains(int32_t index) const {
  int32_t slot = StartSlot(index);
  for (int32_t probe = 0; probe < kProbes; ++probe, slot = (slot + kStep) % kSize) {
    const Entry_t& entry = m_aEntries[slot];
    // Tested before the empty mark because Remove sets both: a removed entry must not end the
    // search for a key placed further along.
    if (entry.m_bDeleted) continue;
    if (entry.m_bEmpty) return false;
    if (entry.m_iKey == index) return true;
  }
  return false;
}

bool ItemBarSelection_t::Insert(int32_t index) {
  // Insert reuses deleted entries, so a copy further along the path has to be ruled out first.
  if (Contains(index)) return false;
  int32_t slot = StartSlot(index);
  for (int32_t probe = 0; probe < kProbes; ++probe, slot = (slot + kStep) % kSize) {
    Entry_t& entry = m_aEntries[slot];
    if (!entry.m_bDeleted && !entry.m_bEmpty) continue;
    entry = {index, 0, 0};
    ++m_iCount;
    return true;
  }
  return false;
}

bool ItemBarSelection_t::Remove(int32_t index) {
  int32_t slot = StartSlot(index);
  for (int32_t probe = 0; probe < kProbes; ++probe, slot = (slot + kStep) % kSize) {
    Entry_t& entry = m_aEntries[slot];
    if (entry.m_bDeleted) continue;
    if (entry.m_bEmpty) return false;
    if (entry.m_iKey != index) continue;
    entry.m_bDeleted = 1;
    entry.m_bEmpty = 1;
    --m_iCount;
    return true;
  }
  return false;
}

void ItemBarSelection_t::Clear() {
  for (Entry_t& entry : m_aEntries) entry = {};
  m_iCount = 0;
}
