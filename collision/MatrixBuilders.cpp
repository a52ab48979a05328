// MatrixBuilders.cpp -- the rotation between two directions and the matrix of three axes.
#include "collision/MatrixBuilders.h"

#include <cmath>

D3DXMATRIX* MatrixRotationBetweenDirections(D3DXMATRIX* out, const D3DXVECTOR4* from, const D3DXVECTOR4* to) {
  D3DXVECTOR3 a(from->x, from->y, from->z), b(to->x, to->y, to->z);
  D3DXVECTOR3 axis;
  D3DXVec3Cross(&axis, &a, &b);
  float cosine = (D3DXVec3Dot(&a, &b) / D3DXVec3Length(&a)) / D3DXVec3Length(&b);
  if (!std::isfinite(cosine)) return D3DXMatrixIdentity(out);
  // Rounding can carry the cosine of (anti)parallel directions a hair past 1.
  if (cosine > 1.0f) cosine = 1.0f;
  if (cosine < -1.0f) cosine = -1.0f;
  float angle = std::acos(cosine);
  if (D3DXVec3LengthSq(&axis) == 0.0f) {
    if (cosine > 0.0f) return D3DXMatrixIdentity(out);
    // Opposite directions: any axis perpendicular to `from` turns it onto `to`.
    D3DXVECTOR3 other = std::fabs(a.x) <= std::fabs(a.y) && std::fabs(a.x) <= std::fabs(a.z)
                            ? D3DXVECTOR3(1.0f, 0.0f, 0.0f)
                            : (std::fabs(a.y) <= std::fabs(a.z) ? D3DXVECTOR3(0.0f, 1.0f, 0.0f)
                                                                : D3DXVECTOR3(0.0f, 0.0f, 1.0f));
    D3DXVec3Cross(&axis, &a, &other);
  }
  D3DXQUATERNION rotation;
  D3DXQuaternionRotationAxis(&rotation, &axis, angle);
  return D3DXMatrixRotationQuaternion(out, &rotation);
}

D3DXMATRIX* MatrixFromAxes(const D3DXVECTOR4* position, D3DXMATRIX* out, const D3DXVECTOR4* xAxis,
                           const D3DXVECTOR4* yAxis, const D3DXVECTOR4* zAxis) {
  *out = D3DXMATRIX(xAxis->x, xAxis->y, xAxis->z, 0.0f,  //
                    yAxis->x, yAxis->y, yAxis->z, 0.0f,  //
                    zAxis->x, zAxis->y, zAxis->z, 0.0f,  //
                    position->x, position->y, position->z, 1.0f);
  return out;
}
