// RandomVector.h -- four-float vectors for the scene effects: from a 3-vector, and drawn at random
// between two corners with the C runtime's generator (so a seeded run repeats).
#pragma once
#include "platform/d3dx/D3DXMath.h"

// (v.x, v.y, v.z, w).
D3DXVECTOR4* Vector4FromVector3(D3DXVECTOR4* out, const D3DXVECTOR3& v, float w);
// out[k] = a[k] + (b[k] - a[k]) * r_k, each r_k = crt::rand() / 32767, drawn for the components
// in the order 3, 2, 1, 0.
D3DXVECTOR4* RandomVector4Between(D3DXVECTOR4* out, const D3DXVECTOR4& a, const D3DXVECTOR4& b);
