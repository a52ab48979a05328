// NavGridTest.cpp -- the navigation grid on small pictures: the grown layers and the border of
// the build, spans and their modes, meshes drawn with their height band and flatness, regrowing,
// the placement cells and the layer of a body width.
#include <gtest/gtest.h>

#include <cmath>

#include "characters/NavGrid.h"
#include "scene/ColMesh.h"
#include "tests/TestSupport.h"
#include "tests/characters/NavGridPictures.h"
#include "tools/CollisionMeshes.h"

namespace {
using navtest::Draw;
using navtest::MakeGrid;
using navtest::NavGridTest;
using navtest::Picture_t;

// Rows are indexed first, so a test sets a cell as rows[y][x]; w is the length of each string and
// h the number of strings.
Picture_t Open(int32_t w, int32_t h) { return Picture_t{std::vector<std::string>(h, std::string(w, '.'))}; }

// Counts over the whole drawn layer, so an exact expected count also proves that no stray cell was
// written elsewhere.
int32_t CountNonZero(int32_t layer) {
  int32_t count = 0;
  for (const std::string& row : Draw(layer))
    for (char c : row) count += c != '.';
  return count;
}

TEST_F(NavGridTest, EachLayerGrowsTheOneBelowByOneCell) {
  Picture_t picture = Open(16, 16);
  picture.rows[9][9] = '#';
  picture.rows[3][3] = '5';
  MakeGrid(picture);
  // Layers 1 to 3 are checked only after this regrow over the full 16 x 16 cells; the two marks
  // themselves sit in layer 0.
  NavGridRegrowRect(0, 0, 16, 16);
  EXPECT_EQ(CountNonZero(0), 2);
  EXPECT_EQ(CountNonZero(1), 9 + 9);
  EXPECT_EQ(CountNonZero(2), 25 + 25);
  // Three steps around (9, 9) give columns and rows 6..12, 7 x 7 = 49. Around (3, 3) they would
  // give 0..6, but the outer ring is left out, so 1..6 remain, 6 x 6 = 36. One cell belongs to
  // both squares.
  EXPECT_EQ(CountNonZero(3), 49 + 36 - 1) << "the two squares share (6, 6)";
  const std::vector<std::string> layer3 = Draw(3);
  // The cut covers columns 5 to 13 of row 9, so it shows the seven grown cells 6..12 and one free
  // cell at each side.
  EXPECT_EQ(layer3[9].substr(5, 9), ".#######.");
  EXPECT_EQ(layer3[3].substr(0, 8), ".555555.") << "the largest value around, clamped to the inner cells";
  EXPECT_EQ(layer3[0], "................") << "the outer ring is never grown";
}

TEST_F(NavGridTest, TheBuildGrowsTheLayersAndBlocksABorderOf112CellsOnEveryEdge) {
  NavGridCreate(64, 64);  // 256 x 256 cells: 32 free between the borders
  *NavGridCell(128, 128) = kNavCellBlocked;
  NavGridBuild();
  for (int32_t layer = 0; layer < kNavLayerCount; ++layer) {
    SCOPED_TRACE(layer);
    const uint8_t* cells = NavGridLayerCells(layer);
    // A layer is one byte per cell, stored row after row with 256 cells to a row.
    const auto at = [cells](int32_t x, int32_t y) { return cells[y * 256 + x]; };
    // The free cells run from 112 to 143, as 256 - 112 = 144 is where the far border starts. 111
    // and 144 are therefore the border cells nearest the middle.
    EXPECT_EQ(at(111, 120), kNavCellBlocked);
    EXPECT_EQ(at(144, 120), kNavCellBlocked);
    EXPECT_EQ(at(120, 111), kNavCellBlocked);
    EXPECT_EQ(at(120, 144), kNavCellBlocked);
    EXPECT_EQ(at(0, 0), kNavCellBlocked);
    EXPECT_EQ(at(112 + layer, 120), kNavCellFree) << "the border is drawn after the growth";
    // The single blocked cell at 128 reaches one cell further in each layer: in layer 2 it blocks
    // up to 130, and 131 is free.
    EXPECT_EQ(at(128 + layer, 128), kNavCellBlocked);
    EXPECT_EQ(at(129 + layer, 128), kNavCellFree);
    // A free cell has a region number other than 0 in each layer; 0 is what a border cell gives,
    // as checked after the loop.
    EXPECT_NE(NavGridRegion(layer, 120, 120), 0);
  }
  EXPECT_EQ(NavGridRegion(0, 0, 0), 0);
}

TEST_F(NavGridTest, SpansClampTheirEndsAndFillAtLeastOneColumn) {
  struct Case_t {
    const char* name;
    float x0, x1;
    const char* row;  // of a 16-cell row: '1' filled
  } cases[] = {
      {"left of column 1 starts at 1", -5.0f, 3.0f, ".11............."},
      {"zero width fills one cell", 5.0f, 5.0f, ".....1.........."},
      {"fractions: floor to ceil - 1", 4.5f, 7.2f, "....1111........"},
      {"right of width - 4 ends before it", 9.0f, 40.0f, ".........111...."},
      {"wholly left", -9.0f, -1.0f, "................"},
      {"wholly right", 16.0f, 30.0f, "................"},
      {"not a number", NAN, 5.0f, "................"},
  };
  // Expected rows follow from start = floor(x0), not below 1, and last = ceil(x1) - 1, not beyond
  // column 11 of 16. For 4.5 to 7.2 that is 4 to 7. For 5.0 to 5.0 the last column would be 4,
  // before the start, and the one-cell minimum keeps column 5.
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh grid for each case, because the add mode counts up and cells left from the case
    // before would show in the drawing.
    MakeGrid(Open(16, 4));
    NavGridFillSpan(1, c.x0, c.x1, NAV_MODE_ADD);
    EXPECT_EQ(Draw(0)[1], c.row);
    // The drawn row is compared above; the total shows in addition that the other three rows
    // stayed empty.
    EXPECT_EQ(CountNonZero(0), static_cast<int32_t>(std::count(c.row, c.row + 16, '1')));
  }
  MakeGrid(Open(16, 4));
  // Rows -1 and 4 are the nearest ones outside the valid 0..3, and the block mode would leave a
  // visible mark if either were written.
  for (int32_t row : {-1, 4, 1000}) NavGridFillSpan(row, 2.0f, 6.0f, NAV_MODE_BLOCK);
  EXPECT_EQ(CountNonZero(0), 0) << "rows outside the grid";
  NavGridFree();
  NavGridCreate(1, 1);  // 4 cells wide: no span fits between 1 and width - 4
  NavGridFillSpan(1, 0.0f, 3.0f, NAV_MODE_BLOCK);
  EXPECT_EQ(CountNonZero(0), 0);
}

// Counts stop at 254, and 255 is a blocked cell that adding and removing leave alone. When several
// mode bits are set, one wins: block before clear, clear before add, add before remove. Thus add
// with remove turns 9 into 10, and mode 0 changes nothing.
TEST_F(NavGridTest, SpanModesCountSaturateAndBlockInTheirOrder) {
  struct Case_t {
    uint32_t mode;
    uint8_t before, after;
  } cases[] = {
      {NAV_MODE_ADD, 0, 1},
      {NAV_MODE_ADD, 253, 254},
      {NAV_MODE_ADD, 254, 254},
      {NAV_MODE_ADD, 255, 255},
      {NAV_MODE_REMOVE, 0, 0},
      {NAV_MODE_REMOVE, 253, 252},
      {NAV_MODE_REMOVE, 254, 253},
      {NAV_MODE_REMOVE, 255, 255},
      {NAV_MODE_BLOCK, 7, 255},
      {NAV_MODE_CLEAR, 255, 0},
      {NAV_MODE_BLOCK | NAV_MODE_CLEAR, 0, 255},
      {NAV_MODE_CLEAR | NAV_MODE_ADD, 9, 0},
      {NAV_MODE_ADD | NAV_MODE_REMOVE, 9, 10},
      {0, 9, 9},
  };
  MakeGrid(Open(16, 4));
  uint8_t* cell = NavGridCell(6, 2);
  for (const Case_t& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " on " << int(c.before));
    *cell = c.before;
    // A span of zero width fills exactly one column, so this call touches the cell at (6, 2) and
    // no other.
    NavGridFillSpan(2, 6.0f, 6.0f, c.mode);
    EXPECT_EQ(*cell, c.after);
  }
}

TEST_F(NavGridTest, ASpanCallsItsCallbackForEachColumn) {
  MakeGrid(Open(16, 4));
  std::vector<std::pair<int32_t, int32_t>> calls;
  // The end is exclusive: 3.0 to 6.0 visits columns 3, 4 and 5, in rising order. The lambda
  // captures nothing so that it can convert to a plain function pointer, which is why the vector
  // travels through the context argument.
  NavGridFillSpan(
      2, 3.0f, 6.0f, NAV_MODE_ADD,
      [](int32_t column, int32_t row, void* context) {
        static_cast<std::vector<std::pair<int32_t, int32_t>>*>(context)->push_back({column, row});
      },
      &calls);
  EXPECT_EQ(calls, (std::vector<std::pair<int32_t, int32_t>>{{3, 2}, {4, 2}, {5, 2}}));
}

// Adds collision meshes to the grid fixture. Each mesh is built from triangle soups, passed
// through a file in the scratch directory and kept until the test ends.
class NavGridMeshTest : public NavGridTest {
 protected:
  // A mesh of the soups, each in its collision part.
  ColMesh_t* Mesh(const std::vector<std::pair<uint32_t, CollisionSoup_t>>& parts) {
    ColMesh_t* mesh =
        CollisionMeshReadBack(test::ScratchDir() + "/grid.cms", CollisionMeshBuild(kColMeshVersion, parts));
    EXPECT_NE(mesh, nullptr);
    // The fixture holds the reference and releases it in TearDown, so a test must not release a
    // mesh it got from here.
    m_Meshes.push_back(mesh);
    return mesh;
  }
  // One triangle over world x, z with the three local heights.
  static CollisionSoup_t Triangle(D3DXVECTOR3 a, D3DXVECTOR3 b, D3DXVECTOR3 c) {
    CollisionSoup_t soup;
    soup.vertices = {a, b, c};
    soup.triangles = {{0, 1, 2}};
    return soup;
  }
  static D3DXMATRIX Translation(float x, float y, float z) {
    D3DXMATRIX m;
    // D3DXMatrixTranslation returns the pointer it was given; dereferencing it copies the local
    // matrix into the result before the local goes away.
    return *D3DXMatrixTranslation(&m, x, y, z);
  }
  // This override replaces the base version, so it has to call it for the grid fixture's own
  // cleanup.
  void TearDown() override {
    for (ColMesh_t* mesh : m_Meshes) mesh->Release();
    NavGridTest::TearDown();
  }
  std::vector<ColMesh_t*> m_Meshes;
};

TEST_F(NavGridMeshTest, ANullMeshDrawsNothing) {
  MakeGrid(Open(16, 16));
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  EXPECT_FALSE(NavGridAddMesh(nullptr, identity, 0.4f, 0.0f, NAV_MODE_ADD));
  EXPECT_EQ(CountNonZero(0), 0);
}

TEST_F(NavGridMeshTest, TheHeightBandFiltersThePartsOneAndTwoOnlyAtTheMatrixsScale) {
  // A low triangle (local heights 0.3) and a high one (3.0), over 2 x 2 units.
  const CollisionSoup_t low = Triangle({0, 0.3f, 0}, {2, 0.3f, 0}, {0, 0.3f, 2});
  const CollisionSoup_t high = Triangle({0, 3.0f, 0}, {2, 3.0f, 0}, {0, 3.0f, 2});
  D3DXMATRIX scaled;
  D3DXMatrixScaling(&scaled, 2.0f, 2.0f, 2.0f);
  // The band is tested on heights after the matrix: 0.3 misses a minimum of 0.4, but at scale 2 it
  // becomes 0.6 and is drawn. A maxHeight of 0 means no upper limit, so height 3.0 passes with 0
  // and fails with 2.5.
  struct Case_t {
    const char* name;
    uint32_t part;
    const CollisionSoup_t* soup;
    D3DXMATRIX matrix;
    float minHeight, maxHeight;
    bool drawn;
  } cases[] = {
      {"part 1 below the band", 1, &low, Translation(1, 0, 1), 0.4f, 0.0f, false},
      {"part 2 below the band", 2, &low, Translation(1, 0, 1), 0.4f, 0.0f, false},
      {"part 3 always", 3, &low, Translation(1, 0, 1), 0.4f, 0.0f, true},
      {"part 4 always", 4, &low, Translation(1, 0, 1), 0.4f, 0.0f, true},
      {"part 0 never", 0, &high, Translation(1, 0, 1), 0.0f, 0.0f, false},
      {"part 5 never", 5, &high, Translation(1, 0, 1), 0.0f, 0.0f, false},
      {"part 1 at twice the scale reaches the band", 1, &low, scaled, 0.4f, 0.0f, true},
      {"part 1 above the band's top", 1, &high, Translation(1, 0, 1), 0.4f, 2.5f, false},
      {"part 1 without a top", 1, &high, Translation(1, 0, 1), 0.4f, 0.0f, true},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.name);
    MakeGrid(Open(32, 32));
    ColMesh_t* mesh = Mesh({{c.part, *c.soup}});
    // The result is true even for the cases that draw nothing; it does not tell whether a cell was
    // changed.
    ASSERT_TRUE(NavGridAddMesh(mesh, c.matrix, c.minHeight, c.maxHeight, NAV_MODE_ADD));
    EXPECT_EQ(CountNonZero(0) > 0, c.drawn);
  }
}

TEST_F(NavGridMeshTest, AFlatFloorCoversFewerCellsAtItsEdgesThanASteepWallOfTheSameOutline) {
  // Both triangles have the same x and z, hence the same outline from above; only the heights
  // differ, so a difference in cell count comes from the slope.
  const CollisionSoup_t flat = Triangle({0, 0, 0}, {3, 0, 0.5f}, {1, 0, 3});
  const CollisionSoup_t steep = Triangle({0, 0, 0}, {3, 1, 0.5f}, {1, 2, 3});
  MakeGrid(Open(32, 32));
  NavGridAddMesh(Mesh({{3, flat}}), Translation(1, 0, 1), 0.0f, 0.0f, NAV_MODE_ADD);
  // The count has to be taken now, since the next MakeGrid starts over with an empty picture.
  const int32_t flatCells = CountNonZero(0);
  MakeGrid(Open(32, 32));
  NavGridAddMesh(Mesh({{3, steep}}), Translation(1, 0, 1), 0.0f, 0.0f, NAV_MODE_ADD);
  const int32_t steepCells = CountNonZero(0);
  EXPECT_GT(flatCells, 0);
  EXPECT_LT(flatCells, steepCells);
  // The steep outline covers the triangle's cells: those just inside its corners and its centroid's.
  for (const auto& [x, z] :
       std::vector<std::pair<float, float>>{{1.1f, 1.1f}, {3.8f, 1.5f}, {2, 3.8f}, {2.33f, 2.17f}})
    EXPECT_NE(*NavGridCell(static_cast<int32_t>(4 * x), static_cast<int32_t>(4 * z)), 0) << x << "," << z;
}

TEST_F(NavGridMeshTest, AddingThenRemovingAMeshRestoresTheLayersAndSaturationHolds) {
  const CollisionSoup_t box = CollisionSoupBox({-1, 0, -1}, {1, 1, 1});
  ColMesh_t* mesh = Mesh({{1, box}});
  Picture_t picture = Open(32, 32);
  // This cell lies inside the box's footprint, so the removal must count back down to 3; simply
  // clearing the covered cells would fail the comparison.
  picture.rows[12][12] = '3';
  MakeGrid(picture, true);
  NavGridRegrowRect(0, 0, 32, 32);
  std::vector<std::string> before[kNavLayerCount];
  // The snapshot is taken after the regrow, so it holds the upper layers already grown around the
  // 3.
  for (int32_t k = 0; k < kNavLayerCount; ++k) before[k] = Draw(k);
  NavGridAddMesh(mesh, Translation(3, 0, 3), 0.4f, 0.0f, NAV_MODE_ADD);
  NavGridRegrowAround(12, 12, 12);
  EXPECT_GT(CountNonZero(3), CountNonZero(0));
  NavGridAddMesh(mesh, Translation(3, 0, 3), 0.4f, 0.0f, NAV_MODE_REMOVE);
  // The smaller square of a removal still regrows the rings the larger layers had grown.
  NavGridRegrowAround(12, 12, 6);
  for (int32_t k = 0; k < kNavLayerCount; ++k) EXPECT_EQ(Draw(k), before[k]) << "layer " << k;
  // A saturated cell stays saturated under mode 4 and comes down to 253 under mode 8 (a single
  // triangle: each triangle over a cell counts once).
  ColMesh_t* one = Mesh({{3, Triangle({-1, 0, -1}, {1, 0, -1}, {-1, 0, 1})}});
  *NavGridCell(11, 11) = kNavCellSaturated;
  NavGridAddMesh(one, Translation(3, 0, 3), 0.4f, 0.0f, NAV_MODE_ADD);
  EXPECT_EQ(*NavGridCell(11, 11), kNavCellSaturated);
  // At the ceiling the pair is not symmetric: adding leaves 254 at 254, and removing then gives
  // 253, one less than before the mesh was added.
  NavGridAddMesh(one, Translation(3, 0, 3), 0.4f, 0.0f, NAV_MODE_REMOVE);
  EXPECT_EQ(*NavGridCell(11, 11), 253);
}

TEST_F(NavGridMeshTest, TrianglesThatAreNotFiniteOrFarAwayDrawNothingAndEndQuickly) {
  MakeGrid(Open(32, 32));
  const CollisionSoup_t box = CollisionSoupBox({-1, 0, -1}, {1, 1, 1});
  ColMesh_t* mesh = Mesh({{3, box}});
  D3DXMATRIX zeroW = Translation(3, 0, 3);
  // With this element 0, the transformed points get w = 0, and dividing by it yields no finite
  // position.
  zeroW._44 = 0.0f;
  D3DXMATRIX flattened;
  D3DXMatrixScaling(&flattened, 1e30f, 1.0f, 1e30f);
  for (const D3DXMATRIX& m : {Translation(NAN, 0, 3), Translation(INFINITY, 0, 3), Translation(3, 0, -1e30f),
                              Translation(1e30f, 0, 1e30f), zeroW}) {
    // The block mode marks whatever it touches, so a zero count shows that nothing was drawn,
    // although the call still returns true.
    EXPECT_TRUE(NavGridAddMesh(mesh, m, 0.4f, 0.0f, NAV_MODE_BLOCK));
    EXPECT_EQ(CountNonZero(0), 0);
  }
  // Vast triangles over the whole grid fill its rows and stop there.
  EXPECT_TRUE(NavGridAddMesh(mesh, flattened, 0.0f, 0.0f, NAV_MODE_ADD));
  EXPECT_GT(CountNonZero(0), 0);
}

TEST_F(NavGridTest, TheLayerOfABodyWidth) {
  struct Case_t {
    float width;
    int32_t layer;
  } cases[] = {{0.0f, 0}, {0.5f, 0}, {0.51f, 1}, {1.0f, 1}, {2.0f, 2}, {2.01f, 3}, {40.0f, 3}};
  // Each limit belongs to the lower layer: 0.5 is still layer 0, 1.0 layer 1 and 2.0 layer 2.
  // Anything wider gets layer 3, the last one, however wide it is.
  for (const Case_t& c : cases) EXPECT_EQ(NavLayerForRadius(c.width), c.layer) << c.width;
}

TEST_F(NavGridTest, PlacementCellsTestAndClearTheirFourGridCells) {
  // A land of 4 x 3 cells: a grid of 16 x 12, half of it 8 x 6 grid cells, so land cells 0..7
  // along x are asked about though only 0..3 lie on the land.
  NavGridCreate(4, 3);
  *NavGridCell(5, 9) = 7;    // land cell (1, 2), its cell (4x + 1, 4y + 1)
  *NavGridCell(6, 9) = 255;  // not one of the four
  struct Case_t {
    const char* name;
    int32_t x, y;
    bool free;
  } cases[] = {
      {"inside, free", 0, 0, true},
      {"inside, one of its four taken", 1, 2, false},
      {"past the land's last cell, below half: none of its cells is on the grid", 5, 1, true},
      {"at half the width", 8, 0, false},
      {"at half the height", 0, 6, false},
      {"negative x", -1, 0, false},
      {"negative y", 0, -2, false},
  };
  // Coordinates are refused when negative or from half the grid's size on, here x >= 8 or y >= 6.
  // Cell (5, 1) passes that check, but its grid cells start at x = 4 * 5 + 1 = 21, beyond the 16
  // columns, so nothing there can be taken.
  for (const Case_t& c : cases) EXPECT_EQ(NavGridCellFree(c.x, c.y), c.free) << c.name;
  EXPECT_TRUE(NavGridClearCell(1, 2));
  // The 7 at (5, 9) was the only thing in the way, and clearing set it back to free.
  EXPECT_TRUE(NavGridCellFree(1, 2));
  EXPECT_EQ(*NavGridCell(6, 9), 255) << "only the four cells";
  EXPECT_FALSE(NavGridClearCell(-1, 0));
  EXPECT_FALSE(NavGridClearCell(8, 0));
  EXPECT_TRUE(NavGridClearCell(5, 1)) << "past the land: nothing to clear, nothing touched";
  NavGridSetLayer(2);
  // The call leaves layer 0 selected and does not restore layer 2, so a caller working on another
  // layer has to select it again afterwards.
  NavGridCellFree(0, 0);
  EXPECT_EQ(NavGridGetLayer(), 0) << "the placement test works on layer 0";
}

TEST_F(NavGridTest, WorldPointsBecomeCellsByTruncationAndNonNumbersAreRefused) {
  int32_t x = 0, y = 0;
  // Four cells make one world unit: 2.3 * 4 = 9.2 becomes 9 and 0.9 * 4 = 3.6 becomes 3.
  EXPECT_TRUE(NavGridWorldToCell(2.3f, 0.9f, &x, &y));
  EXPECT_EQ(x, 9);
  EXPECT_EQ(y, 3);
  // -0.2 * 4 = -0.8 truncates to 0, so a point slightly outside the low edge is accepted as cell
  // 0.
  EXPECT_TRUE(NavGridWorldToCell(-0.2f, 0.0f, &x, &y));
  EXPECT_EQ(x, 0) << "truncation toward zero";
  EXPECT_FALSE(NavGridWorldToCell(NAN, 1.0f, &x, &y));
  // 1e30 is a finite number, but its cell would not fit in an int32_t, so it is refused like NaN.
  EXPECT_FALSE(NavGridWorldToCell(1.0f, 1e30f, &x, &y));
}

}  // namespace
