// rpgCharacterLevelsTest.cpp -- a character's experience gained through its level table: the
// levels, stat, skill, spell and perk points it brings, the cap at 99, the base level as a floor,
// the perk tiers crossed once, and a fractional level moved to its rounded one.
#include <gtest/gtest.h>

#include <vector>

#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterTable.h"

namespace {

class Counting_c : public rpgCharacterInfo_c {
 public:
  void OnLevelChanged() override { ++m_iLevelChanges; }
  void OnSkillPointsChanged(int32_t points) override { m_Skill.push_back(points); }
  void OnSpellPointsChanged(int32_t points) override { m_Spell.push_back(points); }
  void OnPerkPointsChanged(int32_t points) override { m_Perk.push_back(points); }
  int32_t m_iLevelChanges = 0;
  std::vector<int32_t> m_Skill, m_Spell, m_Perk;
};

class rpgCharacterLevelsTest : public testing::Test {
 protected:
  void SetUp() override {
    const char table[] =
        "@head,Level,CharPointPerLvl,SpellPointPerLvl\nhero,1,2.5,3\nveteran,10,1,1\nplain,1,1,1\n";
    ASSERT_TRUE(RpgCharacterTableLoadMemory(table, sizeof(table) - 1));
    for (int32_t i = 0; i < kRpgLevelTableRows; ++i) m_Table.m_aiExperience[i] = 100 * (i + 1);
  }
  void TearDown() override { RpgCharacterTableFree(); }
  // A character of the record at the level, with its level table and a spell book.
  void Make(Counting_c* character, const char* key, float level, bool book = true) {
    character->m_pCharacterRecord = CharacterTableFind(key);
    character->m_pLevelTable = &m_Table;
    character->m_fLevel = level;
    if (book) character->CreateSpellBook();
  }
  int32_t Points(const Counting_c& character, int32_t kind) const {
    return character.m_SpellBook.m_aiPoints[kind];
  }
  rpgLevelTable_t m_Table;
};

TEST_F(rpgCharacterLevelsTest, ExperienceBuysLevelsAndTheirPoints) {
  struct Case_t {
    const char* key;
    float level;
    int32_t experience;
    float newLevel;
    int32_t left, statPoints, skillPoints, spellPoints;
  } cases[] = {
      {"hero", 1.0f, 250, 2.0f, 50, 3, 1, 3},         // entry 1 is 200; 2.5 stat points a level, rounded
      {"hero", 1.0f, 500, 3.0f, 0, 5, 2, 6},          // two levels
      {"hero", 1.0f, 200, 2.0f, 0, 3, 1, 3},          // exactly the entry
      {"hero", 1.0f, 150, 1.0f, 150, 0, 0, 0},        // not enough
      {"hero", 99.0f, 10000, 99.0f, 0, 3, 1, 3},      // one level's points at the cap, the level kept
      {"hero", 99.0f, 50000, 99.0f, 40000, 3, 1, 3},  // and never more than that one
      {"plain", 5.4f, 10, 5.0f, 10, 0, 0, 0},         // -0.4: to the rounded level, no points
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " " << c.level << " + " << c.experience);
    Counting_c hero;
    Make(&hero, c.key, c.level);
    hero.AddExperience(c.experience);
    EXPECT_FLOAT_EQ(hero.m_fLevel, c.newLevel);
    EXPECT_EQ(hero.m_iExperience, c.left);
    EXPECT_EQ(hero.m_iStatPoints, c.statPoints);
    EXPECT_EQ(Points(hero, 0), c.skillPoints);
    EXPECT_EQ(Points(hero, 1), c.spellPoints);
  }
}

TEST_F(rpgCharacterLevelsTest, WithoutATableOrABookOnlyWhatIsLeftIsGained) {
  Counting_c plain;
  Make(&plain, "hero", 1.0f, false);
  plain.AddExperience(500);
  EXPECT_EQ(plain.m_fLevel, 3.0f);
  EXPECT_EQ(plain.m_iStatPoints, 5);
  EXPECT_TRUE(plain.m_Skill.empty());
  EXPECT_TRUE(plain.m_Perk.empty());

  Counting_c tableless;
  Make(&tableless, "hero", 1.0f);
  tableless.m_pLevelTable = nullptr;
  tableless.AddExperience(5000);
  EXPECT_EQ(tableless.m_fLevel, 1.0f);
  EXPECT_EQ(tableless.m_iExperience, 5000);
  tableless.AddExperience(-9000);
  EXPECT_EQ(tableless.m_iExperience, 0) << "never below 0";
  EXPECT_EQ(tableless.m_iLevelChanges, 0);
}

TEST_F(rpgCharacterLevelsTest, LevelsStayBetweenTheBaseLevelAnd99AndCrossTiersOnce) {
  struct Case_t {
    const char* key;
    float level, levels, newLevel;
    int32_t learnableUpdates;
  } cases[] = {
      {"hero", 11.0f, 2.0f, 13.0f, 1},      {"hero", 10.0f, 15.0f, 25.0f, 1}, {"hero", 12.0f, 5.0f, 17.0f, 0},
      {"veteran", 15.0f, -20.0f, 10.0f, 0}, {"hero", 90.0f, 20.0f, 99.0f, 0}, {"hero", 5.4f, -0.4f, 5.0f, 0},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " " << c.level << " + " << c.levels);
    Counting_c character;
    Make(&character, c.key, c.level);
    const int32_t before = character.m_SpellBook.m_iLearnableUpdates;
    character.AddLevels(c.levels);
    EXPECT_FLOAT_EQ(character.m_fLevel, c.newLevel);
    EXPECT_EQ(character.m_SpellBook.m_iLearnableUpdates - before, c.learnableUpdates);
    EXPECT_EQ(character.m_iLevelChanges, 1);
    EXPECT_TRUE(character.m_bChanged);
  }
}

TEST_F(rpgCharacterLevelsTest, PerkPointsComeEveryThirdLevelPassed) {
  Counting_c hero;
  Make(&hero, "hero", 2.0f);
  // Entries 2 to 6: 300 + 400 + 500 + 600 + 700, from level 2 to level 7.
  hero.AddExperience(2500);
  EXPECT_EQ(hero.m_fLevel, 7.0f);
  EXPECT_EQ(hero.m_Perk, (std::vector<int32_t>{1, 2})) << "levels 3 and 6";
  EXPECT_EQ(Points(hero, 2), 2);
}

TEST_F(rpgCharacterLevelsTest, TheExpertPerkBringsTwoPerkPointsEveryFifthLevel) {
  Counting_c expert;
  Make(&expert, "hero", 2.0f);
  // The expert perk stands at index 78 of the perk page, past the first 32 places of any page.
  ASSERT_TRUE(expert.m_SpellBook.Change(SPELL_PAGE_PERK, 78, 1.0f));
  expert.AddExperience(2500);  // level 2 to level 7
  EXPECT_EQ(expert.m_fLevel, 7.0f);
  EXPECT_EQ(expert.m_Perk, (std::vector<int32_t>{2})) << "level 5 only";
}

}  // namespace
