// hxCamCtlLookAtPlayer.cpp -- the camera that follows an object for the watch and dialogue views.
#include "HXWorld/GameCameraControllers.h"
#include "HXWorld/LandGrid.h"
#include "core/MathUtil.h"
#include "core/ModuleQrnConfig.h"
#include "core/Serializer.h"
#include "core/WinEntry.h"
#include "input/ModuleInput.h"
#include "platform/win32/Win32Window.h"
#include "scene/CameraInputLinks.h"
#include "scene/PartyActive.h"

namespace {
const EngineSettings_t& S() { return g_EngineSettings; }
}  // namespace

hxCamCtl_LookAtPlayer_c::hxCamCtl_LookAtPlayer_c(SceneObject_c* owner)
    : CamCtl_LookAtPlayer_c(owner, ObjectCameraTargetPoint), m_fNearPitch(m_fPitchNear) {}

hxCamCtl_LookAtPlayer_c::hxCamCtl_LookAtPlayer_c() : m_fNearPitch(0.0f) {}

float hxCamCtl_LookAtPlayer_c::GetMinPitch(float distance) {
  const float t = m_fDistMax > m_fDistMin ? (distance - m_fDistMin) / (m_fDistMax - m_fDistMin) : 0.0f;
  return m_fNearPitch * (1.0f - t) + m_fPitchFar * t;
}

bool hxCamCtl_LookAtPlayer_c::IsRotateButtonDown() {
  return g_nInputLock == 0 && CameraKeyBindingsExist() && GameActionIsDown(0);
}

bool hxCamCtl_LookAtPlayer_c::IsWheelZoomEnabled() { return g_nInputLock == 0; }

bool hxCamCtl_LookAtPlayer_c::AdjustEye(D3DXVECTOR4* eye) {
  const float g = LandGetHeight(eye->x, eye->z);
  if (g > eye->y) {
    eye->y = g + 1.0f;
    return false;
  }
  return true;
}

int32_t hxCamCtl_LookAtPlayer_c::GetKeyCommand() {
  if (!PartyGetActive() || g_nInputLock != 0 || !CameraKeyBindingsExist()) return 0;
  for (int32_t action = 1; action <= 4; ++action)
    if (GameActionIsDown(action)) return action;
  return 0;
}

void hxCamCtl_LookAtPlayer_c::Update(double dt) {
  const D3DXVECTOR4& target = m_Target.m_vCurrent;
  const float h = FloatClamp(target.y - LandGetHeight(target.x, target.z) - 4.0f, 0.0f, 16.0f);
  const float s = h / 16.0f;
  const float previous = m_fNearPitch;
  m_fNearPitch = (1.0f - s) * m_fPitchNear + s * m_fPitchFar;

  if (S().m_bClMouseCamera && g_nInputLock == 0 && !IsRotateButtonDown() && g_pMouse &&
      !CameraMouseOverUI()) {
    int32_t x, y;
    g_pMouse->GetCursorPos(&x, &y);
    RECT client = {};
    GetClientRect(g_hWnd, &client);
    const int32_t width = client.right - client.left, height = client.bottom - client.top;
    const int dx = x <= 0 ? -1 : (x + 1 >= width ? 1 : 0);
    const int dy = y <= 0 ? -1 : (y + 1 >= height ? 1 : 0);
    float v = dy * 0.08f;
    if (S().m_bClCameraInvertV) v = -v;
    if (v != 0.0f) {
      AddPitch(v);
      m_fPitchWanted = m_Pitch.m_fValue;
    }
    float w = dx * -0.04f;
    if (S().m_bClCameraInvertH) w = -w;
    if (w != 0.0f) FadeValueRetarget(&m_Yaw, m_Yaw.m_fTarget + w, S().m_fClCameraSenseRot);
  }

  CamCtl_LookAtPlayer_c::Update(dt);
  if (m_fNearPitch != previous && m_fNearPitch > m_Pitch.m_fTarget)
    FadeValueRetarget(&m_Pitch, m_fNearPitch, S().m_fClCameraSenseRot);
}

void hxCamCtlLookAtPlayerSerialize(Serializeable_c& stream, hxCamCtl_LookAtPlayer_c*& controller) {
  if (stream.IsReading() && !controller) controller = new hxCamCtl_LookAtPlayer_c();
  stream.TransferLabel("hxCamCtl_LookAtPlayer_c");
  stream.TransferValue(controller->m_fNearPitch);
  CamCtl_LookAtPlayer_c::SerializeBody(stream, controller);
}
