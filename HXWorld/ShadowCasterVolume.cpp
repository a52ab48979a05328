// ShadowCasterVolume.cpp -- the shadow camera's view volume: the prism along the light around a
// set of points, with the main view's side planes that the light leaves through.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "HXWorld/Shadow.h"
#include "HXWorld/Shadow_local.h"
#include "HXWorld/TesselWorld.h"
#include "collision/PlaneGeometry.h"
#include "collision/ViewFrustum.h"
#include "core/MatrixMath.h"
#include "scene/SceneFrame.h"
#include "scene/SceneWorld.h"

namespace {

D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  D3DXVECTOR3 out;
  D3DXVec3Cross(&out, &a, &b);
  return out;
}

}  // namespace

D3DXMATRIX ShadowLightBasis(const D3DXVECTOR4& light) {
  const D3DXVECTOR3 l(light.x, light.y, light.z);
  D3DXVECTOR3 a = Cross(l, D3DXVECTOR3(1.0f, 0.0f, 0.0f));
  // A light along x has no cross product with x: z serves as the helper axis.
  if (D3DXVec3Length(&a) < 1e-6f * std::max(1.0f, D3DXVec3Length(&l)))
    a = Cross(l, D3DXVECTOR3(0.0f, 0.0f, 1.0f));
  D3DXVec3Normalize(&a, &a);
  D3DXVECTOR3 b = Cross(l, a);
  D3DXVec3Normalize(&b, &b);
  return D3DXMATRIX(a.x, b.x, l.x, 0.0f, a.y, b.y, l.y, 0.0f, a.z, b.z, l.z, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

void ShadowVolumeBuild(int n, SceneCameraInfo_t* shadow, const D3DXVECTOR4* points,
                       const ViewFrustum_t& mainVolume, ShadowHull_t* hullOut, D3DXMATRIX* basisOut) {
  const D3DXVECTOR4 light = g_pShadowRequest->m_vLight;
  const D3DXMATRIX basis = ShadowLightBasis(light);
  D3DXMATRIX back;
  MatrixInverse(&back, &basis);

  D3DXVECTOR4 lightSpace[ShadowHull_t::kMaxPoints];
  n = std::clamp(n, 0, ShadowHull_t::kMaxPoints - 1);
  // Points that fall on one another along the light (a view along the light) count once: the
  // hull scan would go round them twice.
  int distinct = 0;
  for (int i = 0; i < n; ++i) {
    const D3DXVECTOR4 p = ShadowTransform(points[i], basis);
    bool seen = false;
    for (int k = 0; k < distinct && !seen; ++k)
      seen = std::fabs(lightSpace[k].x - p.x) <= 1e-5f * std::max(1.0f, std::fabs(p.x)) &&
             std::fabs(lightSpace[k].y - p.y) <= 1e-5f * std::max(1.0f, std::fabs(p.y));
    if (!seen) lightSpace[distinct++] = p;
  }
  ShadowHull_t hull;
  ConvexHull2D_t scan{0, hull.m_aPoints};
  ConvexHull2D(&scan, lightSpace, distinct);
  hull.m_iCount = scan.count;
  D3DXVECTOR4* h = hull.m_aPoints;

  // Nearly collinear points go; the first and its repetition stay.
  for (int i = 1; i < hull.m_iCount - 1;) {
    D3DXVECTOR4 d1 = h[i] - h[i - 1], d2 = h[i + 1] - h[i];
    const float l1 = ShadowLength3(d1), l2 = ShadowLength3(d2);
    d1 /= l1 > 0.0f ? l1 : 1.0f;
    d2 /= l2 > 0.0f ? l2 : 1.0f;
    if (std::fabs(d1.y) > std::fabs(d1.x)) {
      std::swap(d1.x, d1.y);
      std::swap(d2.x, d2.y);
    }
    if (std::fabs(d1.x) <= 0.01f || std::fabs((d2.x / d1.x) * d1.y - d2.y) <= 0.01f) {
      for (int k = i; k < hull.m_iCount - 1; ++k) h[k] = h[k + 1];
      --hull.m_iCount;
    } else {
      ++i;
    }
  }

  ViewFrustum_t& volume = shadow->m_ViewVolume;
  int planes = 0;
  for (int i = 0; i + 1 < hull.m_iCount && planes < VIEW_FRUSTUM_MAX_PLANES; ++i) {
    const D3DXVECTOR4 e = h[i + 1] - h[i];
    const D3DXVECTOR4 normal = ShadowTransform(D3DXVECTOR4(-e.y, e.x, 0.0f, 1.0f), back);
    const D3DXVECTOR4 p = ShadowTransform(h[i], back);
    float* plane = volume.m_aPlanes[planes++];
    plane[0] = normal.x;
    plane[1] = normal.y;
    plane[2] = normal.z;
    plane[3] = -(p.x * normal.x + p.y * normal.y + p.z * normal.z);
  }

  // The heights of the world's lowest and highest tile.
  float lowest = FLT_MAX, highest = -FLT_MAX;
  if (g_pSceneWorld) {
    SceneTileIndexIter_t it;
    for (it.Begin(g_pSceneWorld->GetTileIndex()); it.IsValid(); it.Next()) {
      const SceneTile_c* tile = it.Tile();
      if (!tile || !tile->m_bBoundsValid) continue;
      lowest = std::min(lowest, tile->m_Bounds.min.y);
      highest = std::max(highest, tile->m_Bounds.max.y);
    }
  }
  if (lowest > highest) {
    lowest = 0.0f;
    highest = static_cast<float>(TesselWorld_c::kTileHeight);
  }
  BoundingBox_t box;
  for (int j = 0; j + 1 < hull.m_iCount; ++j) {
    const D3DXVECTOR4 p = ShadowTransform(h[j], back);
    for (const float level : {lowest, highest}) {
      const D3DXVECTOR4 q = p + light * ((level - p.y) / light.y);
      BoxAddPoint(&box, q.x, q.y, q.z);
    }
  }
  volume.m_Box = box;

  // Side planes of the main view that the light leaves through bound the casters; with ten hull
  // edges not every one finds room, which only lets more casters in.
  for (int s = 2; s <= 5 && planes < VIEW_FRUSTUM_MAX_PLANES; ++s) {
    const float* plane = mainVolume.m_aPlanes[s];
    if (plane[0] * light.x + plane[1] * light.y + plane[2] * light.z < -0.01f) {
      for (int k = 0; k < 4; ++k) volume.m_aPlanes[planes][k] = plane[k];
      ++planes;
    }
  }
  volume.m_iPlaneCount = planes;
  if (hullOut) *hullOut = hull;
  if (basisOut) *basisOut = back;
}
