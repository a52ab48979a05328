// LevelIdTablesTest.cpp -- the level build's containers, levers and movers take their tables' next
// ids, entered where the slot is free.
#include <gtest/gtest.h>

#include "characters/ObjectIdTables.h"
#include "level/LevelIdTables.h"

namespace {
TEST(LevelIdTablesTest, EachObjectTakesTheNextIdAndATakenSlotKeepsItsObject) {
  ResetObjectIdTables();
  int lever = 0, mover = 0, container = 0, other = 0;
  const struct {
    ObjectIdTableKind_t m_Kind;
    void* m_pObject;
    uint32_t (*m_pfnRegister)(ObjectIdTableKind_t, void*);
  } cases[] = {
      {OBJECT_IDS_LEVERS, &lever, IdTable1kRegister},
      {OBJECT_IDS_MOVERS, &mover, IdTable1kRegister},
      {OBJECT_IDS_CONTAINERS, &container, IdTable4kRegister},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.m_Kind);
    ObjectIdSetNext(each.m_Kind, 40);
    EXPECT_EQ(each.m_pfnRegister(each.m_Kind, each.m_pObject), 40u) << "the map message's seed";
    EXPECT_EQ(ObjectIdFind(each.m_Kind, 40), each.m_pObject);
    // The server's twin of id 41 came first: the slot stays its own, the id is still used up.
    ASSERT_TRUE(ObjectIdRegister(each.m_Kind, 41, &other));
    EXPECT_EQ(each.m_pfnRegister(each.m_Kind, each.m_pObject), 41u);
    EXPECT_EQ(ObjectIdFind(each.m_Kind, 41), &other);
    EXPECT_EQ(ObjectIdNext(each.m_Kind), 42u);
    EXPECT_EQ(ObjectIdCount(each.m_Kind), 2);
  }
  ResetObjectIdTables();
}

TEST(LevelIdTablesDeathTest, ATableOfAnotherSizeEndsTheProgram) {
  int object = 0;
  EXPECT_DEATH(IdTable1kRegister(OBJECT_IDS_CONTAINERS, &object), "has no 1024 slots");
  EXPECT_DEATH(IdTable4kRegister(OBJECT_IDS_LEVERS, &object), "has no 4096 slots");
}
}  // namespace
