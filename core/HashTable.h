// HashTable.h -- the name hash and the fixed-size open-addressing tables keyed by name or by id.
//
// Tables never grow or rehash: each lives as a static array inside its owner, sized for the
// owner's worst case, and a full table is reported to the caller. All tables probe from a start
// slot in steps of 117 (odd, so every slot of a power-of-two table comes round before any slot
// repeats) and give up after floor(2N/3) probes. A table whose probe limit is 0 (one not yet
// constructed) finds nothing and reports itself full. Tables do not own their values, and the
// string tables do not copy their keys: a key must live as long as its entry. Construction is
// constant initialisation, so a static table is ready before any static constructor uses it.
//
// Insert gives HASH_INSERTED, HASH_KEY_PRESENT (nothing changes, the first value stays) or
// HASH_TABLE_FULL. Insert looks along the whole probe path for the key before it reuses a
// deleted entry, so a key is never held twice.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/Crc32.h"

enum HashInsertResult_e {
  HASH_INSERTED = 0,
  HASH_KEY_PRESENT = 1,
  HASH_TABLE_FULL = 2,
};

constexpr uint32_t kHashProbeStep = 117;

constexpr int HashProbeLimit(int entries) { return static_cast<int>(2LL * entries / 3); }

// The key hash of every string-keyed table: each byte, sign-extended to 32 bits, rotated left by
// its position (modulo 32) and XORed into the sum. Case is not folded. Also yields the length.
inline uint32_t NameHash(const char* text, uint32_t* outLength = nullptr) {
  uint32_t hash = 0;
  uint32_t i = 0;
  for (; text[i]; ++i) {
    uint32_t c = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(text[i])));
    hash ^= std::rotl(c, static_cast<int>(i & 31));
  }
  if (outLength) *outLength = i;
  return hash;
}

// One entry of a string table. A non-null value marks it used; a removed entry keeps its key.
template <typename Value_t>
struct StringHashEntry_T {
  Value_t* m_pValue;
  const char* m_pKey;
  uint32_t m_uHash;
  uint8_t m_bDeleted;
};

// The string table: N entries (a power of two) keyed by C strings through NameHash.
template <int N, typename Value_t = void>
class StringHash_T {
  static_assert(N > 0 && (N & (N - 1)) == 0, "the table size is a power of two");

 public:
  using Entry_t = StringHashEntry_T<Value_t>;

  constexpr StringHash_T() : m_aEntries{}, m_uMask(N - 1), m_iProbeLimit(HashProbeLimit(N)) {}
  StringHash_T(const StringHash_T&) = delete;
  StringHash_T& operator=(const StringHash_T&) = delete;

  // Empties every entry, as construction does. Owners free the values first.
  void Clear() {
    std::memset(static_cast<void*>(m_aEntries), 0, sizeof(m_aEntries));
    m_uMask = N - 1;
    m_iProbeLimit = HashProbeLimit(N);
  }

  // The entry that holds the key, or the empty entry (value null) that ends its probe path, or
  // null at the probe limit. Deleted entries are passed over.
  Entry_t* Find(const char* key) {
    const uint32_t hash = NameHash(key);
    uint32_t slot = hash & m_uMask;
    for (int probe = 0; probe < m_iProbeLimit; ++probe) {
      Entry_t* entry = &m_aEntries[slot];
      if (!entry->m_bDeleted) {
        if (!entry->m_pValue) return entry;
        if (entry->m_uHash == hash && std::strcmp(entry->m_pKey, key) == 0) return entry;
      }
      slot = (slot + kHashProbeStep) & m_uMask;
    }
    return nullptr;
  }

  // The value stored under the key, or null.
  Value_t* Get(const char* key) {
    Entry_t* entry = Find(key);
    return entry ? entry->m_pValue : nullptr;
  }

  // The first deleted or empty entry on the key's probe path, or the key's own entry when that
  // comes first; null at the probe limit.
  Entry_t* FindSlot(const char* key) {
    const uint32_t hash = NameHash(key);
    uint32_t slot = hash & m_uMask;
    for (int probe = 0; probe < m_iProbeLimit; ++probe) {
      Entry_t* entry = &m_aEntries[slot];
      if (entry->m_bDeleted || !entry->m_pValue) return entry;
      if (entry->m_uHash == hash && std::strcmp(entry->m_pKey, key) == 0) return entry;
      slot = (slot + kHashProbeStep) & m_uMask;
    }
    return nullptr;
  }

  // Stores the value under the key (the key pointer is kept, not copied). A null value is not
  // stored and gives HASH_TABLE_FULL.
  int Insert(Value_t* value, const char* key) {
    if (!value) return HASH_TABLE_FULL;
    const uint32_t hash = NameHash(key);
    uint32_t slot = hash & m_uMask;
    Entry_t* free = nullptr;
    for (int probe = 0; probe < m_iProbeLimit; ++probe) {
      Entry_t* entry = &m_aEntries[slot];
      if (entry->m_bDeleted) {
        if (!free) free = entry;
      } else if (!entry->m_pValue) {
        if (!free) free = entry;
        break;
      } else if (entry->m_uHash == hash && std::strcmp(entry->m_pKey, key) == 0) {
        return HASH_KEY_PRESENT;
      }
      slot = (slot + kHashProbeStep) & m_uMask;
    }
    if (!free) return HASH_TABLE_FULL;
    free->m_pValue = value;
    free->m_pKey = key;
    free->m_uHash = hash;
    free->m_bDeleted = 0;
    return HASH_INSERTED;
  }

  // Marks a used entry deleted and clears its value; the key pointer stays.
  void Remove(Entry_t* entry) {
    if (!entry || !entry->m_pValue) return;
    entry->m_bDeleted = 1;
    entry->m_pValue = nullptr;
  }

  // Removes the key's entry; false when the key is not held.
  bool Remove(const char* key) {
    Entry_t* entry = Find(key);
    if (!entry || !entry->m_pValue) return false;
    Remove(entry);
    return true;
  }

  // Iteration in slot order over the used entries: First, then Next until null.
  Entry_t* First() { return NextFrom(0); }
  Entry_t* Next(Entry_t* entry) { return NextFrom(static_cast<int>(entry - m_aEntries) + 1); }

  Entry_t* GetEntries() { return m_aEntries; }
  static constexpr int Size() { return N; }
  int GetProbeLimit() const { return m_iProbeLimit; }

 private:
  Entry_t* NextFrom(int slot) {
    for (; slot < N; ++slot)
      if (m_aEntries[slot].m_pValue) return &m_aEntries[slot];
    return nullptr;
  }

  Entry_t m_aEntries[N];
  uint32_t m_uMask;
  int32_t m_iProbeLimit;
};

// One entry of a flagged table: the value, the key (a string or an id) and two flags.
template <typename Value_t, typename Key_t>
struct FlaggedHashEntry_T {
  Value_t m_Value;
  Key_t m_Key;
  uint8_t m_bDeleted;
  uint8_t m_bEmpty;
};

// The shared probing of the flagged tables: Traits_t gives the start slot of a key and tells
// whether an entry's key equals it.
template <int N, typename Value_t, typename Key_t, typename Traits_t>
class FlaggedHash_T {
  static_assert(N > 0 && (N & (N - 1)) == 0, "the table size is a power of two");

 public:
  using Entry_t = FlaggedHashEntry_T<Value_t, Key_t>;

  constexpr FlaggedHash_T() : m_aEntries{}, m_iProbeLimit(HashProbeLimit(N)) {
    for (Entry_t& entry : m_aEntries) entry.m_bEmpty = 1;
  }
  FlaggedHash_T(const FlaggedHash_T&) = delete;
  FlaggedHash_T& operator=(const FlaggedHash_T&) = delete;

  void Clear() {
    for (Entry_t& entry : m_aEntries) entry = Entry_t{Value_t{}, Key_t{}, 0, 1};
    m_iProbeLimit = HashProbeLimit(N);
    m_iCount = 0;
    m_iCursor = 0;
  }

  // The entry holding the key, or the empty entry that ends its path (test m_bEmpty), or null
  // at the probe limit. Deleted entries are passed over.
  Entry_t* Find(const Key_t& key) {
    uint32_t slot = Traits_t::StartSlot(key) & (N - 1);
    for (int probe = 0; probe < m_iProbeLimit; ++probe) {
      Entry_t* entry = &m_aEntries[slot];
      if (entry->m_bEmpty) return entry;
      if (!entry->m_bDeleted && Traits_t::Equal(entry->m_Key, key)) return entry;
      slot = (slot + kHashProbeStep) & (N - 1);
    }
    return nullptr;
  }

  // The entry holding the key, or null.
  Entry_t* Lookup(const Key_t& key) {
    Entry_t* entry = Find(key);
    return entry && !entry->m_bEmpty ? entry : nullptr;
  }

  // The first deleted or empty entry on the key's path, or the key's entry when that comes
  // first; null at the probe limit.
  Entry_t* FindSlot(const Key_t& key) {
    uint32_t slot = Traits_t::StartSlot(key) & (N - 1);
    for (int probe = 0; probe < m_iProbeLimit; ++probe) {
      Entry_t* entry = &m_aEntries[slot];
      if (entry->m_bEmpty || entry->m_bDeleted) return entry;
      if (Traits_t::Equal(entry->m_Key, key)) return entry;
      slot = (slot + kHashProbeStep) & (N - 1);
    }
    return nullptr;
  }

  int Insert(const Key_t& key, const Value_t& value) {
    uint32_t slot = Traits_t::StartSlot(key) & (N - 1);
    Entry_t* free = nullptr;
    for (int probe = 0; probe < m_iProbeLimit; ++probe) {
      Entry_t* entry = &m_aEntries[slot];
      if (entry->m_bEmpty) {
        if (!free) free = entry;
        break;
      }
      if (entry->m_bDeleted) {
        if (!free) free = entry;
      } else if (Traits_t::Equal(entry->m_Key, key)) {
        return HASH_KEY_PRESENT;
      }
      slot = (slot + kHashProbeStep) & (N - 1);
    }
    if (!free) return HASH_TABLE_FULL;
    free->m_Value = value;
    free->m_Key = key;
    free->m_bDeleted = 0;
    free->m_bEmpty = 0;
    ++m_iCount;
    return HASH_INSERTED;
  }

  // Marks the key's entry deleted; false when the key is not held.
  bool Remove(const Key_t& key) {
    Entry_t* entry = Lookup(key);
    if (!entry) return false;
    entry->m_bDeleted = 1;
    --m_iCount;
    return true;
  }

  // Iteration in slot order over the used entries, through the table's cursor.
  Entry_t* First() {
    m_iCursor = 0;
    return Next();
  }
  Entry_t* Next() {
    for (; m_iCursor < N; ++m_iCursor) {
      Entry_t* entry = &m_aEntries[m_iCursor];
      if (!entry->m_bEmpty && !entry->m_bDeleted) {
        ++m_iCursor;
        return entry;
      }
    }
    return nullptr;
  }

  int Count() const { return m_iCount; }
  Entry_t* GetEntries() { return m_aEntries; }
  static constexpr int Size() { return N; }
  int GetProbeLimit() const { return m_iProbeLimit; }

 private:
  Entry_t m_aEntries[N];
  int32_t m_iCount = 0;
  int32_t m_iCursor = 0;
  int32_t m_iProbeLimit;
};

struct NameKeyTraits_s {
  static uint32_t StartSlot(const char* key) { return NameHash(key); }
  static bool Equal(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
};

// Start slot of an id: the CRC-32 of its bytes in little-endian order.
template <typename Id_t>
struct IdKeyTraits_T {
  static uint32_t StartSlot(Id_t id) {
    auto value = static_cast<uint64_t>(id);
    uint8_t bytes[sizeof(Id_t)];
    for (size_t i = 0; i < sizeof(Id_t); ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    return Crc32(bytes, sizeof(bytes));
  }
  static bool Equal(Id_t a, Id_t b) { return a == b; }
};

// The flagged string table (the definition-block commands, the precompiled shader tables): the
// key text is not copied; the start slot is the key's NameHash.
template <int N, typename Value_t>
using FlaggedStringHash_T = FlaggedHash_T<N, Value_t, const char*, NameKeyTraits_s>;

// The id table: keyed by a 32-bit id (or a pointer-sized one), starting at the CRC-32 of the id.
// Sizes in use: 16384 (the network ids of game objects), 4096 and 1024.
template <int N, typename Value_t = void*, typename Id_t = uint32_t>
using IdHash_T = FlaggedHash_T<N, Value_t, Id_t, IdKeyTraits_T<Id_t>>;
