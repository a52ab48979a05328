// MeshAttachPoint.cpp -- the matrix of an attach record and the angles of a rotation matrix.
#include <cmath>

#include "scene/Mesh.h"

// The product of scale and rotation has a zero translation row, so the position goes in afterwards
// and is neither scaled nor turned: with scale 2, no angles and position (1, 0, 0), the point (1,
// 0, 0) lands on (3, 0, 0).
D3DXMATRIX* AttachPointMatrix(D3DXMATRIX* out, const MeshAttachPoint_t& point) {
  D3DXMATRIX scale, rotation;
  D3DXMatrixScaling(&scale, point.m_fScale, point.m_fScale, point.m_fScale);
  D3DXMatrixRotationYawPitchRoll(&rotation, point.m_vAngles[0], point.m_vAngles[1], point.m_vAngles[2]);
  D3DXMatrixMultiply(out, &scale, &rotation);
  out->_41 = point.m_vPosition[0];
  out->_42 = point.m_vPosition[1];
  out->_43 = point.m_vPosition[2];
  return out;
}

void MatrixToYawPitchRoll(const D3DXMATRIX& m, float* yaw, float* pitch, float* roll) {
  // _32 is minus the sine of the pitch. At -1 or 1 yaw and roll turn about the same axis, so yaw
  // takes the whole turn.
  if (m._32 > -1.0f && m._32 < 1.0f) {
    *yaw = std::atan2(m._31, m._33);
    *pitch = std::asin(-m._32);
    *roll = std::atan2(m._12, m._22);
  } else if (m._32 <= -1.0f) {
    *yaw = std::atan2(m._21, m._11);
    *pitch = 1.5707964f;
    *roll = 0.0f;
  } else {
    *yaw = std::atan2(-m._21, m._11);
    *pitch = -1.5707964f;
    *roll = 0.0f;
  }
}
