// TalkSchemesBench.cpp -- the talk-scheme pick over generated tables of 4,000 schemes in 100
// labels, against a linear scan of every scheme with the same tests.
//
// Each iteration asks both for the same 1,000 lookups (talkers, listeners, labels and maps in
// turn). The reported time is the pick's; "ratio" is the pick's time over the scan's: what the
// grouping by label and map saves over testing every scheme.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/NamedRandomGenerators.h"
#include "net/FillingDialogs.h"
#include "net/MapInfoTable.h"
#include "rpg/CharacterQuestTable.h"
#include "rpg/TalkSchemes.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterTable.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kSchemes = 4000;
// Schemes take labels by index modulo this count, so each label holds 4000 / 100 = 40 schemes,
// which bounds what the grouping by label can save over the scan.
constexpr int kLabels = 100;
constexpr int kMaps = 20;
constexpr int kCharacters = 50;
constexpr int kLookups = 1000;

// The temporary stream closes at the end of the statement, so the file is complete on disk before
// a table loads it; an existing file is replaced.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Writes the CSV tables that the benchmark loads and returns their folder, which the caller
// deletes. All rows derive from loop indices, so every run gets the same data.
std::string MakeMedia() {
  const std::string folder = (std::filesystem::temp_directory_path() / "morquist-bench-talk").string();
  std::filesystem::create_directories(folder);
  std::string maps = "@head,lit_name\n";
  for (int i = 0; i < kMaps; ++i) maps += "map" + std::to_string(i) + ".ls,Map\n";
  WriteFile(folder + "/maps.csv", maps);
  const char* genders[] = {"male", "female", "undefined"};
  const char* alignments[] = {"good", "evil", "neutral", "chatter"};
  std::string characters = "@head,Class,Gender,Alignment\n", quests = "@head,CharacterLiteraryName\n";
  for (int i = 0; i < kCharacters; ++i) {
    // The periods 3 and 4 are coprime, so the characters run through all 12 pairs of gender and
    // alignment: npc7 is female and chatter.
    characters += "npc" + std::to_string(i) + ",ANIMAL," + genders[i % 3] + "," + alignments[i % 4] + "\n";
    if (i % 5 == 0) quests += "npc" + std::to_string(i) + ",Named\n";
  }
  WriteFile(folder + "/characters.csv", characters);
  WriteFile(folder + "/character_quest.csv", quests);
  std::string fillings = "@head,Text\n";
  for (int i = 0; i < 200; ++i) fillings += "line" + std::to_string(i) + ",Text\n";
  WriteFile(folder + "/filling_dialogs.csv", fillings);

  // A quarter of the schemes on a map, a third naming a talker, a fifth a listener; masks now and
  // then.
  std::string schemes =
      "@head,Label,TalkerAlignment,TalkerGender,ListenerAlignment,ListenerGender,Talker,Listener,Maps\n";
  std::string contents = "@head,Weight,Phrase1,Phrase2\n";
  for (int i = 0; i < kSchemes; ++i) {
    const std::string name = "scheme" + std::to_string(i);
    schemes += name + ",label" + std::to_string(i % kLabels) + ",";
    schemes += i % 7 == 0 ? "GOOD NEUTRAL," : ",";
    schemes += i % 11 == 0 ? "MALE," : ",";
    // The ListenerAlignment cell stays empty in every row; its comma keeps the later cells under
    // their headings.
    schemes += ",";
    schemes += i % 13 == 0 ? "FEMALE," : ",";
    schemes += i % 3 == 0 ? "npc" + std::to_string(i % kCharacters) + "," : ",";
    // Dividing by 5 first lets the listeners cover all 50 characters (scheme 35 names npc7);
    // multiples of 5 taken modulo 50 would reach only ten.
    schemes += i % 5 == 0 ? "npc" + std::to_string((i / 5) % kCharacters) + "," : ",";
    // Only indices divisible by 4 get here, so the schemes name just map0, map4, map8, map12 and
    // map16.
    schemes += i % 4 == 0 ? "map" + std::to_string(i % kMaps) + ".ls" : "";
    schemes += "\n";
    contents += name + ",1,line" + std::to_string(i % 200) + ",line" + std::to_string((i + 1) % 200) + "\n";
    // Odd schemes get a second content with an empty second phrase, so they enter the final draw
    // twice.
    if (i % 2) contents += name + ",1,line" + std::to_string((i + 7) % 200) + ",\n";
  }
  WriteFile(folder + "/talk_schemes.csv", schemes);
  WriteFile(folder + "/talk_content.csv", contents);
  return folder;
}

// Holds borrowed pointers into the character vector and the map table, so both must outlive it. A
// null listener means the talker is alone, a null map that no map is given.
struct Lookup_t {
  const rpgCharacterInfo_c* m_pTalker;
  const rpgCharacterInfo_c* m_pListener;
  std::string m_Label;
  const MapInfo_t* m_pMap;
};

// The baseline: every scheme of the tables tested in turn, by the same rules as the pick.
bool GenderFits(uint32_t mask, const rpgCharacterInfo_c* character) {
  // A mask with all bits set accepts anyone, even a character without a record; any other mask
  // needs a record with a gender in 0..31, the range in which the shift is defined.
  if (mask == ~0u) return true;
  const RpgCharacterRecord_t* record = character->m_pCharacterRecord;
  return record && record->m_iGender >= 0 && record->m_iGender < 32 && ((mask >> record->m_iGender) & 1u);
}
template <typename A_t, typename B_t>
bool Named(const rpgCharacterInfo_c* character, const A_t& records, const B_t& quests) {
  // A scheme that names nobody fits everyone. Once either list has an entry, the character must be
  // found in one of them, by quest record or by character record.
  if (records.Count() == 0 && quests.Count() == 0) return true;
  return (character->m_pQuestRecord && quests.Find(character->m_pQuestRecord) >= 0) ||
         (character->m_pCharacterRecord && records.Find(character->m_pCharacterRecord) >= 0);
}
// Works in two passes: the first collects the fitting schemes with their scores and the best
// score, the second gathers the contents of the best-scoring schemes and draws one.
const TalkContent_t* ScanAll(const Lookup_t& lookup) {
  const TalkScheme_t* candidates[kTalkPickRoom];
  int32_t scores[kTalkPickRoom];
  int32_t count = 0, best = 0;
  const rpgCharacterInfo_c* talker = lookup.m_pTalker;
  const rpgCharacterInfo_c* listener = lookup.m_pListener;
  for (const TalkScheme_t* scheme : TalkSchemesAll()) {
    if (std::strcmp(scheme->m_szLabel, lookup.m_Label.c_str()) != 0) continue;
    // A scheme bound to maps never fits a lookup without a map.
    if (scheme->m_Maps.Count() && (!lookup.m_pMap || scheme->m_Maps.Find(lookup.m_pMap) < 0)) continue;
    if (!(scheme->m_uTalkerAlignments & TalkAlignmentBit(talker->m_iAlignment)) ||
        !GenderFits(scheme->m_uTalkerGenders, talker))
      continue;
    if (listener && (!(scheme->m_uListenerAlignments & TalkAlignmentBit(listener->m_iAlignment)) ||
                     !GenderFits(scheme->m_uListenerGenders, listener)))
      continue;
    if (!Named(talker, scheme->m_TalkerCharacters, scheme->m_TalkerQuestCharacters)) continue;
    const bool namesListeners =
        scheme->m_ListenerCharacters.Count() || scheme->m_ListenerQuestCharacters.Count();
    // Without a listener, a scheme that names one is rejected, while its listener alignment and
    // gender masks are not looked at.
    if (listener ? !Named(listener, scheme->m_ListenerCharacters, scheme->m_ListenerQuestCharacters)
                 : namesListeners)
      continue;
    const bool namesTalkers = scheme->m_TalkerCharacters.Count() || scheme->m_TalkerQuestCharacters.Count();
    // The weights 4, 2 and 1 rank map over talker over listener: a scheme with only a map scores 4
    // and beats one naming both talker and listener, which scores 3.
    const int32_t score = 4 * (scheme->m_Maps.Count() != 0) + 2 * namesTalkers + namesListeners;
    if (score > best) best = score;
    if (count < kTalkPickRoom) {
      candidates[count] = scheme;
      scores[count++] = score;
    }
  }
  const TalkContent_t* picks[kTalkPickRoom];
  int32_t picked = 0;
  for (int32_t i = 0; i < count; ++i)
    if (scores[i] == best)
      for (const TalkContent_t* content : candidates[i]->m_Contents)
        if (picked < kTalkPickRoom) picks[picked++] = content;
  // Testing for an empty result first avoids a modulo by zero and draws no random number.
  return picked ? picks[g_CommonRandom.Next() % static_cast<uint32_t>(picked)] : nullptr;
}

void BM_PickTalkSchemeAgainstLinearScan(benchmark::State& state) {
  FileSystemClear();
  const std::string media = MakeMedia();
  FileAddSearchPath(media.c_str(), false, false);
  MapInfoTableLoad();
  RpgCharacterTableLoad("characters.csv");
  CharacterQuestTableLoad();
  FillingDialogsLoad();
  // Schemes are matched by pointers to map, character and quest records, so the talk tables load
  // after those tables and are freed before them.
  TalkTablesLoad();

  // Sized once and never grown, because the lookups keep pointers to its elements.
  std::vector<rpgCharacterInfo_c> characters(kCharacters);
  for (int i = 0; i < kCharacters; ++i) {
    const std::string name = "npc" + std::to_string(i);
    characters[i].m_pCharacterRecord = CharacterTableFind(name.c_str());
    characters[i].m_pQuestRecord = CharacterQuestIdByName(name.c_str());
    // Relies on every npc name having a row in characters.csv, which MakeMedia writes for the same
    // kCharacters.
    characters[i].m_iAlignment = characters[i].m_pCharacterRecord->m_iAlignment;
  }
  std::vector<Lookup_t> lookups;
  // Every third lookup has no listener and every fifth no map. Lookup 7 has talker npc7, listener
  // npc49, label91 and map index 1. As 13 and 100 are coprime, each label is asked for ten times.
  for (int i = 0; i < kLookups; ++i)
    lookups.push_back({&characters[i % kCharacters], i % 3 ? &characters[(i * 7) % kCharacters] : nullptr,
                       "label" + std::to_string((i * 13) % kLabels),
                       i % 5 ? MapInfoAt((i * 3) % kMaps) : nullptr});

  double pickSeconds = 0, scanSeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (const Lookup_t& lookup : lookups)
      benchmark::DoNotOptimize(
          PickTalkScheme(lookup.m_pTalker, lookup.m_pListener, lookup.m_Label.c_str(), lookup.m_pMap));
    auto middle = Clock::now();
    for (const Lookup_t& lookup : lookups) benchmark::DoNotOptimize(ScanAll(lookup));
    auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    pickSeconds += t;
    scanSeconds += std::chrono::duration<double>(end - middle).count();
    // Only the pick's time is reported; the scan's goes into the ratio alone, where a value below
    // 1 means the pick is faster.
    state.SetIterationTime(t);
  }
  state.counters["ratio"] = scanSeconds > 0 ? pickSeconds / scanSeconds : 0;

  TalkTablesFree();
  FillingDialogsFree();
  CharacterQuestTableFree();
  RpgCharacterTableFree();
  MapInfoTableFree();
  FileSystemClear();
  std::error_code error;
  // The overload with an error code keeps a failed deletion from throwing after the measurement is
  // done.
  std::filesystem::remove_all(media, error);
}
}  // namespace

// Manual time is needed because the loop body also runs the scan, which would otherwise count in
// the reported time.
BENCHMARK(BM_PickTalkSchemeAgainstLinearScan)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
