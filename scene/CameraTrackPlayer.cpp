// CameraTrackPlayer.cpp -- playing and sampling one locked camera track.
#include <cmath>

#include "scene/CameraTrack.h"
#include "scene/CameraView.h"

// Plays one locked camera track and turns its clock into a pose and a projection. SetTrack takes
// the lock that Release gives back, Play starts the clock, Advance moves it, and Sample reads it
// without changing it. Without keys the clock cannot start and nothing is sampled.
bool CameraTrack_c::SetTrack(const char* name) {
  Release();
  m_pTrack = CameraTrackLock(name);
  if (!m_pTrack) return false;
  m_fFps = static_cast<float>(m_pTrack->m_uFrameRate);
  m_bHasFov = m_pTrack->m_bHasFov;
  return true;
}

bool CameraTrack_c::Play() {
  if (!HasKeys()) return false;
  m_bPlaying = 1;
  return true;
}

double CameraTrack_c::GetDuration() const {
  // The negated comparison also turns away a NaN rate; 45 keys at 30 a second last 1.5 s.
  if (!HasKeys() || !(m_fFps > 0.0f)) return 0.0;
  return m_pTrack->m_iKeyCount / static_cast<double>(m_fFps);
}

void CameraTrack_c::Advance(double dt) {
  if (!m_bPlaying || !HasKeys()) return;
  m_dTime += dt;
  // The key index stays a double: a long time never overflows an integer.
  const double k = std::floor(m_dTime * m_fFps);
  if (k >= m_pTrack->m_iKeyCount && !m_bLoop) m_bPlaying = 0;
}

bool CameraTrack_c::Sample(D3DXMATRIX* pose, D3DXMATRIX* projection) const {
  if (!HasKeys()) return false;
  const double n = m_pTrack->m_iKeyCount;
  double f = m_dTime * m_fFps;
  // A negative index would survive fmod, and a NaN has no valid integer cast.
  if (!std::isfinite(f) || f < 0.0) f = 0.0;
  const double k = std::floor(f);
  const float t = static_cast<float>(f - k);
  // With 30 keys, f = 29.25 gives a = 29, b = 0 and t = 0.25; wrapping both indices keeps them
  // within the key array.
  const int a = static_cast<int>(std::fmod(k, n));
  const int b = static_cast<int>(std::fmod(k + 1.0, n));
  const CameraTrackKey_t& ka = m_pTrack->m_pKeys[a];
  const CameraTrackKey_t& kb = m_pTrack->m_pKeys[b];

  const D3DXQUATERNION qa(ka.m_afRotation[0], ka.m_afRotation[1], ka.m_afRotation[2], ka.m_afRotation[3]);
  const D3DXQUATERNION qb(kb.m_afRotation[0], kb.m_afRotation[1], kb.m_afRotation[2], kb.m_afRotation[3]);
  D3DXQUATERNION q;
  D3DXQuaternionSlerp(&q, &qa, &qb, t);
  D3DXMatrixRotationQuaternion(pose, &q);
  // The rotation call fills the whole matrix, so the translation row goes in after it.
  pose->_41 = ka.m_afPosition[0] + (kb.m_afPosition[0] - ka.m_afPosition[0]) * t;
  pose->_42 = ka.m_afPosition[1] + (kb.m_afPosition[1] - ka.m_afPosition[1]) * t;
  pose->_43 = ka.m_afPosition[2] + (kb.m_afPosition[2] - ka.m_afPosition[2]) * t;
  const float fov = m_bHasFov ? ka.m_fFov + (kb.m_fFov - ka.m_fFov) * t : 1.0471976f;
  D3DXMatrixPerspectiveFovLH(projection, fov, CameraScreenAspect(), 1.0f, 80.0f);
  return true;
}

void CameraTrack_c::Release() {
  CameraTrackUnlock(m_pTrack);
  m_pTrack = nullptr;
  m_bHasFov = 0;
  m_dTime = 0.0;
  m_bPlaying = 0;
}
