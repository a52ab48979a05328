// ColLandTest.cpp -- land collision: the pieces' boxes and neighbours, the diagonal split, the
// segment walk's edge cases, and the queries through the collision world (turned boxes too)
// against brute force over every cell of a random terrain; the far edge of the world is never
// read past.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "HXWorld/ColLand.h"
#include "collision/GeomVector.h"
#include "collision/Intersection.h"
#include "scene/ColSurfaceSettings.h"
#include "tests/HXWorld/WorldTestSupport.h"

namespace {

constexpr int kTiles = 4;  // patches per side: 64 x 64 cells
constexpr int kCells = kTiles * 16;

D3DXVECTOR4 P(float x, float y, float z) { return D3DXVECTOR4(x, y, z, 1.0f); }
D3DXVECTOR4 D(float x, float y, float z) { return D3DXVECTOR4(x, y, z, 0.0f); }

class ColLandTest : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    m_pWorld = new TesselWorld_c(kTiles, kTiles);
    m_pColWorld = m_pWorld->m_pColWorld;  // the level world's own
    SetCurrentTesselWorld(m_pWorld, false);
    m_pWorld->Release();  // the current-world reference keeps it
    m_pClass = new ColObjectClass_Land_c;
    m_Filter = {1u << m_pClass->m_iIndex, 0, nullptr, 0, 0xFFFF801Fu, 0x1000};
  }
  void TearDown() override {
    m_pColWorld->RemoveAllObjects();
    delete m_pClass;
    WorldTest::TearDown();
  }
  // Heights from a sum of waves (raw sixteenths), then the pieces of every patch.
  void MakeTerrain(uint32_t seed, float amplitude = 40.0f) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> phase(0.0f, 6.28f);
    const float a = phase(random), b = phase(random), c = phase(random);
    for (int z = 0; z < kCells; ++z)
      for (int x = 0; x < kCells; ++x) {
        const float h = 200 + amplitude * (std::sin(x * 0.21f + a) + std::cos(z * 0.17f + b) +
                                           0.7f * std::sin((x - z) * 0.43f + c));
        SetRaw(x, z, static_cast<int16_t>(h));
      }
    MakePieces();
  }
  void MakePieces() {
    m_pWorld->RefreshLandObjects();
    for (int z = 0; z < kTiles; ++z)
      for (int x = 0; x < kTiles; ++x) {
        TesselLandObject_c* patch = m_pWorld->GetLandObjectAt(x, z);
        ASSERT_NE(patch, nullptr);
        for (int piece = 0; piece < 4; ++piece) {
          auto* land = new ColLand_c(8 * (piece & 1), 8 * (piece >> 1), patch);
          m_Pieces.push_back(land);
          m_pColWorld->AddObject(land);
        }
        m_pWorld->ReleaseLandObject(patch, false);
      }
  }
  static float Height(int cx, int cz) { return LandGridCell(cx, cz)->m_iHeight * 0.0625f; }
  // Both triangles of every cell that has its far corners.
  template <typename Visit_t>
  static void EachCell(Visit_t visit) {
    for (int cz = 0; cz + 1 < kCells; ++cz)
      for (int cx = 0; cx + 1 < kCells; ++cx) {
        const D3DXVECTOR4 p00 = P(cx, Height(cx, cz), cz), p10 = P(cx + 1, Height(cx + 1, cz), cz),
                          p01 = P(cx, Height(cx, cz + 1), cz + 1),
                          p11 = P(cx + 1, Height(cx + 1, cz + 1), cz + 1);
        const D3DXVECTOR4 first[3] = {p00, p10, p11}, second[3] = {p00, p01, p11};
        visit(first);
        visit(second);
      }
  }

  TesselWorld_c* m_pWorld;
  ColWorld_c* m_pColWorld;
  ColObjectClass_Land_c* m_pClass;
  ColFilter_t m_Filter;
  std::vector<ColLand_c*> m_Pieces;
};

TEST_F(ColLandTest, PieceBoxesNeighboursAndSettings) {
  for (int z = 0; z < kCells; ++z)
    for (int x = 0; x < kCells; ++x) SetRaw(x, z, 160);  // 10 units everywhere
  SetRaw(15, 3, 320);                                    // inside piece (8, 0) of patch (0, 0)
  SetRaw(16, 5, 480);  // the neighbour's first column: the far corners of piece (8, 0)
  SetRaw(60, 60, 0);   // the last patch
  MakePieces();
  const ColLand_c* nearPiece = m_Pieces[0];  // patch (0, 0), cells (0, 0)
  const ColLand_c* farX = m_Pieces[1];       // cells (8, 0)
  const ColLand_c* corner = m_Pieces[3];     // cells (8, 8)
  EXPECT_EQ(nearPiece->m_Box.min, P(0, 10, 0));
  EXPECT_EQ(nearPiece->m_Box.max, P(8, 10.002f, 8)) << "a flat piece is 0.002 high";
  EXPECT_EQ(farX->m_Box.min, P(8, 10, 0));
  EXPECT_EQ(farX->m_Box.max, P(16, 30, 8)) << "corner 16 comes from the neighbour in +x";
  EXPECT_EQ(nearPiece->m_pNextX, nullptr);
  EXPECT_NE(farX->m_pNextX, nullptr);
  EXPECT_EQ(farX->m_pNextZ, nullptr);
  EXPECT_NE(corner->m_pNextXZ, nullptr);
  EXPECT_EQ(corner->m_pNextX->m_iTileX, 1);
  EXPECT_EQ(corner->m_pNextZ->m_iTileZ, 1);
  EXPECT_EQ(nearPiece->m_uColFlags, 0x1u);
  const ColLand_c* last = m_Pieces.back();  // patch (3, 3), cells (8, 8): no neighbours
  EXPECT_EQ(last->m_pNextX, nullptr);
  EXPECT_EQ(last->m_pNextXZ, nullptr);
  EXPECT_EQ(last->m_Box.min.y, 0.0f);
  EXPECT_EQ(const_cast<ColLand_c*>(last)->GetSurfaceSettings(0), &g_aColSurfaceLand[2]);
  EXPECT_EQ(m_pClass->m_uFlags & 0x40u, 0x40u);
  // The neighbours' tiles are held while the pieces live.
  const SceneTile_c* tile = m_pWorld->GetTileIndex()->Get(1, 0, 1);
  ASSERT_NE(tile, nullptr);
  // One diagonal neighbour (patch (0, 0)), two +z (patch (1, 0)) and two +x (patch (0, 1)).
  EXPECT_EQ(tile->m_iUseCount, 5);
  m_pColWorld->RemoveAllObjects();
  m_Pieces.clear();
  EXPECT_EQ(tile->m_iUseCount, 0) << "given back";
}

TEST_F(ColLandTest, TheDiagonalRunsFromXZToTheFarCorner) {
  for (int z = 0; z < kCells; ++z)
    for (int x = 0; x < kCells; ++x) SetRaw(x, z, 160);
  SetRaw(21, 20, 176);  // cell (20, 20): P10 one unit higher
  MakePieces();
  const D3DXVECTOR4 start = P(20.75f, 30, 20.25f), end = P(20.75f, 0, 20.25f);
  ColHit_t hit{};
  ASSERT_TRUE(ColRayCast(m_pColWorld, &hit, &m_Filter, &start, &end));
  // (x + 0.75, z + 0.25) lies on (P00, P10, P11), whose height there is 10 + 0.75 - 0.25.
  EXPECT_NEAR(hit.point.y, 10.5f, 1e-3f);
  EXPECT_GT(hit.normal.y, 0.0f) << "the normal faces the start";
  ASSERT_NE(hit.object, nullptr);
  EXPECT_EQ(hit.owner, static_cast<ColLand_c*>(hit.object)->m_pSource);
  const D3DXVECTOR4 other = P(20.25f, 30, 20.75f), otherEnd = P(20.25f, 0, 20.75f);
  ASSERT_TRUE(ColRayCast(m_pColWorld, &hit, &m_Filter, &other, &otherEnd));
  EXPECT_NEAR(hit.point.y, 10.0f, 1e-3f) << "(P00, P01, P11) is flat";
}

TEST_F(ColLandTest, SegmentsGrazingThePieceAndAtTheWorldsEnd) {
  for (int z = 0; z < kCells; ++z)
    for (int x = 0; x < kCells; ++x) SetRaw(x, z, 160);
  MakePieces();
  // A long segment that ends 0.008 above the piece's box widened by 0.25: its entry parameter
  // lies between 1 and 1.01, so the piece is walked, and the ground lies within the 0.001 of
  // its length that a segment reaches past its end. (The world's own tile test, on the unwidened
  // box, would not come this far: the class is asked directly.)
  ColLand_c* piece = m_Pieces[0];
  auto cast = [&](const D3DXVECTOR4& from, const D3DXVECTOR4& to) {
    ++g_uColQueryStamp;
    return m_pClass->RayTest(piece->m_pTileEntries, &m_Filter, &from, &to);
  };
  EXPECT_TRUE(cast(P(4.5f, 510, 4.5f), P(4.5f, 10.26f, 4.5f)));
  EXPECT_NEAR(m_pClass->m_Hit.point.y, 10.0f, 1e-3f);
  EXPECT_EQ(m_pClass->m_Hit.object, piece);
  EXPECT_FALSE(cast(P(4.5f, 20, 4.5f), P(4.5f, 10.4f, 4.5f))) << "an entry parameter past 1.01";
  EXPECT_EQ(m_pClass->m_Hit.owner, nullptr) << "the hit is reset first";
  ColHit_t hit{};
  // Along the last row and column of the grid nothing is tested and nothing is read past it.
  const D3DXVECTOR4 rowStart = P(0.5f, 10.5f, kCells - 0.5f), rowEnd = P(kCells - 0.5f, 9.5f, kCells - 0.5f);
  EXPECT_FALSE(ColRayCast(m_pColWorld, &hit, &m_Filter, &rowStart, &rowEnd));
  const D3DXVECTOR4 colStart = P(kCells - 0.5f, 10.5f, 0.5f), colEnd = P(kCells - 0.5f, 9.5f, kCells - 0.5f);
  EXPECT_FALSE(ColRayCast(m_pColWorld, &hit, &m_Filter, &colStart, &colEnd));
  const D3DXVECTOR4 inside = P(kCells - 1.5f, 10.5f, 30.5f), insideEnd = P(kCells - 1.5f, 9.5f, 30.5f);
  EXPECT_TRUE(ColRayCast(m_pColWorld, &hit, &m_Filter, &inside, &insideEnd)) << "one cell in, it is tested";
  // A long slanted segment over many pieces walks to its first hit.
  const D3DXVECTOR4 across = P(1.5f, 40, 1.5f), acrossEnd = P(60.5f, 5, 55.5f);
  ASSERT_TRUE(ColRayCast(m_pColWorld, &hit, &m_Filter, &across, &acrossEnd));
  EXPECT_NEAR(hit.point.y, 10.0f, 1e-3f);
}

TEST_F(ColLandTest, QueriesAgreeWithBruteForceOverARandomTerrain) {
  MakeTerrain(5);
  std::mt19937 random(11);
  std::uniform_real_distribution<float> ground(1.0f, kCells - 2.0f), height(5.0f, 25.0f), unit(-1.0f, 1.0f),
      size(0.1f, 1.5f);
  int rays = 0, sweeps = 0, boxes = 0, turnedBoxes = 0, pushes = 0;
  for (int i = 0; i < 400; ++i) {
    const D3DXVECTOR4 a = P(ground(random), height(random), ground(random));
    const D3DXVECTOR4 b = P(ground(random), height(random), ground(random));
    // Segments.
    float best = 2.0f;
    D3DXVECTOR4 expected;
    EachCell([&](const D3DXVECTOR4* tri) {
      GeomContact_t c;
      float f;
      if (SegmentTriangleHit(&c, &a, &b, tri, &f) && f < best) best = f, expected = a + (b - a) * f;
    });
    ColHit_t hit{};
    const bool hitRay = ColRayCast(m_pColWorld, &hit, &m_Filter, &a, &b);
    ASSERT_EQ(hitRay, best < 2.0f) << "ray " << i;
    if (hitRay) {
      ++rays;
      ASSERT_NEAR(Length3(hit.point - expected), 0.0f, 5e-3f) << "ray " << i;
    }
    // Sweeps.
    const BoundingSphere_t sphere(a, size(random));
    const D3DXVECTOR4 motion = D(unit(random), unit(random) - 0.5f, unit(random)) * 6.0f;
    D3DXVECTOR4 current = motion;
    bool bruteSweep = false;
    GeomContact_t bruteContact;
    EachCell([&](const D3DXVECTOR4* tri) {
      GeomContact_t c;
      if (!SweepSphereTriangle(&c, tri, &sphere, &current)) return;
      bruteSweep = true, bruteContact = c;
      current = c.point + c.normal * sphere.radius - sphere.centre;
    });
    const bool hitSweep = ColSweepSphere(m_pColWorld, &hit, &m_Filter, &sphere, &motion);
    ASSERT_EQ(hitSweep, bruteSweep) << "sweep " << i;
    if (hitSweep) {
      ++sweeps;
      const D3DXVECTOR4 centre = hit.point + hit.normal * sphere.radius,
                        bruteCentre = bruteContact.point + bruteContact.normal * sphere.radius;
      ASSERT_NEAR(Length3(centre - bruteCentre), 0.0f, 1e-3f) << "sweep " << i;
    }
    // Boxes.
    const D3DXVECTOR4 half = D(size(random), size(random), size(random));
    const BoundingBox_t box(a - half, a + half);
    bool bruteBox = false;
    EachCell([&](const D3DXVECTOR4* tri) { bruteBox = bruteBox || TriangleOverlapsBox(&box, tri); });
    ASSERT_EQ(ColTestBox(nullptr, &m_Filter, &box, nullptr), bruteBox) << "box " << i;
    boxes += bruteBox;
    // The box turned about y and x at the same place: each triangle taken into the box's frame.
    D3DXMATRIX yaw, pitch, turn;
    D3DXMatrixRotationY(&yaw, 3.2f * unit(random));
    D3DXMatrixRotationX(&pitch, 0.8f * unit(random));
    turn = yaw * pitch;
    turn._41 = a.x, turn._42 = a.y, turn._43 = a.z;
    ColTurnedBox_t turned;
    ASSERT_TRUE(ColTurnedBoxSet(&turned, BoundingBox_t(P(0, 0, 0) - half, P(0, 0, 0) + half), turn));
    bool bruteTurned = false;
    EachCell([&](const D3DXVECTOR4* tri) {
      D3DXVECTOR4 local[3];
      for (int k = 0; k < 3; ++k) D3DXVec4Transform(&local[k], &tri[k], &turned.toBox);
      bruteTurned = bruteTurned || TriangleOverlapsBox(&turned.box, local);
    });
    ASSERT_EQ(ColTestTurnedBox(nullptr, &m_Filter, &turned), bruteTurned) << "turned box " << i;
    turnedBoxes += bruteTurned;
    // Spheres resting on the ground.
    const BoundingSphere_t resting(P(a.x, Height(int(a.x), int(a.z)) + 0.3f, a.z), size(random) + 0.3f);
    float longest = 0.0f;
    EachCell([&](const D3DXVECTOR4* tri) {
      D3DXVECTOR4 push;
      if (SphereTrianglePush(&resting, tri, &push)) longest = std::fmax(longest, Length3(push));
    });
    ColPush_t push{D(0, 0, 0), nullptr};
    const bool overlaps = ColWorld_c::OverlapSphere(m_pColWorld, &push, &m_Filter, &resting);
    ASSERT_EQ(overlaps, longest > 0.0f) << "sphere " << i;
    ASSERT_EQ(ColWorld_c::OverlapSphere(m_pColWorld, nullptr, &m_Filter, &resting), longest > 0.0f) << i;
    if (overlaps) {
      ++pushes;
      ASSERT_NEAR(Length3(push.push), longest, 1e-5f) << "sphere " << i;
      ASSERT_EQ(push.object, nullptr) << "land pushes name no object";
    }
  }
  EXPECT_GT(rays, 100);
  EXPECT_GT(sweeps, 100);
  EXPECT_GT(boxes, 50);
  EXPECT_GT(turnedBoxes, 50);
  EXPECT_GT(pushes, 200);
}

TEST_F(ColLandTest, ASphereOnTwoPiecesGetsTheLongerPush) {
  for (int z = 0; z < kCells; ++z)
    for (int x = 0; x < kCells; ++x) SetRaw(x, z, x < 8 ? 160 : 168);  // a step of 0.5 at x = 8
  MakePieces();
  // Over the step between pieces (0, 0) and (8, 0) of patch (0, 0): the higher side pushes more.
  const BoundingSphere_t sphere(P(8.0f, 10.6f, 4.0f), 0.5f);
  ColPush_t push{D(0, 0, 0), nullptr};
  ASSERT_TRUE(ColWorld_c::OverlapSphere(m_pColWorld, &push, &m_Filter, &sphere));
  float longest = 0.0f;
  EachCell([&](const D3DXVECTOR4* tri) {
    D3DXVECTOR4 p;
    if (SphereTrianglePush(&sphere, tri, &p)) longest = std::fmax(longest, Length3(p));
  });
  EXPECT_NEAR(Length3(push.push), longest, 1e-6f);
  EXPECT_GT(Length3(push.push), 0.35f);
}

}  // namespace
