// SoundTables.cpp -- reading, reloading and freeing the sound tables, and the record instances.
#include "sound/SoundTables.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/CallbackLists.h"
#include "core/CsvReader.h"
#include "core/FloatToInt.h"
#include "core/HashTable.h"
#include "core/Memory.h"
#include "core/MemoryPool.h"
#include "core/Path.h"
#include "core/PointerArray.h"
#include "core/Report.h"
#include "core/StrNoCase.h"
#include "core/String.h"
#include "platform/sound/FSound.h"
#include "sound/FMSample.h"
#include "sound/SoundMixer.h"

namespace {

// Reads the sound CSV files into the one global table set and answers lookups by name and by
// index. Rows refer to each other by name, and a name becomes a pointer when its row is read, so
// slots load before groups, groups before records and records before arrays. A reload writes new
// columns into the objects that already exist, so pointers and indexes held elsewhere stay good.
// Records instantiated from a template join the same list and name table, but live in a pool and
// can be released on their own.
constexpr const char* kSlotsFile = "slots.csv";
constexpr const char* kVolumeFile = "volume.csv";
constexpr const char* kDuckingFile = "ducking.csv";
constexpr const char* kMatrixFile = "ducking_matrix.csv";
constexpr const char* kListFile = "sound_tables.txt";
constexpr const char* kArraysFile = "soundarrays.csv";

constexpr int kInstancesPerPage = 512;
// Rounded up to a multiple of 16: a class of 600 bytes would give (600 + 15) / 16 = 38 units, so
// 608 bytes.
constexpr int kInstanceItemSize = (static_cast<int>(sizeof(SoundInfoTable_Instantiated_c)) + 15) / 16 * 16;
static_assert(kInstanceItemSize >= static_cast<int>(sizeof(SoundInfoTable_Instantiated_c)),
              "an instance fits its pool group");

// The arrays own the objects and keep the order of the rows; the name tables only point to the
// same objects. An object that goes has to leave both.
struct Tables_t {
  GrowArray_T<SoundSlot_t*, 16> slots;
  StringHash_T<128, SoundSlot_t> slotNames;
  GrowArray_T<SoundGroup_t*, 16> volumeGroups;
  StringHash_T<128, SoundGroup_t> volumeNames;
  GrowArray_T<SoundGroup_t*, 16> duckingGroups;
  float* matrix = nullptr;  // N x N, M(i, j) at N * j + i
  int matrixSize = 0;
  GrowArray_T<SoundInfoTable_c*, 256> records;
  StringHash_T<16384, SoundInfoTable_c> recordNames;
  GrowArray_T<SoundArray_t*, 64> arrays;
  StringHash_T<512, SoundArray_t> arrayNames;
  StaticMemoryPool_c* instancePool = nullptr;
};
Tables_t g_Tables;

template <typename T>
T* NewRecord() {
  // Memory from MemAlloc with the object constructed in place, so it must go back through
  // DeleteRecord and not through a plain delete.
  return new (MemAlloc(sizeof(T))) T();
}

template <typename T>
void DeleteRecord(T* record) {
  // Not for instances: their memory belongs to the instance pool, and MemFree would be the wrong
  // way to return it.
  record->~T();
  MemFree(record);
}

// A longer name is cut to kSoundNameSize - 1 characters and still terminated; null becomes an
// empty name.
void CopyName(char* out, const char* text) { std::snprintf(out, kSoundNameSize, "%s", text ? text : ""); }

// A list without a head row ("sound_tables.txt") names its one column itself.
bool OpenTable(CsvReader_c& reader, const char* name, const char* defaultHead = nullptr) {
  // A file that does not open is a warning only. The callers return at once, so a first load
  // leaves that table empty and a reload leaves the old values.
  if (reader.Open(name, 0, defaultHead)) return true;
  Warning("Unable to open [%s] !", name);
  return false;
}

// ---------------------------------------------------------------------------------------------
// Rows

void ReadSlotColumns(CsvReader_c& reader, SoundSlot_t* slot) {
  // Serves both the first load and a reload, so it must not touch the slot's name or index.
  reader.GetInt("limit", &slot->m_iLimit);
  reader.GetFloat("prefer_hw", &slot->m_fPreferHw);
  bool flag;
  if (reader.GetBool("3d", &flag)) slot->m_b3D = flag;
  if (reader.GetBool("always_play", &flag)) slot->m_bAlwaysPlay = flag;
  float priority;
  if (reader.GetFloat("priority", &priority)) {
    // The file gives priority as a fraction and the library's range is 0 to 255: 0.5 becomes 127,
    // 1.5 gives 382 and is held at 255, and a negative value is held at 0.
    int32_t value = FloatToInt(priority * 255.0f);
    slot->m_iPriority = value < 0 ? 0 : value > 255 ? 255 : value;
  }
}

// Refills the group from the columns slot_0, slot_1 and so on. The first empty or absent column
// ends the list: with slot_0 and slot_2 filled but slot_1 empty, the group has one member.
// Starting the count at 0 lets a reload shorten the list.
void ReadGroupMembers(CsvReader_c& reader, SoundGroup_t* group) {
  group->m_iMemberCount = 0;
  for (int i = 0; i < kSoundGroupMembers; ++i) {
    char column[32], name[kSoundNameSize];
    std::snprintf(column, sizeof(column), "slot_%d", i);
    if (!reader.GetString(column, name, sizeof(name)) || !name[0]) break;
    StringToLower(name);
    // An unknown slot name leaves a null member that still counts, which is why HasSlot tests each
    // pointer.
    group->m_apMembers[group->m_iMemberCount++] = g_Tables.slotNames.Get(name);
  }
}

// Gives the index of the group that holds the slot, or -1 for none, which the mixer takes as a
// factor of 1. For ducking the first group in file order wins; for volume it is the first one met
// in the walk through the name table, which need not be the first row.
int FindGroupOfSlot(const SoundSlot_t* slot, bool ducking) {
  if (!slot) return -1;
  if (ducking) {
    for (SoundGroup_t* group : g_Tables.duckingGroups)
      if (group->HasSlot(slot)) return group->m_iIndex;
    return -1;
  }
  for (auto* entry = g_Tables.volumeNames.First(); entry; entry = g_Tables.volumeNames.Next(entry))
    if (entry->m_pValue->HasSlot(slot)) return entry->m_pValue->m_iIndex;
  return -1;
}

void ReadRecordColumns(CsvReader_c& reader, SoundInfoTable_c* record) {
  reader.GetString("file_name", record->m_szFileName, sizeof(record->m_szFileName));
  char text[kSoundNameSize] = "";
  reader.GetString("type", text, sizeof(text));
  // The type is required: with an empty or unknown word StrToSoundType ends in a fatal error.
  record->m_iType = StrToSoundType(text);
  // A stream's open runs on in the background, so its sound may be deleted before the open ends;
  // the mixer's deferred closing exists for that case.
  if (record->m_iType == SOUND_TYPE_STREAM) record->m_bNonBlocking = 1;
  bool flag;
  if (reader.GetBool("looped", &flag)) record->m_bLooped = flag;
  reader.GetFloat("volume", &record->m_fVolume);
  reader.GetFloat("frequency", &record->m_fFrequency);
  reader.GetFloat("vol_variation", &record->m_fVolVariation);
  reader.GetFloat("freq_variation", &record->m_fFreqVariation);
  if (reader.GetString("slot", text, sizeof(text))) {
    StringToLower(text);
    record->m_pSlot = g_Tables.slotNames.Get(text);
  }
  // Both indexes follow from the slot just read, so the slots and groups must be in place by now.
  // They are stored in the record and not looked up again when a sound plays.
  record->m_iDuckingGroup = FindGroupOfSlot(record->m_pSlot, true);
  record->m_iVolumeGroup = FindGroupOfSlot(record->m_pSlot, false);
  reader.GetFloat("min_dist", &record->m_fMinDist);
  reader.GetFloat("max_dist", &record->m_fMaxDist);
  reader.GetFloat("audible_dist", &record->m_fAudibleDist);
}

// Used for new arrays and for reloads. As with group members, the first empty sound_N column ends
// the entries, and whatever stands in later columns is ignored.
void ReadArrayColumns(CsvReader_c& reader, SoundArray_t* array) {
  char text[kSoundNameSize] = "";
  reader.GetString("mode", text, sizeof(text));
  array->m_iMode = StrToSAMode(text);
  reader.GetInt("playlist_length", &array->m_iPlaylistLength);
  reader.GetFloat("initial_delay", &array->m_fInitialDelay);
  reader.GetFloat("initial_random", &array->m_fInitialRandom);
  array->m_iEntryCount = 0;
  for (int i = 0; i < kSoundArrayEntries; ++i) {
    char column[32], name[kSoundNameSize];
    std::snprintf(column, sizeof(column), "sound_%d", i);
    if (!reader.GetString(column, name, sizeof(name)) || !name[0]) break;
    StringToLower(name);
    SoundArrayEntry_t& entry = array->m_aEntries[array->m_iEntryCount++];
    // Sets the whole entry before its columns are read, so that a reload does not carry over times
    // from the sound that held this place before. The next flag starts as 1. An unknown sound name
    // gives a null record, and the entry keeps its place.
    entry = {g_Tables.recordNames.Get(name), 0.0f, 0.0f, 0.0f, 0.0f, 1};
    std::snprintf(column, sizeof(column), "fadein_%d", i);
    reader.GetFloat(column, &entry.m_fFadeIn);
    std::snprintf(column, sizeof(column), "fadeout_%d", i);
    reader.GetFloat(column, &entry.m_fFadeOut);
    std::snprintf(column, sizeof(column), "next_time_%d", i);
    reader.GetFloat(column, &entry.m_fNextTime);
    std::snprintf(column, sizeof(column), "next_rnd_%d", i);
    reader.GetFloat(column, &entry.m_fNextRnd);
    std::snprintf(column, sizeof(column), "next_flag_%d", i);
    bool flag;
    if (reader.GetBool(column, &flag)) entry.m_bNextFlag = flag;
  }
}

// ---------------------------------------------------------------------------------------------
// Tables

void LoadSlots() {
  CsvReader_c reader;
  if (!OpenTable(reader, kSlotsFile)) return;
  char key[kSoundNameSize];
  while (reader.NextRow(key, sizeof(key))) {
    auto* slot = NewRecord<SoundSlot_t>();
    CopyName(slot->m_szName, key);
    // The count before the push is the place the slot is about to take, so
    // GetSoundSlotAt(m_iIndex) finds it again.
    slot->m_iIndex = g_Tables.slots.Count();
    // Full priority is the default and stands when the row gives none, so it must be set before
    // the columns are read.
    slot->m_iPriority = 255;
    ReadSlotColumns(reader, slot);
    g_Tables.slotNames.Insert(slot, slot->m_szName);
    g_Tables.slots.Push(slot);
  }
}

// Volume groups pass a name table; ducking groups pass null and are found by a walk through their
// list.
void LoadGroups(const char* file, GrowArray_T<SoundGroup_t*, 16>& list,
                StringHash_T<128, SoundGroup_t>* names) {
  CsvReader_c reader;
  if (!OpenTable(reader, file)) return;
  char key[kSoundNameSize];
  while (reader.NextRow(key, sizeof(key))) {
    auto* group = NewRecord<SoundGroup_t>();
    CopyName(group->m_szName, key);
    // The index is more than a position: the mixer keeps its faders by it, and for ducking groups
    // it is also the row and column in the matrix.
    group->m_iIndex = list.Count();
    ReadGroupMembers(reader, group);
    if (names) names->Insert(group, group->m_szName);
    list.Push(group);
  }
}

void ReadMatrix() {
  int n = g_Tables.matrixSize;
  // Cleared first so that a reload keeps nothing from the old file. A pair without a value
  // therefore has the factor 0, not 1.
  for (int i = 0; i < n * n; ++i) g_Tables.matrix[i] = 0.0f;
  CsvReader_c reader;
  if (!OpenTable(reader, kMatrixFile)) return;
  char key[kSoundNameSize];
  while (reader.NextRow(key, sizeof(key))) {
    SoundGroup_t* row = FindDuckingGroup(key);
    // Rows that name no ducking group are skipped.
    if (!row) continue;
    for (int j = 0; j < n; ++j) {
      float value;
      // Columns are headed by group names, so their order in the file does not matter. With three
      // groups, row 1 under column 2 goes to 3 * 2 + 1 = 7. All factors that active group j puts
      // on the others thus lie side by side, as the mixer's UpdateDucking reads them.
      if (reader.GetFloat(g_Tables.duckingGroups[j]->m_szName, &value))
        g_Tables.matrix[n * j + row->m_iIndex] = value;
    }
  }
}

void LoadMatrix() {
  int n = g_Tables.duckingGroups.Count();
  g_Tables.matrixSize = n;
  // Without groups one float is still allocated, so that a null matrix means only that the tables
  // are not loaded.
  g_Tables.matrix = static_cast<float*>(MemAlloc(sizeof(float) * (n > 0 ? n * n : 1)));
  ReadMatrix();
}

// One per-sound table: new records, or with reload the existing rows' columns again.
void ReadRecordTable(const char* file, bool reload) {
  CsvReader_c reader;
  if (!OpenTable(reader, file)) return;
  char key[kSoundNameSize];
  while (reader.NextRow(key, sizeof(key))) {
    if (reload) {
      // A reload changes known records in place, since sounds and arrays point to them. Rows with
      // a new name are passed over, and records whose row is gone stay as they were.
      if (SoundInfoTable_c* record = g_Tables.recordNames.Get(key)) ReadRecordColumns(reader, record);
      continue;
    }
    auto* record = NewRecord<SoundInfoTable_c>();
    CopyName(record->m_szName, key);
    ReadRecordColumns(reader, record);
    g_Tables.recordNames.Insert(record, record->m_szName);
    g_Tables.records.Push(record);
  }
}

// Calls the function with every table file "sound_tables.txt" lists.
template <typename Function_t>
void ForEachRecordTable(Function_t function) {
  // The list file is read anew on each call, so a reload goes by the list as it is at that moment.
  CsvReader_c list;
  if (!OpenTable(list, kListFile, "table")) return;
  char key[256];
  while (list.NextRow(key, sizeof(key))) function(key);
}

void LoadArrays() {
  CsvReader_c reader;
  if (!OpenTable(reader, kArraysFile)) return;
  char key[kSoundNameSize];
  while (reader.NextRow(key, sizeof(key))) {
    // The entries look up their sounds by name while the row is read, so an array loaded before
    // the records would hold null entries.
    auto* array = NewRecord<SoundArray_t>();
    CopyName(array->m_szName, key);
    ReadArrayColumns(reader, array);
    g_Tables.arrayNames.Insert(array, array->m_szName);
    g_Tables.arrays.Push(array);
  }
}

// True when the array is reached again from the record, through the arrays its entries name.
// The depth is bounded by the number of arrays: a longer way repeats one of them.
bool ReachesArray(const SoundInfoTable_c* record, const SoundArray_t* target, int depth) {
  // A record of the array type carries the array's name in its file name. If A holds B and B holds
  // A, the search from A's entry meets B at depth 0 and A at depth 1, and returns true. The depth
  // limit also ends a search caught in a loop that the target is not part of.
  if (!record || record->GetType() != SOUND_TYPE_ARRAY || depth > g_Tables.arrays.Count()) return false;
  const SoundArray_t* array = g_Tables.arrayNames.Get(record->GetFileName());
  if (!array) return false;
  if (array == target) return true;
  for (int i = 0; i < array->m_iEntryCount; ++i)
    if (ReachesArray(array->m_aEntries[i].m_pSound, target, depth + 1)) return true;
  return false;
}

// An array that plays itself, directly or through other arrays, would nest without end when it
// plays and recurse without end when its samples are taken: such an entry names no record, and
// the array plays on with the others. Run after every load of the records or the arrays.
void DropArrayCycles() {
  // Arrays are treated in turn, and each sees the cuts made before it. If A and B hold each other,
  // A loses its entry for B; B then no longer reaches itself and keeps its entry for A.
  for (SoundArray_t* array : g_Tables.arrays) {
    for (int i = 0; i < array->m_iEntryCount; ++i) {
      SoundArrayEntry_t& entry = array->m_aEntries[i];
      if (!ReachesArray(entry.m_pSound, array, 0)) continue;
      Warning("Sound array [%s] contains itself through [%s]: the entry is dropped", array->m_szName,
              entry.m_pSound->GetName());
      // The entry is emptied and not removed, so the following entries keep their numbers. The
      // warning comes first because it still reads the record's name.
      entry.m_pSound = nullptr;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Reloads

void OnSlotsReload(const char* file) {
  // Each reload callback gets the name of whichever file changed and has to ignore those that are
  // not its own.
  if (!file || !StrEqualNoCase(file, kSlotsFile)) return;
  CsvReader_c reader;
  if (!OpenTable(reader, kSlotsFile)) return;
  char key[kSoundNameSize];
  while (reader.NextRow(key, sizeof(key)))
    if (SoundSlot_t* slot = g_Tables.slotNames.Get(key)) ReadSlotColumns(reader, slot);
}

// Only the members change. Names and indexes stay, because the mixer's faders and the records
// refer to groups by index; a row with a new name adds no group.
void ReloadGroups(const char* file, GrowArray_T<SoundGroup_t*, 16>& list) {
  CsvReader_c reader;
  if (!OpenTable(reader, file)) return;
  char key[kSoundNameSize];
  while (reader.NextRow(key, sizeof(key))) {
    for (SoundGroup_t* group : list)
      if (std::strcmp(group->m_szName, key) == 0) {
        ReadGroupMembers(reader, group);
        break;
      }
  }
}

void OnGroupsReload(const char* file) {
  if (!file) return;
  if (StrEqualNoCase(file, kVolumeFile)) ReloadGroups(kVolumeFile, g_Tables.volumeGroups);
  if (StrEqualNoCase(file, kDuckingFile)) ReloadGroups(kDuckingFile, g_Tables.duckingGroups);
}

void OnMatrixReload(const char* file) {
  // The matrix keeps its buffer, which still fits: a reload never adds or removes ducking groups.
  if (file && StrEqualNoCase(file, kMatrixFile)) ReadMatrix();
}

void OnRecordsReload(const char* file) {
  if (!file) return;
  ForEachRecordTable([file](const char* table) {
    if (StrEqualNoCase(file, table)) ReadRecordTable(table, true);
  });
  // A reloaded record may have become an array or may name another one, which can close a loop
  // that was not there before.
  DropArrayCycles();
}

void OnArraysReload(const char* file) {
  if (!file || !StrEqualNoCase(file, kArraysFile)) return;
  CsvReader_c reader;
  if (!OpenTable(reader, kArraysFile)) return;
  char key[kSoundNameSize];
  while (reader.NextRow(key, sizeof(key)))
    if (SoundArray_t* array = g_Tables.arrayNames.Get(key)) ReadArrayColumns(reader, array);
  // Reading the entries again brings back those dropped earlier, so the check has to be repeated.
  DropArrayCycles();
}

// Must hold every callback that SoundTablesLoad adds. One left out here would stay registered
// after SoundTablesFree and run on freed tables.
constexpr Callbacker_T<const char*>::Function_t kReloads[] = {OnSlotsReload, OnGroupsReload, OnMatrixReload,
                                                              OnRecordsReload, OnArraysReload};

bool RemoveRecord(SoundInfoTable_c* record) {
  auto* entry = g_Tables.recordNames.Find(record->m_szName);
  // The name may by now lead to another record, so the name entry goes only when it points to this
  // one.
  if (entry && entry->m_pValue == record) g_Tables.recordNames.Remove(entry);
  return g_Tables.records.Remove(record);
}

}  // namespace

// Compares addresses, not names. A null slot belongs to no group, even where an unknown name left
// a null member.
bool SoundGroup_t::HasSlot(const SoundSlot_t* slot) const {
  for (int i = 0; i < m_iMemberCount; ++i)
    if (m_apMembers[i] && m_apMembers[i] == slot) return true;
  return false;
}

// The defaults change nothing in the sound: volume and frequency 1, no variation, and -1 for no
// group.
SoundInfoTable_c::SoundInfoTable_c()
    : m_szName(),
      m_szFileName(),
      m_iType(SOUND_TYPE_NONE),
      m_bLooped(0),
      m_bNonBlocking(0),
      m_fVolume(1.0f),
      m_fFrequency(1.0f),
      m_fVolVariation(0.0f),
      m_fFreqVariation(0.0f),
      m_pSlot(nullptr),
      m_iDuckingGroup(-1),
      m_iVolumeGroup(-1),
      m_fMinDist(0.0f),
      m_fMaxDist(0.0f),
      m_fAudibleDist(1.0f) {}

// A looped stream in a hardware 3D slot gives loop, non-blocking and hardware 3D together. A 3D
// slot without hardware adds no placement flag, and a record without a slot opens as plain 2D. The
// slot's hardware mark is the one the mixer sets when it shares out the voices.
uint32_t SoundInfoTable_c::GetOpenMode() const {
  uint32_t mode = m_bLooped ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF;
  if (m_bNonBlocking) mode |= FSOUND_NONBLOCKING;
  if (m_pSlot && m_pSlot->Is3D()) {
    if (m_pSlot->IsHardware()) mode |= FSOUND_HW3D;
  } else {
    mode |= m_pSlot && m_pSlot->IsHardware() ? FSOUND_HW2D : FSOUND_2D;
  }
  return mode;
}

void* SoundInfoTable_Instantiated_c::operator new(size_t size) {
  // Instances exist only between SoundTablesLoad and SoundTablesFree, as the pool does.
  if (!g_Tables.instancePool) FatalError("SoundInfoInstantiate: the sound tables are not loaded");
  return g_Tables.instancePool->Alloc(static_cast<int>(size));
}

void SoundInfoTable_Instantiated_c::operator delete(void* block) {
  // A block the pool does not know is fatal, so a record read from a table must never be deleted
  // as an instance.
  if (!g_Tables.instancePool || !g_Tables.instancePool->Free(block))
    FatalError("Not a StaticMemoryPool_T pointer");
}

// The order of the loads is fixed by the names each table looks up in those before it: groups need
// slots, the matrix needs the ducking groups, records need slots and both kinds of group, and
// arrays need records. The check for cycles needs records and arrays complete, so it comes last.
void SoundTablesLoad() {
  g_FileReloadCallbacks.Add(OnSlotsReload);
  LoadSlots();
  g_FileReloadCallbacks.Add(OnGroupsReload);
  LoadGroups(kVolumeFile, g_Tables.volumeGroups, &g_Tables.volumeNames);
  LoadGroups(kDuckingFile, g_Tables.duckingGroups, nullptr);
  g_FileReloadCallbacks.Add(OnMatrixReload);
  LoadMatrix();
  g_FileReloadCallbacks.Add(OnRecordsReload);
  g_Tables.instancePool = new (MemAlloc(sizeof(StaticMemoryPool_c))) StaticMemoryPool_c("SoundInfoInstances");
  g_Tables.instancePool->AddGroup(kInstanceItemSize, kInstancesPerPage);
  ForEachRecordTable([](const char* table) { ReadRecordTable(table, false); });
  g_FileReloadCallbacks.Add(OnArraysReload);
  LoadArrays();
  DropArrayCycles();
}

void SoundTablesFree() {
  // Done first, so that no file change can reach a table that is half freed.
  for (auto reload : kReloads) g_FileReloadCallbacks.Unregister(reload);
  for (SoundArray_t* array : g_Tables.arrays) DeleteRecord(array);
  g_Tables.arrays.Free();
  g_Tables.arrayNames.Clear();
  // Instances must leave the list before the loop below, which returns memory with MemFree, and
  // while their pool still exists.
  SoundInfoReleaseInstances();
  for (SoundInfoTable_c* record : g_Tables.records) DeleteRecord(record);
  g_Tables.records.Free();
  g_Tables.recordNames.Clear();
  if (g_Tables.instancePool) {
    // Built by placement new in memory from MemAlloc, so it is destroyed and freed in two steps.
    // The null afterwards makes a later use of the pool fail with a clear message.
    g_Tables.instancePool->~StaticMemoryPool_c();
    MemFree(g_Tables.instancePool);
    g_Tables.instancePool = nullptr;
  }
  MemFree(g_Tables.matrix);
  g_Tables.matrix = nullptr;
  g_Tables.matrixSize = 0;
  for (SoundGroup_t* group : g_Tables.duckingGroups) DeleteRecord(group);
  g_Tables.duckingGroups.Free();
  for (SoundGroup_t* group : g_Tables.volumeGroups) DeleteRecord(group);
  g_Tables.volumeGroups.Free();
  g_Tables.volumeNames.Clear();
  for (SoundSlot_t* slot : g_Tables.slots) DeleteRecord(slot);
  g_Tables.slots.Free();
  g_Tables.slotNames.Clear();
}

SoundInfoTable_c* SoundInfoFind(const char* name) { return name ? g_Tables.recordNames.Get(name) : nullptr; }

// The marker stands where the file name would be and is compared with regard to case.
// SoundInfoInstantiate does not make this test itself.
bool SoundInfoIsTemplate(const SoundInfoTable_c* record) {
  return record && std::strcmp(record->m_szFileName, "_TEMPLATE_") == 0;
}

SoundInfoTable_c* SoundInfoInstantiate(const SoundInfoTable_c* templ, const char* name,
                                       const char* fileName) {
  if (!templ || !name || !fileName) return nullptr;
  auto* instance = new SoundInfoTable_Instantiated_c;
  // Assigns only the base part, so the instance takes over the template's type, volumes, slot,
  // groups and distances. The name and file copied along are replaced next, and the name must be
  // final before it goes into the name table.
  static_cast<SoundInfoTable_c&>(*instance) = *templ;
  CopyName(instance->m_szName, name);
  CopyName(instance->m_szFileName, fileName);
  g_Tables.recordNames.Insert(instance, instance->m_szName);
  g_Tables.records.Push(instance);
  return instance;
}

// The base name of the path is the record's identity: a second path with the same base name gets
// the first record, and its own path is not used.
SoundInfoTable_c* SoundInfoGetOrInstantiate(const SoundInfoTable_c* templ, const char* path) {
  if (!templ || !path) return nullptr;
  String256_c base;
  PathGetBaseName(path, base);
  char name[kSoundNameSize];
  // Cut to the stored length before the search. Otherwise a name too long for the record would
  // never match its own shortened copy, and each call would make another instance.
  CopyName(name, base.Get());
  if (SoundInfoTable_c* record = SoundInfoFind(name)) return record;
  return SoundInfoInstantiate(templ, name, path);
}

void SoundInfoReleaseInstances() {
  bool any = false;
  for (SoundInfoTable_c* record : g_Tables.records) any = any || record->IsInstance();
  if (!any) return;
  // Nothing may keep a record that goes: the mixer's sounds of instances and the samples they
  // made go first.
  if (SoundMixer_c* mixer = GetSoundMixer()) mixer->ReleaseSoundsOfInstances();
  FreeSamplesOfInstances();
  // Runs from the end because each removal shortens the list; going upwards would skip the record
  // that moves into the freed place.
  for (int i = g_Tables.records.Count() - 1; i >= 0; --i) {
    SoundInfoTable_c* record = g_Tables.records[i];
    if (!record->IsInstance()) continue;
    // Before the delete, since it reads the record's name to find the entry.
    RemoveRecord(record);
    // The cast picks the class whose operator delete gives the block back to the pool.
    delete static_cast<SoundInfoTable_Instantiated_c*>(record);
  }
}

int GetSoundInfoCount() { return g_Tables.records.Count(); }
SoundInfoTable_c* GetSoundInfoAt(int index) {
  return index >= 0 && index < g_Tables.records.Count() ? g_Tables.records[index] : nullptr;
}

int GetSoundSlotCount() { return g_Tables.slots.Count(); }
SoundSlot_t* GetSoundSlotAt(int index) {
  return index >= 0 && index < g_Tables.slots.Count() ? g_Tables.slots[index] : nullptr;
}
SoundSlot_t* FindSoundSlot(const char* name) { return name ? g_Tables.slotNames.Get(name) : nullptr; }

SoundGroup_t* FindVolumeGroup(const char* name) { return name ? g_Tables.volumeNames.Get(name) : nullptr; }
int GetVolumeGroupCount() { return g_Tables.volumeGroups.Count(); }

// Exact comparison, in file order; the first group of that name is returned.
SoundGroup_t* FindDuckingGroup(const char* name) {
  if (!name) return nullptr;
  for (SoundGroup_t* group : g_Tables.duckingGroups)
    if (std::strcmp(group->m_szName, name) == 0) return group;
  return nullptr;
}
int GetDuckingGroupCount() { return g_Tables.duckingGroups.Count(); }

// The factor that active group j puts on group i. A pair outside the matrix gives 1, so nothing is
// lowered.
float GetDuckingFactor(int i, int j) {
  int n = g_Tables.matrixSize;
  if (i < 0 || j < 0 || i >= n || j >= n) return 1.0f;
  return g_Tables.matrix[n * j + i];
}

// Before the load and after the free the result is null with a size of 0, so a loop up to the size
// reads nothing.
const float* GetDuckingMatrix(int* size) {
  *size = g_Tables.matrix ? g_Tables.matrixSize : 0;
  return g_Tables.matrix;
}

SoundArray_t* FindSoundArray(const char* name) { return name ? g_Tables.arrayNames.Get(name) : nullptr; }

// Case does not matter, but a null, empty or unknown text is fatal, so no caller has to handle a
// failure.
int StrToSoundType(const char* text) {
  char lower[kSoundNameSize];
  CopyName(lower, text);
  StringToLower(lower);
  if (std::strcmp(lower, "sound") == 0) return SOUND_TYPE_SOUND;
  if (std::strcmp(lower, "stream") == 0) return SOUND_TYPE_STREAM;
  if (std::strcmp(lower, "array") == 0) return SOUND_TYPE_ARRAY;
  FatalError("StrToSoundType : unknown sample type [%s]", text ? text : "");
}

int StrToSAMode(const char* text) {
  char lower[kSoundNameSize];
  CopyName(lower, text);
  StringToLower(lower);
  if (std::strcmp(lower, "round") == 0) return SOUND_ARRAY_ROUND;
  if (std::strcmp(lower, "shuffle") == 0) return SOUND_ARRAY_SHUFFLE;
  if (std::strcmp(lower, "random") == 0) return SOUND_ARRAY_RANDOM;
  FatalError("StrToSAMode : unknown SA mode [%s]", text ? text : "");
}
