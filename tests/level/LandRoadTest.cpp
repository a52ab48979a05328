// LandRoadTest.cpp -- the road network on a small map: points and their guards, the spanning links,
// the centre line, the brush, the bands and end caps, closing a link, routes and the nearest link.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>

#include "core/ConsoleCommand.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "level/LandRegion.h"
#include "level/LandRoad.h"
#include "tests/level/LandFixture.h"

namespace {

// Resetting first lets one argument object be filled several times. Only the numbers are added,
// with no name in front, so the first value is the first argument the command reads.
void Fill(ConArgs_c& args, std::initializer_list<float> values) {
  args.Reset();
  for (float v : values) args.AddFloat(v);
}

// The network, the route table, the random generator and the current region are globals shared by
// the tests, so the fixture puts them in a known state before each test and empties the two tables
// again afterwards. A test opens a link, adds points, then finishes the link, which draws into the
// cell flags that the helpers read.
class LandRoad : public test::LandTest {
 protected:
  void SetUp() override {
    LandTest::SetUp();
    ASSERT_TRUE(ConsoleExecuteLine("landscape_main 64 64 4 4 \"\""));
    LandRoadNetworkReset();
    LandRouteTableClear();
    // A fixed seed makes scattered points come out the same on every run.
    g_LandRandom.SetSeed(1234);
    g_LandRegion.m_iCentreX = g_LandRegion.m_iCentreZ = 0;  // points are cells of the map
  }
  void TearDown() override {
    LandRoadNetworkReset();
    LandRouteTableClear();
    LandTest::TearDown();
  }

  // Opens a link: width, spacing, scatter, bands on, band method, eight neighbours; noise scales
  // 0.5, threshold 0, direction thresholds 0.
  void OpenLink(float width, float spacing, float scatter, float edges, float method = 0.0f,
                float eight = 0.0f) {
    // Setup keeps the values in the link's own m_Property; Exec then makes the link the current
    // one. Points are refused until that has happened, so a test calls this before
    // LandRoadPointAdd.
    ConArgs_c args;
    Fill(args, {width, spacing, scatter, edges, method, eight, 0.5f, 0.5f, 0.0f, 0, 0, 0, 0, 0, 0, 0, 0});
    m_Link.Setup(args);
    m_Link.Exec();
  }
  static uint8_t Flags(int32_t x, int32_t z) { return LandCellGetFlags(x, z); }
  static int32_t Band(int32_t x, int32_t z) { return LandRoadBand(Flags(x, z)); }
  // Tests the bit of the link being drawn only: once LandRoadNetworkFinish has closed a road, this
  // returns false for its cells.
  static bool Road(int32_t x, int32_t z) { return (Flags(x, z) & kLandRoadCurrentBit) != 0; }
  static void ClearFlags() {
    for (int32_t z = 0; z < 64; ++z)
      for (int32_t x = 0; x < 64; ++x) *LandCellFlagsPtr(x, z) = 0;
  }
  // Blocks the navigation grid under the land cells of the rectangle (inclusive).
  static void Block(int32_t x0, int32_t z0, int32_t x1, int32_t z1) {
    // A land cell covers 4 by 4 navigation cells, and the last land cell is included. For 19 .. 21
    // the loop runs from 76 up to 87, since 4 * 21 + 4 = 88 is excluded.
    for (int32_t z = 4 * z0; z < 4 * z1 + 4; ++z)
      for (int32_t x = 4 * x0; x < 4 * x1 + 4; ++x) *NavGridCell(x, z) = kNavCellBlocked;
  }
  bool HasWarning(const std::string& part) const {
    for (const std::string& w : Warnings())
      if (w.find(part) != std::string::npos) return true;
    return false;
  }

  // Setup leaves g_pLastRoadLink pointing at the link, and some tests adjust it and run Exec again
  // later, so the link is a member and not a local of OpenLink.
  LandRoadLink_c m_Link;
};

TEST_F(LandRoad, TheFlagsUnderAGroundPointAreThoseOfTheCellHoldingIt) {
  ClearFlags();
  *LandCellFlagsPtr(10, 20) = kLandRoadClosedBit;
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    float x, z;
    uint8_t flags;
  };
  // The flagged cell holds x from 10 up to but not including 11, and z from 20 up to 21, so 10.99
  // still finds it while 9.99 and z = 21 miss. 3e9 is beyond the largest int32_t, 2147483647;
  // converting it, a NaN or an infinity to an integer is undefined in C++, so these rows need a
  // range check ahead of the conversion.
  const Case cases[] = {
      {10.0f, 20.0f, kLandRoadClosedBit},
      {10.99f, 20.5f, kLandRoadClosedBit},
      {9.99f, 20.0f, 0},
      {10.0f, 21.0f, 0},
      {-0.5f, 0.0f, 0},
      {64.0f, 1.0f, 0},
      {nan, 20.0f, 0},
      {10.0f, inf, 0},
      {3e9f, 20.0f, 0},
      {-3e9f, -3e9f, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(LandCellFlags(c.x, c.z), c.flags) << c.x << ", " << c.z;
  ClearFlags();
}

TEST_F(LandRoad, APointBeforeAnyLinkIsDroppedWithTheError) {
  EXPECT_FALSE(LandRoadPointAdd(10, 10, 0));
  EXPECT_TRUE(HasWarning("Landscape error: Road link must be first (10, 10) [LandRoadPointAdd]"));
  EXPECT_EQ(LandRoadPointCount(), 0);
  OpenLink(0, 16, 0, 0);  // a width of 0 opens nothing either
  EXPECT_FALSE(LandRoadPointAdd(10, 10, 0));
}

TEST_F(LandRoad, PointsAreClampedMovedToAFreeSpotAndNeverTwiceInALink) {
  OpenLink(1, 16, 0, 0);
  EXPECT_TRUE(LandRoadPointAdd(-5, 500, 0));
  EXPECT_EQ(LandRoadLastPoint(), (LandRoadCell_t{1, 62})) << "clamped to 1 .. size - 2";
  // The comparison is with the cell as stored, so (1, 62) repeats the point that was asked for as
  // (-5, 500).
  EXPECT_FALSE(LandRoadPointAdd(1, 62, 0)) << "the link has that point";
  Block(19, 19, 21, 21);  // (20, 20) and its eight neighbours are blocked
  // Spot (18, 22) still touches the blocked cell (19, 21). The neighbours of (17, 23) span 16 ..
  // 18 by 22 .. 24, which lies wholly outside the block.
  ASSERT_TRUE(LandRoadPointAdd(20, 20, 0));
  // Every spot of radius 1 and 2 has a blocked neighbour; radius 3 starts at (x - 3, z + 3).
  EXPECT_EQ(LandRoadLastPoint(), (LandRoadCell_t{17, 23}));
  Block(0, 0, 63, 63);
  EXPECT_FALSE(LandRoadPointAdd(40, 40, 0)) << "no free spot within 32 cells";
  // The two are (1, 62) and (17, 23): neither the repeat nor the failed search leaves an entry.
  EXPECT_EQ(LandRoadPointCount(), 2);
  EXPECT_TRUE(Warnings().empty()) << "the silent drops say nothing";
}

TEST_F(LandRoad, AScatteredPointDrawsTheSecondCoordinateFirstAndScatterOneDrawsNothing) {
  OpenLink(1, 16, 0, 0);
  // This copy is advanced by the test's own draws below. Comparing it with the generator at the
  // end therefore checks how many draws were made as well as their values.
  uint32_t state = g_LandRandom.GetSeed();
  ASSERT_TRUE(LandRoadPointAdd(30, 30, 1));
  EXPECT_EQ(g_LandRandom.GetSeed(), state) << "radius 0: nothing drawn";
  // Radius 5: repeat pairs in [-5, 5) until inside the disc, z drawn before x.
  int32_t dx, dz;
  // Pairs outside the disc are thrown away whole: (-5, -5) gives 50 and is drawn again, (3, 4)
  // gives 25 and is kept. Both coordinates are redrawn each time, so swapping the two lines below
  // would mirror the expected point.
  do {
    dz = static_cast<int32_t>(RandomLcgRange(&state, static_cast<uint32_t>(-5), 5u));
    dx = static_cast<int32_t>(RandomLcgRange(&state, static_cast<uint32_t>(-5), 5u));
  } while (dx * dx + dz * dz > 25);
  ASSERT_TRUE(LandRoadPointAdd(40, 40, 10));
  EXPECT_EQ(LandRoadLastPoint(), (LandRoadCell_t{40 + dx, 40 + dz}));
  EXPECT_EQ(g_LandRandom.GetSeed(), state);
}

TEST_F(LandRoad, TheTableRefusesThe2049thPointWithAWarning) {
  OpenLink(1, 16, 0, 0);
  // The indices spread over columns 1 .. 62 and rows 1 .. 34, the last point being (2, 34). No
  // cell repeats and none is moved by the clamp, so every add must succeed.
  for (int32_t i = 0; i < kLandRoadPointMax; ++i)
    ASSERT_TRUE(LandRoadPointAdd(1 + i % 62, 1 + i / 62, 0)) << i;
  // (60, 60) is not among the cells used above, so the refusal comes from the full table and not
  // from the check for repeats.
  EXPECT_FALSE(LandRoadPointAdd(60, 60, 0));
  EXPECT_TRUE(HasWarning("[LandRoadPointAdd]"));
  EXPECT_EQ(LandRoadPointCount(), kLandRoadPointMax);
}

TEST_F(LandRoad, ASinglePointDrawsNothingAndTwoPointsDrawOneLinkAlongTheLine) {
  OpenLink(1, 16, 0, 0);
  ASSERT_TRUE(LandRoadPointAdd(20, 32, 0));
  // Finishing with one point leaves the link open: the point added next joins the same link, and
  // the second finish draws it.
  LandRoadLinkFinish();
  for (int32_t x = 0; x < 64; ++x) ASSERT_EQ(Flags(x, 32), 0) << x;
  // Points 20 cells apart, spacing 16: n = 2, the curve through A and B alone, in 64 steps.
  ASSERT_TRUE(LandRoadPointAdd(40, 32, 0));
  LandRoadLinkFinish();
  // Entry 0 of a point's list is the number of its links; the numbers of the linked points follow.
  EXPECT_EQ(LandRoadCurrentLinks(0)[0], 1);
  EXPECT_EQ(LandRoadCurrentLinks(0)[1], 1);
  // 0x06 is the current road bit, 0x02, together with band level 1, which starts at bit 2.
  for (int32_t x = 20; x < 40; ++x) EXPECT_EQ(Flags(x, 32), 0x06) << "centre line at " << x;
  // The last of the 64 steps has t = 63 / 64, which gives x = 20 + 20 * 63 / 64 = 39.7 and so
  // falls in cell 39.
  EXPECT_EQ(Flags(40, 32), 0) << "t never reaches 1";
  EXPECT_EQ(Flags(30, 31), 0);
  EXPECT_EQ(Flags(30, 33), 0);
  // Closing the link: bit 1 becomes bit 0 and the band goes.
  *LandCellFlagsPtr(5, 5) = 0x80;
  LandRoadNetworkFinish();
  for (int32_t x = 20; x < 40; ++x) EXPECT_EQ(Flags(x, 32), 0x01) << x;
  EXPECT_EQ(Flags(5, 5), 0x80) << "bit 7 is not the road's";
  EXPECT_EQ(g_RoadProperty.m_iWidth, -1) << "points are refused until the next link";
  // The next link's points start at index 2, after the two stored here.
  EXPECT_EQ(LandRoadLinkFirst(), 2);
  EXPECT_EQ(LandRoadNetworkLinks(1)[1], 0) << "the network keeps its links";
}

TEST_F(LandRoad, ThreePointsInARowAreLinkedToTheirNeighboursOnly) {
  OpenLink(1, 16, 0, 0);
  ASSERT_TRUE(LandRoadPointAdd(10, 20, 0));
  ASSERT_TRUE(LandRoadPointAdd(20, 20, 0));
  ASSERT_TRUE(LandRoadPointAdd(32, 20, 0));
  LandRoadLinkFinish();
  // The gaps are 10 cells for 0-1, 12 for 1-2 and 22 for 0-2, so the two shortest already join all
  // three points.
  EXPECT_EQ(LandRoadNetworkLinks(0)[0], 1);
  EXPECT_EQ(LandRoadNetworkLinks(0)[1], 1);
  EXPECT_EQ(LandRoadNetworkLinks(1)[0], 2);
  EXPECT_EQ(LandRoadNetworkLinks(2)[0], 1);
  EXPECT_EQ(LandRoadNetworkLinks(2)[1], 1) << "0-2 is never linked";
  // A second link's points are numbered after the first's in the network.
  OpenLink(1, 16, 0, 0);
  ASSERT_TRUE(LandRoadPointAdd(10, 50, 0));
  ASSERT_TRUE(LandRoadPointAdd(20, 50, 0));
  LandRoadLinkFinish();
  EXPECT_EQ(LandRoadNetworkLinks(3)[1], 4);
  LandRoadCell_t a, b;
  // (15, 47) is 3 cells from the road at z = 50 and 27 from the one at z = 20.
  ASSERT_TRUE(LandRoadFindNearestLink(15.0f, 47.0f, &a, &b));
  EXPECT_EQ(a, (LandRoadCell_t{10, 50}));
  EXPECT_EQ(b, (LandRoadCell_t{20, 50}));
  // Measured to the endless line through the road, the distance would be 1; measured to the end at
  // (32, 20) it is the root of 65, about 8.1.
  ASSERT_TRUE(LandRoadFindNearestLink(40.0f, 21.0f, &a, &b)) << "beyond an end: the distance to the end";
  EXPECT_EQ(a, (LandRoadCell_t{20, 20}));
  EXPECT_EQ(b, (LandRoadCell_t{32, 20}));
}

TEST_F(LandRoad, TheBrushStampsItsWidthAndStaysInsideTheMap) {
  struct Case {
    int32_t width;
    std::initializer_list<int32_t> rows;  // cells per row for dz = 3 .. -3 around (30, 30)
  };
  const Case cases[] = {
      {1, {0, 0, 0, 1, 0, 0, 0}},
      {2, {0, 0, 2, 2, 0, 0, 0}},  // (x, z), (x + 1, z), (x, z + 1), (x + 1, z + 1)
      {3, {0, 0, 2, 4, 2, 0, 0}},
      {5, {0, 4, 4, 6, 4, 4, 0}},
  };
  for (const Case& c : cases) {
    ClearFlags();
    LandRoadStamp(c.width, 30, 30);
    // The expected rows are listed from the highest z down. Each count covers the full width of
    // the map, so a stray cell far from the brush would show as well.
    int32_t dz = 3;
    for (int32_t expected : c.rows) {
      int32_t count = 0;
      for (int32_t x = 0; x < 64; ++x) count += Road(x, 30 + dz);
      EXPECT_EQ(count, expected) << "width " << c.width << " dz " << dz;
      --dz;
    }
  }
  ClearFlags();
  LandRoadStamp(5, 0, 63);
  LandRoadStamp(1000000, 63, 0);  // a huge brush walks only the map's rows
  // (0, 63) is the first stamp's centre. (0, 0) is 63 cells from either centre, so only the huge
  // brush can reach it.
  EXPECT_TRUE(Road(0, 63));
  EXPECT_TRUE(Road(0, 0));
  EXPECT_EQ(*LandCellFlagsPtr(-1, 70), 0) << "outside: the shared zero byte";
}

TEST_F(LandRoad, AVertexIsRoadWhenOneOfItsFourCellsIsOnTheCurrentRoad) {
  *LandCellFlagsPtr(10, 10) = kLandRoadCurrentBit;
  *LandCellFlagsPtr(30, 30) = kLandRoadClosedBit;  // a closed road is not the current one
  *LandCellFlagsPtr(0, 0) = kLandRoadCurrentBit;
  LandPatchRef_t ref;
  struct Case {
    int32_t x, z;
    bool road;
  };
  // Vertex (x, z) touches the cells x - 1 .. x by z - 1 .. z. So (11, 11) still touches cell (10,
  // 10) but (12, 10) does not, and (0, 0) counts although three of its four cells are off the map.
  const Case cases[] = {{10, 10, true},  {11, 10, true}, {10, 11, true}, {11, 11, true},
                        {12, 10, false}, {10, 9, false}, {9, 10, false}, {31, 31, false},
                        {0, 0, true},    {-1, 0, false}, {64, 64, false}};
  for (const Case& c : cases) EXPECT_EQ(LandCellIsRoad(ref, c.x, c.z), c.road) << c.x << ", " << c.z;
}

TEST_F(LandRoad, FilledBandsGrowOneLevelPerCellOutward) {
  struct Case {
    float eight;
    int32_t x, z, band;
  };
  // The centre line on row 32 is level 1, so row 33 is 2 and row 61 is 30, the last level. The
  // line ends at x = 39, which puts (45, 35) 6 columns and 3 rows away: 6 + 3 steps give level 10
  // with four neighbours, and 6 steps, three of them diagonal, give level 7 with eight.
  const Case cases[] = {
      {0, 30, 32, 1},  {0, 30, 33, 2},  {0, 30, 36, 5}, {0, 30, 61, 30}, {0, 30, 62, 0},  // 30 levels at most
      {0, 30, 20, 13}, {0, 45, 35, 10},                                                   // four neighbours
      {1, 45, 35, 7},  // eight: diagonal steps
  };
  for (float eight : {0.0f, 1.0f}) {
    LandRoadNetworkReset();
    ClearFlags();
    OpenLink(1, 16, 0, 1, 0, eight);
    ASSERT_TRUE(LandRoadPointAdd(20, 32, 0));
    ASSERT_TRUE(LandRoadPointAdd(40, 32, 0));
    LandRoadLinkFinish();
    for (const Case& c : cases) {
      if (c.eight != eight) continue;
      EXPECT_EQ(Band(c.x, c.z), c.band) << c.x << ", " << c.z << " eight " << eight;
    }
  }
  // Blocked ground takes no band and stops the fill behind it on that column.
  LandRoadNetworkReset();
  ClearFlags();
  // The wall spans the whole width of the map; with a gap in it the fill could come round and give
  // row 35 a level.
  Block(0, 34, 63, 34);
  OpenLink(1, 16, 0, 1);
  ASSERT_TRUE(LandRoadPointAdd(20, 32, 0));
  ASSERT_TRUE(LandRoadPointAdd(40, 32, 0));
  LandRoadLinkFinish();
  EXPECT_EQ(Band(30, 33), 2);
  EXPECT_EQ(Band(30, 34), 0);
  EXPECT_EQ(Band(30, 35), 0);
}

TEST_F(LandRoad, AnUnknownBandMethodDrawsTheRoadWithoutBands) {
  OpenLink(3, 16, 0, 1, 5);
  ASSERT_TRUE(LandRoadPointAdd(20, 32, 0));
  ASSERT_TRUE(LandRoadPointAdd(40, 32, 0));
  LandRoadLinkFinish();
  EXPECT_TRUE(HasWarning("Landscape error: g_RoadProperty.eMethod incorrect: 5 [LandRoadLinkFinish]"));
  EXPECT_TRUE(Road(30, 33)) << "the brush is done";
  EXPECT_EQ(Band(30, 35), 0);
  Warnings().clear();
  // The unknown method still counts as a finish, so a second call neither draws nor warns again.
  LandRoadLinkFinish();
  EXPECT_TRUE(Warnings().empty()) << "a link is finished once";
}

TEST_F(LandRoad, EndCapsClearTheBandsAroundAnEndOnly) {
  OpenLink(1, 16, 0, 1);
  // The cap is set on the link after OpenLink has already run it, so Exec is repeated to bring the
  // new value into force before the points are added.
  LandRoadLinkSetEdge(4.0f);
  m_Link.Exec();
  ASSERT_TRUE(LandRoadPointAdd(20, 32, 0));
  ASSERT_TRUE(LandRoadPointAdd(40, 32, 0));
  LandRoadLinkFinish();
  // From the end at (20, 32), cell (17, 32) is 3 away, (20, 34) is 2 and (20, 38) is 6, against a
  // cap of 4. The last therefore keeps the level of its distance, 6 + 1 = 7.
  EXPECT_EQ(Band(20, 32), 1) << "the centre line keeps its level";
  EXPECT_EQ(Band(20, 34), 0) << "inside the cap";
  EXPECT_EQ(Band(17, 32), 0);
  EXPECT_EQ(Band(30, 34), 3) << "far from the ends";
  EXPECT_EQ(Band(20, 38), 7) << "outside the cap's circle";
}

TEST_F(LandRoad, ARoadGoesAroundBlockedGroundUnlessItIgnoresIt) {
  Block(24, 26, 25, 38);
  OpenLink(1, 16, 0, 0);
  ASSERT_TRUE(LandRoadPointAdd(12, 32, 0));
  ASSERT_TRUE(LandRoadPointAdd(36, 32, 0));
  LandRoadLinkFinish();
  EXPECT_FALSE(Road(24, 32)) << "not through the wall";
  // A road from x = 12 to x = 36 has to cross the wall's two columns somewhere, so road cells are
  // counted over their whole height.
  int32_t around = 0;
  for (int32_t z = 0; z < 64; ++z) around += Road(24, z) || Road(25, z);
  EXPECT_GT(around, 0) << "the road passes the wall's end";
  EXPECT_TRUE(Road(12, 32));

  LandRoadNetworkReset();
  ClearFlags();
  OpenLink(1, 16, 0, 0);
  LandRoadLinkSetNoCollision(true);
  m_Link.Exec();
  ASSERT_TRUE(LandRoadPointAdd(12, 32, 0));
  ASSERT_TRUE(LandRoadPointAdd(36, 32, 0));
  LandRoadLinkFinish();
  EXPECT_TRUE(Road(24, 32)) << "straight through";
}

TEST_F(LandRoad, SetupKeepsSpacingAndScatterUsable) {
  struct Case {
    float spacing, scatter;
    int32_t expectSpacing;
    float expectScatter;
  };
  // Spacing is held within 1 .. 4096 and scatter within 0 .. 65536. A NaN fails every ordered
  // comparison, which is why it has a row of its own; it ends as 0.
  const Case cases[] = {
      {16, 2.5f, 16, 2.5f}, {0, -3, 1, 0}, {-7, std::nanf(""), 1, 0}, {1e9f, 1e30f, 4096, 65536.0f}};
  for (const Case& c : cases) {
    ConArgs_c args;
    Fill(args, {2, c.spacing, c.scatter, 1, 0, 0, 0.5f, 0.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    LandRoadLink_c link;
    link.Setup(args);
    EXPECT_EQ(link.m_Property.m_iSpacing, c.expectSpacing) << c.spacing;
    EXPECT_EQ(link.m_Property.m_fScatter, c.expectScatter) << c.scatter;
    EXPECT_EQ(g_pLastRoadLink, &link);
    // The link is a local of this loop, so the global pointer is cleared before the link is
    // destroyed.
    g_pLastRoadLink = nullptr;
  }
  // Spacing 1 with scatter draws a scattered line and still ends.
  OpenLink(2, 0, 3, 1, 2);
  ASSERT_TRUE(LandRoadPointAdd(10, 10, 0));
  ASSERT_TRUE(LandRoadPointAdd(50, 50, 0));
  LandRoadLinkFinish();
  // Scatter moves the line between the points, so only its start is checked.
  EXPECT_TRUE(Road(10, 10));
}

TEST_F(LandRoad, RoadPointsJoinTheirRoutesAndANumberOutOfRangeWarns) {
  EXPECT_EQ(LandRouteAdd("north"), 0);
  EXPECT_EQ(LandRouteAdd("south"), 1);
  OpenLink(1, 16, 0, 0);
  ConArgs_c args;
  Fill(args, {12, 14, 0});
  LandRoadPoint_c point;
  point.Setup(args);
  EXPECT_EQ(g_pLastRoadPoint, &point);
  // The numbers are only collected here and are checked in Exec. The valid 0 comes after two bad
  // ones, which shows that a bad number is skipped without ending the walk.
  for (int32_t route : {1, -1, 2, 0}) LandRoadPointAddRoute(route);
  point.Exec();
  EXPECT_TRUE(
      HasWarning("Landscape warning: Try to add node in route -1, when route total routes = 2 "
                 "[LandRoadPoint_c::Exec]"));
  EXPECT_TRUE(HasWarning("Try to add node in route 2, when route total routes = 2"));
  ASSERT_EQ(LandRouteAt(0)->m_Points.Count(), 1);
  ASSERT_EQ(LandRouteAt(1)->m_Points.Count(), 1);
  EXPECT_EQ(LandRouteAt(0)->m_Points[0], (LandRoadCell_t{12, 14}));
  // The route keeps its cell whatever the network does afterwards.
  LandRoadNetworkReset();
  EXPECT_EQ(LandRouteFind("south")->m_Points[0], (LandRoadCell_t{12, 14}));
  // The point is a local, so the global must not keep its address after the test.
  g_pLastRoadPoint = nullptr;
}

TEST_F(LandRoad, RoutesAnswerByNameNearestPointAndRing) {
  LandRouteAdd("way");
  LandRouteAdd("way");
  EXPECT_EQ(LandRouteFind("way"), LandRouteAt(0)) << "the first of a name";
  EXPECT_EQ(LandRouteFind("Way"), nullptr) << "case counts";
  LandRoute_t* route = LandRouteAt(0);
  EXPECT_EQ(LandRouteNearestPoint(route, 0, 0), nullptr);
  EXPECT_EQ(RouteRingNode(route, 20, 10, 0, 0), 0);
  for (LandRoadCell_t p : {LandRoadCell_t{20, 0}, {15, 0}, {0, 15}, {5, 0}, {0, -12}, {-15, 0}})
    LandRouteAddPoint(0, p);
  EXPECT_EQ(*LandRouteNearestPoint(route, 1, 0), (LandRoadCell_t{5, 0}));
  // (5, 0) and (-15, 0) are both 10 cells from (-5, 0); the one added earlier wins.
  EXPECT_EQ(*LandRouteNearestPoint(route, -5, 0), (LandRoadCell_t{5, 0})) << "the first of equals";
  // Candidates strictly inside (10, 20): (15, 0), (0, 15), (0, -12), (-15, 0); 3960563 mod 4 = 3.
  EXPECT_EQ(LandRouteRingIndex(route, 20, 10, 0, 0), 5);
  EXPECT_EQ(*LandRouteRandomPointInRing(route, 20, 10, 0, 0), (LandRoadCell_t{-15, 0}));
  EXPECT_EQ(LandRouteRingIndex(route, 20, 16, 0, 0), -1) << "20 is on the outer bound";
  EXPECT_EQ(LandRouteRandomPointInRing(route, 20, 16, 0, 0), nullptr);
  // With no candidate this returns 0 where LandRouteRingIndex returns -1, so a caller cannot tell
  // it from the route's first point.
  EXPECT_EQ(RouteRingNode(route, 20, 16, 0, 0), 0);
}

TEST_F(LandRoad, BlockedRoutePointsAreDroppedInOrder) {
  LandRouteAdd("r");
  // (10, 10) lies next to an open road cell; (30, 30) on a road cell the grid blocks; (50, 50) off
  // the road; (20, 40) on an open road cell.
  *LandCellFlagsPtr(11, 11) = kLandRoadClosedBit;
  *LandCellFlagsPtr(30, 30) = kLandRoadClosedBit;
  Block(29, 29, 31, 31);
  *LandCellFlagsPtr(20, 40) = kLandRoadClosedBit | kLandRoadCurrentBit;
  for (LandRoadCell_t p : {LandRoadCell_t{10, 10}, {30, 30}, {50, 50}, {20, 40}}) LandRouteAddPoint(0, p);
  // Survivors close up and keep their order: (20, 40) moves from index 3 to 1. Point (10, 10)
  // stays because a diagonal neighbour, (11, 11), is open road.
  LandRouteDropBlockedPoints(LandRouteAt(0));
  const LandRoute_t* route = LandRouteAt(0);
  ASSERT_EQ(route->m_Points.Count(), 2);
  EXPECT_EQ(route->m_Points[0], (LandRoadCell_t{10, 10}));
  EXPECT_EQ(route->m_Points[1], (LandRoadCell_t{20, 40}));
}

}  // namespace
