// ViewFrustum.h -- view volumes as sets of planes, and the test of points against one plane.
#pragma once
#include <cstdint>

constexpr int VIEW_FRUSTUM_MAX_PLANES = 12;

// Up to 12 planes (a, b, c, d); a point lies inside a plane when a*x + b*y + c*z + d is 0 or more.
// A frustum built from a camera has 6. Plain data: copying the record copies the volume.
struct ViewFrustum_t {
  float m_aPlanes[VIEW_FRUSTUM_MAX_PLANES][4];
  int32_t m_iPlaneCount;
};

// True when every point (x, y, z triples) gives a*x + b*y + c*z + d below 0; false as soon as one
// gives 0 or more. No points give true.
bool PointsAllBehindPlane(const float (*points)[3], int count, const float* plane);
