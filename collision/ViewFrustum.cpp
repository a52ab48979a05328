// ViewFrustum.cpp -- building view volumes from view-projection matrices, and culling by them.
#include "collision/ViewFrustum.h"

#include <cmath>

#include "core/MatrixMath.h"

namespace {

// The three corners each plane passes through, wound so that its normal faces into the volume:
// near, far, left, right, top, bottom.
constexpr int kPlaneCorners[6][3] = {{0, 1, 2}, {6, 7, 5}, {2, 6, 4}, {7, 3, 5}, {2, 3, 6}, {1, 0, 4}};

D3DXVECTOR3 Corner(const ViewFrustum_t& f, int k) { return D3DXVECTOR3(f.m_aCorners[k]); }

}  // namespace

void ViewFrustum_t::Reset() {
  m_Sphere = BoundingSphere_t();
  m_uFlags &= static_cast<uint8_t>(~VIEW_FRUSTUM_HAS_SPHERE);
  // With no planes SphereOutside rejects nothing, so a volume that was reset but not built culls
  // no sphere.
  m_iPlaneCount = 0;
}

void ViewFrustum_t::Build(const D3DXMATRIX& viewProj) {
  m_Sphere = BoundingSphere_t();
  m_ViewProj = viewProj;
  // Must come first: the box, planes and sphere are derived from the corners, and the sphere also
  // needs the inverse matrix computed here.
  ComputeCorners();
  ComputeBox();
  ComputePlanes();
  ComputeSphere();
}

void ViewFrustum_t::BuildToDistance(const D3DXMATRIX& viewProj, float distance) {
  m_Sphere = BoundingSphere_t();
  m_ViewProj = viewProj;
  ComputeCorners();
  ComputeBox();
  for (int k = 0; k < 4; ++k) {
    // Corners k and k + 4 differ only in clip depth, so they are the two ends of one side edge.
    D3DXVECTOR3 nearCorner = Corner(*this, k), edge = Corner(*this, k + 4) - nearCorner;
    D3DXVec3Normalize(&edge, &edge);
    // The distance is measured along each slanted edge, not along the view direction, so the far
    // face lies somewhat nearer than distance in a perspective view.
    D3DXVECTOR3 farCorner = nearCorner + edge * distance;
    m_aCorners[k + 4][0] = farCorner.x;
    m_aCorners[k + 4][1] = farCorner.y;
    m_aCorners[k + 4][2] = farCorner.z;
  }
  // Has to follow the moved corners, or the far plane would stay at full depth.
  ComputePlanes();
}

bool ViewFrustum_t::SphereOutside(const BoundingSphere_t& sphere) const {
  const D3DXVECTOR4& c = sphere.centre;
  for (int i = 0; i < m_iPlaneCount && i < VIEW_FRUSTUM_MAX_PLANES; ++i) {
    const float* p = m_aPlanes[i];
    // Comparing with the radius needs unit normals, which D3DXPlaneFromPoints produces. At -3 from
    // a plane, a radius of 2 is outside and a radius of 3 is not. A sphere near an edge of the
    // volume can miss it and still pass every plane.
    if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -sphere.radius) return true;
  }
  return false;
}

void ViewFrustum_t::ComputeCorners() {
  MatrixInverse(&m_InvViewProj, &m_ViewProj);
  for (int k = 0; k < 8; ++k) {
    D3DXVECTOR4 clip((k & 1) ? 1.0f : -1.0f, (k & 2) ? 1.0f : -1.0f, (k & 4) ? 1.0f : 0.0f, 1.0f), world;
    D3DXVec4Transform(&world, &clip, &m_InvViewProj);
    // The inverse of a perspective matrix leaves w different from 1, and dividing by it gives the
    // world position. Corner 5, for example, starts from clip (1, -1, 1).
    m_aCorners[k][0] = world.x / world.w;
    m_aCorners[k][1] = world.y / world.w;
    m_aCorners[k][2] = world.z / world.w;
  }
}

void ViewFrustum_t::ComputeBox() {
  BoxSetEmpty(&m_Box);
  for (const float* c : m_aCorners) BoxAddPoint(&m_Box, c[0], c[1], c[2]);
}

void ViewFrustum_t::ComputePlanes() {
  for (int i = 0; i < 6; ++i) {
    D3DXVECTOR3 p1 = Corner(*this, kPlaneCorners[i][0]), p2 = Corner(*this, kPlaneCorners[i][1]),
                p3 = Corner(*this, kPlaneCorners[i][2]);
    D3DXPlaneFromPoints(reinterpret_cast<D3DXPLANE*>(m_aPlanes[i]), &p1, &p2, &p3);
  }
  m_iPlaneCount = 6;
}

void ViewFrustum_t::ComputeSphere() {
  // Clip depth 0.5 is not halfway in a perspective view: with near 1 and far 3 it lies at depth
  // 1.5. The radius then reaches to corner 7, on the far face.
  D3DXVECTOR4 middle(0.0f, 0.0f, 0.5f, 1.0f), centre;
  D3DXVec4Transform(&centre, &middle, &m_InvViewProj);
  centre /= centre.w;
  m_Sphere.centre = centre;
  D3DXVECTOR3 toCorner = Corner(*this, 7) - D3DXVECTOR3(centre.x, centre.y, centre.z);
  m_Sphere.radius = D3DXVec3Length(&toCorner);
  m_uFlags |= VIEW_FRUSTUM_HAS_SPHERE;
}

bool PointsBehindPlane(const D3DXVECTOR4* points, int count, const float* plane) {
  for (int i = 0; i < count; ++i) {
    const D3DXVECTOR4& p = points[i];
    // A point on the plane counts as not behind. One such point is enough to show that this plane
    // does not exclude the whole set.
    if (plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3] >= 0.0f) return false;
  }
  return true;
}
