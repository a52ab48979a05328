// ScreenPick.cpp -- the pick ray, the pick screen size, the sort by height, the frames' projections.
#include "input/ScreenPick.h"

#include <cmath>
#include <utility>

#include "core/MatrixMath.h"
#include "core/WinEntry.h"
#include "platform/win32/Win32Window.h"

int32_t g_iPickScreenWidth = 640;
int32_t g_iPickScreenHeight = 480;

D3DXMATRIX g_FrameMeshProjection(4, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0.005f, 0, -3, -1, 0.5f, 1);
D3DXMATRIX g_FrameParticleProjection(4, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0.005f, 1, -3, -1, 0.5f, 1);

namespace {
bool IsFinite(const D3DXVECTOR4& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

bool IsFinite(const D3DXMATRIX& m) {
  for (int i = 0; i < 16; ++i)
    if (!std::isfinite((&m._11)[i])) return false;
  return true;
}

D3DXVECTOR4 Row(const D3DXMATRIX& m, int row) {
  return D3DXVECTOR4(m.m[row][0], m.m[row][1], m.m[row][2], m.m[row][3]);
}

// p x m with p = (x, y, z, 1), each component divided by the resulting w.
D3DXVECTOR4 Project(float x, float y, float z, const D3DXMATRIX& m) {
  D3DXVECTOR4 r;
  r.x = x * m._11 + y * m._21 + z * m._31 + m._41;
  r.y = x * m._12 + y * m._22 + z * m._32 + m._42;
  r.z = x * m._13 + y * m._23 + z * m._33 + m._43;
  r.w = x * m._14 + y * m._24 + z * m._34 + m._44;
  return r / r.w;
}

// The vector divided by the length of its first three components; false when that length is 0 or
// the result is not finite.
bool NormaliseXYZ(D3DXVECTOR4* v) {
  float length = std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
  if (!(length > 0.0f)) return false;
  D3DXVECTOR4 unit = *v / length;
  if (!IsFinite(unit)) return false;
  *v = unit;
  return true;
}

// What a ray without a defined direction gets: the camera's place and its view axis, which are rows
// 3 and 2 of the camera's world matrix, the view's inverse.
void CameraRay(ScreenPickRay_t* out, const D3DXMATRIX& view) {
  D3DXMATRIX camera;
  MatrixInverse(&camera, &view);
  out->m_Origin = D3DXVECTOR4(0, 0, 0, 1);
  out->m_Direction = D3DXVECTOR4(0, 0, 1, 0);
  if (!IsFinite(camera)) return;
  out->m_Origin = Row(camera, 3);
  D3DXVECTOR4 forward = Row(camera, 2);
  if (NormaliseXYZ(&forward)) out->m_Direction = forward;
}
}  // namespace

void ScreenPickRay(ScreenPickRay_t* out, int32_t x, int32_t y, const D3DXMATRIX* projection,
                   const D3DXMATRIX* view) {
  const float nx = static_cast<float>(2.0 * x / g_iPickScreenWidth - 1.0);
  const float ny = static_cast<float>(-(2.0 * y / g_iPickScreenHeight - 1.0));
  D3DXMATRIX viewProjection, m;
  MatrixMultiply(&viewProjection, view, projection);
  MatrixInverse(&m, &viewProjection);
  if (!IsFinite(m)) return CameraRay(out, *view);

  ScreenPickRay_t ray;
  if (std::fabs(projection->_34) < 0.001f) {
    ray.m_Origin = Project(nx, ny, 0, m);
    ray.m_Direction = Row(m, 2);
  } else {
    D3DXMATRIX camera;
    MatrixInverse(&camera, view);
    ray.m_Origin = Row(camera, 3);
    ray.m_Direction = Project(nx, ny, 1, m) - ray.m_Origin;
  }
  if (!IsFinite(ray.m_Origin) || !NormaliseXYZ(&ray.m_Direction)) return CameraRay(out, *view);
  *out = ray;
}

void UpdatePickScreenSize() {
  RECT client{};
  if (!g_hWnd || !GetClientRect(g_hWnd, &client)) return;
  const int32_t width = client.right - client.left, height = client.bottom - client.top;
  if (width == 0 || height == 0) return;
  g_iPickScreenWidth = width;
  g_iPickScreenHeight = height;
}

void SortThreePointsByY(D3DXVECTOR2 points[3]) {
  static constexpr int kSteps[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  for (const auto& step : kSteps)
    if (points[step[1]].y > points[step[0]].y) std::swap(points[step[0]], points[step[1]]);
}
