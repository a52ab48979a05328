// NavGridRegionsTest.cpp -- path regions on small pictures (small areas occupied, cost cells
// inside a region, more than 255 regions, an opened border) and the links buildings make between
// the regions of their entry and exit waypoints.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HXWorld/TesselBuildingInfo.h"
#include "characters/NavGrid.h"
#include "core/CallbackLists.h"
#include "tests/HXWorld/BuildingTestSupport.h"
#include "tests/characters/NavGridPictures.h"

namespace {
using navtest::Draw;
using navtest::MakeGrid;
using navtest::NavGridTest;
using navtest::Picture_t;

std::vector<std::string> g_Warnings;
void OnWarning(const char* text) { g_Warnings.push_back(text); }

class NavGridRegionsTest : public NavGridTest {
 protected:
  void SetUp() override {
    NavGridTest::SetUp();
    g_Warnings.clear();
    g_WarningCallbacks.Add(OnWarning);
  }
  void TearDown() override {
    g_WarningCallbacks.Unregister(OnWarning);
    NavGridTest::TearDown();
  }
  static std::string Regions(int32_t layer, int32_t y) {
    std::string row;
    for (int32_t x = 0; x < NavGridWidth(); ++x) {
      const uint8_t r = NavGridRegion(layer, x, y);
      row += r == 0 ? '.' : static_cast<char>('a' + (r - 1) % 26);
    }
    return row;
  }
};

TEST_F(NavGridRegionsTest, AreasBelowTheMinimumBecomeOccupiedWholeAndCostCellsJoinTheirRegion) {
  const Picture_t picture{{
      "################",
      "#..............#",
      "#.....3........#",
      "#..............#",
      "#..............#",
      "################",
      "#.#.####.#######",  // a 2-cell area at (1, 6)-(1, 7): seeds at its top
      "#.#..###.#######",  // a 3-cell area (3, 6), (4, 7) is below: its +x ring is the fault's
      "####.##..#######",  // (4, 8) and (7, 8), (8, 6..8)
      "################",
      "#######1.#######",  // a 2-cell area that starts on a cost cell: it is flooded from (8, 10)
      "################",
  }};
  MakeGrid(picture);
  g_NavGridSettings.m_iRegionMinimum = 5;
  RegionMake(0);
  EXPECT_EQ(Regions(0, 1), ".aaaaaaaaaaaaaa.");
  EXPECT_EQ(Regions(0, 2), ".aaaaaaaaaaaaaa.") << "the cost-3 cell belongs to the region";
  const std::vector<std::string> cost = Draw(0);
  EXPECT_EQ(cost[2][6], '3') << "a kept region leaves its costs";
  for (int32_t y = 6; y <= 10; ++y) EXPECT_EQ(Regions(0, y), std::string(16, '.')) << "row " << y;
  EXPECT_EQ(cost[6], "#1#1####1#######");
  EXPECT_EQ(cost[7], "#1#11###1#######");
  EXPECT_EQ(cost[8], "####1##11#######") << "the whole area, its last +x ring included";
  EXPECT_EQ(cost[10], "#######11#######");
  // The occupied cells seed nothing the next time either, and the big region is still one.
  RegionMake(0);
  EXPECT_EQ(Regions(0, 7), std::string(16, '.'));
  EXPECT_EQ(Regions(0, 4), ".aaaaaaaaaaaaaa.");
  EXPECT_TRUE(g_Warnings.empty());
}

TEST_F(NavGridRegionsTest, TheDefaultMinimumIs64CellsAndTheLevelScriptsLimitReplacesIt) {
  // A free area of 8 x 8 = 64 cells and one of 7 x 9 = 63.
  Picture_t picture{std::vector<std::string>(12, std::string(24, '#'))};
  for (int32_t y = 1; y <= 8; ++y)
    for (int32_t x = 1; x <= 8; ++x) picture.rows[y][x] = '.';
  for (int32_t y = 1; y <= 9; ++y)
    for (int32_t x = 12; x <= 18; ++x) picture.rows[y][x] = '.';
  MakeGrid(picture);
  RegionMake(0);
  EXPECT_EQ(NavGridRegion(0, 4, 4), 1);
  EXPECT_EQ(NavGridRegion(0, 15, 4), 0);
  EXPECT_EQ(Draw(0)[4][15], '1');
  MakeGrid(picture);
  g_NavGridSettings.m_iRegionMinimum = 63;
  RegionMake(0);
  EXPECT_EQ(NavGridRegion(0, 15, 4), 2);
}

TEST_F(NavGridRegionsTest, AFloodWhoseRingsPassSixteenThousandCellsFillsTheWholeRegion) {
  // One free cell in the middle of a square of cost 1 seeds the only region; its flood crosses
  // the cost cells in rings of 8 r cells, more than 16,384 from r = 2049 on.
  NavGridCreate(1026, 1026);  // 4104 x 4104 cells
  const int32_t w = NavGridWidth(), h = NavGridHeight();
  ASSERT_GT((std::min(w, h) - 3) / 2, 2049);
  uint8_t* cells = NavGridLayerCells(0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      cells[size_t(y) * w + x] = (x == 0 || y == 0 || x == w - 1 || y == h - 1) ? kNavCellBlocked : 1;
  cells[size_t(h / 2) * w + w / 2] = kNavCellFree;
  RegionMake(0);
  int64_t outside = 0;
  for (int32_t y = 1; y < h - 1; ++y)
    for (int32_t x = 1; x < w - 1; ++x) outside += NavGridRegion(0, x, y) != 1;
  EXPECT_EQ(outside, 0) << "every inner cell in the one region";
  EXPECT_EQ(NavGridRegion(0, 1, 1), 1);
  EXPECT_EQ(NavGridRegion(0, w - 2, h - 2), 1);
}

TEST_F(NavGridRegionsTest, MoreThan255RegionsWarnTwiceAndNumberOnFromOne) {
  // 256 single free cells, none touching another.
  Picture_t picture{std::vector<std::string>(36, std::string(36, '#'))};
  for (int32_t y = 1; y <= 31; y += 2)
    for (int32_t x = 1; x <= 31; x += 2) picture.rows[y][x] = '.';
  MakeGrid(picture);
  g_NavGridSettings.m_iRegionMinimum = 1;
  g_NavGridSettings.m_szMapName = "isles";
  RegionMake(0);
  ASSERT_EQ(g_Warnings.size(), 2u);
  EXPECT_EQ(g_Warnings[0],
            "Landscape error: too many path regions on 'isles' map! Designers bug. [RegionMake]");
  EXPECT_EQ(g_Warnings[1], "Pathfinder warning: navigation between region may be invalid on 'isles' map");
  EXPECT_EQ(NavGridRegion(0, 1, 1), 1);
  EXPECT_EQ(NavGridRegion(0, 29, 31), 255);
  EXPECT_EQ(NavGridRegion(0, 31, 31), 1) << "the 256th shares the first id";
}

TEST_F(NavGridRegionsTest, AnOpenedBorderKeepsTheFloodInsideThePlanesAndSeedsNoRegionOnTheOuterRing) {
  // Every cell free to the grid's very edge: the outer ring counts as blocked, so it neither joins
  // the inner region nor spends ids on regions of its own.
  MakeGrid(Picture_t{std::vector<std::string>(8, std::string(8, '.'))});
  g_NavGridSettings.m_iRegionMinimum = 1;
  RegionMake(0);
  EXPECT_EQ(NavGridRegion(0, 3, 3), 1);
  EXPECT_EQ(NavGridRegion(0, 6, 6), 1);
  for (const GridCell_t c : {GridCell_t{0, 0}, GridCell_t{7, 3}, GridCell_t{4, 0}, GridCell_t{0, 7}})
    EXPECT_EQ(NavGridRegion(0, c.x, c.y), 0) << c.x << "," << c.y;
  EXPECT_EQ(Draw(0)[0], "........") << "the ring's costs stay";
}

// ---- Links --------------------------------------------------------------------------------------

using WayLinks_t = std::vector<std::pair<int, int>>;

class NavGridLinksTest : public buildingtest::BuildingTest {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    Reset();
  }
  void TearDown() override {
    NavGridFree();  // the links' references first
    g_NavGridSettings = NavGridSettings_t();
    BuildingTest::TearDown();
  }
  // A fresh grid without links: three areas, 4 units wide each, parted by walls, regions 1, 2 and
  // 3 of layer 1.
  static void Reset() {
    NavGridFree();
    g_NavGridSettings = NavGridSettings_t();
    g_NavGridSettings.m_iRegionMinimum = 1;
    Picture_t picture{std::vector<std::string>(16, std::string(48, '.'))};
    for (int32_t y = 0; y < 16; ++y) {
      picture.rows[y][0] = picture.rows[y][47] = '#';
      picture.rows[y][16] = picture.rows[y][32] = '#';
    }
    picture.rows[0] = picture.rows[15] = std::string(48, '#');
    MakeGrid(picture, true);
    RegionMake(1);
  }
  struct Way_t {
    float x, z;
    uint32_t flags;
  };
  // The waypoints linked each to the next, both ways.
  static WayLinks_t Chain(int count) {
    WayLinks_t links;
    for (int i = 0; i < count; ++i) {
      if (i > 0) links.push_back({i, i - 1});
      if (i + 1 < count) links.push_back({i, i + 1});
    }
    return links;
  }
  // A building at (x, 0, z) with waypoints at world positions and the links.
  TesselBuildingInfo_c* Building(float x, float z, const std::vector<Way_t>& ways, const WayLinks_t& links) {
    TesselBuildingInfo_c* building = NewBuilding();
    D3DXMATRIX at;
    D3DXMatrixTranslation(&at, x, 0, z);
    building->Place(at);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    EXPECT_TRUE(building->StartWays(static_cast<int32_t>(ways.size())));
    for (const Way_t& w : ways)
      EXPECT_TRUE(building->AddWaypoint(D3DXVECTOR4(w.x, 0, w.z, 1), w.flags, identity));
    EXPECT_TRUE(building->StartWayLinks(static_cast<int32_t>(links.size())));
    for (const auto& [from, to] : links) EXPECT_TRUE(building->AddWayLink(from, to));
    building->EndWays();
    return building;
  }
  TesselBuildingInfo_c* Building(float x, float z, const std::vector<Way_t>& ways) {
    return Building(x, z, ways, Chain(static_cast<int>(ways.size())));
  }
  static std::vector<std::pair<TesselBuildingInfo_c*, int>> Links(uint8_t region) {
    std::vector<std::pair<TesselBuildingInfo_c*, int>> out;
    TesselBuildingInfo_c* building = nullptr;
    uint8_t reached = 0;
    for (int32_t i = 0; NavGridRegionLink(region, i, &building, &reached); ++i)
      out.push_back({building, reached});
    return out;
  }
  static constexpr uint32_t kEntry = 1, kExit = 2, kBoth = 3;
};

TEST_F(NavGridLinksTest, EntryAndExitWaypointsInTwoRegionsLinkThemThroughTheBuilding) {
  ASSERT_EQ(NavGridRegion(1, 8, 8), 1);
  ASSERT_EQ(NavGridRegion(1, 24, 8), 2);
  ASSERT_EQ(NavGridRegion(1, 40, 8), 3);
  // Entry and exit on both sides of the first wall: each side reaches the other.
  TesselBuildingInfo_c* door = Building(4, 2, {{2, 2, kBoth}, {3, 2, 0}, {6, 2, kBoth}});
  NavGridLinkBuilding(door);
  EXPECT_EQ(Links(1), (std::vector<std::pair<TesselBuildingInfo_c*, int>>{{door, 2}}));
  EXPECT_EQ(Links(2), (std::vector<std::pair<TesselBuildingInfo_c*, int>>{{door, 1}}));
  ASSERT_EQ(door->m_iRegionTableCount, 2);
  EXPECT_EQ(door->m_aRegionTable[0].m_uRegion, 1);
  EXPECT_EQ(door->m_aRegionTable[1].m_uWaypoint, 2);
  EXPECT_EQ(door->m_aRegionTable[1].m_uRegion, 2);
  EXPECT_EQ(RegionNearestBuilding(1, 2, D3DXVECTOR4(0, 0, 0, 1)), door);
  EXPECT_EQ(RegionNearestBuilding(1, 3, D3DXVECTOR4(0, 0, 0, 1)), nullptr);
  EXPECT_EQ(RegionNearestBuilding(2, 1, D3DXVECTOR4(0, 0, 0, 1)), door);
}

TEST_F(NavGridLinksTest, OnlyTheFirstEntryOfARegionAndTheFirstExitOfEachOtherAreTried) {
  struct Case_t {
    const char* name;
    std::vector<Way_t> ways;
    WayLinks_t links;
    int links1;  // links of region 1
  } cases[] = {
      {"one flagged waypoint", {{2, 2, kEntry}, {6, 2, 0}}, Chain(2), 0},
      {"both in one region", {{2, 2, kEntry}, {3, 2, kExit}}, Chain(2), 0},
      {"exits only", {{2, 2, kExit}, {6, 2, kExit}}, Chain(2), 0},
      {"a flagged waypoint of another kind", {{2, 2, kEntry}, {6, 2, 4}}, Chain(2), 0},
      {"no walk between them", {{2, 2, kEntry}, {6, 2, kExit}}, {}, 0},
      {"entry, exit", {{2, 2, kEntry}, {6, 2, kExit}}, Chain(2), 1},
      // Region 1's first entry (waypoint 0) leads nowhere; its second is never tried.
      {"a cut first entry", {{2, 2, kEntry}, {6, 2, kExit}, {3, 3, kEntry}}, {{1, 2}, {2, 1}}, 0},
      {"each other region's first exit", {{2, 2, kEntry}, {6, 2, kExit}, {10, 2, kExit}}, Chain(3), 2},
      // Region 2's first exit (waypoint 1) is cut off; its second (waypoint 2) is never tried.
      {"a cut first exit", {{2, 2, kEntry}, {6, 2, kExit}, {7, 2, kExit}}, {{0, 2}, {2, 0}}, 0},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    NavGridLinkBuilding(Building(4, 2, c.ways, c.links));
    EXPECT_EQ(static_cast<int>(Links(1).size()), c.links1);
  }
}

TEST_F(NavGridLinksTest, TheNearestLinkedBuildingWinsAndTheNewestWinsATie) {
  const std::vector<Way_t> ways = {{2, 2, kEntry}, {6, 2, kExit}};
  TesselBuildingInfo_c* west = Building(1, 2, ways);
  TesselBuildingInfo_c* east = Building(7, 2, ways);
  TesselBuildingInfo_c* twin = Building(7, 2, ways);
  NavGridLinkBuilding(west);
  NavGridLinkBuilding(east);
  EXPECT_EQ(RegionNearestBuilding(1, 2, D3DXVECTOR4(0, 0, 2, 1)), west);
  EXPECT_EQ(RegionNearestBuilding(1, 2, D3DXVECTOR4(8, 0, 2, 1)), east);
  EXPECT_EQ(RegionNearestBuilding(1, 2, D3DXVECTOR4(4, 0, 2, 1)), east)
      << "a tie: the newest link is found first";
  NavGridLinkBuilding(twin);
  EXPECT_EQ(RegionNearestBuilding(1, 2, D3DXVECTOR4(8, 0, 2, 1)), twin);
  EXPECT_EQ(Links(1).size(), 3u);
}

TEST_F(NavGridLinksTest, ALinkHoldsItsBuildingUntilTheGridLetsItGo) {
  TesselBuildingInfo_c* building = Building(4, 2, {{2, 2, kEntry}, {6, 2, kExit}});
  NavGridLinkBuilding(building);
  building->AddRef();
  EXPECT_EQ(building->Release(), 2u) << "the fixture's and the link's";
  NavGridClear();
  EXPECT_EQ(Links(1).size(), 1u) << "clearing keeps the links";
  NavGridFree();
  EXPECT_TRUE(Links(1).empty());
  building->AddRef();
  EXPECT_EQ(building->Release(), 1u);
  // A new build numbers the regions anew: the links to the old numbers go with them.
  Reset();
  NavGridLinkBuilding(building);
  ASSERT_EQ(Links(1).size(), 1u);
  NavGridBuild();
  EXPECT_TRUE(Links(1).empty()) << "no world, no building to link again";
  building->AddRef();
  EXPECT_EQ(building->Release(), 1u);
}

}  // namespace
