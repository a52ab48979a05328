// IntersectClip.cpp -- a ray clipped to a rectangle and a segment clipped to a box, by slabs with a
// tolerance of 0.01.
#include <cfloat>

#include "collision/GeomVector.h"
#include "collision/Intersection.h"

namespace {

// One side of a slab: the points where dn t >= g. False when no point of [t0, t1] comes within
// the tolerance.
bool Slab(float dn, float g, float& t0, float& t1) {
  if (dn > 0.0f) {
    if (g > dn * t1 + 0.01f) return false;
    if (g > dn * t0) t0 = g / dn;
  } else if (dn < 0.0f) {
    if (g > dn * t0 + 0.01f) return false;
    if (g > dn * t1) t1 = g / dn;
  } else if (g > 0.0f) {
    return false;
  }
  return true;
}

// Both sides of an axis: q is the start relative to the centre, h the half-size.
bool Axis(float q, float delta, float h, float& t0, float& t1) {
  return Slab(delta, -q - h, t0, t1) && Slab(-delta, q - h, t0, t1);
}

}  // namespace

bool ClipRayRect2D(const float* p0, const float* p1, const float* rect, float* enter, float* exit) {
  float t0 = 0.0f, t1 = FLT_MAX;
  for (int i = 0; i < 2; ++i) {
    const float centre = (rect[i] + rect[i + 2]) * 0.5f, half = (rect[i + 2] - rect[i]) * 0.5f;
    if (!Axis(p0[i] - centre, p1[i] - p0[i], half, t0, t1)) return false;
  }
  if (t0 == 0.0f && t1 == FLT_MAX) return false;
  if (enter && t0 > 0.0f) *enter = t0;
  if (exit) *exit = t1;
  return true;
}

int ClipSegmentBox(const D3DXVECTOR4* boxMin, const D3DXVECTOR4* boxMax, float* t0, float* t1,
                   const D3DXVECTOR4* p0, const D3DXVECTOR4* p1) {
  float enter = *t0, leave = *t1;
  for (int i = 0; i < 3; ++i) {
    const float centre = (Lane(*boxMin, i) + Lane(*boxMax, i)) * 0.5f;
    const float half = (Lane(*boxMax, i) - Lane(*boxMin, i)) * 0.5f;
    if (!Axis(Lane(*p0, i) - centre, Lane(*p1, i) - Lane(*p0, i), half, enter, leave)) return 0;
  }
  *t0 = enter;
  *t1 = leave;
  return enter < leave ? 2 : 1;
}
