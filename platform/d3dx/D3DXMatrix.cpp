// D3DXMatrix.cpp -- D3DX's matrix type and builders: products, inverse, rotations, view, projections.
#include <cmath>
#include <cstring>

#include "platform/d3dx/D3DXMath.h"

// Builds, combines and inverts 4x4 float matrices for row vectors: a point is multiplied from the
// left, translation sits in the fourth row, and in a product a * b the effect of a comes first.
// The member operators are thin layers over element loops or D3DXMatrixMultiply, and the builders
// write a complete matrix through out and return it so calls can be nested. Determinant and
// inverse share one helper, Adjugate. Angles are in radians, and the view and projection builders
// are left-handed with depth mapped to 0..1.
D3DXMATRIX::D3DXMATRIX(const float* f) { std::memcpy(&_11, f, sizeof(float) * 16); }

// Arguments come row by row, so the last four are the translation row in the builders below.
D3DXMATRIX::D3DXMATRIX(float f11, float f12, float f13, float f14, float f21, float f22, float f23, float f24,
                       float f31, float f32, float f33, float f34, float f41, float f42, float f43,
                       float f44) {
  _11 = f11, _12 = f12, _13 = f13, _14 = f14;
  _21 = f21, _22 = f22, _23 = f23, _24 = f24;
  _31 = f31, _32 = f32, _33 = f33, _34 = f34;
  _41 = f41, _42 = f42, _43 = f43, _44 = f44;
}

D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& mat) {
  // Passing this as both output and left operand works because D3DXMatrixMultiply finishes the
  // product in a local before it stores it.
  D3DXMatrixMultiply(this, this, &mat);
  return *this;
}

D3DXMATRIX& D3DXMATRIX::operator+=(const D3DXMATRIX& mat) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] += mat.m[r][c];
  return *this;
}

D3DXMATRIX& D3DXMATRIX::operator-=(const D3DXMATRIX& mat) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] -= mat.m[r][c];
  return *this;
}

D3DXMATRIX& D3DXMATRIX::operator*=(float f) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] *= f;
  return *this;
}

D3DXMATRIX& D3DXMATRIX::operator/=(float f) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] /= f;
  return *this;
}

D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& mat) const {
  D3DXMATRIX out;
  D3DXMatrixMultiply(&out, this, &mat);
  return out;
}

// These four copy the left operand and run the compound operator on the copy, so neither operand
// changes.
D3DXMATRIX D3DXMATRIX::operator+(const D3DXMATRIX& mat) const { return D3DXMATRIX(*this) += mat; }
D3DXMATRIX D3DXMATRIX::operator-(const D3DXMATRIX& mat) const { return D3DXMATRIX(*this) -= mat; }
D3DXMATRIX D3DXMATRIX::operator*(float f) const { return D3DXMATRIX(*this) *= f; }
D3DXMATRIX D3DXMATRIX::operator/(float f) const { return D3DXMATRIX(*this) /= f; }

// Compares floats exactly, not bytes: 0 equals -0, and a matrix holding a NaN is not equal even to
// itself.
bool D3DXMATRIX::operator==(const D3DXMATRIX& mat) const {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (m[r][c] != mat.m[r][c]) return false;
  return true;
}

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
  *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  return out;
}

// There is no tolerance, so a matrix that has picked up rounding error, such as a rotation times
// its inverse, may not count as identity.
bool D3DXMatrixIsIdentity(const D3DXMATRIX* m) {
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  return *m == identity;
}

// Each element is a row of a times a column of b. The result is gathered in r so that out may be
// the same matrix as a or b; writing straight to out would overwrite elements later sums still
// read.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
  D3DXMATRIX r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      r.m[row][col] = a->m[row][0] * b->m[0][col] + a->m[row][1] * b->m[1][col] +
                      a->m[row][2] * b->m[2][col] + a->m[row][3] * b->m[3][col];
    }
  }
  *out = r;
  return out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
  // The local keeps an in-place transpose correct, since each element pair is read after one of
  // the two would have been overwritten.
  D3DXMATRIX r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r.m[row][col] = m->m[col][row];
  *out = r;
  return out;
}

namespace {
// The cofactor matrix's transpose (the adjugate) and the determinant, by 2x2 sub-determinants.
float Adjugate(const D3DXMATRIX& m, D3DXMATRIX* adj) {
  const float* a = &m._11;
  // The s values are the 2x2 determinants of the first two rows and the c values those of the last
  // two. Each is used in several cofactors, so computing them once saves most of the
  // multiplications.
  float s0 = a[0] * a[5] - a[4] * a[1];
  float s1 = a[0] * a[6] - a[4] * a[2];
  float s2 = a[0] * a[7] - a[4] * a[3];
  float s3 = a[1] * a[6] - a[5] * a[2];
  float s4 = a[1] * a[7] - a[5] * a[3];
  float s5 = a[2] * a[7] - a[6] * a[3];
  float c5 = a[10] * a[15] - a[14] * a[11];
  float c4 = a[9] * a[15] - a[13] * a[11];
  float c3 = a[9] * a[14] - a[13] * a[10];
  float c2 = a[8] * a[15] - a[12] * a[11];
  float c1 = a[8] * a[14] - a[12] * a[10];
  float c0 = a[8] * a[13] - a[12] * a[9];
  // Laplace expansion over the row pairs: each s is multiplied by the c of the two columns it
  // leaves out, with alternating sign by column pair. For a scaling of 2, 2, 2 this is s0 * c5 = 4
  // * 2 = 8.
  float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  // A null adj asks for the determinant alone, as D3DXMatrixDeterminant does.
  if (adj) {
    float* o = &adj->_11;
    o[0] = a[5] * c5 - a[6] * c4 + a[7] * c3;
    o[1] = -a[1] * c5 + a[2] * c4 - a[3] * c3;
    o[2] = a[13] * s5 - a[14] * s4 + a[15] * s3;
    o[3] = -a[9] * s5 + a[10] * s4 - a[11] * s3;
    o[4] = -a[4] * c5 + a[6] * c2 - a[7] * c1;
    o[5] = a[0] * c5 - a[2] * c2 + a[3] * c1;
    o[6] = -a[12] * s5 + a[14] * s2 - a[15] * s1;
    o[7] = a[8] * s5 - a[10] * s2 + a[11] * s1;
    o[8] = a[4] * c4 - a[5] * c2 + a[7] * c0;
    o[9] = -a[0] * c4 + a[1] * c2 - a[3] * c0;
    o[10] = a[12] * s4 - a[13] * s2 + a[15] * s0;
    o[11] = -a[8] * s4 + a[9] * s2 - a[11] * s0;
    o[12] = -a[4] * c3 + a[5] * c1 - a[6] * c0;
    o[13] = a[0] * c3 - a[1] * c1 + a[2] * c0;
    o[14] = -a[12] * s3 + a[13] * s1 - a[14] * s0;
    o[15] = a[8] * s3 - a[9] * s1 + a[10] * s0;
  }
  return det;
}
}  // namespace

float D3DXMatrixDeterminant(const D3DXMATRIX* m) { return Adjugate(*m, nullptr); }

// Divides the adjugate by the determinant. A scaling of 2, 2, 2 has determinant 8 and adjugate
// diagonal 4, 4, 4, 8, which gives 0.5, 0.5, 0.5, 1. The adjugate is a local, so out may be m.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m) {
  D3DXMATRIX adj;
  float det = Adjugate(*m, &adj);
  // Stored before the singularity test, so the caller gets the determinant even when the inverse
  // fails.
  if (determinant) *determinant = det;
  // On this path out is left untouched, and the null result is the only sign of failure.
  if (det == 0.0f || !std::isfinite(det)) return nullptr;
  float inv = 1.0f / det;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out->m[r][c] = adj.m[r][c] * inv;
  return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
  *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
  *out = D3DXMATRIX(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
  return out;
}

// A positive angle turns +y towards +z.
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle) {
  float s = std::sin(angle), c = std::cos(angle);
  *out = D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
  return out;
}

// A positive angle turns +z towards +x, which is why the signs of s are mirrored compared with the
// other two axes.
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle) {
  float s = std::sin(angle), c = std::cos(angle);
  *out = D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
  return out;
}

// A positive angle turns +x towards +y: at 90 degrees the first row becomes 0, 1, 0.
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
  float s = std::sin(angle), c = std::cos(angle);
  *out = D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle) {
  D3DXVECTOR3 v;
  // The formula below holds only for a unit axis. With axis 0, 0, 1 it reduces to
  // D3DXMatrixRotationZ.
  D3DXVec3Normalize(&v, axis);
  float s = std::sin(angle), c = std::cos(angle), t = 1.0f - c;
  *out = D3DXMATRIX(t * v.x * v.x + c, t * v.x * v.y + s * v.z, t * v.x * v.z - s * v.y, 0,  //
                    t * v.x * v.y - s * v.z, t * v.y * v.y + c, t * v.y * v.z + s * v.x, 0,  //
                    t * v.x * v.z + s * v.y, t * v.y * v.z - s * v.x, t * v.z * v.z + c, 0,  //
                    0, 0, 0, 1);
  return out;
}

// Expects a unit quaternion, as nothing here divides by its length. For z = w = 0.7071 the first
// row is 0, 1, 0, the same 90 degree turn D3DXMatrixRotationZ gives.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q) {
  float x = q->x, y = q->y, z = q->z, w = q->w;
  *out = D3DXMATRIX(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0,  //
                    2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0,  //
                    2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0,  //
                    0, 0, 0, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll) {
  D3DXMATRIX rz, rx, ry;
  D3DXMatrixRotationZ(&rz, roll);
  D3DXMatrixRotationX(&rx, pitch);
  D3DXMatrixRotationY(&ry, yaw);
  // Roll is applied first, then pitch, then yaw. Matrix products do not commute, so changing this
  // order changes the orientation.
  D3DXMatrixMultiply(out, &rz, &rx);
  return D3DXMatrixMultiply(out, out, &ry);
}

// Places the camera's axes in the columns, which inverts its rotation, and moves the eye to the
// origin. With eye 0, 0, -5 looking at the origin the last row is 0, 0, 5, so the origin lands 5
// units ahead.
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
  D3DXVECTOR3 zaxis = *at - *eye;
  D3DXVec3Normalize(&zaxis, &zaxis);
  D3DXVECTOR3 xaxis;
  // The up vector need not be perpendicular to the view direction, but it must not be parallel to
  // it, or the cross product is zero and gives no x axis.
  D3DXVec3Cross(&xaxis, up, &zaxis);
  D3DXVec3Normalize(&xaxis, &xaxis);
  D3DXVECTOR3 yaxis;
  // Needs no normalising, being the cross product of two perpendicular unit vectors.
  D3DXVec3Cross(&yaxis, &zaxis, &xaxis);
  *out = D3DXMATRIX(xaxis.x, yaxis.x, zaxis.x, 0,  //
                    xaxis.y, yaxis.y, zaxis.y, 0,  //
                    xaxis.z, yaxis.z, zaxis.z, 0,  //
                    -D3DXVec3Dot(&xaxis, eye), -D3DXVec3Dot(&yaxis, eye), -D3DXVec3Dot(&zaxis, eye), 1);
  return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zNear, float zFar) {
  float yScale = 1.0f / std::tan(fovY * 0.5f);
  float xScale = yScale / aspect;
  // Together with the 1 that copies z into w, this maps zNear to 0 and zFar to 1 after the divide.
  // For 1 and 101, q is 1.01: z = 101 gives 102.01 - 1.01 = 101, and 101 / 101 = 1.
  float q = zFar / (zFar - zNear);
  *out = D3DXMATRIX(xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, q, 1, 0, 0, -zNear * q, 0);
  return out;
}

// The volume is centred on the z axis, and w stays 1, so size does not shrink with distance.
D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float width, float height, float zNear, float zFar) {
  *out = D3DXMATRIX(2.0f / width, 0, 0, 0, 0, 2.0f / height, 0, 0, 0, 0, 1.0f / (zFar - zNear), 0, 0, 0,
                    zNear / (zNear - zFar), 1);
  return out;
}

// Maps left..right and bottom..top to -1..1. With left 0, right 640, top 0 and bottom 480, the
// point 0, 0 goes to -1, 1 and y runs downwards as in pixel coordinates.
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float left, float right, float bottom, float top,
                                       float zNear, float zFar) {
  *out =
      D3DXMATRIX(2.0f / (right - left), 0, 0, 0,  //
                 0, 2.0f / (top - bottom), 0, 0,  //
                 0, 0, 1.0f / (zFar - zNear), 0,  //
                 (left + right) / (left - right), (top + bottom) / (bottom - top), zNear / (zNear - zFar), 1);
  return out;
}
