// hxSpellTest.cpp -- the spell table's places and the spells' values between levels 1 and 20.
#include <gtest/gtest.h>

#include "spells/hxSpell.h"

namespace {
// Checks two pieces of spell data: the delay taken from a level pair, and the shared table that
// finds a spell by page and index. The table test registers spells that live on the stack, so it
// clears the table before they go out of scope.
TEST(hxSpellTest, TheDelayRunsFromLevelOneToTwentyAndStaysBetweenItsTwoDelays) {
  const rpgLevelPair_t shrinking = {10.0f, 1.0f}, growing = {2.0f, 4.0f}, halving = {2.0f, 0.5f},
                       flat = {3.0f, 3.0f};
  const struct {
    const rpgLevelPair_t* m_pRecord;
    float m_fLevel, m_fDelay;
  } cases[] = {
      {&shrinking, 1.0f, 10.0f}, {&shrinking, 20.0f, 1.0f}, {&shrinking, 0.0f, 10.0f},
      {&shrinking, 99.0f, 1.0f}, {&shrinking, 10.5f, 5.5f}, {&growing, -5.0f, 2.0f},
      {&growing, 30.0f, 4.0f},   {&halving, 1.0f, 2.0f},    {&halving, 20.0f, 0.5f},
      {&halving, 0.0f, 2.0f},    {&halving, 25.0f, 0.5f},   {&halving, 10.5f, 1.25f},
      {&flat, -3.0f, 3.0f},      {&flat, 7.0f, 3.0f},       {&flat, 40.0f, 3.0f},
  };
  // Level 10.5 is halfway, (10.5 - 1) / 19 = 0.5, so the shrinking pair gives 10 - 0.5 * 9 = 5.5
  // and the halving one 1.25. Levels outside 1 to 20 take the nearer end.
  for (const auto& each : cases) {
    rpgSpellTable_c record;
    record.m_Delay = *each.m_pRecord;
    EXPECT_FLOAT_EQ(record.GetDelay(each.m_fLevel), each.m_fDelay) << each.m_fLevel;
  }
}

TEST(hxSpellTest, TheTableHoldsOneSpellAPlaceWithinItsSixteenPages) {
  hxSpell_c fire, again, outside;
  fire.m_pInfo->m_iPage = again.m_pInfo->m_iPage = 15;
  fire.m_pInfo->m_iIndex = again.m_pInfo->m_iIndex = 3;
  outside.m_pInfo->m_iPage = 16;
  outside.m_pInfo->m_iIndex = 0;
  EXPECT_TRUE(SpellTableRegister(&fire));
  EXPECT_FALSE(SpellTableRegister(&again));
  EXPECT_FALSE(SpellTableRegister(&outside));
  EXPECT_EQ(SpellTableGet(15, 3), &fire);
  EXPECT_EQ(SpellTableGet(16, 0), nullptr);
  EXPECT_EQ(SpellTableGet(-1, 3), nullptr);
  SpellTableClear();
  EXPECT_EQ(SpellTableGet(15, 3), nullptr);
}
}  // namespace
