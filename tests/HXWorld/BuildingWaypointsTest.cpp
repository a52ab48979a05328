// BuildingWaypointsTest.cpp -- a building's waypoint graph on small fixture graphs: the ring
// search and its ties, zones of a flag, the search toward a direction, flagged and random waypoints,
// blocking, the
// path costs and traces, and the set-up refusing bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/HXWorld/BuildingTestSupport.h"
#include "tests/HXWorld/WorldTestSupport.h"

using namespace buildingtest;

namespace {

// The cell is stated by hand and not worked out from the position, so a test must keep the two in
// step: x 6.5, z 5.5 belongs to column 6, row 5. Tests close their lists with an extra waypoint,
// because the last one is in no cell.
struct Way {
  int cell;  // row x 16 + column of the 1 x 1 cells of the fixture's 16 x 16 box
  float x, y, z;
  uint32_t flags = 0;
};
using Links = std::vector<std::pair<int, int>>;

// Buildings come from NewBuilding, so the base fixture releases them and the tests can drop the
// pointers that Graph and Chain return.
class BuildingWaypointsTest : public BuildingTest {
 protected:
  // The graph as a building script gives it: the box, every cell's group in order with its
  // waypoints, then the links. The building stands unplaced, so its frame is the world's.
  TesselBuildingInfo_c* Graph(const std::vector<Way>& ways, const Links& links = {}) {
    // A 16 x 16 floor over 16 x 16 cells makes each cell 1 x 1, so a ring number in the tests is
    // simply a count of columns or rows.
    TesselBuildingInfo_c* building = NewBuilding(Box(0, 0, 0, 16, 4, 16));
    EXPECT_TRUE(building->StartWays(int32_t(ways.size())));
    building->SetWaysBox(P(0, 0, 0), P(16, 4, 16));
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // Waypoints are numbered in the order they are added, which is by cell and only then by list
    // order. A list must therefore run in ascending cell order for its positions to be the indices
    // the links and expectations use. Cells without waypoints still get their group.
    for (int cell = 0; cell < 256; ++cell) {
      EXPECT_TRUE(building->SetWaysGroup(cell));
      for (const Way& way : ways)
        if (way.cell == cell) {
          EXPECT_TRUE(building->AddWaypoint(P(way.x, way.y, way.z), way.flags, identity));
        }
    }
    EXPECT_TRUE(building->StartWayLinks(int32_t(links.size())));
    // Links of one source must stand together in the list: a waypoint keeps only the position of
    // its first link, and its run goes on from there to an end mark.
    for (const auto& [from, to] : links) EXPECT_TRUE(building->AddWayLink(from, to));
    building->EndWays();
    return building;
  }
  // A chain of waypoints along x, linked both ways, in no cell.
  TesselBuildingInfo_c* Chain(int count) {
    TesselBuildingInfo_c* building = NewBuilding(Box(0, 0, 0, 16, 4, 16));
    EXPECT_TRUE(building->StartWays(count));
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // Starting at 1 keeps the chain off the map's edge, where waypoints at 0.5 start blocked and
    // could not be reached as a goal. No group is opened, since the path functions need only the
    // links.
    for (int i = 0; i < count; ++i) building->AddWaypoint(P(1 + i * 0.01f, 1, 1), 0, identity);
    // The chain adds 2 x count - 2 links, because its two ends have one neighbour each, so this
    // leaves two spare.
    building->StartWayLinks(2 * count);
    for (int i = 0; i < count; ++i) {
      if (i > 0) building->AddWayLink(i, i - 1);
      if (i + 1 < count) building->AddWayLink(i, i + 1);
    }
    building->EndWays();
    return building;
  }
  // Columns run along x and rows along z: Cell(3, 5) is 5 x 16 + 3 = 83.
  static constexpr int Cell(int column, int row) { return row * 16 + column; }
};

TEST_F(BuildingWaypointsTest, TheNearestComesFromTheFirstRingThatHoldsOneTiesToTheFirstMet) {
  TesselBuildingInfo_c* b = Graph({
      {Cell(3, 5), 3.01f, 1, 5.5f},     // 0: ring 2, 2.98 from (5.99, 1, 5.5)
      {Cell(6, 5), 6.5f, 1, 5.5f},      // 1: block cell (1, 0)
      {Cell(8, 5), 8.01f, 1, 5.5f},     // 2: ring 3, nearer than 0 from (5.99, 1, 5.5)
      {Cell(5, 6), 5.5f, 1, 6.5f},      // 3: block cell (0, 1), as far from (5.5, 1, 5.5) as 1
      {Cell(12, 12), 12.5f, 1, 12.5f},  // 4: the last waypoint: in no cell
  });
  EXPECT_EQ(b->FindWaypointNear(false, false, P(5.5f, 1, 5.5f)), 3) << "cell (0, 1) is met before (1, 0)";
  // Waypoint 1 is now 0.9 away and 3 about 1.005, so the order of the cells no longer decides.
  EXPECT_EQ(b->FindWaypointNear(false, false, P(5.6f, 1, 5.5f)), 1) << "strictly nearer wins";
  // Mode 0 blocks. With 1 and 3 out of the way, a search that skips blocked waypoints has to leave
  // the inner cells.
  b->BlockWaypointsBySphere(P(6.5f, 1, 5.5f), 0.1f, 0);
  b->BlockWaypointsBySphere(P(5.5f, 1, 6.5f), 0.1f, 0);
  EXPECT_EQ(b->FindWaypointNear(false, false, P(5.99f, 1, 5.5f)), 1) << "blocked ones count unless skipped";
  // Waypoint 2 is only 2.02 away against 2.98 for 0, yet 0 wins because the search stops after the
  // first ring with a hit.
  EXPECT_EQ(b->FindWaypointNear(true, false, P(5.99f, 1, 5.5f)), 0)
      << "ring 2 ends it before the nearer ring 3";
  EXPECT_EQ(b->FindWaypointNear(true, false, P(-40, 1, 5.5f)), 0)
      << "a point outside searches from the border";
  // Waypoint 4 lies exactly on the point and is still not found. 1, 2 and 3 are all in ring 7, and
  // 2 is the nearest of them.
  EXPECT_EQ(b->FindWaypointNear(false, false, P(12.5f, 1, 12.5f)), 2) << "the last waypoint is in no cell";

  int32_t column = -1, row = -1;
  // Each axis is clamped on its own: -3 goes to column 0 and 99 to row 15.
  b->GetWaypointCell(P(-3, 0, 99), &column, &row);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(row, 15);
  b->GetWaypointCell(P(NAN, 0, INFINITY), &column, &row);  // NaN on every axis through the matrix
  EXPECT_EQ(column, 0);
  EXPECT_EQ(row, 0);

  TesselBuildingInfo_c* bare = NewBuilding();  // no box: cells of size 0
  // 5 / 0 is infinity, which is clamped to the last column, while the NaN of 0 / 0 below ends in
  // column 0.
  bare->GetWaypointCell(P(5, 0, 5), &column, &row);
  EXPECT_EQ(column, 15);
  bare->GetWaypointCell(P(0, 0, 0), &column, &row);  // 0 / 0
  EXPECT_EQ(column, 0);
  EXPECT_EQ(bare->FindWaypointNear(false, false, P(5, 0, 5)), -1);
  EXPECT_EQ(bare->FindWaypointToward(false, P(5, 0, 5), P(1, 0, 0)), -1);
}

// A waypoint matches when it shares at least one bit with the mask, so waypoint 1 with flags 3
// answers to both 1 and 2.
TEST_F(BuildingWaypointsTest, AZoneIsTheNearestWaypointSharingTheMaskOccupiedOnesSkippedWhenAsked) {
  TesselBuildingInfo_c* b = Graph({
      {Cell(5, 5), 5.5f, 1, 5.5f, 2},   // 0: at the point, another kind of zone
      {Cell(6, 5), 6.5f, 1, 5.5f, 3},   // 1: next cell, both kinds
      {Cell(9, 5), 9.5f, 1, 5.5f, 1},   // 2: ring 4
      {Cell(12, 12), 12.5f, 1, 12.5f},  // 3: the last waypoint: in no cell
  });
  const D3DXVECTOR4 at = P(5.5f, 1, 5.5f);
  EXPECT_EQ(b->FindZoneNear(at, 2, false), 0);
  EXPECT_EQ(b->FindZoneNear(at, 1, false), 1);
  EXPECT_EQ(b->FindZoneNear(at, 4, false), -1);
  b->BlockWaypointsBySphere(P(6.5f, 1, 5.5f), 0.1f, 0);
  EXPECT_EQ(b->FindZoneNear(at, 1, false), 1) << "occupied ones count unless skipped";
  // With 1 blocked, the search has to go on to ring 4; 0 is nearer but lacks the bit.
  EXPECT_EQ(b->FindZoneNear(at, 1, true), 2);
  EXPECT_EQ(NewBuilding()->FindZoneNear(at, 1, false), -1);
}

// Two searches work together here: one finds the nearest waypoint, the other scores by distance
// and direction. The second result is returned only if the nearest waypoint has a link to it;
// otherwise the nearest is the answer.
TEST_F(BuildingWaypointsTest, TowardTakesTheDirectionalPickOnlyWhenTheNearestLinksToIt) {
  const D3DXVECTOR4 ahead(1, 0, 0, 0), back(-1, 0, 0, 0);
  // 0 is the nearest to (5.5, 1, 5.5) and behind it, 1 is ahead: 1 scores 1, 0 scores 0.2 x 9.
  const std::vector<Way> ways = {
      {Cell(5, 5), 5.3f, 1, 5.5f}, {Cell(6, 5), 6.5f, 1, 5.5f}, {Cell(9, 9), 9.5f, 1, 9.5f}};
  // The score of 1 for waypoint 1 beats 1.8 for waypoint 0, and the link 0 to 1 lets the pick
  // through. Links are one way, so the reversed link in the next check does not.
  EXPECT_EQ(Graph(ways, {{0, 1}})->FindWaypointToward(false, P(5.5f, 1, 5.5f), ahead), 1);
  EXPECT_EQ(Graph(ways, {{1, 0}})->FindWaypointToward(false, P(5.5f, 1, 5.5f), ahead), 0)
      << "the pick is not in the nearest's links";

  // On a waypoint: it is the nearest but never the directional pick.
  TesselBuildingInfo_c* b = Graph({{Cell(4, 5), 4.5f, 1, 5.5f},
                                   {Cell(5, 5), 5.5f, 1, 5.5f},
                                   {Cell(6, 5), 6.5f, 1, 5.5f},
                                   {Cell(9, 9), 9.5f, 1, 9.5f}},
                                  {{1, 2}});
  EXPECT_EQ(b->FindWaypointNear(false, false, P(5.5f, 1, 5.5f)), 1);
  EXPECT_EQ(b->FindWaypointToward(false, P(5.5f, 1, 5.5f), ahead), 2);
  EXPECT_EQ(b->FindWaypointToward(false, P(5.5f, 1, 5.5f), back), 1) << "0 is picked but not linked";
  b->BlockWaypointsBySphere(P(5.5f, 1, 5.5f), 0.1f, 0);
  // 0 and 2 are both 1 away. Had 0 been taken as the nearest, the answer would be 0, as it has no
  // link to 2.
  EXPECT_EQ(b->FindWaypointToward(true, P(5.5f, 1, 5.5f), ahead), 2) << "1 skipped: 2 is the nearest";
}

TEST_F(BuildingWaypointsTest, FlaggedWaypointsAreTheFirst64InTheUnionOfAllFlags) {
  std::vector<Way> ways;
  // Fills rows 0 to 3 so that index and cell number agree: rows 0 and 1 carry flag 1, rows 2 and 3
  // flag 2.
  for (int i = 0; i < 64; ++i)
    ways.push_back({Cell(i % 16, i / 16), 0.5f + i % 16, 1, 0.5f + i / 16, i < 32 ? 1u : 2u});
  ways.push_back({Cell(8, 8), 8.5f, 1, 8.5f, 4u});  // the 65th
  ways.push_back({Cell(9, 9), 9.5f, 1, 9.5f, 0u});
  TesselBuildingInfo_c* b = Graph(ways);
  // 1 | 2 | 4 = 7: the 65th waypoint adds its flag to the union although the list has no room for
  // it.
  EXPECT_EQ(b->GetWaypointFlagUnion(), 7u);
  EXPECT_EQ(b->FindNearestFlaggedWaypoint(4, false, P(8.5f, 1, 8.5f)), -1) << "the 65th is not listed";
  EXPECT_EQ(b->FindNearestFlaggedWaypoint(8, false, P(8.5f, 1, 8.5f)), -1);
  // Straight up column 8, the nearest row with flag 2 is row 3, 3 x 16 + 8 = 56; with flag 1 it is
  // row 1, 16 + 8 = 24.
  EXPECT_EQ(b->FindNearestFlaggedWaypoint(2, false, P(8.5f, 1, 8.5f)), 56);
  EXPECT_EQ(b->FindNearestFlaggedWaypoint(1, false, P(8.5f, 1, 8.5f)), 24);
  EXPECT_EQ(b->FindNearestFlaggedWaypoint(3, false, P(8.5f, 1, 1.5f)), 24);
  EXPECT_EQ(b->FindWaypointNear(false, false, P(8.6f, 1, 8.5f)), 64);
  EXPECT_EQ(b->FindWaypointNear(false, true, P(8.6f, 1, 8.5f)), -1) << "every waypoint in a cell is flagged";
  // Waypoints at 0.5 are at the edge of the map, blocked from the start.
  EXPECT_EQ(b->GetWaypoint(0)->m_iBlockCount, 1);
  // Row 0 and column 0 lie at 0.5 and are blocked, so the nearest free one is at (1.5, 1.5), index
  // 16 + 1 = 17.
  EXPECT_EQ(b->FindNearestFlaggedWaypoint(1, true, P(0, 1, 0)), 17);
}

// The index is drawn from count - 1 values, so two waypoints can give only 0. A single waypoint is
// a case of its own and gives 0 without a draw.
TEST_F(BuildingWaypointsTest, RandomPicksNeverTakeTheLastWaypoint) {
  std::vector<Way> two = {{Cell(3, 3), 3.5f, 1, 3.5f}, {Cell(4, 4), 4.5f, 1, 4.5f}};
  TesselBuildingInfo_c* b = Graph(two);
  uint32_t seed = 7;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(b->PickRandomWaypoint(&seed, true, true), 0);
  // Replays five steps of the generator, wrapping at 32 bits, to show that a pick accepted at the
  // first try moves the seed exactly once.
  EXPECT_EQ(seed, [] {
    uint32_t s = 7;
    for (int i = 0; i < 5; ++i) s = s * 1664525u + 1013904223u;
    return s;
  }());
  b->BlockWaypointsBySphere(P(3.5f, 1, 3.5f), 0.5f, 0);
  EXPECT_EQ(b->PickRandomWaypoint(&seed, true, false), -1) << "256 tries of index 0";
  EXPECT_EQ(b->PickRandomWaypoint(&seed, false, false), 0);

  TesselBuildingInfo_c* one = Graph({{Cell(3, 3), 3.5f, 1, 3.5f, 1u}});
  seed = 7;
  EXPECT_EQ(one->PickRandomWaypoint(&seed, false, false), 0);
  EXPECT_EQ(seed, 7u) << "one waypoint: no step of the seed";
  // The only waypoint is flagged, and the last argument leaves flagged ones out.
  EXPECT_EQ(one->PickRandomWaypoint(&seed, false, true), -1);

  std::vector<Way> many;
  for (int i = 0; i < 10; ++i) many.push_back({Cell(i, 2), 0.5f + i, 1, 2.5f});
  TesselBuildingInfo_c* ten = Graph(many);
  seed = 1;
  for (int i = 0; i < 200; ++i) {
    const int32_t pick = ten->PickRandomWaypoint(&seed, false, false);
    EXPECT_GE(pick, 0);
    EXPECT_LT(pick, 9);
  }
}

// Blocks are counted, not switched: two blocks and one unblock leave 2 - 1 = 1, so overlapping
// obstacles can come and go independently.
TEST_F(BuildingWaypointsTest, BlockingTwiceAndUnblockingOnceLeavesTheWaypointBlocked) {
  TesselBuildingInfo_c* b =
      Graph({{Cell(3, 3), 3.5f, 1, 3.5f}, {Cell(6, 3), 6.5f, 1, 3.5f}, {Cell(9, 9), 9.5f, 1, 9.5f}});
  // The waypoint is at z 3.5 and the centre at z 4.5, a distance of exactly the radius.
  b->BlockWaypointsBySphere(P(3.5f, 1, 4.5f), 1.0f, 0);  // the border of the sphere counts
  b->BlockWaypointsBySphere(P(3.5f, 1, 4.5f), 1.0f, 0);
  b->BlockWaypointsBySphere(P(3.5f, 1, 4.5f), 1.0f, 1);
  b->BlockWaypointsBySphere(P(3.5f, 1, 4.5f), 1.0f, 2);  // no such mode
  EXPECT_EQ(b->GetWaypoint(0)->m_iBlockCount, 1);
  EXPECT_EQ(b->GetWaypoint(1)->m_iBlockCount, 0);
  EXPECT_EQ(b->FindWaypointNear(true, false, P(3.5f, 1, 3.5f)), 1);

  // A crate over the second waypoint blocks it through its mesh box (1 x 1 x 1 on the floor).
  SceneStaticMesh_c* crate = SceneMeshCreate("crate.msh", 0, nullptr);
  ASSERT_NE(crate, nullptr);
  // The crate then covers x 5.7 to 6.7, y 0 to 1 and z 2.8 to 3.8. Waypoint 1 is inside with its
  // height on the top face; waypoint 0 at x 3.5 is well outside.
  crate->SetTransform(Translation(6.2f, 0.5f, 3.3f));
  b->BlockWaypointsByMesh(crate, 0);
  EXPECT_EQ(b->GetWaypoint(1)->m_iBlockCount, 1);
  EXPECT_EQ(b->GetWaypoint(0)->m_iBlockCount, 1);
  b->BlockWaypointsByMesh(crate, 1);
  EXPECT_EQ(b->GetWaypoint(1)->m_iBlockCount, 0);
  b->BlockWaypointsByMesh(nullptr, 0);
  crate->Release();
}

// Costs are computed from start to goal first, then the trace walks from the goal back over each
// waypoint's own links. A route can thus be traced only where links lead back.
TEST_F(BuildingWaypointsTest, PathCostsAndTracesFollowTheLinks) {
  // 0 - 1 - 2 - 3 both ways along x; 0 -> 4 -> 3 one way; 0 -> 5, a dead end; 6 is the last.
  const std::vector<Way> ways = {
      {Cell(1, 1), 1.5f, 1, 1.5f}, {Cell(2, 1), 2.5f, 1, 1.5f}, {Cell(3, 1), 3.5f, 1, 1.5f},
      {Cell(4, 1), 4.5f, 1, 1.5f}, {Cell(2, 3), 2.5f, 1, 3.5f}, {Cell(1, 4), 1.5f, 1, 4.5f},
      {Cell(9, 9), 9.5f, 1, 9.5f},
  };
  // Target 3000 names no waypoint. AddWayLink accepts it, and the cost search has to get past it.
  const Links links = {{0, 1}, {0, 4}, {0, 5}, {1, 0}, {1, 2}, {2, 1}, {2, 3}, {3, 2}, {4, 3}, {4, 3000}};
  TesselBuildingInfo_c* b = Graph(ways, links);
  worldtest::Warnings warnings;
  BuildingPath_t path;
  ASSERT_TRUE(b->ComputePathCosts(0, 3));
  ASSERT_TRUE(b->TracePathBack(0, 3, &path));
  // The steps run backwards and leave out the goal: 2, 1, 0. Waypoint 3 has no link to 4, so the
  // trace cannot take the way through 4.
  ASSERT_EQ(path.m_uLength, 3u);
  EXPECT_EQ(path.m_auSteps[0], 2);
  EXPECT_EQ(path.m_auSteps[1], 1);
  EXPECT_EQ(path.m_auSteps[2], 0) << "the start ends the path";

  ASSERT_TRUE(b->ComputePathCosts(0, 1));
  ASSERT_TRUE(b->TracePathBack(0, 1, &path));
  ASSERT_EQ(path.m_uLength, 1u);
  EXPECT_EQ(path.m_auSteps[0], 0);

  EXPECT_FALSE(b->ComputePathCosts(2, 2));
  EXPECT_FALSE(b->ComputePathCosts(5, 0)) << "a dead end leads nowhere";
  EXPECT_TRUE(warnings.Texts().empty());

  // The link 0 to 5 is enough for the costs, so this succeeds and only the trace fails.
  ASSERT_TRUE(b->ComputePathCosts(0, 5));
  EXPECT_FALSE(b->TracePathBack(0, 5, &path)) << "nothing leads back from the dead end";
  ASSERT_EQ(warnings.Texts().size(), 1u);
  EXPECT_EQ(warnings.Texts()[0], "Building_PathBackward: No way");

  b->BlockWaypointsBySphere(P(4.5f, 1, 1.5f), 0.1f, 0);
  EXPECT_FALSE(b->ComputePathCosts(0, 3)) << "a blocked goal is never reached";
  b->BlockWaypointsBySphere(P(1.5f, 1, 1.5f), 0.1f, 0);
  // Mode 1 lifts the goal's block, leaving the start's as the only one in the next check.
  b->BlockWaypointsBySphere(P(4.5f, 1, 1.5f), 0.1f, 1);
  EXPECT_TRUE(b->ComputePathCosts(0, 3)) << "the start's own block is not looked at";
  // The graph has waypoints 0 to 6, so 7 is the first index past the end.
  EXPECT_FALSE(b->ComputePathCosts(0, 7));
  EXPECT_FALSE(b->ComputePathCosts(-1, 3));
}

TEST_F(BuildingWaypointsTest, ATraceOfMoreThan256StepsStopsWithAWarning) {
  TesselBuildingInfo_c* b = Chain(258);
  worldtest::Warnings warnings;
  BuildingPath_t path;
  // The trace from 257 would need the 257 steps 256 to 0. The path holds 256, so it ends at 1,
  // without the start, and the trace still returns true.
  ASSERT_TRUE(b->ComputePathCosts(0, 257));
  EXPECT_TRUE(b->TracePathBack(0, 257, &path));
  ASSERT_EQ(path.m_uLength, 256u);
  EXPECT_EQ(path.m_auSteps[0], 256);
  EXPECT_EQ(path.m_auSteps[255], 1);
  ASSERT_EQ(warnings.Texts().size(), 1u);
  EXPECT_EQ(warnings.Texts()[0], "Building_PathBackward: Overflow");

  // The longest chain a building accepts: the cost search must still get from one end to the
  // other.
  TesselBuildingInfo_c* full = Chain(TesselBuildingInfo_c::kMaxWaypoints);
  EXPECT_TRUE(full->ComputePathCosts(0, TesselBuildingInfo_c::kMaxWaypoints - 1));
}

TEST_F(BuildingWaypointsTest, TheSetUpRefusesBadInputWithAWarningAndWritesNothing) {
  worldtest::Warnings warnings;
  TesselBuildingInfo_c* b = NewBuilding();
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  size_t expected = 0;
  // Each refusal must return false and add exactly one warning. The count runs on through the
  // test, so a warning from an accepted call in between would fail the next refusal.
  auto refused = [&](bool result, const char* what) {
    EXPECT_FALSE(result) << what;
    EXPECT_EQ(warnings.Texts().size(), ++expected) << what;
  };
  refused(b->StartWays(0), "no waypoints");
  refused(b->StartWays(3073), "more than the cost table");
  refused(b->SetWaysGroup(0), "a group before the waypoints");
  refused(b->AddWaypoint(P(1, 1, 1), 0, identity), "a waypoint before the waypoints");
  refused(b->StartWayLinks(4), "links before the waypoints");
  EXPECT_EQ(b->GetWaypointCount(), 0);

  ASSERT_TRUE(b->StartWays(2));
  refused(b->SetWaysGroup(-1), "a cell below 0");
  refused(b->SetWaysGroup(256), "a cell past 255");
  refused(b->AddWayLink(0, 1), "a link before the links start");
  // 0xFFFF stands for no links, and the waypoints exist with it as soon as StartWays has run.
  EXPECT_EQ(b->GetWaypoint(0)->m_iFirstLink, 0xFFFF);
  EXPECT_TRUE(b->AddWaypoint(P(1, 1, 1), 0, identity));
  EXPECT_TRUE(b->AddWaypoint(P(2, 1, 1), 0, identity));
  refused(b->AddWaypoint(P(3, 1, 1), 0, identity), "a waypoint past the count");
  EXPECT_EQ(b->GetWaypoint(2), nullptr);

  refused(b->StartWayLinks(-1), "a negative link count");
  // The waypoint count is added to the link count, so this total no longer fits link positions of
  // 16 bits.
  refused(b->StartWayLinks(0xFFFF), "link positions past 16 bits");
  ASSERT_TRUE(b->StartWayLinks(1));  // room for 1 + 2
  refused(b->AddWayLink(2, 0), "a source past the count");
  refused(b->AddWayLink(0, 0xFFFF), "a target that would end the run");
  EXPECT_TRUE(b->AddWayLink(0, 1));
  EXPECT_TRUE(b->AddWayLink(1, 0));
  refused(b->AddWayLink(1, 1), "past the links allocated");
  b->EndWays();
  EXPECT_EQ(b->GetWaypoint(0)->m_iFirstLink, 0);
  // Position 0 holds the link of waypoint 0 and position 1 the end of its run, so the run of
  // waypoint 1 starts at 2.
  EXPECT_EQ(b->GetWaypoint(1)->m_iFirstLink, 2);
  EXPECT_TRUE(b->ComputePathCosts(0, 1));
}

// The edge is half a cell wide and measured in world coordinates, after the placement. In this
// world x is free strictly between 0.5 and 31.5, and z strictly between 0.5 and 47.5.
TEST_F(BuildingWaypointsTest, WaypointsAtTheWorldsEdgeStartBlocked) {
  TesselObjectClass_LandObject_c land(0, &g_SceneObjectClasses);
  auto* world = new TesselWorld_c(2, 3);  // 32 x 48 cells
  SetCurrentTesselWorld(world, false);
  world->Release();
  TesselBuildingInfo_c* b = NewBuilding();
  ASSERT_TRUE(b->StartWays(8));
  const D3DXMATRIX placement = Translation(10, 0, 20);
  // With 10 added, these x values become 0.5, 0.51, 31.49 and 31.5; the last four of zs, with 20
  // added, become 0.5, 0.51, 47.49 and 47.5. The other coordinate stays mid-map so that one edge
  // is tested at a time.
  const float xs[8] = {-9.5f, -9.49f, 21.49f, 21.5f, 5, 5, 5, 5};
  const float zs[8] = {5, 5, 5, 5, -19.5f, -19.49f, 27.49f, 27.5f};
  const int blocked[8] = {1, 0, 0, 1, 1, 0, 0, 1};
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(b->AddWaypoint(P(xs[i], 1, zs[i]), 0, placement));
    EXPECT_EQ(b->GetWaypoint(i)->m_iBlockCount, blocked[i]) << i;
  }
  EXPECT_FLOAT_EQ(b->GetWaypoint(0)->m_vPosition.x, 0.5f) << "carried by the placement";
  // Clears the current world before the land class on the stack goes out of scope, and leaves none
  // for the following tests.
  SetCurrentTesselWorld(nullptr, false);
}

}  // namespace
