// ViewFrustumTest.cpp -- view volumes from identity, perspective and look-at matrices: corners,
// planes, box and sphere, the strict sphere test, the volume cut at a distance and points against
// one plane.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "collision/ViewFrustum.h"

namespace {

// Builds view volumes from known matrices and checks them against hand-worked numbers or against
// points whose place is known. Planes point inwards: the signed distance computed here is positive
// inside, zero on the plane and negative outside, and the tests rely on that sign. The identity
// matrix gives exact values, while the shared camera gives a realistic volume that is probed with
// random points and then cut short. Each test builds its own volumes, so they can run in any
// order.
float PlaneDistance(const float* plane, const D3DXVECTOR3& p) {
  return plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3];
}

// The view comes first in the product because D3DX multiplies row vectors from the left: a point
// goes through the view and then the projection. The near plane is 1 and the far plane 50 units
// from the eye.
D3DXMATRIX Camera() {
  D3DXMATRIX view, projection, viewProj;
  D3DXVECTOR3 eye(3, 2, -5), at(0, 0, 0), up(0, 1, 0);
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixPerspectiveFovLH(&projection, 0.9f, 4.0f / 3.0f, 1.0f, 50.0f);
  D3DXMatrixMultiply(&viewProj, &view, &projection);
  return viewProj;
}

TEST(ViewFrustum, IdentityVolume) {
  ViewFrustum_t f{};
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  f.Build(identity);
  // The bits of a corner's index choose its side: bit 0 is x, bit 1 is y and bit 2 is depth.
  // Corner 5 is binary 101, so it is (1, -1, 1). Corners 0 to 3 are therefore the near rectangle
  // and k + 4 is the far end of the edge that starts at k.
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(f.m_aCorners[k][0], (k & 1) ? 1.0f : -1.0f) << k;
    EXPECT_EQ(f.m_aCorners[k][1], (k & 2) ? 1.0f : -1.0f) << k;
    EXPECT_EQ(f.m_aCorners[k][2], (k & 4) ? 1.0f : 0.0f) << k;
  }
  ASSERT_EQ(f.m_iPlaneCount, 6);
  // near z = 0 (+z), far z = 1 (-z), left x = -1 (+x), right x = 1 (-x), top y = 1 (-y), bottom y = -1 (+y).
  const float expected[6][4] = {{0, 0, 1, 0},  {0, 0, -1, 1}, {1, 0, 0, 1},
                                {-1, 0, 0, 1}, {0, -1, 0, 1}, {0, 1, 0, 1}};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_FLOAT_EQ(f.m_aPlanes[i][j] + 0.0f, expected[i][j]) << "plane " << i;
  EXPECT_FLOAT_EQ(f.m_Sphere.centre.x, 0.0f);
  EXPECT_FLOAT_EQ(f.m_Sphere.centre.z, 0.5f);
  // The centre is (0, 0, 0.5), and from there to a corner is sqrt(1 + 1 + 0.25) = 1.5.
  EXPECT_FLOAT_EQ(f.m_Sphere.radius, 1.5f);
  EXPECT_TRUE(f.m_uFlags & VIEW_FRUSTUM_HAS_SPHERE);
  EXPECT_EQ(f.m_Box.min, D3DXVECTOR4(-1, -1, 0, 1));
  EXPECT_EQ(f.m_Box.max, D3DXVECTOR4(1, 1, 1, 1));
  EXPECT_TRUE(f.m_InvViewProj == identity);
}

TEST(ViewFrustum, SphereTestIsStrictAndResetCullsNothing) {
  ViewFrustum_t f{};
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  f.Build(identity);
  // The right plane is x = 1: a sphere of radius 0.5 at x = 1.5 touches it from outside.
  EXPECT_FALSE(f.SphereOutside(BoundingSphere_t(D3DXVECTOR4(1.5f, 0, 0.5f, 1), 0.5f)));
  // The centre's distance to the right plane is 1 - 1.5001 = -0.5001, just below minus the radius.
  // At 1.5 it was exactly -0.5, which still counts as touching.
  EXPECT_TRUE(f.SphereOutside(BoundingSphere_t(D3DXVECTOR4(1.5001f, 0, 0.5f, 1), 0.5f)));
  EXPECT_TRUE(f.SphereOutside(BoundingSphere_t(D3DXVECTOR4(0, 0, -0.3f, 1), 0.25f)))
      << "before the near plane";
  EXPECT_FALSE(f.SphereOutside(BoundingSphere_t(D3DXVECTOR4(0, 0, 0.5f, 7), 0.0f))) << "w plays no part";
  // With no planes left there is nothing to be outside of, so even a point at -1e30 is kept.
  f.Reset();
  EXPECT_EQ(f.m_iPlaneCount, 0);
  EXPECT_FALSE(f.m_uFlags & VIEW_FRUSTUM_HAS_SPHERE);
  EXPECT_EQ(f.m_Sphere.radius, FLT_MAX);
  for (float x : {-1e30f, 0.0f, 100.0f})
    EXPECT_FALSE(f.SphereOutside(BoundingSphere_t(D3DXVECTOR4(x, x, x, 1), 0.0f)));
  EXPECT_EQ(f.m_aCorners[7][2], 1.0f) << "the corners stay";
}

TEST(ViewFrustum, PerspectiveVolumeHoldsWhatTheCameraSees) {
  ViewFrustum_t f{};
  const D3DXMATRIX viewProj = Camera();
  f.Build(viewProj);
  // The eye-space size of the near rectangle: half-height 1 x tan(0.45), half-width 4/3 of it.
  D3DXVECTOR3 c0(f.m_aCorners[0]), c1(f.m_aCorners[1]), c2(f.m_aCorners[2]);
  // Corners 0 and 1 differ only in x and corners 0 and 2 only in y, so these are the full width
  // and height of the near rectangle, twice the half sizes above.
  D3DXVECTOR3 width = c1 - c0, height = c2 - c0;
  EXPECT_NEAR(D3DXVec3Length(&height), 2.0f * std::tan(0.45f), 1e-4f);
  EXPECT_NEAR(D3DXVec3Length(&width), 2.0f * std::tan(0.45f) * 4.0f / 3.0f, 1e-4f);
  std::mt19937 random(3);
  // The ranges stop short of the volume's faces, so that rounding on the way through the inverse
  // matrix cannot push a point across a plane and break the strict comparison.
  std::uniform_real_distribution<float> unit(-0.98f, 0.98f), depth(0.01f, 0.99f);
  D3DXMATRIX inverse = f.m_InvViewProj;
  for (int i = 0; i < 500; ++i) {
    D3DXVECTOR3 clip(unit(random), unit(random), depth(random)), world;
    D3DXVec3TransformCoord(&world, &clip, &inverse);
    for (int p = 0; p < 6; ++p) ASSERT_GT(PlaneDistance(f.m_aPlanes[p], world), 0.0f) << "plane " << p;
    BoundingSphere_t point(D3DXVECTOR4(world.x, world.y, world.z, 1), 0.0f);
    ASSERT_FALSE(f.SphereOutside(point));
    D3DXVECTOR3 toCentre = world - D3DXVECTOR3(f.m_Sphere.centre.x, f.m_Sphere.centre.y, f.m_Sphere.centre.z);
    ASSERT_LE(D3DXVec3Length(&toCentre), f.m_Sphere.radius * 1.0001f);
  }
  // This centre is twice the eye position, so it lies on the view axis as far behind the eye as
  // the origin is in front.
  EXPECT_TRUE(f.SphereOutside(BoundingSphere_t(D3DXVECTOR4(6, 4, -10, 1), 1.0f))) << "behind the eye";
  D3DXVECTOR3 forward(-3, -2, 5), up(0, 1, 0), side;
  D3DXVec3Cross(&side, &forward, &up);
  D3DXVec3Normalize(&side, &side);
  // Moving 30 units at right angles to the view keeps the centre level with the eye, only 1 unit
  // before the near plane, which a sphere of radius 1 just about touches. A side plane, some 25
  // units away, is what culls it.
  D3DXVECTOR3 beside = D3DXVECTOR3(3, 2, -5) + side * 30.0f;
  EXPECT_TRUE(f.SphereOutside(BoundingSphere_t(D3DXVECTOR4(beside.x, beside.y, beside.z, 1), 1.0f)))
      << "to the side";
}

TEST(ViewFrustum, CutAtADistance) {
  const D3DXMATRIX viewProj = Camera();
  ViewFrustum_t full{}, cut{};
  full.Build(viewProj);
  // Corners 3 and 7 are the near and far ends of one side edge. Cutting at exactly that length
  // must give back the full volume, within the tolerances.
  D3DXVECTOR3 edge = D3DXVECTOR3(full.m_aCorners[7]) - D3DXVECTOR3(full.m_aCorners[3]);
  // Set beforehand to show that the cut neither sets nor clears the flag, although it leaves the
  // sphere's radius at FLT_MAX. The second cut below starts with the flag clear for the same
  // reason.
  cut.m_uFlags = VIEW_FRUSTUM_HAS_SPHERE;
  cut.BuildToDistance(viewProj, D3DXVec3Length(&edge));
  for (int k = 0; k < 8; ++k)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(cut.m_aCorners[k][j], full.m_aCorners[k][j], 2e-3f) << k;
  for (int p = 0; p < 6; ++p)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(cut.m_aPlanes[p][j], full.m_aPlanes[p][j], 1e-3f) << p;
  EXPECT_EQ(cut.m_Sphere.radius, FLT_MAX);
  EXPECT_TRUE(cut.m_uFlags & VIEW_FRUSTUM_HAS_SPHERE) << "the flag is left as it was";

  cut.m_uFlags = 0;
  cut.BuildToDistance(viewProj, 10.0f);
  EXPECT_FALSE(cut.m_uFlags & VIEW_FRUSTUM_HAS_SPHERE);
  EXPECT_EQ(std::memcmp(&cut.m_Box, &full.m_Box, sizeof(BoundingBox_t)), 0) << "the box of the full depth";
  for (int k = 0; k < 4; ++k) {
    // The distance runs along the slanted side edges from the near corners, not along the view
    // axis. A side edge of 10 gains only about 7.8 in depth, so the cut far plane stands about 8.8
    // from the eye, between the points at 8 and 12 tested below.
    D3DXVECTOR3 side = D3DXVECTOR3(cut.m_aCorners[k + 4]) - D3DXVECTOR3(cut.m_aCorners[k]);
    EXPECT_NEAR(D3DXVec3Length(&side), 10.0f, 1e-4f) << k;
  }
  // A point 12 units along the middle of the view lies beyond the cut far plane.
  D3DXVECTOR3 eye(3, 2, -5), forward = -eye;
  D3DXVec3Normalize(&forward, &forward);
  D3DXVECTOR3 beyond = eye + forward * 12.0f, within = eye + forward * 8.0f;
  EXPECT_LT(PlaneDistance(cut.m_aPlanes[1], beyond), 0.0f);
  EXPECT_GT(PlaneDistance(cut.m_aPlanes[1], within), 0.0f);
}

TEST(ViewFrustum, PointsBehindPlane) {
  const float plane[4] = {0.0f, 0.0f, 1.0f, -2.0f};  // inside where z >= 2
  const D3DXVECTOR4 behind[3] = {{0, 0, 1.9f, 1}, {5, -5, -10, 1}, {1, 1, 0, 1}};
  const D3DXVECTOR4 touching[3] = {{0, 0, 1, 1}, {0, 0, 2, 1}, {0, 0, 0, 1}};
  const D3DXVECTOR4 inFront[2] = {{0, 0, 3, 1}, {0, 0, -3, 1}};
  EXPECT_TRUE(PointsBehindPlane(behind, 3, plane));
  // The middle point has z = 2 and distance 2 - 2 = 0. One point that is not behind is enough to
  // make the answer false.
  EXPECT_FALSE(PointsBehindPlane(touching, 3, plane)) << "a point on the plane counts as inside";
  EXPECT_FALSE(PointsBehindPlane(inFront, 2, plane));
  // No points at all answer true, so a caller for whom an empty set is not hidden must check the
  // count itself.
  EXPECT_TRUE(PointsBehindPlane(behind, 0, plane));
  const D3DXVECTOR4 heavyW[1] = {{0, 0, 1, 100}};
  EXPECT_TRUE(PointsBehindPlane(heavyW, 1, plane)) << "only x, y and z are read";
}

}  // namespace
