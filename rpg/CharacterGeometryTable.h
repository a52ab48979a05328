// CharacterGeometryTable.h -- the width and height of each kind of character, for the server's
// collision boxes, from "characters_geometry.bin".
//
// The file is a count N (32 bits, little-endian), then N records of a 32-byte key (NUL-padded),
// the width and the height (floats). A record is kept only when its key names a record of the
// character table; the slot then points at that record's key. 4096 slots, found from the key's
// NameHash masked with 4095 and stepped by 117 at most 2730 times; the first record of a key
// wins. Slots never move while the table lives (a character keeps a pointer to its slot). Main
// thread only.
#pragma once
#include <cstdint>

class Serializeable_c;

struct CharacterGeometry_t {
  float m_fWidth;
  float m_fHeight;
  const char* m_pKey;  // the character record's key; null in an empty slot
  uint8_t m_bDeleted;
  uint8_t m_bEmpty;
};

constexpr int32_t kCharacterGeometrySlots = 4096;
// The size of one record of the file.
constexpr uint32_t kCharacterGeometryRecordBytes = 40;
// What a character without a slot of its own stands in.
constexpr float kCharacterDefaultWidth = 1.0f;
constexpr float kCharacterDefaultHeight = 2.0f;

// One record of the file in the stream's direction: the key's 32 bytes (read into 33, so that it
// always ends), the width and the height; the writer of the file uses it.
bool CharacterGeometryTransferRecord(Serializeable_c* stream, char (&key)[33], float* width, float* height);
// The same record out of its 40 bytes of a loaded file, as the table reads it.
void CharacterGeometryRecordFromBytes(const uint8_t* record, char (&key)[33], float* width, float* height);

// Makes the table (when missing) and empties it.
void CharacterGeometryTableCreate();
// Empties the table and reads the file of the file table into it. False when the file does not
// open, or when it is damaged (a count beyond its bytes, a short record): then what was read
// before the damage stays and a warning names the file. A record whose key is no character's, or
// whose width or height is not a finite number above 0, is skipped.
bool LoadCharactersGeometry(const char* fileName);
// The slot of the character key (exact), or null.
const CharacterGeometry_t* CharacterGeometryFind(const char* key);
// The filled slots.
int32_t CharacterGeometryCount();
// Frees the table (the server rules' stop).
void CharacterGeometryTableFree();
