// IntersectTriangle.cpp -- spheres pushed out of triangles, and triangles against boxes.
#include <cmath>

#include "collision/GeomVector.h"
#include "collision/Intersection.h"

namespace {

// The point of the triangle nearest to p and its squared distance, by the region method of
// D. Eberly's point-triangle distance: the triangle is a + s e0 + t e1, and the sign pattern of
// the unconstrained minimum's (s, t) picks one of seven regions.
float NearestPoint(const D3DXVECTOR4* triangle, const D3DXVECTOR4& p, D3DXVECTOR4* nearest) {
  const D3DXVECTOR4 e0 = triangle[1] - triangle[0], e1 = triangle[2] - triangle[0];
  const D3DXVECTOR4 diff = triangle[0] - p;
  const float a00 = Dot3(e0, e0), a01 = Dot3(e0, e1), a11 = Dot3(e1, e1);
  const float b0 = Dot3(diff, e0), b1 = Dot3(diff, e1), c = Dot3(diff, diff);
  // In exact arithmetic a00 * a11 is never below a01 * a01, so fabs only removes a small negative
  // left by rounding on a thin triangle.
  const float det = std::fabs(a00 * a11 - a01 * a01);
  // Both are still multiplied by det, so the regions are told apart without dividing. For corners
  // (0,0,0), (4,0,0), (0,4,0) and p = (1,1,2), det is 256 and s = t = 64. Region 0 makes them
  // 0.25, which gives the point (1,1,0) and d2 = 4.
  float s = a01 * b1 - a11 * b0, t = a01 * b0 - a00 * b1, d2;
  // The quadratic at (s, t) and its minimum along one edge.
  auto interior = [&] {
    return s * (a00 * s + a01 * t + 2.0f * b0) + t * (a01 * s + a11 * t + 2.0f * b1) + c;
  };
  // Clamps the minimum of a00 s^2 + 2 b0 s + c to the edge. At s = -b0 / a00 the quadratic
  // collapses to b0 s + c. An edge of length 0 has b0 = 0 and takes the first branch, so the
  // division never sees a zero a00.
  auto onEdgeS = [&] {  // t = 0, s in [0, 1]
    t = 0.0f;
    if (b0 >= 0.0f)
      s = 0.0f, d2 = c;
    else if (-b0 >= a00)
      s = 1.0f, d2 = a00 + 2.0f * b0 + c;
    else
      s = -b0 / a00, d2 = b0 * s + c;
  };
  auto onEdgeT = [&] {  // s = 0, t in [0, 1]
    s = 0.0f;
    if (b1 >= 0.0f)
      t = 0.0f, d2 = c;
    else if (-b1 >= a11)
      t = 1.0f, d2 = a11 + 2.0f * b1 + c;
    else
      t = -b1 / a11, d2 = b1 * t + c;
  };
  if (s + t <= det) {
    if (s < 0.0f) {
      if (t < 0.0f) {  // region 4
        // Beyond the first corner either adjoining edge may hold the nearest point. A negative b0
        // means the distance falls when leaving the corner along e0, so that edge is searched,
        // otherwise the other one.
        if (b0 < 0.0f)
          onEdgeS();
        else
          onEdgeT();
      } else {  // region 3
        onEdgeT();
      }
    } else if (t < 0.0f) {  // region 5
      onEdgeS();
    } else if (det > 0.0f) {  // region 0
      s /= det;
      t /= det;
      d2 = interior();
    } else {  // a degenerate triangle: its first corner
      s = t = 0.0f;
      d2 = c;
    }
  } else if (s < 0.0f) {  // region 2
    const float tmp0 = a01 + b0, tmp1 = a11 + b1;
    // Beyond the corner t = 1 the candidates are the edges s + t = 1 and s = 0. tmp1 above tmp0
    // means the distance falls when moving from that corner along s + t = 1.
    if (tmp1 > tmp0) {
      const float numer = tmp1 - tmp0, denom = a00 - 2.0f * a01 + a11;
      // denom is the squared length of the edge between the second and third corners. Comparing
      // before dividing clamps s to 1 and also keeps a zero denom out of the division, since numer
      // is above 0 here.
      if (numer >= denom)
        s = 1.0f, t = 0.0f, d2 = a00 + 2.0f * b0 + c;
      else
        s = numer / denom, t = 1.0f - s, d2 = interior();
    } else {
      s = 0.0f;
      if (tmp1 <= 0.0f)
        t = 1.0f, d2 = a11 + 2.0f * b1 + c;
      else if (b1 >= 0.0f)
        t = 0.0f, d2 = c;
      else
        t = -b1 / a11, d2 = b1 * t + c;
    }
  } else if (t < 0.0f) {  // region 6
    const float tmp0 = a01 + b1, tmp1 = a00 + b0;
    // Region 2 with the roles of s and t exchanged: the shared corner is s = 1, and t runs along
    // the slanted edge.
    if (tmp1 > tmp0) {
      const float numer = tmp1 - tmp0, denom = a00 - 2.0f * a01 + a11;
      if (numer >= denom)
        t = 1.0f, s = 0.0f, d2 = a11 + 2.0f * b1 + c;
      else
        t = numer / denom, s = 1.0f - t, d2 = interior();
    } else {
      t = 0.0f;
      if (tmp1 <= 0.0f)
        s = 1.0f, d2 = a00 + 2.0f * b0 + c;
      else if (b0 >= 0.0f)
        s = 0.0f, d2 = c;
      else
        s = -b0 / a00, d2 = b0 * s + c;
    }
  } else {  // region 1
    // The nearest point lies on s + t = 1, and numer / denom is its s. With the corners (0,0,0),
    // (4,0,0), (0,4,0) and p = (4,4,0), numer is 16 and denom 32, so s = t = 0.5: the point
    // (2,2,0) with d2 = 8.
    const float numer = a11 + b1 - a01 - b0;
    if (numer <= 0.0f) {
      s = 0.0f, t = 1.0f, d2 = a11 + 2.0f * b1 + c;
    } else {
      const float denom = a00 - 2.0f * a01 + a11;
      if (numer >= denom)
        s = 1.0f, t = 0.0f, d2 = a00 + 2.0f * b0 + c;
      else
        s = numer / denom, t = 1.0f - s, d2 = interior();
    }
  }
  *nearest = triangle[0] + e0 * s + e1 * t;
  return d2;
}

}  // namespace

bool SphereTrianglePush(const BoundingSphere_t* sphere, const D3DXVECTOR4* triangle, D3DXVECTOR4* push) {
  D3DXVECTOR4 nearest;
  const float d2 = NearestPoint(triangle, sphere->centre, &nearest);
  const float r = sphere->radius;
  // Rounding in the quadratic can leave d2 slightly below 0, hence fabs. The negated comparison
  // also turns a d2 that is no number into a miss.
  if (!(std::fabs(d2) < r * r)) return false;
  // A null push asks only whether they touch.
  if (push) {
    // The push runs from the nearest point through the centre and is as long as the penetration:
    // radius 3 at distance 2 gives length 1.
    const D3DXVECTOR4 away = sphere->centre - nearest;
    const float distance = Length3(away);
    if (distance > 0.0f) {
      *push = away / distance * (r - distance);
    } else {
      // A centre on the triangle goes out along the face normal.
      const D3DXVECTOR4 face = Cross3(triangle[1] - triangle[0], triangle[2] - triangle[0]);
      *push = Unit3(face, D3DXVECTOR4(0.0f, 1.0f, 0.0f, 0.0f)) * r;
    }
  }
  return true;
}

bool SphereTrianglesPush(const BoundingSphere_t* sphere, const D3DXVECTOR4* triangles, int count,
                         D3DXVECTOR4* push) {
  D3DXVECTOR4 best(0.0f, 0.0f, 0.0f, 0.0f);
  float bestLength = 0.0f;
  for (int i = 0; i < count; ++i) {
    D3DXVECTOR4 candidate;
    // Triangles are stored as three consecutive corners each, with no sharing between neighbours.
    if (!SphereTrianglePush(sphere, triangles + 3 * i, &candidate)) continue;
    const float length = Length3(candidate);
    if (length > bestLength) {
      bestLength = length;
      best = candidate;
    }
  }
  // Covers an empty list, no touch at all, and touches whose push has no length. push stays
  // unwritten then; otherwise it must not be null.
  if (bestLength == 0.0f) return false;
  *push = best;
  return true;
}

bool TriangleOverlapsBox(const BoundingBox_t* box, const D3DXVECTOR4* triangle) {
  // A corner inside the box settles the answer before any axis is tried. The tests below are still
  // needed for triangles that cross the box with all corners outside.
  for (int k = 0; k < 3; ++k)
    if (PointInBox(&triangle[k], box)) return true;
  // With the box centre as origin, the box covers -radius to +radius on every axis, so one number
  // describes its extent.
  const D3DXVECTOR4 centre = (box->min + box->max) * 0.5f, half = (box->max - box->min) * 0.5f;
  const D3DXVECTOR4 v[3] = {triangle[0] - centre, triangle[1] - centre, triangle[2] - centre};
  const D3DXVECTOR4 f[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
  // The edge x box axis separating axes: each edge crossed with x, y and z in that order.
  for (const D3DXVECTOR4& e : f) {
    const D3DXVECTOR4 axes[3] = {D3DXVECTOR4(0.0f, -e.z, e.y, 0.0f), D3DXVECTOR4(e.z, 0.0f, -e.x, 0.0f),
                                 D3DXVECTOR4(-e.y, e.x, 0.0f, 0.0f)};
    for (const D3DXVECTOR4& axis : axes) {
      const float p0 = Dot3(axis, v[0]), p1 = Dot3(axis, v[1]), p2 = Dot3(axis, v[2]);
      const float radius =
          half.x * std::fabs(axis.x) + half.y * std::fabs(axis.y) + half.z * std::fabs(axis.z);
      // Strict comparisons let shapes that only touch count as overlapping. An edge parallel to a
      // box axis gives a zero cross product; all values are then 0 and nothing is separated.
      if (std::fmin(p0, std::fmin(p1, p2)) > radius || std::fmax(p0, std::fmax(p1, p2)) < -radius)
        return false;
    }
  }
  // The box's own face normals: this compares the triangle's extent with the box on x, y and z.
  for (int i = 0; i < 3; ++i) {
    const float a = Lane(v[0], i), b = Lane(v[1], i), c = Lane(v[2], i), h = Lane(half, i);
    if (std::fmin(a, std::fmin(b, c)) > h || std::fmax(a, std::fmax(b, c)) < -h) return false;
  }
  const D3DXVECTOR4 normal = Cross3(f[0], f[1]);
  const float offset = -Dot3(normal, v[0]);
  D3DXVECTOR4 vmin(0.0f, 0.0f, 0.0f, 0.0f), vmax(0.0f, 0.0f, 0.0f, 0.0f);
  // Picks the box corners lying farthest against the normal (vmin) and farthest along it (vmax),
  // so two corners stand for all eight.
  for (int i = 0; i < 3; ++i) {
    const float h = Lane(half, i);
    Lane(vmin, i) = Lane(normal, i) > 0.0f ? -h : h;
    Lane(vmax, i) = Lane(normal, i) > 0.0f ? h : -h;
  }
  // The box misses the plane when even vmin is in front of it or even vmax is behind. With half
  // (1,1,1), normal (1,1,1) and offset -4, vmin gives -7 and vmax -1, so the box lies wholly
  // behind.
  if (Dot3(normal, vmin) + offset > 0.0f) return false;
  return Dot3(normal, vmax) + offset >= 0.0f;
}
