// ShadowFitTest.cpp -- the shadow camera's fittings on the null device: the caster volume, the
// choice of fitting, the orthographic fitting looking straight down, the perspective fitting's
// near distance, pull-back and inverted light, and randomized cameras and suns whose receivers
// must all land in the shadow map.
#include <gtest/gtest.h>

#include <cfloat>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "HXRender/FXGlobals.h"
#include "HXRender/rmode.h"
#include "HXRender/rscreen.h"
#include "HXWorld/Shadow.h"
#include "HXWorld/TesselWorld.h"
#include "collision/ViewFrustum.h"
#include "core/MatrixMath.h"
#include "scene/ModuleScene.h"
#include "scene/SceneFrame.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneTile.h"
#include "scene/SceneVisibleSet.h"
#include "tests/HXWorld/WorldDrawSupport.h"

namespace {

constexpr float kPi = 3.14159265f;

D3DXVECTOR4 Apply(const D3DXVECTOR4& p, const D3DXMATRIX& m) {
  D3DXVECTOR4 out;
  D3DXVec4Transform(&out, &p, &m);
  return out;
}

float PlaneSide(const float* plane, const D3DXVECTOR4& p) {
  return plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3];
}

class ShadowFitTest : public worlddraw::WorldDrawTest {
 protected:
  void SetUp() override {
    WorldDrawTest::SetUp();
    Start("ps20");
    FXEnableShadowMap(0);
  }
  void TearDown() override {
    g_SceneObjectArray.Free();
    WorldDrawTest::TearDown();
  }
  // The main camera: a perspective (fov > 0) or orthographic (width) view, its tiles gathered.
  void Camera(const D3DXVECTOR3& eye, const D3DXVECTOR3& at, float fov, float width = 0.0f,
              const D3DXVECTOR3& up = D3DXVECTOR3(0, 1, 0)) {
    D3DXMATRIX view, projection;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    if (width > 0.0f)
      D3DXMatrixOrthoLH(&projection, width, width, 1.0f, 1000.0f);
    else
      D3DXMatrixPerspectiveFovLH(&projection, fov, 1.0f, 1.0f, 400.0f);
    m_Main.Set(0, projection, view);
    VisibleSetGather(&m_Main, 0, &g_SceneObjectArray, nullptr);
  }
  ShadowRequest_t Request(const D3DXVECTOR4& light) {
    ShadowRequest_t request;
    request.m_vLight = light;
    request.m_iNearBoxSize = 16;
    request.m_iMirrorCount = 0;
    request.m_pMirrors = nullptr;
    request.m_uMeshClassMask = SceneMeshClassMaskGet();
    request.m_uLandClassMask = g_SceneObjectClasses.GetClass("landobject")->m_uMask;
    return request;
  }
  float Size() const { return static_cast<float>(GetShadowMapSize()); }

  static inline SceneObjectArray_t g_SceneObjectArray;
  SceneCameraInfo_t m_Main;
  SceneCameraInfo_t m_Shadow;
  D3DXMATRIX m_Texture;
  D3DXVECTOR4 m_Vector{7, 7, 7, 7};
};

}  // namespace

TEST_F(ShadowFitTest, CasterVolumeWithTheLightStraightDown) {
  MakeWorld(2, 2, [](int cx, int) { return 100.0f + cx * 0.5f; });
  const ShadowRequest_t request = Request(D3DXVECTOR4(0, -1, 0, 0));
  g_pShadowRequest = &request;
  const D3DXMATRIX basis = ShadowLightBasis(request.m_vLight);
  EXPECT_EQ(basis._11, 0.0f);  // a = (0, 0, 1)
  EXPECT_EQ(basis._31, 1.0f);
  EXPECT_EQ(basis._12, -1.0f);  // b = (-1, 0, 0)
  // The corners of an orthographic view straight down, over x 4..12 and z 6..20.
  D3DXVECTOR4 corners[8];
  for (int i = 0; i < 8; ++i)
    corners[i] = D3DXVECTOR4((i & 1) ? 12.0f : 4.0f, (i & 4) ? 0.0f : 300.0f, (i & 2) ? 20.0f : 6.0f, 1.0f);
  Camera(D3DXVECTOR3(8, 300, 13), D3DXVECTOR3(8, 0, 13), 0.0f, 8.0f, D3DXVECTOR3(0, 0, 1));
  ShadowHull_t hull;
  D3DXMATRIX back;
  ShadowVolumeBuild(8, &m_Shadow, corners, m_Main.m_ViewVolume, &hull, &back);
  EXPECT_EQ(hull.m_iCount, 5);
  // Four vertical planes, facing in, and no side plane of a view along the light.
  const ViewFrustum_t& v = m_Shadow.m_ViewVolume;
  ASSERT_EQ(v.m_iPlaneCount, 4);
  for (int p = 0; p < 4; ++p) {
    EXPECT_NEAR(v.m_aPlanes[p][1], 0.0f, 1e-6f);
    EXPECT_GT(PlaneSide(v.m_aPlanes[p], D3DXVECTOR4(8, 50, 13, 1)), 0.0f);
    EXPECT_LT(
        PlaneSide(v.m_aPlanes[p], D3DXVECTOR4(8, 50, 13, 1) +
                                      D3DXVECTOR4(v.m_aPlanes[p][0], 0, v.m_aPlanes[p][2], 0) * -100.0f),
        0.0f);
  }
  // The prism's box spans the world's lowest and highest tile.
  float lowest = FLT_MAX, highest = -FLT_MAX;
  SceneTileIndexIter_t it;
  for (it.Begin(m_pWorld->GetTileIndex()); it.IsValid(); it.Next()) {
    lowest = std::min(lowest, it.Tile()->m_Bounds.min.y);
    highest = std::max(highest, it.Tile()->m_Bounds.max.y);
  }
  EXPECT_NEAR(v.m_Box.min.x, 4.0f, 1e-4f);
  EXPECT_NEAR(v.m_Box.max.z, 20.0f, 1e-4f);
  EXPECT_NEAR(v.m_Box.min.y, lowest, 1e-3f);
  EXPECT_NEAR(v.m_Box.max.y, highest, 1e-3f);
}

TEST_F(ShadowFitTest, CasterVolumeDropsCollinearPointsAndAddsTheSidesTheLightLeaves) {
  MakeWorld(1, 1, [](int, int) { return 100.0f; });
  const ShadowRequest_t request = Request(D3DXVECTOR4(0.3f, -1, 0.2f, 0));
  g_pShadowRequest = &request;
  // A triangle with extra points on one edge.
  D3DXVECTOR4 points[8] = {{0, 100, 0, 1},  {10, 100, 0, 1},   {5, 100, 0, 1}, {2.5f, 100, 0, 1},
                           {0, 100, 10, 1}, {7.5f, 100, 0, 1}, {0, 100, 5, 1}, {5, 100, 5, 1}};
  // A view looking straight up: the light leaves through all four of its sides.
  Camera(D3DXVECTOR3(5, 90, 5), D3DXVECTOR3(5, 200, 5), kPi / 3.0f, 0.0f, D3DXVECTOR3(0, 0, 1));
  ShadowHull_t hull;
  ShadowVolumeBuild(8, &m_Shadow, points, m_Main.m_ViewVolume, &hull, nullptr);
  EXPECT_EQ(hull.m_iCount, 4);  // three corners and the repetition
  EXPECT_EQ(m_Shadow.m_ViewVolume.m_iPlaneCount, 3 + 4);
  // Looking straight down, along the light: no side faces it.
  Camera(D3DXVECTOR3(5, 300, 5), D3DXVECTOR3(5, 0, 5), kPi / 3.0f, 0.0f, D3DXVECTOR3(0, 0, 1));
  const ShadowRequest_t down = Request(D3DXVECTOR4(0, -1, 0, 0));
  g_pShadowRequest = &down;
  ShadowVolumeBuild(8, &m_Shadow, points, m_Main.m_ViewVolume, nullptr, nullptr);
  EXPECT_EQ(m_Shadow.m_ViewVolume.m_iPlaneCount, 3);
}

TEST_F(ShadowFitTest, CasterVolumeKeepsToTwelvePlanes) {
  MakeWorld(1, 1, [](int, int) { return 100.0f; });
  const ShadowRequest_t request = Request(D3DXVECTOR4(0, -1, 0, 0));
  g_pShadowRequest = &request;
  // Ten points on a circle: ten hull edges, and a view looking up adds its four sides.
  D3DXVECTOR4 points[10];
  for (int i = 0; i < 10; ++i)
    points[i] = D3DXVECTOR4(8 + 5 * std::cos(i * 2 * kPi / 10), 100, 8 + 5 * std::sin(i * 2 * kPi / 10), 1);
  Camera(D3DXVECTOR3(5, 90, 5), D3DXVECTOR3(5, 200, 5), kPi / 3.0f, 0.0f, D3DXVECTOR3(0, 0, 1));
  m_Shadow.m_ViewVolume.m_aPlanes[11][0] = 1234.0f;
  ShadowVolumeBuild(10, &m_Shadow, points, m_Main.m_ViewVolume, nullptr, nullptr);
  EXPECT_EQ(m_Shadow.m_ViewVolume.m_iPlaneCount, 12);
  EXPECT_NE(m_Shadow.m_ViewVolume.m_aPlanes[11][0], 1234.0f);
}

TEST_F(ShadowFitTest, TheProjectionChoosesTheFitting) {
  MakeWorld(2, 2, [](int, int) { return 100.0f; });
  const ShadowRequest_t request = Request(D3DXVECTOR4(0.2f, -1, 0.3f, 0));
  const struct {
    float p23;
    bool perspective;
  } cases[] = {{0.0f, false},  {0.0005f, false}, {-0.0005f, false},
               {0.001f, true}, {-0.001f, true},  {1.0f, true}};
  for (const auto& c : cases) {
    Camera(D3DXVECTOR3(16, 300, 16), D3DXVECTOR3(16, 0, 16.01f), 0.0f, 20.0f);
    D3DXMATRIX projection = m_Main.m_Projection;
    if (c.perspective) {
      Camera(D3DXVECTOR3(16, 120, -5), D3DXVECTOR3(16, 100, 16), kPi / 3.0f);
      projection = m_Main.m_Projection;
    }
    projection._34 = c.p23;
    m_Main.m_Projection = projection;
    m_Vector = D3DXVECTOR4(7, 7, 7, 7);
    ShadowMapSetup(request, &m_Main, &m_Shadow, &m_Texture, false, &m_Vector);
    EXPECT_EQ(m_Vector.x != 7.0f, c.perspective) << c.p23;
  }
}

TEST_F(ShadowFitTest, OrthographicStraightDown) {
  MakeWorld(4, 4, [](int, int) { return 100.0f; });
  Camera(D3DXVECTOR3(32, 300, 32), D3DXVECTOR3(32, 0, 32), 0.0f, 20.0f, D3DXVECTOR3(0, 0, 1));
  const ShadowRequest_t request = Request(D3DXVECTOR4(0, -1, 0, 0));
  ShadowMapSetup(request, &m_Main, &m_Shadow, &m_Texture, false, &m_Vector);
  EXPECT_EQ(FXGetShadowMode(), 1);
  EXPECT_EQ(m_Vector, D3DXVECTOR4(7, 7, 7, 7));  // the orthographic fitting leaves it
  const float size = Size(), d = RenderShadowDepthScale;
  // The ground's centre maps to the map's centre plus half a texel, the cut far corners (at the
  // ground) to depth 1 less the bias; the near plane lies 30 before the nearest corner (y 299).
  const D3DXVECTOR4 centre = Apply(D3DXVECTOR4(32, 100, 32, 1), m_Texture);
  EXPECT_NEAR(centre.x, 0.5f + 0.5f / size, 1e-4f);
  EXPECT_NEAR(centre.y, 0.5f + 0.5f / size, 1e-4f);
  EXPECT_NEAR(centre.z, d * (1.0f - 0.003f), 1e-4f * d);
  EXPECT_NEAR(Apply(D3DXVECTOR4(32, 329, 32, 1), m_Texture).z, -0.003f * d, 1e-4f * d);
  // The view's ground square fills the map.
  const D3DXVECTOR4 corner = Apply(D3DXVECTOR4(22, 100, 22, 1), m_Texture);
  EXPECT_NEAR(std::fabs(corner.x - 0.5f - 0.5f / size), 0.5f, 1e-3f);
  EXPECT_NEAR(std::fabs(corner.y - 0.5f - 0.5f / size), 0.5f, 1e-3f);
}

TEST_F(ShadowFitTest, DegenerateSunsTurnTheMapOff) {
  MakeWorld(2, 2, [](int, int) { return 100.0f; });
  for (const D3DXVECTOR4& light :
       {D3DXVECTOR4(1, 0, 0, 0), D3DXVECTOR4(0, 0.00001f, 1, 0), D3DXVECTOR4(0, 0, 0, 0)}) {
    for (float width : {20.0f, 0.0f}) {
      FXEnableShadowMap(1);
      Camera(D3DXVECTOR3(16, 120, -5), D3DXVECTOR3(16, 100, 16), kPi / 3.0f, width);
      ShadowMapSetup(Request(light), &m_Main, &m_Shadow, &m_Texture, false, &m_Vector);
      EXPECT_EQ(FXGetShadowMode(), 0) << light.x << " " << light.y << " " << width;
    }
  }
  // A light along x with a vertical part takes z as its helper axis and stays finite.
  const D3DXMATRIX basis = ShadowLightBasis(D3DXVECTOR4(-3, 0, 0, 0));
  EXPECT_EQ(basis._31, 0.0f);
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(basis.m[i / 4][i % 4]));
}

TEST_F(ShadowFitTest, PerspectiveNearDistanceAndPullBack) {
  MakeWorld(8, 8, [](int, int) { return 100.0f; });
  const ShadowRequest_t request = Request(D3DXVECTOR4(0.3f, -1, 0.4f, 0));
  // High above the land: nothing within 15, so the near distance is 15 / 1.1; looking steeply
  // down the virtual camera is pulled back by 0.6 of the receiver depth.
  Camera(D3DXVECTOR3(64, 200, 40), D3DXVECTOR3(64, 100, 64), kPi / 3.0f);
  ShadowMapSetup(request, &m_Main, &m_Shadow, &m_Texture, false, &m_Vector);
  const ShadowFitValues_t high = ShadowLastPerspectiveFit();
  EXPECT_FLOAT_EQ(high.m_fNear, 15.0f / 1.1f);
  EXPECT_NEAR(high.m_fShift / (high.m_fFar - high.m_fNear), 0.6f, 1e-5f);
  EXPECT_EQ(FXGetShadowMode(), 2);  // looking down, the sun above lies behind the camera
  // Looking horizontally from close above the land: the land is near, the pull-back 0.1.
  Camera(D3DXVECTOR3(64, 101, 10), D3DXVECTOR3(64, 101, 60), kPi / 3.0f);
  ShadowMapSetup(request, &m_Main, &m_Shadow, &m_Texture, false, &m_Vector);
  const ShadowFitValues_t low = ShadowLastPerspectiveFit();
  EXPECT_LT(low.m_fNear, 15.0f / 1.1f);
  EXPECT_GE(low.m_fNear, 0.5f);
  EXPECT_NEAR(low.m_fShift / (low.m_fFar - low.m_fNear), 0.1f, 1e-5f);
  // The view sphere pulls the far points in but leaves the receivers' far distance.
  m_Main.m_bDistanceCull = 1;
  m_Main.m_CullSphere.radius = 50.0f;
  ShadowMapSetup(request, &m_Main, &m_Shadow, &m_Texture, false, &m_Vector);
  EXPECT_EQ(ShadowLastPerspectiveFit().m_fFar, low.m_fFar);
}

TEST_F(ShadowFitTest, PerspectiveSunBehindTheCameraAndTheTexelOffsets) {
  MakeWorld(8, 8, [](int, int) { return 100.0f; });
  Camera(D3DXVECTOR3(64, 130, 10), D3DXVECTOR3(64, 100, 60), kPi / 3.0f);
  // The sun behind the camera shines the way it looks.
  ShadowMapSetup(Request(D3DXVECTOR4(0.1f, -1, 1.5f, 0)), &m_Main, &m_Shadow, &m_Texture, false, &m_Vector);
  EXPECT_EQ(FXGetShadowMode(), 2);
  ShadowMapSetup(Request(D3DXVECTOR4(0.1f, -1, -1.5f, 0)), &m_Main, &m_Shadow, &m_Texture, false, &m_Vector);
  EXPECT_EQ(FXGetShadowMode(), 1);
  const D3DXMATRIX s = ShadowScaleBias(1.5f, 0.0f);
  EXPECT_FLOAT_EQ(s._41, 0.5f + 0.5f / Size());
  EXPECT_FLOAT_EQ(s._42, 0.5f + 1.5f / Size());
  EXPECT_EQ(s._43, 0.0f);
  EXPECT_EQ(s._33, RenderShadowDepthScale);
  // The depth bias goes into the shadow vector's w off path 0, into the view-projection on it.
  const D3DXVECTOR4 offPath = m_Vector;
  const D3DXMATRIX texture = m_Texture;
  ShadowMapSetup(Request(D3DXVECTOR4(0.1f, -1, -1.5f, 0)), &m_Main, &m_Shadow, &m_Texture, true, &m_Vector);
  EXPECT_NEAR(offPath.w - m_Vector.w, 0.003f, 1e-5f);
  EXPECT_EQ(m_Texture, texture);
  EXPECT_NEAR(m_Shadow.m_ViewProj._43, m_Vector.w + 0.003f, 1e-5f);
}

TEST_F(ShadowFitTest, RandomCamerasAndSunsKeepTheReceiversInTheMap) {
  MakeWorld(8, 8, [](int cx, int cz) { return 100.0f + 6.0f * std::sin(cx * 0.1f) * std::cos(cz * 0.13f); });
  std::mt19937 random(11);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  const float size = Size();
  int fitted = 0;
  for (int round = 0; round < 60; ++round) {
    const D3DXVECTOR3 eye(20 + 88 * u(random), 110 + 80 * u(random), 20 + 88 * u(random));
    const float yaw = 2 * kPi * u(random), pitch = -0.2f - 1.2f * u(random);
    const D3DXVECTOR3 at =
        eye + D3DXVECTOR3(std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw));
    const float sunYaw = 2 * kPi * u(random), sunPitch = 0.3f + 1.1f * u(random);
    const D3DXVECTOR4 light(std::cos(sunPitch) * std::sin(sunYaw), -std::sin(sunPitch),
                            std::cos(sunPitch) * std::cos(sunYaw), 0);
    const bool ortho = round % 3 == 0;
    Camera(eye, at, kPi / 3.0f, ortho ? 40.0f : 0.0f);
    if (m_Main.m_iVisibleTileCount == 0) continue;
    FXEnableShadowMap(0);
    ShadowMapSetup(Request(light), &m_Main, &m_Shadow, &m_Texture, false, &m_Vector);
    if (FXGetShadowMode() == 0) continue;
    ++fitted;
    // The points the cut leaves where they were lie inside the caster volume: the near corners
    // of an orthographic view, the near centre of a perspective one (plane sides per unit normal;
    // dropping nearly collinear hull points may leave one outside by 1% of the view's depth).
    const ViewFrustum_t& casters = m_Shadow.m_ViewVolume;
    std::vector<D3DXVECTOR4> kept;
    if (ortho) {
      for (int k = 0; k < 4; ++k) {
        const float* c = m_Main.m_ViewVolume.m_aCorners[k];
        kept.push_back(D3DXVECTOR4(c[0], c[1], c[2], 1));
      }
    } else {
      const D3DXVECTOR4 n0 = Apply(D3DXVECTOR4(0, 0, 0, 1), m_Main.m_ViewVolume.m_InvViewProj);
      kept.push_back(n0 / n0.w);
    }
    for (const D3DXVECTOR4& point : kept)
      for (int p = 0; p < casters.m_iPlaneCount; ++p) {
        const float* plane = casters.m_aPlanes[p];
        const float unit = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        EXPECT_GT(PlaneSide(plane, point) / unit, -0.01f * 400.0f) << "round " << round << " plane " << p;
      }
    if (ortho) continue;
    // Every receiver point, from the receiver volume the fitting used, lands in the map.
    const ShadowFitValues_t fit = ShadowLastPerspectiveFit();
    D3DXMATRIX pr = m_Main.m_Projection, viewProj, identity;
    pr._33 = fit.m_fFar / (fit.m_fFar - fit.m_fNear);
    pr._43 = -fit.m_fNear * fit.m_fFar / (fit.m_fFar - fit.m_fNear);
    MatrixMultiply(&viewProj, &m_Main.m_View, &pr);
    ViewFrustum_t receiver;
    receiver.Reset();
    receiver.Build(viewProj);
    D3DXMatrixIdentity(&identity);
    ShadowPointArray_t points;
    for (int t = 0; t < m_Main.m_iVisibleTileCount; ++t)
      ShadowBoxClipPoints(m_Main.m_apVisibleTiles[t]->m_Bounds, identity, receiver, &points);
    for (const ShadowPoint_t& p : points) {
      const D3DXVECTOR4 q = Apply(D3DXVECTOR4(p.x, p.y, p.z, 1), m_Texture);
      EXPECT_GT(q.w, 0.0f) << "round " << round;
      EXPECT_GE(q.x / q.w, -0.5f / size) << "round " << round;
      EXPECT_LE(q.x / q.w, 1.0f + 1.0f / size) << "round " << round;
      EXPECT_GE(q.y / q.w, -0.5f / size) << "round " << round;
      EXPECT_LE(q.y / q.w, 1.0f + 2.0f / size) << "round " << round;
    }
  }
  EXPECT_GT(fitted, 30);
}
