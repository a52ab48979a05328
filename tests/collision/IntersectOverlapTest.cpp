// IntersectOverlapTest.cpp -- spheres pushed out of triangles, triangles against boxes, and rays
// and segments clipped to rectangles and boxes: edge cases and seeded random cases against
// double-precision answers.
#include <gtest/gtest.h>

#include <cfloat>

#include "collision/Intersection.h"
#include "tests/collision/GeomReference.h"

namespace {

using test::D;
using test::P;
using test::Vd;

// Right triangle in the z = 0 plane with its long side b-c on x + y = 4. That places (3, 3, 0) 2 /
// sqrt(2) = 1.414 beyond b-c, out of reach of a radius of 1.
const D3DXVECTOR4 kTriangle[3] = {P(0, 0, 0), P(4, 0, 0), P(0, 4, 0)};  // front towards +z

TEST(SphereTrianglePush, Cases) {
  // The nearest point is corner b at (4, 0, 0), so the push runs along centre - b = (1, -0.5).
  // With d = 1.118 and r = 1.2, k is about 0.0733, and scaling (1, -0.5) by k gives a vector as
  // long as the missing depth, 0.082.
  const float k = 1.2f / std::sqrt(1.25f) - 1.0f;  // (r - d) / d for d = |(1, -0.5)|
  struct Case {
    const char* what;
    D3DXVECTOR4 centre;
    float radius;
    bool touches;
    D3DXVECTOR4 push;
  } cases[] = {
      {"exactly the radius away", P(1, 1, 1), 1.0f, false, {}},
      {"0.3 above the face", P(1, 1, 0.3f), 1.0f, true, D(0, 0, 0.7f)},
      {"0.3 below the face", P(1, 1, -0.3f), 1.0f, true, D(0, 0, -0.7f)},
      {"centre on the face: along the normal", P(1, 1, 0), 1.0f, true, D(0, 0, 1)},
      {"beside corner b", P(5, -0.5f, 0), 1.2f, true, D(k, -0.5f * k, 0)},
      {"beside edge a-c", P(-0.5f, 2, 0.5f), 1.0f, true,
       D(-0.2928932f * 0.70710678f, 0, 0.2928932f * 0.70710678f)},
      {"beyond edge b-c", P(3, 3, 0), 1.0f, false, {}},
  };
  for (const Case& c : cases) {
    BoundingSphere_t sphere(c.centre, c.radius);
    // The 9s are a marker: on a miss the push must be left as the caller had it. The call with a
    // null push checks that the yes or no answer can be had without asking for the vector.
    D3DXVECTOR4 push(9, 9, 9, 9);
    ASSERT_EQ(SphereTrianglePush(&sphere, kTriangle, &push), c.touches) << c.what;
    EXPECT_EQ(SphereTrianglePush(&sphere, kTriangle, nullptr), c.touches) << c.what;
    if (!c.touches) {
      EXPECT_EQ(push.x, 9.0f) << c.what;
      continue;
    }
    EXPECT_NEAR(push.x, c.push.x, 1e-5f) << c.what;
    EXPECT_NEAR(push.y, c.push.y, 1e-5f) << c.what;
    EXPECT_NEAR(push.z, c.push.z, 1e-5f) << c.what;
  }
}

TEST(SphereTrianglePush, RandomSpheresAgainstTheNearestPoint) {
  test::Random random(31);
  int touching = 0;
  for (int i = 0; i < 5000; ++i) {
    D3DXVECTOR4 tri[3] = {random.Point(2), random.Point(2), random.Point(2)};
    BoundingSphere_t sphere(random.Point(3), random.Uniform(0.1f, 2.0f));
    double distance = test::TriangleDistance(tri, Vd(sphere.centre));
    // Near exact contact, float and double may fall on different sides of the radius, so those
    // spheres are skipped. With the centre almost on the triangle, the direction from nearest
    // point to centre is too poorly defined to compare.
    if (std::fabs(distance - sphere.radius) < 1e-3 || distance < 1e-3) continue;
    D3DXVECTOR4 push;
    bool touches = SphereTrianglePush(&sphere, tri, &push);
    ASSERT_EQ(touches, distance < sphere.radius) << i;
    if (!touches) continue;
    ++touching;
    // The push covers just the missing depth. Moving the centre straight away from its nearest
    // point leaves that point the nearest one, so afterwards the distance to the whole triangle,
    // edges and corners included, must equal the radius.
    ASSERT_NEAR(test::Length(Vd(push)), sphere.radius - distance, 1e-3) << i;
    ASSERT_NEAR(test::TriangleDistance(tri, Vd(sphere.centre) + Vd(push)), sphere.radius, 2e-3)
        << "pushed out";
  }
  // Guards against a vacuous pass: if the ranges above were changed so that few spheres touched,
  // the push checks would hardly run.
  EXPECT_GT(touching, 500);
}

TEST(SphereTrianglesPush, TheLongestPushWins) {
  // Below the sphere 0.25 away, above it 0.5 away and above it 0.25 away.
  const D3DXVECTOR4 three[9] = {P(-5, -5, 0.75f), P(5, -5, 0.75f), P(0, 5, 0.75f),  //
                                P(-5, -5, 1.5f),  P(5, -5, 1.5f),  P(0, 5, 1.5f),   //
                                P(-5, -5, 1.25f), P(5, -5, 1.25f), P(0, 5, 1.25f)};
  BoundingSphere_t sphere(P(0, 0, 1), 1.0f);
  D3DXVECTOR4 push;
  // The pushes are +0.75, -0.5 and -0.75 along z. The first and third have equal length, so
  // replacing the kept push on a tie would give -0.75 here.
  ASSERT_TRUE(SphereTrianglesPush(&sphere, three, 3, &push));
  EXPECT_EQ(push.z, 0.75f) << "of two equal pushes the first stays";
  // The array holds three vertices per triangle, so an offset of 3 skips one triangle, and the
  // count is in triangles, not vertices. The longer push now comes second and has to replace the
  // first.
  ASSERT_TRUE(SphereTrianglesPush(&sphere, three + 3, 2, &push));
  EXPECT_EQ(push.z, -0.75f) << "0.75 beats 0.5";
  BoundingSphere_t far(P(0, 0, 10), 1.0f);
  // Set again because the calls above wrote to it. Neither a distant sphere nor a count of zero
  // may touch it.
  push = D3DXVECTOR4(9, 9, 9, 9);
  EXPECT_FALSE(SphereTrianglesPush(&far, three, 3, &push));
  EXPECT_FALSE(SphereTrianglesPush(&sphere, three, 0, &push));
  EXPECT_EQ(push.x, 9.0f);
}

// An independent separating-axis test over the 13 axes in double precision; the smallest gap
// between the projected intervals (negative when they overlap).
double SeparationMargin(const BoundingBox_t& box, const D3DXVECTOR4* t) {
  // Moving everything to the box centre makes the box's projection on an axis symmetric, from -r
  // to r, so one half-extent vector h describes it.
  Vd c = (Vd(box.min) + Vd(box.max)) * 0.5, h = (Vd(box.max) - Vd(box.min)) * 0.5;
  Vd v[3] = {Vd(t[0]) - c, Vd(t[1]) - c, Vd(t[2]) - c};
  Vd e[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
  // Three box face normals, the triangle's normal and nine crosses of a triangle edge with a box
  // axis. The crosses are needed for the diagonal corner case: its edge lies on x + y = 2.1 while
  // the box reaches only 2, a gap of 0.1 / sqrt(2) that no face normal shows.
  std::vector<Vd> axes = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, test::Cross(e[0], e[1])};
  for (const Vd& edge : e)
    for (const Vd& unit : {Vd(1, 0, 0), Vd(0, 1, 0), Vd(0, 0, 1)}) axes.push_back(test::Cross(edge, unit));
  double margin = -1e30;
  for (const Vd& axis : axes) {
    double len = test::Length(axis);
    // An edge parallel to a box axis gives a zero cross product. It separates nothing, and
    // dividing by its length would spoil the margin.
    if (len < 1e-9) continue;
    double p[3] = {test::Dot(v[0], axis) / len, test::Dot(v[1], axis) / len, test::Dot(v[2], axis) / len};
    double r = (h.x * std::fabs(axis.x) + h.y * std::fabs(axis.y) + h.z * std::fabs(axis.z)) / len;
    // One term is the gap when the triangle lies above the box on this axis, the other when it
    // lies below; both are negative on overlap. The largest value over the axes is kept, since a
    // single positive gap proves the shapes apart. For the triangle at z = 1.001 the z axis gives
    // 0.501 - 0.5 = 0.001.
    margin = std::max(margin, std::max(std::min({p[0], p[1], p[2]}) - r, -r - std::max({p[0], p[1], p[2]})));
  }
  return margin;
}

TEST(TriangleOverlapsBox, CasesAndRandomTriangles) {
  const BoundingBox_t box(P(0, 0, 0), P(1, 1, 1));
  struct Case {
    const char* what;
    D3DXVECTOR4 a, b, c;
    bool overlaps;
  } cases[] = {
      {"a corner inside", P(0.5f, 0.5f, 0.5f), P(5, 5, 5), P(5, 6, 5), true},
      {"through the box, no corner inside", P(-5, -5, 0.5f), P(5, -5, 0.5f), P(0.5f, 5, 0.5f), true},
      {"beside", P(2, 2, 2), P(3, 2, 2), P(2, 3, 2), false},
      // Boxes overlap and the plane cuts the box: only an edge axis separates.
      {"past the corner diagonally", P(2.2f, -0.1f, 0.5f), P(-0.1f, 2.2f, 0.5f), P(2.2f, 2.2f, 0.5f), false},
      {"lying on the top face", P(-5, -5, 1), P(5, -5, 1), P(0.5f, 5, 1), true},
      {"just above the top face", P(-5, -5, 1.001f), P(5, -5, 1.001f), P(0.5f, 5, 1.001f), false},
  };
  for (const Case& c : cases) {
    const D3DXVECTOR4 tri[3] = {c.a, c.b, c.c};
    EXPECT_EQ(TriangleOverlapsBox(&box, tri), c.overlaps) << c.what;
    // Checks the reference against the hand-made cases before the random ones rely on it. Zero
    // counts as overlap, which the triangle lying on the top face needs.
    EXPECT_EQ(SeparationMargin(box, tri) <= 0, c.overlaps) << c.what << " (reference)";
  }
  test::Random random(37);
  int overlaps = 0;
  for (int i = 0; i < 5000; ++i) {
    D3DXVECTOR4 a = random.Point(2), b = random.Point(2);
    BoundingBox_t rbox(P(std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)),
                       P(std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)));
    D3DXVECTOR4 tri[3] = {random.Point(3), random.Point(3), random.Point(3)};
    double margin = SeparationMargin(rbox, tri);
    // Touching within rounding could go either way in float, so only clear answers are compared.
    if (std::fabs(margin) < 1e-4) continue;
    ASSERT_EQ(TriangleOverlapsBox(&rbox, tri), margin < 0) << i;
    overlaps += margin < 0;
  }
  EXPECT_GT(overlaps, 500);
}

TEST(ClipSegmentBox, IntervalsAndTolerance) {
  const D3DXVECTOR4 lo = P(-1, -1, -1), hi = P(1, 1, 1);
  struct Case {
    const char* what;
    D3DXVECTOR4 p0, p1;
    // Result 2 is a real crossing, 0 a miss, and 1 a near miss accepted within the tolerance. With
    // 1 the interval can be inverted: the slanted segment meets y = 1 at (1 - 1.005) / 0.001 = -5,
    // so t1 falls below t0 = 0.25.
    int result;
    float t0, t1;
  } cases[] = {
      {"inside: the interval stays", P(-0.5f, 0, 0), P(0.5f, 0, 0), 2, 0, 1},
      {"through", P(-3, 0, 0), P(3, 0, 0), 2, 1.0f / 3, 2.0f / 3},
      {"passing 0.005 above, slanted: not rejected", P(-2, 1.005f, 0), P(2, 1.006f, 0), 1, 0.25f, -5},
      {"ending 0.005 short of a face", P(-3, 0, 0), P(-1.005f, 0, 0), 1, 2 / 1.995f, 1},
      {"parallel, 0.005 outside", P(-2, 1.005f, 0), P(2, 1.005f, 0), 0, 0, 1},
      {"missing", P(-3, 5, 0), P(3, 5, 0), 0, 0, 1},
      {"pointing away", P(-3, 0, 0), P(-5, 0, 0), 0, 0, 1},
  };
  for (const Case& c : cases) {
    float t0 = 0, t1 = 1;
    EXPECT_EQ(ClipSegmentBox(&lo, &hi, &t0, &t1, &c.p0, &c.p1), c.result) << c.what;
    EXPECT_NEAR(t0, c.t0, 1e-5f) << c.what;
    // Looser than for t0 because the -5 comes from dividing by a y difference of only 0.001, which
    // magnifies the rounding of the inputs.
    EXPECT_NEAR(t1, c.t1, 1e-3f) << c.what;
  }
  float t0 = 0.25f, t1 = 0.5f;
  const D3DXVECTOR4 p0 = P(-3, 0, 0), p1 = P(3, 0, 0);
  // The box alone would give 1/3 to 2/3. The start rises from 0.25 to 1/3, while the end stays at
  // 0.5 because the caller's limit is tighter.
  EXPECT_EQ(ClipSegmentBox(&lo, &hi, &t0, &t1, &p0, &p1), 2) << "the caller's interval is only narrowed";
  EXPECT_FLOAT_EQ(t0, 1.0f / 3);
  EXPECT_FLOAT_EQ(t1, 0.5f);
}

TEST(ClipRayRect2D, EnterAndExit) {
  const float rect[4] = {-1, -1, 1, 1};
  struct Case {
    const char* what;
    float p0[2], p1[2];
    bool result;
    // Both are measured in lengths of p1 - p0, and p1 gives only the direction, not an end. From x
    // = -3 with a step of 1 the ray enters at 2 and leaves at 4, well past p1.
    float enter, exit;
  } cases[] = {
      {"from outside", {-3, 0}, {-2, 0}, true, 2, 4},
      {"from inside: no enter", {0, 0}, {0.5f, 0}, true, -7, 2},
      {"a zero direction", {0, 0}, {0, 0}, false, -7, -7},
      {"missing", {-3, 5}, {-2, 5}, false, -7, -7},
      {"diagonal", {-3, -3}, {-2, -2}, true, 2, 4},
  };
  for (const Case& c : cases) {
    // A ray starting inside leaves enter as it was, so a caller who reads it must set it
    // beforehand. On a miss neither value is written.
    float enter = -7, exit = -7;
    EXPECT_EQ(ClipRayRect2D(c.p0, c.p1, rect, &enter, &exit), c.result) << c.what;
    EXPECT_FLOAT_EQ(enter, c.enter) << c.what;
    EXPECT_FLOAT_EQ(exit, c.exit) << c.what;
  }
  const float p0[2] = {-3, 0}, p1[2] = {-2, 0};
  EXPECT_TRUE(ClipRayRect2D(p0, p1, rect, nullptr, nullptr));
}

}  // namespace
