// rpgCharacterTableTest.cpp -- the character table read from its rows: a level outside 1..100
// (the range a character's level replicates in) is taken at its nearest end.
#include <gtest/gtest.h>

#include <cstring>

#include "rpg/rpgCharacterTable.h"

TEST(rpgCharacterTableTest, ALevelOutsideItsRangeIsTakenAtItsNearestEnd) {
  const char table[] =
      "@head;class;level;stat_points_min;stat_points_max\n"
      "giant;1;250;0;0\nimp;1;0;0;0\nshade;1;-4;0;0\nguard;1;50;0;0\nelder;1;100;0;0\n";
  ASSERT_TRUE(RpgCharacterTableLoadMemory(table, sizeof(table) - 1));
  struct Case_t {
    const char* m_pName;
    int32_t m_iLevel;
  };
  for (const Case_t& c : {Case_t{"giant", 100}, Case_t{"imp", 1}, Case_t{"shade", 1}, Case_t{"guard", 50},
                          Case_t{"elder", 100}}) {
    SCOPED_TRACE(c.m_pName);
    const RpgCharacterRecord_t* record = RpgCharacterRecordAt(RpgCharacterRecordFind(c.m_pName));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_iLevel, c.m_iLevel);
  }
}
