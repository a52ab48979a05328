// CamCtlLookAtPlayer.cpp -- the orbiting player camera: following, turning, zooming, placing.
#include "scene/CamCtlLookAtPlayer.h"

#include <cmath>

#include "core/MathUtil.h"
#include "core/ModuleQrnConfig.h"
#include "core/Serializer.h"
#include "input/ModuleInput.h"
#include "scene/Camera.h"
#include "scene/CameraInputLinks.h"

namespace {
constexpr double kTwoPi = 6.2831854820251465;
constexpr int kKeyLeft = 0xCB, kKeyRight = 0xCD, kKeyUp = 0xC8, kKeyDown = 0xD0;

const EngineSettings_t& S() { return g_EngineSettings; }

// Where a distance lies between the limits, 0 when they leave no room.
float DistanceShare(float distance, float distMin, float distMax) {
  // The share is not clamped, so a distance outside the limits gives a value below 0 or above 1.
  return distMax > distMin ? (distance - distMin) / (distMax - distMin) : 0.0f;
}

}  // namespace

CamCtl_LookAtPlayer_c::CamCtl_LookAtPlayer_c() = default;

CamCtl_LookAtPlayer_c::CamCtl_LookAtPlayer_c(void* user, CamCtlPositionQuery_t position)
    : m_fDistMin(3.0f), m_fDistMax(20.0f), m_pUser(user), m_pfnGetPosition(position) {
  // The point has no value until the query fills it, so it is used only when the query returns
  // true.
  D3DXVECTOR4 point;
  if (position && position(user, &point)) SetTargetPointImmediate(point);
}

float CamCtl_LookAtPlayer_c::GetMinPitch(float distance) {
  const float t = DistanceShare(distance, m_fDistMin, m_fDistMax);
  // Linear between the two pitches. With limits 3 and 20 a distance of 11.5 gives t = 0.5, and the
  // default pitches 0.3927 and 0.5890 give about 0.4909.
  return (1.0f - t) * m_fPitchNear + t * m_fPitchFar;
}

float CamCtl_LookAtPlayer_c::ZoomFactor(float distance) const {
  // With limits 3 and 20, distance 3 gives 0.15, 11.5 gives 0.575 and 20 gives 1.0, so zoom steps
  // shrink as the camera gets close.
  return DistanceShare(distance, m_fDistMin, m_fDistMax) * 0.85f + 0.15f;
}

void CamCtl_LookAtPlayer_c::GetViewDirection(D3DXVECTOR4* out) {
  D3DXMATRIX m;
  // The third row of the rotation is the turned z axis, which is the look direction.
  D3DXMatrixRotationYawPitchRoll(&m, m_Yaw.m_fValue, m_Pitch.m_fValue, 0.0f);
  const float length = std::sqrt(m._31 * m._31 + m._32 * m._32 + m._33 * m._33);
  *out = D3DXVECTOR4(m._31 / length, m._32 / length, m._33 / length, 0.0f);
}

bool CamCtl_LookAtPlayer_c::IsRotateButtonDown() { return g_pMouse && (g_pMouse->GetButtonMask() & 4) != 0; }

int32_t CamCtl_LookAtPlayer_c::GetKeyCommand() {
  if (!g_pKeyboard) return 0;
  if (g_pKeyboard->IsKeyDown(kKeyLeft)) return 1;
  if (g_pKeyboard->IsKeyDown(kKeyRight)) return 2;
  if (g_pKeyboard->IsKeyDown(kKeyUp)) return 3;
  if (g_pKeyboard->IsKeyDown(kKeyDown)) return 4;
  return 0;
}

bool CamCtl_LookAtPlayer_c::GetTargetPoint(float* out) {
  out[0] = m_Target.m_vCurrent.x;
  out[1] = m_Target.m_vCurrent.y;
  out[2] = m_Target.m_vCurrent.z;
  return true;
}

void CamCtl_LookAtPlayer_c::SetPlayer(void* user) {
  m_pUser = user;
  D3DXVECTOR4 point;
  // A null user leaves the followed point where it was.
  if (user && m_pfnGetPosition && m_pfnGetPosition(user, &point)) SetTargetPointImmediate(point);
}

void CamCtl_LookAtPlayer_c::SetDistanceLimits(float distMin, float distMax) {
  m_fDistMin = distMin;
  m_fDistMax = distMax;
  // The setting can shorten the starting distance: a maximum of 20 with a setting of 15 starts at
  // 15.
  const float d = FloatMin(distMax, S().m_fClCameraDistMax);
  FadeValueStart(&m_Distance, d, 0.0);
  m_fResetDistance = d;
}

void CamCtl_LookAtPlayer_c::AddPitch(float delta) {
  // The lower bound wins when the bounds cross.
  float p = FloatMin(m_Pitch.m_fValue + delta, m_fPitchMax);
  // The bound belongs to the distance the zoom is heading for, not to the one shown now.
  const float low = GetMinPitch(m_Distance.m_fTarget);
  if (p < low) p = low;
  if (p != m_Pitch.m_fTarget) FadeValueRetarget(&m_Pitch, p, S().m_fClCameraSenseRot);
}

void CamCtl_LookAtPlayer_c::Update(double dt) {
  D3DXVECTOR4 point;
  // The followed point is refreshed before anything else, so the pose placed at the end of this
  // call uses its position of this frame.
  if (m_pfnGetPosition && m_pfnGetPosition(m_pUser, &point)) SetTargetPointImmediate(point);
  FadeValueStep(&m_Yaw, dt);
  FadeValueStep(&m_Pitch, dt);
  TimedMoveStep(&m_Target, dt);
  const bool distanceFading = FadeValueStep(&m_Distance, dt);

  // Player input sets the hold to one second, and the obstruction query is not asked until that
  // has run out, so the automatic turn does not fight the player.
  if (m_dInputHold > 0.0) {
    m_dInputHold -= dt;
  } else if (m_pfnObstruction && m_iNoObstruction == 0 && !distanceFading) {
    if (m_pfnObstruction(m_pUser, m_pCamera, &m_iObstructionDir) && m_iObstructionDir != 0) {
      // The turn is one radian per second: a frame of 0.016 s moves the yaw target by 0.016, with
      // the sign of the direction.
      const float turn = static_cast<float>(m_iObstructionDir > 0 ? dt : -dt);
      FadeValueRetarget(&m_Yaw, m_Yaw.m_fTarget + turn, S().m_fClCameraSenseRot);
      if (WantsPitchRaise())
        FadeValueRetarget(&m_Pitch, m_Pitch.m_fTarget + static_cast<float>(dt * 0.5), 0.02);
    }
  }

  // PlayerInput uses g_pMouse without a test, so it depends on this check; without a mouse the
  // arrow keys do nothing either.
  if (g_pMouse && !CameraMouseOverUI()) PlayerInput(dt);
  Place();
}

void CamCtl_LookAtPlayer_c::PlayerInput(double dt) {
  const float step = static_cast<float>(dt);
  // Zoom.
  const float cur = m_Distance.m_fTarget;
  const float f = ZoomFactor(cur);
  float zoom = 0.0f;
  if (IsWheelZoomEnabled()) {
    const float wheel = g_pMouse->GetWheelDelta();
    // The wheel input stays accumulated until the zoom passes the threshold below, so small
    // movements are not lost.
    m_fWheelInput += S().m_bClCameraInvertWheel ? -wheel : wheel;
    if (const int32_t zoomKey = GetZoomKey())
      m_fWheelInput += zoomKey == 1 ? step * 5000.0f : -step * 5000.0f;
    zoom = m_fWheelInput * f * step * S().m_fClWheelSens * S().m_fClMouseSens;
  }
  const int32_t key = GetKeyCommand();
  if (key == 5) zoom += f * step * 30.0f * S().m_fClCloseFarSens;
  if (key == 6) zoom -= f * step * 30.0f * S().m_fClCloseFarSens;
  // A positive zoom brings the camera closer: from a distance of 10, a zoom of 2 gives 8.
  if (std::fabs(zoom) > 0.0001f) {
    float d = FloatClamp(cur - zoom, m_fDistMin, m_fDistMax);
    // Applied after the limits, so the setting has the last word: 15 becomes 12 when the setting
    // is 12.
    if (d > S().m_fClCameraDistMax) d = S().m_fClCameraDistMax;
    FadeValueRetarget(&m_Distance, d, S().m_fClCameraSenseDist);
    m_fWheelInput = 0.0f;
    // A wanted pitch within one percent of the lower bound counts as resting on it and follows the
    // bound as the distance changes. With a bound of 0.40, a wanted 0.403 sticks because 0.404 is
    // not below it.
    const bool atBound = m_fPitchMin * 1.01f >= m_fPitchWanted;
    m_fPitchMin = GetMinPitch(d);
    if (atBound) m_fPitchWanted = m_fPitchMin;
    // The pitch fades over the distance's setting, not the rotation's, so both changes of one zoom
    // share it.
    FadeValueRetarget(&m_Pitch, FloatClamp(m_fPitchWanted, m_fPitchMin, m_fPitchMax),
                      S().m_fClCameraSenseDist);
    m_fPitchInput = 0.0f;
    m_fPitchInputTime = 0.0f;
  }

  // Rotation input, by the mouse while the rotate button is held, else by key.
  if (IsRotateButtonDown()) {
    float dx, dy;
    g_pMouse->GetMotion(&dx, &dy);
    m_fYawInput += dx;
    m_fPitchInput += dy;
    // The time counts only unbroken movement on this axis and restarts when a frame brings none,
    // while the summed motion stays.
    m_fYawInputTime = dx != 0.0f ? m_fYawInputTime + step : 0.0f;
    m_fPitchInputTime = dy != 0.0f ? m_fPitchInputTime + step : 0.0f;
  } else if (key == 1 || key == 2) {
    m_fYawInputTime += step;
    m_fYawInput += key == 1 ? -4.0f : 4.0f;
  } else if (key == 3 || key == 4) {
    m_fPitchInputTime += step;
    m_fPitchInput += key == 3 ? 4.0f : -4.0f;
  } else if (key == 0) {
    // No button and no key: leftovers are dropped so they cannot add to the next turn, and the
    // early return leaves the hold unchanged. A wheel zoom alone therefore does not set the hold.
    m_fYawInput = m_fPitchInput = 0.0f;
    m_fYawInputTime = m_fPitchInputTime = 0.0f;
    return;
  }

  // Amount times held time, both kept while the product is too small. With sensitivity 0.001 and
  // frames of 1/60 s, an arrow key gives 4 * 0.0167 * 0.001 = 0.000067 in the first frame, which
  // waits, and 8 * 0.0333 * 0.001 = 0.00027 in the second, which is applied.
  const float pitchDelta = m_fPitchInput * m_fPitchInputTime * S().m_fClMouseSens;
  if (std::fabs(pitchDelta) > 0.0001f) {
    // fmod keeps the sign and brings the sum within one turn before the clamp: 6.5 becomes about
    // 0.217.
    float p = static_cast<float>(std::fmod(static_cast<double>(pitchDelta + m_Pitch.m_fTarget), kTwoPi));
    m_fPitchMin = GetMinPitch(m_Distance.m_fValue);
    p = FloatClamp(p, m_fPitchMin, m_fPitchMax);
    // Remembered apart from the fade, so that a later zoom can return to the pitch the player
    // chose.
    m_fPitchWanted = p;
    FadeValueRetarget(&m_Pitch, p, S().m_fClCameraSenseRot);
    m_fPitchInput = m_fPitchInputTime = 0.0f;
  }
  const float yawDelta = m_fYawInput * m_fYawInputTime * S().m_fClMouseSens;
  if (std::fabs(yawDelta) > 0.0001f) {
    FadeValueRetarget(&m_Yaw, m_Yaw.m_fTarget + yawDelta, S().m_fClCameraSenseRot);
    m_fYawInput = m_fYawInputTime = 0.0f;
  }
  // Reached for keys 5 and 6 too, so zooming by key also holds off the obstruction turn.
  m_dInputHold = 1.0;
}

void CamCtl_LookAtPlayer_c::Place() {
  if (!m_pCamera) return;
  D3DXVECTOR4 dir;
  GetViewDirection(&dir);
  const D3DXVECTOR4& target = m_Target.m_vCurrent;
  const float distance = m_Distance.m_fValue;
  // The eye lies behind the target along the look direction. That direction has w = 0, so the eye
  // keeps the target's w.
  D3DXVECTOR4 eye(target.x - distance * dir.x, target.y - distance * dir.y, target.z - distance * dir.z,
                  target.w - distance * dir.w);
  // An eye left as computed still matches yaw and pitch, so these can be passed on. A corrected
  // eye no longer does, and the view must be rebuilt below from eye to target.
  if (AdjustEye(&eye)) {
    m_pCamera->SetPosition(eye, S().m_fClCameraSenseEye);
    m_pCamera->SetRotation(m_Yaw.m_fValue, m_Pitch.m_fValue, 0.0f, S().m_fClCameraSenseRot);
    m_pCamera->SetZoom(distance, S().m_fClCameraSenseDist);
    return;
  }
  D3DXVECTOR3 forward(target.x - eye.x, target.y - eye.y, target.z - eye.z);
  const float length = std::sqrt(forward.x * forward.x + forward.y * forward.y + forward.z * forward.z);
  // An eye exactly on the target has length 0; the test avoids the division.
  if (length > 0.0f) forward = D3DXVECTOR3(forward.x / length, forward.y / length, forward.z / length);
  // right = (0, 1, 0) x forward, up = forward x right.
  const D3DXVECTOR3 right(forward.z, 0.0f, -forward.x);
  const D3DXVECTOR3 up(forward.y * right.z - forward.z * right.y, forward.z * right.x - forward.x * right.z,
                       forward.x * right.y - forward.y * right.x);
  m_pCamera->SetPosition(eye, S().m_fClCameraSenseEye);
  m_pCamera->SetDirection(D3DXVECTOR4(forward.x, forward.y, forward.z, 1.0f), S().m_fClCameraSenseRot);
  m_pCamera->SetUp(D3DXVECTOR4(up.x, up.y, up.z, 1.0f), S().m_fClCameraSenseRot);
}

void CamCtl_LookAtPlayer_c::Activate() {
  if (!m_pCamera) return;
  const D3DXVECTOR4& eye = m_pCamera->GetPosition();
  const D3DXVECTOR4& target = m_Target.m_vCurrent;
  const float dx = target.x - eye.x, dy = target.y - eye.y, dz = target.z - eye.z;
  float d = std::sqrt(dx * dx + dy * dy + dz * dz);
  FadeValueStart(&m_Distance, d, 0.0);
  m_pCamera->SetZoom(d, 0.0);
  const float high = FloatMin(m_fDistMax, S().m_fClCameraDistMax);
  // The camera got the measured distance as its zoom above; the controller's own distance is
  // brought within the limits.
  if (d < m_fDistMin || d > high) {
    d = FloatClamp(d, m_fDistMin, high);
    FadeValueStart(&m_Distance, d, 0.0);
  }
  m_fResetDistance = m_Distance.m_fValue;

  D3DXMATRIX view, m;
  m_pCamera->ComputeViewMatrix(&view);
  // The rows of the inverted view matrix are the camera's axes in the world, the third being the
  // look direction.
  D3DXMatrixInverse(&m, nullptr, &view);
  float yaw, pitch;
  if (m._32 > -1.0f && m._32 < 1.0f) {
    yaw = std::atan2(m._31, m._33);
    // Looking down gives a positive pitch: a direction of (0, -0.5, 0.866) gives yaw 0 and pitch
    // 0.5236.
    pitch = std::asin(-m._32);
  } else if (m._32 <= -1.0f) {
    // Looking straight down, _31 and _33 are both 0 and hold no yaw, so it is taken from the first
    // column, which for zero roll holds the yaw's sine and cosine.
    yaw = std::atan2(m._21, m._11);
    pitch = 1.5707964f;
  } else {
    yaw = std::atan2(-m._21, m._11);
    pitch = -1.5707964f;
  }
  FadeValueStart(&m_Yaw, yaw, 0.0);
  FadeValueStart(&m_Pitch, pitch, 0.0);

  const float fov = m_pCamera->GetFov();
  // The pitch bounds scale with the field of view: 0.8 gives 0.88 at the far limit and 0.4 at the
  // near one. They must be set before GetMinPitch, which also needs the distance from above.
  m_fPitchFar = fov * 1.1f;
  m_fPitchNear = fov * 0.5f;
  m_fPitchMax = GetMaxPitch();
  m_fPitchMin = GetMinPitch(m_Distance.m_fValue);
  if (m_Pitch.m_fTarget < m_fPitchMin || m_Pitch.m_fTarget > m_fPitchMax)
    FadeValueStart(&m_Pitch, FloatClamp(m_Pitch.m_fTarget, m_fPitchMin, m_fPitchMax), 0.0);
  m_fPitchWanted = m_Pitch.m_fValue;
  m_pCamera->SetRotation(m_Yaw.m_fValue, m_Pitch.m_fValue, 0.0f, 0.1);
  // The obstruction query may act from the first update, without waiting for an old hold.
  m_dInputHold = 0.0;
}

void CamCtl_LookAtPlayer_c::SerializeBody(Serializeable_c& stream, CamCtl_LookAtPlayer_c* c) {
  // One sequence serves reading and writing, so its order is the stored layout. The wanted pitch,
  // the near and far pitch and the input times are not part of it.
  stream.TransferLabel("CamCtl_LookAtPlayer_c");
  stream.TransferValue(c->m_Target);
  stream.TransferValue(c->m_Yaw);
  stream.TransferValue(c->m_Pitch);
  stream.TransferValue(c->m_Distance);
  stream.TransferValue(c->m_fResetDistance);
  stream.TransferValue(c->m_iNoObstruction);
  stream.TransferValue(c->m_iReserved);
  stream.TransferValue(c->m_dInputHold);
  stream.TransferValue(c->m_fDistMin);
  stream.TransferValue(c->m_fDistMax);
  stream.TransferValue(c->m_fYawInput);
  stream.TransferValue(c->m_fPitchInput);
  stream.TransferValue(c->m_fWheelInput);
  stream.TransferValue(c->m_fPitchMin);
  stream.TransferValue(c->m_fPitchMax);
  // The stream holds a reference, not an address: when read, a callback bound as another class
  // sets the stream's error and becomes null.
  c->m_pfnGetPosition = reinterpret_cast<CamCtlPositionQuery_t>(CamCtlTransferBound(
      stream, reinterpret_cast<void*>(c->m_pfnGetPosition), &kSerializerClassOf<CamCtlPositionQueryTag_t>));
  c->m_pUser = CamCtlTransferBound(stream, c->m_pUser, &kSerializerClassOf<CamCtlUserDataTag_t>);
  c->m_pfnObstruction = reinterpret_cast<CamCtlObstructionQuery_t>(
      CamCtlTransferBound(stream, reinterpret_cast<void*>(c->m_pfnObstruction),
                          &kSerializerClassOf<CamCtlObstructionQueryTag_t>));
  CamCtlSerializeBase(stream, c);
}
