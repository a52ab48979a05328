// CharacterMarks.h -- what a party character keeps of the world's marks: the exclamations and
// colours of the characters it knows by tech name, its marked places, and their saved form.
//
// The marks belong to the character's role-playing data (rpgCharacterInfo_c), which makes them
// for a party character. The character marks live in a 4096-entry string table keyed by each
// record's own name; a full table drops the record it could not file. A place or character whose
// colour is 0 is not marked, but its record stays. Main thread only.
#pragma once
#include <cstdint>

#include "core/HashTable.h"
#include "core/PointerArray.h"

class Serializeable_c;

constexpr uint32_t kMarkNameSize = 32;  // a name of 31 characters and its end

// The marks of one character, by its tech name.
struct CharacterMark_t {
  char m_szName[kMarkNameSize] = {};
  int32_t m_iExclamation = -1;  // -1: none
  uint32_t m_uColour = 0;       // ARGB; 0: not marked
};

struct PlaceMark_t {
  char m_szName[kMarkNameSize] = {};
  uint32_t m_uColour = 0;  // ARGB; 0: not marked
};

class CharacterMarks_c {
 public:
  CharacterMarks_c() = default;
  CharacterMarks_c(const CharacterMarks_c&) = delete;
  CharacterMarks_c& operator=(const CharacterMarks_c&) = delete;
  ~CharacterMarks_c();

  StringHash_T<4096, CharacterMark_t> m_Characters;  // owns its records
  GrowArray_T<PlaceMark_t*, 4> m_Places;             // owned
};

// The record of the tech name (its first 31 characters, case kept), or null.
CharacterMark_t* CharacterMarksFind(CharacterMarks_c* marks, const char* name);
// The record of the tech name, added {name, -1, 0} when missing; null when the table is full.
CharacterMark_t* CharacterMarksAdd(const char* name, CharacterMarks_c* marks);
// The exclamation becomes the value (the record added when missing); false when it already was
// the value, or when no record could be added.
bool CharacterMarksSetExclamation(CharacterMarks_c* marks, int32_t value, const char* name);
// The exclamation becomes -1; false when it already was; true when there is no record.
bool CharacterMarksResetExclamation(const char* name, CharacterMarks_c* marks);
// The colour becomes 0; false when there is no record.
bool CharacterMarkUnmark(const char* name, CharacterMarks_c* marks);
// The script function "MarkCharacter": a character of "character_quest.csv" takes the colour
// (its record added when missing); an unknown one is warned of and false.
bool CharacterMarksMarkCharacter(CharacterMarks_c* marks, const char* name, uint32_t colour);

// The place's record (its first 31 characters) takes the colour, appended when missing; true.
bool PlaceMarkSet(CharacterMarks_c* marks, const char* place, uint32_t colour);
// The place's record, or null.
PlaceMark_t* PlaceMarkFind(CharacterMarks_c* marks, const char* place);
// The place's colour becomes 0 (the record stays); false when the place has no record.
bool PlaceMarksRemove(CharacterMarks_c* marks, const char* place);

// Frees every character and place record and empties both.
void CharacterMarksClear(CharacterMarks_c* marks);

// The saved form: u32 character-mark count, u32 place-mark count, then per character mark its
// name as 32 raw bytes, i32 exclamation, u32 colour, then per place mark its name as 32 raw bytes
// and u32 colour. Reading adds to what the marks hold: a name is ended at 31 characters, a name
// held already keeps its first record, a record the full table cannot take is dropped. Counts
// that the bytes left cannot hold are the stream's error. Null marks write two counts of 0; a
// reader needs marks to read into.
bool CharacterMarksTransfer(Serializeable_c* stream, CharacterMarks_c* marks);
