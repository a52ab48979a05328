// Camera.cpp -- a camera's movers, its view matrix with shake and limits, and its controller.
#include "scene/Camera.h"

#include <cmath>
#include <cstring>

#include "core/Clock.h"
#include "scene/CamCtl.h"
#include "scene/CameraLimits.h"
#include "scene/CameraRegistry.h"
#include "scene/CameraView.h"

// Runs a camera on timed movers: setters give a mover a target and a time, Update steps it, and
// ComputeViewMatrix reads the present values. The controller runs after the steps, so timed
// targets it sets begin to move in the next update. Shake and limits never change the movers; they
// are applied to each result as it is computed.
void CameraScalarSet(FadeValue* mover, float value, double time) {
  if (time > 0.0) {
    mover->m_fTarget = value;
    mover->m_dTimeLeft = time;
    // Going from 1 to 3 over 0.5 seconds gives a rate of 4 per second.
    mover->m_fRate = static_cast<float>((value - mover->m_fValue) / time);
  } else {
    mover->m_fValue = value;
    mover->m_fTarget = value;
    mover->m_dTimeLeft = time;
  }
}

void CameraScalarStep(FadeValue* mover, double dt) {
  if (!(mover->m_dTimeLeft > 0.0)) return;
  if (dt >= mover->m_dTimeLeft) {
    // Assigning the target keeps the rounding of the summed steps out of the final value.
    mover->m_fValue = mover->m_fTarget;
    mover->m_dTimeLeft = 0.0;
  } else {
    mover->m_dTimeLeft -= dt;
    mover->m_fValue += static_cast<float>(mover->m_fRate * dt);
  }
}

namespace {
void ScalarReset(FadeValue* mover, float value) { *mover = FadeValue{value, 0.0f, value, 0.0}; }
}  // namespace

Camera_c::Camera_c(const char* name) : m_fAspect(CameraScreenAspect()) {
  std::memset(m_szName, 0, sizeof(m_szName));
  // strncpy adds no terminator to a name that fills its count; the last byte stays zero from the
  // memset.
  if (name) std::strncpy(m_szName, name, sizeof(m_szName) - 1);
  ScalarReset(&m_Fov, 1.5707964f);
  TimedMoveReset(&m_Eye, D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f));
  TimedMoveReset(&m_Direction, D3DXVECTOR4(0.0f, 0.0f, 1.0f, 1.0f));
  TimedMoveReset(&m_Up, D3DXVECTOR4(0.0f, 1.0f, 0.0f, 1.0f));
  ScalarReset(&m_Zoom, 1.0f);
}

Camera_c::~Camera_c() {
  delete m_pController;
  while (CameraLimitsNode_t* node = m_pLimits) {
    // The head moves on before the node is freed, since the next pointer lies inside it.
    m_pLimits = node->m_pNext;
    delete node->m_pLimits;
    MemFree(node);
  }
}

void Camera_c::Update(double dt) {
  CameraScalarStep(&m_Fov, dt);
  TimedMoveStep(&m_Eye, dt);
  TimedMoveStep(&m_Direction, dt);
  TimedMoveStep(&m_Up, dt);
  CameraScalarStep(&m_Zoom, dt);
  // Other cameras still finish their moves but take no input.
  if (m_pController && CameraGetCurrent() == this) m_pController->RunUpdate(dt);
}

void Camera_c::SetRotation(float yaw, float pitch, float roll, double time) {
  D3DXMATRIX m;
  D3DXMatrixRotationYawPitchRoll(&m, yaw, pitch, roll);
  SetDirection(D3DXVECTOR4(m._31, m._32, m._33, 1.0f), time);
  SetUp(D3DXVECTOR4(m._21, m._22, m._23, 1.0f), time);
}

void Camera_c::SetController(CamCtl_c* controller) {
  // The old controller goes first, so the argument must not be the one already held.
  delete m_pController;
  m_pController = controller;
  if (controller) controller->SetCamera(this);
}

float Camera_c::GetFov() const {
  float fov = m_Fov.m_fValue;
  for (const CameraLimitsNode_t* node = m_pLimits; node; node = node->m_pNext)
    node->m_pLimits->AdjustFov(&fov);
  return fov;
}

void Camera_c::AddLimits(CameraLimits_c* limits) {
  // MemAlloc runs no constructor, so all three fields are set by hand.
  auto* node = static_cast<CameraLimitsNode_t*>(MemAlloc(sizeof(CameraLimitsNode_t)));
  node->m_pLimits = limits;
  node->m_pPrev = nullptr;
  node->m_pNext = m_pLimits;
  if (m_pLimits) m_pLimits->m_pPrev = node;
  m_pLimits = node;
}

void Camera_c::ComputeViewMatrix(D3DXMATRIX* out) {
  const D3DXVECTOR4& dv = m_Direction.m_vCurrent;
  // A direction partway through a move need not have length 1, and acos below needs d.y within -1
  // to 1. The direction and up must not be zero.
  const float dl = std::sqrt(dv.x * dv.x + dv.y * dv.y + dv.z * dv.z);
  D3DXVECTOR3 d(dv.x / dl, dv.y / dl, dv.z / dl);
  const D3DXVECTOR4& uv = m_Up.m_vCurrent;
  const float ul = std::sqrt(uv.x * uv.x + uv.y * uv.y + uv.z * uv.z);
  const D3DXVECTOR3 u(uv.x / ul, uv.y / ul, uv.z / ul);
  const D3DXVECTOR3 e(m_Eye.m_vCurrent.x, m_Eye.m_vCurrent.y, m_Eye.m_vCurrent.z);

  const double now = TimeGetSeconds();
  const double left = (m_fShakeDuration + m_dShakeStart) - now;
  if (left > 0.0 && m_fShakeDuration != 0.0f) {
    const float elapsed = static_cast<float>(now - m_dShakeStart);
    // Falls from 2 at the start to 1.5 after 0.2 seconds and then levels off towards 1, so the
    // cosine below swings ever more slowly.
    const float g = 1.0f + 1.0f / (std::fabs(5.0f * elapsed) + 1.0f);
    const float a = m_pfnShakeCurve ? m_pfnShakeCurve() : m_fShakeAmplitude;
    // The tilt is at most a / 80 radians in size and shrinks evenly with the time left: halfway
    // through, that bound is a / 160.
    const float tilt = std::cos(20.0f * g) / 80.0f * static_cast<float>(left / m_fShakeDuration) * a;
    d.y = std::cos(std::acos(d.y) + tilt);
  } else {
    // The end of a shake is noticed only here, so a lock holds until a view is computed after it.
    m_bShakeLocked = 0;
    m_pfnShakeCurve = nullptr;
  }

  const D3DXVECTOR3 at(e.x + d.x, e.y + d.y, e.z + d.z);
  // The look-at call wants a point, hence eye plus direction.
  D3DXMatrixLookAtLH(out, &e, &at, &u);
  for (CameraLimitsNode_t* node = m_pLimits; node; node = node->m_pNext) node->m_pLimits->Apply(out);
}

void Camera_c::StartShake(float duration, float amplitude) {
  if (m_bShakeLocked) return;
  m_dShakeStart = TimeGetSeconds();
  m_fShakeDuration = duration;
  m_fShakeAmplitude = amplitude;
  // Drops any curve set before, so SetShakeCurve has to come after StartShake.
  m_pfnShakeCurve = nullptr;
}

void Camera_c::SetShakeCurve(float (*curve)()) {
  if (!m_bShakeLocked) m_pfnShakeCurve = curve;
}
