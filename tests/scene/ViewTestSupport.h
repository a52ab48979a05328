// ViewTestSupport.h -- view volumes for the world's tests: a view-projection matrix whose volume is
// exactly a box.
#pragma once
#include "collision/ViewFrustum.h"
#include "platform/d3dx/D3DXMath.h"

namespace viewtest {

// Maps the box to clip space: x and y to [-1, 1], z to [0, 1].
inline D3DXMATRIX BoxViewProj(float x0, float y0, float z0, float x1, float y1, float z1) {
  return D3DXMATRIX(2 / (x1 - x0), 0, 0, 0, 0, 2 / (y1 - y0), 0, 0, 0, 0, 1 / (z1 - z0), 0,
                    -(x1 + x0) / (x1 - x0), -(y1 + y0) / (y1 - y0), -z0 / (z1 - z0), 1);
}

inline ViewFrustum_t BoxFrustum(float x0, float y0, float z0, float x1, float y1, float z1) {
  ViewFrustum_t frustum;
  frustum.Reset();
  frustum.Build(BoxViewProj(x0, y0, z0, x1, y1, z1));
  return frustum;
}

}  // namespace viewtest
