// mqCamCtlSpectator.cpp -- the spectator camera of the "playercamera": a target sliding over the
// map, kept inside it and above land, water and buildings, with its height smoothed.
#include <cmath>

#include "HXWorld/GameCameraControllers.h"
#include "HXWorld/LandGrid.h"
#include "HXWorld/Minimap.h"
#include "HXWorld/TesselWorld.h"
#include "core/CommandLineSwitches.h"
#include "core/MathUtil.h"
#include "core/ModuleQrnConfig.h"
#include "core/WinEntry.h"
#include "input/ModuleInput.h"
#include "platform/win32/Win32Window.h"
#include "scene/CameraInputLinks.h"

namespace {
const EngineSettings_t& S() { return g_EngineSettings; }
constexpr float kDegrees = 0.017453292f;

// Either Control key: key events never set the keyboard's Ctrl flag.
bool CtrlHeld() { return g_pKeyboard && (g_pKeyboard->IsKeyDown(0x1D) || g_pKeyboard->IsKeyDown(0x9D)); }

float WorldWidth() {
  return static_cast<float>(g_pTesselWorld->m_aiGridSize[0] * g_pTesselWorld->m_aiTileSize[0]);
}
float WorldDepth() {
  return static_cast<float>(g_pTesselWorld->m_aiGridSize[2] * g_pTesselWorld->m_aiTileSize[2]);
}

}  // namespace

mqCamCtl_Spectator_c::mqCamCtl_Spectator_c() {
  if (g_pTesselWorld) {
    D3DXVECTOR4 centre = LandGetCentreHeight();
    centre.y += 1.0f;
    SetTargetPoint(centre);
  }
  SetDistanceLimits(S().m_fClCameraDistMin, S().m_fClCameraDistMax);
  SetCallback(nullptr);
  m_fPitchMin = GetMinPitch(20.0f);
  m_fPitchMax = GetMaxPitch();
}

float mqCamCtl_Spectator_c::GetMinPitch(float distance) {
  return LerpClamped(distance, S().m_fClCameraDistMin, S().m_fClCameraDistMax, S().m_fClCameraPitchMin,
                     S().m_fClCameraPitchAvg) *
         kDegrees;
}

float mqCamCtl_Spectator_c::GetMaxPitch() { return S().m_fClCameraPitchMax * kDegrees + 1e-7f; }

bool mqCamCtl_Spectator_c::IsRotateButtonDown() {
  return g_nInputLock == 0 && CameraKeyBindingsExist() && GameActionIsDown(0);
}

bool mqCamCtl_Spectator_c::IsWheelZoomEnabled() { return g_nInputLock == 0; }

int32_t mqCamCtl_Spectator_c::GetKeyCommand() {
  if (g_nInputLock != 0 || !CameraKeyBindingsExist()) return 0;
  if (CtrlHeld())
    for (int32_t action = 1; action <= 4; ++action)
      if (GameActionIsDown(action)) return action;
  if (GameActionIsDown(5)) return 5;
  if (GameActionIsDown(6)) return 6;
  return 0;
}

void mqCamCtl_Spectator_c::FocusOnActor(const D3DXVECTOR4& actorPosition) {
  SetTargetPoint(D3DXVECTOR4(actorPosition.x, actorPosition.y + 1.0f, actorPosition.z, actorPosition.w));
}

void mqCamCtl_Spectator_c::SetTargetPoint(D3DXVECTOR4 point) {
  AdjustTargetPoint(&point);
  m_Height.m_fTarget = point.y;
  const float time = S().m_fClCameraSenseHeight;
  if (time > 0.0f) {
    m_Height.m_dTimeLeft = time;
    m_Height.m_fRate = (point.y - m_Height.m_fValue) / time;
  } else {
    m_Height.m_fValue = point.y;
    m_Height.m_dTimeLeft = time;
  }
  point.y = m_Height.m_fValue;
  SetTargetPointImmediate(point);
}

bool mqCamCtl_Spectator_c::AdjustTargetPoint(D3DXVECTOR4* point) {
  if (g_CommandLineSwitches.m_bBatch || !g_pTesselWorld) return false;
  const float r = LerpClamped(m_Distance.m_fValue, m_fDistMin, m_fDistMax, 0.5f, 2.0f);
  const float width = WorldWidth(), depth = WorldDepth();
  D3DXVECTOR4 first = *point;
  float y0 = 0.0f, sum = 0.0f;
  for (int i = 0; i < 4; ++i) {
    D3DXVECTOR4 q = *point;
    if (i > 0) {
      const float a = static_cast<float>(i - 1) * 6.2831855f / 3.0f;
      q.x += r * std::cos(a);
      q.z += r * std::sin(a);
    }
    q.x = FloatClamp(q.x, 32.0f, width - 32.0f);
    q.z = FloatClamp(q.z, 32.0f, depth - 32.0f);
    PointKeepAboveLand(&q, 1.0f);
    PointKeepAboveWater(&q, 1.0f);
    if (i == 0) y0 = q.y;
    PointKeepAboveGround(&q, 1.0f);
    if (i == 0) first = q;
    sum += q.y;
  }
  const float mean = sum / 4.0f;
  *point = first;
  point->y = y0 > mean ? y0 : mean;
  return true;
}

bool mqCamCtl_Spectator_c::AdjustEye(D3DXVECTOR4* eye) {
  D3DXVECTOR4 p = *eye;
  if (g_pTesselWorld) {
    p.x = FloatClamp(p.x, 1.0f, WorldWidth() - 1.0f);
    p.z = FloatClamp(p.z, 1.0f, WorldDepth() - 1.0f);
  }
  const D3DXVECTOR4& target = m_Target.m_vCurrent;
  if (target.y > p.y) p.y = target.y;
  PointKeepAboveLand(&p, 0.0f);
  PointKeepAboveWater(&p, 0.0f);
  PointKeepAboveGround(&p, 0.0f);
  const float height = p.y - target.y;
  const float held = FloatClamp(height, S().m_fClCameraHeightMin, S().m_fClCameraHeightMax);
  if (held != height) p.y = target.y + held;
  PointKeepAboveLand(&p, 3.0f);
  if (p.x == eye->x && p.y == eye->y && p.z == eye->z) return true;
  *eye = p;
  return false;
}

void mqCamCtl_Spectator_c::Update(double dt) {
  FadeValueStep(&m_Height, dt);
  MinimapSetFocus(m_Target.m_vCurrent);
  D3DXVECTOR4 f;
  GetViewDirection(&f);
  f.y = 0.0f;
  const float length = std::sqrt(f.x * f.x + f.z * f.z);
  // Straight up or down there is no heading (rounding leaves a little off zero).
  f = length > 1e-6f ? D3DXVECTOR4(f.x / length, 0.0f, f.z / length, 0.0f)
                     : D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  const float k = m_fDistMax != 0.0f ? FloatClamp(m_Distance.m_fValue / m_fDistMax, 0.0f, 1.0f) : 0.0f;
  const float scale = S().m_fClCameraSlideSpeed * S().m_fClMouseSens * k;
  const float sx = f.x * scale, sz = f.z * scale;

  D3DXVECTOR4 p = m_Target.m_vCurrent;
  p.y = 0.0f;
  if (g_nInputLock == 0) {
    bool left = false, right = false, top = false, bottom = false;
    if (g_pMouse) {
      int32_t x, y;
      g_pMouse->GetCursorPos(&x, &y);
      RECT client = {};
      GetClientRect(g_hWnd, &client);
      left = x <= 0;
      right = x + 1 >= client.right - client.left;
      top = y <= 0;
      bottom = y + 1 >= client.bottom - client.top;
    }
    const bool keys = !CtrlHeld() && CameraKeyBindingsExist();
    auto action = [keys](int32_t a) { return keys && GameActionIsDown(a); };
    if (action(3) || top) p += D3DXVECTOR4(sx, 0.0f, sz, 0.0f);
    if (action(4) || bottom) p -= D3DXVECTOR4(sx, 0.0f, sz, 0.0f);
    if (action(1) || left) p += D3DXVECTOR4(-sz, 0.0f, sx, 0.0f);
    if (action(2) || right) p += D3DXVECTOR4(sz, 0.0f, -sx, 0.0f);
  }
  SetTargetPoint(p);
  CamCtl_LookAtPlayer_c::Update(dt);
}
