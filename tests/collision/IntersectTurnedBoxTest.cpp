// IntersectTurnedBoxTest.cpp -- an axis-aligned box against a box turned and moved into its frame:
// faces, edges and corners that meet or miss, touching boxes, a scale, the same answer from
// either box's side, the axis-aligned answer when nothing turns, and boxes that are no number.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "collision/Intersection.h"
#include "tests/collision/GeomReference.h"

namespace {

using test::P;

BoundingBox_t Box(float x0, float y0, float z0, float x1, float y1, float z1) {
  return BoundingBox_t(P(x0, y0, z0), P(x1, y1, z1));
}

// Turned by the yaw about y, then by the pitch about x, scaled, then moved.
D3DXMATRIX Turn(float yaw, float pitch, float x, float y, float z, float scale = 1.0f) {
  D3DXMATRIX s, a, b, t;
  D3DXMatrixScaling(&s, scale, scale, scale);
  D3DXMatrixRotationY(&a, yaw);
  D3DXMatrixRotationX(&b, pitch);
  D3DXMatrixTranslation(&t, x, y, z);
  return s * a * b * t;
}

constexpr float kEighth = 0.78539816f;

TEST(TurnedBoxOverlapsBox, Cases) {
  const BoundingBox_t unit = Box(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
  const BoundingBox_t a = Box(0, 0, 0, 2, 2, 2);
  struct Case {
    const char* what;
    D3DXMATRIX turn;
    bool meets;
  } cases[] = {
      {"inside", Turn(0.3f, 0.2f, 1, 1, 1), true},
      {"a face apart", Turn(0, 0, 2.6f, 1, 1), false},
      {"faces touching", Turn(0, 0, 2.5f, 1, 1), true},
      // A unit box turned an eighth reaches 0.7071 along x and z: its corner enters past a face...
      {"a turned corner past a face", Turn(kEighth, 0, 2.65f, 1, 1), true},
      {"a turned corner short of a face", Turn(kEighth, 0, 2.75f, 1, 1), false},
      // ... but beside an edge of a it is apart where its own box would meet: |dx| + |dz| from the
      // edge (2, 2) is 0.8 against the reach 0.7071, while its box reaches 2.0 - 0.7071 < 2.4.
      {"a diamond beside an edge, its box across it", Turn(kEighth, 0, 2.4f, 1, 2.4f), false},
      {"a diamond reaching the edge", Turn(kEighth, 0, 2.3f, 1, 2.3f), true},
      // Turned about two axes, a corner away from both edges meets only through an edge crossing.
      {"twice turned, beside a's corner", Turn(kEighth, kEighth, 2.45f, 2.45f, 2.45f), false},
      {"twice turned, reaching a's corner", Turn(kEighth, kEighth, 2.3f, 2.3f, 2.3f), true},
      {"scaled by 3: its faces 1.5 out", Turn(0, 0, 3.4f, 1, 1, 3.0f), true},
      {"scaled by 3, apart", Turn(0, 0, 3.6f, 1, 1, 3.0f), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TurnedBoxOverlapsBox(&a, &unit, &c.turn), c.meets);
  }
}

TEST(TurnedBoxOverlapsBox, AgreesFromEitherSideAndWithTheAxisAlignedTest) {
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> place(-3.0f, 3.0f), size(0.1f, 2.0f), angle(-3.2f, 3.2f);
  const BoundingBox_t a = Box(-1, -0.5f, -0.75f, 1, 0.5f, 0.75f);
  int meets = 0;
  for (int i = 0; i < 2000; ++i) {
    const float hx = size(random), hy = size(random), hz = size(random);
    const BoundingBox_t b = Box(-hx, -hy, -hz, hx, hy, hz);
    const D3DXMATRIX turn = Turn(angle(random), angle(random), place(random), place(random), place(random));
    D3DXMATRIX back;
    ASSERT_NE(D3DXMatrixInverse(&back, nullptr, &turn), nullptr);
    const bool forward = TurnedBoxOverlapsBox(&a, &b, &turn);
    EXPECT_EQ(forward, TurnedBoxOverlapsBox(&b, &a, &back)) << "case " << i;
    meets += forward;
    // Unturned, the test is the plain overlap of the moved box.
    const D3DXMATRIX moved = Turn(0, 0, turn._41, turn._42, turn._43);
    const BoundingBox_t shifted = Box(turn._41 - hx, turn._42 - hy, turn._43 - hz, turn._41 + hx,
                                      turn._42 + hy, turn._43 + hz);
    const bool apart = shifted.max.x < a.min.x || shifted.max.y < a.min.y || shifted.max.z < a.min.z ||
                       shifted.min.x > a.max.x || shifted.min.y > a.max.y || shifted.min.z > a.max.z;
    EXPECT_EQ(TurnedBoxOverlapsBox(&a, &b, &moved), !apart) << "case " << i;
  }
  EXPECT_GT(meets, 200);
  EXPECT_LT(meets, 1800);
}

TEST(TurnedBoxOverlapsBox, ABoxOrTurnThatIsNoNumberMeetsNothing) {
  const BoundingBox_t a = Box(0, 0, 0, 2, 2, 2);
  const BoundingBox_t unit = Box(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
  const BoundingBox_t bad = Box(-0.5f, std::nanf(""), -0.5f, 0.5f, 0.5f, 0.5f);
  const D3DXMATRIX inside = Turn(0, 0, 1, 1, 1);
  D3DXMATRIX nowhere = inside;
  nowhere._41 = INFINITY;
  EXPECT_FALSE(TurnedBoxOverlapsBox(&a, &bad, &inside));
  EXPECT_FALSE(TurnedBoxOverlapsBox(&bad, &unit, &inside));
  EXPECT_FALSE(TurnedBoxOverlapsBox(&a, &unit, &nowhere));
}

}  // namespace
