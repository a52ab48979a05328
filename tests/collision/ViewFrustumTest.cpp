// ViewFrustumTest.cpp -- points against a plane: strictly behind, on it, in front.
#include <gtest/gtest.h>

#include "collision/ViewFrustum.h"

namespace {

TEST(ViewFrustum, PointsAllBehindPlane) {
  const float plane[4] = {0.0f, 0.0f, 1.0f, -2.0f};  // inside where z >= 2
  const float behind[3][3] = {{0, 0, 1.9f}, {5, -5, -10}, {1, 1, 0}};
  const float touching[3][3] = {{0, 0, 1}, {0, 0, 2}, {0, 0, 0}};
  const float inFront[2][3] = {{0, 0, 3}, {0, 0, -3}};
  EXPECT_TRUE(PointsAllBehindPlane(behind, 3, plane));
  EXPECT_FALSE(PointsAllBehindPlane(touching, 3, plane)) << "a point on the plane counts as inside";
  EXPECT_FALSE(PointsAllBehindPlane(inFront, 2, plane));
  EXPECT_TRUE(PointsAllBehindPlane(behind, 0, plane));
}

}  // namespace
