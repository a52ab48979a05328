// CamCtlTools.cpp -- the fly cameras and the turntable.
#include "scene/CamCtlTools_local.h"
#include "scene/Camera.h"

using namespace camctl;

// Moves the fly cameras and the turntable and holds the angle helpers they use. An update changes
// yaw, pitch or position from the devices or the elapsed time, then hands the result to the
// camera, eased for the fly cameras and with time 0 for the turntable. Activating the free camera
// goes the other way: it reads eye and angles back from the camera, so flight goes on from the
// present view.
float CamCtlWrap(float angle) {
  // fmod keeps the sign, so -7 becomes about -0.717 and not a positive angle.
  return static_cast<float>(std::fmod(static_cast<double>(angle), 6.2831854820251465));
}

void CamCtlYawPitchOfView(Camera_c* camera, float* yaw, float* pitch) {
  D3DXMATRIX view, m;
  // This view includes a running shake and the limits, so the angles match what is seen, not just
  // the stored direction.
  camera->ComputeViewMatrix(&view);
  D3DXMatrixInverse(&m, nullptr, &view);
  // An _32 of -0.5 gives a pitch of about 0.524. At -1 or 1 both _31 and _33 vanish and hold no
  // yaw, so the first two rows supply it.
  if (m._32 > -1.0f && m._32 < 1.0f) {
    *yaw = std::atan2(m._31, m._33);
    *pitch = std::asin(-m._32);
  } else if (m._32 <= -1.0f) {
    *yaw = std::atan2(m._21, m._11);
    *pitch = 1.5707964f;
  } else {
    *yaw = std::atan2(-m._21, m._11);
    *pitch = -1.5707964f;
  }
}

D3DXVECTOR4 camctl::CameraUp(const Camera_c* camera) {
  return camera ? camera->m_Up.m_vCurrent : D3DXVECTOR4(0.0f, 1.0f, 0.0f, 0.0f);
}

void CamCtl_FreeCamera_c::WriteCamera() {
  m_pCamera->SetPosition(m_vPos, kFollowTime);
  m_pCamera->SetRotation(m_fYaw, m_fPitch, 0.0f, kFollowTime);
}

void CamCtl_FreeCamera_c::Update(double dt) {
  const float t = static_cast<float>(dt);
  if (g_pMouse) {
    float dx, dy;
    g_pMouse->GetMotion(&dx, &dy);
    const uint32_t b = g_pMouse->GetButtonMask();
    if (b & 1) MouseTurn(&m_fYaw, &m_fPitch, dx, dy, t);
    if (b & 6) {
      // Taken after the turn, so the flight follows this update's angles.
      m_vForward = Row(Rotation(m_fYaw, m_fPitch), 2, 1.0f);
      const float step = m_fSpeed * t;
      // With both buttons held, forward wins.
      if (b & 2)
        m_vPos += Scaled(m_vForward, step);
      else
        m_vPos -= Scaled(m_vForward, step);
    }
  }
  WriteCamera();
}

void CamCtl_FreeCamera_c::Activate() {
  m_vPos = m_pCamera->GetPosition();
  CamCtlYawPitchOfView(m_pCamera, &m_fYaw, &m_fPitch);
  m_pCamera->SetRotation(m_fYaw, m_fPitch, 0.0f, kFollowTime);
}

bool CamCtl_Utility_c::IsRotateButtonDown() { return (Buttons() & 2) != 0; }

void CamCtl_Utility_c::Update(double dt) {
  const float t = static_cast<float>(dt);
  if (g_pMouse && IsRotateButtonDown()) {
    float dx, dy;
    g_pMouse->GetMotion(&dx, &dy);
    MouseTurn(&m_fYaw, &m_fPitch, dx, dy, t);
  }
  if (g_pKeyboard) {
    const float m = MoveFactor(), r = TurnFactor();
    const D3DXVECTOR4 forward = Row(Rotation(m_fYaw, m_fPitch), 2);
    // Scaled back to length 1, so a steep pitch doesn't slow level flight: (0, -0.8, 0.6) becomes
    // (0, 0, 1).
    const D3DXVECTOR4 flat = Normalised(D3DXVECTOR4(forward.x, 0.0f, forward.z, 0.0f));
    const float step = m_fSpeed * t * m;
    const bool useFlat = (Buttons() & 1) || Key(kZ);
    if (const int ws = Pair(Key(kW), Key(kS))) m_vPos += Scaled(useFlat ? flat : forward, step * ws);
    if (const int ud = Pair(Key(kUp), Key(kDown))) m_vPos += Scaled(flat, step * ud);
    if (const int rl = Pair(Key(kRight), Key(kLeft))) m_fYaw += rl * Sens() * t * m * r;
    if (const int eq = Pair(Key(kE), Key(kQ))) m_vPos.y += step * eq;
    // Forward (0, 0, 1) crossed with up (0, 1, 0) is (-1, 0, 0), which is left, so A is the plus
    // key.
    if (const int ad = Pair(Key(kA) || Key(kComma), Key(kD) || Key(kPeriod)))
      m_vPos += Scaled(Cross(forward, CameraUp(m_pCamera)), step * ad);
  }
  WriteCamera();
}

void CamCtl_Auto_Presentation_c::Update(double dt) {
  m_fYaw += m_fYawSpeed * static_cast<float>(dt);
  const D3DXVECTOR4 forward = Normalised(Row(Rotation(m_fYaw, m_fPitch), 2));
  // Eye and rotation both use time 0, so neither lags behind the other on the circle.
  m_pCamera->SetPosition(m_vCenter - Scaled(forward, m_fDistance), 0.0);
  m_pCamera->SetRotation(m_fYaw, m_fPitch, 0.0f, 0.0);
}

bool CamCtl_Auto_Presentation_c::GetTargetPoint(float* out) {
  out[0] = m_vCenter.x;
  out[1] = m_vCenter.y;
  out[2] = m_vCenter.z;
  return true;
}
