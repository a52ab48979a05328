// SceneBounce.h -- the bounce and the rolling turn shared by gravity objects and sphere bodies.
#pragma once
#include "collision/GeomVector.h"
#include "platform/d3dx/D3DXMath.h"

// The velocity after a contact of the normal: with q the cosine between the normal and the
// velocity, bounce x (v + |v| x (1 - bounce x q) x normal). A still velocity stays as it is.
inline D3DXVECTOR4 SceneBounceVelocity(const D3DXVECTOR4& v, const D3DXVECTOR4& normal, float bounce) {
  const float speed = Length3(v);
  if (speed == 0.0f) return v;
  const float q = Dot3(normal / Length3(normal), v / speed);
  D3DXVECTOR4 out = (v + normal * (speed * (1.0f - bounce * q))) * bounce;
  out.w = 0.0f;
  return out;
}

// The turn of a rolling object moving at the velocity: about (z, 0, -x) by |x + z| x spin x 0.1
// radians (a sum of the two horizontal components, not their length). False, and nothing
// written, when that sum or the spin factor is 0.
inline bool SceneRollRotation(D3DXMATRIX* out, const D3DXVECTOR4& velocity, float spin) {
  const float h = std::fabs(velocity.x + velocity.z);
  if (h == 0.0f || spin == 0.0f) return false;
  const D3DXVECTOR3 axis(velocity.z, 0.0f, -velocity.x);
  D3DXQUATERNION q;
  D3DXQuaternionRotationAxis(&q, &axis, h * spin * 0.1f);
  D3DXMatrixRotationQuaternion(out, &q);
  return true;
}
