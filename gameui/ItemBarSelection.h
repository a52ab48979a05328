// ItemBarSelection.h -- the set of inventory indexes an item bar has selected: 200 entries of an
// open-addressing table whose start slot is the complement of the CRC-32 of the index's four
// little-endian bytes modulo 200, each further probe 117 entries on, at most 133 probes.
//
// Removal marks an entry both deleted and empty; lookups skip deleted entries before they stop at
// an empty one. An insertion that finds no free entry changes nothing. Stateless beyond the set.
#pragma once
#include <cstdint>

struct ItemBarSelection_t {
  static constexpr int32_t kSize = 200;
  static constexpr int32_t kStep = 117;
  static constexpr int32_t kProbes = 133;

  struct Entry_t {
    int32_t m_iKey = 0;
    uint8_t m_bDeleted = 0;
    uint8_t m_bEmpty = 1;
  };

  // The first entry an index probes.
  static int32_t StartSlot(int32_t index);
  bool Contains(int32_t index) const;
  // False when the index is held already or no entry is free within the probes.
  bool Insert(int32_t index);
  // False when the index is not held.
  bool Remove(int32_t index);
  void Clear();

  Entry_t m_aEntries[kSize];
  int32_t m_iCount = 0;
};
