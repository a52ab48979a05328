// ViewFrustum.h -- the view volume of a view-projection matrix: corners, bounding planes, the
// inverse matrix, a box and a sphere; and the test of points against one plane.
//
// Cameras, the world view and the shadow set-up each embed one, reset it before first use and
// rebuild it whenever their matrices change; between builds it is read-only. Clip-space depth runs
// from 0 (near) to 1 (far). Corner k comes from clip (x, y, z): x = +1 when bit 0 of k is set,
// else -1; y likewise by bit 1; z = 1 by bit 2, else 0. Every plane faces into the volume: a point
// is inside a plane when a x + b y + c z + d >= 0. Main thread.
#pragma once
#include <cstdint>

#include "collision/BoundingVolumes.h"
#include "platform/d3dx/D3DXMath.h"

constexpr int VIEW_FRUSTUM_MAX_PLANES = 12;
constexpr uint8_t VIEW_FRUSTUM_HAS_SPHERE = 1;  // m_uFlags: m_Sphere was computed

struct alignas(16) ViewFrustum_t {
  float m_aCorners[8][3];  // world space
  float m_aPlanes[VIEW_FRUSTUM_MAX_PLANES][4];
  int32_t m_iPlaneCount;  // 6 after a build, 0 after a reset
  D3DXMATRIX m_ViewProj;
  D3DXMATRIX m_InvViewProj;
  BoundingSphere_t m_Sphere;  // encloses the volume
  BoundingBox_t m_Box;        // around the corners
  uint8_t m_uFlags;

  // An unbounded sphere, the sphere flag cleared and no planes; the rest keeps its values.
  void Reset();
  // Every field from the matrix: corners, box, the six planes and the sphere.
  void Build(const D3DXMATRIX& viewProj);
  // As Build, with the far corners pulled to the distance from the near ones along the edges, and
  // no sphere (unbounded, its flag left as it was). The box stays that of the full-depth volume.
  void BuildToDistance(const D3DXMATRIX& viewProj, float distance);
  // True when the sphere lies wholly outside some plane (strictly); false without planes.
  bool SphereOutside(const BoundingSphere_t& sphere) const;

  // The steps of a build. ComputeCorners inverts m_ViewProj into m_InvViewProj.
  void ComputeCorners();
  void ComputeBox();
  void ComputePlanes();
  void ComputeSphere();
};

// True when every point (16 bytes apart) gives a x + b y + c z + d below 0; false at the first
// that gives 0 or more. No points give true.
bool PointsBehindPlane(const D3DXVECTOR4* points, int count, const float* plane);
