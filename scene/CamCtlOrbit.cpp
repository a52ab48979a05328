// CamCtlOrbit.cpp -- the orbit around a point and the camera behind a moving object.
#include "core/MathUtil.h"
#include "scene/Camera.h"
#include "scene/CamCtlTools_local.h"

using namespace camctl;

namespace {
// Both controllers turn device input into angles and a distance, then place the eye at the centre
// or target minus the rotation's forward row times that distance. The results go to the camera
// mostly as timed moves, which the camera steps in its own update. Activation measures the
// distance from the camera's present eye, so the orbit takes over at the range the view already
// had.
float Distance(const D3DXVECTOR4& a, const D3DXVECTOR4& b) {
  const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
  return std::sqrt(x * x + y * y + z * z);
}

bool PointOut(const D3DXVECTOR4& point, float* out) {
  out[0] = point.x;
  out[1] = point.y;
  out[2] = point.z;
  return true;
}

}  // namespace

void CamCtl_LookAt_c::SetCamera(Camera_c* camera) {
  CamCtl_c::SetCamera(camera);
  // A zoom time of 0 makes the camera take the distance at once instead of easing from its former
  // zoom.
  if (camera) camera->SetZoom(m_fDistance, 0.0);
}

void CamCtl_LookAt_c::Update(double dt) {
  const float t = static_cast<float>(dt);
  if (g_pMouse) {
    float dx, dy;
    g_pMouse->GetMotion(&dx, &dy);
    const uint32_t b = g_pMouse->GetButtonMask();
    if (b & 1) MouseTurn(&m_fYaw, &m_fPitch, dx, dy, t);
    if (b & 2) {
      m_fDistance -= Sens() * m_fSpeed * dy * t;
      // Dragging from 1.2 by 0.5 would give 0.7 and is held at 1, so the eye can't reach or pass
      // the centre.
      if (m_fDistance < 1.0f) m_fDistance = 1.0f;
    }
  }
  // With yaw and pitch 0 forward is (0, 0, 1), so a distance of 5 puts the eye 5 below the centre
  // in z.
  const D3DXVECTOR4 forward = Normalised(Row(Rotation(m_fYaw, m_fPitch), 2));
  m_pCamera->SetPosition(m_vCenter - Scaled(forward, m_fDistance), kFollowTime);
  m_pCamera->SetRotation(m_fYaw, m_fPitch, 0.0f, kFollowTime);
  m_pCamera->SetZoom(m_fDistance, kFollowTime);
}

void CamCtl_LookAt_c::Activate() {
  m_fDistance = Distance(m_vCenter, m_pCamera->GetPosition());
  m_pCamera->SetZoom(m_fDistance, 0.0);
}

bool CamCtl_LookAt_c::GetTargetPoint(float* out) { return PointOut(m_vCenter, out); }

void CamCtl_LookAtObject_c::Update(double dt) {
  const float t = static_cast<float>(dt);
  float pose[5];
  // The pose is read only after the query succeeds; otherwise the last target and heading stay in
  // use.
  if (m_pfnGetPose && m_pfnGetPose(m_pUser, pose)) {
    m_vTarget = D3DXVECTOR4(pose[0], pose[1], pose[2], pose[3]);
    m_fHeading = 3.1415927f - pose[4];
  }
  // The fade is stepped before the countdown, so a return started below first moves in the next
  // update.
  FadeValueStep(&m_YawOffset, dt);
  if (m_dReturnTime > 0.0) {
    m_dReturnTime -= dt;
    if (m_dReturnTime <= 0.0) {
      // Back behind the object over half a second.
      m_YawOffset.m_fValue = CamCtlWrap(m_YawOffset.m_fValue);
      // Whole turns are gone by now: an offset of 7.0 has become about 0.717, so the fade doesn't
      // unwind a full turn.
      FadeValueStart(&m_YawOffset, 0.0f, 0.5);
      m_dReturnTime = 0.0;
    }
  }
  if (g_pJoystick) {
    // The axis rests at 32768; a reading of 0 gives -8 radians per second before the sensitivity.
    m_fPitch = CamCtlWrap(m_fPitch + (g_pJoystick->GetAxis(0) - 32768.0f) / 4096.0f * t * Sens());
    const uint32_t b = g_pJoystick->GetButtonMask();
    if (b & 1) m_fDistance -= t * 20.0f * m_fSpeed;
    if (b & 2) m_fDistance += t * 20.0f * m_fSpeed;
  }
  if (g_pMouse) {
    float dx, dy;
    g_pMouse->GetMotion(&dx, &dy);
    if (g_pMouse->GetButtonMask() & 2) {
      m_fPitch = CamCtlWrap(m_fPitch + dy * t * Sens());
      const float swing = dx * t * Sens();
      // A smaller swing is dropped, not saved up, and doesn't restart the five seconds.
      if (std::fabs(swing) >= 0.05f) {
        FadeValueStart(&m_YawOffset, m_YawOffset.m_fValue + swing, 0.0);
        m_dReturnTime = 5.0;
      }
    }
    m_fDistance -= g_pMouse->GetWheelDelta() * t * m_fSpeed * 0.125f;
  }
  m_fPitch = FloatClamp(m_fPitch, m_pCamera->GetFov() * 11.0f / 12.0f, 1.0471976f);
  m_fDistance = FloatClamp(m_fDistance, m_fDistMin, m_fDistMax);
  const float yaw = m_fHeading + m_YawOffset.m_fValue;
  const D3DXVECTOR4 forward = Normalised(Row(Rotation(yaw, m_fPitch), 2));
  m_pCamera->SetPosition(m_vTarget - Scaled(forward, m_fDistance), kFollowTime);
  // The rotation is set with time 0 while the eye follows over kFollowTime.
  m_pCamera->SetRotation(yaw, m_fPitch, 0.0f, 0.0);
}

void CamCtl_LookAtObject_c::Activate() {
  m_dReturnTime = 0.0;
  m_fDistance = Distance(m_vTarget, m_pCamera->GetPosition());
  FadeValueStart(&m_YawOffset, 0.0f, 0.0);
}

bool CamCtl_LookAtObject_c::GetTargetPoint(float* out) { return PointOut(m_vTarget, out); }
