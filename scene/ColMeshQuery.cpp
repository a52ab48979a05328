// ColMeshQuery.cpp -- the four tree queries of collision meshes: a shared walk that rejects nodes
// by their bounds planes or spheres, follows the side of each splitting plane that the query
// lies on and always visits the middle subtree, and per query the test of a node's run.
#include <cmath>

#include "collision/GeomVector.h"
#include "scene/ColMesh.h"
#include "scene/ColProfile.h"

namespace {

// PointSide alone uses this tolerance, so it shapes the segment and box queries; the sphere and
// sweep queries compare plane distances with their radius instead.
constexpr float kOnPlane = 0.0001f;

// The values are compared for equality and are not combined as bits; CombineSides turns any two
// that differ, even on and front, into SIDES_MIXED, which then sticks.
enum Sides_t { SIDES_BACK = 1, SIDES_FRONT = 2, SIDES_ON = 4, SIDES_MIXED = 8 };

float PlaneDistance(const D3DXVECTOR4& plane, const D3DXVECTOR4& p) { return Dot3(plane, p) + plane.w; }

// The side of one point, within kOnPlane counting as on the plane; a set of points is all of one
// side or mixed.
int PointSide(const D3DXVECTOR4& plane, const D3DXVECTOR4& p) {
  const float d = PlaneDistance(plane, p);
  if (std::fabs(d) < kOnPlane) return SIDES_ON;
  return d < 0.0f ? SIDES_BACK : SIDES_FRONT;
}

int CombineSides(int a, int b) { return a == b ? a : SIDES_MIXED; }

bool IsLeaf(const ColMeshNode_t& node) { return !node.front && !node.back && !node.middle; }

// The root's first bounds plane being set tells that the part's nodes carry bounds planes.
bool UsesBounds(const ColMeshPart_t& part) {
  // Reads node 0 unchecked, so the part must have at least one node; VisitParts skips empty parts
  // before it asks.
  const D3DXVECTOR4& b = part.nodes[0].bounds[0];
  return b.x != 0.0f || b.y != 0.0f || b.z != 0.0f || b.w != 0.0f;
}

D3DXVECTOR4 Corner(const ColMeshPart_t& part, uint16_t index) {
  const float* v = part.vertices[index];
  return D3DXVECTOR4(v[0], v[1], v[2], 1.0f);
}

void Corners(const ColMeshPart_t& part, const ColMeshTriangle_t& t, D3DXVECTOR4* out) {
  out[0] = Corner(part, t.m_uA);
  out[1] = Corner(part, t.m_uB);
  out[2] = Corner(part, t.m_uC);
}

// The stored value is the length minus one, so 0 means one triangle and a null first is what marks
// an empty run.
uint32_t RunLength(const ColMeshNode_t& node) { return node.first ? node.first->m_uLast + 1u : 0u; }

uint16_t TriangleIndex(const ColMesh_t& mesh, const ColMeshTriangle_t* t) {
  // The index counts from the start of the mesh's joined array, not the part's, and becomes
  // kColMeshNoTriangle when it falls outside the range below that marker.
  const ptrdiff_t index = t - mesh.triangles;
  return index >= 0 && index < kColMeshNoTriangle ? static_cast<uint16_t>(index) : kColMeshNoTriangle;
}

// The walk over one part's tree. Trees were checked at load, so the recursion is bounded.
template <typename Query_t>
bool Visit(Query_t& q, const ColMeshPart_t& part, const ColMeshNode_t* node, bool bounds) {
  // A rejection drops the whole subtree, so a node's sphere and bounds planes must enclose the
  // triangles of everything below it, the middle subtree included.
  if (!node || q.Done() || q.Reject(*node, bounds)) return false;
  if (IsLeaf(*node)) return q.TestRun(part, *node);
  bool found = false;
  // A query wholly on one side skips the node's own run, so that run must hold only triangles
  // lying on the splitting plane. Triangles that neither side can claim belong in the middle
  // subtree, which is visited whatever the case.
  switch (q.Classify(node->plane)) {
    case SIDES_BACK:
      found = Visit(q, part, node->back, bounds);
      break;
    case SIDES_FRONT:
      found = Visit(q, part, node->front, bounds);
      break;
    case SIDES_ON:
      found = q.TestRun(part, *node);
      break;
    default:
      found = q.TestRun(part, *node);
      // The |= keeps both sides visited even after a hit, because a later subtree may hold a
      // nearer contact or a longer push.
      found |= Visit(q, part, node->back, bounds);
      found |= Visit(q, part, node->front, bounds);
      break;
  }
  found |= Visit(q, part, node->middle, bounds);
  return found;
}

template <typename Query_t>
bool VisitParts(Query_t& q, const ColMesh_t& mesh, uint32_t partMask, bool boundsPlanes) {
  bool found = false;
  for (int index = 0; index < kColMeshPartCount; ++index) {
    const ColMeshPart_t* part = mesh.parts[index];
    // Bit i of the mask selects part i, so 0x5 walks parts 0 and 2. The same query object goes
    // through all of them, and a hit in one part shortens the search in the next.
    if (!(partMask & (1u << index)) || !part || part->nodeCount == 0) continue;
    found |= Visit(q, *part, &part->nodes[0], boundsPlanes && UsesBounds(*part));
  }
  return found;
}

struct RayQuery_t {
  const ColMesh_t& mesh;
  GeomRay_t ray;
  D3DXVECTOR4 end;  // shortened to each accepted hit
  ColMeshCandidate_t* candidate;
  bool found = false;
  float best = kColMeshRayLength;

  bool Done() const { return false; }
  // Until its first hit the segment is 1000 units long, and a long slanted segment lies wholly in
  // front of none of the planes of most boxes it passes far from; the node sphere, which encloses
  // the same triangles, still rejects those, so it is tested in parts with bounds planes too.
  bool Reject(const ColMeshNode_t& node, bool bounds) const {
    // The bounds planes face outwards: a segment with both ends in front of one of them cannot
    // enter the volume. Since end moves in with each hit, this also drops nodes beyond the nearest
    // hit so far.
    if (bounds)
      for (const D3DXVECTOR4& plane : node.bounds)
        if (PlaneDistance(plane, ray.origin) > 0.0f && PlaneDistance(plane, end) > 0.0f) return true;
    // -1 is taken as a miss. The ray itself is never shortened, so this test does not drop nodes
    // that lie past an accepted hit.
    return RaySphereDistance(&node.sphere, &ray) == -1.0f;
  }
  int Classify(const D3DXVECTOR4& plane) const {
    return CombineSides(PointSide(plane, ray.origin), PointSide(plane, end));
  }
  bool TestRun(const ColMeshPart_t& part, const ColMeshNode_t& node) {
    bool hit = false;
    for (uint32_t i = 0, n = RunLength(node); i < n; ++i) {
      D3DXVECTOR4 corners[3];
      Corners(part, node.first[i], corners);
      GeomContact_t contact;
      if (!SegmentTriangleHit(&contact, &ray.origin, &end, corners, nullptr)) continue;
      const float distance = Length3(contact.point - ray.origin);
      // The first hit may lie exactly at the full length, but later ones must be strictly nearer,
      // so the first of two equal hits stays. Written as negations, the comparisons also turn away
      // a NaN distance.
      if (found ? !(distance < best) : !(distance <= best)) continue;
      found = hit = true;
      best = distance;
      end = contact.point;
      *candidate = {contact.point, contact.normal, TriangleIndex(mesh, &node.first[i])};
    }
    return hit;
  }
};

D3DXVECTOR4 MovePoint(const D3DXVECTOR4& p, const D3DXMATRIX& m) {
  // Setting w to 1 makes the matrix's translation apply; the result is not divided by its w.
  const D3DXVECTOR4 in(p.x, p.y, p.z, 1.0f);
  D3DXVECTOR4 out;
  D3DXVec4Transform(&out, &in, &m);
  return out;
}

// The box in its own frame; for a turned box the matrices between that frame and the mesh's
// (null for a box given in the mesh's frame).
struct BoxQuery_t {
  const BoundingBox_t& box;
  const D3DXMATRIX* toBox;
  BoundingSphere_t sphere;  // around the box, in the mesh's frame
  D3DXVECTOR4 corners[8];   // in the mesh's frame
  bool found = false;

  BoxQuery_t(const BoundingBox_t& b, const D3DXMATRIX* toMesh, const D3DXMATRIX* toBoxFrame)
      : box(b), toBox(toBoxFrame) {
    const D3DXVECTOR4 centre = (b.min + b.max) * 0.5f;
    float radius = Length3(b.max - b.min) * 0.5f;
    // The scale is taken from the matrix's first row alone, which holds when all three axes scale
    // alike: a row of (2, 0, 0) turns a radius of 5 into 10.
    if (toMesh)
      radius *= Length3(D3DXVECTOR4(toMesh->m[0][0], toMesh->m[0][1], toMesh->m[0][2], 0.0f));
    sphere = BoundingSphere_t(toMesh ? MovePoint(centre, *toMesh) : centre, radius);
    for (int k = 0; k < 8; ++k) {
      // The bits of k choose max or min for x, y and z: k = 5 gives max.x, min.y, max.z.
      corners[k] = D3DXVECTOR4((k & 1) ? b.max.x : b.min.x, (k & 2) ? b.max.y : b.min.y,
                               (k & 4) ? b.max.z : b.min.z, 1.0f);
      if (toMesh) corners[k] = MovePoint(corners[k], *toMesh);
    }
  }
  bool Done() const { return found; }
  bool Reject(const ColMeshNode_t& node, bool) const {
    GeomContact_t contact;
    return !SpheresOverlap(&contact, &sphere, &node.sphere);
  }
  int Classify(const D3DXVECTOR4& plane) const {
    int sides = PointSide(plane, corners[0]);
    for (int k = 1; k < 8; ++k) sides = CombineSides(sides, PointSide(plane, corners[k]));
    return sides;
  }
  bool TestRun(const ColMeshPart_t& part, const ColMeshNode_t& node) {
    for (uint32_t i = 0, n = RunLength(node); i < n && !found; ++i) {
      D3DXVECTOR4 tri[3];
      Corners(part, node.first[i], tri);
      // The walk runs in the mesh's frame, but the overlap test needs an axis-aligned box, so the
      // triangle is moved into the box's frame rather than the box into the mesh's.
      if (toBox)
        for (D3DXVECTOR4& corner : tri) corner = MovePoint(corner, *toBox);
      found = TriangleOverlapsBox(&box, tri);
    }
    return found;
  }
};
struct SphereQuery_t {
  const BoundingSphere_t& sphere;
  bool wantPush;
  bool found = false;
  D3DXVECTOR4 push{0.0f, 0.0f, 0.0f, 0.0f};
  float longest = 0.0f;

  // A plain overlap test ends at the first touch; with a push wanted, the walk goes on through
  // every node it cannot reject, to find the longest push.
  bool Done() const { return found && !wantPush; }
  bool Reject(const ColMeshNode_t& node, bool bounds) const {
    if (!bounds) return Length3(sphere.centre - node.sphere.centre) > sphere.radius + node.sphere.radius;
    for (const D3DXVECTOR4& plane : node.bounds)
      if (PlaneDistance(plane, sphere.centre) > sphere.radius) return true;
    return false;
  }
  int Classify(const D3DXVECTOR4& plane) const {
    const float d = PlaneDistance(plane, sphere.centre);
    // SIDES_ON is never returned: a sphere reaching the plane is mixed, which tests the node's run
    // and both sides.
    if (std::fabs(d) < sphere.radius) return SIDES_MIXED;
    return d < 0.0f ? SIDES_BACK : SIDES_FRONT;
  }
  bool TestRun(const ColMeshPart_t& part, const ColMeshNode_t& node) {
    const uint32_t n = RunLength(node);
    bool touched = false;
    for (uint32_t i = 0; i < n && !Done(); i += 4) {
      D3DXVECTOR4 tris[12];
      // Triangles go in batches of up to four, so a run of 6 is tested as 4 and then 2.
      const int count = n - i < 4 ? static_cast<int>(n - i) : 4;
      for (int t = 0; t < count; ++t) Corners(part, node.first[i + t], tris + 3 * t);
      if (!wantPush) {
        for (int t = 0; t < count && !found; ++t) found = SphereTrianglePush(&sphere, tris + 3 * t, nullptr);
        touched |= found;
        continue;
      }
      D3DXVECTOR4 candidate;
      if (!SphereTrianglesPush(&sphere, tris, count, &candidate)) continue;
      touched = true;
      const float length = Length3(candidate);
      // Only the longest single push is kept, not a sum. With a push wanted, found is set here
      // alone, so a push of length zero does not count as a hit.
      if (length > longest) {
        longest = length;
        push = candidate;
        found = true;
      }
    }
    return touched;
  }
};

struct SweepQuery_t {
  const ColMesh_t& mesh;
  BoundingSphere_t sphere;
  D3DXVECTOR4 motion;  // shortened to each accepted contact
  ColMeshCandidate_t* candidate;
  bool found = false;

  D3DXVECTOR4 End() const { return sphere.centre + motion; }
  bool Done() const { return false; }
  bool Reject(const ColMeshNode_t& node, bool bounds) const {
    if (!bounds) {
      // The gap between the two surfaces, whatever the direction of motion: centres 10 apart with
      // radii 3 and 2 leave 5, so a motion of 4 is rejected and one of 6 is not. A negative gap
      // means they already overlap.
      const float gap = Length3(sphere.centre - node.sphere.centre) - node.sphere.radius - sphere.radius;
      return gap >= 0.0f && gap > Length3(motion);
    }
    const D3DXVECTOR4 end = End();
    for (const D3DXVECTOR4& plane : node.bounds)
      if (PlaneDistance(plane, sphere.centre) > sphere.radius && PlaneDistance(plane, end) > sphere.radius)
        return true;
    return false;
  }
  int Classify(const D3DXVECTOR4& plane) const {
    const float d0 = PlaneDistance(plane, sphere.centre), d1 = PlaneDistance(plane, End());
    // Distance to a plane changes linearly along the path, so checking both ends is enough: if
    // they lie on the same side and at least a radius away, so does everything between.
    if ((d0 < 0.0f) != (d1 < 0.0f) || std::fabs(d0) < sphere.radius || std::fabs(d1) < sphere.radius)
      return SIDES_MIXED;
    return d0 < 0.0f ? SIDES_BACK : SIDES_FRONT;
  }
  // Whether the path of the centre passes within the radius of the sphere.
  bool PathTouches(const BoundingSphere_t& target, float radius) const {
    const float length2 = LengthSq3(motion);
    // Finds the point of the path nearest the target, clamped to its ends. For motion (10, 0, 0)
    // and a target offset of (4, 3, 0), t is 0.4 and the squared distance 9, so a radius of 3 just
    // touches. The zero check matters because an accepted contact can shorten the motion to
    // nothing.
    float t = length2 > 0.0f ? Dot3(target.centre - sphere.centre, motion) / length2 : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return LengthSq3(sphere.centre + motion * t - target.centre) <= radius * radius;
  }
  bool TestRun(const ColMeshPart_t& part, const ColMeshNode_t& node) {
    const uint32_t n = RunLength(node);
    bool hit = false;
    for (uint32_t g = 0; g * kColMeshGroupSize < n; ++g) {
      const ColMeshGroup_t& group = node.groups[g];
      if (!PathTouches(group.sphere, group.sphere.radius + sphere.radius)) continue;
      const ColMeshTriangle_t* first = node.first + g * kColMeshGroupSize;
      const uint32_t left = n - g * kColMeshGroupSize;
      // The last group may be short: a run of 20 gives groups of 8, 8 and 4. The cast below relies
      // on SweepTriangle_t having the layout of ColMeshTriangle_t.
      const SweepGroup_t sweep{group.sharedCorners, group.sharedEdges, part.vertices,
                               static_cast<int32_t>(left < kColMeshGroupSize ? left : kColMeshGroupSize),
                               reinterpret_cast<const SweepTriangle_t*>(first)};
      GeomContact_t contact;
      const int32_t t = SweepSphereTriangleGroup(&contact, &sweep, &sphere, &motion);
      if (t < 0) continue;
      found = hit = true;
      *candidate = {contact.point, contact.normal, TriangleIndex(mesh, first + t)};
      // The motion now ends where the sphere rests against the contact: from the origin with
      // radius 1, a contact at (5, 0, 0) with normal (-1, 0, 0) leaves (4, 0, 0). No distances are
      // compared here; a later contact replaces this one because it was found along the shortened
      // motion.
      motion = contact.point + contact.normal * sphere.radius - sphere.centre;
    }
    return hit;
  }
};

}  // namespace

bool ColMeshRayCast(ColMeshCandidate_t* candidate, const GeomRay_t* ray, const ColMesh_t* mesh,
                    uint32_t partMask) {
  // A zero direction has no segment to test. As with any miss, the candidate is then left
  // unwritten.
  if (LengthSq3(ray->direction) == 0.0f) return false;
  // The direction should be of unit length, since best starts at kColMeshRayLength and would
  // otherwise disagree with the distance to end.
  RayQuery_t q{*mesh, *ray, ray->origin + ray->direction * kColMeshRayLength, candidate};
  VisitParts(q, *mesh, partMask, true);
  return q.found;
}

bool ColMeshSweepSphere(ColMeshCandidate_t* candidate, const BoundingSphere_t* sphere,
                        const D3DXVECTOR4* motion, const ColMesh_t* mesh, uint32_t partMask) {
  ColProfileScope_c profile;
  if (LengthSq3(*motion) == 0.0f) return false;
  SweepQuery_t q{*mesh, *sphere, *motion, candidate};
  VisitParts(q, *mesh, partMask, true);
  return q.found;
}

bool ColMeshTestBox(const BoundingBox_t* box, const ColMesh_t* mesh, uint32_t partMask) {
  // Null matrices mean that the box is already in the mesh's frame.
  BoxQuery_t q(*box, nullptr, nullptr);
  VisitParts(q, *mesh, partMask, false);
  return q.found;
}

bool ColMeshTestTurnedBox(const BoundingBox_t* box, const D3DXMATRIX* toMesh, const D3DXMATRIX* toBox,
                          const ColMesh_t* mesh, uint32_t partMask) {
  // The two matrices must be inverses of each other: toMesh places the sphere and corners that
  // steer the walk, toBox moves the triangles for the final test.
  BoxQuery_t q(*box, toMesh, toBox);
  VisitParts(q, *mesh, partMask, false);
  return q.found;
}

bool ColMeshTestSphere(const BoundingSphere_t* sphere, const ColMesh_t* mesh, uint32_t partMask,
                       D3DXVECTOR4* push) {
  // Passing null for push selects the cheaper yes-or-no search; otherwise push is written only
  // when the result is true.
  SphereQuery_t q{*sphere, push != nullptr};
  VisitParts(q, *mesh, partMask, true);
  if (!q.found) return false;
  if (push) *push = q.push;
  return true;
}
