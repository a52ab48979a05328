// PlaneGeometryTest.cpp -- convex hulls of hand-worked point sets and of random clouds, and the
// line through two points.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "collision/PlaneGeometry.h"

namespace {

// Checks the convex hull and the line through two points. Both hull tests go through Hull, which
// copies plain points into the engine's vectors, runs the hull and hands back the outline. The
// hand-worked test compares whole outlines in order: they start at the lowest point, run
// counter-clockwise and repeat the start. The random test has no outline to compare with, so it
// checks what must hold for a hull: it is closed and has no point outside it.
struct P {
  float x, y;
};

// The room holds one point more than the input because a closed outline repeats its first point:
// the square's 4 points give 5. Input z is 9 so that the z of 0 expected below must come from the
// hull code and not from the copied points.
std::vector<P> Hull(const std::vector<P>& input) {
  std::vector<D3DXVECTOR4> points, room(input.size() + 1);
  for (const P& p : input) points.emplace_back(p.x, p.y, 9.0f, 1.0f);
  ConvexHull2D_t hull{0, room.data()};
  ConvexHull2D(&hull, points.data(), static_cast<int32_t>(points.size()));
  std::vector<P> out;
  for (int i = 0; i < hull.count; ++i) {
    EXPECT_EQ(room[i].z, 0.0f);
    out.push_back({room[i].x, room[i].y});
  }
  return out;
}

std::string Text(const std::vector<P>& points) {
  std::string text;
  for (const P& p : points) text += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
  return text;
}

TEST(ConvexHull2D, HandWorkedSets) {
  struct Case {
    const char* what;
    std::vector<P> input;
    std::vector<P> hull;
  } cases[] = {
      {"square", {{2, 2}, {0, 2}, {2, 0}, {0, 0}}, {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}},
      {"square, other order", {{0, 2}, {0, 0}, {2, 2}, {2, 0}}, {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}},
      {"triangle", {{1, 3}, {4, 1}, {0, 0}}, {{0, 0}, {4, 1}, {1, 3}, {0, 0}}},
      {"lowest ties go to the smallest x", {{3, 0}, {1, 0}, {2, 2}}, {{1, 0}, {3, 0}, {2, 2}, {1, 0}}},
      {"inner point removed",
       {{0, 0}, {1, 1}, {2, 0}, {2, 2}, {0, 2}},
       {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}},
      // On the top edge, a point nearer the far corner than the near one keeps its place by the
      // x-step rule (C.x - B.x <= B.x - A.x) and one farther goes.
      {"top edge, step rule keeps",
       {{0, 0}, {2, 0}, {2, 2}, {1.5f, 2}, {0, 2}},
       {{0, 0}, {2, 0}, {2, 2}, {1.5f, 2}, {0, 2}, {0, 0}}},
      {"top edge, step rule drops",
       {{0, 0}, {2, 0}, {2, 2}, {0.5f, 2}, {0, 2}},
       {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}},
      // A point on the bottom edge that sorts after the far corner is dropped by the turn test.
      {"bottom edge after the corner",
       {{0, 0}, {2, 0}, {1, 0}, {2, 2}, {0, 2}},
       {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}},
      {"two points stay as given", {{5, 1}, {0, 0}}, {{5, 1}, {0, 0}}},
      {"one point", {{5, 1}}, {{5, 1}}},
      {"none", {}, {}},
  };
  for (const Case& c : cases) {
    std::vector<P> got = Hull(c.input);
    // Sizes are compared first because std::equal reads as many expected points as there are
    // points in got.
    bool same = got.size() == c.hull.size() && std::equal(got.begin(), got.end(), c.hull.begin(),
                                                          [](P a, P b) { return a.x == b.x && a.y == b.y; });
    EXPECT_TRUE(same) << c.what << ": got " << Text(got) << ", expected " << Text(c.hull);
  }
}

TEST(ConvexHull2D, RandomCloudsLieInsideTheirHull) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
  for (int round = 0; round < 100; ++round) {
    std::vector<P> cloud(3 + round % 40);
    for (P& p : cloud) p = {coordinate(random), coordinate(random)};
    std::vector<P> hull = Hull(cloud);
    // Even a cloud of three gives four entries, the triangle and its repeated start.
    ASSERT_GE(hull.size(), 4u);
    EXPECT_TRUE(hull.front().x == hull.back().x && hull.front().y == hull.back().y) << "closed outline";
    for (size_t e = 0; e + 1 < hull.size(); ++e) {
      P a = hull[e], b = hull[e + 1];
      for (const P& p : cloud) {
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // A positive cross product means left of the edge and zero means on it. The small slack
        // absorbs float rounding for points on the edge, such as its own two ends.
        ASSERT_GE(cross, -1e-3f) << "round " << round << ": a point right of a counter-clockwise edge";
      }
    }
  }
}

TEST(Line2D, FromPointsAndDistance) {
  Line2D_t line{};
  Line2D_t copy = line.FromPoints(D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(1, 0, 0, 1));
  EXPECT_EQ(line.a, 0.0f);
  EXPECT_EQ(line.b, -1.0f);
  EXPECT_EQ(line.c, 0.0f);
  EXPECT_EQ(copy.b, -1.0f);
  // With b = -1 the plain sum a*x + b*y + c is -3, so Distance gives the size without the sign.
  EXPECT_EQ(line.Distance(D3DXVECTOR4(5, 3, 0, 1)), 3.0f);
  // (4, -3) is perpendicular to the direction (3, 4), so its distance is its own length, 5. (6, 8)
  // is twice (3, 4) and so lies on the line.
  line.FromPoints(D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(3, 4, 0, 1));
  EXPECT_FLOAT_EQ(line.Distance(D3DXVECTOR4(4, -3, 0, 1)), 5.0f);
  EXPECT_EQ(line.Distance(D3DXVECTOR4(6, 8, 0, 1)), 0.0f);
  line.FromPoints(D3DXVECTOR4(2, 2, 0, 1), D3DXVECTOR4(2, 2, 0, 1));
  EXPECT_EQ(line.Distance(D3DXVECTOR4(5, 3, 0, 1)), 0.0f) << "no line, no division of 0 by 0";
}

}  // namespace
