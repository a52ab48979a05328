// IntersectSweepTest.cpp -- swept spheres against spheres, triangles and triangle groups: the
// edge cases of each rule, hand-worked contacts and seeded random sweeps against fine stepping.
#include <gtest/gtest.h>

#include <vector>

#include "collision/Intersection.h"
#include "tests/collision/GeomReference.h"

namespace {

using test::D;
using test::P;
using test::Vd;

// Checks the sphere, triangle and triangle-group sweeps in two ways: tables of cases whose
// contacts can be worked out by hand, and seeded random sweeps compared with a reference. For
// single sweeps the reference is SteppedTravel, which walks the centre along the motion and
// measures the distance at each step. The group sweep is compared with the nearest result of the
// single-triangle sweep instead. A contact is read as a point and a normal such that point +
// normal * radius is the moving sphere's centre at the touch. Vectors are compared in x, y and z
// but not in w.
void ExpectVector(const D3DXVECTOR4& v, const D3DXVECTOR4& expected, float tolerance,
                  const std::string& what) {
  EXPECT_NEAR(v.x, expected.x, tolerance) << what;
  EXPECT_NEAR(v.y, expected.y, tolerance) << what;
  EXPECT_NEAR(v.z, expected.z, tolerance) << what;
}

// The travel of a sphere's centre along the motion until it first comes within the radius of what
// `distance` measures, by steps of 1/steps of the motion; -1 when it never does.
template <typename Distance_t>
double SteppedTravel(const BoundingSphere_t& sphere, const D3DXVECTOR4& motion, Distance_t distance,
                     int steps) {
  Vd c(sphere.centre), v(motion);
  for (int i = 0; i <= steps; ++i) {
    double f = double(i) / steps;
    // The comparison is strict, so a sphere at exactly its radius does not count yet. The travel
    // found can lie up to one step past the true touch, and a graze between two samples is missed;
    // callers allow for both.
    if (distance(c + v * f) < sphere.radius) return f * test::Length(v);
  }
  return -1;
}

// Both radii are 1, so the spheres touch at a centre distance of 2. With the fixed centre at x = 5
// the motion has to cover 3: exactly 3 hits, 2.99 does not, and passing at a distance of exactly 2
// is no hit either.
TEST(SweepSphereSphere, Cases) {
  const BoundingSphere_t moving(P(0, 0, 0), 1.0f);
  struct Case {
    const char* what;
    D3DXVECTOR4 fixedCentre, motion;
    bool hit;
    // The contact on the fixed sphere's surface. In the deep overlap the touch lies behind the
    // start: the moving centre would be at 0.5 - 2 = -1.5, which puts the point at 0.5 - 1 = -0.5.
    D3DXVECTOR4 point;
  } cases[] = {
      {"contact at the end of the motion", P(5, 0, 0), D(3, 0, 0), true, P(4, 0, 0)},
      {"a hair short", P(5, 0, 0), D(2.99f, 0, 0), false, {}},
      {"tangent to the combined sphere", P(5, 2, 0), D(10, 0, 0), false, {}},
      {"moving away", P(5, 0, 0), D(-3, 0, 0), false, {}},
      {"deep overlap, moving towards: t <= 0", P(0.5f, 0, 0), D(1, 0, 0), true, P(-0.5f, 0, 0)},
      {"deep overlap, moving away", P(0.5f, 0, 0), D(-1, 0, 0), false, {}},
      {"a zero motion", P(1.5f, 0, 0), D(0, 0, 0), false, {}},
  };
  for (const Case& c : cases) {
    const BoundingSphere_t fixed(c.fixedCentre, 1.0f);
    GeomContact_t contact;
    ASSERT_EQ(SweepSphereSphere(&contact, &moving, &c.motion, &fixed), c.hit) << c.what;
    if (c.hit) ExpectVector(contact.point, c.point, 1e-5f, c.what);
  }
}

TEST(SweepSphereSphere, RandomSweepsAgainstStepping) {
  test::Random random(17);
  int hits = 0;
  for (int i = 0; i < 1500; ++i) {
    BoundingSphere_t moving(random.Point(4), random.Uniform(0.2f, 1.0f)),
        fixed(random.Point(2), random.Uniform(0.2f, 1.5f));
    D3DXVECTOR4 motion =
        test::Aim(moving.centre, fixed.centre + random.Point(1.5f)) * random.Uniform(0.5f, 8.0f);
    const double combined = double(moving.radius) + fixed.radius;
    // Measured to the fixed sphere's surface, so comparing it with the moving radius is the same
    // as comparing the centre distance with the combined radius.
    auto distance = [&](const Vd& c) { return test::Length(c - Vd(fixed.centre)) - fixed.radius; };
    // Starts that overlap are skipped because the two answers differ there: stepping reports a
    // travel of 0, while the sweep may place the contact behind the start or report none.
    if (distance(Vd(moving.centre)) < moving.radius + 0.01) continue;
    double stepped = SteppedTravel(moving, motion, distance, 20000);
    double step = test::Length(Vd(motion)) / 20000;
    GeomContact_t contact;
    bool hit = SweepSphereSphere(&contact, &moving, &motion, &fixed);
    // A touch within the last two steps is too close to the end of the motion to demand a hit, so
    // it is treated like a miss. A hit reported anyway must still put the centre at the combined
    // radius.
    if (stepped < 0 || stepped > test::Length(Vd(motion)) - 2 * step) {
      // A graze may touch between two steps; beyond that nothing is hit.
      if (hit) {
        ASSERT_NEAR(test::Length(Vd(contact.point) + Vd(contact.normal) * moving.radius - Vd(fixed.centre)),
                    combined, 1e-3);
      }
      continue;
    }
    ASSERT_TRUE(hit) << i;
    ++hits;
    Vd centre = Vd(contact.point) + Vd(contact.normal) * moving.radius;
    // Stepping may overshoot by one step, hence the step in the tolerance; the 1e-3 on top leaves
    // room for float rounding.
    ASSERT_NEAR(test::Length(centre - Vd(moving.centre)), stepped, step + 1e-3) << i;
    ASSERT_NEAR(test::Length(centre - Vd(fixed.centre)), combined, 1e-3) << i;
  }
  // Without a minimum number of hits the loop could pass by skipping nearly every sweep.
  EXPECT_GT(hits, 300);
}

// A right triangle in z = 0, its front towards +z.
const D3DXVECTOR4 kTriangle[3] = {P(0, 0, 0), P(4, 0, 0), P(0, 4, 0)};

// The radius is 1 throughout. Unlike the sphere against sphere sweep, a touch exactly at the end
// of the motion is a miss: from z = 3 the face is reached after a travel of 2, and a motion of 2
// reports nothing. A zero motion reports nothing even though that sphere, 0.5 above the face,
// already overlaps it.
TEST(SweepSphereTriangle, Cases) {
  struct Case {
    const char* what;
    D3DXVECTOR4 centre, motion;
    bool hit;
    // The normal points from the contact to the sphere's centre, so it follows the side the sphere
    // comes from: -z for the back face. For the corner at x = 4 the centre stops at x = 5 and the
    // normal is +x.
    D3DXVECTOR4 point, normal;
  } cases[] = {
      {"onto the face", P(1, 1, 3), D(0, 0, -5), true, P(1, 1, 0), D(0, 0, 1)},
      {"ending exactly at the touch", P(1, 1, 3), D(0, 0, -2), false, {}, {}},
      {"away from the face", P(1, 1, 3), D(0, 0, 5), false, {}, {}},
      {"onto the back face", P(1, 1, -3), D(0, 0, 5), true, P(1, 1, 0), D(0, 0, -1)},
      {"onto a corner", P(7, 0, 0), D(-5, 0, 0), true, P(4, 0, 0), D(1, 0, 0)},
      {"onto an edge", P(2, -3, 0), D(0, 5, 0), true, P(2, 0, 0), D(0, -1, 0)},
      {"passing beside", P(7, 3, 0), D(0, -6, 0), false, {}, {}},
      {"too far to reach", P(1, 1, 30), D(0, 0, -5), false, {}, {}},
      {"a zero motion", P(1, 1, 0.5f), D(0, 0, 0), false, {}, {}},
  };
  const BoundingSphere_t unit(P(0, 0, 0), 1.0f);
  for (const Case& c : cases) {
    BoundingSphere_t sphere(c.centre, unit.radius);
    GeomContact_t contact;
    ASSERT_EQ(SweepSphereTriangle(&contact, kTriangle, &sphere, &c.motion), c.hit) << c.what;
    if (!c.hit) continue;
    ExpectVector(contact.point, c.point, 1e-5f, c.what);
    ExpectVector(contact.normal, c.normal, 1e-5f, c.what);
  }
}

// A random sweep whose start lies clear of the triangle's corners, edge lines and plane, so that
// every candidate contact lies ahead of the sphere.
struct RandomSweep_t {
  D3DXVECTOR4 triangle[3];
  BoundingSphere_t sphere;
  D3DXVECTOR4 motion;
};

// Returns false when the draw has to be thrown away; s is already overwritten by then, so callers
// must draw again before using it.
bool MakeSweep(test::Random& random, RandomSweep_t& s) {
  for (int k = 0; k < 3; ++k) s.triangle[k] = random.Point(2);
  s.sphere = BoundingSphere_t(random.Point(4), random.Uniform(0.1f, 1.0f));
  // Aiming near the centroid makes hits common, while the random offset still leaves some misses.
  D3DXVECTOR4 target = (s.triangle[0] + s.triangle[1] + s.triangle[2]) / 3.0f + random.Point(2);
  s.motion = test::Aim(s.sphere.centre, target) * random.Uniform(0.5f, 8.0f);
  Vd c(s.sphere.centre), a(s.triangle[0]), b(s.triangle[1]), d(s.triangle[2]);
  Vd n = test::Cross(b - a, d - a);
  // The length of n is twice the triangle's area, so this drops slivers of area below 0.025 and
  // keeps the division by that length below well away from zero.
  if (test::Length(n) < 0.05) return false;
  double r = s.sphere.radius + 0.01;
  if (std::fabs(test::Dot(c - a, n)) / test::Length(n) < r) return false;
  const Vd corners[3] = {a, b, d};
  for (int k = 0; k < 3; ++k) {
    Vd e = corners[(k + 1) % 3] - corners[k];
    // The cross product over the edge length is the distance to the endless line through the edge.
    // A corner is never nearer than a line through it, so this clears the corners too.
    if (test::Length(test::Cross(c - corners[k], e)) / test::Length(e) < r) return false;
  }
  return true;
}

TEST(SweepSphereTriangle, RandomSweepsAgainstStepping) {
  test::Random random(23);
  int hits = 0, tried = 0;
  // Rejected draws use up i but not tried, so the loop ends after 1000 usable sweeps or 4000
  // draws, whichever comes first.
  for (int i = 0; i < 4000 && tried < 1000; ++i) {
    RandomSweep_t s;
    if (!MakeSweep(random, s)) continue;
    ++tried;
    auto distance = [&](const Vd& c) { return test::TriangleDistance(s.triangle, c); };
    const int steps = 2000;
    double length = test::Length(Vd(s.motion)), step = length / steps;
    double stepped = SteppedTravel(s.sphere, s.motion, distance, steps);
    GeomContact_t contact;
    bool hit = SweepSphereTriangle(&contact, s.triangle, &s.sphere, &s.motion);
    // The same end-of-motion allowance as for spheres, with steps ten times coarser: 1/2000 of the
    // motion.
    if (stepped < 0 || stepped > length - 2 * step) {
      if (hit) {
        ASSERT_NEAR(distance(Vd(contact.point) + Vd(contact.normal) * s.sphere.radius), s.sphere.radius, 2e-3)
            << i;
      }
      continue;
    }
    ASSERT_TRUE(hit) << i;
    ++hits;
    Vd centre = Vd(contact.point) + Vd(contact.normal) * s.sphere.radius;
    ASSERT_NEAR(test::Length(centre - Vd(s.sphere.centre)), stepped, step + 2e-3) << i;
    // The distance is to the whole triangle, so this also catches a contact on one feature while
    // another already reaches into the sphere.
    ASSERT_NEAR(distance(centre), s.sphere.radius, 2e-3) << i;
    ASSERT_NEAR(test::Length(Vd(contact.normal)), 1.0, 1e-4) << i;
  }
  EXPECT_GT(hits, 200);
}

// The group sweep over one triangle with the given shared bits.
int32_t SweepOne(const D3DXVECTOR4* corners, uint32_t sharedCorners, uint32_t sharedEdges,
                 const BoundingSphere_t& sphere, const D3DXVECTOR4& motion, GeomContact_t* contact) {
  float positions[3][3];
  for (int k = 0; k < 3; ++k)
    positions[k][0] = corners[k].x, positions[k][1] = corners[k].y, positions[k][2] = corners[k].z;
  // The hits below expect 0, the triangle's index, so a sweep returning this second value instead
  // would be noticed.
  SweepTriangle_t triangle{{0, 1, 2}, 0xBEEF};
  // The group only points at the local positions and triangle, so it must not outlive this call.
  SweepGroup_t group{sharedCorners, sharedEdges, positions, 1, &triangle};
  return SweepSphereTriangleGroup(contact, &group, &sphere, &motion);
}

TEST(SweepSphereTriangleGroup, SharedFeaturesAndTies) {
  GeomContact_t contact;
  const BoundingSphere_t atCorner(P(7, 0, 0), 1.0f), belowEdge(P(2, -3, 0), 1.0f), above(P(1, 1, 3), 1.0f);
  const D3DXVECTOR4 left = D(-5, 0, 0), up = D(0, 5, 0), down = D(0, 0, -5);
  EXPECT_EQ(SweepOne(kTriangle, 0, 0, atCorner, left, &contact), 0);
  ExpectVector(contact.point, P(4, 0, 0), 1e-5f, "corner b");
  // Bit k stands for corner k of triangle 0, so 1u << 1 hides b and nothing else is left in reach.
  EXPECT_EQ(SweepOne(kTriangle, 1u << 1, 0, atCorner, left, &contact), -1) << "corner b shared";
  EXPECT_EQ(SweepOne(kTriangle, 1u << 0 | 1u << 2, 0, atCorner, left, &contact), 0) << "other corners shared";
  EXPECT_EQ(SweepOne(kTriangle, 0, 0, belowEdge, up, &contact), 0);
  ExpectVector(contact.normal, D(0, -1, 0), 1e-5f, "edge a-b");
  // With edge a-b shared the sphere slides on through it, in the triangle's plane, to edge b-c.
  EXPECT_EQ(SweepOne(kTriangle, 0, 1u << 0, belowEdge, up, &contact), 0);
  // Edge b-c is the line x + y = 4. Moving up x = 2, the centre is 1 away from it at y = 2 -
  // 1.4142 = 0.5858, and the contact lies 0.7071 further along both x and y.
  ExpectVector(contact.point, P(2 + 0.70710678f, 2 - 0.70710678f, 0), 1e-4f, "edge a-b shared");
  EXPECT_EQ(SweepOne(kTriangle, 0x7, 0x7, above, down, &contact), 0) << "the faces are never shared";
  ExpectVector(contact.point, P(1, 1, 0), 1e-5f, "face");
  EXPECT_EQ(SweepOne(kTriangle, 0, 0, above, D(0, 0, -2), &contact), -1) << "ending at the touch";
  EXPECT_EQ(SweepOne(kTriangle, 0, 0, above, D(0, 0, 0), &contact), -1) << "a zero motion";

  // Two triangles of a square at the same distance: the first keeps the contact; bits wrap at 32,
  // so bit 1 (triangle 0's corner b) also hides corner a of triangle 11.
  const float positions[4][3] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
  SweepTriangle_t square[12] = {{{0, 1, 2}, 0}, {{0, 2, 3}, 0}};
  SweepGroup_t group{0, 0, positions, 2, square};
  const BoundingSphere_t overDiagonal(P(1, 1, 3), 1.0f);
  // The sphere comes down on (1, 1, 0), on the diagonal both triangles share, so their travels are
  // equal and index 0 must win.
  EXPECT_EQ(SweepSphereTriangleGroup(&contact, &group, &overDiagonal, &down), 0);
  group.triangleCount = 0;
  EXPECT_EQ(SweepSphereTriangleGroup(&contact, &group, &overDiagonal, &down), -1) << "an empty group";
  for (int t = 0; t < 12; ++t) square[t] = {{3, 3, 3}, 0};  // degenerate: only their corner d counts
  square[11] = {{1, 2, 3}, 0};                              // corner a is b of the square
  // Hiding the edges leaves corner a of triangle 11 as the one feature in reach; otherwise its
  // edge from (0, 2) to (2, 0) would still stop the sphere once that corner is hidden too.
  group = {0, ~0u, positions, 12, square};
  const BoundingSphere_t besideB(P(5, 0, 0), 1.0f);
  EXPECT_EQ(SweepSphereTriangleGroup(&contact, &group, &besideB, &left), 11);
  group.sharedCorners = 1u << 1;
  EXPECT_EQ(SweepSphereTriangleGroup(&contact, &group, &besideB, &left), -1) << "bit 3 x 11 + 0 is bit 1";
}

TEST(SweepSphereTriangleGroup, RandomGroupsFindTheNearestSingleSweep) {
  test::Random random(29);
  int hits = 0;
  for (int round = 0; round < 400; ++round) {
    int count = 1 + round % 8;
    std::vector<RandomSweep_t> sweeps;
    RandomSweep_t s;
    // MakeSweep clears a sphere only of its own triangle, so the triangles after the first may lie
    // closer to the shared sphere, or overlap it.
    while (static_cast<int>(sweeps.size()) < count)
      if (MakeSweep(random, s)) sweeps.push_back(s);
    // All triangles share the first sweep's sphere and motion.
    float positions[24][3];
    SweepTriangle_t triangles[8];
    for (int t = 0; t < count; ++t) {
      for (int k = 0; k < 3; ++k) {
        const D3DXVECTOR4& p = sweeps[t].triangle[k];
        positions[3 * t + k][0] = p.x, positions[3 * t + k][1] = p.y, positions[3 * t + k][2] = p.z;
      }
      triangles[t] = {{uint16_t(3 * t), uint16_t(3 * t + 1), uint16_t(3 * t + 2)}, 0};
    }
    const BoundingSphere_t& sphere = sweeps[0].sphere;
    const D3DXVECTOR4& motion = sweeps[0].motion;
    int nearest = -1;
    double nearestTravel = 1e30;
    for (int t = 0; t < count; ++t) {
      GeomContact_t single;
      if (!SweepSphereTriangle(&single, sweeps[t].triangle, &sphere, &motion)) continue;
      double travel = test::Length(Vd(single.point) + Vd(single.normal) * sphere.radius - Vd(sphere.centre));
      if (travel < nearestTravel) nearestTravel = travel, nearest = t;
    }
    // No shared bits are set, so every feature counts, just as in the single sweeps.
    SweepGroup_t group{0, 0, positions, count, triangles};
    GeomContact_t contact;
    int32_t result = SweepSphereTriangleGroup(&contact, &group, &sphere, &motion);
    ASSERT_EQ(result >= 0, nearest >= 0) << round;
    if (nearest < 0) continue;
    ++hits;
    double travel = test::Length(Vd(contact.point) + Vd(contact.normal) * sphere.radius - Vd(sphere.centre));
    // Travels are compared rather than indices, since two nearly equal contacts may be ranked
    // differently by rounding.
    ASSERT_NEAR(travel, nearestTravel, 1e-3) << round;
  }
  EXPECT_GT(hits, 50);
}

}  // namespace
