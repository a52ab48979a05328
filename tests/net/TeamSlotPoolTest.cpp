// TeamSlotPoolTest.cpp -- the 64 team slots: taking and releasing, members leaving, the bounds of
// every index, a full pool, and the saved form with its damaged variants.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/FileSystem.h"
#include "core/Serialize.h"
#include "net/TeamSlotPool.h"
#include "rpg/rpgCharacter.h"
#include "tests/TestSupport.h"

namespace {
// Write and Read both open the file with this one number, so a pool is read under the version it
// was written with.
constexpr uint32_t kVersion = 1;

std::string Path() { return test::ScratchDir() + "/team_slots.sav"; }

// Succeeds only if the file opens, the body leaves the stream without an error and the close
// succeeds. The error state is taken before the close, and Close stands left of the && so that it
// runs even after a failed body.
bool Write(const std::function<void(Serializeable_c&)>& body) {
  Writeable_c out(Path().c_str(), kVersion);
  if (!out.Open()) return false;
  body(out);
  const bool failed = out.HasError();
  return out.Close() && !failed;
}

// The pool read from the file; false on the stream's error.
bool Read(TeamSlotPool& pool) {
  Readable_c in(FileOpenPath(Path().c_str()), kVersion);
  in.SetRefusesDamage();
  if (!in.Open()) return false;
  // The same method saves and loads: the stream passed in decides the direction.
  pool.IndexPoolTransfer(in);
  return !in.HasError();
}

// Follows the links from the head until -1, so the result shows the list's own order, not index
// order.
std::vector<int32_t> UsedList(const TeamSlotPool& pool) {
  std::vector<int32_t> used;
  for (int32_t at = pool.FirstUsed(); at != -1; at = pool.NextOf(at)) used.push_back(at);
  return used;
}
}  // namespace

TEST(TeamSlotPoolTest, SlotsAreTakenAndReleasedOnceAndIndexesOutsideThePoolAreRefused) {
  TeamSlotPool pool;
  EXPECT_TRUE(pool.IndexPoolIsUsed(-1)) << "no team never takes a slot";
  EXPECT_FALSE(pool.IndexPoolIsUsed(5));
  ASSERT_NE(pool.IndexPoolTake(5), nullptr);
  EXPECT_TRUE(pool.IndexPoolIsUsed(5));
  EXPECT_EQ(pool.IndexPoolTake(5), nullptr) << "a used slot is not taken again";
  EXPECT_EQ(pool.UsedCount(), 1);
  EXPECT_TRUE(pool.IndexPoolRelease(5));
  EXPECT_FALSE(pool.IndexPoolIsUsed(5));
  EXPECT_FALSE(pool.IndexPoolRelease(5)) << "a free slot is not released again";
  EXPECT_EQ(pool.UsedCount(), 0);
  // -1 is left out because it alone among the outside indexes reads as used. 64 is the first index
  // past the last slot, 63.
  for (const int32_t index : {-2, 64, 65, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(index);
    EXPECT_FALSE(pool.IndexPoolIsUsed(index));
    EXPECT_EQ(pool.IndexPoolTake(index), nullptr);
    EXPECT_FALSE(pool.IndexPoolRelease(index));
    EXPECT_EQ(pool.Get(index), nullptr);
  }
  EXPECT_EQ(pool.IndexPoolTake(-1), nullptr);
  EXPECT_EQ(pool.UsedCount(), 0);
  // The first free slot after a release is the released one: it went to the free list's head.
  pool.IndexPoolTake(0);
  pool.IndexPoolTake(1);
  pool.IndexPoolRelease(0);
  int32_t first = -1;
  // Slot 5, released earlier, is free as well, so getting 0 shows that the latest release comes
  // out first.
  EXPECT_NE(pool.IndexPoolTakeFirst(&first), nullptr);
  EXPECT_EQ(first, 0);
}

TEST(TeamSlotPoolTest, AFullPoolGivesNoSixtyFifthSlot) {
  TeamSlotPool pool;
  for (int32_t i = 0; i < kTeamSlots; ++i) {
    int32_t index = -1;
    ASSERT_NE(pool.IndexPoolTakeFirst(&index), nullptr);
    EXPECT_EQ(index, i) << "free slots go in index order";
  }
  // Starts at 7 so that the -1 below proves the failed take wrote to it.
  int32_t index = 7;
  EXPECT_EQ(pool.IndexPoolTakeFirst(&index), nullptr);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(pool.UsedCount(), kTeamSlots);
}

TEST(TeamSlotPoolTest, TheLastMemberLeavingFreesItsSlotAndCountsNeverFallBelowZero) {
  TeamSlotPool pool;
  rpgCharacter_c first(1, "first"), second(2, "second");
  *pool.IndexPoolTake(7) = TeamSlot_t{2, 40};
  // Taking a slot ties no character to it, so the entries are set by hand to agree with the slot's
  // count of 2.
  first.SetTeamEntry(7);
  second.SetTeamEntry(7);
  EXPECT_TRUE(pool.IndexPoolReleaseMember(7, &first));
  EXPECT_EQ(first.GetTeamEntry(), -1);
  ASSERT_NE(pool.Get(7), nullptr);
  EXPECT_EQ(pool.Get(7)->m_iMembers, 1);
  EXPECT_TRUE(pool.IndexPoolReleaseMember(7, &second));
  EXPECT_FALSE(pool.IndexPoolIsUsed(7));
  EXPECT_FALSE(pool.IndexPoolReleaseMember(7, &second)) << "a free slot has no members to lose";
  EXPECT_FALSE(pool.IndexPoolReleaseMember(-1, &second));
  // A slot whose count is already 0 is released, not driven below it.
  *pool.IndexPoolTake(3) = TeamSlot_t{0, 0};
  // A null member is accepted here; the slot is still given back.
  EXPECT_TRUE(pool.IndexPoolReleaseMember(3, nullptr));
  EXPECT_FALSE(pool.IndexPoolIsUsed(3));
}

TEST(TeamSlotPoolTest, ASavedPoolComesBackWithItsSlotsAndTheUsedListReversed) {
  TeamSlotPool saved;
  *saved.IndexPoolTake(3) = TeamSlot_t{2, 120};
  *saved.IndexPoolTake(9) = TeamSlot_t{1, -5};
  ASSERT_EQ(UsedList(saved), (std::vector<int32_t>{9, 3}));
  ASSERT_TRUE(Write([&](Serializeable_c& out) { saved.IndexPoolTransfer(out); }));
  TeamSlotPool read;
  read.IndexPoolTake(40);  // whatever the reader held goes
  ASSERT_TRUE(Read(read));
  // List order does not survive a save: 9, 3 comes back as 3, 9. Nothing may depend on it.
  EXPECT_EQ(UsedList(read), (std::vector<int32_t>{3, 9}));
  ASSERT_NE(read.Get(3), nullptr);
  EXPECT_EQ(read.Get(3)->m_iMembers, 2);
  EXPECT_EQ(read.Get(3)->m_iValue, 120);
  ASSERT_NE(read.Get(9), nullptr);
  EXPECT_EQ(read.Get(9)->m_iValue, -5);
  EXPECT_FALSE(read.IndexPoolIsUsed(40));
  // The free list is whole: every other slot can still be taken.
  int32_t taken = 0;
  while (read.IndexPoolTakeFirst()) ++taken;
  // 64 slots less the two loaded ones gives 62. Had slot 40 been dropped without going back to the
  // free list, the count would be 61.
  EXPECT_EQ(taken, kTeamSlots - 2);
}

TEST(TeamSlotPoolTest, ADamagedSaveIsTheStreamsErrorAndLeavesThePoolInitial) {
  // One saved slot as it lies in the file: three 32-bit values, twelve bytes, in this order.
  struct Record_t {
    int32_t m_iIndex, m_iMembers, m_iValue;
  };
  // The count is what the file claims and the records are what it holds, so the two can disagree:
  // "cut short" claims 2 and holds 1.
  const struct {
    const char* m_szName;
    uint32_t m_uCount;
    std::vector<Record_t> m_Records;
  } cases[] = {
      {"65 slots", 65, {}},
      {"a count past any pool", 0xFFFFFFFFu, {}},
      {"index 64", 1, {{64, 1, 0}}},
      {"index -1", 1, {{-1, 1, 0}}},
      {"index 5 twice", 2, {{5, 1, 0}, {5, 1, 0}}},
      {"a count below 0", 1, {{5, -1, 0}}},
      {"cut short", 2, {{5, 1, 0}}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.m_szName);
    ASSERT_TRUE(Write([&](Serializeable_c& out) {
      // A copy, since the case is const and the stream's transfer calls take data they may also
      // fill.
      uint32_t count = each.m_uCount;
      out.TransferValue(count);
      for (Record_t record : each.m_Records) out.Transfer(&record, sizeof(record));
    }));
    TeamSlotPool pool;
    // Taken beforehand to show that a failed read also clears what the pool held.
    pool.IndexPoolTake(12);
    EXPECT_FALSE(Read(pool));
    EXPECT_EQ(pool.UsedCount(), 0);
    // In "index 5 twice" and "cut short" the first record is sound, so this checks that a slot
    // already read does not stay behind after the error.
    EXPECT_FALSE(pool.IndexPoolIsUsed(5));
    EXPECT_FALSE(pool.IndexPoolIsUsed(12));
  }
}
