// IntersectRay.cpp -- rays and segments against spheres, boxes, triangles and cylinders.
#include <cmath>

#include "collision/GeomVector.h"
#include "collision/Intersection.h"

bool GeomRay_t::Set(const D3DXVECTOR4& from, const D3DXVECTOR4& towards) {
  origin = from;
  const float length = std::sqrt(LengthSq3(towards));
  // The negated test also catches NaN, which length <= 0 would let through. Lanes big enough to
  // overflow the squared sum give an infinite length and are refused as well.
  if (!(length > 0.0f) || !std::isfinite(length)) {
    direction = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
    return false;
  }
  // With w at 0, moving along the ray keeps the origin's w.
  direction = D3DXVECTOR4(towards.x / length, towards.y / length, towards.z / length, 0.0f);
  return true;
}

float RaySphereDistance(const BoundingSphere_t* sphere, const GeomRay_t* ray) {
  const D3DXVECTOR4 toCentre = sphere->centre - ray->origin;
  const float r2 = sphere->radius * sphere->radius;
  const float distance2 = LengthSq3(toCentre);
  if (distance2 < r2) return 0.0f;
  const float tc = Dot3(ray->direction, toCentre);
  if (tc < 0.0f) return -1.0f;
  // The bracket is the squared distance from the centre to the ray's line, so h is the squared
  // half-chord. A sphere of radius 2 centred 10 straight ahead gives tc = 10, h = 4 - (100 - 100)
  // = 4 and a result of 10 - 2 = 8.
  const float h = r2 - (distance2 - tc * tc);
  if (h < 0.0f) return -1.0f;
  return tc - std::sqrt(h);
}

bool RaySphereHit(GeomContact_t* out, const BoundingSphere_t* sphere, const GeomRay_t* ray) {
  if (LengthSq3(ray->direction) == 0.0f) return false;
  const D3DXVECTOR4 toCentre = sphere->centre - ray->origin;
  const float tc = Dot3(ray->direction, toCentre);
  if (tc < 0.0f) return false;
  const float h = sphere->radius * sphere->radius - (LengthSq3(toCentre) - tc * tc);
  if (h < 0.0f) return false;
  const float t = tc - std::sqrt(h);
  out->point = ray->origin + ray->direction * t;
  out->normal = Unit3(out->point - sphere->centre, -ray->direction);
  return true;
}

// Each axis on which the origin is out of range offers one face plane, and the ray can enter only
// through the plane it reaches last. For a box from 0 to 10, origin (-3, -2, 5) and direction
// (0.6, 0.8, 0), t is 5, 2.5 and -1: x is chosen, y there is -2 + 5 * 0.8 = 2, and the hit is (0,
// 2, 5) with normal (-1, 0, 0).
bool RayBoxHit(GeomContact_t* out, const GeomRay_t* ray, const BoundingBox_t* box) {
  enum Side_t { LOW, HIGH, MIDDLE };
  Side_t side[3];
  float candidate[3] = {};
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    const float o = Lane(ray->origin, i);
    if (o < Lane(box->min, i)) {
      side[i] = LOW, candidate[i] = Lane(box->min, i), inside = false;
    } else if (o > Lane(box->max, i)) {
      side[i] = HIGH, candidate[i] = Lane(box->max, i), inside = false;
    } else {
      side[i] = MIDDLE;
    }
  }
  if (inside) {
    out->point = ray->origin;
    out->normal = -ray->direction;
    return true;
  }
  float t[3];
  for (int i = 0; i < 3; ++i) {
    const float d = Lane(ray->direction, i);
    t[i] = side[i] != MIDDLE && d != 0.0f ? (candidate[i] - Lane(ray->origin, i)) / d : -1.0f;
  }
  int chosen = 0;
  for (int i = 1; i < 3; ++i)
    if (t[i] > t[chosen]) chosen = i;
  if (t[chosen] < 0.0f) return false;
  D3DXVECTOR4 point(0.0f, 0.0f, 0.0f, 1.0f);
  for (int i = 0; i < 3; ++i) {
    if (i == chosen) {
      Lane(point, i) = candidate[i];
      continue;
    }
    const float coordinate = Lane(ray->origin, i) + t[chosen] * Lane(ray->direction, i);
    // This also turns away a ray that runs parallel to, or away from, a range its origin lies
    // outside.
    if (coordinate < Lane(box->min, i) || coordinate > Lane(box->max, i)) return false;
    Lane(point, i) = coordinate;
  }
  out->point = point;
  out->normal = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  Lane(out->normal, chosen) = side[chosen] == HIGH ? 1.0f : -1.0f;
  return true;
}

bool RayTriangleHit(GeomContact_t* out, const GeomRay_t* ray, const D3DXVECTOR4* triangle) {
  const D3DXVECTOR4 e1 = triangle[1] - triangle[0], e2 = triangle[2] - triangle[0];
  const D3DXVECTOR4 p = Cross3(ray->direction, e2);
  const float det = Dot3(e1, p);
  // det is the direction dotted with -(e1 x e2), so only rays running against that normal pass.
  // For a unit direction it is at most twice the triangle's area, so triangles of area below
  // 0.0005 are dropped along with near-parallel rays.
  if (det < 0.001f) return false;
  const D3DXVECTOR4 s = ray->origin - triangle[0];
  const float u = Dot3(s, p);
  // u and v are barycentric coordinates still multiplied by det, hence the bounds 0 and det; the
  // division waits until the ray is known to pass through the triangle.
  if (u < 0.0f || u > det) return false;
  const D3DXVECTOR4 q = Cross3(s, e1);
  const float v = Dot3(ray->direction, q);
  if (v < 0.0f || u + v > det) return false;
  const float t = Dot3(e2, q) / det;
  if (t <= 0.0f) return false;
  out->point = ray->origin + ray->direction * t;
  out->normal = Unit3(Cross3(e1, e2), D3DXVECTOR4(0.0f, 1.0f, 0.0f, 0.0f));
  return true;
}

bool SegmentTriangleHit(GeomContact_t* out, const D3DXVECTOR4* p0, const D3DXVECTOR4* p1,
                        const D3DXVECTOR4* triangle, float* fraction) {
  const D3DXVECTOR4 e1 = triangle[1] - triangle[0], e2 = triangle[2] - triangle[0];
  const D3DXVECTOR4 n = Cross3(e1, e2);
  const D3DXVECTOR4 delta = *p1 - *p0;
  const float denom = -Dot3(delta, n);
  // A zero-length segment also stops here, before the division by length.
  if (std::fabs(denom) < 0.001f) return false;
  const float f = Dot3(*p0 - triangle[0], n) / denom;
  // The slack shows at the far end only: an f just below 0 is refused later by t <= 0, while one
  // just above 1 passes, so the fraction written can slightly exceed 1.
  if (f < -0.001f || f > 1.001f) return false;
  const float length = Length3(delta);
  const D3DXVECTOR4 d = delta / length;
  const D3DXVECTOR4 p = Cross3(d, e2);
  float det = Dot3(e1, p);
  D3DXVECTOR4 s = *p0 - triangle[0];
  const bool back = det < 0.0f;
  // Seen from behind, det is negative. Negating det and s together keeps the ratios u / det, v /
  // det and t, so one set of bounds serves both sides.
  if (back) {
    det = -det;
    s = -s;
  }
  if (det < 0.001f) return false;
  const float u = Dot3(s, p);
  if (u < 0.0f || u > det) return false;
  const D3DXVECTOR4 q = Cross3(s, e1);
  const float v = Dot3(d, q);
  if (v < -0.001f || u + v > det + 0.001f) return false;
  const float t = Dot3(e2, q) / det;
  if (t <= 0.0f) return false;
  out->point = *p0 + d * t;
  const D3DXVECTOR4 normal = Unit3(n, D3DXVECTOR4(0.0f, 1.0f, 0.0f, 0.0f));
  out->normal = back ? -normal : normal;
  if (fraction) *fraction = t / length;
  return true;
}

bool RayCylinderHit(GeomContact_t* out, const GeomRay_t* ray, const GeomCylinder_t* cylinder) {
  const float axisLength = Length3(cylinder->axis);
  if (axisLength == 0.0f || LengthSq3(ray->direction) == 0.0f) return false;
  const D3DXVECTOR4& d = ray->direction;
  const D3DXVECTOR4 x = cylinder->axis / axisLength;
  const D3DXVECTOR4 w = ray->origin - cylinder->base;
  const D3DXVECTOR4 m = Cross3(d, x);
  const float r = cylinder->radius;
  const float mLength = Length3(m);
  // A ray parallel to the axis can meet only a cap, and only from beyond that end heading inwards;
  // one starting between the ends reports no hit.
  if (mLength == 0.0f) {
    const float a = Dot3(w, x);
    const D3DXVECTOR4 offset = w - x * a;
    const float along = Dot3(d, x);
    const bool belowBase = a < 0.0f && along > 0.0f, beyondTop = a > axisLength && along < 0.0f;
    if (LengthSq3(offset) > r * r || !(belowBase || beyondTop)) return false;
    out->point = (belowBase ? cylinder->base : cylinder->base + cylinder->axis) + offset;
    out->normal = -d;
    return true;
  }
  const D3DXVECTOR4 n = m / mLength;
  const float dist = Dot3(n, w);
  if (std::fabs(dist) >= r) return false;
  const D3DXVECTOR4 k = Unit3(Cross3(n, x), n);
  // The first term reaches the closest approach to the axis, the second steps back half a chord.
  // For radius 1 around the z axis, a ray from (-3, 0, 2) along +x gives 3 - 1 = 2 and enters at x
  // = -1.
  const float t = -Dot3(Cross3(w, x), n) / mLength - std::fabs(std::sqrt(r * r - dist * dist) / Dot3(k, d));
  const D3DXVECTOR4 point = ray->origin + d * t;
  const float s = Dot3(point - cylinder->base, x);
  D3DXVECTOR4 capCentre, capNormal;
  if (s < 0.0f) {
    capCentre = cylinder->base;
    capNormal = -x;
  } else if (Dot3(point - (cylinder->base + cylinder->axis), x) <= 0.0f) {
    out->point = point;
    out->normal = Unit3(point - (cylinder->base + x * s), n);
    return true;
  } else {
    capCentre = cylinder->base + cylinder->axis;
    capNormal = x;
  }
  const float along = Dot3(d, x);
  if (along == 0.0f) return false;
  const float t2 = Dot3(capCentre - ray->origin, x) / along;
  const D3DXVECTOR4 point2 = ray->origin + d * t2;
  // A ray heading away from this cap crosses its plane before entering the infinite cylinder, so
  // it is outside the radius there and fails without a separate direction test.
  if (LengthSq3(point2 - capCentre) >= r * r) return false;
  out->point = point2;
  out->normal = capNormal;
  return true;
}
