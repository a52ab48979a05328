// RpgLevelsTest.cpp -- experience bought into levels through a level table: the table's cases,
// level 99 and its one level, a fractional level moved to its rounded one, and levels and tables
// that read no entry; the perk tiers and the levels that bring perk points.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rpg/RpgLevels.h"
#include "rpg/rpgCharacterInfo.h"

namespace {

// Entry i is 100 x (i + 1): 100, 200, 300 ...
rpgLevelTable_t Table() {
  rpgLevelTable_t table;
  for (int32_t i = 0; i < kRpgLevelTableRows; ++i) table.m_aiExperience[i] = 100 * (i + 1);
  return table;
}

TEST(RpgLevelsTest, ExperienceBuysWholeLevelsFromTheRoundedLevel) {
  const rpgLevelTable_t table = Table();
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case_t {
    float level;
    int32_t experience;
    float gained;
    int32_t left;
  } cases[] = {
      {1.0f, 250, 1.0f, 50},         // entry 1 is 200
      {1.0f, 500, 2.0f, 0},          // 200 then 300
      {1.0f, 200, 1.0f, 0},          // exactly the entry
      {1.0f, 199, 0.0f, 199},        // not enough: nothing used
      {5.4f, 0, 5.0f - 5.4f, 0},     // moved to the rounded level
      {5.5f, 0, 6.0f - 5.5f, 0},     // halves away from zero
      {99.0f, 10000, 1.0f, 0},       // entry 99, the last
      {99.0f, 100000, 1.0f, 90000},  // never more than the one level past 99
      {98.0f, 1000000, 2.0f, 1000000 - 9900 - 10000},
      // No entry is read for a level rounding outside 0..99, or one that is no number.
      {99.6f, 100000, 0.0f, 100000},
      {100.0f, 100000, 0.0f, 100000},
      {250.0f, 5, 0.0f, 5},
      {-3.0f, 5, 0.0f, 5},
      {nan, 5, 0.0f, 5},
      {inf, 5, 0.0f, 5},
      {-inf, 5, 0.0f, 5},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << " with " << c.experience);
    int32_t experience = c.experience;
    EXPECT_FLOAT_EQ(RpgLevelsFromExperience(&table, c.level, &experience), c.gained);
    EXPECT_EQ(experience, c.left);
  }
  int32_t experience = 1000;
  EXPECT_EQ(RpgLevelsFromExperience(nullptr, 1.0f, &experience), 0.0f);
  EXPECT_EQ(experience, 1000);
}

// Entries of 0 or below from a damaged table end at level 100 and never overflow what is left.
TEST(RpgLevelsTest, ADamagedTableEndsAtTheLastEntry) {
  rpgLevelTable_t table;
  for (int32_t& entry : table.m_aiExperience) entry = -2000000000;
  int32_t experience = 2000000000;
  EXPECT_EQ(RpgLevelsFromExperience(&table, 1.0f, &experience), 99.0f);
  EXPECT_EQ(experience, std::numeric_limits<int32_t>::max());
  rpgLevelTable_t zeros{};
  experience = 0;
  EXPECT_EQ(RpgLevelsFromExperience(&zeros, 1.0f, &experience), 99.0f);
  EXPECT_EQ(experience, 0);
}

TEST(RpgLevelsTest, PerkTiersAreCrossedOnceAndPerkPointsComeEveryThirdOrFifthLevel) {
  struct Tier_t {
    float level, levels;
    bool crosses;
  } tiers[] = {{11.0f, 2.0f, true}, {10.0f, 15.0f, true}, {11.0f, 1.0f, true},   {12.0f, 5.0f, false},
               {5.0f, 3.0f, false}, {23.5f, 0.5f, true},  {24.0f, 50.0f, false}, {30.0f, -10.0f, false}};
  for (const Tier_t& c : tiers)
    EXPECT_EQ(RpgCrossesPerkTier(c.level, c.levels), c.crosses) << c.level << "+" << c.levels;

  int32_t plain = 0, expert = 0;
  for (float v = 2.0f; v <= 7.0f; v += 1.0f) {
    plain += RpgPerkPointsAt(v, false);
    expert += RpgPerkPointsAt(v, true);
  }
  EXPECT_EQ(plain, 2) << "levels 3 and 6";
  EXPECT_EQ(expert, 2) << "level 5";
  EXPECT_EQ(RpgPerkPointsAt(15.0f, true), 2);
  EXPECT_EQ(RpgPerkPointsAt(15.0f, false), 1);
  EXPECT_EQ(RpgPerkPointsAt(6.5f, false), 1) << "the whole part";
  EXPECT_EQ(RpgPerkPointsAt(std::numeric_limits<float>::quiet_NaN(), false), 0);
}

}  // namespace
