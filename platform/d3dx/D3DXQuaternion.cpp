// D3DXQuaternion.cpp -- D3DX's quaternion functions.
#include <cmath>

#include "platform/d3dx/D3DXMath.h"

// Creates, combines and interpolates rotations held as quaternions with the real part in w.
// Conversions agree with the row-vector matrices of D3DXMatrix.cpp, and yaw, pitch and roll go
// through such a matrix. Rotation results assume unit inputs.
D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* out) {
  *out = D3DXQUATERNION(0.0f, 0.0f, 0.0f, 1.0f);
  return out;
}

float D3DXQuaternionDot(const D3DXQUATERNION* a, const D3DXQUATERNION* b) {
  return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

float D3DXQuaternionLength(const D3DXQUATERNION* q) { return std::sqrt(D3DXQuaternionDot(q, q)); }

D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
  float length = D3DXQuaternionLength(q);
  // A zero quaternion has no direction, so it stays zero instead of being divided by 0.
  if (length == 0.0f) {
    *out = D3DXQUATERNION(0.0f, 0.0f, 0.0f, 0.0f);
  } else {
    *out = D3DXQUATERNION(q->x / length, q->y / length, q->z / length, q->w / length);
  }
  return out;
}

// For a unit quaternion this is the inverse rotation.
D3DXQUATERNION* D3DXQuaternionConjugate(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
  *out = D3DXQUATERNION(-q->x, -q->y, -q->z, q->w);
  return out;
}

// The Hamilton product q2 q1: rotating by the result rotates by q1 and then by q2.
D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* q1,
                                       const D3DXQUATERNION* q2) {
  // Built in a local, so out may be q1 or q2.
  D3DXQUATERNION r(q2->w * q1->x + q2->x * q1->w + q2->y * q1->z - q2->z * q1->y,
                   q2->w * q1->y - q2->x * q1->z + q2->y * q1->w + q2->z * q1->x,
                   q2->w * q1->z + q2->x * q1->y - q2->y * q1->x + q2->z * q1->w,
                   q2->w * q1->w - q2->x * q1->x - q2->y * q1->y - q2->z * q1->z);
  *out = r;
  return out;
}

D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis, float angle) {
  D3DXVECTOR3 v;
  D3DXVec3Normalize(&v, axis);
  // Quaternions carry half the angle: 90 degrees about z gives 0, 0, 0.7071, 0.7071.
  float s = std::sin(angle * 0.5f);
  *out = D3DXQUATERNION(v.x * s, v.y * s, v.z * s, std::cos(angle * 0.5f));
  return out;
}

// Expects a pure rotation without scaling. Each branch finds one component from the diagonal, with
// s four times its size, and divides by s for the others. Choosing a large component keeps s away
// from 0: a half turn about x has trace -1 and w = 0, so it takes the x branch with s = 4 and x =
// 1.
D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* m) {
  float trace = m->_11 + m->_22 + m->_33;
  D3DXQUATERNION q;
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = D3DXQUATERNION((m->_23 - m->_32) / s, (m->_31 - m->_13) / s, (m->_12 - m->_21) / s, 0.25f * s);
  } else if (m->_11 > m->_22 && m->_11 > m->_33) {
    float s = std::sqrt(1.0f + m->_11 - m->_22 - m->_33) * 2.0f;
    q = D3DXQUATERNION(0.25f * s, (m->_12 + m->_21) / s, (m->_13 + m->_31) / s, (m->_23 - m->_32) / s);
  } else if (m->_22 > m->_33) {
    float s = std::sqrt(1.0f + m->_22 - m->_11 - m->_33) * 2.0f;
    q = D3DXQUATERNION((m->_12 + m->_21) / s, 0.25f * s, (m->_23 + m->_32) / s, (m->_31 - m->_13) / s);
  } else {
    float s = std::sqrt(1.0f + m->_33 - m->_11 - m->_22) * 2.0f;
    q = D3DXQUATERNION((m->_13 + m->_31) / s, (m->_23 + m->_32) / s, 0.25f * s, (m->_12 - m->_21) / s);
  }
  *out = q;
  return out;
}

D3DXQUATERNION* D3DXQuaternionRotationYawPitchRoll(D3DXQUATERNION* out, float yaw, float pitch, float roll) {
  D3DXMATRIX m;
  D3DXMatrixRotationYawPitchRoll(&m, yaw, pitch, roll);
  return D3DXQuaternionRotationMatrix(out, &m);
}

D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* q1, const D3DXQUATERNION* q2,
                                    float t) {
  float cosine = D3DXQuaternionDot(q1, q2);
  float sign = 1.0f;
  // q and -q are the same rotation, so flipping the second one takes the shorter arc.
  if (cosine < 0.0f) {
    cosine = -cosine;
    sign = -1.0f;
  }
  float w1 = 1.0f - t;
  float w2 = t;
  // For nearly equal rotations the sine nears 0, so the plain linear weights stay. This also keeps
  // acos from seeing a cosine rounded above 1.
  if (1.0f - cosine > 1e-6f) {
    float theta = std::acos(cosine);
    float sine = std::sin(theta);
    w1 = std::sin((1.0f - t) * theta) / sine;
    w2 = std::sin(t * theta) / sine;
  }
  w2 *= sign;
  *out = D3DXQUATERNION(w1 * q1->x + w2 * q2->x, w1 * q1->y + w2 * q2->y, w1 * q1->z + w2 * q2->z,
                        w1 * q1->w + w2 * q2->w);
  return out;
}
