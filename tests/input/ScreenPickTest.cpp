// ScreenPickTest.cpp -- the pick ray under window points, the pick screen size, the sort by height
// and the frames' fixed projections.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>

#include "core/MatrixMath.h"
#include "core/WinEntry.h"
#include "input/ScreenPick.h"
#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32Window.h"

namespace {
// Checks pick rays by going the other way: a ray is made from a window point, points along it are
// projected with the same matrices, and they must land where the window point lies on the screen.
// The matrices come from View and one of the two projections, and the window size from the pick
// screen globals, which the fixture sets back before each test. The remaining tests cover how that
// size follows the window, a three-point sort and two constant projection matrices.
const D3DXVECTOR3 kEye(1, 2, -10), kAt(0, 0, 0), kUp(0, 1, 0);

D3DXMATRIX View() {
  D3DXMATRIX view;
  D3DXMatrixLookAtLH(&view, &kEye, &kAt, &kUp);
  return view;
}

D3DXMATRIX Perspective() {
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, 1.2f, 4.0f / 3.0f, 1.0f, 100.0f);
  return projection;
}

D3DXMATRIX Orthographic() {
  D3DXMATRIX projection;
  D3DXMatrixOrthoLH(&projection, 20.0f, 15.0f, 0.0f, 100.0f);
  return projection;
}

// Where a world point lands on the screen: x and y in -1..1 (y up), z the depth.
D3DXVECTOR3 ToScreen(const D3DXVECTOR3& p, const D3DXMATRIX& view, const D3DXMATRIX& projection) {
  D3DXMATRIX m;
  // Points are row vectors here, with the translation in the fourth row, so the view comes first
  // in the product.
  MatrixMultiply(&m, &view, &projection);
  float x = p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41;
  float y = p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42;
  float z = p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43;
  float w = p.x * m._14 + p.y * m._24 + p.z * m._34 + m._44;
  return D3DXVECTOR3(x / w, y / w, z / w);
}

// The direction has length 1, so t is the distance from the origin in world units.
D3DXVECTOR3 Along(const ScreenPickRay_t& ray, float t) {
  return D3DXVECTOR3(ray.m_Origin.x + t * ray.m_Direction.x, ray.m_Origin.y + t * ray.m_Direction.y,
                     ray.m_Origin.z + t * ray.m_Direction.z);
}

float Length3(const D3DXVECTOR4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

class ScreenPickTest : public testing::Test {
 protected:
  // The size is global and two of the tests change it, so each test sets it anew.
  void SetUp() override {
    g_iPickScreenWidth = 640;
    g_iPickScreenHeight = 480;
  }
};

// Window points and where they are on the screen with the default size 640 x 480.
struct Point {
  // nx is 2x / 640 - 1 and ny is 1 - 2y / 480, since window y runs down and screen y up: (160,
  // 360) gives 0.5 - 1 = -0.5 and 1 - 1.5 = -0.5.
  int x, y;
  float nx, ny;
} const kPoints[] = {
    {320, 240, 0, 0},
    {0, 0, -1, 1},
    {640, 480, 1, -1},
    {160, 360, -0.5f, -0.5f},
    {639, 1, 0.996875f, 0.9958333f},
};
}  // namespace

TEST_F(ScreenPickTest, PerspectiveRaysStartAtTheCameraAndRunThroughThePoint) {
  const D3DXMATRIX view = View(), projection = Perspective();
  for (const Point& p : kPoints) {
    ScreenPickRay_t ray;
    ScreenPickRay(&ray, p.x, p.y, &projection, &view);
    EXPECT_NEAR(ray.m_Origin.x, kEye.x, 1e-4) << p.x;
    EXPECT_NEAR(ray.m_Origin.y, kEye.y, 1e-4) << p.x;
    EXPECT_NEAR(ray.m_Origin.z, kEye.z, 1e-4) << p.x;
    EXPECT_NEAR(ray.m_Origin.w, 1.0f, 1e-6) << p.x;
    EXPECT_NEAR(Length3(ray.m_Direction), 1.0f, 1e-5) << p.x;
    // Two distances on the same ray must land on the same screen point; one alone would not show
    // that the whole ray lies under it.
    for (float t : {5.0f, 40.0f}) {
      D3DXVECTOR3 screen = ToScreen(Along(ray, t), view, projection);
      EXPECT_NEAR(screen.x, p.nx, 1e-4) << p.x << " at " << t;
      EXPECT_NEAR(screen.y, p.ny, 1e-4) << p.y << " at " << t;
    }
  }
  // The centre looks along the view axis.
  ScreenPickRay_t centre;
  ScreenPickRay(&centre, 320, 240, &projection, &view);
  // From (1, 2, -10) to the origin is (-1, -2, 10), of length 10.25, so the unit axis is about
  // (-0.098, -0.195, 0.976).
  D3DXVECTOR3 axis = kAt - kEye;
  D3DXVec3Normalize(&axis, &axis);
  EXPECT_NEAR(centre.m_Direction.x, axis.x, 1e-5);
  EXPECT_NEAR(centre.m_Direction.y, axis.y, 1e-5);
  EXPECT_NEAR(centre.m_Direction.z, axis.z, 1e-5);
}

TEST_F(ScreenPickTest, OrthographicRaysStartOnTheNearPlaneAndRunAlongTheViewAxis) {
  const D3DXMATRIX view = View(), projection = Orthographic();
  // A left-handed perspective matrix has 1 here and an orthographic one 0, so this makes sure the
  // test runs on the second kind.
  ASSERT_LT(std::fabs(projection._34), 0.001f);
  D3DXVECTOR3 axis = kAt - kEye;
  D3DXVec3Normalize(&axis, &axis);
  for (const Point& p : kPoints) {
    ScreenPickRay_t ray;
    ScreenPickRay(&ray, p.x, p.y, &projection, &view);
    EXPECT_FLOAT_EQ(ray.m_Origin.w, 1.0f);
    // In a parallel view the origin moves with the point and the direction stays the same, so the
    // origin itself is projected: it must lie under the point at depth 0, the near plane.
    D3DXVECTOR3 start = ToScreen(Along(ray, 0), view, projection);
    EXPECT_NEAR(start.x, p.nx, 1e-4) << p.x;
    EXPECT_NEAR(start.y, p.ny, 1e-4) << p.y;
    EXPECT_NEAR(start.z, 0.0f, 1e-4) << p.x;
    EXPECT_NEAR(ray.m_Direction.x, axis.x, 1e-5) << p.x;
    EXPECT_NEAR(ray.m_Direction.y, axis.y, 1e-5) << p.x;
    EXPECT_NEAR(ray.m_Direction.z, axis.z, 1e-5) << p.x;
  }
}

TEST_F(ScreenPickTest, TheScreenSizeScalesThePoint) {
  g_iPickScreenWidth = 1024;
  g_iPickScreenHeight = 768;
  const D3DXMATRIX view = View(), projection = Perspective();
  ScreenPickRay_t ray;
  // 2 * 256 / 1024 - 1 = -0.5 and 1 - 2 * 576 / 768 = -0.5, the same place as (160, 360) at the
  // default size.
  ScreenPickRay(&ray, 256, 576, &projection, &view);
  D3DXVECTOR3 screen = ToScreen(Along(ray, 10), view, projection);
  EXPECT_NEAR(screen.x, -0.5f, 1e-4);
  EXPECT_NEAR(screen.y, -0.5f, 1e-4);
}

TEST_F(ScreenPickTest, DegenerateMatricesGiveTheCameraRayNeverNaN) {
  const D3DXMATRIX view = View();
  D3DXMATRIX zero;
  // A matrix of zeros has determinant 0 and so no inverse.
  std::memset(&zero, 0, sizeof(zero));
  // A right-angled view whose far plane is at infinity: every point of it projects with w = 0.
  const D3DXMATRIX endless(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0);
  // With this view the camera stands at the world's origin and looks along +z, which is the ray
  // the third case expects.
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  D3DXVECTOR3 axis = kAt - kEye;
  D3DXVec3Normalize(&axis, &axis);
  // As long as the view can be inverted, the ray falls back to the camera's place and axis,
  // whatever the window point; without it, to the world's origin and +z.
  struct Case {
    const char* what;
    D3DXMATRIX projection, view;
    D3DXVECTOR4 origin, direction;
  } const cases[] = {
      {"no inverse of the projection", zero, view, D3DXVECTOR4(kEye, 1), D3DXVECTOR4(axis, 0)},
      {"nor of the view", zero, zero, D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(0, 0, 1, 0)},
      {"far plane at infinity", endless, identity, D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(0, 0, 1, 0)},
  };
  for (const Case& c : cases) {
    for (const Point& p : kPoints) {
      ScreenPickRay_t ray;
      ScreenPickRay(&ray, p.x, p.y, &c.projection, &c.view);
      // A NaN fails these checks too, as no comparison with it holds.
      EXPECT_NEAR(ray.m_Origin.x, c.origin.x, 1e-4) << c.what;
      EXPECT_NEAR(ray.m_Origin.y, c.origin.y, 1e-4) << c.what;
      EXPECT_NEAR(ray.m_Origin.z, c.origin.z, 1e-4) << c.what;
      EXPECT_NEAR(ray.m_Origin.w, c.origin.w, 1e-4) << c.what;
      EXPECT_NEAR(ray.m_Direction.x, c.direction.x, 1e-5) << c.what;
      EXPECT_NEAR(ray.m_Direction.y, c.direction.y, 1e-5) << c.what;
      EXPECT_NEAR(ray.m_Direction.z, c.direction.z, 1e-5) << c.what;
      EXPECT_EQ(ray.m_Direction.w, 0.0f) << c.what;
    }
  }
}

TEST_F(ScreenPickTest, ThePickSizeFollowsTheClientAreaAndKeepsAnEmptyOne) {
  Win32HeadlessReset();
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.lpszClassName = "pick_Wnd";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  g_hWnd = CreateWindowExA(0, "pick_Wnd", "pick", WS_OVERLAPPEDWINDOW, 10, 10, 800, 600, nullptr, nullptr,
                           nullptr, nullptr);
  ASSERT_NE(g_hWnd, nullptr);
  UpdatePickScreenSize();
  // The headless window has no frame, so its client area is the full size it was created with.
  EXPECT_EQ(g_iPickScreenWidth, 800);
  EXPECT_EQ(g_iPickScreenHeight, 600);
  // One side of 0 is enough to keep both old values: a width of 0 would leave 2x / width - 1
  // without a result.
  for (auto [width, height] : {std::pair{0, 300}, std::pair{300, 0}, std::pair{0, 0}}) {
    SetWindowPos(g_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    UpdatePickScreenSize();
    EXPECT_EQ(g_iPickScreenWidth, 800) << width << " x " << height;
    EXPECT_EQ(g_iPickScreenHeight, 600) << width << " x " << height;
  }
  SetWindowPos(g_hWnd, nullptr, 0, 0, 320, 200, SWP_NOMOVE | SWP_NOZORDER);
  UpdatePickScreenSize();
  EXPECT_EQ(g_iPickScreenWidth, 320);
  EXPECT_EQ(g_iPickScreenHeight, 200);
  // The fixture has no TearDown, so the global handle is cleared here before the window system
  // goes.
  g_hWnd = nullptr;
  Win32HeadlessReset();
}

TEST(SortThreePointsByYTest, LargestFirstAndEqualYLeftInPlaceByEachStep) {
  // Equal heights do not always keep their order: {2, 2, 3} ends as places 2, 1, 0, because first
  // and last change places across the middle one.
  struct Case {
    float y[3];
    float x[3];  // each point's x is its first place; after the sort, the order of the places
  } const cases[] = {
      {{1, 3, 2}, {1, 2, 0}}, {{3, 2, 1}, {0, 1, 2}}, {{1, 2, 3}, {2, 1, 0}}, {{2, 2, 2}, {0, 1, 2}},
      {{1, 2, 2}, {1, 2, 0}}, {{2, 2, 3}, {2, 1, 0}}, {{2, 1, 2}, {0, 2, 1}},
  };
  for (const Case& c : cases) {
    D3DXVECTOR2 points[3];
    // x carries the starting place through the sort, which looks at y alone.
    for (int i = 0; i < 3; ++i) points[i] = D3DXVECTOR2(static_cast<float>(i), c.y[i]);
    SortThreePointsByY(points);
    EXPECT_GE(points[0].y, points[1].y);
    EXPECT_GE(points[1].y, points[2].y);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(points[i].x, c.x[i]) << c.y[0] << c.y[1] << c.y[2] << " at " << i;
  }
}

TEST(FrameProjectionsTest, TheMeshAndParticleMatricesDifferOnlyInRowTwoColumnThree) {
  const float mesh[16] = {4, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0.005f, 0, -3, -1, 0.5f, 1};
  for (int i = 0; i < 16; ++i) {
    // Walks the sixteen floats row by row from _11. Index 11 is 2 * 4 + 3, the member _34: with 1
    // there w becomes z + 1, while the mesh matrix leaves w at 1.
    EXPECT_EQ((&g_FrameMeshProjection._11)[i], mesh[i]) << i;
    EXPECT_EQ((&g_FrameParticleProjection._11)[i], i == 11 ? 1.0f : mesh[i]) << i;
  }
}
