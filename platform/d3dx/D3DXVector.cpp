// D3DXVector.cpp -- D3DX's 2D, 3D and 4D vector functions and the bounding sphere of points.
#include <cmath>

#include "platform/d3dx/D3DXMath.h"

float D3DXVec2Length(const D3DXVECTOR2* v) { return std::sqrt(v->x * v->x + v->y * v->y); }

float D3DXVec2Dot(const D3DXVECTOR2* a, const D3DXVECTOR2* b) { return a->x * b->x + a->y * b->y; }

// Scales v to length 1, so (3, 4) becomes (0.6, 0.8). The length is taken before *out is written,
// so out may be v itself.
D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* out, const D3DXVECTOR2* v) {
  float length = D3DXVec2Length(v);
  // Exact zero is the one length that cannot be divided by; it yields a zero vector instead of NaN
  // components.
  if (length == 0.0f) {
    *out = D3DXVECTOR2(0.0f, 0.0f);
  } else {
    *out = D3DXVECTOR2(v->x / length, v->y / length);
  }
  return out;
}

float D3DXVec3LengthSq(const D3DXVECTOR3* v) { return v->x * v->x + v->y * v->y + v->z * v->z; }

float D3DXVec3Length(const D3DXVECTOR3* v) { return std::sqrt(D3DXVec3LengthSq(v)); }

float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  return a->x * b->x + a->y * b->y + a->z * b->z;
}

// Crossing (1, 0, 0) with (0, 1, 0) gives (0, 0, 1); swapping a and b flips the sign.
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  // Built in a local because out may be a or b: writing x in place would spoil the inputs of y and
  // z.
  D3DXVECTOR3 r(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
  *out = r;
  return out;
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
  float length = D3DXVec3Length(v);
  if (length == 0.0f) {
    *out = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  } else {
    *out = D3DXVECTOR3(v->x / length, v->y / length, v->z / length);
  }
  return out;
}

// s is not clamped: from 10 to 20, s = 0.25 gives 12.5 and s = 2 gives 30.
D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float s) {
  *out = D3DXVECTOR3(a->x + s * (b->x - a->x), a->y + s * (b->y - a->y), a->z + s * (b->z - a->z));
  return out;
}

// Treats v as a row vector with w = 1, so the matrix's fourth row is added whole as the
// translation: x = 1 with an identity matrix and _41 = 5 gives 6.
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  D3DXVECTOR4 r(v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + m->_41,
                v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + m->_42,
                v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + m->_43,
                v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + m->_44);
  *out = r;
  return out;
}

// Projects the result back to w = 1. With a fourth column of 0, 0, 0, 1 the divisor is 1 and
// changes nothing; a perspective matrix makes it vary by point, and it must not be zero.
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  D3DXVECTOR4 r;
  D3DXVec3Transform(&r, v, m);
  *out = D3DXVECTOR3(r.x / r.w, r.y / r.w, r.z / r.w);
  return out;
}

// Leaves out the fourth row, so translation has no effect on a direction. The result is not
// renormalised: a matrix that scales by 2 doubles the length.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  D3DXVECTOR3 r(v->x * m->_11 + v->y * m->_21 + v->z * m->_31, v->x * m->_12 + v->y * m->_22 + v->z * m->_32,
                v->x * m->_13 + v->y * m->_23 + v->z * m->_33);
  *out = r;
  return out;
}

float D3DXVec4Dot(const D3DXVECTOR4* a, const D3DXVECTOR4* b) {
  return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

// The vector's own w weights the translation row: 1 matches D3DXVec3Transform, 0 ignores
// translation.
D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m) {
  D3DXVECTOR4 r(v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + v->w * m->_41,
                v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + v->w * m->_42,
                v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + v->w * m->_43,
                v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + v->w * m->_44);
  *out = r;
  return out;
}

// Centres the sphere on the average of the points, then takes the distance to the farthest one as
// radius. Points at x = 0, 0 and 3 give centre 1 and radius 2, which encloses them but is not the
// tightest fit.
HRESULT D3DXComputeBoundingSphere(const D3DXVECTOR3* firstPosition, DWORD count, DWORD stride,
                                  D3DXVECTOR3* center, float* radius) {
  if (!firstPosition || !center || !radius) return D3DERR_INVALIDCALL;
  auto at = [&](DWORD i) {
    // stride counts bytes, so positions may sit inside larger vertices. Widening i first keeps the
    // product from wrapping at 32 bits where size_t is 64 bits.
    return reinterpret_cast<const D3DXVECTOR3*>(reinterpret_cast<const uint8_t*>(firstPosition) +
                                                static_cast<size_t>(i) * stride);
  };
  D3DXVECTOR3 sum(0.0f, 0.0f, 0.0f);
  for (DWORD i = 0; i < count; ++i) sum += *at(i);
  // No points means no division: the centre stays at the origin and the radius at 0, with success
  // returned.
  D3DXVECTOR3 mid = count ? sum / static_cast<float>(count) : sum;
  float largest = 0.0f;
  for (DWORD i = 0; i < count; ++i) {
    D3DXVECTOR3 d = *at(i) - mid;
    float length = D3DXVec3Length(&d);
    if (length > largest) largest = length;
  }
  *center = mid;
  *radius = largest;
  return D3D_OK;
}
