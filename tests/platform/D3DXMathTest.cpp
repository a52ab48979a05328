// D3DXMathTest.cpp -- the D3DX-named helpers keep D3DX's row-vector and left-handed conventions.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/d3dx/D3DXMath.h"

namespace {
// Absolute tolerance for float results. Checks that pass 0.0f instead demand bit-for-bit agreement
// between two ways of computing the same thing.
constexpr float kTol = 1e-5f;

void ExpectNear(const D3DXVECTOR3& got, const D3DXVECTOR3& want, float tol = kTol) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

// The streamed row and column are needed because the sixteen checks share one line and one
// expression text.
void ExpectNear(const D3DXMATRIX& got, const D3DXMATRIX& want, float tol = kTol) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(got.m[r][c], want.m[r][c], tol) << "row " << r << " col " << c;
}

// D3DXVec3TransformCoord takes the vector as (x, y, z, 1) and divides the result by w, so the
// projection tests below can compare directly with normalized device coordinates.
D3DXVECTOR3 Transform(const D3DXVECTOR3& v, const D3DXMATRIX& m) {
  D3DXVECTOR3 out;
  D3DXVec3TransformCoord(&out, &v, &m);
  return out;
}
}  // namespace

TEST(D3DXMathTest, RotationsTurnAxesAsRowVectorsInALeftHandedFrame) {
  const float q = D3DX_PI / 2;
  D3DXMATRIX rx, ry, rz;
  D3DXMatrixRotationX(&rx, q);
  D3DXMatrixRotationY(&ry, q);
  D3DXMatrixRotationZ(&rz, q);
  // The cases point at the local matrices, which must be filled before the loop reads them. As an
  // example, (1, 0, 0) times a Z rotation by q gives (cos q, sin q, 0), which is +Y at a quarter
  // turn. Column vectors would give -Y.
  struct Case {
    const D3DXMATRIX* m;
    D3DXVECTOR3 in, out;
  } cases[] = {
      {&rx, {0, 1, 0}, {0, 0, 1}}, {&rx, {0, 0, 1}, {0, -1, 0}}, {&ry, {1, 0, 0}, {0, 0, -1}},
      {&ry, {0, 0, 1}, {1, 0, 0}}, {&rz, {1, 0, 0}, {0, 1, 0}},  {&rz, {0, 1, 0}, {-1, 0, 0}},
  };
  for (const Case& c : cases) ExpectNear(Transform(c.in, *c.m), c.out);
}

TEST(D3DXMathTest, ProductAppliesTheLeftMatrixFirst) {
  D3DXMATRIX t, r, tr, rt;
  D3DXMatrixTranslation(&t, 5, 0, 0);
  D3DXMatrixRotationZ(&r, D3DX_PI / 2);
  D3DXMatrixMultiply(&tr, &t, &r);
  D3DXMatrixMultiply(&rt, &r, &t);
  // With tr the point moves to (6, 0, 0) and then turns to (0, 6, 0). With rt it turns to (0, 1,
  // 0) first and then moves to (5, 1, 0).
  ExpectNear(Transform({1, 0, 0}, tr), {0, 6, 0});
  ExpectNear(Transform({1, 0, 0}, rt), {5, 1, 0});
  // The out matrix may be an input.
  D3DXMATRIX a = t;
  // An implementation that wrote straight into the out matrix would overwrite elements it still
  // has to read. The exact comparison with tr catches that.
  D3DXMatrixMultiply(&a, &a, &r);
  ExpectNear(a, tr, 0.0f);
  ExpectNear(t * r, tr, 0.0f);
}

TEST(D3DXMathTest, InverseUndoesAndSingularGivesNull) {
  D3DXMATRIX m, rot, inv, product, identity;
  D3DXMatrixRotationYawPitchRoll(&rot, 0.3f, -0.7f, 1.1f);
  D3DXMatrixScaling(&m, 2, 3, 0.5f);
  m = m * rot;
  // Row vectors keep the translation in the fourth row. It is set after the rotation product so
  // that it stays unrotated, and it leaves the determinant at 2 * 3 * 0.5 = 3.
  m._41 = 4, m._42 = -2, m._43 = 7;
  float det = 0;
  ASSERT_NE(D3DXMatrixInverse(&inv, &det, &m), nullptr);
  EXPECT_NEAR(det, 3.0f, 1e-5f);
  D3DXMatrixMultiply(&product, &m, &inv);
  // D3DXMatrixIdentity fills identity and returns its address. The singular case below relies on
  // that filled matrix.
  ExpectNear(product, *D3DXMatrixIdentity(&identity));

  D3DXMATRIX singular;
  D3DXMatrixScaling(&singular, 1, 0, 1);
  D3DXMATRIX untouched = identity;
  // A zero determinant must return null and leave the out matrix as it was, yet still report the
  // determinant: det held 3 before this call and must now be 0.
  EXPECT_EQ(D3DXMatrixInverse(&untouched, &det, &singular), nullptr);
  EXPECT_EQ(det, 0.0f);
  EXPECT_TRUE(D3DXMatrixIsIdentity(&untouched));
}

TEST(D3DXMathTest, YawPitchRollIsRollThenPitchThenYaw) {
  D3DXMATRIX ypr, rz, rx, ry, want;
  D3DXMatrixRotationYawPitchRoll(&ypr, 0.4f, 0.5f, 0.6f);
  D3DXMatrixRotationZ(&rz, 0.6f);
  D3DXMatrixRotationX(&rx, 0.5f);
  D3DXMatrixRotationY(&ry, 0.4f);
  // The arguments are yaw (Y), pitch (X), roll (Z), while the row-vector product lists the
  // rotations in the order they act, so the angles appear reversed.
  want = rz * rx * ry;
  ExpectNear(ypr, want);
}

TEST(D3DXMathTest, AxisRotationAgreesWithQuaternionAndMatrixRoundTrip) {
  // The axes (0, 2, 0) and (1, 1, 1) are not unit length, so both axis functions have to
  // normalize.
  const D3DXVECTOR3 axes[] = {{1, 0, 0}, {0, 2, 0}, {1, 1, 1}, {-0.3f, 0.2f, 0.9f}};
  // The matrix trace is 1 + 2cos(angle). At 3.1 it is close to -1 and w is only about 0.02, so a
  // conversion that divides by w alone would lose precision.
  const float angles[] = {0.0f, 0.5f, 2.0f, -2.5f, 3.1f};
  for (const D3DXVECTOR3& axis : axes) {
    for (float angle : angles) {
      D3DXMATRIX fromAxis, fromQuat;
      D3DXQUATERNION q, back;
      D3DXMatrixRotationAxis(&fromAxis, &axis, angle);
      D3DXQuaternionRotationAxis(&q, &axis, angle);
      D3DXMatrixRotationQuaternion(&fromQuat, &q);
      ExpectNear(fromQuat, fromAxis);
      D3DXQuaternionRotationMatrix(&back, &fromAxis);
      // q and -q are the same rotation.
      float sign = D3DXQuaternionDot(&q, &back) < 0 ? -1.0f : 1.0f;
      EXPECT_NEAR(back.x * sign, q.x, 1e-5f);
      EXPECT_NEAR(back.y * sign, q.y, 1e-5f);
      EXPECT_NEAR(back.z * sign, q.z, 1e-5f);
      EXPECT_NEAR(back.w * sign, q.w, 1e-5f);
    }
  }
}

TEST(D3DXMathTest, QuaternionProductComposesLikeMatrices) {
  D3DXQUATERNION a, b, ab;
  D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0);
  D3DXQuaternionRotationAxis(&a, &x, 0.7f);
  D3DXQuaternionRotationAxis(&b, &y, -1.2f);
  // The product means a first, then b, matching ma * mb. This is the reverse of the usual
  // mathematical order for quaternions.
  D3DXQuaternionMultiply(&ab, &a, &b);
  D3DXMATRIX ma, mb, mab;
  D3DXMatrixRotationQuaternion(&ma, &a);
  D3DXMatrixRotationQuaternion(&mb, &b);
  D3DXMatrixRotationQuaternion(&mab, &ab);
  ExpectNear(mab, ma * mb);
}

TEST(D3DXMathTest, SlerpHalfwayAndShortestArc) {
  D3DXVECTOR3 z(0, 0, 1);
  D3DXQUATERNION q0, q1, half, want, neg, viaNeg;
  D3DXQuaternionRotationAxis(&q0, &z, 0.0f);
  D3DXQuaternionRotationAxis(&q1, &z, 1.0f);
  D3DXQuaternionRotationAxis(&want, &z, 0.5f);
  D3DXQuaternionSlerp(&half, &q0, &q1, 0.5f);
  EXPECT_NEAR(half.z, want.z, 1e-6f);
  EXPECT_NEAR(half.w, want.w, 1e-6f);
  neg = -q1;
  // The dot product of q0 and -q1 is about -0.88, so the interpolation must flip an end to take
  // the short way. Comparing z and w without a sign correction also requires that q0 keeps its
  // sign.
  D3DXQuaternionSlerp(&viaNeg, &q0, &neg, 0.5f);
  EXPECT_NEAR(viaNeg.z, want.z, 1e-6f);
  EXPECT_NEAR(viaNeg.w, want.w, 1e-6f);
  D3DXQUATERNION same;
  // Equal ends have a zero angle between them, where the plain formula divides by sin(0).
  D3DXQuaternionSlerp(&same, &q1, &q1, 0.3f);
  EXPECT_NEAR(same.z, q1.z, 1e-6f);
  EXPECT_NEAR(same.w, q1.w, 1e-6f);
}

TEST(D3DXMathTest, ViewAndProjectionsMapTheirVolumes) {
  D3DXMATRIX view;
  D3DXVECTOR3 eye(10, 5, -3), at(10, 5, 7), up(0, 1, 0);
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  ExpectNear(Transform(eye, view), {0, 0, 0});
  ExpectNear(Transform(at, view), {0, 0, 10});
  ExpectNear(Transform({11, 5, -3}, view), {1, 0, 0});

  D3DXMATRIX proj;
  // A 90 degree vertical field gives a y scale of 1, and the aspect of 2 gives an x scale of 0.5.
  // So (2, 1, 1) lands on the corner (1, 1), and depth runs from 0 at the near plane to 1 at the
  // far one.
  D3DXMatrixPerspectiveFovLH(&proj, D3DX_PI / 2, 2.0f, 1.0f, 100.0f);
  ExpectNear(Transform({0, 0, 1}, proj), {0, 0, 0});
  ExpectNear(Transform({0, 0, 100}, proj), {0, 0, 1});
  ExpectNear(Transform({2, 1, 1}, proj), {1, 1, 0});

  D3DXMATRIX ortho, offCenter;
  D3DXMatrixOrthoLH(&ortho, 8, 4, -1, 3);
  ExpectNear(Transform({4, -2, -1}, ortho), {1, -1, 0});
  ExpectNear(Transform({-4, 2, 3}, ortho), {-1, 1, 1});
  D3DXMatrixOrthoOffCenterLH(&offCenter, 0, 640, 0, 480, -1, 1);
  ExpectNear(Transform({0, 0, -1}, offCenter), {-1, -1, 0});
  ExpectNear(Transform({640, 480, 1}, offCenter), {1, 1, 1});
}

TEST(D3DXMathTest, VectorTransformsAndPlanes) {
  D3DXMATRIX t;
  D3DXMatrixTranslation(&t, 1, 2, 3);
  D3DXVECTOR3 v(1, 1, 1), n;
  // Normals are transformed with w = 0, so a translation must leave them exactly unchanged.
  D3DXVec3TransformNormal(&n, &v, &t);
  ExpectNear(n, v, 0.0f);
  D3DXVECTOR4 v4;
  D3DXVec3Transform(&v4, &v, &t);
  EXPECT_EQ(v4, D3DXVECTOR4(2, 3, 4, 1));

  D3DXVECTOR3 zero(0, 0, 0), normalized;
  // A zero vector has no direction. The result must be zero rather than the NaN of 0 / 0.
  D3DXVec3Normalize(&normalized, &zero);
  EXPECT_EQ(normalized, zero);

  D3DXPLANE plane, unit;
  D3DXVECTOR3 p1(0, 2, 0), p2(0, 2, 1), p3(1, 2, 0);
  // The normal is (p2 - p1) x (p3 - p1) = (0, 0, 1) x (1, 0, 0) = (0, 1, 0), and d = -2. Swapping
  // two points would flip both signs.
  D3DXPlaneFromPoints(&plane, &p1, &p2, &p3);
  EXPECT_NEAR(plane.b, 1.0f, kTol);
  EXPECT_NEAR(plane.d, -2.0f, kTol);
  D3DXVECTOR3 above(5, 7, 5);
  EXPECT_NEAR(D3DXPlaneDotCoord(&plane, &above), 5.0f, kTol);
  D3DXPLANE scaled(0, 0, 4, 8);
  D3DXPlaneNormalize(&unit, &scaled);
  EXPECT_EQ(unit, D3DXPLANE(0, 0, 1, 2));
  D3DXPLANE none(0, 0, 0, 3);
  // A plane without a normal becomes zero in all four members, d included.
  D3DXPlaneNormalize(&unit, &none);
  EXPECT_EQ(unit, D3DXPLANE(0, 0, 0, 0));
}

TEST(D3DXMathTest, ColourPacksAndBoundingSphere) {
  D3DXCOLOR c(0x80FF4000u);
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  EXPECT_FLOAT_EQ(c.g, 64.0f / 255.0f);
  EXPECT_FLOAT_EQ(c.b, 0.0f);
  EXPECT_FLOAT_EQ(c.a, 128.0f / 255.0f);
  EXPECT_EQ(static_cast<DWORD>(c), 0x80FF4000u);
  // Channels are clamped and then rounded: 2.0 gives FF, -1.0 gives 00, and 0.5 * 255 = 127.5
  // gives 80.
  EXPECT_EQ(static_cast<DWORD>(D3DXCOLOR(2.0f, -1.0f, 0.5f, 1.0f)), 0xFFFF0080u);

  // The texture coordinates make the stride larger than a D3DXVECTOR3, so the function must step
  // by the stride it is given.
  struct Vertex {
    D3DXVECTOR3 p;
    float u, v;
  } verts[] = {{{-1, 0, 0}, 0, 0}, {{3, 0, 0}, 0, 0}, {{1, 2, 0}, 0, 0}, {{1, -2, 0}, 0, 0}};
  D3DXVECTOR3 centre;
  float radius = 0;
  EXPECT_EQ(D3DXComputeBoundingSphere(&verts[0].p, 4, sizeof(Vertex), &centre, &radius), D3D_OK);
  // The four points average to x = (-1 + 3 + 1 + 1) / 4 = 1, and each lies 2 away from that
  // centre.
  ExpectNear(centre, {1, 0, 0});
  EXPECT_NEAR(radius, 2.0f, kTol);
  EXPECT_EQ(D3DXComputeBoundingSphere(nullptr, 4, sizeof(Vertex), &centre, &radius), D3DERR_INVALIDCALL);
}
