// PortalStatesTest.cpp -- a character's portal states by name and their saved form, with states
// of portals the table no longer has.
#include <gtest/gtest.h>

#include <string>

#include "characters/PortalStates.h"
#include "characters/PortalTable.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "tests/rpg/StoryStreamSupport.h"

namespace {
// Each test loads a portal table from a CSV written to scratch space, because states are asked for
// by portal name but stored by the portal's index. One test covers how a state is created on
// lookup, the other passes states through PortalStatesTransfer to bytes and back. The damaged
// streams at the end must be refused and leave no states behind.
class PortalStatesTest : public testing::Test {
 protected:
  void SetUp() override {
    FileSystemClear();
    const std::string media = test::ScratchDir() + "/portal_states";
    ASSERT_TRUE(test::WriteFile(media + "/states_portals.csv",
                                std::string(kCharacterRecordPortals, kCharacterRecordPortalsSize)));
    ASSERT_TRUE(FileAddSearchPath(media.c_str(), false, false));
    PortalTableLoad("states_portals.csv");
  }
  void TearDown() override {
    PortalTableFree();
    FileSystemClear();
  }
};

TEST_F(PortalStatesTest, AStateStartsFromTheLockDefaultAndAnUnknownPortalIsLocked) {
  PortalStates_t states;
  EXPECT_TRUE(PortalIsLocked(&states, "nowhere"));
  EXPECT_FALSE(PortalIsVisited("nowhere", &states));
  EXPECT_EQ(PortalStateGet("nowhere", &states), nullptr);
  EXPECT_EQ(PortalStateGet(nullptr, &states), nullptr);
  PortalState_t* north = PortalStateGet("Gate_North", &states);
  ASSERT_NE(north, nullptr);
  EXPECT_EQ(north->m_bLocked, 1);
  EXPECT_EQ(north->m_bVisited, 0);
  // A name in another case gives the same state, and the count of 1 below shows that neither this
  // lookup nor the unknown names added one.
  EXPECT_EQ(PortalStateGet("gate_north", &states), north);
  EXPECT_EQ(states.Count(), 1);
  PortalStatesClear(&states);
  EXPECT_EQ(states.Count(), 0);
}

TEST_F(PortalStatesTest, TheSavedStatesRoundTripAndAStaleIndexIsKeptButNeverFound) {
  PortalStates_t states;
  PortalStateGet("cave", &states)->m_bVisited = 1;
  PortalStateGet("gate_north", &states)->m_bLocked = 0;
  states.Push(PortalState_t{41, 1, 1});  // a portal of a table since changed
  const std::string bytes =
      test::StoryBytes([&](Serializeable_c* s) { return PortalStatesTransfer(s, &states); });
  // Present, the count, then index, locked, visited.
  ASSERT_EQ(bytes.size(), 4u + 1 + 4 + 3 * 6);
  EXPECT_EQ(bytes.substr(4, 5), std::string(1, '\1') + test::U32Bytes(3));
  // The first record is cave: index 2, unlocked, visited. The explicit length 2 keeps the leading
  // zero byte, which would otherwise end the string.
  EXPECT_EQ(bytes.substr(9, 6), test::U32Bytes(2) + std::string("\0\1", 2));

  PortalStates_t back;
  ASSERT_TRUE(test::ReadStory(bytes, [&](Serializeable_c* s) { return PortalStatesTransfer(s, &back); }));
  ASSERT_EQ(back.Count(), 3);
  EXPECT_TRUE(PortalIsVisited("cave", &back));
  EXPECT_FALSE(PortalIsLocked(&back, "gate_north"));
  // No name leads to index 41, so the stale state is checked by its position.
  EXPECT_EQ(back[2].m_iPortal, 41);
  EXPECT_EQ(test::StoryBytes([&](Serializeable_c* s) { return PortalStatesTransfer(s, &back); }), bytes);

  const std::string version = bytes.substr(0, 4);
  // In turn: a count of 4 with only three records (18 bytes where 24 are needed), a huge count
  // with no records, and no count.
  for (const std::string& damaged : {version + '\1' + test::U32Bytes(4) + bytes.substr(9),
                                     version + '\1' + test::U32Bytes(0xFFFFFFFF), version + '\1'}) {
    PortalStates_t refused;
    EXPECT_FALSE(
        test::ReadStory(damaged, [&](Serializeable_c* s) { return PortalStatesTransfer(s, &refused); }));
    EXPECT_EQ(refused.Count(), 0);
  }
  // Cuts at 4 to 26 of the 27 bytes keep the version whole, so the states' own reading has to
  // fail.
  for (size_t length = 4; length < bytes.size(); ++length) {
    PortalStates_t cut;
    EXPECT_FALSE(test::ReadStory(bytes.substr(0, length), [&](Serializeable_c* s) {
      return PortalStatesTransfer(s, &cut);
    })) << length;
  }
}
}  // namespace
