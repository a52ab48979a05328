// PlaneGeometry.cpp -- the Graham scan of a convex hull in the plane and the line through two points.
#include "collision/PlaneGeometry.h"

#include <cmath>

namespace {

// Builds hulls and measures distances to lines using signed cross products in x and y. The hull
// code moves the lowest point to the front, sorts the rest by angle about it, then walks them in
// that order and drops points where the outline turns clockwise. All of this happens inside the
// caller's output array, which must not overlap the input. A line has to be set from two points
// before distances are taken from it.
float Cross(const D3DXVECTOR4& u, const D3DXVECTOR4& v) { return u.x * v.y - u.y * v.x; }

}  // namespace

void ConvexHull2D(ConvexHull2D_t* hull, const D3DXVECTOR4* points, int32_t n) {
  D3DXVECTOR4* out = hull->points;
  if (n < 3) {
    hull->count = n > 0 ? n : 0;
    for (int32_t i = 0; i < n; ++i) {
      out[i] = points[i];
      out[i].z = 0.0f;
    }
    return;
  }
  int32_t pivot = 0;
  for (int32_t i = 1; i < n; ++i)
    if (points[i].y < points[pivot].y || (points[i].y == points[pivot].y && points[i].x < points[pivot].x))
      pivot = i;
  out[0] = points[pivot];
  for (int32_t i = 0, k = 1; i < n; ++i)
    if (i != pivot) out[k++] = points[i];

  // Stable insertion sort by the angle about the pivot: points on one ray keep their input order.
  const D3DXVECTOR4 origin = out[0];
  // No point lies below the pivot, so the angles span less than half a turn and the sign of the
  // cross product alone orders them.
  for (int32_t i = 2; i < n; ++i) {
    D3DXVECTOR4 element = out[i];
    int32_t j = i;
    while (j > 1 && Cross(out[j - 1] - origin, element - origin) < 0.0f) {
      out[j] = out[j - 1];
      --j;
    }
    out[j] = element;
  }

  int32_t count = 3;
  // The step i = n wraps to out[0] and closes the outline. count never exceeds i before the write,
  // so no unread point is overwritten.
  for (int32_t i = 3; i <= n; ++i) {
    out[count++] = out[i % n];
    while (count > 3) {
      const D3DXVECTOR4& a = out[count - 3];
      const D3DXVECTOR4& b = out[count - 2];
      const D3DXVECTOR4& c = out[count - 1];
      float cross = Cross(b - a, c - b);
      if (cross >= 0.0f && (std::fabs(cross) >= 0.001f || c.x - b.x <= b.x - a.x)) break;
      out[count - 2] = out[count - 1];
      --count;
    }
  }
  hull->count = count;
  for (int32_t i = 0; i < count; ++i) out[i].z = 0.0f;
}

Line2D_t Line2D_t::FromPoints(const D3DXVECTOR4& p1, const D3DXVECTOR4& p2) {
  // Points (0,1) and (4,1) give a = 0, b = -4, c = 4, that is y = 1. The point (2,3) is then |-12
  // + 4| / 4 = 2 away.
  a = p2.y - p1.y;
  b = p1.x - p2.x;
  c = p2.x * p1.y - p1.x * p2.y;
  return *this;
}

float Line2D_t::Distance(const D3DXVECTOR4& point) const {
  double numerator = std::fabs(static_cast<double>(a) * point.x + static_cast<double>(b) * point.y + c);
  float length = std::sqrt(a * a + b * b);
  if (length == 0.0f) return 0.0f;
  return static_cast<float>(numerator / length);
}
