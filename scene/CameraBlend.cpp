// CameraBlend.cpp -- the frame's camera record: the two heaviest slots blended in position,
// rotation, field of view and clip distances, then the projection of the heavier one.
#include <cmath>

#include "core/MathUtil.h"
#include "core/ModuleQrnConfig.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry_local.h"

namespace {
// The test is strictly greater, so a slot that a blend has just started at weight 0 stays out of
// the picture until CamerasUpdate has raised it past this.
constexpr float kSlotThreshold = 0.001f;

// Takes a camera-to-world matrix, not a view matrix. The result is brought back to unit length
// because the slerp expects unit quaternions.
D3DXQUATERNION RotationOf(const D3DXMATRIX& camera) {
  D3DXQUATERNION q;
  D3DXQuaternionRotationMatrix(&q, &camera);
  D3DXQuaternionNormalize(&q, &q);
  return q;
}
}  // namespace

CameraView_t* CameraComputeView() {
  CameraRegistry_t& r = g_CameraRegistry;
  if (r.m_bFrozen) return &r.m_Frozen;

  const CameraSlot_t* a = nullptr;
  const CameraSlot_t* b = nullptr;
  // Each slot replaces the lighter of the two kept so far, if it is heavier than that one. Weights
  // 0.2, 0.5, 0.3 in slot order end with a at 0.3 and b at 0.5.
  for (const CameraSlot_t& slot : r.m_aSlots) {
    if (!slot.m_pCamera || !(slot.m_fWeight > kSlotThreshold)) continue;
    const float dA = slot.m_fWeight - (a ? a->m_fWeight : 0.0f);
    const float dB = slot.m_fWeight - (b ? b->m_fWeight : 0.0f);
    if (dA >= dB) {
      if (dA > 0.0f) a = &slot;
    } else if (dB > 0.0f) {
      b = &slot;
    }
  }
  if (!a) return nullptr;

  Camera_c* ca = a->m_pCamera;
  CameraView_t& out = r.m_Frame;
  float fov, nearClip, farClip, offset[2];
  if (!b) {
    ca->ComputeViewMatrix(&out.m_View);
    fov = ca->GetFov();
    nearClip = ca->m_fNear;
    farClip = ca->m_fFar;
    ca->GetScreenOffset(offset);
  } else {
    Camera_c* cb = b->m_pCamera;
    // The share of b in the pair: weights 0.3 and 0.5 give 0.625. The weights need not add up to
    // 1, and the threshold keeps the sum above zero.
    const float t = FloatClamp(b->m_fWeight / (a->m_fWeight + b->m_fWeight), 0.0f, 1.0f);
    float oa[2], ob[2];
    ca->GetScreenOffset(oa);
    cb->GetScreenOffset(ob);
    for (int i = 0; i < 2; ++i) offset[i] = oa[i] + (ob[i] - oa[i]) * t;
    const float fa = ca->GetFov();
    fov = fa + (cb->GetFov() - fa) * t;
    D3DXMATRIX va, vb, wa, wb;
    ca->ComputeViewMatrix(&va);
    cb->ComputeViewMatrix(&vb);
    // The eye stands in row 4 only in the camera-to-world matrix; a view matrix holds it rotated
    // and negated, so blending views directly would bend the path of the eye.
    D3DXMatrixInverse(&wa, nullptr, &va);
    D3DXMatrixInverse(&wb, nullptr, &vb);
    const D3DXQUATERNION qa = RotationOf(wa), qb = RotationOf(wb);
    D3DXQUATERNION q;
    D3DXQuaternionSlerp(&q, &qa, &qb, t);
    D3DXQuaternionNormalize(&q, &q);
    D3DXMATRIX blended;
    D3DXMatrixRotationQuaternion(&blended, &q);
    blended._41 = wa._41 + (wb._41 - wa._41) * t;
    blended._42 = wa._42 + (wb._42 - wa._42) * t;
    blended._43 = wa._43 + (wb._43 - wa._43) * t;
    D3DXMatrixInverse(&out.m_View, nullptr, &blended);
    // The blend takes the union of both clip ranges, so neither camera's range is cut short during
    // a fade.
    nearClip = FloatMin(ca->m_fNear, cb->m_fNear);
    farClip = FloatMax(ca->m_fFar, cb->m_fFar);
  }

  if (ca->m_bOrthographic) {
    const float width = FloatMax(ca->GetZoom(), 1.0f);
    D3DXMatrixOrthoLH(&out.m_Projection, width, width / ca->m_fAspect, -20.0f, 100.0f);
  } else {
    D3DXMATRIX& p = out.m_Projection;
    D3DXMatrixPerspectiveFovLH(&p, fov, ca->m_fAspect, nearClip, farClip);
    const float py = p._22;
    const float x = std::tan(FloatClamp(g_EngineSettings.m_fRFovamp, 0.0f, 1.0f) * 0.1308997f);
    // By the tangent difference rule this adds the angle behind x to half the field of view. With
    // py = 1 and the setting at 1, x is about 0.132 and k about 0.767; at 0, k is 1. Both axes
    // take the same k, which keeps the aspect.
    const float k = ((py - x) / (x * py + 1.0f)) / py;
    p._11 *= k;
    p._22 *= k;
  }
  D3DXMATRIX shift;
  D3DXMatrixTranslation(&shift, offset[0], offset[1], 0.0f);
  // Multiplied after the projection, the offset is scaled by w and so becomes a constant shift on
  // the screen at every depth.
  D3DXMatrixMultiply(&out.m_Projection, &out.m_Projection, &shift);
  D3DXMatrixInverse(&out.m_Camera, nullptr, &out.m_View);
  return &out;
}
