// IntersectRayTest.cpp -- rays and segments against spheres, boxes, triangles and cylinders: the
// edge cases of each rule, hand-worked contacts and seeded random rays against double-precision
// answers; a ray set from a point and a direction of any length.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "collision/Intersection.h"
#include "tests/collision/GeomReference.h"

namespace {

using test::D;
using test::P;
using test::Vd;

// Compares x, y and z only; w is not checked. A tolerance of 0 demands equal values but still
// accepts -0 for 0, which negated normals can produce.
void ExpectVector(const D3DXVECTOR4& v, const D3DXVECTOR4& expected, float tolerance, const char* what) {
  EXPECT_NEAR(v.x, expected.x, tolerance) << what;
  EXPECT_NEAR(v.y, expected.y, tolerance) << what;
  EXPECT_NEAR(v.z, expected.z, tolerance) << what;
}

TEST(RaySphere, DistanceAndHitCases) {
  const BoundingSphere_t sphere(P(0, 0, 0), 1.0f);
  struct Case {
    const char* what;
    D3DXVECTOR4 origin, direction;
    // -1 stands for a miss and 0 for an origin inside, or on the surface heading in. A ray that
    // only grazes counts as a hit, at 5 here. The whole-number inputs keep these results exact,
    // hence the comparison without a tolerance.
    float distance;
  } cases[] = {
      {"from outside", P(0, 0, -5), D(0, 0, 1), 4.0f},
      {"on the surface, heading in", P(0, 0, -1), D(0, 0, 1), 0.0f},
      {"on the surface, heading away", P(0, 0, -1), D(0, 0, -1), -1.0f},
      {"inside, any direction", P(0, 0.5f, 0), D(0, 1, 0), 0.0f},
      {"inside, other direction", P(0, 0.5f, 0), D(0, -1, 0), 0.0f},
      {"passing by", P(0, 2, -5), D(0, 0, 1), -1.0f},
      {"sphere behind", P(0, 0, 5), D(0, 0, 1), -1.0f},
      {"grazing", P(1, 0, -5), D(0, 0, 1), 5.0f},
  };
  for (const Case& c : cases) {
    GeomRay_t ray{c.origin, c.direction};
    EXPECT_EQ(RaySphereDistance(&sphere, &ray), c.distance) << c.what;
  }
  GeomContact_t contact;
  GeomRay_t ray{P(0, 0, -5), D(0, 0, 1)};
  ASSERT_TRUE(RaySphereHit(&contact, &sphere, &ray));
  ExpectVector(contact.point, P(0, 0, -1), 0, "entry");
  ExpectVector(contact.normal, D(0, 0, -1), 0, "outward");
  // From inside the hit lies behind the origin: callers keep only points on their segment.
  ray = {P(0, 0, 0.5f), D(0, 0, -1)};
  // The hit takes the entry point of the whole line: the centre is 0.5 ahead and half the chord is
  // 1, so t = -0.5 and the point is z = 1. Turned round, the centre lies behind and the answer is
  // a miss, although the origin is inside the sphere.
  ASSERT_TRUE(RaySphereHit(&contact, &sphere, &ray));
  ExpectVector(contact.point, P(0, 0, 1), 1e-6f, "behind the origin");
  ray = {P(0, 0, 0.5f), D(0, 0, 1)};
  EXPECT_FALSE(RaySphereHit(&contact, &sphere, &ray)) << "centre behind";
  ray = {P(0, 0, 0), D(0, 0, 0)};
  EXPECT_FALSE(RaySphereHit(&contact, &sphere, &ray)) << "a zero direction hits nothing";
}

TEST(RaySphere, RandomRaysAgainstTheQuadratic) {
  test::Random random(21);
  int hits = 0;
  for (int i = 0; i < 2000; ++i) {
    BoundingSphere_t sphere(random.Point(3), random.Uniform(0.2f, 2.0f));
    GeomRay_t ray{random.Point(6), random.Direction()};
    // Purely random directions would mostly miss, so every other ray is aimed at a point around
    // the sphere, close enough to give both hits and misses.
    if (i % 2)
      ray.direction = test::Aim(ray.origin, sphere.centre + random.Point(1) * (1.5f * sphere.radius));
    Vd l = Vd(sphere.centre) - Vd(ray.origin), d(ray.direction);
    // tc is how far along the ray the line comes closest to the centre, and h is the squared half
    // chord, negative when the line misses. From z = -5 towards a unit sphere at 0, tc = 5 and h =
    // 1, so the entry is at 5 - 1 = 4.
    double tc = Dot(d, l), h = double(sphere.radius) * sphere.radius - (Dot(l, l) - tc * tc);
    double expected = Dot(l, l) < double(sphere.radius) * sphere.radius ? 0.0
                      : (tc < 0 || h < 0)                               ? -1.0
                                                                        : tc - std::sqrt(h);
    // Grazing rays and origins close to the surface are left out, since there rounding alone can
    // switch between a miss, 0 and a positive distance.
    if (std::fabs(h) < 1e-3 || std::fabs(Dot(l, l) - double(sphere.radius) * sphere.radius) < 1e-3) continue;
    float got = RaySphereDistance(&sphere, &ray);
    ASSERT_NEAR(got, expected, 1e-3 * (1 + std::fabs(expected))) << i;
    GeomContact_t contact;
    // The hit is compared only for origins outside. From inside, the distance is 0 while the hit
    // may lie behind the origin or be refused, so the two functions agree on purpose only out
    // here.
    if (expected > 0) {
      ++hits;
      ASSERT_TRUE(RaySphereHit(&contact, &sphere, &ray));
      ASSERT_NEAR(test::Length(Vd(contact.point) - Vd(sphere.centre)), sphere.radius, 1e-3);
      ASSERT_NEAR(test::Length(Vd(contact.normal)), 1.0, 1e-5);
    }
  }
  EXPECT_GT(hits, 100);
}

TEST(RayBox, Cases) {
  const BoundingBox_t box(P(-1, -1, -1), P(1, 1, 1));
  // Directions need not be unit; whole ones keep the edge and corner cases exact.
  struct Case {
    const char* what;
    D3DXVECTOR4 origin, direction;
    bool hit;
    D3DXVECTOR4 point, normal;
  } cases[] = {
      {"inside: the origin and -d", P(0, 0.5f, 0), D(0, 0, 1), true, P(0, 0.5f, 0), D(0, 0, -1)},
      {"min face", P(-5, 0, 0), D(1, 0, 0), true, P(-1, 0, 0), D(-1, 0, 0)},
      {"max face", P(5, 0.5f, 0), D(-1, 0, 0), true, P(1, 0.5f, 0), D(1, 0, 0)},
      {"parallel outside the slab", P(-5, 2, 0), D(1, 0, 0), false, {}, {}},
      {"through an edge, tie to x", P(-5, -5, 0), D(1, 1, 0), true, P(-1, -1, 0), D(-1, 0, 0)},
      {"through a corner, tie to x", P(-5, -5, -5), D(1, 1, 1), true, P(-1, -1, -1), D(-1, 0, 0)},
      {"tie of y and z goes to y", P(0, 5, 5), D(0, -1, -1), true, P(0, 1, 1), D(0, 1, 0)},
      {"box behind", P(-5, 0, 0), D(-1, 0, 0), false, {}, {}},
      {"passing the corner", P(-5, -7.1f, 0), D(1, 1, 0), false, {}, {}},
  };
  for (const Case& c : cases) {
    GeomRay_t ray{c.origin, c.direction};
    // Filled with 9s so that a miss can be shown to leave the caller's contact alone.
    GeomContact_t contact{P(9, 9, 9), D(9, 9, 9)};
    ASSERT_EQ(RayBoxHit(&contact, &ray, &box), c.hit) << c.what;
    if (!c.hit) {
      EXPECT_EQ(contact.point.x, 9.0f) << c.what << ": nothing written";
      continue;
    }
    ExpectVector(contact.point, c.point, 1e-5f, c.what);
    // Normals are compared exactly because they are face axes, or -d for an origin inside. In the
    // edge case x and y are both entered at t = 4 and x must win. In the near miss x is left at t
    // = 6 before y is entered at 6.1.
    ExpectVector(contact.normal, c.normal, 0, c.what);
  }
}

TEST(RayBox, RandomRaysAgainstSlabs) {
  test::Random random(5);
  int hits = 0;
  for (int i = 0; i < 3000; ++i) {
    D3DXVECTOR4 a = random.Point(3), b = random.Point(3);
    BoundingBox_t box(P(std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)),
                      P(std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)));
    GeomRay_t ray{random.Point(6), random.Direction()};
    if (i % 2) ray.direction = test::Aim(ray.origin, (box.min + box.max) * 0.5f + random.Point(2));
    // The ray is inside the box while it is between all three pairs of planes at once, so the
    // latest entry and the earliest exit bound the hit. Taking the min and max of t0 and t1
    // handles directions of either sign.
    double enter = -1e300, leave = 1e300;
    bool inside = true;
    for (int k = 0; k < 3; ++k) {
      double o = (&ray.origin.x)[k], d = (&ray.direction.x)[k], lo = (&box.min.x)[k], hi = (&box.max.x)[k];
      inside = inside && o >= lo && o <= hi;
      double t0 = (lo - o) / d, t1 = (hi - o) / d;
      enter = std::max(enter, std::min(t0, t1));
      leave = std::min(leave, std::max(t0, t1));
    }
    // enter >= 0 drops boxes behind the origin. An origin inside has a negative enter and still
    // counts as a hit, so it is accepted separately.
    bool expected = inside || (enter <= leave && enter >= 0);
    if (!inside && (std::fabs(enter - leave) < 1e-3 || std::fabs(enter) < 1e-3)) continue;
    GeomContact_t contact;
    ASSERT_EQ(RayBoxHit(&contact, &ray, &box), expected) << i;
    // From inside, the contact reports the origin itself rather than a crossing of a face, so the
    // position is checked only for rays that start outside.
    if (expected && !inside) {
      ++hits;
      Vd at = Vd(ray.origin) + Vd(ray.direction) * enter;
      ASSERT_NEAR(test::Length(Vd(contact.point) - at), 0.0, 1e-3) << i;
    }
  }
  EXPECT_GT(hits, 200);
}

// With legs of length 1, u and v of a crossing are simply its x and y, so the cases below can be
// read straight from their coordinates.
const D3DXVECTOR4 kTriangle[3] = {P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)};  // front towards +z

TEST(RayTriangle, OneSidedCases) {
  struct Case {
    const char* what;
    D3DXVECTOR4 origin, direction;
    // Points on the edges count as hits, but t = 0 does not: a ray starting on the plane reports
    // nothing. A ray along the triangle's normal is refused as coming from behind.
    bool hit;
  } cases[] = {
      {"from the front", P(0.2f, 0.2f, 1), D(0, 0, -1), true},
      {"from behind", P(0.2f, 0.2f, -1), D(0, 0, 1), false},
      {"origin on the plane: t = 0", P(0.2f, 0.2f, 0), D(0, 0, -1), false},
      {"on edge a-c (u = 0)", P(0, 0.5f, 1), D(0, 0, -1), true},
      {"on edge b-c (u + v = det)", P(0.5f, 0.5f, 1), D(0, 0, -1), true},
      {"just outside edge b-c", P(0.5f, 0.5001f, 1), D(0, 0, -1), false},
      {"parallel", P(0.2f, 0.2f, 1), D(1, 0, 0), false},
      {"no far limit", P(0.2f, 0.2f, 1e6f), D(0, 0, -1), true},
  };
  for (const Case& c : cases) {
    GeomRay_t ray{c.origin, c.direction};
    GeomContact_t contact;
    ASSERT_EQ(RayTriangleHit(&contact, &ray, kTriangle), c.hit) << c.what;
    if (c.hit) ExpectVector(contact.normal, D(0, 0, 1), 0, c.what);
  }
  // det < 0.001 is not scale-free: a small triangle needs a long direction (t in its lengths).
  const D3DXVECTOR4 small[3] = {P(0, 0, 0), P(0.01f, 0, 0), P(0, 0.01f, 0)};
  GeomContact_t contact;
  // The determinant is the edges' cross product against -d, here 0.01 * 0.01 = 0.0001 for the unit
  // direction and so below the limit. A direction of length 100 raises it to 0.01 and the hit is
  // found, at t = 0.01.
  GeomRay_t unit{P(0.002f, 0.002f, 1), D(0, 0, -1)}, longer{P(0.002f, 0.002f, 1), D(0, 0, -100)};
  EXPECT_FALSE(RayTriangleHit(&contact, &unit, small));
  ASSERT_TRUE(RayTriangleHit(&contact, &longer, small));
  ExpectVector(contact.point, P(0.002f, 0.002f, 0), 1e-6f, "t in lengths of d");
}

TEST(SegmentTriangle, TwoSidedCasesAndTolerances) {
  struct Case {
    const char* what;
    D3DXVECTOR4 p0, p1;
    bool hit;
    // The fraction runs from p0 to p1 and may slightly exceed 1, so callers must not take 1 as its
    // upper bound. normalZ changes sign with the side p0 is on, as the normal is turned to face
    // it.
    float fraction, normalZ;
  } cases[] = {
      {"from the front", P(0.2f, 0.2f, 1), P(0.2f, 0.2f, -1), true, 0.5f, 1},
      {"from behind: normal towards p0", P(0.2f, 0.2f, -1), P(0.2f, 0.2f, 1), true, 0.5f, -1},
      {"ending on the plane", P(0.2f, 0.2f, 1), P(0.2f, 0.2f, 0), true, 1.0f, 1},
      {"plane at fraction 1.0005", P(0.2f, 0.2f, 1.0005f), P(0.2f, 0.2f, 0.0005f), true, 1.0005f, 1},
      {"plane at fraction 1.002", P(0.2f, 0.2f, 1.002f), P(0.2f, 0.2f, 0.002f), false, 0, 0},
      {"0.0005 outside edge a-b (v tolerance)", P(0.5f, -0.0005f, 1), P(0.5f, -0.0005f, -1), true, 0.5f, 1},
      {"0.002 outside edge a-b", P(0.5f, -0.002f, 1), P(0.5f, -0.002f, -1), false, 0, 0},
      {"0.0005 outside edge a-c (no u tolerance)", P(-0.0005f, 0.5f, 1), P(-0.0005f, 0.5f, -1), false, 0, 0},
      {"0.0005 beyond edge b-c", P(0.5f, 0.5005f, 1), P(0.5f, 0.5005f, -1), true, 0.5f, 1},
      {"parallel", P(0.2f, 0.2f, 1), P(0.7f, 0.2f, 1), false, 0, 0},
      {"a zero segment", P(0.2f, 0.2f, 0), P(0.2f, 0.2f, 0), false, 0, 0},
      {"starting on the plane", P(0.2f, 0.2f, 0), P(0.2f, 0.2f, -1), false, 0, 0},
  };
  for (const Case& c : cases) {
    GeomContact_t contact;
    float fraction = -7;
    // The edge tolerance is uneven: 0.0005 outside is accepted below a-b and beyond b-c but
    // refused at a-c. Two triangles sharing an edge can therefore treat the same segment
    // differently, depending on their vertex order.
    ASSERT_EQ(SegmentTriangleHit(&contact, &c.p0, &c.p1, kTriangle, &fraction), c.hit) << c.what;
    if (!c.hit) {
      EXPECT_EQ(fraction, -7) << c.what;
      continue;
    }
    EXPECT_NEAR(fraction, c.fraction, 1e-5f) << c.what;
    EXPECT_EQ(contact.normal.z, c.normalZ) << c.what;
    // For the fraction 1.0005 this shows that the contact is the true crossing of the plane,
    // slightly past p1, and is not pulled back to the segment's end.
    EXPECT_NEAR(contact.point.z, 0.0f, 1e-6f) << c.what;
  }
  // The three points are collinear, so the edges' cross product is zero and no plane exists. The
  // segment runs right through the middle vertex and must still miss.
  const D3DXVECTOR4 degenerate[3] = {P(0, 0, 0), P(1, 1, 0), P(2, 2, 0)};
  GeomContact_t contact;
  D3DXVECTOR4 p0 = P(1, 1, 1), p1 = P(1, 1, -1);
  EXPECT_FALSE(SegmentTriangleHit(&contact, &p0, &p1, degenerate, nullptr));
}

TEST(RayAndSegmentTriangle, RandomCasesAgainstDoublePrecision) {
  test::Random random(9);
  int hits = 0;
  for (int i = 0; i < 4000; ++i) {
    D3DXVECTOR4 tri[3] = {random.Point(2), random.Point(2), random.Point(2)};
    D3DXVECTOR4 p0 = random.Point(4), p1 = random.Point(4);
    Vd a(tri[0]), e1 = Vd(tri[1]) - a, e2 = Vd(tri[2]) - a, n = test::Cross(e1, e2), o(p0),
                  delta = Vd(p1) - o;
    // Positive when the segment moves against the normal, that is, comes from the front. The skip
    // below also keeps it well above the 0.001 limit of the ray test, so that cut-off does not
    // decide any random case.
    double denom = -test::Dot(delta, n);
    if (std::fabs(denom) < 0.01 || test::Length(n) < 0.01) continue;
    double f = test::Dot(o - a, n) / denom;
    Vd at = o + delta * f;
    // Barycentric coordinates of the crossing.
    double w1 = test::Dot(test::Cross(at - a, e2), n) / test::Dot(n, n);
    double w2 = test::Dot(test::Cross(e1, at - a), n) / test::Dot(n, n);
    double margin = 1e-3;
    // The bands are wider where the segment test has a tolerance, at the far end and at the edges
    // where w2 or 1 - w1 - w2 is zero. Inside them it may rightly accept what the strict reference
    // refuses.
    if (std::fabs(f) < margin || std::fabs(f - 1) < 2e-3 || std::fabs(w1) < margin || std::fabs(w2) < 2e-3 ||
        std::fabs(1 - w1 - w2) < 2e-3)
      continue;
    bool inside = w1 > 0 && w2 > 0 && w1 + w2 < 1;
    GeomContact_t contact;
    float fraction;
    ASSERT_EQ(SegmentTriangleHit(&contact, &p0, &p1, tri, &fraction), inside && f > 0 && f < 1) << i;
    GeomRay_t ray{p0, delta.x == 0 ? D(0, 0, 0) : p1 - p0};
    bool front = denom > 0;  // moving against the normal
    // Unlike the segment, the ray goes on past p1, so f < 1 is not required, but it has to arrive
    // from the front. Its direction is not normalised, which keeps t in the same units as f.
    ASSERT_EQ(RayTriangleHit(&contact, &ray, tri), inside && f > 0 && front) << i;
    if (inside && f > 0 && f < 1) {
      ++hits;
      ASSERT_TRUE(SegmentTriangleHit(&contact, &p0, &p1, tri, &fraction));
      ASSERT_NEAR(fraction, f, 1e-4) << i;
      ASSERT_NEAR(test::Length(Vd(contact.point) - at), 0.0, 1e-4) << i;
      ASSERT_GT(test::Dot(Vd(contact.normal), o - at), 0.0) << "the normal faces p0";
    }
  }
  EXPECT_GT(hits, 100);
}

TEST(RayCylinder, SideCapsAndMisses) {
  // The axis vector carries the height: the base is at z = 0 and the top at z = 0 + 2. It is not a
  // unit direction.
  const GeomCylinder_t cylinder{P(0, 0, 0), D(0, 0, 2), 1.0f};
  const float s = 0.70710678f;
  struct Case {
    const char* what;
    D3DXVECTOR4 origin, direction;
    bool hit;
    D3DXVECTOR4 point, normal;
  } cases[] = {
      {"side", P(-5, 0, 1), D(1, 0, 0), true, P(-1, 0, 1), D(-1, 0, 0)},
      {"along the axis into the base", P(0.5f, 0, -3), D(0, 0, 1), true, P(0.5f, 0, 0), D(0, 0, -1)},
      {"along the axis into the top", P(0, 0.5f, 5), D(0, 0, -1), true, P(0, 0.5f, 2), D(0, 0, 1)},
      {"along the axis outside the radius", P(1.5f, 0, -3), D(0, 0, 1), false, {}, {}},
      {"along the axis, moving away", P(0.5f, 0, -3), D(0, 0, -1), false, {}, {}},
      {"slanted into the top cap", P(-3, 0, 5), D(s, 0, -s), true, P(0, 0, 2), D(0, 0, 1)},
      {"slanted into the base cap", P(-3, 0, -3), D(s, 0, s), true, P(0, 0, 0), D(0, 0, -1)},
      {"passing the axis at the radius", P(-5, 1, 1), D(1, 0, 0), false, {}, {}},
      {"past the top, missing the cap", P(-5, 0, 3), D(1, 0, 0), false, {}, {}},
  };
  for (const Case& c : cases) {
    GeomRay_t ray{c.origin, c.direction};
    GeomContact_t contact;
    // The slanted ray from (-3, 0, 5) meets the radius at x = -1 where z = 3, above the top, so
    // the side is refused and the cap is hit at z = 2, x = 0. A line just touching the radius is a
    // miss, whereas the sphere test accepts a grazing ray.
    ASSERT_EQ(RayCylinderHit(&contact, &ray, &cylinder), c.hit) << c.what;
    if (!c.hit) continue;
    ExpectVector(contact.point, c.point, 1e-5f, c.what);
    ExpectVector(contact.normal, c.normal, 1e-6f, c.what);
  }
  // The first point of the line at the radius comes even when it lies behind the origin.
  GeomRay_t inside{P(0, 0, 1), D(1, 0, 0)};
  GeomContact_t contact;
  // The line enters at x = -1, one unit behind the origin. Callers who need a point ahead of the
  // origin have to check that themselves, as with the sphere hit.
  ASSERT_TRUE(RayCylinderHit(&contact, &inside, &cylinder));
  ExpectVector(contact.point, P(-1, 0, 1), 1e-6f, "behind");
  const GeomCylinder_t flat{P(0, 0, 0), D(0, 0, 0), 1.0f};
  EXPECT_FALSE(RayCylinderHit(&contact, &inside, &flat)) << "a cylinder without an axis";
}

}  // namespace

TEST(GeomRay, SetKeepsTheOriginAndScalesTheDirectionToLengthOne) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
  struct Case {
    D3DXVECTOR4 towards;
    // False for a zero, infinite or NaN vector, none of which can be scaled to length 1. The
    // direction then becomes zero, which the sphere test above takes as hitting nothing, so a ray
    // that failed to set does not carry NaN along.
    bool set;
    D3DXVECTOR4 direction;
  };
  const Case cases[] = {
      {D3DXVECTOR4(0, 0, 5, 1), true, D3DXVECTOR4(0, 0, 1, 0)},
      {D3DXVECTOR4(3, -4, 0, 0), true, D3DXVECTOR4(0.6f, -0.8f, 0, 0)},
      {D3DXVECTOR4(0, 0, 0, 1), false, D3DXVECTOR4(0, 0, 0, 0)},
      {D3DXVECTOR4(inf, 0, 0, 0), false, D3DXVECTOR4(0, 0, 0, 0)},
      {D3DXVECTOR4(nan, 1, 0, 0), false, D3DXVECTOR4(0, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    GeomRay_t ray;
    // The origin is stored even when Set fails. Only x, y and z of the second argument count: (0,
    // 0, 5, 1) becomes (0, 0, 1, 0), its w dropped, and (0, 0, 0, 1) still counts as zero.
    EXPECT_EQ(ray.Set(D3DXVECTOR4(1, 2, 3, 1), c.towards), c.set);
    EXPECT_EQ(ray.origin.x, 1.0f);
    EXPECT_EQ(ray.origin.z, 3.0f);
    EXPECT_NEAR(ray.direction.x, c.direction.x, 1e-6f);
    EXPECT_NEAR(ray.direction.y, c.direction.y, 1e-6f);
    EXPECT_NEAR(ray.direction.z, c.direction.z, 1e-6f);
    EXPECT_EQ(ray.direction.w, 0.0f);
  }
}
