// rpgCharacterTableTest.cpp -- the character table read from its rows: defaults and columns, the
// first row of a key winning, enemy masks, a full table, a reload of the records already there;
// the story characters' table when full; the body-part list; and the geometry file with the
// records it skips and the damage it stops at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/Report.h"
#include "rpg/CharacterGeometryTable.h"
#include "rpg/CharacterQuestTable.h"
#include "rpg/MeshParts.h"
#include "rpg/rpgCharacterTable.h"
#include "tests/TestSupport.h"
#include "tools/CharacterGeometryFiles.h"

namespace {

// The character table is one shared table: a load fills it, lookups by name or by index return
// records in it, and RpgCharacterTableFree empties it for the next test. Levels are held between 1
// and 100 when a row is read, so 250 becomes 100, 0 and -4 become 1, and 50 and the end value 100
// pass unchanged.
TEST(rpgCharacterTableTest, ALevelOutsideItsRangeIsTakenAtItsNearestEnd) {
  // Cells are split by semicolons here and by commas in the later tables; the loader takes both
  // without being told which.
  const char table[] =
      "@head;Class;Level\n"
      "giant;ANIMAL;250\nimp;ANIMAL;0\nshade;ANIMAL;-4\nguard;ANIMAL;50\nelder;ANIMAL;100\n";
  // The size leaves out the literal's closing zero, so the loader sees text bytes only.
  ASSERT_TRUE(RpgCharacterTableLoadMemory(table, sizeof(table) - 1));
  struct Case_t {
    const char* m_pName;
    float m_fLevel;
  };
  for (const Case_t& c : {Case_t{"giant", 100.0f}, Case_t{"imp", 1.0f}, Case_t{"shade", 1.0f},
                          Case_t{"guard", 50.0f}, Case_t{"elder", 100.0f}}) {
    SCOPED_TRACE(c.m_pName);
    const RpgCharacterRecord_t* record = RpgCharacterRecordAt(RpgCharacterRecordFind(c.m_pName));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_fLevel, c.m_fLevel);
  }
  RpgCharacterTableFree();
}

TEST(rpgCharacterTableTest, ARowTakesItsColumnsAndARowWithoutThemTheDefaults) {
  // The literals join into one header and two rows. The hero row breaks inside its Spells_value
  // cell, which reads "2 1". The plain row has a key and empty cells, so what it holds are the
  // defaults.
  const char table[] =
      "@head,Class,Level,Name,Strength1,Strength99,Luck99,P.Atk,M.Atk,P.Def,Resists Magic,Carring Capacity,"
      "Speed1,Life99,InitialRun,IgnorePushes,Gender,Strategy,Alignment,Spells,Spells_value,StatPoints1,"
      "StatPoints99,CharPointPerLvl,SpellPointPerLvl,VisionRangeDay,LUA_CreateDeath,specialization\n"
      "hero,hero,3.5,Ann,8,60,40,4,5,2,7,100,4,900,0,1,female,cleric,good,fire_ball water_kiss,2 "
      "1,10,108,2,3,"
      "20,OnDeath,tel mage_fire\n"
      "plain,,,,,,,,,,,,,,,,,,,,,,,,,,,\n";
  ASSERT_TRUE(RpgCharacterTableLoadMemory(table, sizeof(table) - 1));
  const RpgCharacterRecord_t* hero = CharacterTableFind("hero");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->m_iClass, RPG_CLASS_HERO);
  EXPECT_EQ(hero->m_fLevel, 3.5f);
  EXPECT_STREQ(hero->m_szName.Get(), "Ann");
  EXPECT_EQ(hero->m_aafStats[RPG_STAT_STR][RPG_AT_LEVEL_1], 8.0f);
  EXPECT_EQ(hero->m_aafStats[RPG_STAT_STR][RPG_AT_LEVEL_99], 60.0f);
  EXPECT_EQ(hero->m_aafStats[RPG_STAT_LUC][RPG_AT_LEVEL_99], 40.0f);
  // One column fills both ends of a damage range.
  EXPECT_EQ(hero->m_afCharacteristics[RPG_PHYSICAL_DAMAGE_MIN], 4.0f);
  EXPECT_EQ(hero->m_afCharacteristics[RPG_PHYSICAL_DAMAGE_MAX], 4.0f);
  EXPECT_EQ(hero->m_afCharacteristics[RPG_MAGIC_DAMAGE_MIN], 5.0f);
  EXPECT_EQ(hero->m_afCharacteristics[RPG_MAGIC_DAMAGE_MAX], 5.0f);
  EXPECT_EQ(hero->m_afCharacteristics[RPG_PHYSICAL_DEFENSE], 2.0f);
  EXPECT_EQ(hero->m_afCharacteristics[RPG_RESIST_MAGIC], 7.0f);
  EXPECT_EQ(hero->m_afCharacteristics[RPG_CARRING_CAPACITY], 100.0f);
  EXPECT_EQ(hero->m_afCharacteristics[RPG_MAX_HP], 0.0f) << "no column";
  EXPECT_EQ(hero->m_afSpeed[RPG_AT_LEVEL_1], 4.0f);
  EXPECT_EQ(hero->m_afLife[RPG_AT_LEVEL_99], 900.0f);
  EXPECT_FALSE(hero->m_bInitialRun);
  EXPECT_TRUE(hero->m_bIgnorePushes);
  EXPECT_EQ(hero->m_iGender, RPG_GENDER_FEMALE);
  EXPECT_EQ(hero->m_iStrategy, RPG_STRATEGY_CLERIC);
  EXPECT_EQ(hero->m_iAlignment, RPG_ALIGNMENT_GOOD);
  // Each word of the specialization cell adds its own bit: 1 for one word and 1024 for the other,
  // 1025 together.
  EXPECT_EQ(hero->m_uSpecialization, 1u | 1024u);
  ASSERT_EQ(hero->m_Spells.Count(), 2);
  EXPECT_TRUE(hero->m_Spells.m_bValid);
  String64_c spell;
  int32_t level = 0;
  // Names and levels come from two columns and are paired by position, counted from 0: entry 1 is
  // the second word of Spells, water_kiss, with the second number of "2 1".
  ASSERT_TRUE(hero->m_Spells.Get(1, &spell, &level));
  EXPECT_STREQ(spell.Get(), "water_kiss");
  EXPECT_EQ(level, 1);
  EXPECT_EQ(hero->m_afStatPoints[RPG_AT_LEVEL_1], 10.0f);
  EXPECT_EQ(hero->m_afStatPoints[RPG_AT_LEVEL_99], 108.0f);
  EXPECT_EQ(hero->m_fStatPointsPerLevel, 2.0f);
  EXPECT_EQ(hero->m_iSpellPointsPerLevel, 3);
  EXPECT_EQ(hero->m_fVisionRangeDay, 20.0f);
  // The header has no night column, so this is the default of 16, and the day value of 20 does not
  // carry over to it.
  EXPECT_EQ(hero->m_fVisionRangeNight, 16.0f);
  EXPECT_STREQ(hero->m_szDeathScript.Get(), "OnDeath");
  EXPECT_EQ(hero->m_iRow, 0);
  // Between the two ends the value runs in a straight line over 98 levels: 8 + (60 - 8) * (50 - 1)
  // / 98 = 34. Beyond the ends it stays at the nearer one, so 120 gives 60 and 0 gives 8.
  EXPECT_FLOAT_EQ(RpgLevelPairAt(hero->m_aafStats[RPG_STAT_STR], 50.0f), 34.0f);
  EXPECT_EQ(RpgLevelPairAt(hero->m_aafStats[RPG_STAT_STR], 120.0f), 60.0f);
  EXPECT_EQ(RpgLevelPairAt(hero->m_aafStats[RPG_STAT_STR], 0.0f), 8.0f);

  const RpgCharacterRecord_t* plain = CharacterTableFind("plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->m_iClass, RPG_CLASS_UNKNOWN);
  EXPECT_EQ(plain->m_fLevel, 1.0f);
  // The hero row sets both flags against their defaults, so a column that was not read would show
  // up there.
  EXPECT_TRUE(plain->m_bInitialRun);
  EXPECT_FALSE(plain->m_bIgnorePushes);
  EXPECT_EQ(plain->m_iGender, RPG_GENDER_UNDEFINED) << "an empty cell";
  EXPECT_EQ(plain->m_iStrategy, RPG_STRATEGY_OTHER);
  EXPECT_EQ(plain->m_iAlignment, RPG_ALIGNMENT_NEUTRAL);
  EXPECT_EQ(plain->m_fStatPointsPerLevel, 1.0f);
  EXPECT_EQ(plain->m_iSpellPointsPerLevel, 1);
  EXPECT_EQ(plain->m_fVisionRangeDay, 16.0f);
  EXPECT_EQ(plain->m_Spells.Count(), 0);
  // Rows are counted from 0 below the header.
  EXPECT_EQ(plain->m_iRow, 1);
  RpgCharacterTableFree();
  // Freeing empties the lookup and the count alike. The record pointers taken above are not used
  // past this point.
  EXPECT_EQ(CharacterTableFind("hero"), nullptr);
  EXPECT_EQ(RpgCharacterRecordCount(), 0);
}

// The reader gives row keys in lower case, so rows that differ in case only share a key.
TEST(rpgCharacterTableTest, TheFirstRowOfAKeyWins) {
  // Four of the six rows share the key wolf. Two records remain: wolf from row 0 with level 3, and
  // bear from row 3.
  const char table[] = "@head,Level\nwolf,3\nWolf,4\nwolf,5\nbear,6\nWOLF,7\n";
  ASSERT_TRUE(RpgCharacterTableLoadMemory(table, sizeof(table) - 1));
  ASSERT_EQ(RpgCharacterRecordCount(), 2);
  EXPECT_EQ(CharacterTableFind("wolf")->m_fLevel, 3.0f);
  EXPECT_EQ(CharacterTableFind("Wolf"), nullptr) << "the lookup is exact";
  // The row number is the place in the file and not the record's index: bear is row 3 but record
  // 1.
  EXPECT_EQ(CharacterTableFind("bear")->m_iRow, 3) << "a dropped row still counts";
  EXPECT_EQ(RpgCharacterRecordAt(1), CharacterTableFind("bear"));
  EXPECT_EQ(RpgCharacterRecordFind("bear"), 1);
  EXPECT_EQ(RpgCharacterRecordFind("nobody"), -1);
  EXPECT_EQ(RpgCharacterRecordAt(2), nullptr);
  EXPECT_EQ(CharacterTableFind(nullptr), nullptr);
  RpgCharacterTableFree();
}

// Each word sets bit (alignment - 1) mod 32; a word that is no alignment reads as NEUTRAL.
TEST(rpgCharacterTableTest, EnemyMasksSetTheBitBelowEachAlignment) {
  // GOOD lands on bit 31, as (0 - 1) mod 32 does, EVIL on bit 0, NEUTRAL on bit 1 and CHATTER on
  // bit 2. DRAGONS is no alignment and so sets NEUTRAL's bit. The double space in row d makes no
  // empty word, which would have set that bit too, and an empty cell gives mask 0.
  const char table[] =
      "@head,ForceNpcEnemy,ForcePlayerEnemy\n"
      "a,GOOD EVIL,NEUTRAL\nb,chatter,\nc,DRAGONS,good\nd,EVIL  EVIL,GOOD CHATTER NEUTRAL\n";
  ASSERT_TRUE(RpgCharacterTableLoadMemory(table, sizeof(table) - 1));
  struct Case_t {
    const char* key;
    uint32_t npc, player;
  } cases[] = {{"a", 0x80000001u, 0x2u}, {"b", 0x4u, 0u}, {"c", 0x2u, 0x80000000u}, {"d", 0x1u, 0x80000006u}};
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.key);
    const RpgCharacterRecord_t* record = CharacterTableFind(c.key);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_uNpcEnemyMask, c.npc);
    EXPECT_EQ(record->m_uPlayerEnemyMask, c.player);
  }
  RpgCharacterTableFree();
}

// The callback is a plain function without state of its own, so it reports through these two
// globals. A test sets the count to 0 before it registers CountWarning and takes the callback off
// again before it checks.
int g_iWarnings = 0;
std::string g_sLastWarning;
void CountWarning(const char* text) {
  ++g_iWarnings;
  g_sLastWarning = text;
}

// 4096 slots are probed at most 2730 times per key, so a full table refuses rows before all
// slots are used: the refused rows warn and are dropped, the kept ones stay reachable.
TEST(rpgCharacterTableTest, AFullTableWarnsAndDropsTheRow) {
  std::string table = "@head,Level\n";
  // 4200 distinct keys are 104 more than the 4096 slots, so at least 104 rows must be refused
  // however far the probing gets.
  for (int i = 0; i < 4200; ++i) table += "c" + std::to_string(i) + ",2\n";
  g_iWarnings = 0;
  g_WarningCallbacks.Add(CountWarning);
  // Dropped rows do not fail the load.
  ASSERT_TRUE(RpgCharacterTableLoadMemory(table.data(), static_cast<uint32_t>(table.size())));
  g_WarningCallbacks.Unregister(CountWarning);
  EXPECT_GE(g_iWarnings, 4200 - 4096);
  // A refused row warns exactly once, so records kept and warnings given add up to the rows
  // written.
  EXPECT_EQ(RpgCharacterRecordCount() + g_iWarnings, 4200);
  EXPECT_NE(g_sLastWarning.find("characters.csv"), std::string::npos);
  // Looking up each kept record by its own key must lead back to that same record, which shows
  // that the crowded slots hide none of them.
  for (int32_t i = 0; i < RpgCharacterRecordCount(); ++i)
    ASSERT_EQ(CharacterTableFind(RpgCharacterRecordAt(i)->m_szTechName.Get()), RpgCharacterRecordAt(i));
  RpgCharacterTableFree();
}

// Gives its tests a scratch folder with a small character table and a body-part list, found
// through the file system as in normal loading. The loaded tables are shared state, so TearDown
// frees all four whether or not a test loaded them.
class rpgCharacterFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    FileSystemClear();
    m_Media = test::ScratchDir() + "/charactertables";
    Write("characters.csv", "@head,Level,Gender\nwolf,3,male\nbear,5,\n");
    Write("meshparts.rpg", "@head bodypart magicslot\nHead 1 4\nbody 1\ncape 0 2\nhead 1 9\nlegs 2 3\n");
    // The folder is added after both files are written, because its listing is taken at this
    // moment.
    ASSERT_TRUE(FileAddSearchPath(m_Media.c_str(), false, false));
  }
  // The geometry goes before the characters: its keys point at the names inside the character
  // records.
  void TearDown() override {
    CharacterGeometryTableFree();
    MeshPartsFree();
    CharacterQuestTableFree();
    RpgCharacterTableFree();
    FileSystemClear();
  }
  // A failed ASSERT_TRUE leaves only this helper; the failure is recorded and the calling test
  // runs on.
  void Write(const char* name, const std::string& text) const {
    ASSERT_TRUE(test::WriteFile(m_Media + "/" + name, text));
  }
  void WriteBytes(const char* name, const std::vector<uint8_t>& bytes) const {
    ASSERT_TRUE(test::WriteFile(m_Media + "/" + name, std::string(bytes.begin(), bytes.end())));
  }
  // The file table lists the folder's files when the folder is added: new files need it again.
  void Rescan() const {
    // The old listing is cleared first, so the folder is not added a second time beside itself.
    FileSystemClear();
    ASSERT_TRUE(FileAddSearchPath(m_Media.c_str(), false, false));
  }
  std::string m_Media;
};

// A reload reads the records already there again, in place, from the first row of their key:
// added rows are not added, and a record whose row went keeps its values.
TEST_F(rpgCharacterFilesTest, AReloadReadsTheRecordsAlreadyThereAgain) {
  // Other code may have handlers registered already, so the test compares with this count. Two
  // loads add one handler between them, and freeing the table takes it off again.
  const int handlers = g_FileReloadCallbacks.Count();
  ASSERT_TRUE(CharacterTableLoad());
  ASSERT_TRUE(CharacterTableLoad());
  EXPECT_EQ(g_FileReloadCallbacks.Count(), handlers + 1);
  const RpgCharacterRecord_t* wolf = CharacterTableFind("wolf");
  const RpgCharacterRecord_t* bear = CharacterTableFind("bear");
  ASSERT_NE(wolf, nullptr);
  ASSERT_NE(bear, nullptr);
  // The file's name is already listed from SetUp, so new contents need no Rescan. They reach the
  // table only when the reload callback runs.
  Write("characters.csv", "@head,Level,Gender\nwolf,8,female\nwolf,9,male\nfox,2,male\n");
  // Handlers are told which file changed. The new wolf row is already on disk, yet the record
  // keeps level 3 because the name is not the character table's.
  g_FileReloadCallbacks.Run("items.csv");
  EXPECT_EQ(wolf->m_fLevel, 3.0f) << "another file's change";
  g_FileReloadCallbacks.Run("characters.csv");
  // The record keeps its address over a reload, so pointers held elsewhere stay good.
  EXPECT_EQ(CharacterTableFind("wolf"), wolf);
  EXPECT_EQ(wolf->m_fLevel, 8.0f);
  EXPECT_EQ(wolf->m_iGender, RPG_GENDER_FEMALE);
  EXPECT_EQ(bear->m_fLevel, 5.0f);
  EXPECT_EQ(CharacterTableFind("fox"), nullptr);
  EXPECT_EQ(RpgCharacterRecordCount(), 2);
  RpgCharacterTableFree();
  EXPECT_EQ(g_FileReloadCallbacks.Count(), handlers);
}

TEST_F(rpgCharacterFilesTest, AFullStoryCharacterTableWarnsAndDropsTheRow) {
  std::string rows = "@head,CharacterLiteraryName\n";
  for (int i = 0; i < 4200; ++i) rows += "Person" + std::to_string(i) + ",Name\n";
  Write("character_quest.csv", rows);
  // character_quest.csv was not there when SetUp listed the folder.
  Rescan();
  g_iWarnings = 0;
  g_WarningCallbacks.Add(CountWarning);
  CharacterQuestTableLoad();
  g_WarningCallbacks.Unregister(CountWarning);
  EXPECT_GE(g_iWarnings, 4200 - 4096);
  int32_t kept = 0;
  for (int i = 0; i < 4200; ++i) {
    // The rows are written as "Person" and found as "PERSON", so this lookup does not depend on
    // case, unlike CharacterTableFind.
    const CharacterQuestRecord_t* record = CharacterQuestFind(("PERSON" + std::to_string(i)).c_str());
    if (!record) continue;
    ++kept;
    // A refused row still counts, so the row number of a kept one equals its loop index.
    ASSERT_EQ(record->m_iRow, i);
  }
  EXPECT_EQ(kept + g_iWarnings, 4200);
}

TEST_F(rpgCharacterFilesTest, BodyPartsAreTheRowsWithABodyPartTheFirstOfANameWinning) {
  // Of five rows three stay: cape has body part 0, and the second head repeats the first, which
  // differs only in case. Indices follow the kept rows: head 0, body 1, legs 2.
  ASSERT_TRUE(MeshPartsLoad("meshparts.rpg"));
  ASSERT_EQ(MeshPartCount(), 3);
  EXPECT_EQ(MeshPartIndex("head"), 0);
  EXPECT_EQ(MeshPartIndex("HEAD"), 0);
  EXPECT_EQ(MeshPartAt(0)->m_iMagicSlot, 4);
  EXPECT_EQ(MeshPartIndex("body"), 1);
  EXPECT_EQ(MeshPartAt(1)->m_iMagicSlot, 0) << "no magic slot";
  EXPECT_EQ(MeshPartIndex("cape"), -1) << "bodypart 0";
  EXPECT_EQ(MeshPartIndex("legs"), 2);
  EXPECT_EQ(MeshPartIndex(nullptr), -1);
  EXPECT_EQ(MeshPartAt(3), nullptr);
  // A load that fails leaves the list empty; the parts of the earlier load do not stay.
  EXPECT_FALSE(MeshPartsLoad("no_such_parts.rpg"));
  EXPECT_EQ(MeshPartCount(), 0);
}

TEST_F(rpgCharacterFilesTest, GeometryRecordsOfCharactersFillSlotsAndTheOthersAreSkipped) {
  ASSERT_TRUE(CharacterTableLoad());
  // The characters must be loaded first, since a geometry record is kept only if its key names one
  // of them. Two of these five are kept.
  const std::vector<CharacterGeometryRecord_t> records = {
      {"wolf", 0.8f, 1.2f}, {"dragon", 5.0f, 6.0f},  // no such character
      {"wolf", 3.0f, 3.0f},                          // the first record of a key wins
      {"bear", NAN, 2.0f},                           // a size that is no number
      {"bear", 1.5f, 2.5f},
  };
  WriteBytes("characters_geometry.bin", CharacterGeometryBytes(records));
  Rescan();
  CharacterGeometryTableCreate();
  EXPECT_TRUE(LoadCharactersGeometry("characters_geometry.bin"));
  EXPECT_EQ(CharacterGeometryCount(), 2);
  const CharacterGeometry_t* wolf = CharacterGeometryFind("wolf");
  ASSERT_NE(wolf, nullptr);
  EXPECT_EQ(wolf->m_fWidth, 0.8f);
  EXPECT_EQ(wolf->m_fHeight, 1.2f);
  // This compares addresses, not text: the geometry borrows its key from the character record and
  // must not outlive it.
  EXPECT_EQ(wolf->m_pKey, CharacterTableFind("wolf")->m_szTechName.Get());
  ASSERT_NE(CharacterGeometryFind("bear"), nullptr);
  // The record with NAN was skipped without claiming the key, so the later bear record still
  // counts.
  EXPECT_EQ(CharacterGeometryFind("bear")->m_fWidth, 1.5f);
  EXPECT_EQ(CharacterGeometryFind("dragon"), nullptr);
  // A missing file also empties the slots filled before.
  EXPECT_FALSE(LoadCharactersGeometry("no_such_geometry.bin"));
  EXPECT_EQ(CharacterGeometryCount(), 0);
}

// A count beyond the bytes, a short record and a key of all 32 bytes without its end: the records
// the bytes hold are read, the rest are not looked for.
TEST_F(rpgCharacterFilesTest, ADamagedGeometryFileKeepsWhatCameBeforeAndWarns) {
  ASSERT_TRUE(CharacterTableLoad());
  std::vector<uint8_t> good = CharacterGeometryBytes({{"wolf", 1.0f, 2.0f}, {"bear", 1.5f, 2.5f}});
  std::vector<uint8_t> overCount = good;
  // The count stands ahead of the records. Changing its first byte makes it claim far more than
  // the two records that follow.
  overCount[0] = 200;
  // Three bytes less cut into the second record, so only wolf is whole.
  std::vector<uint8_t> shortFile(good.begin(), good.end() - 3);
  std::vector<uint8_t> unterminated = CharacterGeometryBytes({{"wolf", 1.0f, 2.0f}});
  // The records begin at byte 4, after the count. Filling all 32 bytes of the key leaves no
  // closing zero; such a record is skipped like an unknown character, so the load succeeds with
  // nothing kept and no warning.
  std::memset(unterminated.data() + 4, 'w', 32);
  struct Case_t {
    const char* name;
    const std::vector<uint8_t>* bytes;
    bool ok;
    int32_t count;
  } cases[] = {{"over", &overCount, false, 2},
               {"short", &shortFile, false, 1},
               {"unterminated", &unterminated, true, 0},
               {"empty", nullptr, false, 0}};
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = std::string(c.name) + "_geometry.bin";
    // The null case writes a file of no bytes, which is found but cannot even give a count.
    WriteBytes(file.c_str(), c.bytes ? *c.bytes : std::vector<uint8_t>{});
    Rescan();
    g_iWarnings = 0;
    g_WarningCallbacks.Add(CountWarning);
    EXPECT_EQ(LoadCharactersGeometry(file.c_str()), c.ok);
    g_WarningCallbacks.Unregister(CountWarning);
    EXPECT_EQ(CharacterGeometryCount(), c.count);
    EXPECT_EQ(g_iWarnings, c.ok ? 0 : 1);
  }
}

}  // namespace
