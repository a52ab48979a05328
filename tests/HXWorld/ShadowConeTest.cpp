// ShadowConeTest.cpp -- the enclosing cone: hand-worked boundaries, the sort and de-duplication,
// and fits checked against a brute-force search over every pair and triple of points.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "HXWorld/Shadow.h"

namespace {

const double kApex[3] = {0.0, 0.0, 0.0};

void Fill(ShadowPointArray_t* array, const std::vector<ShadowPoint_t>& list) {
  for (const ShadowPoint_t& p : list) array->Push(p);
}

bool HoldsAll(const ShadowCone_t& cone, const std::vector<ShadowPoint_t>& points, double slack) {
  for (const ShadowPoint_t& p : points) {
    const double l = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    const double v =
        (p.x * cone.m_adAxis[0] + p.y * cone.m_adAxis[1] + p.z * cone.m_adAxis[2]) / l - cone.m_dCosHalf;
    if (v < -slack) return false;
  }
  return true;
}

// The narrowest cone through two or three of the points that holds them all.
double BruteForceAngle(const std::vector<ShadowPoint_t>& points) {
  double best = 1e9;
  const int n = static_cast<int>(points.size());
  ShadowCone_t cone;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      ShadowPoint_t two[2] = {points[i], points[j]};
      ShadowCone_t::FromBoundary(&cone, kApex, two, 2);
      if (cone.m_dAngle < best && HoldsAll(cone, points, 1e-6)) best = cone.m_dAngle;
      for (int k = j + 1; k < n; ++k) {
        ShadowPoint_t three[3] = {points[i], points[j], points[k]};
        ShadowCone_t::FromBoundary(&cone, kApex, three, 3);
        if (cone.m_dAngle < best && HoldsAll(cone, points, 1e-6)) best = cone.m_dAngle;
      }
    }
  return best;
}

std::vector<ShadowPoint_t> RandomPoints(std::mt19937& random, int n, float spread) {
  std::uniform_real_distribution<float> u(-spread, spread), depth(5.0f, 20.0f);
  std::vector<ShadowPoint_t> points;
  for (int i = 0; i < n; ++i) points.push_back({u(random), u(random), depth(random)});
  return points;
}

}  // namespace

TEST(ShadowCone, TwoPointsAndThreeOnACircle) {
  ShadowCone_t cone;
  const ShadowPoint_t two[2] = {{1, 0, 1}, {-1, 0, 1}};
  ShadowCone_t::FromBoundary(&cone, kApex, two, 2);
  EXPECT_NEAR(cone.m_adAxis[2], 1.0, 1e-12);  // the bisector
  EXPECT_NEAR(cone.GetAngle(), 3.14159265358979 / 2.0, 1e-12);

  // Three directions at 30 degrees from the z axis, at different distances.
  const double tilt = 30.0 * 3.14159265358979 / 180.0;
  ShadowPoint_t three[3];
  for (int i = 0; i < 3; ++i) {
    const double a = 2.0 * 3.14159265358979 * i / 3.0 + 0.4;
    three[i] = {float(std::sin(tilt) * std::cos(a)), float(std::sin(tilt) * std::sin(a)),
                float(std::cos(tilt) * (i + 1))};
    const float scale = float(i + 1);
    three[i].x *= scale;
    three[i].y *= scale;
  }
  ShadowCone_t::FromBoundary(&cone, kApex, three, 3);
  EXPECT_NEAR(cone.GetAngle(), 2.0 * tilt, 1e-5);
  for (const ShadowPoint_t& p : three) EXPECT_TRUE(cone.Contains(p.x, p.y, p.z));
  double axis[3];
  cone.GetAxis(axis);
  EXPECT_NEAR(axis[2], 1.0, 1e-5);
}

TEST(ShadowCone, DegenerateBoundaries) {
  ShadowCone_t cone;
  // Two of three directions the same (q = 0): the cone of the widest pair, which holds the third.
  const ShadowPoint_t same[3] = {{0, 0, 1}, {0, 0, 2}, {1, 0, 1}};
  ShadowCone_t::FromBoundary(&cone, kApex, same, 3);
  EXPECT_NEAR(cone.GetAngle(), 3.14159265358979 / 4.0, 1e-9);
  for (const ShadowPoint_t& p : same) EXPECT_TRUE(cone.Contains(p.x, p.y, p.z));
  // Directions around a great circle have no axis: the degenerate cone, and the tolerance stays.
  const ShadowPoint_t circle[3] = {{0, 0, 1}, {1, 0, -1}, {-1, 0, -1}};
  ShadowCone_t::FromBoundary(&cone, kApex, circle, 3);
  EXPECT_EQ(cone.GetAngle(), 0.0);
  EXPECT_EQ(g_dShadowConeEpsilon, -0.000006);
  // A point at the apex counts as contained and never turns the tolerance into NaN.
  const ShadowPoint_t atApex[2] = {{0, 0, 0}, {0, 1, 1}};
  ShadowCone_t::FromBoundary(&cone, kApex, atApex, 2);
  EXPECT_TRUE(cone.Contains(0, 0, 0));
  EXPECT_TRUE(std::isfinite(g_dShadowConeEpsilon));
  // No boundary: +z of angle 0.
  ShadowCone_t::FromBoundary(&cone, kApex, nullptr, 0);
  EXPECT_EQ(cone.m_adAxis[2], 1.0);
  EXPECT_EQ(cone.GetAngle(), 0.0);
}

TEST(ShadowCone, SortAndDuplicates) {
  ShadowPointArray_t array;
  Fill(&array, {{3, 0, 0}, {1, 2, 0}, {1, 1, 5}, {1, 1, 5.0000005f}, {-2, 0, 0}, {1, 1, 4}});
  ShadowPointsSort(&array, 0, -1);
  const float xs[6] = {-2, 1, 1, 1, 1, 3};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(array[i].x, xs[i]);
  EXPECT_EQ(array[1].z, 4.0f);
  EXPECT_EQ(ShadowPointCompare(array[2], array[3]), 0);  // within 1e-6
  EXPECT_EQ(ShadowPointCompare(array[0], array[1]), -1);

  // All points equal: one remains, and the cone is the +z fallback; the count stays.
  ShadowPointArray_t same;
  Fill(&same, {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
  ShadowCone_t cone;
  ShadowConeFit(&cone, 0, 0, 0, &same);
  EXPECT_EQ(same.Count(), 3);
  EXPECT_EQ(cone.GetAngle(), 0.0);
}

TEST(ShadowCone, SortKeepsItsStackSmallOnSortedAndEqualInput) {
  ShadowPointArray_t array;
  for (int i = 0; i < 200000; ++i) array.Push(ShadowPoint_t{float(i % 7 == 0 ? 5 : i), 0, 0});
  ShadowPointsSort(&array, 0, -1);
  for (int i = 1; i < array.Count(); ++i) ASSERT_LE(array[i - 1].x, array[i].x) << i;
}

TEST(ShadowCone, FitsMatchABruteForceSearch) {
  std::mt19937 random(7);
  for (int round = 0; round < 12; ++round) {
    const int n = round < 6 ? 3 + round * 4 : 40 + round * 3;  // both sides of the pre-cull at 32
    const std::vector<ShadowPoint_t> points = RandomPoints(random, n, 6.0f);
    ShadowPointArray_t array;
    Fill(&array, points);
    ShadowCone_t cone;
    ShadowConeFit(&cone, 0, 0, 0, &array);
    EXPECT_TRUE(HoldsAll(cone, points, 1e-5)) << "round " << round;
    EXPECT_NEAR(cone.GetAngle(), BruteForceAngle(points), 1e-5) << "round " << round;
  }
}

TEST(ShadowCone, ManyPointsNeedNoDeepCallStack) {
  // The search takes one level per point: far more points than a call stack has room for levels.
  std::mt19937 random(3);
  const std::vector<ShadowPoint_t> points = RandomPoints(random, 300000, 2.0f);
  ShadowPointArray_t array;
  Fill(&array, points);
  ShadowCone_t cone;
  ShadowConeFit(&cone, 0, 0, 0, &array, false);
  EXPECT_TRUE(HoldsAll(cone, points, 1e-5));
  EXPECT_LT(cone.GetAngle(), 2.0 * std::atan(std::sqrt(8.0) / 5.0));
}

TEST(ShadowCone, SpreadOfATriple) {
  const ShadowPoint_t x{1, 0, 0}, y{0, 2, 0}, z{0, 0, 3};
  EXPECT_FLOAT_EQ(ShadowConeSpread(kApex, x, y, z), 0.0f);
  EXPECT_FLOAT_EQ(ShadowConeSpread(kApex, x, x, x), 3.0f);
  EXPECT_EQ(ShadowConeSpread(kApex, x, y, ShadowPoint_t{0.05f, 0, 0}), 4.0f);
}
