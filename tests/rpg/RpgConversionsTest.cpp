// RpgConversionsTest.cpp -- the specializations and team masks by name (an unknown specialization
// is fatal), the damage values' clearing and their float sum, and the ".rpg" experience tables,
// each loaded once and cut to 100 levels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "rpg/DamageValues.h"
#include "rpg/RpgExpTables.h"
#include "rpg/RpgNameConversions.h"
#include "tests/TestSupport.h"

// The values are bits that can be combined: "victor" is 6, the fighter's 2 with the steampunker's
// 4, while "victor_totem" and "victor_elem" have bits of their own.
TEST(RpgConversionsTest, SpecializationsAndTeamsByName) {
  struct Case_t {
    const char* name;
    int32_t value;
  } specializations[] = {
      {"victor", 6},      {"Victor_Elem", 4096}, {"VICTOR_ELEM", 4096},  {"mage_fire", 1024},
      {"tel", 1},         {"Fighter", 2},        {"steampunker", 4},     {"totem_cat", 8},
      {"totem_bear", 16}, {"totem_wolf", 32},    {"totem_crow", 64},     {"mage_water", 128},
      {"mage_air", 256},  {"mage_earth", 512},   {"victor_totem", 2048},
  };
  for (const Case_t& c : specializations) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StrToSpecialization(c.name), c.value);
  }
  // Unlike specializations, team names match in exact case, and an unknown, empty or null name
  // gives mask 1 instead of ending the program. Bit 0 is in every mask here; "team1" adds 2 and
  // "team2" adds 4.
  struct Team_t {
    const char* name;
    int32_t mask;
  } teams[] = {{"team1", 3}, {"team2", 5}, {"team3", 1}, {"Team1", 1}, {"", 1}, {nullptr, 1}};
  for (const Team_t& c : teams) EXPECT_EQ(TeamMaskFromName(c.name), c.mask) << (c.name ? c.name : "null");
}

TEST(RpgConversionsDeathTest, AnUnknownSpecializationIsFatal) {
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run, and
  // matches the text against what the child wrote to stderr.
  EXPECT_EXIT(StrToSpecialization("Paladin"), testing::ExitedWithCode(1),
              "StrToSpecialization: Invalid Character's specialization: Paladin");
  // The prefix is the table's, not the caller's.
  EXPECT_EXIT(StrToSpecialization("specialization_tel"), testing::ExitedWithCode(1), "specialization_tel");
}

TEST(RpgConversionsTest, DamageValuesClearTheirOwnBitsAndSumInFloats) {
  DamageRecord_t record;
  // No value starts at 0 and the low eight flag bits are all set, so whatever the clearing changes
  // can be seen.
  for (int i = 0; i < kDamageKinds; ++i) record.m_Values.m_aPairs[i] = {static_cast<float>(i) + 0.5f, 0xFF};
  record.m_uWord = 77;
  // A copy is cleared first, so the record is still full when ClearDamageRecord gets it.
  DamageValues_t values = record.m_Values;
  ClearDamageValues(&values);
  for (const DamagePair_t& pair : values.m_aPairs) {
    EXPECT_EQ(pair.m_fValue, 0.0f);
    // Only the two lowest flag bits are cleared; the other six must survive.
    EXPECT_EQ(pair.m_uFlags, 0xFC);
  }
  ClearDamageRecord(&record);
  EXPECT_EQ(record.m_uWord, 0u);
  EXPECT_EQ(record.m_Values.m_aPairs[3].m_uFlags, 0xFC);

  // 2^24 + 1 + 1 is 2^24 + 2 summed wide, but each float partial sum drops the 1.
  DamageValues_t big = {};
  // The large value has to come first. 16777217 has no float form and rounds back to 16777216 at
  // each step, whereas adding the ones first would give 2 and then an exact 16777218.
  big.m_aPairs[0].m_fValue = 16777216.0f;
  big.m_aPairs[1].m_fValue = 1.0f;
  big.m_aPairs[2].m_fValue = 1.0f;
  // Compared exactly on purpose: 16777216 and 16777218 are neighbouring floats, and
  // EXPECT_FLOAT_EQ would accept either.
  EXPECT_EQ(SumDamageValues(big), 16777216.0f);
  DamageValues_t small = {};
  for (int i = 0; i < kDamageKinds; ++i) small.m_aPairs[i].m_fValue = 0.1f;
  float expected = 0.0f;
  // Built by the same repeated float additions, since kDamageKinds x 0.1f may round differently.
  for (int i = 0; i < kDamageKinds; ++i) expected = expected + 0.1f;
  EXPECT_EQ(SumDamageValues(small), expected);
}

namespace {
class RpgExpTablesTest : public testing::Test {
 protected:
  void SetUp() override {
    FileSystemClear();
    m_Media = test::ScratchDir() + "/exptables";
    std::string rows = "@head,Exp\n";
    // 120 rows exceed the 100 entries a table holds; row i carries i x 10, so the last one kept is
    // 99 with 990.
    for (int i = 0; i < 120; ++i) rows += "l" + std::to_string(i) + "," + std::to_string(i * 10) + "\n";
    ASSERT_TRUE(test::WriteFile(m_Media + "/hero.rpg", rows));
    ASSERT_TRUE(test::WriteFile(m_Media + "/short.rpg", "@head,Exp\na,5\nb,7\n"));
    ASSERT_TRUE(FileAddSearchPath(m_Media.c_str(), false, false));
  }
  void TearDown() override {
    // Loaded tables are kept between calls, so without this a later test could get one read from
    // another test's files.
    RpgExpTablesFree();
    FileSystemClear();
  }
  std::string m_Media;
};
}  // namespace

TEST_F(RpgExpTablesTest, ATableIsLoadedOnceAndHoldsTheFirst100Rows) {
  const RpgExpTable_t* hero = RpgExpTableGet("hero");
  ASSERT_NE(hero, nullptr);
  EXPECT_STREQ(hero->m_szName, "hero");
  EXPECT_EQ(hero->m_Levels.m_aiExperience[0], 0);
  EXPECT_EQ(hero->m_Levels.m_aiExperience[99], 990);
  // Once loaded, the file is not read again.
  ASSERT_TRUE(test::WriteFile(m_Media + "/hero.rpg", "@head,Exp\na,1\n"));
  EXPECT_EQ(RpgExpTableGet("hero"), hero);
  // The new file has a single row, so the 10 from old row "l1" shows that the kept table answered.
  EXPECT_EQ(hero->m_Levels.m_aiExperience[1], 10);

  const RpgExpTable_t* shortTable = RpgExpTableGet("short");
  ASSERT_NE(shortTable, nullptr);
  EXPECT_EQ(shortTable->m_Levels.m_aiExperience[1], 7);
  // Entries past the file's last row read 0.
  EXPECT_EQ(shortTable->m_Levels.m_aiExperience[2], 0);
  EXPECT_EQ(RpgExpTableGet("missing"), nullptr);
  EXPECT_EQ(RpgExpTableGet(nullptr), nullptr);
}
