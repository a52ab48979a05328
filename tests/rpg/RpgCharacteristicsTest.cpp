// RpgCharacteristicsTest.cpp -- the characteristics a character's stats, level and record give,
// adjusted by the current profile's difficulty, and the defence curve.
#include <gtest/gtest.h>

#include <string>

#include "net/ProfileLinks.h"
#include "rpg/RpgCharacteristics.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterTable.h"

namespace {

// The lambda SetUp installs captures nothing, so it reads the difficulty from this namespace-scope
// variable; a test changes it and the next Compute sees the new value.
uint32_t g_uDifficulty = 1;

// The three characters have identical numbers and differ only in class and alignment, so a
// difference between their results can come from nothing else.
class RpgCharacteristicsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The links are global, so the whole struct is kept here and put back in TearDown; otherwise
    // later tests would go on reading this file's difficulty.
    m_Saved = g_ProfileLinks;
    g_ProfileLinks.m_pfnDifficulty = [] { return g_uDifficulty; };
    // Reset for each test, because the difficulty test leaves it at 2.
    g_uDifficulty = 1;
    // Every pair rises from level 1 to 99; the base values are 10 + the column's place.
    const std::string table =
        "@head;Class;Level;Alignment;Life1;Life99;LifePerConst;LifeReg1;LifeReg99;LifeRegPerConst;Chi1;Chi99;"
        "ChiPerIntellect;ChiReg1;ChiReg99;ChiRegPerIntellect;Speed1;Speed99;P.Atk;P.Def;M.Atk;Resists Earth;"
        "Resists Water;Resists Air;Resists Fire;Resists Poison;Evasion;Accuracy;Attack Speed;Critical Rate;"
        "Critical Multiplier;Casting Speed;Carring Capacity;Resists Magic\n"
        "hero;HERO;1;GOOD;50;1030;3;1;99;0.5;20;216;2;0.5;49.5;0.25;5;103;4;6;7;9;10;11;12;13;14;15;16;17;18;"
        "19;21;22\n"
        "ogre;HUMANOID;1;EVIL;50;1030;3;1;99;0.5;20;216;2;0.5;49.5;0.25;5;103;4;6;7;9;10;11;12;13;14;15;16;"
        "17;18;19;21;22\n"
        "deer;ANIMAL;1;NEUTRAL;50;1030;3;1;99;0.5;20;216;2;0.5;49.5;0.25;5;103;4;6;7;9;10;11;12;13;14;15;16;"
        "17;18;19;21;22\n";
    // From P.Atk on, each base value equals the index of the result it feeds (Resists Earth is 9
    // and goes into out[9]), so a mixed-up column shows as a wrong number.
    ASSERT_TRUE(RpgCharacterTableLoadMemory(table.data(), static_cast<uint32_t>(table.size())));
  }
  void TearDown() override {
    RpgCharacterTableFree();
    g_ProfileLinks = m_Saved;
  }
  // Returns void because ASSERT_TRUE needs it. The level is set after SetupInfo so that it
  // replaces the one from the table, and the array references make the compiler hold callers to 6
  // stats and 23 results.
  static void Compute(const char* key, float level, const int32_t (&stats)[6], float (&out)[23]) {
    rpgCharacterInfo_c info;
    ASSERT_TRUE(info.SetupInfo(key, "", 0.0f, kRpgTimerStopped, true, 0.0f));
    info.m_fLevel = level;
    RpgComputeCharacteristics(&info, stats, out);
  }
  ProfileLinks_t m_Saved;
};

TEST_F(RpgCharacteristicsTest, EachCharacteristicFollowsItsFormulaInQuarterPoints) {
  // STR 8, INT 12, CON 40, DEX 4, PER 24, LUC 20 quarter points: 2, 3, 10, 1, 6 and 5 points.
  const int32_t stats[6] = {8, 12, 40, 4, 24, 20};
  float out[23];
  Compute("deer", 10.0f, stats, out);
  // lerp(life) at 10 = 50 + 9 x 10; CON 10 points x (10 / 2 + 3).
  EXPECT_FLOAT_EQ(out[0], 140.0f + 80.0f);
  // Chi rises by (216 - 20) / 98 = 2 a level, so level 10 gives 20 + 9 x 2 = 38; 3 INT points at 2
  // each add 6.
  EXPECT_FLOAT_EQ(out[1], 38.0f + 3.0f * 2.0f);
  EXPECT_FLOAT_EQ(out[2], 10.0f + 0.5f * 40.0f);  // the whole stat
  // Also fed by the undivided stat: 0.5 + 9 x 0.5 = 5 from the pair, plus 0.25 for each of the 12
  // quarter points.
  EXPECT_FLOAT_EQ(out[3], 5.0f + 0.25f * 12.0f);
  EXPECT_FLOAT_EQ(out[4], 2.0f * 1.5f + 0.2f * 10.0f + 4.0f);
  EXPECT_FLOAT_EQ(out[5], out[4]);
  EXPECT_FLOAT_EQ(out[6], 6.0f);
  EXPECT_FLOAT_EQ(out[7], 1.0f + 7.0f);
  const float elements = 10.0f / 6.0f + 6.0f / 3.0f + 3.0f / 5.0f;
  EXPECT_FLOAT_EQ(out[9], elements + 9.0f);
  EXPECT_FLOAT_EQ(out[12], elements + 12.0f);
  EXPECT_FLOAT_EQ(out[13], 10.0f / 3.0f + 13.0f);
  EXPECT_FLOAT_EQ(out[14], 1.0f + 1.0f + 20.0f + 14.0f);
  EXPECT_FLOAT_EQ(out[15], 0.4f + 1.0f + 20.0f + 15.0f);
  EXPECT_FLOAT_EQ(out[16], 1.0f + 16.0f);
  EXPECT_FLOAT_EQ(out[17], 6.0f + 17.0f);
  // The base value is inside the division too: 23.75 / 50 = 0.475.
  EXPECT_FLOAT_EQ(out[18], (0.75f + 5.0f + 18.0f) / 50.0f);
  EXPECT_FLOAT_EQ(out[19], 3.0f + 1.0f + 19.0f);
  EXPECT_FLOAT_EQ(out[20], 14.0f + 1.0f + 90.0f);  // the speed pair, not the base value
  // Here the base value is multiplied, not added: 2 x 21 = 42.
  EXPECT_FLOAT_EQ(out[21], 2.0f * 21.0f);
  EXPECT_FLOAT_EQ(out[22], 0.75f + 1.5f + 22.0f);

  // No stats at level 1: the level-1 values.
  const int32_t none[6] = {};
  Compute("deer", 1.0f, none, out);
  EXPECT_FLOAT_EQ(out[0], 50.0f);
  // The 2 is twice the level; at level 10 the same term was 20.
  EXPECT_FLOAT_EQ(out[14], 2.0f + 14.0f);
  EXPECT_FLOAT_EQ(out[15], 2.0f + 15.0f);
  EXPECT_FLOAT_EQ(out[20], 5.0f + 90.0f);
  // The pairs hold at their ends outside 1..99.
  Compute("deer", 150.0f, none, out);
  // Without the hold, level 150 would give 50 + 149 x 10 = 1540.
  EXPECT_FLOAT_EQ(out[0], 1030.0f);
  Compute("deer", -3.0f, none, out);
  // Carried on below level 1, the line would give 50 - 4 x 10 = 10.
  EXPECT_FLOAT_EQ(out[0], 50.0f);
}

TEST_F(RpgCharacteristicsTest, TheDifficultyWeighsOnHeroesAndEvilCharactersOnly) {
  // Only PER is set, 40 quarter points or 10 points, so health and regeneration start from the
  // plain level-1 values of 50 and 1.
  const int32_t stats[6] = {0, 0, 0, 0, 40, 0};
  struct Case_t {
    uint32_t m_uDifficulty;
    const char* m_pKey;
    float m_fHealth, m_fRegeneration, m_fCritical;
  };
  const float critical = 10.0f + 17.0f;
  // The type is spelled out in each element because a range-for cannot deduce it from bare braces.
  // Against 50 health, the hero gets x2, x1 and x0.25 on difficulties 0, 1 and 2, and the ogre
  // x0.5, x1 and x2.5.
  for (const Case_t& c : {
           Case_t{0, "hero", 100.0f, 1.0f, critical},
           Case_t{0, "ogre", 25.0f, 1.0f, 0.0f},
           Case_t{0, "deer", 50.0f, 1.0f, critical},
           Case_t{1, "hero", 50.0f, 1.0f, critical},
           Case_t{1, "ogre", 50.0f, 1.0f, critical},
           Case_t{2, "hero", 12.5f, 0.25f, critical},
           Case_t{2, "ogre", 125.0f, 1.0f, critical},
           Case_t{2, "deer", 50.0f, 1.0f, critical},
       }) {
    SCOPED_TRACE(testing::Message() << c.m_pKey << " on " << c.m_uDifficulty);
    g_uDifficulty = c.m_uDifficulty;
    float out[23];
    Compute(c.m_pKey, 1.0f, stats, out);
    EXPECT_FLOAT_EQ(out[0], c.m_fHealth);
    EXPECT_FLOAT_EQ(out[2], c.m_fRegeneration);
    EXPECT_FLOAT_EQ(out[17], c.m_fCritical);
  }
}

TEST_F(RpgCharacteristicsTest, DefenceShowsAsAReductionOfUpToNinetyPerCent) {
  struct Case_t {
    float m_fDefence, m_fPercent;
  };
  // The curve is a line of 90 / 135 = 2/3 per cent a point, held at 0 below and at 90 from 135 up:
  // 67.5 gives 45.
  for (const Case_t& c : {Case_t{67.5f, 45.0f}, Case_t{135.0f, 90.0f}, Case_t{500.0f, 90.0f},
                          Case_t{-10.0f, 0.0f}, Case_t{0.0f, 0.0f}})
    EXPECT_FLOAT_EQ(RpgDefenseReductionPercent(c.m_fDefence), c.m_fPercent) << c.m_fDefence;
}

}  // namespace
