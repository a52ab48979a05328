// SerializerTable.cpp -- the pointer-id table: one id per object within a stream.
#include <algorithm>
#include <iterator>
#include <unordered_map>

#include "core/Report.h"
#include "core/Serializer.h"
#include "core/SerializerNumbering.h"

namespace {

// Differs from zero on purpose: SerializerIdSet may store a null object, and that entry must still
// count as set. The statically zeroed array therefore reads as full until MakeTable has filled it.
constexpr uintptr_t kEmptyEntry = ~static_cast<uintptr_t>(1);
// Odd, so it shares no factor with the 2^20 slots and a probe visits every slot once before it
// repeats; an even step would skip slots.
constexpr uint32_t kProbeStep = 205;

// 8 MB that stay untouched until a stream uses them; emptied only when something was entered.
// The first entries a stream makes are remembered, so emptying after a small stream resets those
// entries instead of the whole table.
uintptr_t g_aPointerIds[kSerializerTableSize];
// The class of each entry's object; meaningful only where the entry is not empty.
const SerializerClass_t* g_apClasses[kSerializerTableSize];
bool g_bTableMade = false;
// Keeps counting past kRememberedSlots, and a larger value tells SerializerTableClear that the
// list of slots is incomplete.
uint32_t g_uEntered = 0;
constexpr uint32_t kRememberedSlots = 4096;
uint32_t g_aEnteredSlots[kRememberedSlots];

// The numbered mode: objects take the slots in the order they are first met, looked up by address.
bool g_bNumbered = false;
uint32_t g_uNextNumber = 0;
std::unordered_map<uintptr_t, uint32_t>& Numbers() {
  static std::unordered_map<uintptr_t, uint32_t> numbers;
  return numbers;
}

// Only a change from empty to filled is counted, so overwriting an entry does not list its slot
// twice.
void Enter(uint32_t slot, uintptr_t value, const SerializerClass_t* objectClass) {
  if (g_aPointerIds[slot] == kEmptyEntry) {
    if (g_uEntered < kRememberedSlots) g_aEnteredSlots[g_uEntered] = slot;
    ++g_uEntered;
  }
  g_aPointerIds[slot] = value;
  g_apClasses[slot] = objectClass;
}

void MakeTable() {
  if (g_bTableMade) return;
  std::fill(std::begin(g_aPointerIds), std::end(g_aPointerIds), kEmptyEntry);
  g_bTableMade = true;
  g_uEntered = 0;
}

}  // namespace

void SerializerNumberInOrder(bool on) {
  // Emptied before the switch, because an object entered under one mode would not be found by the
  // lookup of the other.
  SerializerTableClear();
  g_bNumbered = on;
}

void SerializerTableClear() {
  Numbers().clear();
  g_uNextNumber = 0;
  if (!g_bTableMade || g_uEntered == 0) return;
  // With 3 entries, 3 slots are reset; with 4097, the last slot was never listed, so the whole
  // table is filled. Classes may stay behind, as they are read only through entries that are not
  // empty.
  if (g_uEntered <= kRememberedSlots) {
    for (uint32_t i = 0; i < g_uEntered; ++i) g_aPointerIds[g_aEnteredSlots[i]] = kEmptyEntry;
  } else {
    std::fill(std::begin(g_aPointerIds), std::end(g_aPointerIds), kEmptyEntry);
  }
  g_uEntered = 0;
}

// Entries made here carry no class, and SerializerAs gives null for such an entry unless the type
// asked for is void.
bool SerializerPointerId(const void* object, uint32_t& id) {
  if (!object) {
    id = kSerializerNullId;
    return false;
  }
  MakeTable();
  auto address = reinterpret_cast<uintptr_t>(object);
  if (g_bNumbered) {
    if (const auto known = Numbers().find(address); known != Numbers().end()) {
      id = known->second;
      return false;
    }
    while (g_uNextNumber < kSerializerTableSize && g_aPointerIds[g_uNextNumber] != kEmptyEntry) ++g_uNextNumber;
    if (g_uNextNumber >= kSerializerTableSize) FatalError("Serializer_c Hash overflow");
    id = g_uNextNumber++;
    Enter(id, address, nullptr);
    Numbers().emplace(address, id);
    return true;
  }
  // Address 0x1000 leads to slot 512, and so does 0x801000, 8 MB higher; whichever comes second
  // moves on to slot 717.
  uint32_t slot = static_cast<uint32_t>((address / 8) % kSerializerTableSize);
  for (uint32_t probe = 0; probe < kSerializerTableSize; ++probe) {
    if (g_aPointerIds[slot] == kEmptyEntry) {
      Enter(slot, address, nullptr);
      id = slot;
      return true;
    }
    if (g_aPointerIds[slot] == address) {
      id = slot;
      return false;
    }
    slot = (slot + kProbeStep) % kSerializerTableSize;
  }
  FatalError("Serializer_c Hash overflow");
}

bool SerializerIdIsSet(uint32_t id) {
  if (id == kSerializerNullId) return true;
  // Before MakeTable has run the entries are zero, which would pass for set.
  if (id >= kSerializerTableSize || !g_bTableMade) return false;
  return g_aPointerIds[id] != kEmptyEntry;
}

// The slot is the stream's id, unrelated to the object's address, and an entry already there is
// replaced.
void SerializerIdSet(uint32_t id, void* object, const SerializerClass_t* objectClass) {
  if (id >= kSerializerTableSize) return;
  MakeTable();
  Enter(id, reinterpret_cast<uintptr_t>(object), objectClass);
}

void* SerializerIdGet(uint32_t id, const SerializerClass_t** objectClass) {
  if (objectClass) *objectClass = nullptr;
  if (id >= kSerializerTableSize || !g_bTableMade || g_aPointerIds[id] == kEmptyEntry) return nullptr;
  if (objectClass) *objectClass = g_apClasses[id];
  return reinterpret_cast<void*>(g_aPointerIds[id]);
}

bool SerializerWrittenHolds(const void* object) {
  if (!object) return true;
  if (!g_bTableMade) return false;
  auto address = reinterpret_cast<uintptr_t>(object);
  if (g_bNumbered) return Numbers().count(address) != 0;
  uint32_t slot = static_cast<uint32_t>((address / 8) % kSerializerTableSize);
  for (uint32_t probe = 0; probe < kSerializerTableSize; ++probe) {
    // An empty slot ends the search: entries are never removed singly, so an object entered by
    // probing has no gap before it.
    if (g_aPointerIds[slot] == kEmptyEntry) return false;
    if (g_aPointerIds[slot] == address) return true;
    slot = (slot + kProbeStep) % kSerializerTableSize;
  }
  return false;
}

bool SerializerTableHolds(const void* object) {
  if (!object) return true;
  if (!g_bTableMade) return false;
  auto address = reinterpret_cast<uintptr_t>(object);
  // A reader's entries sit at the ids its stream gave, so probing from the address could miss
  // them.
  return std::find(std::begin(g_aPointerIds), std::end(g_aPointerIds), address) != std::end(g_aPointerIds);
}
