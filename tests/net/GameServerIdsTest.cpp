// GameServerIdsTest.cpp -- the game server's network ids: counted up and never handed out twice,
// a given-back slot passed over by later lookups, a full table that still spends the id, a
// release of an id never filed, and the saved tables' next id above every filed id.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "net/GameServer.h"
#include "rpg/rpgCharacter.h"

namespace {
std::vector<std::string> g_Warnings;
void CollectWarning(const char* text) { g_Warnings.emplace_back(text); }

struct Object_t {
  uint32_t m_uId = kGameServerNoId;
  void SetNetworkId(uint32_t id) { m_uId = id; }
};

class GameServerIdsTest : public testing::Test {
 protected:
  void SetUp() override {
    g_Warnings.clear();
    g_WarningCallbacks.Add(CollectWarning);
  }
  void TearDown() override { g_WarningCallbacks.Unregister(CollectWarning); }
};

// Two ids whose probe paths start at the same slot of a table of N slots.
template <int N>
std::pair<uint32_t, uint32_t> SameStart() {
  using Table_t = IdHash_T<N, Object_t*>;
  for (uint32_t a = 0;; ++a)
    for (uint32_t b = a + 1; b < a + 4 * N; ++b)
      if (Table_t::StartSlot(a) == Table_t::StartSlot(b)) return {a, b};
}
}  // namespace

TEST_F(GameServerIdsTest, IdsCountUpAndAGivenBackIdIsNeverHandedOutAgain) {
  GameServerIdTable_T<1024, Object_t> table("item");
  Object_t objects[7];
  for (uint32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(AssignNetId(table, &objects[i]), i);
    EXPECT_EQ(objects[i].m_uId, i);
  }
  EXPECT_TRUE(ReleaseNetId(table, 5));
  EXPECT_EQ(objects[5].m_uId, kGameServerNoId);
  EXPECT_EQ(FindById(table, 5), nullptr);
  EXPECT_EQ(AssignNetId(table, &objects[6]), 6u);
  EXPECT_EQ(FindById(table, 5), nullptr);
  EXPECT_EQ(FindById(table, 6), &objects[6]);
  EXPECT_EQ(table.m_Table.Count(), 6);
  // -1 is no id: nothing to find or give back.
  EXPECT_EQ(FindById(table, kGameServerNoId), nullptr);
  EXPECT_FALSE(ReleaseNetId(table, kGameServerNoId));
  // A new game numbers from 0 again.
  table.Reset();
  EXPECT_EQ(table.m_uNextId, 0u);
  EXPECT_EQ(FindById(table, 0), nullptr);
  EXPECT_TRUE(g_Warnings.empty());
}

TEST_F(GameServerIdsTest, AnIdFiledPastAGivenBackSlotIsStillFound) {
  const auto [first, second] = SameStart<1024>();
  GameServerIdTable_T<1024, Object_t> table("projectile");
  Object_t a, b, c;
  table.m_uNextId = first;
  AssignNetId(table, &a);
  table.m_uNextId = second;
  AssignNetId(table, &b);
  ASSERT_TRUE(ReleaseNetId(table, first));
  // The first slot of the path is given back, not empty: the search goes on to the second id.
  EXPECT_EQ(FindById(table, second), &b);
  // A later id on the same path takes the given-back slot, and both stay found.
  table.m_uNextId = first;  // a placed counter, only to put an id on the path again
  ASSERT_EQ(AssignNetId(table, &c), first);
  EXPECT_EQ(FindById(table, first), &c);
  EXPECT_EQ(FindById(table, second), &b);
}

TEST_F(GameServerIdsTest, AFullTableStillSpendsTheIdAndWarnsNamingTheKind) {
  GameServerIdTable_T<1024, Object_t> table("attached cast");
  Object_t filler;
  for (uint32_t id = 100000; table.m_Table.Count() < table.m_Table.Size() && id < 100000 + 8 * 1024; ++id)
    table.m_Table.Insert(id, &filler);
  ASSERT_EQ(table.m_Table.Count(), table.m_Table.Size());
  Object_t homeless;
  bool filed = true;
  EXPECT_EQ(AssignNetId(table, &homeless, &filed), 0u);
  EXPECT_FALSE(filed);
  EXPECT_EQ(homeless.m_uId, 0u);
  EXPECT_EQ(table.m_uNextId, 1u);
  EXPECT_EQ(FindById(table, 0), nullptr);
  ASSERT_EQ(g_Warnings.size(), 1u);
  EXPECT_EQ(g_Warnings[0], "attached cast ids: the table is full, id 0 is filed nowhere");
}

TEST_F(GameServerIdsTest, GivingBackAnIdNeverFiledTouchesNoSlot) {
  GameServerIdTable_T<1024, Object_t> table("lever");
  Object_t objects[3];
  for (Object_t& object : objects) AssignNetId(table, &object);
  ReleaseNetId(table, 1);
  std::vector<uint8_t> before(sizeof(table.m_Table));
  std::memcpy(before.data(), &table.m_Table, before.size());
  for (uint32_t id : {1u, 3u, 77u, 5000u}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(ReleaseNetId(table, id));
    EXPECT_EQ(std::memcmp(before.data(), &table.m_Table, before.size()), 0);
  }
  EXPECT_EQ(table.m_Table.Count(), 2);
}

TEST_F(GameServerIdsTest, TheGameServerNumbersCharactersThroughItsTable) {
  GameServerSingle_c server("lobby", 0);
  rpgCharacter_c first(kGameServerNoId, "first");
  rpgCharacter_c second(kGameServerNoId, "second");
  EXPECT_EQ(server.AssignCharacterId(&first), 0u);
  EXPECT_EQ(server.AssignCharacterId(&second), 1u);
  EXPECT_EQ(server.FindCharacter(1), &second);
  server.RemoveCharacter(&first);
  // The character keeps the id the clients knew it by; the id is found no more and not reused.
  EXPECT_EQ(first.GetNetworkId(), 0u);
  EXPECT_EQ(server.FindCharacter(0), nullptr);
  rpgCharacter_c third(kGameServerNoId, "third");
  EXPECT_EQ(server.AssignCharacterId(&third), 2u);
  server.RemoveCharacter(&second);
  server.RemoveCharacter(&third);
}
