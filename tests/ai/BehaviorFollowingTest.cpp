// BehaviorFollowingTest.cpp -- following and approaching: the words' lists, the follow's delay and
// weight, the fixed target's references and stream, the follow with teleport (one teleport short
// of the leader, the cooldown that refuses a stop, stuns, a taken spot, the motion event), and the
// approaches' points (straight, outflanked, around the target, to the summoner).
#include <gtest/gtest.h>

#include <cmath>

#include "characters/NPCWalker.h"
#include "tests/ai/BehaviorPlacedSupport.h"
#include "tests/ai/BehaviorTestSupport.h"

namespace {
using behaviortest::P;
using Errors_t = std::vector<std::string>;

// Compares points on the ground plane alone, so a difference in height never counts: (0, 9, 0) and
// (3, 0, 4) are 5 apart.
float Flat(const D3DXVECTOR4& a, const D3DXVECTOR4& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class BehaviorFollowing : public behaviortest::BehaviorTest {};

// Wrong lists end in one of two ways, and the table pins both. A word that needs its numbers
// returns false and makes nothing, as FollowCharacter(2) does. A word that has defaults logs its
// message but still returns true and makes a behaviour, as GotoCharacterStraight('x') does.
TEST_F(BehaviorFollowing, TheWordsTakeTheirListsAndKeepTheirBounds) {
  const struct {
    const char* m_pszCall;
    const char* m_pszResult;
    const char* m_pszError;
    const char* m_pszName;  // of the made behaviour; "" for none
    int32_t m_iWalk;
  } kCases[] = {
      {"FollowCharacter(2, 6)", "true", "", "FollowCharacter", 0},
      {"FollowCharacter(2, 6, 0, true, true)", "true", "", "FollowCharacter", 1},
      {"FollowCharacter(2)", "false", "Behavior_FollowCharacter error", "", 0},
      {"FollowCharacter(2, 6, true)", "false", "Behavior_FollowCharacter error", "", 0},
      {"FollowCharacterWithTeleport(2, 6)", "true", "", "FollowWithTeleport", 0},
      {"FollowCharacterWithTeleport(2, 6, 20, false, 4, true)", "true", "", "FollowWithTeleport", 1},
      {"FollowCharacterWithTeleport(2, 'x')", "false", "Behavior_FollowCharacterWithTeleport error", "", 0},
      {"GotoCharacterStraight(0.2, true)", "true", "", "GotoCharacterStraight", 1},
      {"GotoCharacterStraight('x')", "true", "Behavior_GotoCharacterStraight: invalid params",
       "GotoCharacterStraight", 0},
      {"GotoCharacterOutflank('LEFT', 3)", "true", "", "GotoCharacterOutflank", 0},
      {"GotoCharacterOutflank('above')", "true", "Behavior_GotoCharacterOutflank: invalid 1-st param",
       "GotoCharacterOutflank", 0},
      {"GotoCharacterOutflank(3)", "true", "Behavior_GotoCharacterOutflank: invalid params",
       "GotoCharacterOutflank", 0},
      {"RunAroundCharacter(4, true)", "true", "", "RunAroundCharacter", 1},
      {"RunAroundCharacter(true)", "true", "Behavior_RunAroundCharacter: invalid params",
       "RunAroundCharacter", 0},
      {"RunToParent(0.05)", "true", "", "RunToParent", 0},
      {"RunToParent()", "false", "Behavior_RunToParent error", "", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.m_pszCall);
    EXPECT_EQ(Run(std::string("result = Behavior.") + c.m_pszCall), c.m_pszResult);
    // The whole list is compared, so a second message fails a case just as a missing one does. An
    // empty m_pszError expects an empty list.
    EXPECT_EQ(Errors(), *c.m_pszError ? Errors_t{c.m_pszError} : Errors_t{});
    ai::Behavior_c* made = Made<ai::Behavior_c>();
    if (!*c.m_pszName) {
      EXPECT_EQ(made, nullptr);
      // A refused word made nothing, so the field checks below, which dereference the pointer,
      // have to be skipped.
      continue;
    }
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_szName.Get(), std::string(c.m_pszName));
    EXPECT_EQ(made->m_iWalkState, c.m_iWalk);
  }
  Run("Behavior.FollowCharacter(2, 6)");
  auto* follow = Made<ai::BehaviorFollowCharacter_c>();
  // Neither the delay nor the reach flag was passed, so these are the defaults: half a second, and
  // the reach left out.
  EXPECT_EQ(follow->m_dDelay, 0.5);
  EXPECT_FALSE(follow->m_bAddReach);
  Run("Behavior.FollowCharacterWithTeleport(2, 6)");
  auto* teleport = Made<ai::BehaviorFollowCharacterWithTeleport_c>();
  // With no third argument the teleport distance is 38 and the offset 19. The next call passes 20,
  // true and 4, and the 4 must land in the offset with the flag read in front of it.
  EXPECT_EQ(teleport->m_fTeleportDistance, 38.0f);
  EXPECT_EQ(teleport->m_fTeleportOffset, 19.0f);
  Run("Behavior.FollowCharacterWithTeleport(2, 6, 20, true, 4)");
  teleport = Made<ai::BehaviorFollowCharacterWithTeleport_c>();
  EXPECT_TRUE(teleport->m_bAddReach) << "addReach is read before the offset";
  EXPECT_EQ(teleport->m_fTeleportOffset, 4.0f);
  Run("Behavior.GotoCharacterStraight(0.2)");
  // The 0.2 passed is below the smallest distance this word accepts and is raised to 0.5.
  EXPECT_EQ(Made<ai::BehaviorGotoCharacterStraight_c>()->m_fDistance, 0.5f);
  Run("Behavior.GotoCharacterOutflank('LEFT', 3)");
  auto* left = Made<ai::BehaviorGotoCharacterOutflank_c>();
  EXPECT_EQ(left->m_iOutflankKind, ai::OUTFLANK_LEFT);
  EXPECT_EQ(left->m_fDistance, 3.0f);
  Run("Behavior.GotoCharacterOutflank('above')");
  // An unknown side does not refuse the word. It logs the error checked in the table and leaves
  // the side at behind.
  EXPECT_EQ(Made<ai::BehaviorGotoCharacterOutflank_c>()->m_iOutflankKind, ai::OUTFLANK_BEHIND);
  Run("Behavior.RunToParent(0.05)");
  // A small value goes the other way here than in GotoCharacterStraight: 0.05 becomes 0 instead of
  // being raised to a minimum.
  EXPECT_EQ(Made<ai::BehaviorRunToParent_c>()->m_fNear, 0.0f);
  // Without a brain there is nothing to give a behaviour to, so even a word with defaults for its
  // whole list returns false. The pointer is put back because the record belongs to the fixture.
  m_Record.m_pBrain = nullptr;
  EXPECT_EQ(Run("result = Behavior.GotoCharacterStraight()"), "false");
  EXPECT_EQ(Errors(), Errors_t{"Behavior_GotoCharacterStraight: error"});
  m_Record.m_pBrain = &m_Brain;
}

TEST_F(BehaviorFollowing, TheFollowOrderComesAfterTheDelay) {
  NPC_c* follower = Character(1, P(4, 0, 4));
  NPC_c* leader = Character(2, P(12, 0, 4));
  AIContext* context = &follower->m_AIContext;
  ai::BehaviorFollowCharacter_c delayed(2.0f, 6.0f, 0.5, false), at_once(2.0f, 6.0f, 0.0, false);
  EXPECT_FALSE(delayed.Start(context)) << "no target";
  Select(follower, leader);
  // Start accepts the target but gives no order yet while a delay is set. The order comes from the
  // Update that brings the summed time past the delay: 0.3 is short of 0.5, 0.3 + 0.3 = 0.6 is
  // not.
  ASSERT_TRUE(delayed.Start(context));
  EXPECT_EQ(follower->m_MoveCtl.m_pFollowTarget, nullptr);
  EXPECT_FALSE(delayed.Update(0.3, context));
  EXPECT_EQ(follower->m_MoveCtl.m_pFollowTarget, nullptr) << "0.3 s of 0.5";
  EXPECT_FALSE(delayed.Update(0.3, context));
  EXPECT_EQ(follower->m_MoveCtl.m_pFollowTarget, leader);
  // The two constructor distances go to different fields: far (6) becomes the follow distance and
  // near (2) the arrival radius.
  EXPECT_EQ(follower->m_MoveCtl.m_fFollowDistance, 6.0f);
  EXPECT_EQ(follower->m_MoveCtl.m_fArrivalDistance, 2.0f) << "the arrival radius is near";
  EXPECT_TRUE(delayed.Stop(context));
  EXPECT_EQ(follower->m_MoveCtl.m_pFollowTarget, nullptr);
  // Stop has to restore the default radius as well as drop the target, or the next walk order
  // would inherit the 2 of this follow.
  EXPECT_EQ(follower->m_MoveCtl.m_fArrivalDistance, kMoveArrivalDistance);
  ASSERT_TRUE(at_once.Start(context));
  EXPECT_EQ(follower->m_MoveCtl.m_pFollowTarget, leader) << "delay 0 follows at once";
  Select(follower, nullptr);
  EXPECT_TRUE(at_once.Update(0.1, context)) << "the target lost";
  // at_once is never stopped in this test, so its movement order is ended by hand.
  MoveCtlStop(&follower->m_MoveCtl);
}

// Inside the band from 2 to 6 the expected weights equal the distance from the middle, 4, times 2:
// at 2.01 that is 1.99 x 2 = 3.98, and at 4 it is 0. Outside the band the weight is a flat 1. The
// edge 6 still counts as inside and gives 4, not 1.
TEST_F(BehaviorFollowing, TheWeightIsAProductOverTheBand) {
  NPC_c* follower = Character(1, P(0, 0, 0));
  NPC_c* leader = Character(2, P(0, 0, 0));
  const struct {
    float m_fDistance, m_fWeight;
  } kCases[] = {{1.0f, 1.0f}, {4.0f, 0.0f}, {7.0f, 1.0f}, {2.01f, 3.98f}, {5.99f, 3.98f}, {6.0f, 4.0f}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.m_fDistance);
    leader->PlaceAt(P(c.m_fDistance, 0, 0));
    EXPECT_NEAR(ai::FollowWeight(follower, leader, 2.0f, 6.0f, 0.0f), c.m_fWeight, 1e-4f);
  }
  // No leader gives weight 0, lower than the 1 of a leader out of the band.
  EXPECT_EQ(ai::FollowWeight(follower, nullptr, 2.0f, 6.0f, 0.0f), 0.0f);
  leader->PlaceAt(P(5.0f, 0, 0));
  // With a reach of 1 the distance 5 counts as 4, the middle of the band, hence 0. Without the
  // subtraction it would be 1 x 2 = 2.
  EXPECT_EQ(ai::FollowWeight(follower, leader, 2.0f, 6.0f, 1.0f), 0.0f) << "the reach is taken off";
}

TEST_F(BehaviorFollowing, AFixedTargetIsCountedClonedDroppedAndStreamedById) {
  NPC_c* follower = Character(1, P(4, 0, 4));
  NPC_c* leader = Character(2, P(12, 0, 4));
  AIContext* context = &follower->m_AIContext;
  // Made on the heap so that it can be deleted in mid-test, while its clone goes on being used.
  auto* follow = new ai::BehaviorFollowCharacter_c(2.0f, 6.0f, 0.0, false);
  ASSERT_TRUE(follow->SetFollowCharacter(context, leader));
  ai::Behavior_c* clone = BehaviorClone(follow);
  auto* copy = dynamic_cast<ai::BehaviorFollowCharacter_c*>(clone);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->m_pFixedTarget, leader);
  // Select was not called for the follower, so a Start that succeeds can only have used the target
  // copied into the clone.
  ASSERT_TRUE(copy->Start(context)) << "the fixed target needs no selection";
  EXPECT_EQ(follower->m_MoveCtl.m_pFollowTarget, leader);
  MoveCtlStop(&follower->m_MoveCtl);
  // The original drops its target when the leader leaves the world; the clone keeps its own.
  follow->OnObjectRemoved(leader);
  EXPECT_EQ(follow->m_pFixedTarget, nullptr);
  EXPECT_EQ(copy->m_pFixedTarget, leader);
  delete follow;
  // The stream carries the id; an id that names no character, or an item's, reads as none.
  test::MemoryStream out;
  ASSERT_TRUE(copy->Serialize(&out));
  ai::BehaviorFollowCharacter_c back(2.0f, 6.0f, 0.0, false);
  test::MemoryStream in(out.m_Bytes);
  ASSERT_TRUE(back.Serialize(&in));
  EXPECT_EQ(back.m_pFixedTarget, leader);
  // clone and copy point to the same object, so copy must not be used below this line. The bytes
  // it wrote stay in out.
  delete clone;
  // Id 77 is taken in the table of items, so the number does name an object, just not a character.
  // Id 55 is not registered by this test at all. Both have to read as no target.
  int dummy = 0;
  ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_ITEMS, 77, &dummy));
  // The id is the last four bytes the behaviour writes, and the loop patches them in place. If a
  // field is ever written after the id, this offset has to move with it.
  const size_t idAt = out.m_Bytes.size() - 4;
  for (int32_t id : {-1, 55, 77}) {
    SCOPED_TRACE(id);
    std::vector<uint8_t> bytes = out.m_Bytes;
    std::memcpy(&bytes[idAt], &id, 4);
    test::MemoryStream stored(bytes);
    ASSERT_TRUE(back.Serialize(&stored));
    EXPECT_EQ(back.m_pFixedTarget, id == -1 ? leader : nullptr) << "-1 leaves the target as it is";
    // Puts the leader back before the next round. Otherwise the target would still be null from id
    // 55, and the check for 77 would pass without proving anything.
    back.SetFollowCharacter(context, leader);
  }
  back.OnObjectRemoved(leader);
  // The table holds the address of a local variable, so the entry has to go before the function
  // returns.
  ObjectIdUnregister(OBJECT_IDS_ITEMS, 77);
}

TEST_F(BehaviorFollowing, TheApproachesAimAtTheirPoints) {
  NPC_c* hunter = Character(1, P(4, 0, 10));
  NPC_c* prey = Character(2, P(14, 0, 10));
  AIContext* context = &hunter->m_AIContext;
  // The enemy is the target of the approaches below; Select is not called in this test.
  SetEnemy(hunter, prey);
  // Straight: beyond the distance it follows the target, within it it stops facing it.
  ai::BehaviorGotoCharacterStraight_c straight(3.0f);
  ASSERT_TRUE(straight.Start(context));
  EXPECT_FALSE(straight.Update(0.1, context));
  EXPECT_EQ(hunter->m_MoveCtl.m_pFollowTarget, prey);
  // 11.5 is 2.5 short of the prey at 14 and so within the distance of 3. Turning to +x makes the
  // hunter face the prey, so nothing is left to do and the Update ends the behaviour.
  hunter->PlaceAt(P(11.5f, 0, 10));
  hunter->TurnTo(D3DXVECTOR4(1, 0, 0, 0), 0.0);
  EXPECT_TRUE(straight.Update(0.1, context));
  EXPECT_TRUE(Idle(hunter));
  EXPECT_TRUE(straight.Stop(context));
  EXPECT_EQ(hunter->m_pApproachTarget, nullptr);
  // Outflanking: behind, left (+90 degrees about the vertical), right, and +x for no difference.
  hunter->PlaceAt(P(4, 0, 10));
  // The hunter looks along +x at the prey, so behind is 3 further on, at x = 17. The sides are
  // that offset turned by 90 degrees: left ends at z = 7 and right at z = 13. Start alone works
  // the offset out, which is why no Update is needed.
  const struct {
    int32_t m_iKind;
    D3DXVECTOR4 m_vOffset;
  } kCases[] = {{ai::OUTFLANK_BEHIND, D3DXVECTOR4(3, 0, 0, 0)},
                {ai::OUTFLANK_LEFT, D3DXVECTOR4(0, 0, -3, 0)},
                {ai::OUTFLANK_RIGHT, D3DXVECTOR4(0, 0, 3, 0)}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.m_iKind);
    ai::BehaviorGotoCharacterOutflank_c outflank(c.m_iKind, 3.0f);
    ASSERT_TRUE(outflank.Start(context));
    EXPECT_NEAR(outflank.m_vOffset.x, c.m_vOffset.x, 1e-5f);
    EXPECT_NEAR(outflank.m_vOffset.z, c.m_vOffset.z, 1e-5f);
  }
  ai::BehaviorGotoCharacterOutflank_c behind(ai::OUTFLANK_BEHIND, 3.0f);
  // Both stand on one spot, so the difference has length 0 and cannot be normalised. The exact
  // comparison below would also fail on a NaN.
  hunter->PlaceAt(P(14, 0, 10));
  ASSERT_TRUE(behind.Start(context));
  EXPECT_EQ(behind.m_vOffset, D3DXVECTOR4(3, 0, 0, 0)) << "the character on its target: +x, no NaN";
  behind.Stop(context);
  hunter->PlaceAt(P(4, 0, 10));
  ASSERT_TRUE(behind.Start(context));
  EXPECT_FALSE(behind.Update(0.1, context));
  EXPECT_EQ(hunter->m_MoveCtl.m_pFollowTarget, prey);
  EXPECT_EQ(hunter->m_MoveCtl.m_vFollowOffset, D3DXVECTOR4(3, 0, 0, 0))
      << "towards the point beyond the target";
  EXPECT_EQ(behind.GetWeight(context), 1.0f);
  hunter->TurnTo(D3DXVECTOR4(1, 0, 0, 0), 0.0);
  // At 12 the hunter is 2 from the prey but 5 from the point beyond it at 17. The Update still
  // ends, so arrival is measured to the target and not to the outflanking point.
  hunter->PlaceAt(P(12, 0, 10));
  EXPECT_TRUE(behind.Update(0.1, context)) << "within the distance, facing the target";
  EXPECT_EQ(behind.GetWeight(context), 0.0f) << "weight 0 from arriving";
  behind.Stop(context);
  // Stop clears the mark of having arrived, so the behaviour can be chosen again.
  EXPECT_EQ(behind.GetWeight(context), 1.0f);
  // Around the character: the point moves with the target.
  ai::BehaviorRunAroundCharacter_c around(4.0f);
  hunter->PlaceAt(P(4, 0, 10));
  ASSERT_TRUE(around.Start(context));
  // Only the length of the offset is checked, and the later checks read the offset back from the
  // behaviour, so the test does not depend on the angle that Start took.
  EXPECT_NEAR(std::hypot(around.m_vOffset.x, around.m_vOffset.z), 4.0f, 1e-4f);
  EXPECT_FALSE(around.Update(0.1, context));
  EXPECT_NEAR(Flat(Goal(hunter), P(14 + around.m_vOffset.x, 0, 10 + around.m_vOffset.z)), 0.0f, 0.3f);
  // The prey moves 6 along z. The offset stays, so the wanted point has to move by the same 6,
  // which shows that it is worked out anew in Update.
  prey->PlaceAt(P(14, 0, 16));
  EXPECT_FALSE(around.Update(0.1, context));
  EXPECT_NEAR(Flat(hunter->m_vApproachA, P(14 + around.m_vOffset.x, 0, 16 + around.m_vOffset.z)), 0.0f,
              1e-4f);
  SetEnemy(hunter, nullptr);
  EXPECT_TRUE(around.Update(0.1, context));
  EXPECT_EQ(around.GetWeight(context), 0.0f) << "the target lost";
  around.Stop(context);
  // To the summoner: none refuses.
  ai::BehaviorRunToParent_c home(2.0f);
  EXPECT_FALSE(home.Start(context));
  // The prey now plays the summoner. It is no longer the enemy, so the follow order below can only
  // come from the parent.
  SetParent(hunter, prey);
  ASSERT_TRUE(home.Start(context));
  EXPECT_FALSE(home.Update(0.1, context));
  EXPECT_EQ(hunter->m_MoveCtl.m_pFollowTarget, prey);
  home.Stop(context);
}

class BehaviorFollowTeleport : public behaviortest::PlacedTest {};

// The two stand 40 apart, just over the teleport distance of 38, so the first Update teleports
// instead of walking on. The spot lies 19 before the leader: 140 - 19 = 121.
TEST_F(BehaviorFollowTeleport, ALeaderFarAwayGetsOneTeleportAndNoStopForFiveSeconds) {
  NPC_c* follower = Made(1, P(100, kLandY, 100));
  NPC_c* leader = Made(2, P(140, kLandY, 100), "hero");
  AIContext* context = &follower->m_AIContext;
  ai::BehaviorFollowCharacterWithTeleport_c follow(2.0f, 6.0f, 38.0f, false, 19.0f);
  EXPECT_FALSE(follow.Start(context)) << "no selected target";
  Select(follower, leader);
  ASSERT_TRUE(follow.Start(context));
  EXPECT_EQ(follower->m_MoveCtl.m_pFollowTarget, leader);
  D3DXVECTOR4 spot;
  ASSERT_TRUE(follow.LeaderSpot(follower, leader, &spot));
  EXPECT_NEAR(spot.x, 121.0f, 1e-3f) << "19 short of the leader on the line from the follower";
  EXPECT_NEAR(spot.z, 100.0f, 1e-3f);
  EXPECT_FALSE(follow.Update(0.1, context));
  EXPECT_EQ(follow.m_dCooldown, 5.0);
  // The teleport also ends the follow order that Start gave and restores the arrival radius, so no
  // walk is left running from the old place.
  EXPECT_TRUE(Idle(follower));
  EXPECT_EQ(follower->m_MoveCtl.m_pFollowTarget, nullptr);
  EXPECT_EQ(follower->m_MoveCtl.m_fArrivalDistance, kMoveArrivalDistance);
  // 49 ticks of 0.1 use up 4.9 of the 5 seconds, which leaves the cooldown just above 0 without
  // resting on a rounded sum. Update gets the same 0.1 each round; if it counted too, the cooldown
  // would be over after about 25 rounds.
  for (int i = 0; i < 49; ++i) {
    follow.Tick(0.1, context);
    EXPECT_FALSE(follow.Update(0.1, context));
    EXPECT_FALSE(follow.Stop(context)) << "refused during the cooldown";
  }
  EXPECT_GT(follow.m_dCooldown, 0.0) << "no second teleport while it runs";
  follow.Tick(0.2, context);
  // The tick of 0.2 is longer than the 0.1 left, and the cooldown stops at exactly 0 instead of
  // going negative.
  EXPECT_EQ(follow.m_dCooldown, 0.0);
  EXPECT_TRUE(follow.Stop(context));
  // The motion event refollows and clears the cooldown; the target lost finishes.
  follow.m_dCooldown = 3.0;
  follow.OnMotionEventA(context, {});
  EXPECT_TRUE(follow.m_bRefollow);
  EXPECT_FALSE(follow.Update(0.1, context));
  EXPECT_FALSE(follow.m_bRefollow);
  EXPECT_EQ(follower->m_MoveCtl.m_pFollowTarget, leader) << "the refollow skips the teleport once";
  Select(follower, nullptr);
  EXPECT_TRUE(follow.Update(0.1, context));
  MoveCtlStop(&follower->m_MoveCtl);
}

TEST_F(BehaviorFollowTeleport, AStunnedFollowerOrOneWithoutAFreeSpotTeleportsNot) {
  NPC_c* follower = Made(1, P(100, kLandY, 100));
  NPC_c* leader = Made(2, P(140, kLandY, 100), "hero");
  AIContext* context = &follower->m_AIContext;
  Select(follower, leader);
  ai::BehaviorFollowCharacterWithTeleport_c follow(2.0f, 6.0f, 38.0f, false, 19.0f);
  ASSERT_TRUE(follow.Start(context));
  auto* walker = dynamic_cast<NPC_Walker_c*>(follower);
  ASSERT_NE(walker, nullptr);
  // The distance is 40 as before, so the stun count is the one thing that holds the teleport back.
  // The Update goes on without starting a cooldown, which leaves the teleport open for later.
  walker->m_iStunCount = 1;
  EXPECT_FALSE(follow.Update(0.1, context));
  EXPECT_EQ(follow.m_dCooldown, 0.0) << "stunned: no teleport";
  walker->m_iStunCount = 0;
  MoveCtlStop(&follower->m_MoveCtl);
  // A statue has no body to stand anywhere: no free spot is found for it.
  NPC_c* statue = Made(3, P(100, kLandY, 104), "statue");
  AIContext* still = &statue->m_AIContext;
  Select(statue, leader);
  // The same behaviour object is started for another character. Its cooldown is still 0 from the
  // stunned run, so the 0 checked below has not been left over from a teleport.
  ASSERT_TRUE(follow.Start(still));
  D3DXVECTOR4 spot;
  EXPECT_FALSE(follow.LeaderSpot(statue, leader, &spot));
  EXPECT_FALSE(follow.Update(0.1, still));
  EXPECT_EQ(follow.m_dCooldown, 0.0) << "no free spot: no teleport, no cooldown";
  MoveCtlStop(&statue->m_MoveCtl);
}
}  // namespace
