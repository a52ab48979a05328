// rpgCharacterTable.h -- the character table (characters.csv): one record per kind of character,
// by index in file order, with its tech name, class, level and the range of free stat points a
// hero of that level starts with.
//
// The table is read once (RpgCharacterTableLoad) and kept until it is read again or freed. Main
// thread only.
#pragma once
#include <cstdint>

#include "core/String.h"

enum RpgCharacterClass_t : int32_t {
  RPG_CLASS_STORYHERO = 8,
  RPG_CLASS_HERO = 9,
  RPG_CLASS_TRADER = 10,
};

enum RpgAlignment_t : int32_t {
  RPG_ALIGNMENT_GOOD = 0,
  RPG_ALIGNMENT_EVIL = 1,
  RPG_ALIGNMENT_NEUTRAL = 2,
  RPG_ALIGNMENT_CHATTER = 3,
};

enum RpgGender_t : int32_t {
  RPG_GENDER_MALE = 0,
  RPG_GENDER_FEMALE = 1,
  RPG_GENDER_UNDEFINED = 2,
};

struct RpgCharacterRecord_t {
  String_T<64> m_szTechName;
  int32_t m_iClass;
  int32_t m_iLevel;
  int32_t m_aiStatPoints[2];  // {at level 1, at level 99}
  int32_t m_iGender;          // "Gender"; undefined when the cell is empty or not a gender
  int32_t m_iAlignment;       // "Alignment"; neutral without one
  uint8_t m_bNoKnockback;     // "no_knockback" other than 0: never pushed by blasts and knock-backs
};

// The text trimmed and upper-cased: "GOOD" 0, "EVIL" 1, "NEUTRAL" 2, "CHATTER" 3; any other text
// (null too) is neutral.
int32_t RpgStrToAlignment(const char* text);
// The text trimmed and upper-cased: "MALE" 0, "FEMALE" 1, "UNDEFINED" 2, each true; any other
// text gives false and leaves the value as it was.
bool RpgStrToGender(const char* text, int32_t* gender);

// Reads the table from the file, or from bytes of a ".csv" table; false (the table empty) when
// it has no rows.
bool RpgCharacterTableLoad(const char* fileName);
bool RpgCharacterTableLoadMemory(const void* data, uint32_t size);
void RpgCharacterTableFree();
// The record at the index, or null outside the table.
const RpgCharacterRecord_t* RpgCharacterRecordAt(int32_t index);
int32_t RpgCharacterRecordCount();
// The index of the first record of the tech name, or -1.
int32_t RpgCharacterRecordFind(const char* techName);
// The first record of the tech name (exact, case kept), or null.
const RpgCharacterRecord_t* CharacterTableFind(const char* techName);
// The display name of an appearance id; empty for -1 and ids the game does not know.
String_T<32> CharacterAppearanceName(int32_t id);
