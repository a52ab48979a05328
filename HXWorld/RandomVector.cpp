// RandomVector.cpp -- vectors from a 3-vector and between two corners.
#include "HXWorld/RandomVector.h"

#include "platform/crt/CrtRandom.h"

// Fills four-float vectors, either from given components or by drawing each one between two
// corners; both functions return the output pointer.
D3DXVECTOR4* Vector4FromVector3(D3DXVECTOR4* out, const D3DXVECTOR3& v, float w) {
  *out = D3DXVECTOR4(v.x, v.y, v.z, w);
  return out;
}

D3DXVECTOR4* RandomVector4Between(D3DXVECTOR4* out, const D3DXVECTOR4& a, const D3DXVECTOR4& b) {
  const float* lo = &a.x;
  const float* hi = &b.x;
  float* o = &out->x;
  for (int k = 3; k >= 0; --k) {
    const float r = static_cast<float>(crt::rand() / static_cast<double>(CRT_RAND_MAX));
    // With lo 2, hi 6 and r 0.25 this gives 3. Equal corners still use up a draw.
    o[k] = lo[k] + (hi[k] - lo[k]) * r;
  }
  return out;
}
