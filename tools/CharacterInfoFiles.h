// CharacterInfoFiles.h -- a character's role-playing data in its saved form (after a version
// word), as the character info fuzz target reads it: the small character table the keys name, a
// character that holds some of everything the form carries, where the form's counts stand in its
// bytes, and the seed inputs, written through the data's own transfer.
#pragma once
#include <cstdint>
#include <string>

class File_c;
class rpgCharacterInfo_c;

constexpr uint32_t kCharacterInfoVersion = 0x00010000;

// "characters.csv" bytes of "hero" (class 9), "wolf" and "default".
extern const char kCharacterInfoTable[];
extern const unsigned kCharacterInfoTableSize;
// Reads that table; false when it has no rows.
bool CharacterInfoTableLoad();

// The "hero" of that table with a spell book and quick slots, an opened hidden spell, stats,
// characteristics, running delays, map and sight bits, auxiliary values and statistics.
void CharacterInfoDemo(rpgCharacterInfo_c* info);

// Where a written form (the version word first) keeps its character key, level, hidden-spell
// count, first bit array and quick-slot count: the demo's bit arrays are one byte each.
struct CharacterInfoLayout_t {
  size_t m_uKey, m_uLevel, m_uOpenSpells, m_uBitArrays, m_uQuickSlots;
};
CharacterInfoLayout_t CharacterInfoLayoutOf(const std::string& bytes);

// The version word and the form; false when the file cannot be written.
bool CharacterInfoWrite(const std::string& path, rpgCharacterInfo_c* info);
// The version word and the form from the file (its reference taken over), damage refused; false
// when the stream failed.
bool CharacterInfoRead(File_c* file, rpgCharacterInfo_c* info);
// The seeds: a new "wolf", the demo hero, and one without the spell book and quick slots.
bool WriteCharacterInfoSeeds(const std::string& folder);
