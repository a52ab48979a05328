// BoundingVolumesTest.cpp -- spheres, boxes and contacts: construction, transforms against a
// scalar reference, growth, and every test at its boundaries.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>

#include "collision/BoundingVolumes.h"

namespace {

D3DXVECTOR4 V(float x, float y, float z, float w = 1.0f) { return D3DXVECTOR4(x, y, z, w); }

BoundingBox_t Box(float x0, float y0, float z0, float x1, float y1, float z1) {
  return BoundingBox_t(V(x0, y0, z0), V(x1, y1, z1));
}

void ExpectVector(const D3DXVECTOR4& actual, const D3DXVECTOR4& expected, float tolerance = 0.0f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
  EXPECT_NEAR(actual.w, expected.w, tolerance);
}

void ExpectEmptyValue(const BoundingBox_t& box) {
  ExpectVector(box.min, V(FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX));
  ExpectVector(box.max, V(-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX));
}

// The transform of a point, lane by lane in the documented order.
D3DXVECTOR4 ScalarTransform(const D3DXVECTOR4& p, const D3DXMATRIX& m) {
  D3DXVECTOR4 out;
  for (int c = 0; c < 4; ++c)
    (&out.x)[c] = ((p.x * m.m[0][c] + p.y * m.m[1][c]) + p.z * m.m[2][c]) + m.m[3][c];
  return out;
}

// The eight corners transformed one by one, grown from the empty value, each lane put in order.
BoundingBox_t ScalarBoxTransform(const BoundingBox_t& in, const D3DXMATRIX& m) {
  BoundingBox_t out;
  for (int corner = 0; corner < 8; ++corner) {
    D3DXVECTOR4 p(corner & 1 ? in.max.x : in.min.x, corner & 2 ? in.max.y : in.min.y,
                  corner & 4 ? in.max.z : in.min.z, 1.0f);
    D3DXVECTOR4 t = ScalarTransform(p, m);
    for (int c = 0; c < 4; ++c) {
      (&out.min.x)[c] = std::fmin((&out.min.x)[c], (&t.x)[c]);
      (&out.max.x)[c] = std::fmax((&out.max.x)[c], (&t.x)[c]);
    }
  }
  for (int c = 0; c < 4; ++c) {
    float lo = (&out.min.x)[c], hi = (&out.max.x)[c];
    (&out.min.x)[c] = std::fmin(lo, hi);
    (&out.max.x)[c] = std::fmax(lo, hi);
  }
  return out;
}

D3DXMATRIX Identity() { return D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1); }

}  // namespace

TEST(BoundingVolumes, SphereAndBoxStartValues) {
  BoundingSphere_t sphere;
  EXPECT_EQ(sphere.radius, 3.4028235e38f);
  ExpectVector(sphere.centre, V(0, 0, 0, 0));
  sphere = BoundingSphere_t(V(1, 2, 3), 4);
  sphere.Clear();
  EXPECT_EQ(sphere.radius, 0.0f);
  ExpectVector(sphere.centre, V(0, 0, 0, 0));

  BoundingBox_t box;
  ExpectEmptyValue(box);
  EXPECT_TRUE(BoxIsEmpty(&box));
  static_assert(alignof(BoundingSphere_t) == 16 && alignof(BoundingBox_t) == 16 &&
                alignof(GeomContact_t) == 16);

  // Empty when max < min on any one of x, y, z; the w lanes are never read.
  struct {
    BoundingBox_t box;
    bool empty;
  } cases[] = {
      {Box(0, 0, 0, 1, 1, 1), false}, {Box(0, 0, 0, 0, 0, 0), false},
      {Box(1, 0, 0, 0, 1, 1), true},  {Box(0, 1, 0, 1, 0, 1), true},
      {Box(0, 0, 1, 1, 1, 0), true},  {BoundingBox_t(V(0, 0, 0, 5), V(1, 1, 1, -5)), false},
  };
  for (const auto& c : cases) EXPECT_EQ(BoxIsEmpty(&c.box), c.empty);
}

TEST(BoundingVolumes, GrowingAndMerging) {
  BoundingBox_t box;
  BoxAddPoint(&box, 1, -2, 3);
  ExpectVector(box.min, V(1, -2, 3, 1));
  ExpectVector(box.max, V(1, -2, 3, 1));
  BoxAddPoint(&box, -1, 5, 3);
  ExpectVector(box.min, V(-1, -2, 3, 1));
  ExpectVector(box.max, V(1, 5, 3, 1));

  // An empty box takes exactly centre -/+ radius, in all four lanes; a filled one grows.
  BoundingBox_t fromSphere;
  BoundingSphere_t sphere(V(1, 2, 3, 1), 0.5f);
  BoxAddSphere(&fromSphere, &sphere);
  ExpectVector(fromSphere.min, V(0.5f, 1.5f, 2.5f, 0.5f));
  ExpectVector(fromSphere.max, V(1.5f, 2.5f, 3.5f, 1.5f));
  BoundingSphere_t far(V(10, 2, 3, 1), 1.0f);
  BoxAddSphere(&fromSphere, &far);
  ExpectVector(fromSphere.min, V(0.5f, 1.0f, 2.0f, 0.0f));
  ExpectVector(fromSphere.max, V(11.0f, 3.0f, 4.0f, 2.0f));

  // A null or empty other changes nothing; into an empty box the other is copied whole.
  BoundingBox_t merged = Box(0, 0, 0, 1, 1, 1);
  BoundingBox_t empty;
  BoxMerge(&merged, nullptr);
  BoxMerge(&merged, &empty);
  ExpectVector(merged.min, V(0, 0, 0));
  ExpectVector(merged.max, V(1, 1, 1));
  BoundingBox_t other(V(-1, 0.5f, 0.5f, 7), V(0.5f, 3, 0.5f, 9));
  BoundingBox_t copy;
  BoxMerge(&copy, &other);
  ExpectVector(copy.min, other.min);
  ExpectVector(copy.max, other.max);
  BoxMerge(&merged, &other);
  ExpectVector(merged.min, V(-1, 0, 0, 1));
  ExpectVector(merged.max, V(1, 3, 1, 9));

  const D3DXVECTOR4 points[8] = {V(0, 0, 0), V(1, -1, 0), V(0, 2, 0),  V(0, 0, -3),
                                 V(4, 0, 0), V(0, 0, 5),  V(-6, 0, 0), V(0, 0, 0, 2)};
  BoundingBox_t zone;
  BoxFromPoints(points, &zone);
  ExpectVector(zone.min, V(-6, -1, -3, 1));
  ExpectVector(zone.max, V(4, 2, 5, 2));

  // Only the axes of the mask are cut; the result may be empty.
  BoundingBox_t cut(V(0, 0, 0, 3), V(10, 10, 10, 4));
  const BoundingBox_t window(V(2, 20, 4, 0), V(5, 30, 6, 0));
  BoxIntersectAxes(&cut, &window, 1 | 4);
  ExpectVector(cut.min, V(2, 0, 4, 3));
  ExpectVector(cut.max, V(5, 10, 6, 4));
  EXPECT_FALSE(BoxIsEmpty(&cut));
  BoxIntersectAxes(&cut, &window, 2);
  EXPECT_TRUE(BoxIsEmpty(&cut));
}

TEST(BoundingVolumes, SphereTransforms) {
  // Scale 2 about z by 90 degrees, then a translation; the centre's w is not used as a point's.
  const D3DXMATRIX m(0, 2, 0, 0.5f, -2, 0, 0, 0, 0, 0, 2, 0, 10, 20, 30, 1);
  const BoundingSphere_t in(V(1, 2, 3, 7), 1.5f);
  BoundingSphere_t out;
  SphereTransform(&out, &in, &m);
  ExpectVector(out.centre, V(6, 22, 36, 1.5f));
  EXPECT_EQ(out.radius, 1.5f);
  SphereTransformScaled(&out, &in, &m);
  ExpectVector(out.centre, V(6, 22, 36, 1.5f));
  EXPECT_EQ(out.radius, 3.0f);
  // Into itself.
  BoundingSphere_t same = in;
  SphereTransformScaled(&same, &same, &m);
  ExpectVector(same.centre, out.centre);
  EXPECT_EQ(same.radius, 3.0f);
}

TEST(BoundingVolumes, BoxTransformMatchesEightCornersAlsoIntoItself) {
  const BoundingBox_t unit = Box(-1, 2, -3, 4, 5, 6);
  BoundingBox_t out;
  D3DXMATRIX identity = Identity();
  BoxTransform(&out, &unit, &identity);
  ExpectVector(out.min, V(-1, 2, -3, 1));
  ExpectVector(out.max, V(4, 5, 6, 1));

  BoundingBox_t empty;
  BoundingBox_t result = unit;
  EXPECT_EQ(BoxTransform(&result, &empty, &identity), &result);
  ExpectEmptyValue(result);

  std::mt19937 random(2024);
  std::uniform_real_distribution<float> value(-50.0f, 50.0f);
  for (int trial = 0; trial < 500; ++trial) {
    D3DXMATRIX m;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) m.m[r][c] = value(random);
    BoundingBox_t in;
    BoxAddPoint(&in, value(random), value(random), value(random));
    BoxAddPoint(&in, value(random), value(random), value(random));
    const BoundingBox_t expected = ScalarBoxTransform(in, m);
    BoundingBox_t separate;
    BoxTransform(&separate, &in, &m);
    BoundingBox_t aliased = in;
    BoxTransform(&aliased, &aliased, &m);
    for (const BoundingBox_t* actual : {&separate, &aliased}) {
      ExpectVector(actual->min, expected.min);
      ExpectVector(actual->max, expected.max);
    }
    if (HasFailure()) break;
  }
}

TEST(BoundingVolumes, PointsAgainstBoxesAndSpheres) {
  const BoundingBox_t box = Box(0, 0, 0, 1, 2, 3);
  struct {
    D3DXVECTOR4 point;
    bool in;
    bool outside;
  } cases[] = {
      {V(0.5f, 1, 1.5f), true, false},   {V(0, 0, 0), true, false},         {V(1, 2, 3), true, false},
      {V(1, 1, 1, -99), true, false},    {V(-0.001f, 1, 1), false, true},   {V(0.5f, 2.001f, 1), false, true},
      {V(0.5f, 1, 3.001f), false, true}, {V(0.5f, 1, -1e-6f), false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PointInBox(&c.point, &box), c.in) << c.point.x << " " << c.point.y << " " << c.point.z;
    EXPECT_EQ(PointOutsideBox(&c.point, &box), c.outside)
        << c.point.x << " " << c.point.y << " " << c.point.z;
  }

  const BoundingSphere_t sphere(V(1, 1, 1), 2);
  const D3DXVECTOR4 surface = V(1, 3, 1), inside = V(2, 2, 2), beyond = V(1, 1, 3.0001f);
  EXPECT_FALSE(PointOutsideSphere(&surface, &sphere));
  EXPECT_FALSE(PointOutsideSphere(&inside, &sphere));
  EXPECT_TRUE(PointOutsideSphere(&beyond, &sphere));
}

TEST(BoundingVolumes, SpheresOverlapStrictly) {
  const BoundingSphere_t a(V(0, 0, 0), 1), touching(V(0, 2, 0), 1), overlapping(V(0, 0, 1.5f), 1);
  GeomContact_t contact{V(7, 7, 7), V(7, 7, 7)};
  EXPECT_FALSE(SpheresOverlap(&contact, &a, &touching));
  ExpectVector(contact.normal, V(7, 7, 7));
  ASSERT_TRUE(SpheresOverlap(&contact, &a, &overlapping));
  ExpectVector(contact.normal, V(0, 0, -1, 0));  // from b towards a
  ExpectVector(contact.point, V(0, 0, 0.5f, 1));
  const BoundingSphere_t coincident(V(0, 0, 0, 3), 0.5f);
  ASSERT_TRUE(SpheresOverlap(&contact, &a, &coincident));
  ExpectVector(contact.normal, V(1, 0, 0, 0));
}

TEST(BoundingVolumes, SpherePushOut) {
  D3DXVECTOR4 out = V(9, 9, 9, 9);
  // 0.02 apart: not touching any more; out is left alone.
  const BoundingSphere_t pointA(V(0, 0, 0), 0), pointB(V(0.02f, 0, 0), 0);
  EXPECT_FALSE(SpherePushOut(&out, &pointA, &pointB));
  ExpectVector(out, V(9, 9, 9, 9));

  // 0.01 apart: a vector of length 0.01 pointing from a towards b.
  const BoundingSphere_t a(V(0, 0, 0), 0.5f), b(V(0, 1.01f, 0), 0.5f);
  ASSERT_TRUE(SpherePushOut(&out, &a, &b));
  EXPECT_NEAR(out.y, 0.01f, 1e-6f);
  EXPECT_EQ(out.x, 0.0f);
  EXPECT_EQ(out.z, 0.0f);

  // Overlapping by 0.5 along z: a is pushed away from b, the w lane scaled along.
  const BoundingSphere_t c(V(0, 0, 2, 1), 1), d(V(0, 0, 0.5f, 1), 1);
  ASSERT_TRUE(SpherePushOut(&out, &c, &d));
  ExpectVector(out, V(0, 0, 0.5f, 0), 1e-6f);

  // Coincident centres (|ca - cb|^2 <= 0.0001) push along +x, with w = depth too.
  const BoundingSphere_t e(V(0, 0, 0), 1), f(V(0.005f, 0.005f, 0), 1);
  ASSERT_TRUE(SpherePushOut(&out, &e, &f));
  const float depth = 2.0f - std::sqrt(0.005f * 0.005f + 0.005f * 0.005f);
  ExpectVector(out, V(depth, 0, 0, depth), 1e-6f);
}

TEST(BoundingVolumes, CircleRectNearest) {
  const float rect[4] = {0, 0, 4, 2};
  struct {
    float circle[3];
    bool reached;
    float qx, qy;
  } cases[] = {
      {{2, 1, 0.1f}, true, 2, 1},   // inside: the centre itself
      {{4, 1, 0.1f}, true, 4, 1},   // on an edge: inside on that axis
      {{5, 1, 1.5f}, true, 4, 1},   // side region, gap 1 < 1.5
      {{5, 1, 1.0f}, false, 0, 0},  // side region, gap exactly the radius
      {{2, -1, 1.0f}, false, 0, 0},
      {{7, 6, 5.0f}, false, 0, 0},   // corner at exactly the radius (3, 4, 5)
      {{7, 6, 5.001f}, true, 4, 2},  // corner within it
      {{-0.5f, -0.5f, 1.0f}, true, 0, 0},
  };
  for (const auto& c : cases) {
    D3DXVECTOR2 out(-9, -9);
    EXPECT_EQ(CircleRectNearest(&out, c.circle, rect), c.reached) << c.circle[0] << " " << c.circle[1];
    if (c.reached) {
      EXPECT_EQ(out.x, c.qx);
      EXPECT_EQ(out.y, c.qy);
    } else {
      EXPECT_EQ(out.x, -9.0f) << "written on a miss";
    }
  }
}

TEST(BoundingVolumes, PointBoxNearestFace) {
  const BoundingBox_t box = Box(0, 0, 0, 2, 2, 2);
  struct {
    D3DXVECTOR4 point;
    D3DXVECTOR4 expectedPoint;
    D3DXVECTOR4 normal;
  } cases[] = {
      {V(1, 1, 1, 5), V(0, 1, 1, 5), V(-1, 0, 0, 0)},    // all equal: min.x is first
      {V(1.5f, 1, 1), V(2, 1, 1), V(1, 0, 0, 0)},        // max.x
      {V(1, 0.5f, 1), V(1, 0, 1), V(0, -1, 0, 0)},       // min.y
      {V(1, 1, 0.5f), V(1, 1, 0), V(0, 0, -1, 0)},       // min.z
      {V(1.5f, 1.5f, 1), V(2, 1.5f, 1), V(1, 0, 0, 0)},  // max.x before max.y on a tie
      {V(1, 1, 2), V(1, 1, 2), V(0, 0, 1, 0)},           // on a face: the outward axis, no NaN
      {V(0, 0, 0), V(0, 0, 0), V(-1, 0, 0, 0)},          // on a corner
  };
  for (const auto& c : cases) {
    GeomContact_t contact;
    ASSERT_TRUE(PointBoxNearestFace(&contact, &box, &c.point));
    ExpectVector(contact.point, c.expectedPoint);
    ExpectVector(contact.normal, c.normal);
  }
  GeomContact_t untouched{V(7, 7, 7), V(7, 7, 7)};
  const D3DXVECTOR4 outside = V(2.5f, 1, 1);
  EXPECT_FALSE(PointBoxNearestFace(&untouched, &box, &outside));
  ExpectVector(untouched.point, V(7, 7, 7));
}

TEST(BoundingVolumes, SphereIntersectsBox) {
  const BoundingBox_t box = Box(0, 0, 0, 10, 10, 10);
  GeomContact_t contact;

  // Resting on the top face (d = r) with its projection inside the face.
  const BoundingSphere_t resting(V(5, 12, 5), 2);
  ASSERT_TRUE(SphereIntersectsBox(&contact, &resting, &box));
  ExpectVector(contact.point, V(5, 10, 5, 1));
  ExpectVector(contact.normal, V(0, 1, 0, 0));

  // Exactly touching an edge (3, 4, 5) or a corner (1, 2, 2, 3) only: no contact.
  const BoundingSphere_t edge(V(-3, 5, -4), 5), corner(V(-1, -2, -2), 3);
  EXPECT_FALSE(SphereIntersectsBox(&contact, &edge, &box));
  EXPECT_FALSE(SphereIntersectsBox(&contact, &corner, &box));
  // A little closer to the edge: the contact is on the edge, the normal towards the centre.
  const BoundingSphere_t nearEdge(V(-3, 5, -4), 5.01f);
  ASSERT_TRUE(SphereIntersectsBox(&contact, &nearEdge, &box));
  ExpectVector(contact.point, V(0, 5, 0, 1));
  ExpectVector(contact.normal, V(-0.6f, 0, -0.8f, 0), 1e-6f);

  // Centre inside: the nearest face.
  const BoundingSphere_t inside(V(5, 5, 9), 1);
  ASSERT_TRUE(SphereIntersectsBox(&contact, &inside, &box));
  ExpectVector(contact.point, V(5, 5, 10, 1));
  ExpectVector(contact.normal, V(0, 0, 1, 0));

  // The cube around the sphere misses the box: rejected without a face test; a cube that
  // touches passes, and the side region then decides.
  const BoundingSphere_t away(V(15, 5, 5), 4.9f), cubeTouch(V(14, 14, 5), 4);
  EXPECT_FALSE(SphereIntersectsBox(&contact, &away, &box));
  EXPECT_FALSE(SphereIntersectsBox(&contact, &cubeTouch, &box));

  // On the plane of a face (d = 0) and outside another: the nearest point of the box.
  const BoundingSphere_t onPlane(V(0, 11, 5), 2);
  ASSERT_TRUE(SphereIntersectsBox(&contact, &onPlane, &box));
  ExpectVector(contact.point, V(0, 10, 5, 1));
  ExpectVector(contact.normal, V(0, 1, 0, 0));
}
