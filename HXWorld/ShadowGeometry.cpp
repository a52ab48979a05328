// ShadowGeometry.cpp -- the shadow fittings' geometry: class bounds of a tile, the receiver point
// array, the near depth of a box in a view volume and the points where a box and a volume meet.
#include <algorithm>
#include <cfloat>

#include "HXWorld/Shadow.h"
#include "HXWorld/Shadow_local.h"
#include "collision/Intersection.h"
#include "collision/ViewFrustum.h"
#include "core/MatrixMath.h"
#include "scene/SceneObject.h"
#include "scene/SceneTile.h"

ShadowPointArray_t g_ShadowPoints;

namespace {

// The twelve edges of a view volume by its corner numbers.
constexpr int kVolumeEdges[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                                     {7, 6}, {6, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
// The twelve edges of a box by corner numbers (bit 0 x, bit 1 y, bit 2 z): pairs one bit apart.
constexpr int kBoxEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                  {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

float Lane(const D3DXVECTOR4& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

D3DXVECTOR4 BoxCorner(const BoundingBox_t& box, int k) {
  return D3DXVECTOR4((k & 1) ? box.max.x : box.min.x, (k & 2) ? box.max.y : box.min.y,
                     (k & 4) ? box.max.z : box.min.z, 1.0f);
}

float Depth(const D3DXVECTOR4& p, const D3DXVECTOR4& eye, const D3DXVECTOR4& forward) {
  return (p.x - eye.x) * forward.x + (p.y - eye.y) * forward.y + (p.z - eye.z) * forward.z;
}

// Where the segment a-b crosses the plane (axis = value) inside the rectangle of the other two
// axes (limits included): one end above the value, the other not.
bool FaceCrossing(const D3DXVECTOR4& a, const D3DXVECTOR4& b, int axis, float value, const float* lo,
                  const float* hi, D3DXVECTOR4* out) {
  const float av = Lane(a, axis), bv = Lane(b, axis);
  if ((av > value) == (bv > value)) return false;
  const float t = (value - av) / (bv - av);
  const D3DXVECTOR4 p(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z), 1.0f);
  for (int other = 0; other < 3; ++other) {
    if (other == axis) continue;
    const float v = Lane(p, other);
    if (!(v >= lo[other] && v <= hi[other])) return false;
  }
  *out = p;
  return true;
}

// Each of the six face planes of the box lo..hi that the segment crosses, to the callback.
template <typename F>
void ForEachFaceCrossing(const D3DXVECTOR4& a, const D3DXVECTOR4& b, const float* lo, const float* hi,
                         F&& f) {
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) {
      D3DXVECTOR4 p;
      if (FaceCrossing(a, b, axis, side ? hi[axis] : lo[axis], lo, hi, &p) && f(p)) return;
    }
}

// The faces of the clip box x = -1, x = 1, y = -1, y = 1, z = 0, z = 1 as homogeneous planes
// (positive on the box's side).
float ClipFace(const D3DXVECTOR4& p, int face) {
  switch (face) {
    case 0:
      return p.x + p.w;
    case 1:
      return p.w - p.x;
    case 2:
      return p.y + p.w;
    case 3:
      return p.w - p.y;
    case 4:
      return p.z;
    default:
      return p.w - p.z;
  }
}

// A point on a face's plane lies within the face (limits included, with a little room for the
// rounding of the crossing) and in front of the eye.
bool InsideClipFace(const D3DXVECTOR4& p, int face) {
  if (!(p.w > 0.0f)) return false;
  const float slack = p.w * 1e-5f;
  for (int other = 0; other < 6; ++other)
    if (other / 2 != face / 2 && ClipFace(p, other) < -slack) return false;
  return true;
}

}  // namespace

void TileClassBounds(const SceneTile_c* tile, uint32_t classMask, BoundingBox_t* out) {
  BoxSetEmpty(out);
  for (int c = 0; c < SceneTile_c::kClassCount; ++c) {
    if (!(classMask & (1u << c))) continue;
    for (SceneTileEntry_t* e = tile->FirstEntry(c); e; e = SceneTile_c::NextEntry(e))
      if (e->m_pObject && e->m_pObject->m_pBox) BoxMerge(out, e->m_pObject->m_pBox);
  }
  const BoundingBox_t& bounds = tile->m_Bounds;
  out->min.x = std::max(out->min.x, bounds.min.x);
  out->min.y = std::max(out->min.y, bounds.min.y);
  out->min.z = std::max(out->min.z, bounds.min.z);
  out->min.w = std::max(out->min.w, bounds.min.w);
  out->max.x = std::min(out->max.x, bounds.max.x);
  out->max.y = std::min(out->max.y, bounds.max.y);
  out->max.z = std::min(out->max.z, bounds.max.z);
  out->max.w = std::min(out->max.w, bounds.max.w);
}

void ShadowPointsRelease() { g_ShadowPoints.Free(); }

float ShadowBoxNearDepth(const ViewFrustum_t& volume, const BoundingBox_t& box, const D3DXMATRIX& matrix,
                         float threshold, const D3DXVECTOR4& eye, const D3DXVECTOR4& forward) {
  D3DXVECTOR4 corners[8];
  bool inside[8];
  for (int k = 0; k < 8; ++k) {
    corners[k] = ShadowTransform(BoxCorner(box, k), matrix);
    inside[k] = true;
  }
  int wholly = 0;
  for (int p = 0; p < volume.m_iPlaneCount && p < VIEW_FRUSTUM_MAX_PLANES; ++p) {
    const float* plane = volume.m_aPlanes[p];
    int outside = 0;
    for (int k = 0; k < 8; ++k)
      if (plane[0] * corners[k].x + plane[1] * corners[k].y + plane[2] * corners[k].z + plane[3] < 0.0f) {
        inside[k] = false;
        ++outside;
      }
    if (outside == 0) ++wholly;
    if (outside == 8) break;
  }
  float depth = FLT_MAX;
  for (int k = 0; k < 8; ++k)
    if (inside[k]) depth = std::min(depth, Depth(corners[k], eye, forward));
  if (wholly == volume.m_iPlaneCount) return depth;

  // The pyramid from the eye to the far corners, in the box's own frame.
  D3DXMATRIX toBox;
  MatrixInverse(&toBox, &matrix);
  D3DXVECTOR4 e[5];
  e[0] = ShadowTransform(D3DXVECTOR4(eye.x, eye.y, eye.z, 1.0f), toBox);
  for (int k = 0; k < 4; ++k) {
    const float* c = volume.m_aCorners[4 + k];
    e[1 + k] = ShadowTransform(D3DXVECTOR4(c[0], c[1], c[2], 1.0f), toBox);
  }
  const float lo[3] = {box.min.x, box.min.y, box.min.z}, hi[3] = {box.max.x, box.max.y, box.max.z};
  constexpr int kPyramidEdges[8][2] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {2, 4}, {4, 3}, {3, 1}};
  bool done = false;
  for (const auto& edge : kPyramidEdges) {
    ForEachFaceCrossing(e[edge[0]], e[edge[1]], lo, hi, [&](const D3DXVECTOR4& p) {
      depth = std::min(depth, Depth(ShadowTransform(p, matrix), eye, forward));
      done = depth < threshold;
      return done;
    });
    if (done) return depth;
  }

  // The box's edges through the pyramid's surface, the depth taken in the box frame.
  const D3DXVECTOR4 f(forward.x * toBox._11 + forward.y * toBox._21 + forward.z * toBox._31,
                      forward.x * toBox._12 + forward.y * toBox._22 + forward.z * toBox._32,
                      forward.x * toBox._13 + forward.y * toBox._23 + forward.z * toBox._33, 0.0f);
  constexpr int kPyramidFaces[6][3] = {{0, 1, 2}, {0, 2, 4}, {0, 4, 3}, {0, 3, 1}, {1, 2, 4}, {1, 4, 3}};
  for (const auto& edge : kBoxEdges) {
    const D3DXVECTOR4 a = BoxCorner(box, edge[0]), b = BoxCorner(box, edge[1]);
    for (const auto& face : kPyramidFaces) {
      const D3DXVECTOR4 triangle[3] = {e[face[0]], e[face[1]], e[face[2]]};
      GeomContact_t hit;
      float fraction = 0.0f;
      if (SegmentTriangleHit(&hit, &a, &b, triangle, &fraction))
        depth = std::min(depth, Depth(hit.point, e[0], f));
    }
  }
  return depth;
}

void ShadowBoxClipPoints(const BoundingBox_t& box, const D3DXMATRIX& matrix, const ViewFrustum_t& volume,
                         ShadowPointArray_t* points) {
  D3DXMATRIX toBox;
  MatrixInverse(&toBox, &matrix);
  D3DXVECTOR4 corners[8];
  for (int k = 0; k < 8; ++k) {
    const float* c = volume.m_aCorners[k];
    corners[k] = ShadowTransform(D3DXVECTOR4(c[0], c[1], c[2], 1.0f), toBox);
  }
  const float lo[3] = {box.min.x, box.min.y, box.min.z}, hi[3] = {box.max.x, box.max.y, box.max.z};
  const auto add = [&](const D3DXVECTOR4& p) {
    points->Push(ShadowPoint_t{p.x, p.y, p.z});
    return false;
  };
  for (const auto& edge : kVolumeEdges)
    ForEachFaceCrossing(corners[edge[0]], corners[edge[1]], lo, hi,
                        [&](const D3DXVECTOR4& p) { return add(ShadowTransform(p, matrix)); });
  for (int k = 0; k < 8; ++k)
    if (!PointOutsideBox(&corners[k], &box)) {
      const float* c = volume.m_aCorners[k];
      points->Push(ShadowPoint_t{c[0], c[1], c[2]});
    }
  // The box's edges through the faces of the clip box, in homogeneous clip space so that an edge
  // reaching behind the eye is cut where it crosses, not where its projection wraps round.
  D3DXMATRIX toClip;
  MatrixMultiply(&toClip, &matrix, &volume.m_ViewProj);
  D3DXVECTOR4 clip[8];
  for (int k = 0; k < 8; ++k) {
    const D3DXVECTOR4 corner = BoxCorner(box, k);
    D3DXVec4Transform(&clip[k], &corner, &toClip);
  }
  for (const auto& edge : kBoxEdges) {
    const D3DXVECTOR4 &a = clip[edge[0]], &b = clip[edge[1]];
    for (int face = 0; face < 6; ++face) {
      const float fa = ClipFace(a, face), fb = ClipFace(b, face);
      if ((fa > 0.0f) == (fb > 0.0f)) continue;
      const D3DXVECTOR4 p = a + (b - a) * (fa / (fa - fb));
      if (!InsideClipFace(p, face)) continue;
      D3DXVECTOR4 world;
      D3DXVec4Transform(&world, &p, &volume.m_InvViewProj);
      points->Push(ShadowPoint_t{world.x / world.w, world.y / world.w, world.z / world.w});
    }
  }
}
