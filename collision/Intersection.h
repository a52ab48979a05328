// Intersection.h -- the exact tests that run once coarse bounds have passed: rays and segments
// against spheres, boxes, triangles and cylinders; swept spheres against spheres, triangles and
// groups of mesh triangles; spheres pushed out of triangles; triangles against boxes; rays and
// segments clipped to a rectangle or a box.
//
// Vectors are four floats of which x, y and z carry meaning (BoundingVolumes.h). A triangle is
// three vectors a, b, c; its front is the side N = (b - a) x (c - a) points to. Rays are unbounded
// unless a routine says otherwise; where t is a distance the direction must be of unit length.
// Out records are written only on a hit. Zero motions, segments and directions hit nothing.
// Leaves over caller-owned records: no allocation, no state; any thread.
#pragma once
#include <cstdint>

#include "collision/BoundingVolumes.h"

struct alignas(16) GeomRay_t {
  D3DXVECTOR4 origin;
  D3DXVECTOR4 direction;

  // The origin, and the direction scaled to length 1 (on x, y and z; w 0); false, the direction
  // left zero, when it has no length or is no number.
  bool Set(const D3DXVECTOR4& from, const D3DXVECTOR4& towards);
};

// A cylinder from its base centre along its axis (whose length is the cylinder's).
struct alignas(16) GeomCylinder_t {
  D3DXVECTOR4 base;
  D3DXVECTOR4 axis;
  float radius;
};

// A triangle of a sweep group: three vertex indices and two bytes the sweep does not read.
struct SweepTriangle_t {
  uint16_t m_auCorners[3];
  uint16_t m_uUnused;
};

// Up to 8 triangles of one mesh node swept at once. Bit 3t + k (modulo 32) of sharedCorners keeps
// corner k (a, b, c) of triangle t from being tested, of sharedEdges edge k (a-b, b-c, c-a).
struct SweepGroup_t {
  uint32_t sharedCorners;
  uint32_t sharedEdges;
  const float (*positions)[3];
  int32_t triangleCount;
  const SweepTriangle_t* triangles;
};

// 0 when the origin is strictly inside, -1 when the ray misses or the sphere is behind, else the
// distance to the entry point.
float RaySphereDistance(const BoundingSphere_t* sphere, const GeomRay_t* ray);
// The entry point and outward normal. No upper bound on t, and an origin inside gets the point
// behind it: callers keep what lies on their segment.
bool RaySphereHit(GeomContact_t* out, const BoundingSphere_t* sphere, const GeomRay_t* ray);
// The first touch of the moving sphere along the motion (t = |motion| still touches; spheres that
// already overlap report t <= 0): the touching point on the moving sphere and the normal from the
// fixed one.
bool SweepSphereSphere(GeomContact_t* out, const BoundingSphere_t* moving, const D3DXVECTOR4* motion,
                       const BoundingSphere_t* fixed);
// The entry point and face normal; from inside the origin and -direction. Ties of the entry value
// go to the lower axis.
bool RayBoxHit(GeomContact_t* out, const GeomRay_t* ray, const BoundingBox_t* box);
// Front faces only (det >= 0.001), t > 0, no far limit; the direction need not be unit.
bool RayTriangleHit(GeomContact_t* out, const GeomRay_t* ray, const D3DXVECTOR4* triangle);
// Both faces, the normal turned towards p0; the plane crossing may lie up to 0.001 of the
// segment beyond either end. The fraction is the hit's distance from p0 over |p1 - p0|.
bool SegmentTriangleHit(GeomContact_t* out, const D3DXVECTOR4* p0, const D3DXVECTOR4* p1,
                        const D3DXVECTOR4* triangle, float* fraction);
// Whether the sphere touches the triangle (distance strictly below the radius), with the vector
// that moves it out; a centre on the triangle is pushed along the face normal.
bool SphereTrianglePush(const BoundingSphere_t* sphere, const D3DXVECTOR4* triangle, D3DXVECTOR4* push);
// The longest push over count triangles (the first of equal ones); false when it has length 0.
bool SphereTrianglesPush(const BoundingSphere_t* sphere, const D3DXVECTOR4* triangles, int count,
                         D3DXVECTOR4* push);
// Whether the triangle meets the box (separating axes).
bool TriangleOverlapsBox(const BoundingBox_t* box, const D3DXVECTOR4* triangle);
// Whether the box b, taken into a's frame by the matrix (rows 0-2 the images of b's axes, row 3
// its translation), meets the axis-aligned box a (separating axes; boxes that touch meet). A box
// or matrix that is no number meets nothing.
bool TurnedBoxOverlapsBox(const BoundingBox_t* a, const BoundingBox_t* b, const D3DXMATRIX* bToA);
// The first point of the ray's line at the cylinder's radius from its axis, or a cap; t may be
// negative (callers drop contacts behind the origin).
bool RayCylinderHit(GeomContact_t* out, const GeomRay_t* ray, const GeomCylinder_t* cylinder);
// The first touch of the sphere moved by the motion with the triangle, from either side: the
// touching point on the sphere and the normal.
bool SweepSphereTriangle(GeomContact_t* out, const D3DXVECTOR4* triangle, const BoundingSphere_t* sphere,
                         const D3DXVECTOR4* motion);
// The index of the group's triangle touched first (the earlier of equal ones), -1 when none.
int32_t SweepSphereTriangleGroup(GeomContact_t* out, const SweepGroup_t* group,
                                 const BoundingSphere_t* sphere, const D3DXVECTOR4* motion);
// The ray from p0 through p1 (t = 1 at p1) against the rectangle {x0, y0, x1, y1}, with a
// tolerance of 0.01: the entry parameter (written only when above 0) and the exit parameter.
// False when it misses or nothing bounded it (a zero direction).
bool ClipRayRect2D(const float* p0, const float* p1, const float* rect, float* enter, float* exit);
// Narrows [t0, t1] of the segment p0-p1 to the box (tolerance 0.01): 0 when it misses (nothing
// written), else the interval written back and 2 when t0 < t1, 1 when it shrank to a point.
int ClipSegmentBox(const D3DXVECTOR4* boxMin, const D3DXVECTOR4* boxMax, float* t0, float* t1,
                   const D3DXVECTOR4* p0, const D3DXVECTOR4* p1);
