// ShadowGeometryTest.cpp -- the shadow fittings' geometry routines against hand-worked cases: class
// bounds of a tile, the receiver point array, the near depth of a box in a view volume and the
// points where a box and a volume meet.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "HXWorld/Shadow.h"
#include "collision/ViewFrustum.h"
#include "scene/SceneWorld.h"
#include "tests/HXWorld/WorldTestSupport.h"

using namespace worldtest;

namespace {

// A perspective view from the origin along +z: 90 degrees, square, near 1, far 100.
ViewFrustum_t ForwardVolume() {
  D3DXMATRIX view, projection, product;
  const D3DXVECTOR3 eye(0, 0, 0), at(0, 0, 1), up(0, 1, 0);
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixPerspectiveFovLH(&projection, 3.14159265f / 2.0f, 1.0f, 1.0f, 100.0f);
  D3DXMatrixMultiply(&product, &view, &projection);
  ViewFrustum_t volume;
  volume.Reset();
  volume.Build(product);
  return volume;
}

BoundingBox_t Box(float x0, float y0, float z0, float x1, float y1, float z1) {
  return BoundingBox_t(D3DXVECTOR4(x0, y0, z0, 1), D3DXVECTOR4(x1, y1, z1, 1));
}

D3DXMATRIX Identity() {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  return m;
}

}  // namespace

TEST_F(WorldTest, TileClassBoundsMergesTheMaskedClassesClippedToTheTile) {
  auto* world = new TesselWorld_c(1, 1);
  SetCurrentTesselWorld(world, false);
  world->Release();
  auto* a = new BoxObject_c(&m_BoxClass);
  a->SetBox(2, 10, 2, 4, 12, 4);
  auto* b = new BoxObject_c(&m_BoxClass);
  b->SetBox(8, 5, 9, 30, 6, 10);  // reaches past the tile
  for (BoxObject_c* o : {a, b}) {
    o->UpdateTileRange(world);
    world->AddObject(o);
  }
  SceneTile_c* tile = world->AcquireTile(0, 0, 0);
  ASSERT_NE(tile, nullptr);
  tile->m_Bounds = Box(0, 0, 0, 16, 2047, 16);
  // The land patch of the tile (class 0, from x 0) is not of the mask.
  BoundingBox_t out;
  TileClassBounds(tile, 1u << 5, &out);
  EXPECT_EQ(out.min, D3DXVECTOR4(2, 5, 2, 1));
  EXPECT_EQ(out.max, D3DXVECTOR4(16, 12, 10, 1));
  TileClassBounds(tile, 1u << 7, &out);  // no such objects: empty
  EXPECT_EQ(out.min.x, FLT_MAX);
  EXPECT_TRUE(BoxIsEmpty(&out));
  SceneTileRelease(tile, false);
}

TEST(ShadowPointArray, GrowsAheadOfItsCountAndIsReleased) {
  ShadowPointArray_t& array = g_ShadowPoints;
  EXPECT_EQ(array.Push(ShadowPoint_t{1, 2, 3}), 0);
  EXPECT_EQ(array.Capacity(), 1024);
  for (int i = 1; i < 1023; ++i) array.Push(ShadowPoint_t{float(i), 0, 0});
  EXPECT_EQ(array.Capacity(), 1024);
  EXPECT_EQ(array.Push(ShadowPoint_t{5, 6, 7}), 1023);  // the 1024th add
  EXPECT_EQ(array.Capacity(), 2048);
  EXPECT_EQ(array[0].z, 3.0f);
  EXPECT_EQ(array[1023].y, 6.0f);
  ShadowPointsRelease();
  EXPECT_EQ(array.Data(), nullptr);
  EXPECT_EQ(array.Capacity(), 0);
  EXPECT_EQ(array.Count(), 0);
}

TEST(ShadowBoxNearDepth, HandWorkedBoxes) {
  const ViewFrustum_t volume = ForwardVolume();
  const D3DXVECTOR4 eye(0, 0, 0, 1), forward(0, 0, 1, 0);
  D3DXMATRIX lifted;
  D3DXMatrixTranslation(&lifted, 0, 0, 20);
  const struct {
    const char* what;
    BoundingBox_t box;
    D3DXMATRIX matrix;
    float expected;
  } cases[] = {
      {"behind the eye", Box(-1, -1, -10, 1, 1, -5), Identity(), FLT_MAX},
      {"beyond the far plane", Box(-1, -1, 150, 1, 1, 160), Identity(), FLT_MAX},
      {"outside a side plane", Box(30, -1, 10, 40, 1, 12), Identity(), FLT_MAX},
      {"wholly inside", Box(-1, -1, 10, 1, 1, 12), Identity(), 10.0f},
      {"wholly inside, placed", Box(-1, -1, -10, 1, 1, -8), lifted, 10.0f},
      // Crossing the right side plane: its inside corners at depth 10, nothing nearer.
      {"crossing a side", Box(5, -1, 10, 30, 1, 12), Identity(), 10.0f},
      // The eye inside a flat box: the pyramid's edges leave it through its far face at 0.2.
      {"eye inside", Box(-5, -5, -0.2f, 5, 5, 0.2f), Identity(), 0.2f},
      // A wall across the view straddling the near plane: the pyramid's edges meet it at 0.8.
      {"across the near plane", Box(-50, -50, 0.8f, 50, 50, 1.5f), Identity(), 0.8f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(ShadowBoxNearDepth(volume, c.box, c.matrix, 0.5f, eye, forward), c.expected, 1e-4f) << c.what;
}

TEST(ShadowBoxClipPoints, VolumeInsideTheBoxAndBoxInsideTheVolume) {
  const ViewFrustum_t volume = ForwardVolume();
  ShadowPointArray_t points;
  ShadowBoxClipPoints(Box(-500, -500, -500, 500, 500, 500), Identity(), volume, &points);
  ASSERT_EQ(points.Count(), 8);
  for (int k = 0; k < 8; ++k) {
    EXPECT_FLOAT_EQ(points[k].x, volume.m_aCorners[k][0]);
    EXPECT_FLOAT_EQ(points[k].z, volume.m_aCorners[k][2]);
  }
  points.Empty();
  ShadowBoxClipPoints(Box(-1, -1, 10, 1, 1, 12), Identity(), volume, &points);
  EXPECT_EQ(points.Count(), 0);
  // A slab across the view: where the volume's side edges pass through it, and no point behind
  // the eye although the slab reaches there.
  ShadowBoxClipPoints(Box(-500, -500, 10, 500, 500, 20), Identity(), volume, &points);
  EXPECT_EQ(points.Count(), 8);
  for (const ShadowPoint_t& p : points) {
    EXPECT_TRUE(p.z == 10.0f || p.z == 20.0f) << p.z;
    EXPECT_NEAR(std::fabs(p.x), p.z, 1e-3f);
  }
}
