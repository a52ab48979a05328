// BehaviorWalkingTest.cpp -- place, road and home walking: the words' argument lists, a place tag
// picked again, the home tag waiting for its record, arrival within 2.0, walks refused or not
// needed, the companion's distance, road routes of one node, none or none at all, the ring pick and
// the road test, and the home distance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "HXWorld/LandGrid.h"
#include "tests/ai/BehaviorTestSupport.h"

namespace {
using behaviortest::P;
using Errors_t = std::vector<std::string>;

// Place, companion and home walks share this suite. They are driven by hand through Start, Update
// and Stop, and judged by the goal and the idle flag of the walker's controller.
class BehaviorWalking : public behaviortest::BehaviorTest {};

TEST_F(BehaviorWalking, TheWordsTakeTheirListsAndReportTheirTexts) {
  const struct {
    const char* m_pszCall;
    // GotoHomepoint gives 0 whether it succeeds or fails, so a script can't tell from the result;
    // only the reported text differs.
    const char* m_pszResult;
    const char* m_pszError;  // "" for none
    int32_t m_iWalk;         // the made behaviour's walk setting; -2 when nothing is made
  } kCases[] = {
      {"Behavior.WalkToPlace('well')", "true", "", 0},
      {"Behavior.WalkToPlace('well', true)", "true", "", 1},
      {"Behavior.WalkToPlace('well', 3)", "false", "Behavior_WalkToPlace: error", -2},
      {"Behavior.WalkToPlaceWithCharacter('well', 4, true)", "true", "", 1},
      {"Behavior.WalkToPlaceWithCharacter('well', true)", "false", "Behavior_WalkToPlaceWithCharacter: error",
       -2},
      {"Behavior.WalkOnRoad('north', false)", "true", "", 0},
      {"Behavior.WalkOnRoad()", "false", "Behavior_WalkOnRoad error", -2},
      {"Behavior.GotoHomepoint(3, true)", "0", "", 1},
      {"Behavior.GotoHomepoint('x')", "0", "Behavior_GotoHomepoint: invalid params", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.m_pszCall);
    EXPECT_EQ(Run(std::string("result = ") + c.m_pszCall), c.m_pszResult);
    EXPECT_EQ(Errors(), *c.m_pszError ? Errors_t{c.m_pszError} : Errors_t{});
    ai::Behavior_c* made = Made<ai::Behavior_c>();
    // The marker is -2 because -1 is already a real walk setting, the one a behaviour has when its
    // word leaves it alone.
    if (c.m_iWalk == -2) {
      EXPECT_EQ(made, nullptr);
    } else {
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(made->m_iWalkState, c.m_iWalk);
    }
  }
  // The loop asked only for the base type; the word is run again to get at the distance of the
  // concrete class.
  Run("Behavior.GotoHomepoint('x')");
  auto* home = Made<ai::BehaviorGotoHomepoint_c>();
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->m_fDistance, 0.0f) << "a wrong list still makes the behaviour at 0.0";
  Run("Behavior.WalkToPlaceWithCharacter('well')");
  // The companion distance is optional and falls back to 8.0, but when a second argument is given
  // it must be a number, as the refused row with true shows.
  EXPECT_EQ(Made<ai::BehaviorWalkToPlaceWithCharacter_c>()->m_fCompanionDistance, 8.0f);
  // With a behaviour open (or no brain) the words make nothing.
  m_Record.m_pBehavior = new ai::BehaviorSleep_c();
  // The record holds one open behaviour at a time. A word that finds one reports an error and
  // leaves it in place, which the name check at the end confirms.
  EXPECT_EQ(Run("result = Behavior.WalkOnRoad('north')"), "false");
  EXPECT_EQ(Errors(), Errors_t{"Behavior_WalkOnRoad error"});
  EXPECT_EQ(Run("result = Behavior.GotoHomepoint()"), "0");
  // This text differs from the "invalid params" one: here the behaviour could not be made at all,
  // while a wrong list still makes one.
  EXPECT_EQ(Errors(), Errors_t{"Behavior_GotoHomepoint: error"});
  EXPECT_EQ(m_Record.m_pBehavior->m_szName.Get(), std::string("Sleep"));
}

TEST_F(BehaviorWalking, APlaceIsPickedAgainAtEachLookupAndTheLastPickStays) {
  ASSERT_TRUE(PlaceTagAdd("well", P(10, 0, 10)));
  ASSERT_TRUE(PlaceTagAdd("well", P(20, 0, 10)));
  ASSERT_TRUE(PlaceTagAdd("well", P(10, 0, 20)));
  ai::BehaviorWalkToPlace_c walk("well");
  std::vector<float> picks;
  for (int i = 0; i < 12; ++i) {
    // Each call looks the tag up anew and may land on another of its positions; no context is
    // needed for that.
    walk.SetPlaceName(nullptr, "well");
    // Folding x and z into one number makes the picks sortable: the three positions become 1010,
    // 2010 and 1020. If the smallest and largest differ, at least two positions were picked.
    picks.push_back(100.0f * walk.m_Place.m_Position.x + walk.m_Place.m_Position.z);
  }
  std::sort(picks.begin(), picks.end());
  EXPECT_NE(picks.front(), picks.back()) << "a tag of three positions gives more than one";
  const D3DXVECTOR4 kept = walk.m_Place.m_Position;
  NPC_c* walker = Character(1, P(4, 0, 4));
  ASSERT_TRUE(walk.Start(&walker->m_AIContext));
  // Start looks a tag up only while the place is still unknown. Picking again here could send the
  // walker somewhere other than the position already held.
  EXPECT_EQ(walk.m_Place.m_Position, kept) << "a known place is not picked again at the start";
  EXPECT_EQ(Goal(walker), kept);
  // An unknown tag refuses; a name no tag bears leaves the place zero.
  ai::BehaviorWalkToPlace_c nowhere("nowhere");
  EXPECT_FALSE(nowhere.Start(&walker->m_AIContext));
}

TEST_F(BehaviorWalking, TheHomeTagWaitsForItsRecordWhileOtherTagsAreLookedUpAtTheStart) {
  NPC_c* walker = Character(1, P(4, 0, 4));
  // Both behaviours are built before their tags are filed, so neither knows its place yet and only
  // Start or a record can supply one.
  ai::BehaviorWalkToPlace_c home("home_tag"), late("late");
  ASSERT_TRUE(PlaceTagAdd("home_tag", P(12, 0, 12)));
  ASSERT_TRUE(PlaceTagAdd("late", P(12, 0, 4)));
  EXPECT_FALSE(home.Start(&walker->m_AIContext)) << "the home tag is never looked up again";
  EXPECT_TRUE(late.Start(&walker->m_AIContext)) << "another tag filed later is found at the start";
  PlaceTagPick_t other;
  other.m_Current = P(8, 0, 8);
  // The name is one letter short of the tag, which shows that names are compared whole and a
  // matching beginning is not enough.
  other.m_szName = "home_ta";
  home.SetPlace(&walker->m_AIContext, &other);
  EXPECT_FALSE(home.Start(&walker->m_AIContext)) << "a record of another name is not taken";
  PlaceTagPick_t record;
  record.m_Current = P(8, 0, 8);
  record.m_szName = "home_tag";
  home.SetPlace(&walker->m_AIContext, &record);
  // The goal is the record's position (8, 8), not the (12, 12) filed under the same tag, so the
  // record is the source of the home place.
  ASSERT_TRUE(home.Start(&walker->m_AIContext));
  EXPECT_EQ(Goal(walker), P(8, 0, 8));
}

TEST_F(BehaviorWalking, AWalkEndsWithin2OfThePlaceAndIsAskedForAgainOutside) {
  ASSERT_TRUE(PlaceTagAdd("well", P(20, 0, 10)));
  NPC_c* walker = Character(1, P(4, 0, 10));
  ai::BehaviorWalkToPlace_c walk("well");
  AIContext* context = &walker->m_AIContext;
  ASSERT_TRUE(walk.Start(context));
  EXPECT_FALSE(Idle(walker));
  EXPECT_FALSE(walk.Update(0.1, context)) << "under way";
  // The controller is idle now, but 20 - 17.9 leaves 2.1, more than the arrival radius of 2.0.
  // Being idle is therefore not enough to finish, and the update orders the walk again.
  Arrive(walker, P(17.9f, 0, 10));
  EXPECT_FALSE(walk.Update(0.1, context)) << "2.1 away: the walk is asked for again";
  EXPECT_FALSE(Idle(walker));
  EXPECT_EQ(Goal(walker), P(20, 0, 10));
  Arrive(walker, P(18.1f, 0, 10));
  EXPECT_TRUE(walk.Update(0.1, context)) << "1.9 away with an idle controller";
  // Started within the arrival radius: started, no walk, done at the first update.
  walker->m_MoveCtl.m_fArrivalDistance = 2.5f;
  // The walker stands 1.9 from the place and the controller's own arrival distance is now 2.5, so
  // there is nothing to walk. Start must still answer true, or a behaviour begun at its goal would
  // count as failed.
  ASSERT_TRUE(walk.Start(context));
  EXPECT_TRUE(Idle(walker));
  EXPECT_TRUE(walk.Update(0.1, context));
  // A walk the controller cannot plan refuses the start (a place off the grid's free cells).
  NavGridFree();
  walker->m_MoveCtl.m_fArrivalDistance = kMoveArrivalDistance;
  walker->PlaceAt(P(4, 0, 10));
  // The walker is 16 away and the usual arrival distance is back, so a walk is needed; with the
  // navigation grid freed none can be planned.
  EXPECT_FALSE(walk.Start(context));
}

TEST_F(BehaviorWalking, TheWalkerWaitsForItsCompanion) {
  ASSERT_TRUE(PlaceTagAdd("well", P(20, 0, 10)));
  NPC_c* walker = Character(1, P(4, 0, 10));
  // Only z differs between the two, so their distance is 18.5 - 10 = 8.5, just over the limit of
  // 8.0.
  NPC_c* companion = Character(2, P(4, 0, 18.5f));
  ai::BehaviorWalkToPlaceWithCharacter_c walk("well", 8.0f);
  AIContext* context = &walker->m_AIContext;
  // Unlike the plain place walk, Start gives no order here; the walk waits for an update that
  // finds the companion near enough.
  ASSERT_TRUE(walk.Start(context));
  EXPECT_TRUE(Idle(walker)) << "the start walks nowhere";
  EXPECT_FALSE(walk.Update(0.1, context)) << "no companion selected";
  Select(walker, companion);
  EXPECT_FALSE(walk.Update(0.1, context));
  EXPECT_TRUE(Idle(walker)) << "8.5 away: it waits";
  companion->PlaceAt(P(4, 0, 17.9f));
  EXPECT_FALSE(walk.Update(0.1, context));
  EXPECT_FALSE(Idle(walker)) << "7.9 away: it walks on";
  EXPECT_EQ(Goal(walker), P(20, 0, 10));
  Arrive(walker, P(19, 0, 10));
  companion->PlaceAt(P(19, 0, 12));
  // Both conditions hold: the walker is 1 from the place and the companion 2 from the walker.
  EXPECT_TRUE(walk.Update(0.1, context));
}

class BehaviorRoad : public behaviortest::BehaviorTest {
 protected:
  // Adds a route with its nodes in the given order and returns its index. The points are checked
  // with EXPECT because gtest's ASSERT macros need a function returning void.
  int32_t Route(const char* name, std::vector<LandRoadCell_t> cells) {
    const int32_t route = LandRouteAdd(name);
    for (const LandRoadCell_t& cell : cells) EXPECT_TRUE(LandRouteAddPoint(route, cell));
    return route;
  }
  // Bit 0 of a cell's flags marks it as road; the other bits are kept.
  static void Road(int32_t x, int32_t z) { *LandCellFlagsPtr(x, z) |= 1; }
};

TEST_F(BehaviorRoad, ARouteIsFoundByNameAndWalkedFromItsNearestNode) {
  // Measured from (9, 9) to the cell centres, the nodes lie about 9.2, 6.7 and 13.2 away, so the
  // middle one is the nearest.
  Route("north", {{2, 2}, {10, 2}, {20, 2}});
  NPC_c* walker = Character(1, P(9, 0, 9));
  ai::BehaviorWalkOnRoad_c road("north");
  AIContext* context = &walker->m_AIContext;
  ASSERT_TRUE(road.Start(context));
  EXPECT_EQ(road.m_iStep, ai::ROAD_STEP_TO_ROAD);
  EXPECT_EQ(Goal(walker), ai::RouteNodePoint(10, 2));
  // Nodes are whole cells, and a walk aims at the cell's centre: 10 becomes 10.5 and 2 becomes
  // 2.5, with the height taken from the land there.
  EXPECT_FLOAT_EQ(ai::RouteNodePoint(10, 2).x, 10.5f);
  EXPECT_FLOAT_EQ(ai::RouteNodePoint(10, 2).z, 2.5f);
  EXPECT_FLOAT_EQ(ai::RouteNodePoint(10, 2).y, LandGetHeight(10.5f, 2.5f));
  // Off the road the walker goes to the nearest node again.
  Arrive(walker, P(10.5f, 0, 2.5f));
  // The walker stands on the node, but its cell is not marked as road yet. The step changes on the
  // road flag, not on reaching the node.
  EXPECT_FALSE(road.Update(0.1, context));
  EXPECT_EQ(road.m_iStep, ai::ROAD_STEP_TO_ROAD);
  // On the road: a node of the ring 5 to 64 away (4 is too near, 70 beyond the land's ring).
  Road(10, 2);
  Arrive(walker, P(10.5f, 0, 2.5f));
  EXPECT_FALSE(road.Update(0.1, context));
  EXPECT_EQ(road.m_iStep, ai::ROAD_STEP_ON_ROAD);
  EXPECT_EQ(Goal(walker), ai::RouteNodePoint(20, 2)) << "the only node of the ring (index 2)";
  EXPECT_FALSE(road.Update(0.1, context)) << "never finished while walking";
  EXPECT_TRUE(road.Stop(context));
  EXPECT_EQ(road.m_iStep, ai::ROAD_STEP_NONE);
  // The next behaviour cannot count on a standing character after a road walk; the home walk's
  // Stop, by contrast, halts the controller.
  EXPECT_FALSE(Idle(walker)) << "the stop leaves the walk running";
  EXPECT_TRUE(road.Update(0.1, context)) << "no step: finished";
  // The level's routes go with the level: a walk whose route went finishes, holding nothing.
  ASSERT_TRUE(road.Start(context));
  // The behaviour points into the level's route table, so once the table is cleared the update has
  // to drop the pointer before reading any node through it.
  LandRouteTableClear();
  EXPECT_TRUE(road.Update(0.1, context));
  EXPECT_EQ(road.m_pRoute, nullptr);
  // Start searches by name again, and the cleared table no longer has that name.
  EXPECT_FALSE(road.Start(context));
}

TEST_F(BehaviorRoad, TheRingPicksOnlyNodesStrictlyBetween5And64) {
  // Nodes at 4, 10 and 70 units (the land is 32 wide, so 70 lies off it and is never chosen).
  const int32_t route = Route("ring", {{0, 0}, {14, 10}, {20, 10}, {80, 10}});
  EXPECT_EQ(RouteRingNode(LandRouteAt(route), 64.0f, 5.0f, 10.0f, 10.0f), 2);
  NPC_c* walker = Character(1, P(10, 0, 10));
  ai::BehaviorWalkOnRoad_c road("ring");
  // The route is set directly and Start skipped, so that PickNext is tried by itself.
  road.m_pRoute = LandRouteAt(route);
  Road(10, 10);
  road.PickNext(walker);
  EXPECT_EQ(Goal(walker).x, 20.5f);
}

TEST_F(BehaviorRoad, OneNodeNoNodeAndNoRoute) {
  Route("one", {{12, 12}});
  Route("empty", {});
  NPC_c* walker = Character(1, P(12.5f, 0, 12.5f));
  AIContext* context = &walker->m_AIContext;
  ai::BehaviorWalkOnRoad_c one("one"), empty("empty"), missing("missing");
  ASSERT_TRUE(one.Start(context));
  Road(12, 12);
  // The walker is put back on its node each round, at distance 0, so the ring from 5 to 64 is
  // empty. The pick falls back to a drawn index, and the walk goes on without ever finishing.
  for (int i = 0; i < 3; ++i) {
    Arrive(walker, P(12.5f, 0, 12.5f));
    EXPECT_FALSE(one.Update(0.1, context));
    EXPECT_EQ(one.m_iStep, ai::ROAD_STEP_ON_ROAD);
    EXPECT_EQ(Goal(walker).x, 12.5f) << "the drawn index of one node is 0";
  }
  EXPECT_FALSE(empty.Start(context)) << "a route without nodes leads nowhere";
  EXPECT_FALSE(missing.Start(context));
  test::WarningCatcher warnings;
  EXPECT_FALSE(one.SetRoute(context, "missing"));
  EXPECT_EQ(warnings.Texts(), Errors_t{"BehaviorWalkOnRoad_c: no such route 'missing'"});
  // The lookup comes before the change: a wrong name gives a warning and false, and the walk keeps
  // a usable route.
  EXPECT_EQ(one.m_pRoute, LandRouteFind("one")) << "the old route stays";
  // A route found while running restarts the walk; the name stays the old one.
  Route("two", {{4, 4}});
  // The running flag is set by hand because the test calls the behaviour directly; with it set,
  // SetRoute must also send the walker to the new route.
  one.m_bRunning = 1;
  EXPECT_TRUE(one.SetRoute(context, "two"));
  EXPECT_EQ(one.m_pRoute, LandRouteFind("two"));
  // Only the pointer changes, so a later lookup by name would still ask for "one".
  EXPECT_EQ(one.m_szRouteName.Get(), std::string("one"));
  // Cell 4 of the new route has its centre at 4.5, so the walker was given a new goal and not only
  // a new route.
  EXPECT_EQ(Goal(walker).x, 4.5f);
}

TEST_F(BehaviorWalking, HomeIsWalkedToFromFarEnoughAndStoppedWithTheApproachForgotten) {
  NPC_c* walker = Character(1, P(4, 0, 10));
  walker->m_Home = P(8, 0, 10);
  AIContext* context = &walker->m_AIContext;
  // Home is 4 away. That lies within 5.0, so the first has no reason to walk, and outside 3.0, so
  // the second goes.
  ai::BehaviorGotoHomepoint_c near(5.0f), far(3.0f);
  EXPECT_FALSE(near.Start(context)) << "4.0 from home with distance 5.0";
  ASSERT_TRUE(far.Start(context));
  EXPECT_FALSE(far.Update(0.1, context));
  EXPECT_EQ(Goal(walker), walker->m_Home);
  EXPECT_EQ(walker->m_vApproachA, walker->m_Home);
  EXPECT_TRUE(far.Stop(context));
  EXPECT_TRUE(Idle(walker));
  // Stop clears the remembered approach point as well as halting the walk, so no old goal is left
  // behind in the character.
  EXPECT_EQ(walker->m_vApproachA, D3DXVECTOR4(0, 0, 0, 0));
  ASSERT_TRUE(far.Start(context));
  EXPECT_FALSE(far.Update(0.1, context));
  Arrive(walker, P(8, 0, 10));
  EXPECT_TRUE(far.Update(0.1, context)) << "the controller went idle at home";
}

TEST_F(BehaviorWalking, TheStreamedFormsComeBackAndBadNamesAndPositionsAreRefused) {
  ASSERT_TRUE(PlaceTagAdd("well", P(20, 0, 10)));
  ai::BehaviorWalkToPlace_c walk("well");
  ai::BehaviorWalkToPlaceWithCharacter_c together("well", 8.0f);
  // No tag has this position, so finding it again after reading proves that it came from the
  // stream and not from a new lookup of "well".
  together.m_Place.m_Position = P(3, 4, 5);
  ai::BehaviorWalkOnRoad_c road("north");
  // All three behaviours share one stream without separators and must be read back in the order
  // they were written.
  test::MemoryStream out;
  ASSERT_TRUE(walk.Serialize(&out));
  ASSERT_TRUE(together.Serialize(&out));
  ASSERT_TRUE(road.Serialize(&out));
  ai::BehaviorWalkToPlace_c walkBack("");
  ai::BehaviorWalkToPlaceWithCharacter_c togetherBack("", 8.0f);
  ai::BehaviorWalkOnRoad_c roadBack("");
  test::MemoryStream in(out.m_Bytes);
  ASSERT_TRUE(walkBack.Serialize(&in));
  ASSERT_TRUE(togetherBack.Serialize(&in));
  ASSERT_TRUE(roadBack.Serialize(&in));
  EXPECT_EQ(walkBack.m_szPlaceName.Get(), std::string("well"));
  EXPECT_EQ(walkBack.m_Place.m_Position, P(20, 0, 10));
  EXPECT_EQ(togetherBack.m_Place.m_Position, P(3, 4, 5));
  EXPECT_EQ(togetherBack.m_Place.m_szName.Get(), std::string("well"));
  EXPECT_EQ(roadBack.m_szRouteName.Get(), std::string("north"));
  // Reading ended exactly at the last byte, so each form reads as much as it writes.
  EXPECT_EQ(in.m_uCursor, in.m_Bytes.size());
  // A name of 32 bytes without an end is cut at the 32nd; a position that is no number fails.
  std::vector<uint8_t> bytes = out.m_Bytes;
  test::MemoryStream plain;
  ai::BehaviorWalkToPlace_c probe("");
  // The qualified call writes only the base class part. Its size is the offset of the place name
  // in the saved bytes, since the plain place walk was written first.
  ASSERT_TRUE(static_cast<ai::Behavior_c&>(probe).Behavior_c::Serialize(&plain));
  const size_t name = plain.m_Bytes.size();
  for (size_t i = 0; i < 32; ++i) bytes[name + i] = 'a';
  test::MemoryStream unterminated(bytes);
  ASSERT_TRUE(walkBack.Serialize(&unterminated));
  // The last of the 32 bytes becomes the terminator, which leaves 31 letters.
  EXPECT_EQ(std::string(walkBack.m_szPlaceName.Get()), std::string(31, 'a'));
  // Starting again from the good bytes restores the name, so the position alone is wrong in the
  // next reading.
  bytes = out.m_Bytes;
  const float nan = std::nanf("");
  // The position follows the 32 bytes of the name, so these four bytes are its x.
  std::memcpy(&bytes[name + 32], &nan, 4);
  test::MemoryStream notANumber(bytes);
  EXPECT_FALSE(walkBack.Serialize(&notANumber));
  // The failure is recorded in the stream too, so a caller that checks only the stream also
  // notices it.
  EXPECT_TRUE(notANumber.HasError());
}
}  // namespace
