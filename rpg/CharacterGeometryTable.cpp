// CharacterGeometryTable.cpp -- the characters' collision sizes of characters_geometry.bin.
#include "rpg/CharacterGeometryTable.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "core/File.h"
#include "core/FileSystem.h"
#include "core/HashTable.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "rpg/rpgCharacterTable.h"

namespace {
// Keeps character sizes in one fixed open-addressed hash table that is emptied and refilled on
// each load. LoadCharactersGeometry checks the byte counts, decodes each record, matches its key
// to the character table and files it through FindSlot, which CharacterGeometryFind also uses.
// Slots borrow their key text from the character records, so the character table must be loaded
// first and those records must outlive the slots.
struct Table_t {
  CharacterGeometry_t m_aSlots[kCharacterGeometrySlots];
  int32_t m_iCount;
};
std::unique_ptr<Table_t> g_pTable;

// Must run before any FindSlot: a freshly made table is all zero, so its slots would not count as
// empty and strcmp would get their null keys.
void Empty() {
  for (CharacterGeometry_t& slot : g_pTable->m_aSlots) slot = CharacterGeometry_t{0.0f, 0.0f, nullptr, 0, 1};
  g_pTable->m_iCount = 0;
}

// The first deleted or empty slot on the key's path, or the key's own slot when that comes
// first; null at the probe limit.
CharacterGeometry_t* FindSlot(const char* key) {
  // Masking replaces a modulo and needs a power-of-two slot count. Probing wraps the same way:
  // slot 4000 plus a step of 117 is 4117, masked to 21.
  uint32_t slot = NameHash(key) & (kCharacterGeometrySlots - 1);
  for (int i = 0; i < HashProbeLimit(kCharacterGeometrySlots); ++i) {
    CharacterGeometry_t* entry = &g_pTable->m_aSlots[slot];
    if (entry->m_bDeleted || entry->m_bEmpty || std::strcmp(entry->m_pKey, key) == 0) return entry;
    slot = (slot + kHashProbeStep) & (kCharacterGeometrySlots - 1);
  }
  return nullptr;
}

// Infinity is above 0, so the comparison alone would let it through.
bool Usable(float size) { return std::isfinite(size) && size > 0.0f; }
}  // namespace

bool CharacterGeometryTransferRecord(Serializeable_c* stream, char (&key)[33], float* width, float* height) {
  // The transfer covers 32 bytes only, so this end mark survives a key that fills them all.
  key[32] = 0;
  return stream->Transfer(key, 32) && stream->TransferValue(*width) && stream->TransferValue(*height);
}

void CharacterGeometryRecordFromBytes(const uint8_t* record, char (&key)[33], float* width, float* height) {
  std::memcpy(key, record, 32);
  key[32] = 0;
  std::memcpy(width, record + 32, 4);
  std::memcpy(height, record + 36, 4);
}

void CharacterGeometryTableCreate() {
  if (!g_pTable) g_pTable = std::make_unique<Table_t>();
  Empty();
}

bool LoadCharactersGeometry(const char* fileName) {
  CharacterGeometryTableCreate();
  // The table is already emptied here, so a failed open leaves no sizes from an earlier load.
  File_c* file = fileName ? FileOpen(fileName) : nullptr;
  if (!file) return false;
  // The file has no version word, so it is read as bytes: every read is checked against what is
  // left, and the count against the records the bytes can hold.
  const uint8_t* bytes = file->m_pData;
  const uint32_t size = bytes ? file->m_uSize : 0;
  uint32_t count = 0;
  bool damaged = size < 4;
  if (!damaged) std::memcpy(&count, bytes, 4);
  // With 100 bytes, (100 - 4) / 40 gives 2 whole records. A count of 3 is then damage, yet the 2
  // are still read; a count of 1 is accepted and the spare bytes are ignored.
  const uint32_t fits = damaged ? 0 : (size - 4) / kCharacterGeometryRecordBytes;
  if (count > fits) damaged = true;
  for (uint32_t i = 0; i < count && i < fits; ++i) {
    const uint8_t* record = bytes + 4 + size_t{i} * kCharacterGeometryRecordBytes;
    char key[33] = {};
    float width = 0.0f, height = 0.0f;
    CharacterGeometryRecordFromBytes(record, key, &width, &height);
    const RpgCharacterRecord_t* character = CharacterTableFind(key);
    if (!character || !Usable(width) || !Usable(height)) continue;
    CharacterGeometry_t* slot = FindSlot(character->m_szTechName.Get());
    // FindSlot also returns the slot already holding this key; skipping it makes the first record
    // win.
    if (!slot || !slot->m_bEmpty) continue;
    *slot = CharacterGeometry_t{width, height, character->m_szTechName.Get(), 0, 0};
    ++g_pTable->m_iCount;
  }
  FileClose(file);
  if (damaged)
    Warning("LoadCharactersGeometry: %s is damaged; the records after the damage are left out", fileName);
  return !damaged;
}

const CharacterGeometry_t* CharacterGeometryFind(const char* key) {
  if (!g_pTable || !key) return nullptr;
  const CharacterGeometry_t* slot = FindSlot(key);
  // For an absent key FindSlot returns the slot where it could go, which must not reach the
  // caller.
  return slot && !slot->m_bEmpty && !slot->m_bDeleted ? slot : nullptr;
}

int32_t CharacterGeometryCount() { return g_pTable ? g_pTable->m_iCount : 0; }

void CharacterGeometryTableFree() { g_pTable.reset(); }
