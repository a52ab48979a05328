// GridPathSearchTest.cpp -- the characters' two-sided grid search on small pictures: its ends,
// budget, smoothing, nearest free cells, long and failing searches, an opened border, and that
// every search leaves the label plane clean.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <random>

#include "characters/GridPathSearch.h"
#include "HXWorld/LandGrid.h"
#include "characters/NavGrid.h"
#include "tests/characters/NavGridPictures.h"

namespace {
using navtest::MakeGrid;
using navtest::NavGridTest;
using navtest::Picture_t;

class GridPathSearchTest : public NavGridTest {};

// Every kept pair of the path has a free straight line, as the smoothing tests it (from the cell
// nearer the goal back to the one kept before it), and the ends are the ones asked for.
void ExpectSoundPath(const GridPath_t& path, GridCell_t start, GridCell_t goal) {
  ASSERT_GE(path.m_iCount, 2);
  EXPECT_EQ(path.m_aCells[0], start);
  EXPECT_EQ(path.m_aCells[path.m_iCount - 1], goal);
  for (int32_t i = 0; i + 1 < path.m_iCount; ++i)
    EXPECT_TRUE(GridLineFree(path.m_aCells[i + 1], path.m_aCells[i]))
        << "kept pair " << i << ": (" << path.m_aCells[i].x << "," << path.m_aCells[i].y << ") - ("
        << path.m_aCells[i + 1].x << "," << path.m_aCells[i + 1].y << ")";
}

TEST_F(GridPathSearchTest, StartEqualToGoalMeetsInTheFirstNeighbourAndHoldsTheCellTwice) {
  const Picture_t picture{{
      "########",
      "#......#",
      "#..S...#",
      "#......#",
      "########",
  }};
  MakeGrid(picture);
  const GridCell_t s = picture.Find('S');
  GridCell_t meet{}, goal{};
  EXPECT_EQ(GridSearchWaves(s, s, &meet, &goal), 1);
  EXPECT_EQ(meet, (GridCell_t{s.x, s.y + 1})) << "the first direction is (0, +1)";
  // The waves' labels are the trace's to clear: a full find leaves none.
  GridLabelsClear(0, s, 1);
  GridLabelsClear(1, s, 1);
  GridPath_t path;
  ASSERT_TRUE(GridPathFind(s, s, &path));
  ASSERT_EQ(path.m_iCount, 2);
  EXPECT_EQ(path.m_aCells[0], s);
  EXPECT_EQ(path.m_aCells[1], s);
  EXPECT_TRUE(GridLabelsAllZero());
}

TEST_F(GridPathSearchTest, EndsThatAreNotFreeOrAnEnclosedGoalFailAndLeaveNoLabels) {
  const Picture_t picture{{
      "################",
      "#S.............#",
      "#..........###.#",
      "#..........#G#.#",
      "#....1.....###.#",
      "#..............#",
      "################",
  }};
  MakeGrid(picture);
  const GridCell_t s = picture.Find('S'), g = picture.Find('G');
  GridCell_t meet{}, out{};
  GridPath_t path;
  struct Case_t {
    const char* name;
    GridCell_t start, goal;
    int32_t waves;
  } cases[] = {
      {"goal enclosed: its wave empties at once", s, g, -1},
      {"start on a wall", {0, 0}, g, 0},
      {"goal on a cost-1 cell", s, {5, 4}, 0},
      {"goal off the grid", s, {-3, 2}, 0},
      {"start on the grid's outer ring, even where free", {0, 1}, s, 0},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GridSearchWaves(c.start, c.goal, &meet, &out), c.waves);
    EXPECT_TRUE(GridLabelsAllZero());
    EXPECT_FALSE(GridPathFind(c.start, c.goal, &path));
    EXPECT_EQ(path.m_iCount, 0);
    EXPECT_TRUE(GridLabelsAllZero());
  }
}

TEST_F(GridPathSearchTest, TheBudgetLimitsTheDoubleStepsHoweverOpenTheGround) {
  // A straight open corridor of 20 steps between S and G.
  Picture_t picture{{std::string(24, '#'), "#S" + std::string(19, '.') + "G##", std::string(24, '#')}};
  MakeGrid(picture);
  const GridCell_t s = picture.Find('S'), g = picture.Find('G');
  GridPath_t path;
  struct Case_t {
    int32_t budget;
    bool found;
  } cases[] = {{-1, true}, {10, true}, {9, false}, {1, false}};
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.budget);
    g_iGridSearchBudget = c.budget;
    EXPECT_EQ(GridPathFind(s, g, &path), c.found);
    EXPECT_TRUE(GridLabelsAllZero());
  }
}

TEST_F(GridPathSearchTest, AStraightCorridorIsSmoothedToItsTwoEnds) {
  const Picture_t picture{{
      "############",
      "#S.........#",
      "#.........G#",
      "############",
  }};
  MakeGrid(picture);
  const GridCell_t s = picture.Find('S'), g = picture.Find('G');
  GridPath_t path;
  ASSERT_TRUE(GridPathFind(s, g, &path));
  ASSERT_EQ(path.m_iCount, 2);
  ExpectSoundPath(path, s, g);
}

TEST_F(GridPathSearchTest, TheGoalsOwnPairIsTestedSoNoLineCutsTheCornerAtTheGoal) {
  const Picture_t picture{{
      "########",
      "#.#....#",
      "#......#",
      "#......#",
      "########",
  }};
  MakeGrid(picture);
  // start (1, 1), a diagonal step, then the goal (3, 2) past the blocked corner (2, 1): the line
  // from the goal straight back to the start runs through that corner.
  const GridCell_t raw[] = {{3, 2}, {2, 2}, {1, 1}};
  ASSERT_FALSE(GridLineFree(raw[0], raw[2]));
  GridPath_t path;
  GridPathSmooth(raw, 3, &path);
  ASSERT_EQ(path.m_iCount, 3);
  EXPECT_EQ(path.m_aCells[1], raw[1]);
  ExpectSoundPath(path, raw[2], raw[0]);
}

TEST_F(GridPathSearchTest, PathsAroundObstaclesKeepFreeLinesBetweenKeptCells) {
  const Picture_t picture{{
      "####################",
      "#S.......#.........#",
      "#........#...#.....#",
      "#..####..#...#.....#",
      "#.....#......#..G..#",
      "#.....#......#.....#",
      "####################",
  }};
  MakeGrid(picture);
  GridPath_t path;
  ASSERT_TRUE(GridPathFind(picture.Find('S'), picture.Find('G'), &path));
  ExpectSoundPath(path, picture.Find('S'), picture.Find('G'));
  EXPECT_LT(path.m_iCount, 10);
  EXPECT_TRUE(GridLabelsAllZero());
}

TEST_F(GridPathSearchTest, TheNearestFreeCellKeepsItsSquaresAsymmetry) {
  // One blocked cell at (8, 8) in the open: the square of half-size 1 spans x - 1 .. x, so a free
  // cell to the left is found at radius 1, one only to the right at radius 2.
  Picture_t left{std::vector<std::string>(16, std::string(16, '#'))};
  left.rows[8][7] = '.';
  MakeGrid(left);
  EXPECT_EQ(GridNearestFreeCell(8, 8), (GridCell_t{7, 8}));
  Picture_t right{std::vector<std::string>(16, std::string(16, '#'))};
  right.rows[8][9] = '.';
  MakeGrid(right);
  EXPECT_EQ(GridNearestFreeCell(8, 8), (GridCell_t{9, 8})) << "found at radius 2";
  right.rows[8][9] = '#';
  right.rows[8][13] = '.';
  MakeGrid(right);
  EXPECT_EQ(GridNearestFreeCell(8, 8), kGridNoCell) << "radius 4 spans only x + 3";
  EXPECT_EQ(GridNearestFreeCellToward(8, 8, 15, 8), (GridCell_t{13, 8})) << "the toward search goes to 8";
  // The free cell itself; off the grid nothing is free.
  right.rows[8][8] = '.';
  MakeGrid(right);
  EXPECT_EQ(GridNearestFreeCell(8, 8), (GridCell_t{8, 8}));
  EXPECT_EQ(GridNearestFreeCell(-20, 8), kGridNoCell);
}

TEST_F(GridPathSearchTest, TheTowardSearchChoosesTheFreeCellNearestItsTarget) {
  Picture_t picture{std::vector<std::string>(24, std::string(24, '#'))};
  picture.rows[12][6] = '.';   // nearer the cell itself
  picture.rows[12][17] = '.';  // nearer the target, at radius 6
  picture.rows[3][12] = '.';   // inside radius 9 only
  MakeGrid(picture);
  EXPECT_EQ(GridNearestFreeCellToward(12, 12, 20, 12), (GridCell_t{17, 12}));
  EXPECT_EQ(GridNearestFreeCellToward(12, 12, 0, 12), (GridCell_t{6, 12}));
  EXPECT_EQ(GridNearestFreeCellToward(12, 12, 12, 0), (GridCell_t{17, 12})) << "(12, 3) lies past radius 8";
}

// A serpentine of corridors, rows of the given length, each joined to the next at alternate
// ends; the way from (1, 1) to the last row's far end holds about rows x length cells.
Picture_t Serpentine(int32_t length, int32_t rows) {
  const int32_t w = length + 2, h = 2 * rows + 1;
  Picture_t picture{std::vector<std::string>(h, std::string(w, '#'))};
  for (int32_t k = 0; k < rows; ++k) {
    const int32_t y = 2 * k + 1;
    for (int32_t x = 1; x <= length; ++x) picture.rows[y][x] = '.';
    if (k + 1 < rows) picture.rows[y + 1][k % 2 == 0 ? length : 1] = '.';
  }
  picture.rows[1][1] = 'S';
  picture.rows[2 * rows - 1][(rows - 1) % 2 == 0 ? length : 1] = 'G';
  return picture;
}

TEST_F(GridPathSearchTest, SerpentinesAreFoundUpToThePathsSizeAndFailCleanlyPastIt) {
  struct Case_t {
    const char* name;
    int32_t length, rows;
    bool found;
  } cases[] = {
      {"1800 cells", 60, 30, true},
      {"3000 cells: the halves together pass 2047", 100, 30, false},
      {"5000 cells: each half would pass 2048", 168, 30, false},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture_t picture = Serpentine(c.length, c.rows);
    MakeGrid(picture);
    const GridCell_t s = picture.Find('S'), g = picture.Find('G');
    GridPath_t path;
    ASSERT_EQ(GridPathFind(s, g, &path), c.found);
    if (c.found) ExpectSoundPath(path, s, g);
    EXPECT_TRUE(GridLabelsAllZero());
  }
}

TEST_F(GridPathSearchTest, AnOpenedBorderKeepsEveryReadInsideThePlanes) {
  // The whole grid free, to its very edges: the waves and the traces treat the outer ring as
  // blocked (the sanitizers see any read beside the planes).
  Picture_t picture{std::vector<std::string>(8, std::string(8, '.'))};
  MakeGrid(picture);
  GridPath_t path;
  ASSERT_TRUE(GridPathFind({1, 1}, {6, 6}, &path));
  ExpectSoundPath(path, {1, 1}, {6, 6});
  EXPECT_FALSE(GridPathFind({0, 0}, {6, 6}, &path));
  EXPECT_FALSE(GridPathFind({1, 1}, {7, 3}, &path));
  EXPECT_TRUE(GridLabelsAllZero());
  EXPECT_TRUE(GridLineFree({0, 0}, {7, 7}));
  EXPECT_FALSE(GridLineFree({0, 0}, {8, 8})) << "a line off the grid is not free";
}

TEST_F(GridPathSearchTest, TheGridLineEndsOnItsLastCell) {
  Picture_t picture{std::vector<std::string>(8, std::string(8, '.'))};
  picture.rows[2][3] = '#';  // (3, 2): one row above the end of the line (0, 0) - (3, 1)
  MakeGrid(picture);
  EXPECT_TRUE(GridLineFree({0, 0}, {3, 1})) << "the line's minor coordinate stops at the end's";
  EXPECT_FALSE(GridLineFree({0, 0}, {3, 2}));
  EXPECT_TRUE(GridLineFree({3, 1}, {0, 0}));
}

TEST_F(GridPathSearchTest, FootprintsCoverTheSquareAroundTheCellsMiddle) {
  Picture_t picture{std::vector<std::string>(12, std::string(12, '.'))};
  picture.rows[5][7] = '#';
  MakeGrid(picture);
  int32_t lo, hi;
  GridFootprintOffsets(2.0f, &lo, &hi);
  EXPECT_EQ(lo, -1);
  EXPECT_EQ(hi, 2);
  GridFootprintOffsets(1.0f, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 1);
  EXPECT_TRUE(GridAreaFree(5, 5, 2.0f)) << "columns 4..6";
  EXPECT_FALSE(GridAreaFree(6, 5, 2.0f)) << "columns 5..7";
  EXPECT_FALSE(GridAreaFree(0, 5, 2.0f)) << "leaves the grid";
  EXPECT_TRUE(GridAreaFree(7, 7, 1.0f));
}

// The steps of the shortest way over cost-0 cells with eight neighbours, -1 for none.
int32_t BreadthFirstSteps(const Picture_t& picture, GridCell_t from, GridCell_t to) {
  const int32_t w = picture.Width(), h = picture.Height();
  std::vector<int32_t> steps(static_cast<size_t>(w * h), -1);
  std::deque<GridCell_t> queue{from};
  steps[from.y * w + from.x] = 0;
  while (!queue.empty()) {
    const GridCell_t c = queue.front();
    queue.pop_front();
    if (c == to) return steps[c.y * w + c.x];
    for (int32_t dy = -1; dy <= 1; ++dy)
      for (int32_t dx = -1; dx <= 1; ++dx) {
        const GridCell_t n = {c.x + dx, c.y + dy};
        if (n.x < 0 || n.y < 0 || n.x >= w || n.y >= h || picture.rows[n.y][n.x] != '.') continue;
        if (steps[n.y * w + n.x] >= 0) continue;
        steps[n.y * w + n.x] = steps[c.y * w + c.x] + 1;
        queue.push_back(n);
      }
  }
  return -1;
}

TEST_F(GridPathSearchTest, OnRandomGridsThePathIsFoundExactlyWhenAWayOfAtMostTwiceTheBudgetExists) {
  std::mt19937 random(61);
  int32_t found = 0, refused = 0;
  for (int32_t round = 0; round < 400; ++round) {
    const int32_t w = 8 + static_cast<int32_t>(random() % 25), h = 8 + static_cast<int32_t>(random() % 25);
    const uint32_t density = 15 + random() % 30;  // percent of blocked cells
    Picture_t picture{std::vector<std::string>(h, std::string(w, '#'))};
    for (int32_t y = 1; y < h - 1; ++y)
      for (int32_t x = 1; x < w - 1; ++x)
        if (random() % 100 >= density) picture.rows[y][x] = '.';
    std::vector<GridCell_t> free;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        if (picture.rows[y][x] == '.') free.push_back({x, y});
    if (free.size() < 2) continue;
    MakeGrid(picture);
    for (int32_t pair = 0; pair < 4; ++pair) {
      const GridCell_t s = free[random() % free.size()], g = free[random() % free.size()];
      if (s == g) continue;
      const int32_t budget = random() % 3 == 0 ? -1 : 1 + static_cast<int32_t>(random() % 12);
      g_iGridSearchBudget = budget;
      const int32_t steps = BreadthFirstSteps(picture, s, g);
      const bool reachable = steps >= 0 && (budget == -1 || steps <= 2 * budget);
      SCOPED_TRACE(testing::Message() << "round " << round << " (" << s.x << "," << s.y << ") to (" << g.x
                                      << "," << g.y << "), budget " << budget << ", way " << steps);
      GridPath_t path;
      ASSERT_EQ(GridPathFind(s, g, &path), reachable);
      ASSERT_TRUE(GridLabelsAllZero());
      if (!reachable) {
        ++refused;
        continue;
      }
      ++found;
      ExpectSoundPath(path, s, g);
    }
  }
  EXPECT_GT(found, 200);
  EXPECT_GT(refused, 100);
}

// ---- Roads --------------------------------------------------------------------------------------

class RoadSearchTest : public GridPathSearchTest {
 protected:
  void TearDown() override {
    RoadLabelsClear(1 << 30, {0, 0});  // the whole window, whatever a failing test left
    while (LandGridUseCount() > 0) LandGridRelease();
    GridPathSearchTest::TearDown();
  }
  static uint8_t Description(int32_t cx, int32_t cz) { return LandGridCell(cx, cz)->m_aLevelData[2]; }
};

TEST_F(RoadSearchTest, ARoadSearchReturnsItsPhaseAndTheMarkFollowsItsLabelsBack) {
  // Frontier cells expand only inside 1 .. size - 4: the way around the wall's end at row 16 needs
  // rows below it.
  Picture_t picture{std::vector<std::string>(28, std::string(40, '.'))};
  for (int32_t y = 0; y < 17; ++y) picture.rows[y][20] = '#';  // a wall the road goes around
  MakeGrid(picture);
  LandGridAlloc(10, 7);
  LandGridCell(3, 2)->m_aLevelData[2] = 0x78;  // bits 3-6, which a road clears
  const GridCell_t start = {12, 8}, goal = {30, 8};
  int32_t phase = 0, distance = 0;
  ASSERT_TRUE(RoadSearch(1.0f, &phase, &distance, start, goal));
  EXPECT_EQ(distance, 19) << "around the wall's end at (20, 16)";
  EXPECT_EQ(phase, (distance % 3) + 1) << "the phase of the level the goal would have";
  ASSERT_TRUE(RoadMarkPath(phase, distance + 1, start, goal));
  EXPECT_EQ(Description(goal.x / 4, goal.y / 4) & 0x02, 0x02) << "bit 1 at the road's end";
  EXPECT_EQ(Description(3, 2), 0x06) << "the start's land cell: bits 1 and 2";
  EXPECT_EQ(Description(5, 4) & 0x06, 0x06) << "the road passes the wall's end";
  EXPECT_EQ(Description(0, 4), 0) << "far from the road";
  RoadLabelsClear(distance + 1, start);
  EXPECT_FALSE(RoadMarkPath(phase, distance + 1, start, goal)) << "no labels to follow once cleared";
  // A footprint that does not fit at an end: no search.
  EXPECT_FALSE(RoadSearch(40.0f, &phase, &distance, start, goal));
  EXPECT_EQ(phase, 0);
  EXPECT_EQ(distance, 0);
  EXPECT_TRUE(RoadLineFree(1.0f, {2, 20}, {38, 20})) << "below the wall";
  EXPECT_FALSE(RoadLineFree(1.0f, start, goal)) << "the wall is in the way";
}

TEST_F(RoadSearchTest, ARoadReachesAtMost121Steps) {
  Picture_t picture{std::vector<std::string>(8, std::string(136, '.'))};
  MakeGrid(picture);
  int32_t phase = 0, distance = 0;
  EXPECT_TRUE(RoadSearch(1.0f, &phase, &distance, {4, 4}, {125, 4}));
  EXPECT_EQ(distance, 121);
  RoadLabelsClear(distance + 1, {4, 4});
  EXPECT_FALSE(RoadSearch(1.0f, &phase, &distance, {4, 4}, {126, 4}));
  EXPECT_EQ(distance, 121);
  RoadLabelsClear(distance + 1, {4, 4});
  // A goal far outside the start's window: marking reads nothing there, and fails.
  EXPECT_FALSE(RoadMarkPath(2, 10, {4, 4}, {2000, 4}));
}

}  // namespace
