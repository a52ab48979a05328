// TalkSchemesTest.cpp -- the talk schemes over small media folders: which contents a talker, a
// listener and a map may draw (one table of small scheme and content files), how rows are read
// into schemes and contents, the grouping order, the draw on a set generator state, the limits of
// the tables, the reloads and the stale mark of a content kept across one, and a pick that
// allocates nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/HashTable.h"
#include "core/NamedRandomGenerators.h"
#include "net/FillingDialogs.h"
#include "net/MapInfoTable.h"
#include "rpg/CharacterQuestTable.h"
#include "rpg/TalkSchemes.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterTable.h"
#include "tests/AllocationCounter.h"
#include "tests/TestSupport.h"

namespace {
constexpr const char* kSchemeHead =
    "@head,Label,TalkerAlignment,TalkerGender,ListenerAlignment,ListenerGender,Talker,Listener,Maps\n";
constexpr const char* kContentHead = "@head,Weight,Phrase1,Phrase2,Phrase3\n";
// A name of exactly 31 characters: a longer word in a list is cut to it.
constexpr const char* kLongName = "abcdefghijklmnopqrstuvwxyz01234";

// The generator state after which Next() gives x.
uint32_t StateBefore(uint32_t x) {
  uint32_t inverse = 1664525u;
  for (int i = 0; i < 5; ++i) inverse *= 2u - 1664525u * inverse;
  return (x - 1013904223u) * inverse;
}

// A character's role-playing data as the lookup reads it: the record and the story's entry of the
// name (either may be missing) and an alignment.
struct Character_t {
  rpgCharacterInfo_c m_Info;
  Character_t(const char* name, int32_t alignment) {
    m_Info.m_pCharacterRecord = CharacterTableFind(name);
    m_Info.m_pQuestRecord = CharacterQuestIdByName(name);
    m_Info.m_iAlignment = alignment;
  }
};

// The tag of a content: the name of the first filling dialogue of its first phrase.
std::string Tag(const TalkContent_t* content) {
  if (!content) return "-";
  if (content->m_iPhraseCount < 1 || content->m_aPhrases[0].Count() < 1) return "?";
  return content->m_aPhrases[0][0]->m_szName;
}

class TalkSchemesTest : public testing::Test {
 protected:
  void SetUp() override {
    FileSystemClear();
    m_Media = test::ScratchDir() + "/talk";
    std::string maps = "@head,lit_name\nvale.ls,The Vale\ntown.ls,The Town\n";
    for (int i = 0; i < 60; ++i) maps += "far" + std::to_string(i) + ".ls,Far\n";
    Write("maps.csv", maps);
    Write("characters.csv", std::string("@head,Class,Gender,Alignment\n"
                                        "guard,ANIMAL,male,good\n"
                                        "witch,ANIMAL,female,evil\n"
                                        "monk,ANIMAL,male,neutral\n") +
                                kLongName + ",ANIMAL,female,good\n");
    Write("character_quest.csv", "@head,CharacterLiteraryName\nsmith,Brom\nguard,Captain\n");
    std::string fillings = "@head,Text\n";
    for (int i = 0; i < 40; ++i) fillings += "f" + std::to_string(i) + ",Line " + std::to_string(i) + "\n";
    Write("filling_dialogs.csv", fillings);
    // The file table lists the folder's files when the folder is added: the tests write these again.
    Write("talk_schemes.csv", kSchemeHead);
    Write("talk_content.csv", kContentHead);
    ASSERT_TRUE(FileAddSearchPath(m_Media.c_str(), false, false));
    MapInfoTableLoad();
    RpgCharacterTableLoad("characters.csv");
    CharacterQuestTableLoad();
    FillingDialogsLoad();
  }
  void TearDown() override {
    TalkTablesFree();
    FillingDialogsFree();
    CharacterQuestTableFree();
    RpgCharacterTableFree();
    MapInfoTableFree();
    FileSystemClear();
  }
  void Write(const char* name, const std::string& text) const {
    ASSERT_TRUE(test::WriteFile(m_Media + "/" + name, text));
  }
  void LoadTalk(const std::string& schemes, const std::string& contents) {
    Write("talk_schemes.csv", kSchemeHead + schemes);
    Write("talk_content.csv", kContentHead + contents);
    TalkTablesLoad();
  }
  static const TalkScheme_t* Scheme(const char* name) {
    for (const TalkScheme_t* scheme : TalkSchemesAll())
      if (std::string(scheme->m_szName) == name) return scheme;
    return nullptr;
  }

  // The pick list of a lookup taken to hold `size` contents: what the draw gives for each draw x
  // below the size, after checking on further draws that the list repeats with that period.
  static std::vector<std::string> Draws(const rpgCharacterInfo_c* talker, const rpgCharacterInfo_c* listener,
                                        const char* map, size_t size) {
    const MapInfo_t* record = map ? FindMapInfo(map) : nullptr;
    std::vector<std::string> draws;
    for (uint32_t x = 0; x < std::max<size_t>(size, 1); ++x) {
      g_CommonRandom.SetSeed(StateBefore(x));
      draws.push_back(Tag(PickTalkScheme(talker, listener, "chat", record)));
    }
    for (uint32_t x : {97u, 1000u, 123457u, 0x89ABCDEFu, 0xFFFFFFFFu}) {
      g_CommonRandom.SetSeed(StateBefore(x));
      EXPECT_EQ(Tag(PickTalkScheme(talker, listener, "chat", record)), draws[x % draws.size()])
          << "draw " << x;
    }
    return draws;
  }

  std::string m_Media;
};

// Rows of contents "<scheme>,1,<tag>" for each tag.
std::string Contents(const char* scheme, std::initializer_list<const char*> tags) {
  std::string rows;
  for (const char* tag : tags) rows += std::string(scheme) + ",1," + tag + "\n";
  return rows;
}

TEST_F(TalkSchemesTest, TheMostSpecificFittingSchemesGiveTheDraw) {
  struct Case_t {
    const char* what;
    std::string schemes;
    std::string contents;
    const char* talker;
    int32_t talkerAlignment;
    const char* listener;            // null: none
    const char* map;                 // null: none given
    std::vector<std::string> draws;  // the pick list, in any order; {"-"}: no content
  };
  const std::string plain = "plain,chat,,,,,,,\n";
  const std::string plainContent = Contents("plain", {"f0"});
  const Case_t cases[] = {
      {"a plain scheme fits any talker on any map",
       plain,
       plainContent,
       "witch",
       1,
       nullptr,
       "vale.ls",
       {"f0"}},
      {"... and any listener", plain, plainContent, "guard", 0, "monk", "town.ls", {"f0"}},
      {"... and no map", plain, plainContent, "monk", 2, "witch", nullptr, {"f0"}},
      {"a named talker wins over the plain scheme",
       plain + "named,chat,,,,,guard,,\n",
       plainContent + Contents("named", {"f1", "f2"}),
       "guard",
       0,
       nullptr,
       "vale.ls",
       {"f1", "f2"}},
      {"another talker falls back to the plain one",
       plain + "named,chat,,,,,guard,,\n",
       plainContent + Contents("named", {"f1"}),
       "witch",
       1,
       nullptr,
       "vale.ls",
       {"f0"}},
      {"a map wins over named talkers and listeners",
       "onvale,chat,,,,,,,vale.ls\nnamed,chat,,,,,guard,witch,\n",
       Contents("onvale", {"f3"}) + Contents("named", {"f4"}),
       "guard",
       0,
       "witch",
       "vale.ls",
       {"f3"}},
      {"on another map the named scheme holds",
       "onvale,chat,,,,,,,vale.ls\nnamed,chat,,,,,guard,witch,\n",
       Contents("onvale", {"f3"}) + Contents("named", {"f4"}),
       "guard",
       0,
       "witch",
       "town.ls",
       {"f4"}},
      {"a scheme naming listeners needs a listener",
       plain + "heard,chat,,,,,,witch,\n",
       plainContent + Contents("heard", {"f5"}),
       "guard",
       0,
       nullptr,
       "vale.ls",
       {"f0"}},
      {"... and wins with that listener",
       plain + "heard,chat,,,,,,witch,\n",
       plainContent + Contents("heard", {"f5"}),
       "guard",
       0,
       "witch",
       "vale.ls",
       {"f5"}},
      {"... but not with another",
       plain + "heard,chat,,,,,,witch,\n",
       plainContent + Contents("heard", {"f5"}),
       "guard",
       0,
       "monk",
       "vale.ls",
       {"f0"}},
      {"listener masks bound a scheme that names no listener",
       "women,chat,,,,FEMALE,,,\n",
       Contents("women", {"f6"}),
       "guard",
       0,
       "monk",
       "vale.ls",
       {"-"}},
      {"... and let the listener they name in",
       "women,chat,,,,FEMALE,,,\n",
       Contents("women", {"f6"}),
       "guard",
       0,
       "witch",
       "vale.ls",
       {"f6"}},
      {"listener masks do not bind a call without a listener",
       "women,chat,,,,FEMALE,,,\n",
       Contents("women", {"f6"}),
       "guard",
       0,
       nullptr,
       "vale.ls",
       {"f6"}},
      {"a map word that names no map leaves the scheme on every map",
       "nowhere,chat,,,,,,,atlantis.ls\n",
       Contents("nowhere", {"f7"}),
       "guard",
       0,
       nullptr,
       "town.ls",
       {"f7"}},
      {"... scoring as a plain scheme",
       "nowhere,chat,,,,,,,atlantis.ls\nnamed,chat,,,,,guard,,\n",
       Contents("nowhere", {"f7"}) + Contents("named", {"f8"}),
       "guard",
       0,
       nullptr,
       "town.ls",
       {"f8"}},
      {"gender words that name no gender fit no talker",
       "robots,chat,,robot android,,,,,\n",
       Contents("robots", {"f9"}),
       "guard",
       0,
       nullptr,
       "vale.ls",
       {"-"}},
      {"a gender mask lets its gender in",
       "men,chat,,robot MALE,,,,,\n",
       Contents("men", {"f9"}),
       "guard",
       0,
       nullptr,
       "vale.ls",
       {"f9"}},
      {"... and keeps the others out",
       "men,chat,,MALE,,,,,\n",
       Contents("men", {"f9"}),
       "witch",
       1,
       nullptr,
       "vale.ls",
       {"-"}},
      {"an alignment word that is no alignment is neutral",
       "odd,chat,banana,,,,,,\n",
       Contents("odd", {"f10"}),
       "monk",
       2,
       nullptr,
       "vale.ls",
       {"f10"}},
      {"... so a good talker does not fit",
       "odd,chat,banana,,,,,,\n",
       Contents("odd", {"f10"}),
       "guard",
       0,
       nullptr,
       "vale.ls",
       {"-"}},
      {"the talker's alignment, not its record's, is tested",
       "evil,chat,EVIL,,,,,,\n",
       Contents("evil", {"f11"}),
       "guard",
       1,
       nullptr,
       "vale.ls",
       {"f11"}},
      {"a talker of the story alone matches through its entry",
       plain + "forsmith,chat,,,,,smith,,\n",
       plainContent + Contents("forsmith", {"f12"}),
       "smith",
       2,
       nullptr,
       "vale.ls",
       {"f12"}},
      {"without a character record only a full gender mask fits",
       plain + "mensmith,chat,,MALE,,,smith,,\n",
       plainContent + Contents("mensmith", {"f12"}),
       "smith",
       2,
       nullptr,
       "vale.ls",
       {"f0"}},
      {"best schemes without contents give nothing",
       plain + "named,chat,,,,,guard,,\n",
       plainContent,
       "guard",
       0,
       nullptr,
       "vale.ls",
       {"-"}},
      {"a label with no scheme for the map gives nothing",
       "onvale,chat,,,,,,,vale.ls\n",
       Contents("onvale", {"f3"}),
       "guard",
       0,
       nullptr,
       "town.ls",
       {"-"}},
      {"a scheme on two maps fits on both",
       "both,chat,,,,,,,vale.ls town.ls\n",
       Contents("both", {"f13"}),
       "guard",
       0,
       nullptr,
       "town.ls",
       {"f13"}},
      {"talkers split at spaces only",
       "tabbed,chat,,,,,guard\twitch,,\n" + plain,
       Contents("tabbed", {"f14"}) + plainContent,
       "guard",
       0,
       nullptr,
       "vale.ls",
       {"f0", "f14"}},
      {"a run of spaces between names",
       "spaced,chat,,,,,monk     witch,,\n" + plain,
       Contents("spaced", {"f15"}) + plainContent,
       "witch",
       1,
       nullptr,
       "vale.ls",
       {"f15"}},
      {"a word is cut to 31 characters",
       "long,chat,,,,,guard " + std::string(kLongName) + "XYZ,,\n" + plain,
       Contents("long", {"f16"}) + plainContent,
       kLongName,
       0,
       nullptr,
       "vale.ls",
       {"f16"}},
      {"a mask cell is read to its 32nd word",
       "many,chat,,\"" +
           [] {
             std::string words;
             for (int i = 0; i < 32; ++i) words += "robot ";
             return words + "MALE";
           }() +
           "\",,,,,\n",
       Contents("many", {"f17"}),
       "guard",
       0,
       nullptr,
       "vale.ls",
       {"-"}},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.what);
    LoadTalk(c.schemes, c.contents);
    Character_t talker(c.talker, c.talkerAlignment);
    std::unique_ptr<Character_t> listener;
    if (c.listener)
      listener = std::make_unique<Character_t>(c.listener, CharacterTableFind(c.listener)->m_iAlignment);
    std::vector<std::string> draws =
        Draws(&talker.m_Info, listener ? &listener->m_Info : nullptr, c.map, c.draws.size());
    std::vector<std::string> expected = c.draws;
    std::sort(draws.begin(), draws.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(draws, expected);
  }
}

// Without a map the any-map list is collected twice, its contents entering the pick list twice
// within the room of 32: a scheme of 20 contents gives a list of those 20 and the first 12 again.
TEST_F(TalkSchemesTest, WithoutAMapTheAnyMapContentsEnterTwiceWithinTheRoomOf32) {
  std::string contents;
  for (int i = 0; i < 20; ++i) contents += "many,1,f" + std::to_string(i) + "\n";
  LoadTalk("many,chat,,,,,,,\n", contents);
  Character_t talker("guard", 0);
  std::vector<std::string> expected;
  for (int i = 0; i < 32; ++i) expected.push_back("f" + std::to_string(i % 20));
  EXPECT_EQ(Draws(&talker.m_Info, nullptr, nullptr, 32), expected);
  expected.resize(20);
  EXPECT_EQ(Draws(&talker.m_Info, nullptr, "vale.ls", 20), expected);
}

// Only the first 32 fitting schemes are candidates, while the best score counts every fitting
// scheme: with a named scheme collected 33rd, the named talker gets nothing.
TEST_F(TalkSchemesTest, OnlyTheFirst32FittingSchemesAreCandidatesWhileTheBestScoreCountsAll) {
  // Where the names land in a name table: the scheme named last is the one whose slot comes after
  // every plain scheme's.
  auto names = std::make_unique<StringHash_T<4096, TalkScheme_t, NameSlots_e::NAME_HASH>>();
  TalkScheme_t value;
  std::vector<std::string> plain(32);
  std::string schemes, contents;
  long highest = 0;
  for (int i = 0; i < 32; ++i) {
    const std::string& name = plain[i] = "p" + std::to_string(i);
    schemes += name + ",chat,,,,,,,\n";
    contents += name + ",1,f" + std::to_string(i) + "\n";
    auto* slot = names->FindSlot(name.c_str());
    ASSERT_NE(slot, nullptr);
    highest = std::max(highest, static_cast<long>(slot - names->GetEntries()));
    names->Insert(&value, name.c_str());
  }
  std::string last;
  for (int i = 0; last.empty(); ++i) {
    const std::string name = "z" + std::to_string(i);
    auto* slot = names->FindSlot(name.c_str());
    if (slot && slot - names->GetEntries() > highest) last = name;
  }
  LoadTalk(schemes + last + ",chat,,,,,guard,,\n", contents + last + ",1,f39\n");
  ASSERT_EQ(TalkSchemesAll().Count(), 33);
  ASSERT_STREQ(TalkSchemesAll()[32]->m_szName, last.c_str());

  Character_t guard("guard", 0), witch("witch", 1);
  g_CommonRandom.SetSeed(0);
  EXPECT_EQ(PickTalkScheme(&guard.m_Info, nullptr, "chat", FindMapInfo("vale.ls")), nullptr);
  // The witch fits the plain schemes only: all 32 of them are drawn from.
  EXPECT_EQ(Draws(&witch.m_Info, nullptr, "vale.ls", 32).size(), 32u);
}

// The schemes are grouped in the slot order of the name table, not in file order.
TEST_F(TalkSchemesTest, SchemesAreGroupedInTheSlotOrderOfTheNameTable) {
  const char* names[] = {"greet", "gossip", "weather", "rumour", "boast", "complain", "b", "a"};
  std::string schemes;
  StringHash_T<4096, TalkScheme_t, NameSlots_e::NAME_HASH> table;
  TalkScheme_t value;
  for (const char* name : names) {
    schemes += std::string(name) + ",chat,,,,,,,\n";
    ASSERT_EQ(table.Insert(&value, name), HASH_INSERTED);
  }
  LoadTalk(schemes, "");
  std::vector<std::string> expected, loaded;
  for (auto* entry = table.First(); entry; entry = table.Next(entry)) expected.push_back(entry->m_pKey);
  for (const TalkScheme_t* scheme : TalkSchemesAll()) loaded.push_back(scheme->m_szName);
  EXPECT_EQ(loaded, expected);
  std::vector<std::string> fileOrder(std::begin(names), std::end(names));
  EXPECT_NE(loaded, fileOrder);
}

TEST_F(TalkSchemesTest, RowsAreReadIntoSchemesAndContents) {
  LoadTalk(
      "full,greeting,GOOD CHATTER,FEMALE,EVIL NEUTRAL,UNDEFINED,guard smith nobody,witch,vale.ls atlantis.ls "
      "vale.ls\n"
      "empty,greeting,,,,,,,\n"
      "FULL,second,,,,,,,\n",
      "full,2.5,f1,,f3\n"
      "full,,,,\n"
      "full,1,F1 f2 nothing,f4\n"
      "stray,1,f1\n");
  ASSERT_EQ(TalkSchemesAll().Count(), 2);
  const TalkScheme_t* full = Scheme("full");
  ASSERT_NE(full, nullptr);
  // The first row of a name wins (keys are lower case).
  EXPECT_STREQ(full->m_szLabel, "greeting");
  EXPECT_EQ(full->m_uTalkerAlignments, TalkAlignmentBit(0) | TalkAlignmentBit(3));
  EXPECT_EQ(full->m_uTalkerAlignments, 0x80000004u);  // "GOOD" bit 31, "CHATTER" bit 2
  EXPECT_EQ(full->m_uTalkerGenders, 2u);
  EXPECT_EQ(full->m_uListenerAlignments, 3u);  // "EVIL" bit 0, "NEUTRAL" bit 1
  EXPECT_EQ(full->m_uListenerGenders, 4u);
  // "guard" is a character and one of the story; "smith" only of the story.
  ASSERT_EQ(full->m_TalkerCharacters.Count(), 1);
  EXPECT_EQ(full->m_TalkerCharacters[0], CharacterTableFind("guard"));
  ASSERT_EQ(full->m_TalkerQuestCharacters.Count(), 2);
  EXPECT_EQ(full->m_TalkerQuestCharacters[1], CharacterQuestIdByName("smith"));
  EXPECT_EQ(full->m_ListenerCharacters.Count(), 1);
  EXPECT_EQ(full->m_ListenerQuestCharacters.Count(), 0);
  // A map named twice is listed twice; an unknown one is dropped.
  ASSERT_EQ(full->m_Maps.Count(), 2);
  EXPECT_EQ(full->m_Maps[0], FindMapInfo("vale.ls"));
  EXPECT_EQ(full->m_Maps[1], FindMapInfo("vale.ls"));

  // Contents in file order; the stray row named no scheme.
  ASSERT_EQ(full->m_Contents.Count(), 3);
  const TalkContent_t* first = full->m_Contents[0];
  EXPECT_FLOAT_EQ(first->m_fWeight, 2.5f);
  EXPECT_EQ(first->m_iPhraseCount, 3);
  EXPECT_EQ(first->m_aPhrases[0].Count(), 1);
  EXPECT_EQ(first->m_aPhrases[1].Count(), 0);  // a gap below the last phrase stays empty
  EXPECT_EQ(first->m_aPhrases[2][0], FindFillingDialog("f3"));
  const TalkContent_t* bare = full->m_Contents[1];
  EXPECT_EQ(bare->m_iPhraseCount, 0);
  EXPECT_FLOAT_EQ(bare->m_fWeight, 1.0f);
  // A word with capitals names no filling dialogue.
  const TalkContent_t* third = full->m_Contents[2];
  EXPECT_EQ(third->m_iPhraseCount, 2);
  ASSERT_EQ(third->m_aPhrases[0].Count(), 1);
  EXPECT_EQ(third->m_aPhrases[0][0], FindFillingDialog("f2"));

  const TalkScheme_t* empty = Scheme("empty");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->m_uTalkerAlignments & empty->m_uTalkerGenders & empty->m_uListenerAlignments &
                empty->m_uListenerGenders,
            ~0u);
  EXPECT_EQ(empty->m_Contents.Count(), 0);

  // Without a "Label" column a scheme keeps an empty label, full masks and no names.
  Write("talk_schemes.csv", "@head,TalkerGender,Talker\nbare,FEMALE,guard\n");
  TalkTablesLoad();
  const TalkScheme_t* unlabelled = Scheme("bare");
  ASSERT_NE(unlabelled, nullptr);
  EXPECT_STREQ(unlabelled->m_szLabel, "");
  EXPECT_EQ(unlabelled->m_uTalkerGenders, ~0u);
  EXPECT_EQ(unlabelled->m_TalkerCharacters.Count(), 0);
}

// The draw: with state x before the call and k contents, entry ((x * 1664525 + 1013904223) mod
// 2^32) mod k, and the state steps once.
TEST_F(TalkSchemesTest, TheDrawTakesTheNextStateOfCommonRandomModuloTheCount) {
  LoadTalk("three,chat,,,,,,,\n", Contents("three", {"f0", "f1", "f2"}));
  Character_t talker("guard", 0);
  const MapInfo_t* vale = FindMapInfo("vale.ls");
  for (uint32_t state : {0u, 1u, 7u, 0x7FFFFFFFu, 0xDEADBEEFu}) {
    SCOPED_TRACE(state);
    g_CommonRandom.SetSeed(state);
    const uint32_t x = state * 1664525u + 1013904223u;
    EXPECT_EQ(Tag(PickTalkScheme(&talker.m_Info, nullptr, "chat", vale)), "f" + std::to_string(x % 3));
    EXPECT_EQ(g_CommonRandom.GetSeed(), x);
  }
  // No content, no draw: the state stays.
  g_CommonRandom.SetSeed(5);
  EXPECT_EQ(PickTalkScheme(&talker.m_Info, nullptr, "other label", vale), nullptr);
  EXPECT_EQ(PickTalkScheme(nullptr, &talker.m_Info, "chat", vale), nullptr);
  EXPECT_EQ(PickTalkScheme(&talker.m_Info, nullptr, nullptr, vale), nullptr);
  EXPECT_EQ(g_CommonRandom.GetSeed(), 5u);
}

// A gender that owns no bit (outside 0..31) fits only a full mask, and shifts nothing past bit 31.
TEST_F(TalkSchemesTest, AGenderOutsideTheMaskBitsFitsOnlyAFullMask) {
  LoadTalk("any,chat,,,,,,,\nmasked,chat,,MALE FEMALE UNDEFINED,,,,,\n",
           Contents("any", {"f0"}) + Contents("masked", {"f1"}));
  // A record of the guard's name and alignment, whose gender the test sets.
  RpgCharacterRecord_t odd{};
  odd.m_szTechName = "guard";
  odd.m_iAlignment = CharacterTableFind("guard")->m_iAlignment;
  rpgCharacterInfo_c talker;
  talker.m_pCharacterRecord = &odd;
  for (int32_t gender : {32, 33, 64, -1, 2147483647}) {
    SCOPED_TRACE(gender);
    odd.m_iGender = gender;
    EXPECT_EQ(Draws(&talker, nullptr, "vale.ls", 1), std::vector<std::string>{"f0"});
  }
  odd.m_iGender = 2;
  std::vector<std::string> both = Draws(&talker, nullptr, "vale.ls", 2);
  std::sort(both.begin(), both.end());
  EXPECT_EQ(both, (std::vector<std::string>{"f0", "f1"}));
}

// A missing file leaves the tables empty; a group full of maps and a full label table drop what
// finds no slot (freed: the leak check sees it) and keep the rest reachable.
TEST_F(TalkSchemesTest, MissingFilesAndFullTablesLeaveWhatCannotBeReached) {
  Write("talk_schemes.csv", std::string(kSchemeHead) + "plain,chat,,,,,,,\n");
  std::filesystem::remove(m_Media + "/talk_content.csv");
  TalkTablesLoad();
  EXPECT_EQ(TalkSchemesAll().Count(), 0);
  Character_t talker("guard", 0);
  EXPECT_EQ(PickTalkScheme(&talker.m_Info, nullptr, "chat", nullptr), nullptr);

  // One scheme on 60 maps: a group holds 64 keys, each found within 42 probes.
  std::string maps;
  for (int i = 0; i < 60; ++i) maps += "far" + std::to_string(i) + ".ls ";
  // 1100 labels: the label table holds at most 1024.
  std::string labels, contents;
  for (int i = 0; i < 1100; ++i) {
    labels += "l" + std::to_string(i) + ",label" + std::to_string(i) + ",,,,,,,\n";
    contents += "l" + std::to_string(i) + ",1,f1\n";
  }
  LoadTalk("wide,chat,,,,,,," + maps + "\n" + labels, Contents("wide", {"f0"}) + contents);
  EXPECT_EQ(TalkSchemesAll().Count(), 1101);
  int reachedMaps = 0;
  for (int i = 0; i < 60; ++i)
    reachedMaps += PickTalkScheme(&talker.m_Info, nullptr, "chat",
                                  FindMapInfo(("far" + std::to_string(i) + ".ls").c_str())) != nullptr;
  EXPECT_GE(reachedMaps, 42);
  int reachedLabels = 0;
  for (int i = 0; i < 1100; ++i)
    reachedLabels +=
        PickTalkScheme(&talker.m_Info, nullptr, ("label" + std::to_string(i)).c_str(), nullptr) != nullptr;
  EXPECT_GT(reachedLabels, 600);
  EXPECT_LE(reachedLabels, 1023);
}

TEST_F(TalkSchemesTest, ReloadsOfTheNamedFilesRebuildTheTablesAndMarkKeptContentsStale) {
  const int handlers = g_FileReloadCallbacks.Count();
  Write("talk_schemes.csv", std::string(kSchemeHead) + "plain,chat,,,,,,,\n");
  Write("talk_content.csv", std::string(kContentHead) + "plain,1,f0\n");
  TalkTablesInit();
  TalkTablesInit();
  EXPECT_EQ(g_FileReloadCallbacks.Count(), handlers + 1);
  Character_t talker("guard", 0);
  const TalkContentRef_t kept =
      TalkContentRef_t::Take(PickTalkScheme(&talker.m_Info, nullptr, "chat", nullptr));
  ASSERT_NE(kept.Get(), nullptr);

  struct Case_t {
    const char* file;
    bool rebuilds;
  } cases[] = {{"filling_dialogs.csv", true},   {"more_filling_dialogs_2.csv", true},
               {"character_quest.csv", true},   {"talk_schemes.csv", true},
               {"talk_content.csv", true},      {"Talk_Content.csv", false},
               {"talk_content.csv.bak", false}, {"maps.csv", false},
               {"characters.csv", false}};
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.file);
    const uint32_t generation = TalkTablesGeneration();
    g_FileReloadCallbacks.Run(c.file);
    EXPECT_EQ(TalkTablesGeneration() != generation, c.rebuilds);
  }
  // The content kept before is known stale (it was freed: under ASan reading it would fail).
  EXPECT_EQ(kept.Get(), nullptr);

  // A reload reads the changed file.
  Write("talk_content.csv", std::string(kContentHead) + "plain,1,f5\n");
  g_FileReloadCallbacks.Run("talk_content.csv");
  EXPECT_EQ(Tag(PickTalkScheme(&talker.m_Info, nullptr, "chat", nullptr)), "f5");

  // The free takes the reload off the list: nothing loads after it.
  TalkTablesFree();
  EXPECT_EQ(g_FileReloadCallbacks.Count(), handlers);
  g_FileReloadCallbacks.Run("talk_content.csv");
  EXPECT_EQ(TalkSchemesAll().Count(), 0);
  EXPECT_EQ(PickTalkScheme(&talker.m_Info, nullptr, "chat", nullptr), nullptr);
}

TEST_F(TalkSchemesTest, APickAllocatesNothing) {
  if (!test::AllocationCounter::Available())
    GTEST_SKIP() << "allocations are counted under the address checker";
  std::string schemes, contents;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "s" + std::to_string(i);
    schemes += name + ",chat,,,,," + (i % 2 ? "guard" : "") + ",," + (i % 3 ? "vale.ls" : "") + "\n";
    contents += name + ",1,f" + std::to_string(i) + "\n" + name + ",1,f1\n";
  }
  LoadTalk(schemes, contents);
  Character_t guard("guard", 0), witch("witch", 1);
  const MapInfo_t* vale = FindMapInfo("vale.ls");
  test::AllocationCounter counter;
  int found = 0;
  for (int i = 0; i < 100; ++i) {
    found += PickTalkScheme(&guard.m_Info, nullptr, "chat", vale) != nullptr;
    found += PickTalkScheme(&witch.m_Info, &guard.m_Info, "chat", nullptr) != nullptr;
  }
  EXPECT_EQ(counter.Count(), 0);
  EXPECT_EQ(found, 200);
}

}  // namespace

namespace {
// The demo's talk tables name only characters, maps and filling dialogues that its media holds:
// every word of them is found. Three schemes share the label "idle"; the villagers' chat has one of
// its own.
TEST(TalkSchemesDemoTest, TheDemoTablesHoldALabelOfThreeSchemesAndTheVillagersChatWhoseWordsAllResolve) {
  FileSystemClear();
  ASSERT_TRUE(FileAddSearchPath(MORQUIST_SOURCE_DIR "/media", true, false));
  MapInfoTableLoad();
  RpgCharacterTableLoad("characters.csv");
  CharacterQuestTableLoad();
  FillingDialogsLoad();
  TalkTablesLoad();

  ASSERT_EQ(TalkSchemesAll().Count(), 4);
  int contents = 0;
  for (const TalkScheme_t* scheme : TalkSchemesAll()) {
    SCOPED_TRACE(scheme->m_szName);
    const std::string name = scheme->m_szName;
    EXPECT_STREQ(scheme->m_szLabel, name == "village_chat" ? "village_chat" : "idle");
    EXPECT_EQ(scheme->m_TalkerCharacters.Count(), name == "wanderer_talk" ? 1 : 0);
    EXPECT_EQ(scheme->m_TalkerQuestCharacters.Count(), name == "wanderer_talk" ? 1 : 0);
    EXPECT_EQ(scheme->m_Maps.Count(), name == "vale_talk" ? 1 : 0);
    ASSERT_GE(scheme->m_Contents.Count(), 1);
    for (const TalkContent_t* content : scheme->m_Contents) {
      ++contents;
      ASSERT_GE(content->m_iPhraseCount, 1);
      for (int32_t i = 0; i < content->m_iPhraseCount; ++i) EXPECT_GE(content->m_aPhrases[i].Count(), 1);
    }
  }
  EXPECT_EQ(contents, 5);
  EXPECT_EQ(TalkSchemesAll()[0]->m_uTalkerGenders & 7u, 7u);

  // The wanderer says the vale's lines in the vale and its own elsewhere.
  rpgCharacterInfo_c wanderer;
  wanderer.m_pCharacterRecord = CharacterTableFind("demo_figure");
  wanderer.m_pQuestRecord = CharacterQuestIdByName("demo_figure");
  wanderer.m_iAlignment = wanderer.m_pCharacterRecord->m_iAlignment;
  const TalkContent_t* inVale = PickTalkScheme(&wanderer, nullptr, "idle", FindMapInfo("loc01heightmap.ls"));
  ASSERT_NE(inVale, nullptr);
  EXPECT_EQ(inVale->m_aPhrases[0][0]->m_szName[0], 'v');
  EXPECT_EQ(Tag(PickTalkScheme(&wanderer, nullptr, "idle", nullptr)), "wanderer_road");

  TalkTablesFree();
  FillingDialogsFree();
  CharacterQuestTableFree();
  RpgCharacterTableFree();
  MapInfoTableFree();
  FileSystemClear();
}
}  // namespace
