// HashTable.h -- the name hash and the fixed-size open-addressing tables keyed by name or by id.
//
// Tables never grow or rehash: each lives as a static array inside its owner, sized for the
// owner's worst case, and a full table is reported to the caller. A table gives up after
// floor(2N/3) probes; a table whose probe limit is 0 (one not yet constructed) finds nothing and
// reports itself full. Tables do not own their values, and the string tables do not copy their
// keys: a key must live as long as its entry. Construction is constant initialisation, so a
// static table is ready before any static constructor uses it.
//
// Where a key's probe path starts and how it steps is the table's slot rule. Id tables, and
// string tables whose layout someone outside the process walks, start at the key's hash masked to
// the table and step by 117 (odd, so every slot of a power-of-two table comes round before any
// slot repeats). The other string tables start from a hash that mixes every byte of the key's
// text and step by 1: the game's names ("item_00017", "tile_03_07") differ in a few digits, which
// NameHash folds into a few hundred values at most, so its slots would pile them on a few paths.
// A small table whose keys must fall into halves steps by 2 from its NameHash start, so a key
// only ever visits the slots of its start's parity. The NameHash each entry keeps stays the same
// under every rule.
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

namespace hash_detail {
inline uint64_t Load64(const unsigned char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline uint64_t Load32(const unsigned char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
// The two halves of the 128-bit product folded together: every input bit reaches every output bit.
inline uint64_t Fold(uint64_t a, uint64_t b) {
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
}
constexpr uint64_t kSpreadA = 0x9E3779B97F4A7C15ull;
constexpr uint64_t kSpreadB = 0xD6E8FEB86659FD93ull;
constexpr uint64_t kSpreadC = 0xA0761D6478BD642Full;
}  // namespace hash_detail

// The hash that places names in the tables that spread their keys: the bytes of the text, read
// eight at a time, multiplied and folded so that a change of any character moves every bit. It
// is never stored: only where a key sits in this process's tables depends on it.
inline uint64_t NameSpreadHash(const char* text, size_t length) {
  using namespace hash_detail;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  uint64_t seed = kSpreadC;
  uint64_t a = 0, b = 0;
  if (length <= 16) {
    if (length >= 4) {
      // Two (possibly overlapping) words from each end cover every byte.
      const size_t middle = (length >> 3) << 2;
      a = (Load32(p) << 32) | Load32(p + middle);
      b = (Load32(p + length - 4) << 32) | Load32(p + length - 4 - middle);
    } else if (length > 0) {
      a = (static_cast<uint64_t>(p[0]) << 16) | (static_cast<uint64_t>(p[length >> 1]) << 8) | p[length - 1];
    }
  } else {
    size_t rest = length;
    for (; rest > 16; rest -= 16, p += 16) seed = Fold(Load64(p) ^ kSpreadA, Load64(p + 8) ^ seed);
    a = Load64(p + rest - 16);
    b = Load64(p + rest - 8);
  }
  return Fold(kSpreadB ^ length, Fold(a ^ kSpreadA, b ^ seed));
}

// The slot rule of a string table (see the top of this file).
enum class NameSlots_e {
  SPREAD,           // start from NameSpreadHash, step 1; a probe compares a check of that hash first
  NAME_HASH,        // start at NameHash & mask, step 117; a probe compares the NameHash first
  NAME_HASH_STEP2,  // start at NameHash & mask, step 2: only the slots of the start's parity
};

// One entry of a string table. A non-null value marks it used; a removed entry keeps its key.
// m_uCheck, in what would be padding, holds 16 bits of the key's NameSpreadHash in tables that
// spread their keys (0 in the others).
template <typename Value_t>
struct StringHashEntry_T {
  Value_t* m_pValue;
  const char* m_pKey;
  uint32_t m_uHash;
  uint8_t m_bDeleted;
  uint16_t m_uCheck;
};

// The string table: N entries (a power of two) keyed by C strings, each entry keeping its key's
// NameHash; Slots picks the slot rule.
template <int N, typename Value_t = void, NameSlots_e Slots = NameSlots_e::SPREAD>
class StringHash_T {
  static_assert(N > 0 && (N & (N - 1)) == 0, "the table size is a power of two");
  static constexpr bool kSpread = Slots == NameSlots_e::SPREAD;
  static constexpr int kSlotBits = std::countr_zero(static_cast<unsigned>(N));

  // What a probe compares an entry with: the check (spread tables) or the NameHash (the others).
  struct Probe_t {
    uint32_t m_uStart;
    uint32_t m_uMatch;
  };

 public:
  using Entry_t = StringHashEntry_T<Value_t>;
  static constexpr uint32_t kStep = kSpread ? 1 : Slots == NameSlots_e::NAME_HASH_STEP2 ? 2 : kHashProbeStep;

  constexpr StringHash_T() : m_aEntries{}, m_uMask(N - 1), m_iProbeLimit(HashProbeLimit(N)) {}
  StringHash_T(const StringHash_T&) = delete;
  StringHash_T& operator=(const StringHash_T&) = delete;

  // Empties every entry, as construction does. Owners free the values first.
  void Clear() {
    std::memset(static_cast<void*>(m_aEntries), 0, sizeof(m_aEntries));
    m_uMask = N - 1;
    m_iProbeLimit = HashProbeLimit(N);
  }

  // The slot where the key's probe path starts.
  static uint32_t StartSlot(const char* key) { return ProbeOf(key).m_uStart & (N - 1); }

  // The entry that holds the key, or the empty entry (value null) that ends its probe path, or
  // null at the probe limit. Deleted entries are passed over.
  Entry_t* Find(const char* key) {
    const Probe_t probe = ProbeOf(key);
    uint32_t slot = probe.m_uStart & m_uMask;
    for (int i = 0; i < m_iProbeLimit; ++i) {
      Entry_t* entry = &m_aEntries[slot];
      if (!entry->m_bDeleted) {
        if (!entry->m_pValue) return entry;
        if (Holds(*entry, probe, key)) return entry;
      }
      slot = (slot + kStep) & m_uMask;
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
    const Probe_t probe = ProbeOf(key);
    uint32_t slot = probe.m_uStart & m_uMask;
    for (int i = 0; i < m_iProbeLimit; ++i) {
      Entry_t* entry = &m_aEntries[slot];
      if (entry->m_bDeleted || !entry->m_pValue) return entry;
      if (Holds(*entry, probe, key)) return entry;
      slot = (slot + kStep) & m_uMask;
    }
    return nullptr;
  }

  // Stores the value under the key (the key pointer is kept, not copied). A null value is not
  // stored and gives HASH_TABLE_FULL.
  int Insert(Value_t* value, const char* key) {
    if (!value) return HASH_TABLE_FULL;
    uint32_t length = 0;
    const uint32_t hash = NameHash(key, &length);
    const Probe_t probe = kSpread ? SpreadProbe(key, length) : Probe_t{hash, hash};
    uint32_t slot = probe.m_uStart & m_uMask;
    Entry_t* free = nullptr;
    for (int i = 0; i < m_iProbeLimit; ++i) {
      Entry_t* entry = &m_aEntries[slot];
      if (entry->m_bDeleted) {
        if (!free) free = entry;
      } else if (!entry->m_pValue) {
        if (!free) free = entry;
        break;
      } else if (Holds(*entry, probe, key)) {
        return HASH_KEY_PRESENT;
      }
      slot = (slot + kStep) & m_uMask;
    }
    if (!free) return HASH_TABLE_FULL;
    free->m_pValue = value;
    free->m_pKey = key;
    free->m_uHash = hash;
    free->m_bDeleted = 0;
    free->m_uCheck = kSpread ? static_cast<uint16_t>(probe.m_uMatch) : 0;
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
  // Spread tables take the start from the top bits of the spread hash and the check from its
  // low bits, so the two do not repeat each other.
  static Probe_t SpreadProbe(const char* key, size_t length) {
    const uint64_t spread = NameSpreadHash(key, length);
    const auto start = kSlotBits ? static_cast<uint32_t>(spread >> (64 - kSlotBits)) : 0u;
    return {start, static_cast<uint16_t>(spread)};
  }
  static Probe_t ProbeOf(const char* key) {
    if constexpr (kSpread) {
      return SpreadProbe(key, std::strlen(key));
    } else {
      const uint32_t hash = NameHash(key);
      return {hash, hash};
    }
  }
  static bool Holds(const Entry_t& entry, const Probe_t& probe, const char* key) {
    const uint32_t match = kSpread ? entry.m_uCheck : entry.m_uHash;
    return match == probe.m_uMatch && std::strcmp(entry.m_pKey, key) == 0;
  }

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

// The step of a flagged table's probe path: the traits' kProbeStep, else 117.
template <typename Traits_t>
constexpr uint32_t HashProbeStepOf() {
  if constexpr (requires { Traits_t::kProbeStep; })
    return Traits_t::kProbeStep;
  else
    return kHashProbeStep;
}

// The shared probing of the flagged tables: Traits_t gives the start slot of a key (and may give
// the step) and tells whether an entry's key equals it.
template <int N, typename Value_t, typename Key_t, typename Traits_t>
class FlaggedHash_T {
  static_assert(N > 0 && (N & (N - 1)) == 0, "the table size is a power of two");

 public:
  using Entry_t = FlaggedHashEntry_T<Value_t, Key_t>;
  static constexpr uint32_t kStep = HashProbeStepOf<Traits_t>();

  // The slot where the key's probe path starts.
  static uint32_t StartSlot(const Key_t& key) { return Traits_t::StartSlot(key) & (N - 1); }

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
    uint32_t slot = StartSlot(key);
    for (int probe = 0; probe < m_iProbeLimit; ++probe) {
      Entry_t* entry = &m_aEntries[slot];
      if (entry->m_bEmpty) return entry;
      if (!entry->m_bDeleted && Traits_t::Equal(entry->m_Key, key)) return entry;
      slot = (slot + kStep) & (N - 1);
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
    uint32_t slot = StartSlot(key);
    for (int probe = 0; probe < m_iProbeLimit; ++probe) {
      Entry_t* entry = &m_aEntries[slot];
      if (entry->m_bEmpty || entry->m_bDeleted) return entry;
      if (Traits_t::Equal(entry->m_Key, key)) return entry;
      slot = (slot + kStep) & (N - 1);
    }
    return nullptr;
  }

  int Insert(const Key_t& key, const Value_t& value) {
    uint32_t slot = StartSlot(key);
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
      slot = (slot + kStep) & (N - 1);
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

// Name keys spread over the table as in the string tables that spread theirs.
struct NameKeyTraits_s {
  static constexpr uint32_t kProbeStep = 1;
  static uint32_t StartSlot(const char* key) {
    return static_cast<uint32_t>(NameSpreadHash(key, std::strlen(key)) >> 32);
  }
  static bool Equal(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
};

// Start slot of an id: the CRC-32 of its bytes in little-endian order; step 117.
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

// The flagged string table (the definition-block commands, the precompiled shader tables, the
// material kind names): the key text is not copied; the start slot comes from NameSpreadHash.
template <int N, typename Value_t>
using FlaggedStringHash_T = FlaggedHash_T<N, Value_t, const char*, NameKeyTraits_s>;

// The id table: keyed by a 32-bit id (or a pointer-sized one), starting at the CRC-32 of the id.
// Sizes in use: 16384 (the network ids of game objects), 4096 and 1024.
template <int N, typename Value_t = void*, typename Id_t = uint32_t>
using IdHash_T = FlaggedHash_T<N, Value_t, Id_t, IdKeyTraits_T<Id_t>>;
