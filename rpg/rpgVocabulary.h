// rpgVocabulary.h -- the names the rules tables write enumerated values with, and their values:
// alignments, character classes, genders, strategies, base stats, characteristics, damage types,
// required stats, equipment slots, orientations, item classes, weapon kinds and item colours; and
// the two list forms of the tables (word lists and keyed lists). Stateless.
//
// Three ways of comparing occur, each parser says which: trimmed (blanks around taken off, cut to
// 255 characters, upper-cased), prefixed (cut to 255 characters, upper-cased, behind a fixed
// prefix, so a cell holds "level", not "REQUIRED_STAT_LEVEL") and exact (as written). Parsers
// that report failure leave their output as it was, so the caller keeps its default.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"
#include "core/String.h"

class CsvReader_c;

enum RpgAlignment_t : int32_t {
  RPG_ALIGNMENT_GOOD = 0,
  RPG_ALIGNMENT_EVIL = 1,
  RPG_ALIGNMENT_NEUTRAL = 2,
  RPG_ALIGNMENT_CHATTER = 3,
};

enum RpgCharacterClass_t : int32_t {
  RPG_CLASS_UNKNOWN = 0,
  RPG_CLASS_ANIMAL = 1,
  RPG_CLASS_INSECT = 2,
  RPG_CLASS_HUMANOID = 3,
  RPG_CLASS_CREATURE = 4,
  RPG_CLASS_UNDEAD = 5,
  RPG_CLASS_SUMMONED = 6,
  RPG_CLASS_CIVIL = 7,
  RPG_CLASS_STORYHERO = 8,
  RPG_CLASS_HERO = 9,
  RPG_CLASS_TRADER = 10,
};

enum RpgGender_t : int32_t {
  RPG_GENDER_MALE = 0,
  RPG_GENDER_FEMALE = 1,
  RPG_GENDER_UNDEFINED = 2,
};

enum RpgStrategy_t : int32_t {
  RPG_STRATEGY_DEALER = 0,
  RPG_STRATEGY_CLERIC = 1,
  RPG_STRATEGY_BEAST = 2,
  RPG_STRATEGY_OTHER = 3,
};

// The base stats in the order of every character's six stat values.
enum RpgStat_t : int32_t {
  RPG_STAT_STR = 0,
  RPG_STAT_INT = 1,
  RPG_STAT_CON = 2,
  RPG_STAT_DEX = 3,
  RPG_STAT_PER = 4,
  RPG_STAT_LUC = 5,
};
constexpr int32_t kRpgBaseStats = 6;

// The positions in every array of characteristics.
enum RpgCharacteristic_t : int32_t {
  RPG_MAX_HP = 0,
  RPG_MAX_MP = 1,
  RPG_HP_REGENERATION = 2,
  RPG_MP_REGENERATION = 3,
  RPG_PHYSICAL_DAMAGE_MIN = 4,
  RPG_PHYSICAL_DAMAGE_MAX = 5,
  RPG_PHYSICAL_DEFENSE = 6,
  RPG_MAGIC_DAMAGE_MIN = 7,
  RPG_MAGIC_DAMAGE_MAX = 8,
  RPG_RESIST_EARTH = 9,
  RPG_RESIST_WATER = 10,
  RPG_RESIST_AIR = 11,
  RPG_RESIST_FIRE = 12,
  RPG_RESIST_POISON = 13,
  RPG_EVASION = 14,
  RPG_ACCURACY = 15,
  RPG_ATTACK_SPEED = 16,
  RPG_CRITICAL_RATE = 17,
  RPG_CRITICAL_MULTIPLIER = 18,
  RPG_CASTING_SPEED = 19,
  RPG_MOVEMENT_SPEED = 20,
  RPG_CARRING_CAPACITY = 21,
  RPG_RESIST_MAGIC = 22,
};
constexpr int32_t kRpgCharacteristics = 23;

enum RpgDamageType_t : int32_t {
  RPG_PHYSICAL_DAMAGE = 0,
  RPG_MAGIC_DAMAGE = 1,
  RPG_AIR_DAMAGE = 2,
  RPG_EARTH_DAMAGE = 3,
  RPG_FIRE_DAMAGE = 4,
  RPG_WATER_DAMAGE = 5,
  RPG_POISON_DAMAGE = 6,
};
constexpr int32_t kRpgDamageTypes = 7;

// The numbering of item stat requirements, which is not the base stats' order.
enum RpgRequiredStat_t : int32_t {
  RPG_REQUIRED_STAT_NONE = -1,
  RPG_REQUIRED_STAT_INT = 0,
  RPG_REQUIRED_STAT_CON = 1,
  RPG_REQUIRED_STAT_STR = 2,
  RPG_REQUIRED_STAT_DEX = 3,
  RPG_REQUIRED_STAT_PER = 4,
  RPG_REQUIRED_STAT_LUC = 5,
  RPG_REQUIRED_STAT_LEVEL = 6,
};

// Trimmed: "GOOD" 0, "EVIL" 1, "NEUTRAL" 2, "CHATTER" 3; any other text (null too) is neutral.
int32_t RpgStrToAlignment(const char* text);
// "UNDEFINED" for a value outside 0..3.
const char* RpgAlignmentToStr(int32_t alignment);
// Compared without regard to case, not trimmed; the first of "UNKNOWN CHARACTER CLASS", "ANIMAL"
// ... "TRADER" that matches, 0 for no match.
int32_t RpgStrToCharacterClass(const char* text);
// Trimmed: "MALE" 0, "FEMALE" 1, "UNDEFINED" 2; false for any other text.
bool RpgStrToGender(const char* text, int32_t* gender);
// Trimmed: "DEALER" 0, "CLERIC" 1, "BEAST" 2, anything else 3.
int32_t RpgStrToStrategy(const char* text);
// Trimmed: "STR" 0, "INT" 1, "CON" 2, "DEX" 3, "PER" 4, "LUC" 5; false for any other text.
bool RpgStrToStat(const char* text, int32_t* stat);
// "UNDEFIND" for a value outside 0..5.
const char* RpgStatToStr(int32_t stat);
// Trimmed: "MAX_HP" 0 ... "RESIST_MAGIC" 22; false for any other text.
bool RpgStrToCharacteristic(const char* text, int32_t* characteristic);
// Empty for a value outside 0..22.
String256_c RpgCharacteristicToStr(int32_t characteristic);
// Trimmed: "PHYSICAL_DAMAGE" 0 ... "POISON_DAMAGE" 6; false for any other text.
bool RpgStrToDamageType(const char* text, int32_t* type);
// The display word ("physical" ... "poison"); empty for a value outside 0..6.
String256_c RpgDamageTypeToText(int32_t type);
// Prefixed with "REQUIRED_STAT_" ("level" 6, "int" 0, "none" -1 ...); an empty text gives -1.
// Fatal for any other text: "StrToRequiredStat : Invalid stat name: %s".
int32_t StrToRequiredStat(const char* text);
// The display word ("level", "int" ...); empty for a value outside the table.
String256_c RpgRequiredStatToText(int32_t stat);
// Prefixed with "EQUIP_" ("slot_weapon" 1 ... "slot_ammo" 1024): a bit; 0 for an empty text.
// Fatal for any other text: "StrToEquipSlot : Invalid slot name: %s".
uint32_t StrToEquipSlot(const char* text);
// Prefixed with "ORIENTATION_": "vertical" 0, "horizontal" 1. Fatal for any other text, the empty
// one too: "StrToOrientation : invalid orientation [%s]".
int32_t StrToOrientation(const char* text);
// Upper-cased, not trimmed ("WC_SWORD_1H", "IC_MONEY" ...). Fatal for an empty text and one
// outside the table: "StrToItemClass : invalid class [%s]".
uint32_t StrToItemClass(const char* text);
// 0 for an empty text, else StrToItemClass.
uint32_t RpgStrToItemClassOrNone(const char* text);
// StrToItemClass with the six IC_ classes as 0: only classes that form a mask remain.
uint32_t RpgStrToEquipClass(const char* text);
// The weapon kind of ranged and special weapon classes; 1 for every other value.
int32_t WeaponKindFromItemClass(uint32_t itemClass);
// Exact: "ORANGE" 0xFFFF8000 ... "ITEM_BLUE" 0xFF2720E1; black for an empty text, white for any
// other one.
uint32_t RpgStrToItemColor(const char* text);

// A word list cell: up to 32 words split at blanks, each cut to 31 characters, empty words
// skipped.
constexpr int32_t kRpgWordListWords = 32;
struct RpgWordList_t {
  char m_aszWords[kRpgWordListWords][32];
  int32_t m_iCount;
};
void RpgSplitWords(const char* text, RpgWordList_t* words);

// A keyed list: a column of names and the column of the same name with "_value" appended holding
// as many numbers, both split at blanks, newlines, tabs and carriage returns. Each name goes
// through the column's parser; a name the parser rejects is skipped while its value is still
// taken, which leaves the list invalid (the lengths differ).
template <typename Name_t, typename Value_t>
struct RpgKeyedList_T {
  GrowArray_T<Name_t, 4> m_Names;
  GrowArray_T<Value_t, 4> m_Values;
  bool m_bValid;

  // Pair i; false outside 0..length - 1 (of either array).
  bool Get(int32_t index, Name_t* name, Value_t* value) const {
    if (index < 0 || index >= m_Names.Count() || index >= m_Values.Count()) return false;
    if (name) *name = m_Names[index];
    if (value) *value = m_Values[index];
    return true;
  }
  int32_t Count() const { return m_Names.Count() < m_Values.Count() ? m_Names.Count() : m_Values.Count(); }
  void Free() {
    m_Names.Free();
    m_Values.Free();
    m_bValid = false;
  }
};

// Names kept as text (a spell's tech name, up to 63 characters) with integer values, the form of
// a character record's "Spells".
using RpgNamedIntList_t = RpgKeyedList_T<String64_c, int32_t>;
// Base stats with integer values.
using RpgStatList_t = RpgKeyedList_T<int32_t, int32_t>;

// The parser of a keyed list's names: false rejects the word.
template <typename Name_t>
using RpgKeyParser_t = bool (*)(const char* word, Name_t* name);
bool RpgKeyAsText(const char* word, String64_c* name);

// Reads the keyed list of the column from the reader's current row into the list (emptied first):
// true, and the list's valid flag, when both columns were read and both arrays have one length.
// An empty list cell leaves both empty and counts as read.
bool RpgKeyedListRead(CsvReader_c* reader, const char* column, RpgKeyParser_t<String64_c> parse,
                      RpgKeyedList_T<String64_c, int32_t>* list);
bool RpgKeyedListRead(CsvReader_c* reader, const char* column, RpgKeyParser_t<int32_t> parse,
                      RpgKeyedList_T<int32_t, int32_t>* list);
bool RpgKeyedListRead(CsvReader_c* reader, const char* column, RpgKeyParser_t<int32_t> parse,
                      RpgKeyedList_T<int32_t, float>* list);
