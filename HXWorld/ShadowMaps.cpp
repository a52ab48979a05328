// ShadowMaps.cpp -- the shadow map's set-up for the frame: the choice of fitting, the texture
// matrix and the orthographic fitting.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "HXRender/FXGlobals.h"
#include "HXRender/rmode.h"
#include "HXRender/rscreen.h"
#include "HXWorld/Shadow.h"
#include "HXWorld/Shadow_local.h"
#include "collision/ViewFrustum.h"
#include "core/MatrixMath.h"
#include "scene/SceneFrame.h"

// Fits an orthographic shadow camera around the main view, or passes perspective views on to
// another fitting. The orthographic path cuts the view's corners at the ground, has
// ShadowVolumeBuild project them along the light into a hull, and turns the camera to the hull's
// tightest rectangle. The request pointer must be set before that build, which reads the light
// through it. Each failure switches the shadow map off and leaves the camera's matrices as they
// were.
const ShadowRequest_t* g_pShadowRequest = nullptr;

namespace {}  // namespace

D3DXMATRIX ShadowScaleBias(float b, float z0) {
  const float size = static_cast<float>(GetShadowMapSize());
  const float d = RenderShadowDepthScale;
  // Maps clip x and y from -1..1 to 0..1 with y flipped, for row vectors. The x shift is half a
  // texel and b sets the y shift in texels: with size 1024 and b = 0.5, the corner (-1, 1) lands
  // at 0.000488 in both.
  return D3DXMATRIX(0.5f, 0.0f, 0.0f, 0.0f, 0.0f, -0.5f, 0.0f, 0.0f, 0.0f, 0.0f, d, 0.0f, 0.5f + 0.5f / size,
                    0.5f + b / size, z0, 1.0f);
}

void ShadowMapSetup(const ShadowRequest_t& request, SceneCameraInfo_t* main, SceneCameraInfo_t* shadow,
                    D3DXMATRIX* textureMatrix, bool pathZero, D3DXVECTOR4* shadowVector) {
  // _34 feeds view depth into w, so it is zero in an orthographic projection. That branch leaves
  // shadowVector unwritten.
  if (std::fabs(main->m_Projection._34) >= 0.001f)
    ShadowMapFitPerspective(request, main, shadow, textureMatrix, pathZero, shadowVector);
  else
    ShadowMapFitOrtho(request, main, shadow, textureMatrix);
}

void ShadowMapFitOrtho(const ShadowRequest_t& request, SceneCameraInfo_t* main, SceneCameraInfo_t* shadow,
                       D3DXMATRIX* textureMatrix) {
  g_pShadowRequest = &request;
  const D3DXVECTOR4& light = request.m_vLight;
  // A sun without a vertical component gives no prism to fit.
  if (!(std::fabs(light.y) >= 1e-4f)) {
    // The negated test also catches NaN. ShadowVolumeBuild divides by light.y.
    FXEnableShadowMap(0);
    return;
  }
  D3DXMATRIX viewProj, inverse;
  MatrixMultiply(&viewProj, &main->m_View, &main->m_Projection);
  MatrixInverse(&inverse, &viewProj);
  // The near face counter-clockwise from the bottom left, then the far face.
  const float clip[8][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0},
                            {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
  D3DXVECTOR4 corners[8];
  for (int i = 0; i < 8; ++i)
    corners[i] = ShadowTransform(D3DXVECTOR4(clip[i][0], clip[i][1], clip[i][2], 1.0f), inverse);

  float ground = FLT_MAX;
  for (int t = 0; t < main->m_iVisibleTileCount; ++t) {
    BoundingBox_t land;
    TileClassBounds(main->m_apVisibleTiles[t], request.m_uLandClassMask, &land);
    ground = std::min(ground, land.min.y);
  }
  // Without a land patch in view there is no ground to cut at.
  if (ground < FLT_MAX)
    for (int i = 0; i < 4; ++i) {
      const D3DXVECTOR4 d = corners[i + 4] - corners[i];
      // Only edges falling by more than one unit are cut, and the limit of 1 keeps them from
      // growing longer. From y = 100 to -100 with ground at 0 the factor is 0.5, so the far corner
      // moves to the midpoint.
      if (d.y < -1.0f) corners[i + 4] = corners[i] + d * std::min((ground - corners[i].y) / d.y, 1.0f);
    }

  ShadowHull_t hull;
  D3DXMATRIX back;
  ShadowVolumeBuild(8, shadow, corners, main->m_ViewVolume, &hull, &back);

  // The hull edge whose rectangle has the smallest area; the first of equal ones.
  int best = -1;
  float bestArea = FLT_MAX;
  // A smallest enclosing rectangle has a side along some hull edge, so trying the edge directions
  // is enough. The last hull point repeats the first, which closes the loop.
  for (int i = 0; i + 1 < hull.m_iCount; ++i) {
    D3DXVECTOR4 u = hull.m_aPoints[i + 1] - hull.m_aPoints[i];
    const float length = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
    if (!(length > 0.0f)) continue;
    u /= length;
    float x0 = FLT_MAX, x1 = -FLT_MAX, y0 = FLT_MAX, y1 = -FLT_MAX;
    for (int k = 0; k < hull.m_iCount; ++k) {
      const D3DXVECTOR4& p = hull.m_aPoints[k];
      const float x = p.x * u.x + p.y * u.y, y = -p.x * u.y + p.y * u.x;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
    const float area = (x1 - x0) * (y1 - y0);
    if (area < bestArea) {
      bestArea = area;
      best = i;
    }
  }
  // No edge had a usable length or area. The shadow's view volume has already been rewritten by
  // now, but not its matrices.
  if (best < 0) {
    FXEnableShadowMap(0);
    return;
  }

  D3DXVECTOR4 e = ShadowTransform(hull.m_aPoints[best + 1] - hull.m_aPoints[best], back);
  // Taking the chosen edge as up lines the map's sides up with the rectangle. The eye can sit at
  // the origin because the off-centre projection takes up any shift.
  const D3DXVECTOR3 up(e.x, e.y, e.z), eye(0.0f, 0.0f, 0.0f), at(light.x, light.y, light.z);
  D3DXVECTOR3 upUnit;
  D3DXVec3Normalize(&upUnit, &up);
  D3DXMATRIX view;
  D3DXMatrixLookAtLH(&view, &eye, &at, &upUnit);
  D3DXVECTOR4 lo(FLT_MAX, FLT_MAX, FLT_MAX, 1.0f), hi(-FLT_MAX, -FLT_MAX, -FLT_MAX, 1.0f);
  for (const D3DXVECTOR4& c : corners) {
    const D3DXVECTOR4 p = ShadowTransform(c, view);
    lo = D3DXVECTOR4(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z), 1.0f);
    hi = D3DXVECTOR4(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z), 1.0f);
  }
  // The near plane lies 30 units further towards the light than the nearest corner.
  D3DXMATRIX projection;
  D3DXMatrixOrthoOffCenterLH(&projection, lo.x, hi.x, lo.y, hi.y, lo.z - 30.0f, hi.z);
  D3DXMATRIX product;
  MatrixMultiply(&product, &view, &projection);
  // Zero width or height would divide by zero in the projection. Depth needs no such test, as the
  // 30 units keep its range open. Checking before the writes below keeps a bad matrix out of the
  // camera.
  if (!(hi.x > lo.x && hi.y > lo.y) || !ShadowMatrixFinite(product)) {
    FXEnableShadowMap(0);
    return;
  }
  shadow->m_View = view;
  shadow->m_Projection = projection;
  shadow->m_ViewProj = product;
  if (textureMatrix) {
    // The offset carries the same scale as the depth, so stored depth becomes scale * (z - 0.003).
    const D3DXMATRIX bias = ShadowScaleBias(0.5f, -0.003f * RenderShadowDepthScale);
    MatrixMultiply(textureMatrix, &product, &bias);
  }
  FXEnableShadowMap(1);
}
