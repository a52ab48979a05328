// TalkSchemes.cpp -- the talk tables: reading the two files, grouping the schemes by label and map,
// freeing and reloading them, and the pick.
#include "rpg/TalkSchemes.h"

#include <cstdio>
#include <cstring>

#include "core/CallbackAddOnce.h"
#include "core/CallbackLists.h"
#include "core/CsvReader.h"
#include "core/HashTable.h"
#include "core/NamedRandomGenerators.h"
#include "net/FillingDialogs.h"
#include "net/MapInfoTable.h"
#include "rpg/CharacterQuestTable.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterTable.h"

namespace {
using SchemeList_t = GrowArray_T<TalkScheme_t*, 8>;

// A map key's slots: its low six bits give the first, each further probe moves 11 on.
struct MapKeyTraits_s {
  static constexpr uint32_t kProbeStep = 11;
  static uint32_t StartSlot(uintptr_t key) { return static_cast<uint32_t>(key); }
  static bool Equal(uintptr_t a, uintptr_t b) { return a == b; }
};

// The schemes of one label by map: the key is the map record's address, 0 for any map. The key
// keeps the whole address, so two maps never share a list.
struct TalkLabelGroup_t {
  FlaggedHash_T<64, SchemeList_t*, uintptr_t, MapKeyTraits_s> m_Slots;
};

StringHash_T<1024, TalkLabelGroup_t> g_Labels;
GrowArray_T<TalkScheme_t*, 64> g_AllSchemes;
// Local to a load; in slot order it gives the grouping order.
StringHash_T<4096, TalkScheme_t, NameSlots_e::NAME_HASH> g_Names;
uint32_t g_uGeneration = 1;

struct Candidate_t {
  const TalkScheme_t* m_pScheme;
  int32_t m_iScore;
};
Candidate_t g_aCandidates[kTalkPickRoom];
int32_t g_iCandidates = 0;
const TalkContent_t* g_apPicks[kTalkPickRoom];

constexpr const char* kPhraseColumns[kTalkPhrases] = {
    "Phrase1",  "Phrase2",  "Phrase3",  "Phrase4",  "Phrase5",  "Phrase6",  "Phrase7",  "Phrase8",
    "Phrase9",  "Phrase10", "Phrase11", "Phrase12", "Phrase13", "Phrase14", "Phrase15", "Phrase16",
    "Phrase17", "Phrase18", "Phrase19", "Phrase20", "Phrase21", "Phrase22", "Phrase23", "Phrase24",
    "Phrase25", "Phrase26", "Phrase27", "Phrase28", "Phrase29", "Phrase30", "Phrase31", "Phrase32"};

constexpr uint32_t kMaskCell = 256;   // mask cells: 255 characters
constexpr uint32_t kListCell = 1024;  // name lists and phrases: 1023 characters

// Calls the function with each word of the text split at spaces (the space alone: tabs stay in
// words), each cut to 31 characters, at most maxWords of them (0: any number). A run of spaces
// gives no empty word.
template <typename Function_t>
void ForEachWord(const char* text, int32_t maxWords, Function_t function) {
  int32_t words = 0;
  while (*text) {
    while (*text == ' ') ++text;
    if (!*text) break;
    char word[kTalkNameLength];
    size_t length = 0;
    for (; *text && *text != ' '; ++text)
      if (length < sizeof(word) - 1) word[length++] = *text;
    word[length] = 0;
    function(word);
    if (maxWords && ++words == maxWords) break;
  }
}

void CopyName(char (&out)[kTalkNameLength], const char* text) { std::snprintf(out, sizeof(out), "%s", text); }

// A mask cell that exists and is not empty replaces the full mask by the bits of its words.
template <typename Bit_t>
void ReadMask(CsvReader_c& reader, const char* column, uint32_t* mask, Bit_t bitOf) {
  char cell[kMaskCell] = "";
  if (!reader.GetString(column, cell, sizeof(cell)) || !cell[0]) return;
  *mask = 0;
  ForEachWord(cell, kTalkMaskWords, [&](const char* word) { *mask |= bitOf(word); });
}

uint32_t AlignmentWordBit(const char* word) { return TalkAlignmentBit(RpgStrToAlignment(word)); }

uint32_t GenderWordBit(const char* word) {
  int32_t gender = -1;
  return RpgStrToGender(word, &gender) && gender >= 0 && gender < 32 ? 1u << gender : 0u;
}

void ReadCharacters(CsvReader_c& reader, const char* column,
                    GrowArray_T<const RpgCharacterRecord_t*, 4>* records,
                    GrowArray_T<const CharacterQuestRecord_t*, 4>* questRecords) {
  char cell[kListCell] = "";
  reader.GetString(column, cell, sizeof(cell));
  ForEachWord(cell, 0, [&](const char* word) {
    if (const RpgCharacterRecord_t* record = CharacterTableFind(word)) records->Push(record);
    if (const CharacterQuestRecord_t* record = CharacterQuestIdByName(word)) questRecords->Push(record);
  });
}

TalkScheme_t* TalkSchemeRead(CsvReader_c& reader, const char* key) {
  auto* scheme = new TalkScheme_t;
  CopyName(scheme->m_szName, key);
  char label[kMaskCell] = "";
  if (!reader.GetString("Label", label, sizeof(label))) return scheme;
  CopyName(scheme->m_szLabel, label);
  ReadMask(reader, "TalkerAlignment", &scheme->m_uTalkerAlignments, AlignmentWordBit);
  ReadMask(reader, "TalkerGender", &scheme->m_uTalkerGenders, GenderWordBit);
  ReadMask(reader, "ListenerAlignment", &scheme->m_uListenerAlignments, AlignmentWordBit);
  ReadMask(reader, "ListenerGender", &scheme->m_uListenerGenders, GenderWordBit);
  ReadCharacters(reader, "Talker", &scheme->m_TalkerCharacters, &scheme->m_TalkerQuestCharacters);
  ReadCharacters(reader, "Listener", &scheme->m_ListenerCharacters, &scheme->m_ListenerQuestCharacters);
  char maps[kListCell] = "";
  reader.GetString("Maps", maps, sizeof(maps));
  ForEachWord(maps, 0, [&](const char* word) {
    if (const MapInfo_t* map = FindMapInfo(word)) scheme->m_Maps.Push(map);
  });
  return scheme;
}

TalkContent_t* TalkContentRead(CsvReader_c& reader) {
  auto* content = new TalkContent_t;
  float weight = 1.0f;
  if (reader.GetFloat("Weight", &weight)) content->m_fWeight = weight;
  int32_t count = 0;
  for (int32_t i = kTalkPhrases; i >= 1 && !count; --i) {
    char cell[kMaskCell] = "";
    if (reader.GetString(kPhraseColumns[i - 1], cell, sizeof(cell)) && cell[0]) count = i;
  }
  for (int32_t i = 1; i <= count; ++i) {
    content->m_iPhraseCount = i;
    char cell[kListCell] = "";
    reader.GetString(kPhraseColumns[i - 1], cell, sizeof(cell));
    TalkPhrase_t& phrase = content->m_aPhrases[i - 1];
    ForEachWord(cell, 0, [&](const char* word) {
      if (const FillingDialog_t* dialog = FindFillingDialog(word)) phrase.Push(dialog);
    });
  }
  return content;
}

void FreeScheme(TalkScheme_t* scheme) {
  for (TalkContent_t* content : scheme->m_Contents) delete content;
  delete scheme;
}

// The group's list of the key, made when missing; null when the group has no slot for it.
SchemeList_t* ListOf(TalkLabelGroup_t* group, uintptr_t key) {
  if (auto* entry = group->m_Slots.Lookup(key)) return entry->m_Value;
  auto* list = new SchemeList_t;
  if (group->m_Slots.Insert(key, list) == HASH_INSERTED) return list;
  delete list;
  return nullptr;
}

// Appends the scheme to the lists of its label's group: one per map it names, or the any-map key.
void Group(TalkScheme_t* scheme) {
  TalkLabelGroup_t* group = g_Labels.Get(scheme->m_szLabel);
  if (!group) {
    group = new TalkLabelGroup_t;
    if (g_Labels.Insert(group, scheme->m_szLabel) != HASH_INSERTED) {
      delete group;
      return;
    }
  }
  if (scheme->m_Maps.Count() == 0) {
    if (SchemeList_t* list = ListOf(group, 0)) list->Push(scheme);
    return;
  }
  for (const MapInfo_t* map : scheme->m_Maps)
    if (SchemeList_t* list = ListOf(group, reinterpret_cast<uintptr_t>(map))) list->Push(scheme);
}

// The tables emptied; the reload stays listed.
void FreeTables() {
  for (auto* entry = g_Labels.First(); entry; entry = g_Labels.Next(entry)) {
    TalkLabelGroup_t* group = entry->m_pValue;
    for (auto* slot = group->m_Slots.First(); slot; slot = group->m_Slots.Next()) delete slot->m_Value;
    delete group;
  }
  g_Labels.Clear();
  for (TalkScheme_t* scheme : g_AllSchemes) FreeScheme(scheme);
  g_AllSchemes.Free();
  ++g_uGeneration;
}

bool OpenTable(CsvReader_c& reader, const char* fileName) { return reader.Open(fileName) && reader.Rewind(); }

// The records a character's role-playing data carries for the lookup.
const RpgCharacterRecord_t* RecordOf(const rpgCharacterInfo_c* character) {
  return character->m_pCharacterRecord;
}
const CharacterQuestRecord_t* QuestRecordOf(const rpgCharacterInfo_c* character) {
  return character->m_pQuestRecord;
}

// A gender mask fits a character through its record's gender bit; without a record, or with a
// gender that owns no bit (outside 0..31), only a full mask fits.
bool GenderFits(uint32_t mask, const rpgCharacterInfo_c* character) {
  if (mask == ~0u) return true;
  const RpgCharacterRecord_t* record = RecordOf(character);
  if (!record || record->m_iGender < 0 || record->m_iGender > 31) return false;
  return (mask >> record->m_iGender) & 1u;
}

bool Fits(const rpgCharacterInfo_c* character, uint32_t alignments, uint32_t genders) {
  return (alignments & TalkAlignmentBit(character->m_iAlignment)) && GenderFits(genders, character);
}

// The character is named by one of the lists, or neither list names anyone.
bool Named(const rpgCharacterInfo_c* character, const GrowArray_T<const RpgCharacterRecord_t*, 4>& records,
           const GrowArray_T<const CharacterQuestRecord_t*, 4>& questRecords) {
  if (records.Count() == 0 && questRecords.Count() == 0) return true;
  const CharacterQuestRecord_t* quest = QuestRecordOf(character);
  const RpgCharacterRecord_t* record = RecordOf(character);
  return (quest && questRecords.Find(quest) >= 0) || (record && records.Find(record) >= 0);
}

void TalkSchemeCollect(const SchemeList_t& list, int32_t* best, const rpgCharacterInfo_c* talker,
                       const rpgCharacterInfo_c* listener) {
  for (const TalkScheme_t* scheme : list) {
    if (!Fits(talker, scheme->m_uTalkerAlignments, scheme->m_uTalkerGenders)) continue;
    if (listener && !Fits(listener, scheme->m_uListenerAlignments, scheme->m_uListenerGenders)) continue;
    if (!Named(talker, scheme->m_TalkerCharacters, scheme->m_TalkerQuestCharacters)) continue;
    const bool namesListeners =
        scheme->m_ListenerCharacters.Count() || scheme->m_ListenerQuestCharacters.Count();
    if (listener ? !Named(listener, scheme->m_ListenerCharacters, scheme->m_ListenerQuestCharacters)
                 : namesListeners)
      continue;
    const bool namesTalkers = scheme->m_TalkerCharacters.Count() || scheme->m_TalkerQuestCharacters.Count();
    const int32_t score = 4 * (scheme->m_Maps.Count() != 0) + 2 * namesTalkers + namesListeners;
    if (score > *best) *best = score;
    if (g_iCandidates < kTalkPickRoom) g_aCandidates[g_iCandidates++] = {scheme, score};
  }
}
}  // namespace

void TalkTablesInit() {
  TalkTablesLoad();
  CallbackAddOnce(g_FileReloadCallbacks, TalkTablesOnReload);
}

void TalkTablesLoad() {
  g_Names.Clear();
  FreeTables();
  CsvReader_c reader;
  if (!OpenTable(reader, "talk_schemes.csv")) return;
  char key[kTalkNameLength];
  while (reader.NextRow(key, sizeof(key))) {
    TalkScheme_t* scheme = TalkSchemeRead(reader, key);
    if (g_Names.Insert(scheme, scheme->m_szName) != HASH_INSERTED) FreeScheme(scheme);
  }
  if (!OpenTable(reader, "talk_content.csv")) {
    // The schemes read reach no table.
    for (auto* entry = g_Names.First(); entry; entry = g_Names.Next(entry)) FreeScheme(entry->m_pValue);
    g_Names.Clear();
    return;
  }
  while (reader.NextRow(key, sizeof(key))) {
    TalkContent_t* content = TalkContentRead(reader);
    if (TalkScheme_t* scheme = g_Names.Get(key))
      scheme->m_Contents.Push(content);
    else
      delete content;
  }
  for (auto* entry = g_Names.First(); entry; entry = g_Names.Next(entry)) {
    g_AllSchemes.Push(entry->m_pValue);
    Group(entry->m_pValue);
  }
  g_Names.Clear();
  reader.Close();
}

void TalkTablesFree() {
  g_FileReloadCallbacks.Unregister(TalkTablesOnReload);
  FreeTables();
}

void TalkTablesOnReload(const char* fileName) {
  if (!fileName) return;
  if (std::strstr(fileName, "filling_dialogs") || std::strcmp(fileName, "character_quest.csv") == 0 ||
      std::strcmp(fileName, "talk_schemes.csv") == 0 || std::strcmp(fileName, "talk_content.csv") == 0)
    TalkTablesLoad();
}

const TalkContent_t* PickTalkScheme(const rpgCharacterInfo_c* talker, const rpgCharacterInfo_c* listener,
                                    const char* label, const MapInfo_t* map) {
  g_iCandidates = 0;
  int32_t picks = 0;
  int32_t best = 0;
  if (!talker || !label) return nullptr;
  TalkLabelGroup_t* group = g_Labels.Get(label);
  if (!group) return nullptr;
  // Without a map the any-map list is collected twice: its schemes count twice in the draw.
  const uintptr_t keys[2] = {reinterpret_cast<uintptr_t>(map), 0};
  for (uintptr_t key : keys)
    if (auto* entry = group->m_Slots.Lookup(key)) TalkSchemeCollect(*entry->m_Value, &best, talker, listener);
  for (int32_t i = 0; i < g_iCandidates; ++i) {
    if (g_aCandidates[i].m_iScore != best) continue;
    for (const TalkContent_t* content : g_aCandidates[i].m_pScheme->m_Contents)
      if (picks < kTalkPickRoom) g_apPicks[picks++] = content;
  }
  if (picks == 0) return nullptr;
  return g_apPicks[g_CommonRandom.Next() % static_cast<uint32_t>(picks)];
}

uint32_t TalkTablesGeneration() { return g_uGeneration; }

const GrowArray_T<TalkScheme_t*, 64>& TalkSchemesAll() { return g_AllSchemes; }
