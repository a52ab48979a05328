// D3DXPlane.cpp -- D3DX's plane functions.
#include <cmath>

#include "platform/d3dx/D3DXMath.h"

// Builds and evaluates planes a, b, c, d whose points satisfy ax + by + cz + d = 0; the three dot
// functions differ only in taking w from the vector, as 1 or as 0.
D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* out, const D3DXVECTOR3* point, const D3DXVECTOR3* normal) {
  *out = D3DXPLANE(normal->x, normal->y, normal->z, -D3DXVec3Dot(point, normal));
  return out;
}

// The order of the points sets the side the normal faces: 0,0,0 then 1,0,0 then 0,1,0 gives 0, 0,
// 1.
D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                               const D3DXVECTOR3* p3) {
  D3DXVECTOR3 e1 = *p2 - *p1;
  D3DXVECTOR3 e2 = *p3 - *p1;
  D3DXVECTOR3 normal;
  D3DXVec3Cross(&normal, &e1, &e2);
  D3DXVec3Normalize(&normal, &normal);
  D3DXVECTOR3 point = *p1;
  return D3DXPlaneFromPointNormal(out, &point, &normal);
}

// Scales d along with the normal so the plane stays put: 0, 0, 2, -4 becomes 0, 0, 1, -2, still z
// = 2.
D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* out, const D3DXPLANE* p) {
  float length = std::sqrt(p->a * p->a + p->b * p->b + p->c * p->c);
  if (length == 0.0f) {
    *out = D3DXPLANE(0.0f, 0.0f, 0.0f, 0.0f);
  } else {
    *out = D3DXPLANE(p->a / length, p->b / length, p->c / length, p->d / length);
  }
  return out;
}

float D3DXPlaneDot(const D3DXPLANE* p, const D3DXVECTOR4* v) {
  return p->a * v->x + p->b * v->y + p->c * v->z + p->d * v->w;
}

float D3DXPlaneDotCoord(const D3DXPLANE* p, const D3DXVECTOR3* v) {
  return p->a * v->x + p->b * v->y + p->c * v->z + p->d;
}

float D3DXPlaneDotNormal(const D3DXPLANE* p, const D3DXVECTOR3* v) {
  return p->a * v->x + p->b * v->y + p->c * v->z;
}
