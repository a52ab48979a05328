// rpgCharacterTable.h -- the character table ("characters.csv"): one record per kind of character
// (heroes, traders, animals, monsters), keyed by its tech name, in a 4096-slot string table and in
// an array in file order.
//
// The first row of a key wins; a full table warns and drops the row. Records never move while the
// table lives: characters, talk schemes and the geometry table keep pointers to them. A reload
// (the file reported changed) reads the columns of the records already there again, from the row
// of their key; rows added since are not added, and a record whose row went keeps its values.
// Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "rpg/rpgVocabulary.h"

// A value at level 1 and at level 99: the columns "<name>1" and "<name>99".
enum RpgLevelPair_t : int32_t { RPG_AT_LEVEL_1 = 0, RPG_AT_LEVEL_99 = 1 };

struct RpgCharacterRecord_t {
  float m_aafStats[kRpgBaseStats][2];              // "Strength", "Intellect", "Constitution", "Dexterity",
                                                   // "Perception", "Luck" pairs, by base-stat index
  float m_afCharacteristics[kRpgCharacteristics];  // base values by characteristic index (see the loader)
  float m_fPAtkModifier;                           // "PAtkModifier"
  float m_fMAtkModifier;                           // "MAtkModifier"
  float m_afSpeed[2];                              // "Speed" pair
  bool m_bInitialRun;                              // "InitialRun"; true without one
  float m_afLife[2];                               // "Life" pair
  float m_fLifePerConst;                           // "LifePerConst"
  float m_afLifeReg[2];                            // "LifeReg" pair
  float m_fLifeRegPerConst;                        // "LifeRegPerConst"
  float m_afChi[2];                                // "Chi" pair (mana)
  float m_fChiPerIntellect;                        // "ChiPerIntellect"
  float m_afChiReg[2];                             // "ChiReg" pair
  float m_fChiRegPerIntellect;                     // "ChiRegPerIntellect"
  int32_t m_iClass;                                // "Class" by name: RpgCharacterClass_t; 0 without one
  uint32_t m_uSpecialization;                      // "specialization": the bits of its names
  int32_t m_iReserved;
  String32_c m_szTechName;         // the row key (31 characters), case kept
  String64_c m_szName;             // "Name", in the language's column first
  int32_t m_iAlignment;            // "Alignment"; neutral without one
  int32_t m_iGender;               // "Gender"; undefined when the cell is empty or not a gender
  int32_t m_iStrategy;             // "Strategy"; RPG_STRATEGY_OTHER for an empty cell
  uint32_t m_uNpcEnemyMask;        // "ForceNpcEnemy": bit (alignment - 1) mod 32 of each word
  uint32_t m_uPlayerEnemyMask;     // "ForcePlayerEnemy": the same
  float m_afExperience[2];         // "Experience" pair
  RpgNamedIntList_t m_Spells;      // "Spells" with "Spells_value": tech names and levels
  float m_afStatPoints[2];         // "StatPoints" pair: the free stat points a hero starts with
  float m_fVisionRangeDay;         // "VisionRangeDay"; 16
  float m_fVisionRangeNight;       // "VisionRangeNight"; 16
  bool m_bIgnorePushes;            // "IgnorePushes": never pushed by blasts and knock-backs
  bool m_bPartyFollower;           // "PartyFollower": placed within sight of the active party member
  float m_afDropProbability[2];    // "drop_probability" pair
  String64_c m_szInventoryScript;  // "LUA_CreateInventory"
  String64_c m_szDeathScript;      // "LUA_CreateDeath"
  float m_fLevel;                  // "Level", the base level: within 1..100; 1 without one
  float m_fStatPointsPerLevel;     // "CharPointPerLvl"; 1
  int32_t m_iSpellPointsPerLevel;  // "SpellPointPerLvl"; 1
  int32_t m_iRow;                  // the row's place in the file, from 0
};

// The pair's value at the level: linear from level 1 to level 99, clamped at both ends.
float RpgLevelPairAt(const float (&pair)[2], float level);

// Reads "characters.csv" (the records, the table and the array) and registers the reload once;
// false (the table empty) when the file does not open or has no rows.
bool CharacterTableLoad();
// The same for a named table, or bytes of a ".csv" table (not reloaded).
bool RpgCharacterTableLoad(const char* fileName);
bool RpgCharacterTableLoadMemory(const void* data, uint32_t size);
// Frees every record with its lists and empties the table and the array (the module's stop).
void RpgCharacterTableFree();
// The record of the key (exact, case kept), or null.
const RpgCharacterRecord_t* CharacterTableFind(const char* key);
// The record at the index of the array, or null outside it.
const RpgCharacterRecord_t* RpgCharacterRecordAt(int32_t index);
int32_t RpgCharacterRecordCount();
// The index of the key's record in the array, or -1.
int32_t RpgCharacterRecordFind(const char* key);
// The display name of an appearance id; empty for -1 and ids the game does not know.
String_T<32> CharacterAppearanceName(int32_t id);
