// AmbienceTest.cpp -- a map's music and ambience over the sound module on the loopback output: the
// map music table and its reload, the wandering volume, the ambient loop across parts of the day,
// the war music around a hostile target, no clock, a mixer refusing sounds, the item and scatter
// sound tables and their reload handlers, and the demo's table naming sounds that exist.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "characters/NPC.h"
#include "characters/Party.h"
#include "core/CallbackAddOnce.h"
#include "core/CallbackLists.h"
#include "core/CsvReader.h"
#include "core/FileSystem.h"
#include "core/NamedRandomGenerators.h"
#include "game/AmbienceController.h"
#include "game/MapMusic.h"
#include "game/ModuleGameMisc.h"
#include "level/ScatterSounds.h"
#include "rpg/ItemSounds.h"
#include "rpg/rpgItemTable.h"
#include "sound/FMSound.h"
#include "sound/SoundMixer.h"
#include "sound/SoundTables.h"
#include "tests/TestSupport.h"
#include "tests/sound/SoundTestSupport.h"

namespace {
// Sounds that loop in a slot of room, each of its own file (a sound is known by its file's
// record); "absent" names a file that is not there, so the mixer refuses it.
constexpr char kSounds[] =
    "@head,file_name,type,looped,volume,slot,min_dist,max_dist\n"
    "amb_a,amb_a.wav,sound,1,1,ui\n"
    "amb_b,amb_b.wav,sound,1,1,ui\n"
    "peace,peace.wav,sound,1,1,pair\n"
    "war,war.wav,sound,1,1,pair\n"
    "absent,no_such.wav,sound,1,1,ui\n"
    "tone,tone.wav,sound,0,1,ui\n"
    "t,t.wav,sound,0,1,ui\n";

constexpr char kMapMusic[] =
    "@head,ambient_night,ambient_dawn,ambient_morning,ambient_day,ambient_sunset,ambient_evening,"
    "peace_night,peace_dawn,peace_morning,peace_day,peace_sunset,peace_evening,war,water,max_volume,"
    "min_volume,change_speed\n"
    "vale,amb_a,amb_a,amb_b,amb_b,amb_a,amb_a,peace,peace,peace,peace,peace,peace,war,,1.0,0.2,8\n"
    "steady,amb_a,amb_a,amb_a,amb_a,amb_a,amb_a,peace,peace,peace,peace,peace,peace,war,,0.7,0.7,10\n"
    "refused,absent,absent,absent,absent,absent,absent,absent,absent,absent,absent,absent,absent,,,1,1,0\n"
    "unknown,nosuch,,,,,,,,,,,,,,,,\n"
    "vale,amb_b,amb_b,amb_b,amb_b,amb_b,amb_b,,,,,,,,,0.5,0.5,0\n";

class AmbienceTest : public test::SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    m_Tables["sounds.csv"] = kSounds;
    for (const char* name : {"amb_a.wav", "amb_b.wav", "peace.wav", "war.wav", "t.wav"})
      WriteTone(test::SoundTestTone(name, 0.25f));
    Write("map_music.csv", kMapMusic);
    Start();
    MapMusicLoad();
    m_pAmbience = AmbienceControllerCreate();
    m_pHero = new NPC_c(1, "hero");
    m_pHero->m_uPartyFlags = NPC_PARTY_ACTIVE;
    PartyAdd(m_pHero);
    m_pHero->m_uPartyFlags |= NPC_PARTY_ACTIVE;
    m_pEnemy = new NPC_c(2, "wolf");
    s_pEnemy = nullptr;
    g_pfnAmbienceBestHostile = [](NPC_c*) { return s_pEnemy; };
  }
  void TearDown() override {
    g_pfnAmbienceBestHostile = m_pfnSavedHostile;
    AmbienceControllerDestroy();
    MapMusicFree();
    PartyRemoveAll();
    m_pHero->Release();
    m_pEnemy->Release();
    SoundTest::TearDown();
  }
  // Starts play on the map in the part of the day.
  void Play(const char* map, int32_t dayPart) {
    m_pAmbience->StartMap(map);
    m_pAmbience->m_bStarted = 1;
    m_pAmbience->m_iDayPart = dayPart;
  }
  // The frames of the misc module's update, each also a frame of the mixer.
  void Frames(double seconds, double dt = 0.05) {
    for (double t = 0.0; t < seconds - 1e-9; t += dt) {
      m_pAmbience->Update(dt);
      GetSoundMixer()->Update(dt);
    }
  }
  void EnemyAt(float distance) {
    m_pEnemy->PlaceAt(D3DXVECTOR4(distance, 0.0f, 0.0f, 1.0f));
    m_pHero->PlaceAt(D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f));
    s_pEnemy = m_pEnemy;
  }
  // Writes a table of the media folder and enters it into the file table (a second time it is
  // there already).
  void WriteTable(const std::string& name, const std::string& text) {
    Write(name, text);
    FileRegister((m_Root + "/" + name).c_str());
    ASSERT_TRUE(FileExists(name.c_str())) << name;
  }
  static const char* NameOf(const FMSound_c* sound) {
    return sound && sound->GetInfo() ? sound->GetInfo()->GetName() : "";
  }
  // The sounds the mixer lists, by record name.
  static std::multiset<std::string> Playing() {
    std::multiset<std::string> names;
    SoundMixer_c* mixer = GetSoundMixer();
    for (int i = 0; i < mixer->GetListLength(); ++i)
      if (mixer->GetListed(i)) names.insert(NameOf(mixer->GetListed(i)));
    return names;
  }

  static inline NPC_c* s_pEnemy = nullptr;
  NPC_c* (*m_pfnSavedHostile)(NPC_c*) = g_pfnAmbienceBestHostile;
  AmbienceController_c* m_pAmbience = nullptr;
  NPC_c* m_pHero = nullptr;
  NPC_c* m_pEnemy = nullptr;
};

TEST_F(AmbienceTest, TheTableTakesTheFirstRowOfAKeyAndLeavesUnknownSoundsOut) {
  const MapMusicRecord_t* vale = MapMusicFind("Vale");
  ASSERT_NE(vale, nullptr);
  EXPECT_STREQ(vale->m_apAmbient[0]->GetName(), "amb_a");
  EXPECT_STREQ(vale->m_apAmbient[3]->GetName(), "amb_b");
  EXPECT_STREQ(vale->m_pWar->GetName(), "war");
  EXPECT_EQ(vale->m_pWater, nullptr);
  EXPECT_FLOAT_EQ(vale->m_fMinVolume, 0.2f);
  // Eight seconds over a range of 0.8: ten seconds a unit of volume.
  EXPECT_FLOAT_EQ(vale->m_fChangeTime, 10.0f);
  const MapMusicRecord_t* unknown = MapMusicFind("unknown");
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(unknown->m_apAmbient[0], nullptr);
  EXPECT_FLOAT_EQ(unknown->m_fMaxVolume, 1.0f);
  EXPECT_FLOAT_EQ(unknown->m_fChangeTime, 0.0f);
  EXPECT_EQ(MapMusicFind("nowhere"), nullptr);
}

TEST_F(AmbienceTest, AReloadReadsTheExistingRowsOnlyAndTheHandlerIsListedOnce) {
  const int handlers = g_FileReloadCallbacks.Count();
  MapMusicLoad();
  EXPECT_EQ(g_FileReloadCallbacks.Count(), handlers);
  const MapMusicRecord_t* steady = MapMusicFind("steady");
  Write("map_music.csv",
        "@head,ambient_night,war,min_volume,max_volume\n"
        "steady,amb_b,tone,0.1,0.3\n"
        "fresh,amb_b,tone,0.1,0.3\n");
  g_FileReloadCallbacks.Run("other.csv");
  EXPECT_STREQ(steady->m_apAmbient[0]->GetName(), "amb_a");
  g_FileReloadCallbacks.Run("map_music.csv");
  EXPECT_EQ(MapMusicFind("steady"), steady);
  EXPECT_STREQ(steady->m_apAmbient[0]->GetName(), "amb_b");
  EXPECT_STREQ(steady->m_pWar->GetName(), "tone");
  EXPECT_FLOAT_EQ(steady->m_fMaxVolume, 0.3f);
  // No time in the row: the rate stays as it was read.
  EXPECT_FLOAT_EQ(steady->m_fChangeTime, 10.0f);
  EXPECT_EQ(MapMusicFind("fresh"), nullptr);
  EXPECT_NE(MapMusicFind("vale"), nullptr);
  MapMusicFree();
  EXPECT_EQ(g_FileReloadCallbacks.Count(), handlers - 1);
}

TEST_F(AmbienceTest, EqualBoundsHoldTheVolumeAndASwingTakesItsShareOfTheChangeTime) {
  Play("steady", 3);
  Frames(3.0);
  EXPECT_FLOAT_EQ(m_pAmbience->m_Volume.m_fValue, 0.7f);
  EXPECT_FLOAT_EQ(m_pAmbience->m_Volume.m_fTarget, 0.7f);

  // From rest at a value, the next fade runs |target - value| x 10 s: 0.2 -> 1.0 in 8 s, 0.6 ->
  // 1.0 in 4 s.
  Play("vale", 3);
  for (float from : {0.2f, 0.6f, 1.0f}) {
    m_pAmbience->m_Volume = {from, 0.0f, from, 0.0};
    m_pAmbience->Update(0.01);
    const FadeValue& volume = m_pAmbience->m_Volume;
    EXPECT_GE(volume.m_fTarget, 0.2f);
    EXPECT_LE(volume.m_fTarget, 1.0f);
    EXPECT_NEAR(volume.m_dTimeLeft, std::fabs(volume.m_fTarget - from) * 10.0, 1e-4) << from;
  }
  EXPECT_FLOAT_EQ(0.8f * MapMusicFind("vale")->m_fChangeTime, 8.0f);
  EXPECT_FLOAT_EQ(0.4f * MapMusicFind("vale")->m_fChangeTime, 4.0f);
}

TEST_F(AmbienceTest, TheSameAmbientLoopInTheNextPartOfTheDayPlaysOnWithoutAFade) {
  Play("vale", 2);
  Frames(0.5);
  FMSound_c* morning = m_pAmbience->m_aAmbient[2].m_pSound;
  ASSERT_NE(morning, nullptr);
  EXPECT_STREQ(NameOf(morning), "amb_b");
  m_pAmbience->m_iDayPart = 3;
  Frames(3.0);
  EXPECT_EQ(m_pAmbience->m_aAmbient[2].m_pSound, morning);
  EXPECT_FALSE(m_pAmbience->m_aAmbient[2].m_bFadingOut);
  EXPECT_FALSE(morning->IsFadingOut());
  // Another loop fades the first out over 2 s and starts after 2.1 s.
  m_pAmbience->m_iDayPart = 4;
  Frames(2.0);
  EXPECT_EQ(m_pAmbience->m_iAmbientCurrent, 2);
  Frames(0.2);
  EXPECT_EQ(m_pAmbience->m_iAmbientCurrent, 4);
  EXPECT_STREQ(NameOf(m_pAmbience->m_aAmbient[4].m_pSound), "amb_a");
  EXPECT_EQ(m_pAmbience->m_aAmbient[2].m_pSound, nullptr);
}

TEST_F(AmbienceTest, AHostileTargetWithinFifteenUnitsBringsTheWarMusicAfterThePeaceFadesOut) {
  Play("vale", 3);
  Frames(0.5);
  ASSERT_EQ(m_pAmbience->m_iPeaceCurrent, 3);
  ASSERT_NE(m_pAmbience->m_aPeace[3].m_pSound, nullptr);
  EnemyAt(15.0f);
  Frames(2.0);
  EXPECT_TRUE(m_pAmbience->m_bFight);
  EXPECT_FALSE(m_pAmbience->m_bWarPlaying);
  Frames(0.2);
  EXPECT_TRUE(m_pAmbience->m_bWarPlaying);
  EXPECT_STREQ(NameOf(m_pAmbience->m_War.m_pSound), "war");
  EXPECT_EQ(Playing().count("peace"), 0u);

  // Out of range the war music fades out over 6 s; coming back in range it fades in again.
  EnemyAt(15.5f);
  Frames(3.0);
  EXPECT_TRUE(m_pAmbience->m_War.m_bFadingOut);
  EXPECT_TRUE(m_pAmbience->m_War.m_pSound->IsFadingOut());
  EnemyAt(10.0f);
  Frames(0.1);
  EXPECT_FALSE(m_pAmbience->m_War.m_bFadingOut);
  EXPECT_FALSE(m_pAmbience->m_War.m_pSound->IsFadingOut());

  // Gone for good: the war music is released after 6.1 s and the day's peace music starts.
  s_pEnemy = nullptr;
  Frames(6.0);
  EXPECT_TRUE(m_pAmbience->m_bWarPlaying);
  Frames(0.2);
  EXPECT_FALSE(m_pAmbience->m_bWarPlaying);
  EXPECT_EQ(m_pAmbience->m_War.m_pSound, nullptr);
  EXPECT_STREQ(NameOf(m_pAmbience->m_aPeace[3].m_pSound), "peace");
}

TEST_F(AmbienceTest, WithoutAPartOfTheDayOrARecordOrBeforePlayTheLayersStaySilent) {
  struct Case {
    const char* map;
    int32_t dayPart;
    bool started;
  };
  // No clock yet (6), a part past the six, a map without a row, play not begun.
  for (const Case& c : {Case{"vale", 6, true}, Case{"vale", 7, true}, Case{"vale", -1, true},
                        Case{"nowhere", 3, true}, Case{"vale", 3, false}}) {
    Play(c.map, c.dayPart);
    m_pAmbience->m_bStarted = c.started ? 1 : 0;
    Frames(1.0);
    EXPECT_TRUE(Playing().empty()) << c.map << " " << c.dayPart;
    m_pAmbience->Stop();
  }
}

TEST_F(AmbienceTest, AMixerThatRefusesLeavesTheChannelWithoutASoundUntilTheNextChange) {
  Play("refused", 1);
  Frames(1.0);
  EXPECT_EQ(m_pAmbience->m_iAmbientCurrent, 1);
  EXPECT_EQ(m_pAmbience->m_aAmbient[1].m_pSound, nullptr);
  EXPECT_EQ(m_pAmbience->m_iPeaceCurrent, 1);
  EXPECT_TRUE(Playing().empty());
  // A fight with no peace sound: the peace channel fades out with nothing to release, then the
  // war, which the map lacks, plays nothing.
  EnemyAt(1.0f);
  Frames(3.0);
  EXPECT_TRUE(m_pAmbience->m_bWarPlaying);
  EXPECT_TRUE(Playing().empty());
}

TEST_F(AmbienceTest, FadeOutAllLeavesTheSoundsToTheMixerAndStopReleasesTheRest) {
  Play("vale", 3);
  Frames(0.5);
  ASSERT_EQ(Playing(), (std::multiset<std::string>{"amb_b", "peace"}));
  m_pAmbience->FadeOutAll();
  EXPECT_EQ(m_pAmbience->m_aAmbient[3].m_pSound, nullptr);
  m_pAmbience->Stop();
  m_pAmbience->m_bStarted = 0;
  EXPECT_EQ(m_pAmbience->m_iAmbientCurrent, kNoDayPart);
  EXPECT_EQ(m_pAmbience->m_iPeaceCurrent, kNoDayPart);
  // The mixer lets them go once silent.
  Frames(1.0);
  EXPECT_TRUE(Playing().empty());
  // Stop keeps the record and the part of the day: once play begins again both layers start.
  m_pAmbience->m_bStarted = 1;
  Frames(0.1);
  EXPECT_EQ(Playing(), (std::multiset<std::string>{"amb_b", "peace"}));
}

// The item subclasses that have sounds, with the names their lists take.
TEST_F(AmbienceTest, ItemSoundListsTakeTheKnownNamesFourAtMost) {
  constexpr char kClasses[] = "@head,class_lit_name,inventory_orientation\nWC_SWORD_1H,Sword,vertical\n";
  constexpr char kSubclasses[] =
      "@head,subclass_lit_name,item_class\nshort_sword,Short sword,WC_SWORD_1H\naxe,Axe,WC_SWORD_1H\n"
      "club,Club,WC_SWORD_1H\n";
  for (const char* text : {kClasses, kSubclasses}) {
    CsvReader_c reader;
    ASSERT_TRUE(reader.OpenMemory(text, static_cast<uint32_t>(std::strlen(text)), 2));
    ASSERT_TRUE(text == kClasses ? ItemClassTableRead(reader) : ItemSubclassTableRead(reader));
  }
  WriteTable("sounds_item_subclasses.csv",
        "@head,sound,sound_drop\n"
        "short_sword,amb_a  amb_b t,tone\n"
        "no_subclass,amb_a,amb_a\n"
        "axe,amb_a amb_b peace war tone,nosuch tone\n"
        "short_sword,war,war\n"
        "club,,\n");
  const int handlers = g_FileReloadCallbacks.Count();
  ItemSoundsLoad();
  ItemSoundsLoad();
  EXPECT_EQ(g_FileReloadCallbacks.Count(), handlers + 1);
  struct Case {
    const char* subclass;
    int32_t row;
    int32_t sounds, drops;
  };
  // Three names, two of them two spaces apart and the last of one letter: three sounds.
  for (const Case& c : {Case{"short_sword", 0, 3, 1}, Case{"axe", 1, 4, 1}, Case{"club", 2, 0, 0}}) {
    const ItemSoundRecord_t* record = ItemSoundsFind(c.subclass);
    ASSERT_NE(record, nullptr) << c.subclass;
    EXPECT_EQ(record->m_iRow, c.row) << c.subclass;
    EXPECT_EQ(record->m_iSounds, c.sounds) << c.subclass;
    EXPECT_EQ(record->m_iDropSounds, c.drops) << c.subclass;
    EXPECT_EQ(ItemSoundsAt(c.row), record);
  }
  EXPECT_STREQ(ItemSoundsFind("axe")->m_apSounds[3]->GetName(), "war");
  EXPECT_EQ(ItemSoundsFind("no_subclass"), nullptr);
  EXPECT_EQ(ItemSoundsCount(), 3);
  // A reload reads the rows of the records there are.
  WriteTable("sounds_item_subclasses.csv", "@head,sound,sound_drop\nclub,tone,tone amb_a\nno_subclass,a,a\n");
  g_FileReloadCallbacks.Run("sounds_item_subclasses.csv");
  EXPECT_EQ(ItemSoundsFind("club")->m_iDropSounds, 2);
  EXPECT_EQ(ItemSoundsCount(), 3);
  ItemSoundsFree();
  ItemTablesFree();
  EXPECT_EQ(g_FileReloadCallbacks.Count(), handlers);
  EXPECT_EQ(ItemSoundsCount(), 0);
}

TEST(ItemSoundNames, ASoundListCutsAtSpacesAndKeepsEveryPiece) {
  const std::string kLong(70, 'n');
  struct Case {
    const char* text;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"clang  ring thud", {"clang", "ring", "thud"}},
      {" a b ", {"a", "b"}},
      {"last x", {"last", "x"}},
      {"", {}},
      {"   ", {}},
      {"one two three four five six seven eight nine",
       {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"}},
      {kLong.c_str(), {std::string(63, 'n')}},
  };
  for (const Case& c : cases) {
    SoundNameList_t list;
    SplitSoundNames(c.text, &list);
    std::vector<std::string> got;
    for (int i = 0; i < list.Count(); ++i) got.push_back(list[i].Get());
    EXPECT_EQ(got, c.names) << c.text;
  }
}

TEST_F(AmbienceTest, ScatterSoundsFileEachNameOnceAndAReloadReplacesOnlyGivenSounds) {
  WriteTable("sounds_scatters.csv", "@head,sound\nbush,amb_a\nrock,\nbush,tone\nreed,nosuch\n");
  ScatterSoundsLoad();
  EXPECT_EQ(ScatterSoundsCount(), 3);
  ASSERT_NE(ScatterSoundFind("bush"), nullptr);
  EXPECT_STREQ(ScatterSoundFind("bush")->m_pSound->GetName(), "amb_a");
  EXPECT_EQ(ScatterSoundFind("rock")->m_pSound, nullptr);
  EXPECT_EQ(ScatterSoundFind("reed")->m_iRow, 3);
  EXPECT_EQ(ScatterSoundFind("tree"), nullptr);
  WriteTable("sounds_scatters.csv", "@head,sound\nbush,\nrock,tone\ntree,tone\n");
  g_FileReloadCallbacks.Run("sounds_scatters.csv");
  EXPECT_STREQ(ScatterSoundFind("bush")->m_pSound->GetName(), "amb_a");
  EXPECT_STREQ(ScatterSoundFind("rock")->m_pSound->GetName(), "tone");
  EXPECT_EQ(ScatterSoundFind("tree"), nullptr);
  ScatterSoundsFree();
  EXPECT_EQ(ScatterSoundsCount(), 0);
  EXPECT_EQ(ScatterSoundFind("bush"), nullptr);
}

TEST_F(AmbienceTest, TheThreeTablesReloadedTogetherListEachHandlerOnce) {
  MapMusicFree();
  const int handlers = g_FileReloadCallbacks.Count();
  WriteTable("sounds_item_subclasses.csv", "@head,sound\n");
  WriteTable("sounds_scatters.csv", "@head,sound\n");
  for (int i = 0; i < 3; ++i) {
    GameSoundTablesFree();
    GameSoundTablesLoad();
    EXPECT_EQ(g_FileReloadCallbacks.Count(), handlers + 3);
  }
  EXPECT_NE(GetAmbienceController(), nullptr);
  m_pAmbience = GetAmbienceController();
  GameSoundTablesFree();
  EXPECT_EQ(g_FileReloadCallbacks.Count(), handlers);
  m_pAmbience = AmbienceControllerCreate();
}

// Every sound the demo's map music names is a record of the demo's sound table.
TEST(AmbienceMedia, TheDemoMapMusicNamesSoundsThatExist) {
  auto keys = [](const std::string& path) {
    std::ifstream in(path);
    std::set<std::string> found;
    std::string line;
    while (std::getline(in, line))
      if (!line.empty() && line[0] != '#' && line[0] != '@') found.insert(line.substr(0, line.find(',')));
    return found;
  };
  const std::set<std::string> sounds = keys(MORQUIST_SOURCE_DIR "/media/sound/sounds.csv");
  std::ifstream in(MORQUIST_SOURCE_DIR "/media/map_music.csv");
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line[0] == '@') continue;
    ++rows;
    std::stringstream cells(line);
    std::string cell;
    std::getline(cells, cell, ',');  // the map
    for (int column = 0; column < 14 && std::getline(cells, cell, ','); ++column)
      if (!cell.empty()) {
        EXPECT_TRUE(sounds.count(cell)) << cell;
      }
  }
  EXPECT_GE(rows, 1);
}
}  // namespace
