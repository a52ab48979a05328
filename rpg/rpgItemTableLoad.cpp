// rpgItemTableLoad.cpp -- reading "item_classes.csv", "item_subclasses.csv", "items.csv" and
// "drops.csv" into the item class, subclass, items and drops tables, and reading them again when
// their files change.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/CallbackAddOnce.h"
#include "core/CallbackLists.h"
#include "core/CsvReader.h"
#include "core/HashTable.h"
#include "core/Report.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgVocabulary.h"
#include "scene/TesselAnimStorage.h"

namespace {
// Records never move once read: the tables keep pointers to them and to their names.
template <typename Record_t, int N>
struct Table_T {
  // Owns the records in reading order. Each sits in its own allocation, so its address holds while
  // the vector grows.
  std::vector<std::unique_ptr<Record_t>> m_Records;
  StringHash_T<N, const Record_t> m_Names;

  // The names go first, since the name table points into the records that the second line frees.
  void Clear() {
    m_Names.Clear();
    m_Records.clear();
  }
  // Files the record unless its key is taken: the first row of a key wins.
  void Add(std::unique_ptr<Record_t> record) {
    // The key is the text inside the record itself, so it stays put when the unique_ptr moves into
    // the vector. A refused record is freed on return.
    if (m_Names.Insert(record.get(), record->m_szName.Get()) != HASH_INSERTED) return;
    m_Records.push_back(std::move(record));
  }
  // The reader gives its keys in lower case: a name is found in any case.
  const Record_t* Find(const char* name) {
    // Null or empty finds nothing, which callers rely on when a cell was missing: their buffer is
    // then still empty.
    if (!name || !*name) return nullptr;
    String32_c key(name);
    return m_Names.Get(key.ToLower().Get());
  }
  // The first record in slot order, or null.
  const Record_t* FirstInSlotOrder() {
    // Slot order is the hash table's, not the file's, so the record returned need not be the first
    // row.
    auto* entry = m_Names.First();
    return entry ? entry->m_pValue : nullptr;
  }
};

// Subclass records point into this table and items point to subclass records, so reading goes
// classes, subclasses, items, and freeing goes the other way round.
Table_T<ItemClassRecord_t, 256> g_Classes;
Table_T<ItemSubclassRecord_t, 512> g_Subclasses;
// Owns the items; the list filled through rpgItemClassAppend gets raw pointers to them, so it is
// cleared before this vector is.
std::vector<std::unique_ptr<rpgItemClass_t>> g_Items;

// The file each table was loaded from, which its reload reads; empty for a table read from a
// reader.
String256_c g_szClassesFile, g_szSubclassesFile, g_szItemsFile, g_szDropsFile;

// The money range of one row of the drops table.
struct DropRow_t {
  int32_t m_iMin;
  int32_t m_iMax;
};
// Indexed by row position in the file, not by key. Rows the file does not reach stay 0 to 0.
DropRow_t g_aDrops[kDropRows] = {};

// A text cell, empty when the column is absent.
template <int N>
void ReadText(CsvReader_c& reader, const char* column, String_T<N>* out) {
  // The buffer has the size of the target string. The target is written only when the reader
  // returns a value, so on a reread the earlier text otherwise stays.
  char text[N] = {};
  if (reader.GetString(column, text, sizeof(text))) *out = text;
}

// Leaves the target alone when the reader gives no number, so the caller sets its default first,
// as with the -1 for "variation".
void ReadInt(CsvReader_c& reader, const char* column, int32_t* out) {
  int32_t value = 0;
  if (reader.GetInt(column, &value)) *out = value;
}

void ReadFlag(CsvReader_c& reader, const char* column, uint8_t* out) {
  bool value = false;
  if (reader.GetBool(column, &value)) *out = value ? 1 : 0;
}

// A float cell; a value that is not finite is not taken.
bool ReadFloat(CsvReader_c& reader, const char* column, float* out) {
  // Only NaN differs from itself, so the self-comparison catches it; the two bounds catch the
  // infinities. A refused value leaves the target as it was.
  float value = 0.0f;
  if (!reader.GetFloat(column, &value) || !(value == value) || value > 3.4e38f || value < -3.4e38f)
    return false;
  *out = value;
  return true;
}

// The hit sounds: names split at blanks, newlines, tabs and carriage returns.
void ReadHitSounds(CsvReader_c& reader, ItemSubclassRecord_t* record) {
  // Old names and count go before the read, so a reread whose cell is now empty leaves no sounds
  // behind.
  for (String64_c& sound : record->m_aszHitSounds) sound = "";
  record->m_iHitSounds = 0;
  char text[1024] = {};
  if (!reader.GetString("hit_sound", text, sizeof(text))) return;
  char* rest = nullptr;
  // strtok_r cuts the buffer in place and treats a run of separators as one, so two blanks between
  // names give no empty sound. Names past kItemHitSounds are dropped.
  for (char* word = strtok_r(text, " \n\t\r", &rest); word && record->m_iHitSounds < kItemHitSounds;
       word = strtok_r(nullptr, " \n\t\r", &rest))
    record->m_aszHitSounds[record->m_iHitSounds++] = word;
  if (record->m_iHitSounds > 0) reader.GetFloat("hit_sound_chance", &record->m_fHitSoundChance);
}

// Serves both the first read and the reread. Class, ammunition, slots, pack, variation and sounds
// are set afresh, so a value from an earlier read does not survive in them.
void ReadSubclassColumns(CsvReader_c& reader, ItemSubclassRecord_t* record) {
  char text[256] = {};
  reader.GetString("item_class", text, sizeof(text));
  // An unknown or empty class name gives null here, which ApplySubclass turns into class 0.
  record->m_pClass = g_Classes.Find(text);
  ReadText(reader, "subclass_lit_name", &record->m_szLitName);
  // The buffer is shared between columns; emptying it keeps a failed read from passing the
  // previous cell's text to the next lookup.
  text[0] = 0;
  reader.GetString("ammo_type", text, sizeof(text));
  record->m_uAmmunitionClass = RpgStrToItemClassOrNone(text);
  // Starts from no slots and ORs in what the two columns name, so naming one slot twice changes
  // nothing.
  record->m_uSlots = 0;
  for (const char* column : {"slot_name_1", "slot_name_2"}) {
    text[0] = 0;
    reader.GetString(column, text, sizeof(text));
    record->m_uSlots |= StrToEquipSlot(text);
  }
  bool pack = false;
  reader.GetBool("pack", &pack);
  record->m_bPack = pack ? 1 : 0;
  record->m_iVariation = -1;
  ReadInt(reader, "variation", &record->m_iVariation);
  ReadHitSounds(reader, record);
}

// What an item takes from its subclass; a record without one does not stack, is worn nowhere
// and fires no ammunition.
void ApplySubclass(rpgItemClass_t* item, const ItemSubclassRecord_t* subclass) {
  // Apart from this pointer the values are copied. After a reread of the subclasses an item shows
  // the new ones only once its own row is set up again. Null is allowed and gives the defaults.
  item->m_pSubclass = subclass;
  item->m_uClass = subclass && subclass->m_pClass ? subclass->m_pClass->m_uClass : 0;
  item->m_bStackable = subclass ? subclass->m_bPack : 0;
  item->m_uAmmunitionClass = subclass ? subclass->m_uAmmunitionClass : 0;
  item->m_iHitSounds = subclass ? subclass->m_iHitSounds : 0;
  // Runs over the full array, not just the subclass's count, so names left from an earlier setup
  // are blanked.
  for (int32_t i = 0; i < kItemHitSounds; ++i)
    item->m_aszHitSounds[i] = subclass && i < subclass->m_iHitSounds ? subclass->m_aszHitSounds[i].Get() : "";
  item->m_fHitSoundChance = subclass ? subclass->m_fHitSoundChance : 0.0f;
  // An item worn somewhere goes to the first place of its kind.
  item->m_iPlace = subclass && subclass->m_uSlots ? 0 : -1;
}

// The requirements: stat names and their values, pair by pair; a name without a value is skipped.
void ReadRequirements(CsvReader_c& reader, rpgItemClass_t* item) {
  // Two strings are cut in step, which is why each has its own rest pointer: strtok_r keeps its
  // position there.
  char names[1024] = {}, values[1024] = {};
  if (!reader.GetString("use_char_required", names, sizeof(names))) return;
  reader.GetString("use_char_value", values, sizeof(values));
  char *restNames = nullptr, *restValues = nullptr;
  char* value = strtok_r(values, " \n\t\r", &restValues);
  for (char* name = strtok_r(names, " \n\t\r", &restNames); name;
       name = strtok_r(nullptr, " \n\t\r", &restNames)) {
    // Looked up before the value is checked, so names beyond the last value still have to be in
    // the vocabulary.
    const int32_t stat = StrToRequiredStat(name);  // fatal outside the vocabulary
    if (!value) continue;
    char* end = nullptr;
    const long number = std::strtol(value, &end, 10);
    // Moves on before the capacity check, so names and values stay paired. Text that is no number
    // counts as 0, as strtol returns it.
    value = strtok_r(nullptr, " \n\t\r", &restValues);
    if (item->m_iRequirements >= kItemRequirements) continue;
    // Stats are kept in quarter points; a level is a level.
    const long stored = stat == RPG_REQUIRED_STAT_LEVEL ? number : number * 4;
    // A stat requirement of 12 is stored as 48, a level requirement of 12 as 12. Results outside
    // the 32-bit range are held at its ends.
    const int32_t clamped = stored > INT32_MAX   ? INT32_MAX
                            : stored < INT32_MIN ? INT32_MIN
                                                 : static_cast<int32_t>(stored);
    item->m_aRequirements[item->m_iRequirements++] = {stat, clamped};
  }
}

// Taking the array by reference fixes its length at kItemNamedValues, the same bound the loop
// uses. Pairs beyond it are dropped, and the count restarts at 0 on a reread.
void ReadNamedValues(CsvReader_c& reader, const char* column, rpgItemNamedValue_t (&out)[kItemNamedValues],
                     int32_t* count) {
  RpgNamedIntList_t list;
  RpgKeyedListRead(&reader, column, RpgKeyAsText, &list);
  *count = 0;
  for (int32_t i = 0; i < list.Count() && *count < kItemNamedValues; ++i) {
    rpgItemNamedValue_t& entry = out[(*count)++];
    list.Get(i, &entry.m_szName, &entry.m_iValue);
  }
}

// The bonus index each resisted damage type sets; -1 for none (physical damage).
int32_t ResistBonus(int32_t damageType) {
  // The result is an index into m_afCharacteristicBonus, so the caller must skip the -1.
  switch (damageType) {
    case RPG_MAGIC_DAMAGE:
      return RPG_RESIST_MAGIC;
    case RPG_AIR_DAMAGE:
      return RPG_RESIST_AIR;
    case RPG_EARTH_DAMAGE:
      return RPG_RESIST_EARTH;
    case RPG_FIRE_DAMAGE:
      return RPG_RESIST_FIRE;
    case RPG_WATER_DAMAGE:
      return RPG_RESIST_WATER;
    case RPG_POISON_DAMAGE:
      return RPG_RESIST_POISON;
    default:
      return -1;
  }
}

// One row of "items.csv" into the record, from cleared bonuses, requirements and damage.
void SetupItem(rpgItemClass_t* item, const char* key, CsvReader_c& reader) {
  // Items are set up again in place on a reload. The lists below are appended to and several
  // bonuses are written only when not 0, so without this reset old values would remain or pile up.
  std::memset(item->m_aiStatBonus, 0, sizeof(item->m_aiStatBonus));
  std::memset(item->m_afCharacteristicBonus, 0, sizeof(item->m_afCharacteristicBonus));
  item->m_iRequirements = 0;
  item->m_iDamageTypes = 0;
  item->m_iPhysicalDamageMin = item->m_iPhysicalDamageMax = 0;

  char text[256] = {};
  reader.GetString("item_subclass", text, sizeof(text));
  const ItemSubclassRecord_t* subclass = g_Subclasses.Find(text);
  // An unknown subclass does not drop the item: it borrows whichever record comes first in the
  // hash table. With no subclasses at all this stays null, and ApplySubclass accepts that.
  if (!subclass) {
    Warning("rpgItemInfo_t::SetupItem : subclass [%s] not found for item [%s]", text, key);
    subclass = g_Subclasses.FirstInSlotOrder();
  }
  ApplySubclass(item, subclass);

  // Key may not point into this same string, as the assignment would then read from what it
  // writes; ItemTableReread passes a copy for that reason.
  item->m_szName = key;
  ReadText(reader, "item_mesh", &item->m_szMesh);
  ReadText(reader, "item_lit_name", &item->m_szDisplayName);
  ReadText(reader, "item_lit_desc", &item->m_szDescription);
  ReadInt(reader, "item_price", &item->m_iPrice);
  ReadFloat(reader, "item_weight", &item->m_fWeight);

  ReadRequirements(reader, item);

  // Colour, price, weight and the other plain columns are not reset above, so on a reread a cell
  // that gives no value keeps the earlier one.
  text[0] = 0;
  if (reader.GetString("Color", text, sizeof(text))) item->m_uColor = RpgStrToItemColor(text);
  ReadInt(reader, "magic_effect", &item->m_iMagicEffect);
  ReadInt(reader, "available_from_level", &item->m_iAvailableFromLevel);
  ReadFlag(reader, "unique", &item->m_bUnique);
  ReadFlag(reader, "quest_item", &item->m_bQuest);
  // The note flag has no column of its own here; it follows the quest flag.
  item->m_bNote = item->m_bQuest;
  ReadFloat(reader, "attack_speed", &item->m_fAttackSpeed);

  RpgStatList_t stats;
  // One bad entry makes the list invalid and then none of it is taken. The index check keeps the
  // write inside the bonus array.
  if (RpgKeyedListRead(&reader, "parameter", RpgStrToStat, &stats) && stats.m_bValid)
    for (int32_t i = 0; i < stats.Count(); ++i) {
      int32_t stat = 0, value = 0;
      if (stats.Get(i, &stat, &value) && stat >= 0 && stat < kRpgBaseStats) item->m_aiStatBonus[stat] = value;
    }
  RpgKeyedList_T<int32_t, float> characteristics;
  if (RpgKeyedListRead(&reader, "second_parameter", RpgStrToCharacteristic, &characteristics) &&
      characteristics.m_bValid)
    for (int32_t i = 0; i < characteristics.Count(); ++i) {
      int32_t index = 0;
      float value = 0.0f;
      if (characteristics.Get(i, &index, &value) && index >= 0 && index < kRpgCharacteristics)
        item->m_afCharacteristicBonus[index] = value;
    }

  // A 0 leaves what "second_parameter" gave.
  float value = 0.0f;
  // Must come after "second_parameter" to override it: if that gave 1.5, a cell of 2 makes it 2,
  // while a cell of 0 leaves 1.5.
  if (ReadFloat(reader, "critical_multiplier", &value) && value != 0.0f)
    item->m_afCharacteristicBonus[RPG_CRITICAL_MULTIPLIER] = value;
  value = 0.0f;
  if (ReadFloat(reader, "physical_def", &value) && value != 0.0f)
    item->m_afCharacteristicBonus[RPG_PHYSICAL_DEFENSE] = value;

  // Reset here because ReadFloat would otherwise leave the evasion of an earlier setup in place.
  item->m_fEvasion = 0.0f;
  ReadFloat(reader, "evasion", &item->m_fEvasion);
  RpgStatList_t damageTypes;
  RpgKeyedListRead(&reader, "damage_type", RpgStrToDamageType, &damageTypes);
  // Entries past kRpgDamageTypes are dropped, which keeps the write inside the array.
  for (int32_t i = 0; i < damageTypes.Count() && item->m_iDamageTypes < kRpgDamageTypes; ++i) {
    rpgItemRequirement_t& entry = item->m_aDamageTypes[item->m_iDamageTypes++];
    damageTypes.Get(i, &entry.m_iStat, &entry.m_iValue);
  }
  ReadInt(reader, "phys_dmg_min", &item->m_iPhysicalDamageMin);
  ReadInt(reader, "phys_dmg_max", &item->m_iPhysicalDamageMax);

  int32_t magic = 0;
  // Same rule as the critical multiplier: only a value other than 0 replaces what
  // "second_parameter" set for magic damage.
  if (reader.GetInt("magic_dmg_min", &magic) && magic != 0)
    item->m_afCharacteristicBonus[RPG_MAGIC_DAMAGE_MIN] = static_cast<float>(magic);
  magic = 0;
  if (reader.GetInt("magic_dmg_max", &magic) && magic != 0)
    item->m_afCharacteristicBonus[RPG_MAGIC_DAMAGE_MAX] = static_cast<float>(magic);

  // Pair by pair, whether the list as a whole is valid or not.
  RpgStatList_t resist;
  RpgKeyedListRead(&reader, "resist", RpgStrToDamageType, &resist);
  // Here a 0 does replace what "second_parameter" gave, and of two entries for one damage type the
  // later one stands.
  for (int32_t i = 0; i < resist.Count(); ++i) {
    int32_t type = 0, amount = 0;
    if (!resist.Get(i, &type, &amount)) continue;
    const int32_t bonus = ResistBonus(type);
    if (bonus >= 0) item->m_afCharacteristicBonus[bonus] = static_cast<float>(amount);
  }

  ReadNamedValues(reader, "skill", item->m_aSkills, &item->m_iSkills);
  ReadNamedValues(reader, "magic", item->m_aMagic, &item->m_iMagic);
}

// The only class column taken again on a reread; the class code, equip class, orientation and
// animation tag stay as ItemClassTableRead set them.
void ReadClassColumns(CsvReader_c& reader, ItemClassRecord_t* record) {
  ReadText(reader, "class_lit_name", &record->m_szLitName);
}

void ReadDrops(CsvReader_c& reader) {
  // Zeroed first, so rows missing from a shorter file do not keep their old ranges. A reader
  // without rows leaves the whole table at 0.
  std::memset(g_aDrops, 0, sizeof(g_aDrops));
  char key[64];
  // The row limit is tested before NextRow, so no row is consumed past the table's end. The key
  // only serves to step on.
  for (int32_t row = 0; row < kDropRows && reader.NextRow(key, sizeof(key)); ++row) {
    ReadInt(reader, "money_min", &g_aDrops[row].m_iMin);
    ReadInt(reader, "money_max", &g_aDrops[row].m_iMax);
  }
}

// The row of a record's key: the reader's keys are in lower case.
bool FindRowOf(CsvReader_c& reader, const String32_c& name) {
  // Lowers a copy, so the record's own name keeps its spelling.
  String32_c key(name.Get());
  return reader.FindRow(key.ToLower().Get());
}

// Opens the file a table was loaded from for its reload; false when the changed file is another.
bool OpenForReload(const char* changed, const String256_c& loaded, CsvReader_c* reader) {
  // The names must match exactly, case included. An empty loaded name means there is no file to
  // follow, so such a table is left alone.
  if (!changed || loaded.IsEmpty() || std::strcmp(changed, loaded.Get()) != 0) return false;
  return reader->Open(loaded.Get());
}

// One callback serves the four tables, each compared with the changed name on its own. Classes go
// before subclasses because the subclass reread looks its class up again. The first three are
// updated in place: new rows are not added and vanished ones stay. The drops are read anew.
void OnReload(const char* changed) {
  CsvReader_c reader;
  if (OpenForReload(changed, g_szClassesFile, &reader)) ItemClassTableReread(reader);
  CsvReader_c subclasses;
  if (OpenForReload(changed, g_szSubclassesFile, &subclasses)) ItemSubclassTableReread(subclasses);
  CsvReader_c items;
  if (OpenForReload(changed, g_szItemsFile, &items)) ItemTableReread(items);
  CsvReader_c drops;
  if (OpenForReload(changed, g_szDropsFile, &drops)) ReadDrops(drops);
}

// Ties a table to its file. The name is forgotten first and set again only after a successful
// open, so after a failure the table has no file to reload from.
template <typename Read_t>
bool Load(const char* fileName, String256_c* loaded, Read_t read) {
  *loaded = "";
  CsvReader_c reader;
  if (!fileName || !reader.Open(fileName)) {
    // The read function still runs, on a reader with no file: it empties its table before asking
    // for rows, so old contents do not outlive a failed load.
    CsvReader_c empty;
    read(empty);
    return false;
  }
  *loaded = fileName;
  // Each of the four loads comes through here with the same callback; adding it once keeps a file
  // change from being handled several times.
  CallbackAddOnce(g_FileReloadCallbacks, OnReload);
  return read(reader);
}
}  // namespace

bool ItemClassTableRead(CsvReader_c& reader) {
  // Frees the records that subclass records point to, so the subclasses have to be read again
  // afterwards.
  g_Classes.Clear();
  char key[256];
  while (reader.NextRow(key, sizeof(key))) {
    auto record = std::make_unique<ItemClassRecord_t>();
    char name[256] = {};
    reader.GetFirstField(name, sizeof(name));
    record->m_szName = name;
    record->m_uClass = StrToItemClass(name);
    record->m_uEquipClass = RpgStrToEquipClass(name);
    char text[256] = {};
    reader.GetString("inventory_orientation", text, sizeof(text));
    record->m_iOrientation = StrToOrientation(text);  // fatal when empty or unknown
    ReadClassColumns(reader, record.get());
    text[0] = 0;
    reader.GetString("animation_tag", text, sizeof(text));
    record->m_uAnimationTag = AnimStateFromString(text);
    g_Classes.Add(std::move(record));
  }
  // True when at least one row was filed; a file with only a header counts as a failure.
  return !g_Classes.m_Records.empty();
}

// Needs the classes in place already, as ReadSubclassColumns resolves "item_class" to a pointer
// while reading.
bool ItemSubclassTableRead(CsvReader_c& reader) {
  g_Subclasses.Clear();
  char key[256];
  while (reader.NextRow(key, sizeof(key))) {
    auto record = std::make_unique<ItemSubclassRecord_t>();
    char text[256] = {};
    reader.GetFirstField(text, sizeof(text));
    record->m_szName = text;
    ReadSubclassColumns(reader, record.get());
    g_Subclasses.Add(std::move(record));
  }
  return !g_Subclasses.m_Records.empty();
}

bool ItemTableRead(CsvReader_c& reader) {
  // Before g_Items lets go of the items, since the item class list still refers to them.
  rpgItemClassesClear();
  g_Items.clear();
  char key[64];
  // Counts rows, not accepted items: if the second row is refused, the third still gets row 2.
  for (int32_t row = 0; reader.NextRow(key, sizeof(key)); ++row) {
    auto item = std::make_unique<rpgItemClass_t>();
    SetupItem(item.get(), key, reader);
    item->m_iRow = row;
    // Appended only once fully set up. A refused item is freed at the end of this pass, so g_Items
    // holds just the accepted ones.
    if (rpgItemClassAppend(item.get())) g_Items.push_back(std::move(item));
  }
  return !g_Items.empty();
}

bool DropsTableRead(CsvReader_c& reader) {
  ReadDrops(reader);
  return reader.GetRowsRead() > 0;
}

// Changes records in place, so the pointers subclasses hold to them stay good.
void ItemClassTableReread(CsvReader_c& reader) {
  for (auto& record : g_Classes.m_Records)
    if (FindRowOf(reader, record->m_szName)) ReadClassColumns(reader, record.get());
}

void ItemSubclassTableReread(CsvReader_c& reader) {
  for (auto& record : g_Subclasses.m_Records)
    if (FindRowOf(reader, record->m_szName)) ReadSubclassColumns(reader, record.get());
}

void ItemTableReread(CsvReader_c& reader) {
  for (auto& item : g_Items) {
    if (!reader.FindRow(item->m_szName.Get())) continue;
    // SetupItem assigns its key to the item's name, so it gets a copy instead of a pointer into
    // that very string.
    const String64_c name = item->m_szName;
    SetupItem(item.get(), name.Get(), reader);
  }
}

bool ItemClassTableLoad(const char* fileName) { return Load(fileName, &g_szClassesFile, ItemClassTableRead); }
bool ItemSubclassTableLoad(const char* fileName) {
  return Load(fileName, &g_szSubclassesFile, ItemSubclassTableRead);
}
bool ItemTableLoad(const char* fileName) { return Load(fileName, &g_szItemsFile, ItemTableRead); }
bool DropsTableLoad(const char* fileName) { return Load(fileName, &g_szDropsFile, DropsTableRead); }

const ItemClassRecord_t* ItemClassFind(const char* name) { return g_Classes.Find(name); }
const ItemSubclassRecord_t* ItemSubclassFind(const char* name) { return g_Subclasses.Find(name); }

// Both outputs are optional, and a row out of range leaves them untouched. A row the file did not
// have still succeeds, with 0 and 0.
bool DropRow(int32_t row, int32_t* min, int32_t* max) {
  if (row < 0 || row >= kDropRows) return false;
  if (min) *min = g_aDrops[row].m_iMin;
  if (max) *max = g_aDrops[row].m_iMax;
  return true;
}

void DropsTableFree() {
  std::memset(g_aDrops, 0, sizeof(g_aDrops));
  // With no file name left, a later file change cannot fill the table again.
  g_szDropsFile = "";
}

void ItemTablesFree() {
  // Taken off first, so no reload comes in while the tables are being emptied. After that the
  // users go before what they point to: items, then subclasses, then classes.
  g_FileReloadCallbacks.Unregister(OnReload);
  g_szClassesFile = "";
  g_szSubclassesFile = "";
  g_szItemsFile = "";
  DropsTableFree();
  rpgItemClassesClear();
  g_Items.clear();
  g_Subclasses.Clear();
  g_Classes.Clear();
}
