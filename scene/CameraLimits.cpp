// CameraLimits.cpp -- the sphere and game limits and their stored forms.
#include "scene/CameraLimits.h"

#include <cmath>

#include "core/MatrixMath.h"
#include "core/Serializer.h"
#include "scene/CamCtl.h"

namespace {
// The class the ground function is bound as in the serializer's table.
struct CameraGroundFunctionTag_t {};
}  // namespace

void CameraLimits_Sphere_c::Apply(D3DXMATRIX* view) {
  const D3DXVECTOR4 d(view->_41 - m_vCentre.x, view->_42 - m_vCentre.y, view->_43 - m_vCentre.z,
                      1.0f - m_vCentre.w);
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  float r = length;
  bool bound = false;
  if (m_fMinRadius > length) {
    r = m_fMinRadius;
    bound = true;
  }
  if (r > m_fMaxRadius) {
    r = m_fMaxRadius;
    bound = true;
  }
  // At the centre there is no direction to push along.
  if (!bound || length == 0.0f) return;
  view->_41 = d.x / length * r;
  view->_42 = d.y / length * r;
  view->_43 = d.z / length * r;
}

void CameraLimits_Game_c::Apply(D3DXMATRIX* view) {
  D3DXMATRIX w;
  MatrixInverse(&w, view);
  D3DXVECTOR3 e(w._41, w._42, w._43);
  const float length = std::sqrt(w._31 * w._31 + w._32 * w._32 + w._33 * w._33);
  D3DXVECTOR3 n(w._31 / length, w._32 / length, w._33 / length);
  const float s = std::sin(m_fPitch), c = std::cos(m_fPitch);
  const float h = std::sqrt(n.x * n.x + n.z * n.z);
  // Straight up or down there is no heading to keep, and a pitch past the vertical has no slope.
  if (n.y > -s && h > 0.0f && c > 0.0f) {
    n.y = -h * s / c;
    const float l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    n = D3DXVECTOR3(n.x / l, n.y / l, n.z / l);
  }
  if (m_pfnGround) {
    const float g = m_pfnGround(e.x, e.z);
    const float lo = g + m_fMinHeight, hi = g + m_fMaxHeight;
    if (e.y < lo)
      e.y = lo;
    else if (e.y > hi)
      e.y = hi;
  }
  const D3DXVECTOR3 at(e.x + n.x * length, e.y + n.y * length, e.z + n.z * length);
  // Straight up or down, (0, 1, 0) gives no side axis: the view keeps its own up.
  const D3DXVECTOR3 up = h > 0.0f ? D3DXVECTOR3(0.0f, 1.0f, 0.0f) : D3DXVECTOR3(w._21, w._22, w._23);
  D3DXMatrixLookAtLH(view, &e, &at, &up);
}

void CameraLimitsTransferPointer(Serializeable_c& stream, CameraLimits_c*& limits) {
  SerializerTransferObject(stream, limits);
}

void CameraLimitsRegisterGround(CameraGroundFunction_t ground) {
  SerializerRegisterObject(reinterpret_cast<void*>(ground), &kSerializerClassOf<CameraGroundFunctionTag_t>);
}

void CameraLimitsTransferGround(Serializeable_c& stream, CameraGroundFunction_t& ground) {
  ground = reinterpret_cast<CameraGroundFunction_t>(CamCtlTransferBound(
      stream, reinterpret_cast<void*>(ground), &kSerializerClassOf<CameraGroundFunctionTag_t>));
}
