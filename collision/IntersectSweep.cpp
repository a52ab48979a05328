// IntersectSweep.cpp -- spheres moved along a motion against spheres, triangles and groups of
// mesh triangles.
#include <cmath>

#include "collision/GeomVector.h"
#include "collision/Intersection.h"

namespace {

// The nearest contact a sweep has seen: the centre's travel to it and the normal (a vector that
// the group sweep normalises only at the end).
struct SweepBest_t {
  bool found = false;
  // The start value is about 17320 long, so a contact must be nearer than that to win on length.
  D3DXVECTOR4 travel{10000.0f, 10000.0f, 10000.0f, 10000.0f};
  D3DXVECTOR4 normal{0.0f, 0.0f, 0.0f, 0.0f};

  void Offer(const D3DXVECTOR4& centre, const D3DXVECTOR4& start, const D3DXVECTOR4& normalVector) {
    const D3DXVECTOR4 candidate = centre - start;
    // Strictly shorter, so of equally near contacts the one offered first stays.
    if (LengthSq3(candidate) < LengthSq3(travel)) Take(candidate, normalVector);
  }
  // The back face also wins when its travel points against the best one.
  void OfferBack(const D3DXVECTOR4& centre, const D3DXVECTOR4& start, const D3DXVECTOR4& normalVector) {
    const D3DXVECTOR4 candidate = centre - start;
    // OfferFaces only brings contacts ahead of the start, so once a contact is held, a negative
    // dot product means that one lies behind; the forward contact then replaces it even when it is
    // farther off.
    if (LengthSq3(candidate) < LengthSq3(travel) || Dot3(candidate, travel) < 0.0f)
      Take(candidate, normalVector);
  }
  void Take(const D3DXVECTOR4& candidate, const D3DXVECTOR4& normalVector) {
    found = true;
    travel = candidate;
    normal = normalVector;
  }
};

// The triangle's centroid sphere cannot be reached by the sphere over the motion.
bool OutOfReach(const D3DXVECTOR4* corners, const D3DXVECTOR4& centre, float radius, float reach) {
  const D3DXVECTOR4 g = (corners[0] + corners[1] + corners[2]) * 0.333333f;
  float spread = 0.0f;
  for (int k = 0; k < 3; ++k) spread = std::fmax(spread, Length3(g - corners[k]));
  // With the centroid 10 away, a spread of 2, a reach of 5 and a radius of 1, 10 - 2 - 5 = 3 is
  // above 1 and the triangle is skipped; a reach of 7.5 leaves 0.5 and it is tested.
  return (Length3(g - centre) - spread) - reach > radius;
}

// The sphere from c0 along the unit direction n meeting a corner: the centre at contact.
bool CornerContact(const D3DXVECTOR4& corner, const D3DXVECTOR4& c0, const D3DXVECTOR4& n, float radius,
                   D3DXVECTOR4* centre) {
  const D3DXVECTOR4 toCorner = corner - c0;
  const float tc = Dot3(toCorner, n);
  if (tc < 0.0f) return false;
  const float h = radius * radius + tc * tc - LengthSq3(toCorner);
  if (h < 0.0f) return false;
  *centre = c0 + n * (tc - std::sqrt(h));
  return true;
}

// Both faces of the triangle, moved out and in by the radius along the unit normal n1: the front
// face offers the normal vector `front`, the back face its negation.
void OfferFaces(SweepBest_t& best, const D3DXVECTOR4* corners, const GeomRay_t& ray, float radius,
                const D3DXVECTOR4& n1, const D3DXVECTOR4& front) {
  // The sphere touches a face when its centre lies on that face moved by the radius, so the
  // centre's ray is tested against moved triangles.
  const D3DXVECTOR4 out = n1 * radius;
  const D3DXVECTOR4 raised[3] = {corners[0] + out, corners[1] + out, corners[2] + out};
  GeomContact_t contact;
  if (RayTriangleHit(&contact, &ray, raised)) best.Offer(contact.point, ray.origin, front);
  // Corners 1 and 2 change places because RayTriangleHit accepts only a triangle whose normal
  // faces against the ray.
  const D3DXVECTOR4 lowered[3] = {corners[0] - out, corners[2] - out, corners[1] - out};
  if (RayTriangleHit(&contact, &ray, lowered)) best.OfferBack(contact.point, ray.origin, -front);
}

}  // namespace

bool SweepSphereSphere(GeomContact_t* out, const BoundingSphere_t* moving, const D3DXVECTOR4* motion,
                       const BoundingSphere_t* fixed) {
  const float reach = Length3(*motion);
  if (reach == 0.0f) return false;
  const float combined = moving->radius + fixed->radius;
  const D3DXVECTOR4 between = fixed->centre - moving->centre;
  const float gap = Length3(between) - combined;
  // Squaring loses the sign, so the first condition is needed: an overlap with gap -5 and reach 1
  // would otherwise give 25 > 1 and count as too far apart.
  if (gap >= -0.0001f && gap * gap > reach * reach) return false;
  const D3DXVECTOR4 n = *motion / reach;
  const float along = Dot3(between, n);
  if (along <= 0.0f) return false;
  const float side2 = LengthSq3(between) - along * along;
  if (side2 >= combined * combined) return false;
  const float h = combined * combined - side2;
  if (h < 0.0f) return false;
  // Radii 1 and 2 with centres 10 apart along the motion give along = 10, h = 9 and t = 7, a hit
  // for any reach of 7 or more. For spheres that already overlap t is negative, and the contact is
  // taken where they would first have touched.
  const float t = along - std::sqrt(h);
  if (t > reach) return false;
  const D3DXVECTOR4 centre = moving->centre + n * t;
  out->normal = Unit3(centre - fixed->centre, -n);
  out->point = centre - out->normal * moving->radius;
  return true;
}

bool SweepSphereTriangle(GeomContact_t* out, const D3DXVECTOR4* triangle, const BoundingSphere_t* sphere,
                         const D3DXVECTOR4* motion) {
  const float reach = Length3(*motion);
  if (reach == 0.0f) return false;
  const D3DXVECTOR4& c0 = sphere->centre;
  const float r = sphere->radius;
  if (OutOfReach(triangle, c0, r, reach)) return false;
  const D3DXVECTOR4 n = *motion / reach;
  SweepBest_t best;
  D3DXVECTOR4 centre;
  for (int k = 0; k < 3; ++k)
    if (CornerContact(triangle[k], c0, n, r, &centre))
      best.Offer(centre, c0, Unit3(centre - triangle[k], -n));
  const GeomRay_t ray{c0, n};
  for (int k = 0; k < 3; ++k) {
    // The centre's ray against a cylinder of the sphere's radius stands for the sphere against the
    // edge.
    const GeomCylinder_t edge{triangle[k], triangle[(k + 1) % 3] - triangle[k], r};
    GeomContact_t contact;
    if (RayCylinderHit(&contact, &ray, &edge)) best.Offer(contact.point, c0, contact.normal);
  }
  const D3DXVECTOR4 n1 = Unit3(Cross3(triangle[1] - triangle[0], triangle[2] - triangle[0]), -n);
  OfferFaces(best, triangle, ray, r, n1, n1);
  const float along = Dot3(n, best.travel);
  // The best contact must lie ahead of the start and strictly short of the full motion; one at
  // exactly zero travel or full reach is no hit.
  if (!best.found || !(along > 0.0f && along < reach)) return false;
  out->normal = best.normal;
  out->point = c0 + best.travel - best.normal * r;
  return true;
}

int32_t SweepSphereTriangleGroup(GeomContact_t* out, const SweepGroup_t* group,
                                 const BoundingSphere_t* sphere, const D3DXVECTOR4* motion) {
  const D3DXVECTOR4& c0 = sphere->centre;
  const float r = sphere->radius;
  // Each hit shortens this to the travel found, so a later triangle must be met strictly earlier
  // to replace it. The last index stored is therefore the nearest hit, and the first of equals is
  // kept.
  D3DXVECTOR4 current = *motion;
  int32_t result = -1;
  for (int32_t t = 0; t < group->triangleCount; ++t) {
    const float reach = Length3(current);
    if (reach == 0.0f) break;
    D3DXVECTOR4 corners[3];
    for (int k = 0; k < 3; ++k) {
      const float* p = group->positions[group->triangles[t].m_auCorners[k]];
      corners[k] = D3DXVECTOR4(p[0], p[1], p[2], 1.0f);
    }
    if (OutOfReach(corners, c0, r, reach)) continue;
    const D3DXVECTOR4 n = current / reach;
    SweepBest_t best;
    D3DXVECTOR4 centre;
    for (int k = 0; k < 3; ++k) {
      // A set bit skips the corner. Corner k of triangle t uses bit 3t + k, wrapped at 32: corner
      // 1 of triangle 2 is bit 7.
      if (group->sharedCorners & (1u << ((3 * t + k) & 31))) continue;
      if (CornerContact(corners[k], c0, n, r, &centre)) best.Offer(centre, c0, centre - corners[k]);
    }
    for (int k = 0; k < 3; ++k) {
      if (group->sharedEdges & (1u << ((3 * t + k) & 31))) continue;
      // The side of the cylinder around the edge, without caps.
      const D3DXVECTOR4& start = corners[k];
      const D3DXVECTOR4& end = corners[(k + 1) % 3];
      const D3DXVECTOR4 e = end - start, w = c0 - start;
      const D3DXVECTOR4 m = Cross3(n, e);
      const float m2 = LengthSq3(m);
      if (m2 <= 0.0f) continue;
      const float dist = Dot3(w, m);
      // dist still carries the length of m, so both sides are compared multiplied by m2, which
      // saves a square root and a division.
      if (r * r * m2 < dist * dist) continue;
      const D3DXVECTOR4 across = Unit3(Cross3(m, e), n);
      const float along =
          -Dot3(Cross3(w, e), m) / m2 - std::fabs(std::sqrt(r * r - dist * dist / m2) / Dot3(across, n));
      centre = c0 + n * along;
      // f is the position along the edge times its squared length. For an edge of length 4 and a
      // centre level with 1 along it, f = 4 and f / 16 = 0.25, the fraction used to find the
      // nearest point.
      const float f = Dot3(centre - start, e);
      if (f < 0.0f || Dot3(centre - end, e) > 0.0f) continue;
      const D3DXVECTOR4 nearest = start + e * (f / LengthSq3(e));
      best.Offer(centre, c0, centre - nearest);
    }
    const D3DXVECTOR4 normal = Cross3(corners[1] - corners[0], corners[2] - corners[0]);
    // The unit normal is needed to move the faces by exactly the radius; the raw one goes in as
    // the contact normal, since the winner is normalised before it is written.
    OfferFaces(best, corners, GeomRay_t{c0, n}, r, Unit3(normal, -n), normal);
    const float along = Dot3(n, best.travel);
    if (!best.found || !(along > 0.0f && along < reach)) continue;
    result = t;
    out->normal = Unit3(best.normal, -n);
    out->point = c0 + best.travel - out->normal * r;
    current = best.travel;
  }
  return result;
}
