// SceneCameraKinds.cpp -- the two kinds of scene camera: a track and a fixed view.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/MatrixMath.h"
#include "scene/CameraView.h"
#include "scene/SceneCamera.h"

namespace {
// The transform with the scale of its axes divided out: an actor's rows are its axes times its
// scale, which the length of its first row gives back.
D3DXMATRIX WithoutScale(const D3DXMATRIX& m) {
  D3DXMATRIX out = m;
  const float scale = std::sqrt(m._11 * m._11 + m._12 * m._12 + m._13 * m._13);
  if (scale > 0.0f)
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) out.m[r][c] /= scale;
  return out;
}

bool IsActor(const SceneObject_c* object) {
  return object->GetClass() && std::strcmp(object->GetClass()->GetName(), "actor") == 0;
}
}  // namespace

SceneCameraTrack_c::SceneCameraTrack_c(const char* name, const char* track, double time, int32_t mode)
    : SceneCamera_c(name, time, mode) {
  D3DXMatrixIdentity(&m_mBinding);
  if (track) m_Track.SetTrack(track);
}

SceneCameraTrack_c::~SceneCameraTrack_c() {
  ReleaseBound();
  m_Track.Release();
}

bool SceneCameraTrack_c::Start() {
  if (m_pBound) m_mBinding = WithoutScale(m_pBound->GetTransform());
  m_Track.Rewind();
  return m_Track.Play();
}

bool SceneCameraTrack_c::Stop() {
  if (!m_Track.HasKeys()) return false;
  m_Track.Stop();
  return true;
}

double SceneCameraTrack_c::GetDuration() { return m_Track.m_bLoop ? DBL_MAX : m_Track.GetDuration(); }

bool SceneCameraTrack_c::Advance(double dt) {
  if (!m_bHoldsView || !m_Track.IsPlaying()) return false;
  if (m_pBound && (m_pBound->m_uFlags & SCENE_OBJECT_REMOVED)) ReleaseBound();
  if (m_pBound) {
    const D3DXMATRIX& t = m_pBound->GetTransform();
    if (m_bFollowRotation) {
      if (IsActor(m_pBound))
        m_mBinding = WithoutScale(t);
      else
        D3DXMatrixIdentity(&m_mBinding);
    } else {
      D3DXMatrixTranslation(&m_mBinding, t._41, t._42, t._43);
    }
    SetTransform(m_mBinding);
  }
  D3DXMATRIX pose;
  m_Track.Sample(&pose, &m_pView->m_Projection);
  // The track's pose is in the camera's own space: the world pose is pose x transform, and the
  // view its inverse.
  MatrixMultiply(&m_pView->m_Camera, &pose, &GetTransform());
  MatrixInverse(&m_pView->m_View, &m_pView->m_Camera);
  m_Track.Advance(dt);
  Frame(dt);
  return true;
}

SceneCameraView_c::SceneCameraView_c(const char* name, const CameraView_t& view, float duration, double time,
                                     int32_t mode)
    : SceneCamera_c(name, time, mode), m_fDuration(duration) {
  m_aMatrices[0] = view.m_View;
  m_aMatrices[1] = view.m_Camera;
  m_aMatrices[2] = view.m_Projection;
}

bool SceneCameraView_c::Start() {
  m_fRemaining = m_fDuration;
  return true;
}

bool SceneCameraView_c::Advance(double dt) {
  if (!(m_fRemaining > 0.0f) || !m_bHoldsView) return false;
  m_pView->m_View = m_aMatrices[0];
  m_pView->m_Camera = m_aMatrices[1];
  m_pView->m_Projection = m_aMatrices[2];
  const float step = static_cast<float>(dt);
  m_fRemaining -= step < m_fRemaining ? step : m_fRemaining;
  Frame(dt);
  return true;
}
