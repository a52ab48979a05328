// MatrixBuildersTest.cpp -- the rotation between two directions on hand-worked and random cases,
// and the matrix of three axes.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "collision/MatrixBuilders.h"

namespace {

// Checks two matrix builders by applying their results to vectors and by comparing them with
// matrices from D3DX. Vectors are rows multiplied from the left, as D3DX does it, and Apply
// transforms them as directions, so a translation has no effect on its result. The rotation is
// tried on a quarter turn, on scaled inputs, on parallel, opposite and zero directions, and on
// random pairs; the axis builder is checked element by element.
D3DXVECTOR3 Apply(const D3DXVECTOR4& v, const D3DXMATRIX& m) {
  D3DXVECTOR3 in(v.x, v.y, v.z), out;
  D3DXVec3TransformNormal(&out, &in, &m);
  return out;
}

void ExpectNear(const D3DXVECTOR3& v, float x, float y, float z, float tolerance) {
  EXPECT_NEAR(v.x, x, tolerance);
  EXPECT_NEAR(v.y, y, tolerance);
  EXPECT_NEAR(v.z, z, tolerance);
}

TEST(MatrixRotationBetweenDirections, QuarterTurnFromXToZ) {
  D3DXVECTOR4 from(1, 0, 0, 0), to(0, 0, 1, 0);
  D3DXMATRIX m;
  MatrixRotationBetweenDirections(&m, &from, &to);
  ExpectNear(Apply(from, m), 0, 0, 1, 1e-6f);
  // A quarter turn about (0, -1, 0): y stays, z goes to -x.
  ExpectNear(Apply(D3DXVECTOR4(0, 1, 0, 0), m), 0, 1, 0, 1e-6f);
  ExpectNear(Apply(D3DXVECTOR4(0, 0, 1, 0), m), -1, 0, 0, 1e-6f);
  // The axis is the cross product from x to: (1, 0, 0) x (0, 0, 1) = (0, -1, 0).
  D3DXMATRIX expected;
  D3DXVECTOR3 axis(0, -1, 0);
  D3DXMatrixRotationAxis(&expected, &axis, D3DX_PI / 2);
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(static_cast<const float*>(m)[i], static_cast<const float*>(expected)[i], 1e-6f);
}

TEST(MatrixRotationBetweenDirections, LengthsDoNotMatter) {
  // from has length 5, and 3/5 and 4/5 give fromUnit; toUnit is likewise to brought to length 1.
  D3DXVECTOR4 from(3, 4, 0, 0), to(0, 0.5f, 0.5f, 0), fromUnit(0.6f, 0.8f, 0, 0);
  D3DXVECTOR4 toUnit(0, std::sqrt(0.5f), std::sqrt(0.5f), 0);
  D3DXMATRIX a, b;
  MatrixRotationBetweenDirections(&a, &from, &to);
  MatrixRotationBetweenDirections(&b, &fromUnit, &toUnit);
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(static_cast<const float*>(a)[i], static_cast<const float*>(b)[i], 1e-6f);
}

TEST(MatrixRotationBetweenDirections, ParallelOppositeAndZeroDirections) {
  D3DXMATRIX m, identity;
  D3DXMatrixIdentity(&identity);
  D3DXVECTOR4 from(0, 2, 0, 0), same(0, 5, 0, 0), opposite(0, -1, 0, 0), zero(0, 0, 0, 0);
  MatrixRotationBetweenDirections(&m, &from, &same);
  // Compared exactly, without a tolerance: parallel directions and a zero direction must give the
  // identity itself.
  EXPECT_TRUE(m == identity);
  MatrixRotationBetweenDirections(&m, &from, &zero);
  EXPECT_TRUE(m == identity);
  // Opposite directions have a zero cross product and so no single axis; the checks fix where from
  // ends up, not which axis is used.
  MatrixRotationBetweenDirections(&m, &from, &opposite);
  ExpectNear(Apply(D3DXVECTOR4(0, 1, 0, 0), m), 0, -1, 0, 1e-6f);
  EXPECT_NEAR(D3DXMatrixDeterminant(&m), 1.0f, 1e-5f) << "a rotation, not a mirror";
}

TEST(MatrixRotationBetweenDirections, TurnsRandomDirectionsOntoEachOther) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-4.0f, 4.0f);
  for (int i = 0; i < 200; ++i) {
    D3DXVECTOR4 from(coordinate(random), coordinate(random), coordinate(random), 0);
    D3DXVECTOR4 to(coordinate(random), coordinate(random), coordinate(random), 0);
    D3DXMATRIX m;
    MatrixRotationBetweenDirections(&m, &from, &to);
    D3DXVECTOR3 turned = Apply(from, m);
    // A rotation keeps the length of from, so the expected result is to stretched to that length:
    // lengths 6 and 3 give a scale of 2.
    float scale = std::sqrt(from.x * from.x + from.y * from.y + from.z * from.z) /
                  std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
    ExpectNear(turned, to.x * scale, to.y * scale, to.z * scale, 2e-4f * (1 + scale));
  }
}

TEST(MatrixFromAxes, RowsAreTheAxesAndThePosition) {
  // The w values 5 and 7 are there to be ignored; copying them into the matrix would break the
  // exact comparison with the translation.
  D3DXVECTOR4 position(1, 2, 3, 7), x(1, 0, 0, 5), y(0, 1, 0, 5), z(0, 0, 1, 5);
  D3DXMATRIX m, translation;
  MatrixFromAxes(&position, &m, &x, &y, &z);
  D3DXMatrixTranslation(&translation, 1, 2, 3);
  EXPECT_TRUE(m == translation) << "w lanes are 0 for the axes and 1 for the position";
  // These axes are neither of unit length nor at right angles, so normalising or straightening
  // them would change the elements checked below.
  D3DXVECTOR4 skewX(2, 1, 0, 0), skewY(0, 3, 0, 0);
  MatrixFromAxes(&position, &m, &skewX, &skewY, &z);
  EXPECT_EQ(m._11, 2.0f);
  EXPECT_EQ(m._12, 1.0f);
  EXPECT_EQ(m._22, 3.0f) << "axes are used unchanged";
}

}  // namespace
