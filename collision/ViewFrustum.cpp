// ViewFrustum.cpp -- points tested against a plane.
#include "collision/ViewFrustum.h"

bool PointsAllBehindPlane(const float (*points)[3], int count, const float* plane) {
  for (int i = 0; i < count; ++i) {
    const float* p = points[i];
    if (plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] + plane[3] >= 0.0f) return false;
  }
  return true;
}
