// CamCtlModelling.cpp -- the two cameras of modelling programs' habits: tumble, track and dolly
// around a pivot with Alt held, and orbit, pan and zoom with keyboard flight.
#include "core/MatrixMath.h"
#include "scene/CamCtlTools_local.h"
#include "scene/Camera.h"

using namespace camctl;

bool CamCtl_Maya_c::IsRotateButtonDown() { return (Buttons() & 1) != 0; }

void CamCtl_Maya_c::Update(double dt) {
  if (!g_pMouse || !g_pKeyboard) return;
  const float t = static_cast<float>(dt);
  // Counts down to 0 and stops there.
  m_fCountdown = m_fCountdown > t ? m_fCountdown - t : 0.0f;
  if (Alt()) {
    float dx, dy;
    g_pMouse->GetMotion(&dx, &dy);
    // The whole mask is compared, so a case needs exactly its buttons: 1 and 4 held together give
    // 5, the dolly, and any mask without a case falls to the wheel.
    switch (g_pMouse->GetButtonMask()) {
      case 1:  // tumble
        // Yaw may go round without end and is wrapped; pitch is held between its bounds instead.
        m_fOrbitYaw = CamCtlWrap(m_fOrbitYaw + Sens() * dx * 0.5f * t * m_fRotateSpeed);
        m_fOrbitPitch -= Sens() * dy * 0.5f * t * m_fRotateSpeed;
        if (m_fOrbitPitch < m_fPitchMin) m_fOrbitPitch = m_fPitchMin;
        if (m_fOrbitPitch > m_fPitchMax) m_fOrbitPitch = m_fPitchMax;
        break;
      case 4: {  // track
        // Tracking speed grows with the distance: at distance 10 the factor is 1.5, at 100 it is
        // 15.
        const float s = m_fDistance * 0.15f;
        const D3DXVECTOR3 offset(-m_fPanSpeed * s * dx * t * Sens(), m_fPanSpeed * s * dy * t * Sens(), 0.0f);
        const D3DXMATRIX r = Rotation(m_fOrbitYaw, -m_fOrbitPitch);
        // The offset has no z part, so the rotation's third row is not needed.
        m_vPivot.x += offset.x * r._11 + offset.y * r._21;
        m_vPivot.y += offset.x * r._12 + offset.y * r._22;
        m_vPivot.z += offset.x * r._13 + offset.y * r._23;
        break;
      }
      case 5:  // dolly
        m_fDistance += -m_fDollySpeed * dx * t * Sens();
        break;
      default: {
        const float wheel = g_pMouse->GetWheelDelta();
        // Without Shift the wheel works at a fifth of the speed.
        if (wheel != 0.0f) m_fDistance += wheel * t * Sens() * m_fDollySpeed * (Shift() ? 1.0f : 0.2f);
        break;
      }
    }
  }
  const float sp = std::sin(m_fOrbitPitch), cp = std::cos(m_fOrbitPitch);
  const float sy = std::sin(m_fOrbitYaw), cy = std::cos(m_fOrbitYaw);
  const float h = cp * m_fDistance;
  // The eye is derived anew from pivot, distance and angles, also without Alt. With both angles 0
  // and distance 10 it lies 10 below the pivot in z and looks along +z.
  const D3DXVECTOR4 eye(m_vPivot.x - sy * h, m_vPivot.y - sp * m_fDistance, m_vPivot.z - cy * h, m_vPos.w);
  m_vForward = D3DXVECTOR4(cp * sy, sp, cp * cy, m_vForward.w);
  m_vPos = eye;
  m_pCamera->SetPosition(eye, 0.0);
  // A positive orbit pitch looks up, while the camera's positive pitch looks down, hence the sign.
  m_pCamera->SetRotation(m_fOrbitYaw, -m_fOrbitPitch, 0.0f, 0.0);
}

bool CamCtl_Max_c::IsRotateButtonDown() { return (Buttons() & 2) != 0; }

// Splits the pivot into its parts along the camera's right and up axes, with the signs that the
// Alt orbit in Update expects. Position, angles and distance must be current; the part along the
// view is not kept.
void CamCtl_Max_c::DerivePans() {
  const D3DXMATRIX r = Rotation(m_fYaw, -m_fPitch);
  const D3DXVECTOR4 pivot = m_vPos + Scaled(Row(r, 2), m_fDistance);
  // The rotation's inverse is its transpose.
  const float qx = pivot.x * r._11 + pivot.y * r._12 + pivot.z * r._13;
  const float qy = pivot.x * r._21 + pivot.y * r._22 + pivot.z * r._23;
  // With both angles 0, a pivot at (3, 2, 0) gives pans of -3 and 2.
  m_fPanX = -qx;
  m_fPanY = qy;
}

void CamCtl_Max_c::Update(double dt) {
  if (!g_pMouse || !g_pKeyboard) return;
  const float t = static_cast<float>(dt);
  float dx, dy;
  g_pMouse->GetMotion(&dx, &dy);
  const uint32_t b = g_pMouse->GetButtonMask();
  const bool middle = (b & 4) != 0;
  float zoom = 0.0f, panX = 0.0f, panY = 0.0f;
  auto turn = [&] {
    m_fYaw = CamCtlWrap(m_fYaw + m_fRotateSpeed * Sens() * dx * 0.5f * t);
    m_fPitch = CamCtlWrap(m_fPitch - Sens() * dy * 0.5f * t * m_fRotateSpeed);
  };
  // The tests go from the most keys to the fewest; with plain middle first, the Alt combinations
  // would never be reached.
  if (Ctrl() && Alt() && middle) {
    zoom = 2.0f * m_fZoomSpeed * (-dy * t * Sens());
  } else if (Alt() && middle) {
    turn();
    const D3DXMATRIX r = Rotation(m_fYaw, -m_fPitch);
    // The orbit rebuilds the position from distance and pans, so those must be kept up to date by
    // every other movement.
    m_vPos = Scaled(Row(r, 2), -m_fDistance) - Scaled(Row(r, 0), m_fPanX) + Scaled(Row(r, 1), m_fPanY);
  } else if (middle) {
    const float length = std::sqrt(m_vPos.x * m_vPos.x + m_vPos.y * m_vPos.y + m_vPos.z * m_vPos.z);
    // At 100 units from the world origin, one unit of mouse motion pans 0.2, or 0.04 with Ctrl.
    const float slow = Ctrl() ? 0.2f : 1.0f;
    panX = dx * length * 0.002f * slow;
    panY = dy * length * 0.002f * slow;
  } else if (b & 2) {
    turn();
    // The camera turned on the spot, which moves the point in front of it, so the pans are taken
    // again.
    DerivePans();
  } else if (const float wheel = g_pMouse->GetWheelDelta(); wheel != 0.0f) {
    zoom = wheel * t * Sens() * m_fZoomSpeed;
  }

  // Built after the drag, so the movement below uses the new angles.
  const D3DXMATRIX r = Rotation(m_fYaw, -m_fPitch);
  const D3DXVECTOR4 forward = Normalised(Row(r, 2));
  const D3DXVECTOR4 up = CameraUp(m_pCamera);
  if (zoom != 0.0f) {
    m_vPos += Scaled(forward, zoom);
    // Moving forward shortens the distance by the same amount, which leaves the pivot in place: 50
    // with a zoom of 5 becomes 45.
    m_fDistance -= zoom;
  }
  if (panX != 0.0f || panY != 0.0f) {
    m_vPos += Scaled(Cross(up, forward), panX) + Scaled(up, panY);
    m_fPanX += panX;
    m_fPanY += panY;
  }

  const float m = MoveFactor(), rf = TurnFactor();
  const float step = m_fSpeed * t * m;
  // The heading without its height, so that movement along it stays level whatever the pitch.
  const D3DXVECTOR4 flat = Normalised(D3DXVECTOR4(forward.x, 0.0f, forward.z, 0.0f));
  if (const int ws = Pair(Key(kW), Key(kS))) {
    m_vPos += Scaled(Key(kZ) ? flat : forward, step * ws);
    m_fDistance -= step * ws;
  }
  if (const int ud = Pair(Key(kUp), Key(kDown))) {
    m_vPos += Scaled(flat, step * ud);
    m_fDistance -= step * ud;
  }
  if (const int eq = Pair(Key(kE), Key(kQ))) {
    // The lift follows the world's y axis, not the camera's up.
    m_vPos.y += step * eq;
    m_fPanY += step * eq;
  }
  if (const int rl = Pair(Key(kRight), Key(kLeft))) {
    m_fYaw += rl * Sens() * t * m * rf;
    // Uses the position already moved by the keys above. The sideways step below still uses the
    // axes from before this turn.
    DerivePans();
  }
  if (const int ad = Pair(Key(kA) || Key(kComma), Key(kD) || Key(kPeriod))) {
    // Forward x up points to the camera's left, the direction in which m_fPanX grows.
    m_vPos += Scaled(Cross(forward, up), step * ad);
    m_fPanX += step * ad;
  }
  m_pCamera->SetPosition(m_vPos, 0.0);
  m_pCamera->SetRotation(m_fYaw, -m_fPitch, 0.0f, 0.0);
}

void CamCtl_Max_c::Activate() {
  const D3DXVECTOR4& eye = m_pCamera->GetPosition();
  m_vPos = eye;
  // The starting distance is measured to the world origin.
  m_fDistance = std::sqrt(eye.x * eye.x + eye.y * eye.y + eye.z * eye.z);
  const D3DXVECTOR4& direction = m_pCamera->GetDirection();
  m_fYaw = std::atan2(direction.x, direction.z);
  m_fPitch = std::atan2(direction.y, direction.x);
  // Comes last because it reads the position, distance and angles set above.
  DerivePans();
  m_pCamera->SetPosition(eye, 0.0);
  m_pCamera->SetDirection(direction, 0.0);
}
