// rpgCharacterTable.cpp -- the records of characters.csv.
#include "rpg/rpgCharacterTable.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/CallbackAddOnce.h"
#include "core/CallbackLists.h"
#include "core/CsvReader.h"
#include "core/RecordTable.h"
#include "rpg/RpgNameConversions.h"

namespace {
// Finds records by tech name and holds them; g_Records only points to the same ones, so the two
// are filled and emptied together.
RecordTable_T<RpgCharacterRecord_t> g_Table;
GrowArray_T<RpgCharacterRecord_t*, 64> g_Records;  // file order
String256_c g_szFileName;                          // what a reload reads; empty for a table from bytes

// Given to the table as its release callback, because the spell list is storage of its own beside
// the record.
void ReleaseLists(RpgCharacterRecord_t* record) { record->m_Spells.Free(); }

// Writes only when a finite number was read. Otherwise the value stays: the default on a first
// load, the earlier value on a reload.
void ReadFloat(CsvReader_c& reader, const char* column, float* value) {
  float read = 0.0f;
  if (reader.GetFloat(column, &read) && std::isfinite(read)) *value = read;
}

// The columns "<name>1" and "<name>99".
void ReadPair(CsvReader_c& reader, const char* name, float (&pair)[2]) {
  // For the name "Life" the columns are "Life1" and "Life99".
  char column[64];
  std::snprintf(column, sizeof(column), "%s%i", name, 1);
  ReadFloat(reader, column, &pair[RPG_AT_LEVEL_1]);
  std::snprintf(column, sizeof(column), "%s%i", name, 99);
  ReadFloat(reader, column, &pair[RPG_AT_LEVEL_99]);
}

template <int N>
void ReadText(CsvReader_c& reader, const char* column, String_T<N>* out) {
  char text[N] = "";
  if (reader.GetString(column, text, sizeof(text))) *out = text;
}

// Any nonzero number counts as true; an unread column keeps the value.
void ReadBool(CsvReader_c& reader, const char* column, bool* value) {
  int32_t read = 0;
  if (reader.GetInt(column, &read)) *value = read != 0;
}

// Each word sets bit (alignment - 1) mod 32: EVIL bit 0, NEUTRAL 1, CHATTER 2, GOOD 31. An unknown
// word parses as NEUTRAL. Absent, the mask is left as it was.
void ReadEnemyMask(CsvReader_c& reader, const char* column, uint32_t* mask) {
  char text[1024] = "";
  if (!reader.GetString(column, text, sizeof(text))) return;
  RpgWordList_t words;
  RpgSplitWords(text, &words);
  *mask = 0;
  for (int32_t i = 0; i < words.m_iCount; ++i) {
    // Adding 31 where one would subtract 1 keeps the shift count from going negative: alignment 1
    // gives bit 0, alignment 0 gives bit 31.
    const int32_t alignment = RpgStrToAlignment(words.m_aszWords[i]);
    *mask |= 1u << ((alignment + 31) & 31);
  }
}

// Here each word's value is a mask already and is joined as it is, where ReadEnemyMask turns the
// word into a bit number first. If the column is not read, the mask is kept.
void ReadSpecialization(CsvReader_c& reader, uint32_t* mask) {
  char text[1024] = "";
  if (!reader.GetString("specialization", text, sizeof(text))) return;
  RpgWordList_t words;
  RpgSplitWords(text, &words);
  *mask = 0;
  for (int32_t i = 0; i < words.m_iCount; ++i)
    *mask |= static_cast<uint32_t>(StrToSpecialization(words.m_aszWords[i]));
}

// Runs for new records only, before their columns are read, so these values last where a column
// gives nothing. A reload does not come through here.
void SetDefaults(RpgCharacterRecord_t* record) {
  record->m_bInitialRun = true;
  record->m_iAlignment = RPG_ALIGNMENT_NEUTRAL;
  record->m_iGender = RPG_GENDER_UNDEFINED;
  record->m_iStrategy = RPG_STRATEGY_OTHER;
  record->m_fVisionRangeDay = 16.0f;
  record->m_fVisionRangeNight = 16.0f;
  record->m_fLevel = 1.0f;
  record->m_fStatPointsPerLevel = 1.0f;
  record->m_iSpellPointsPerLevel = 1;
  record->m_iRow = -1;
}

// The record's columns from the reader's current row, in the table's order.
void ReadColumns(CsvReader_c& reader, RpgCharacterRecord_t* r) {
  ReadFloat(reader, "Level", &r->m_fLevel);
  // Levels replicate within 1..100: a table's other value is taken at its nearest end.
  r->m_fLevel = r->m_fLevel < 1.0f ? 1.0f : r->m_fLevel > 100.0f ? 100.0f : r->m_fLevel;
  ReadFloat(reader, "CharPointPerLvl", &r->m_fStatPointsPerLevel);
  reader.GetInt("SpellPointPerLvl", &r->m_iSpellPointsPerLevel);
  char text[256] = "";
  // Set only when the column was read, so a record without it keeps the class it had.
  if (reader.GetString("Class", text, sizeof(text))) r->m_iClass = RpgStrToCharacterClass(text);
  ReadSpecialization(reader, &r->m_uSpecialization);
  ReadBool(reader, "InitialRun", &r->m_bInitialRun);
  ReadPair(reader, "Luck", r->m_aafStats[RPG_STAT_LUC]);
  ReadText(reader, "Name", &r->m_szName);
  ReadPair(reader, "Strength", r->m_aafStats[RPG_STAT_STR]);
  ReadPair(reader, "Dexterity", r->m_aafStats[RPG_STAT_DEX]);
  ReadPair(reader, "Constitution", r->m_aafStats[RPG_STAT_CON]);
  ReadPair(reader, "Intellect", r->m_aafStats[RPG_STAT_INT]);
  ReadPair(reader, "Perception", r->m_aafStats[RPG_STAT_PER]);
  ReadPair(reader, "Luck", r->m_aafStats[RPG_STAT_LUC]);
  // Columns that hold one number go straight into the characteristics array, indexed by
  // characteristic; those with values for levels 1 and 99 go into pairs, which RpgLevelPairAt
  // blends.
  float* c = r->m_afCharacteristics;
  // Minimum and maximum damage start equal: one column fills both.
  ReadFloat(reader, "P.Atk", &c[RPG_PHYSICAL_DAMAGE_MIN]);
  ReadFloat(reader, "P.Atk", &c[RPG_PHYSICAL_DAMAGE_MAX]);
  ReadFloat(reader, "PAtkModifier", &r->m_fPAtkModifier);
  ReadFloat(reader, "P.Def", &c[RPG_PHYSICAL_DEFENSE]);
  // As with physical damage, one column fills both the minimum and the maximum.
  ReadFloat(reader, "M.Atk", &c[RPG_MAGIC_DAMAGE_MIN]);
  ReadFloat(reader, "M.Atk", &c[RPG_MAGIC_DAMAGE_MAX]);
  ReadFloat(reader, "MAtkModifier", &r->m_fMAtkModifier);
  ReadFloat(reader, "Resists Magic", &c[RPG_RESIST_MAGIC]);
  ReadFloat(reader, "Resists Earth", &c[RPG_RESIST_EARTH]);
  ReadFloat(reader, "Resists Water", &c[RPG_RESIST_WATER]);
  ReadFloat(reader, "Resists Air", &c[RPG_RESIST_AIR]);
  ReadFloat(reader, "Resists Fire", &c[RPG_RESIST_FIRE]);
  ReadFloat(reader, "Resists Poison", &c[RPG_RESIST_POISON]);
  ReadFloat(reader, "Evasion", &c[RPG_EVASION]);
  ReadFloat(reader, "Accuracy", &c[RPG_ACCURACY]);
  ReadFloat(reader, "Attack Speed", &c[RPG_ATTACK_SPEED]);
  ReadFloat(reader, "Critical Rate", &c[RPG_CRITICAL_RATE]);
  ReadFloat(reader, "Critical Multiplier", &c[RPG_CRITICAL_MULTIPLIER]);
  ReadFloat(reader, "Casting Speed", &c[RPG_CASTING_SPEED]);
  ReadPair(reader, "Speed", r->m_afSpeed);
  ReadPair(reader, "Life", r->m_afLife);
  ReadFloat(reader, "LifePerConst", &r->m_fLifePerConst);
  ReadPair(reader, "LifeReg", r->m_afLifeReg);
  ReadFloat(reader, "LifeRegPerConst", &r->m_fLifeRegPerConst);
  ReadPair(reader, "Chi", r->m_afChi);
  ReadFloat(reader, "ChiPerIntellect", &r->m_fChiPerIntellect);
  ReadPair(reader, "ChiReg", r->m_afChiReg);
  ReadFloat(reader, "ChiRegPerIntellect", &r->m_fChiRegPerIntellect);
  ReadPair(reader, "Experience", r->m_afExperience);
  ReadFloat(reader, "VisionRangeDay", &r->m_fVisionRangeDay);
  ReadFloat(reader, "VisionRangeNight", &r->m_fVisionRangeNight);
  ReadFloat(reader, "Carring Capacity", &c[RPG_CARRING_CAPACITY]);
  ReadBool(reader, "IgnorePushes", &r->m_bIgnorePushes);
  ReadBool(reader, "PartyFollower", &r->m_bPartyFollower);
  // The buffer is shared by several columns, so it is emptied before each use to keep an earlier
  // column's word from being taken for this one.
  text[0] = 0;
  // Undefined stays for an empty cell and for a word that is no gender.
  if (reader.GetString("Gender", text, sizeof(text))) RpgStrToGender(text, &r->m_iGender);
  text[0] = 0;
  reader.GetString("Strategy", text, sizeof(text));
  // Parsed whether or not the column was read, unlike class and alignment. Without the reset
  // above, a row lacking it would have its gender word parsed as a strategy.
  r->m_iStrategy = RpgStrToStrategy(text);
  text[0] = 0;
  if (reader.GetString("Alignment", text, sizeof(text))) r->m_iAlignment = RpgStrToAlignment(text);
  ReadEnemyMask(reader, "ForceNpcEnemy", &r->m_uNpcEnemyMask);
  ReadEnemyMask(reader, "ForcePlayerEnemy", &r->m_uPlayerEnemyMask);
  RpgKeyedListRead(&reader, "Spells", RpgKeyAsText, &r->m_Spells);
  ReadPair(reader, "StatPoints", r->m_afStatPoints);
  ReadPair(reader, "drop_probability", r->m_afDropProbability);
  ReadText(reader, "LUA_CreateInventory", &r->m_szInventoryScript);
  ReadText(reader, "LUA_CreateDeath", &r->m_szDeathScript);
}

// Drops the list of pointers first, then the records they point to. Pointers handed out by the
// find functions are invalid afterwards.
void Clear() {
  g_Records.Free();
  g_Table.Free(ReleaseLists);
}

// Replaces the whole table. The result is false when no record was kept, for instance from a file
// with headings only.
bool ReadRows(CsvReader_c& reader) {
  Clear();
  reader.Rewind();
  char key[64];
  // The row number also counts rows that are skipped, so it is not the index in g_Records. If the
  // second of three rows repeats a key, the records at 0 and 1 carry rows 0 and 2.
  for (int32_t row = 0; reader.NextRow(key, sizeof(key)); ++row) {
    char name[64] = "";
    if (!reader.GetFirstField(name, sizeof(name))) continue;
    RpgCharacterRecord_t* record = g_Table.Make();
    SetDefaults(record);
    record->m_szTechName = name;
    record->m_iRow = row;
    // Looks up the name as the record stores it, the same form that is used for the insertion
    // below.
    if (g_Table.Find(record->m_szTechName.Get())) {
      // Plain MemFree is enough, since the columns are not read yet and the record has no spell
      // list to release.
      MemFree(record);  // the first row of a key wins
      continue;
    }
    ReadColumns(reader, record);
    // Listed only once the table has accepted the record, so g_Records does not point to one the
    // table does not hold.
    if (g_Table.Insert(record, record->m_szTechName.Get(), "characters.csv", ReleaseLists))
      g_Records.Push(record);
  }
  return g_Records.Count() > 0;
}

// Existing records only: each reads its columns again from the first row of its key.
void OnReload(const char* file) {
  // The name must match the loaded one exactly. A table read from memory has no file name, so it
  // ignores every reload.
  if (!file || !g_szFileName.Get()[0] || std::strcmp(file, g_szFileName.Get()) != 0) return;
  CsvReader_c reader;
  // A file that cannot be opened leaves the present records in use.
  if (!reader.Open(g_szFileName.Get())) return;
  // Remembers which records are done, so a later row with the same key cannot overwrite the first,
  // the same rule ReadRows follows.
  GrowArray_T<const RpgCharacterRecord_t*, 64> refreshed;
  reader.Rewind();
  char key[64];
  while (reader.NextRow(key, sizeof(key))) {
    char name[64] = "";
    if (!reader.GetFirstField(name, sizeof(name))) continue;
    const String32_c techName(name);
    RpgCharacterRecord_t* record = g_Table.Find(techName.Get());
    // Rows with new keys are not added, and records whose rows have gone from the file stay with
    // their old values.
    if (!record || refreshed.Find(record) >= 0) continue;
    refreshed.Push(record);
    // Rewrites the record in place, so pointers held elsewhere stay valid and see the new values.
    // Its tech name and row number are not touched.
    ReadColumns(reader, record);
  }
}
}  // namespace

// Blends linearly over the 98 steps between levels 1 and 99 and holds the end values outside them.
// For the pair 10 and 108, level 50 gives t = 49 / 98 = 0.5 and the result 59; level 100 gives
// 108.
float RpgLevelPairAt(const float (&pair)[2], float level) {
  const float t = level <= 1.0f ? 0.0f : level >= 99.0f ? 1.0f : (level - 1.0f) / 98.0f;
  return pair[RPG_AT_LEVEL_1] + (pair[RPG_AT_LEVEL_99] - pair[RPG_AT_LEVEL_1]) * t;
}

bool RpgCharacterTableLoad(const char* fileName) {
  Clear();
  // Forgotten before the new file is tried, so a failed load leaves an empty table that no reload
  // can touch.
  g_szFileName = "";
  CsvReader_c reader;
  if (!fileName || !reader.Open(fileName)) return false;
  g_szFileName = fileName;
  // Loading again does not add a second callback, so one file change is not handled twice.
  CallbackAddOnce(g_FileReloadCallbacks, OnReload);
  return ReadRows(reader);
}

bool CharacterTableLoad() { return RpgCharacterTableLoad("characters.csv"); }

// Replaces a table loaded from a file as well. The callback from that load may remain registered,
// but with the name cleared it does nothing.
bool RpgCharacterTableLoadMemory(const void* data, uint32_t size) {
  Clear();
  g_szFileName = "";
  CsvReader_c reader;
  if (!reader.OpenMemory(data, size, 2)) return false;
  return ReadRows(reader);
}

// Takes the reload callback off its list before the records go. A later load registers it again.
void RpgCharacterTableFree() {
  g_FileReloadCallbacks.Unregister(OnReload);
  g_szFileName = "";
  Clear();
}

// Null for a null or unknown key. The record belongs to the table and lasts until the next load or
// free.
const RpgCharacterRecord_t* CharacterTableFind(const char* key) { return key ? g_Table.Find(key) : nullptr; }

// The index counts kept records in file order. An index out of range gives null, so the -1 of
// RpgCharacterRecordFind can be passed on directly.
const RpgCharacterRecord_t* RpgCharacterRecordAt(int32_t index) {
  return index >= 0 && index < g_Records.Count() ? g_Records[index] : nullptr;
}

int32_t RpgCharacterRecordCount() { return g_Records.Count(); }

// Finds the record by key, then walks the list comparing pointers to get its index, so the cost
// grows with the number of records. Keep the index where it is needed often, but not across a
// load, which may renumber the records.
int32_t RpgCharacterRecordFind(const char* key) {
  const RpgCharacterRecord_t* record = CharacterTableFind(key);
  if (!record) return -1;
  for (int32_t i = 0; i < g_Records.Count(); ++i)
    if (g_Records[i] == record) return i;
  return -1;
}

String_T<32> CharacterAppearanceName(int32_t) { return String_T<32>(""); }
