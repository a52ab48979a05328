// BoundingVolumes.h -- bounding spheres, axis-aligned boxes and contacts, and the leaf routines
// that transform, grow and test them.
//
// Every record is 16-byte aligned and made of four-float vectors (x, y, z, w), so each vector
// operation is one SSE operation over all four lanes; only x, y and z carry meaning unless a
// routine says otherwise, and the w lanes carry whatever the operations put there. Matrices are
// D3DX's: row vectors, p' = p.x row0 + p.y row1 + p.z row2 + row3, all four lanes computed and
// nothing divided by w. The routines work on records the caller owns: no allocation, no state,
// no errors; out records are written only when a test reports a hit. Any thread.
#pragma once
#include <cfloat>
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

struct alignas(16) BoundingSphere_t {
  D3DXVECTOR4 centre;
  float radius;

  // Unbounded: every overlap test passes.
  BoundingSphere_t() : centre(0.0f, 0.0f, 0.0f, 0.0f), radius(FLT_MAX) {}
  BoundingSphere_t(const D3DXVECTOR4& c, float r) : centre(c), radius(r) {}
  void Clear() {
    centre = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
    radius = 0.0f;
  }
};

// Empty when max < min on x, y or z. Boxes start from the empty value (FLT_MAX in every lane of
// min, -FLT_MAX in every lane of max), which any point or box grows into.
struct alignas(16) BoundingBox_t {
  D3DXVECTOR4 min;
  D3DXVECTOR4 max;

  BoundingBox_t() : min(FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX), max(-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX) {}
  BoundingBox_t(const D3DXVECTOR4& lo, const D3DXVECTOR4& hi) : min(lo), max(hi) {}
};

// What an overlap test found: a point and a normal of unit length in x, y, z. The w lanes carry
// no meaning.
struct alignas(16) GeomContact_t {
  D3DXVECTOR4 point;
  D3DXVECTOR4 normal;
};

// A point made from three numbers: w = 1.
inline D3DXVECTOR4 GeomPoint(float x, float y, float z) { return D3DXVECTOR4(x, y, z, 1.0f); }

// Sets the empty value.
void BoxSetEmpty(BoundingBox_t* box);
// max < min on x, y or z.
bool BoxIsEmpty(const BoundingBox_t* box);

// Transforms.
// out.centre = in.centre transformed as a point; the radius is kept (not scaled).
void SphereTransform(BoundingSphere_t* out, const BoundingSphere_t* in, const D3DXMATRIX* m);
// As SphereTransform; the radius is scaled by the x, y, z length of the matrix's first row (for
// matrices that carry a uniform scale).
void SphereTransformScaled(BoundingSphere_t* out, const BoundingSphere_t* in, const D3DXMATRIX* m);
// The box around the in box's eight corners (w = 1) transformed as points, each lane put in
// order. Out may be in. An empty in box gives the empty value. Returns out.
BoundingBox_t* BoxTransform(BoundingBox_t* out, const BoundingBox_t* in, const D3DXMATRIX* m);

// Growing and merging.
// min = min(min, (x, y, z, 1)), max = max(max, (x, y, z, 1)), lane by lane.
void BoxAddPoint(BoundingBox_t* box, float x, float y, float z);
// The box grows by centre - radius .. centre + radius in all four lanes; an empty box becomes it.
void BoxAddSphere(BoundingBox_t* box, const BoundingSphere_t* sphere);
// A null or empty other leaves the box as it is; an empty box becomes a copy of other.
void BoxMerge(BoundingBox_t* box, const BoundingBox_t* other);
// min = max = points[0], then grown by points 1 to 7.
void BoxFromPoints(const D3DXVECTOR4* points, BoundingBox_t* out);
// On the axes of the mask (1 x, 2 y, 4 z): min = max(min, other.min), max = min(max, other.max).
// The result may be empty.
void BoxIntersectAxes(BoundingBox_t* box, const BoundingBox_t* other, uint32_t axisMask);

// Tests.
// min <= p <= max on x, y and z (a point on a face is inside).
bool PointInBox(const D3DXVECTOR4* point, const BoundingBox_t* box);
// p < min or p > max on x, y or z (a point on a face is not outside).
bool PointOutsideBox(const D3DXVECTOR4* point, const BoundingBox_t* box);
// Squared distance from the centre strictly above radius squared (a point on the surface is in).
bool PointOutsideSphere(const D3DXVECTOR4* point, const BoundingSphere_t* sphere);
// ra + rb > |ca - cb| (touching spheres do not overlap). On overlap the contact's normal is the
// unit vector from cb towards ca ((1, 0, 0) for coincident centres) and its point lies on b's
// surface along it.
bool SpheresOverlap(GeomContact_t* out, const BoundingSphere_t* a, const BoundingSphere_t* b);
// The vector that moves a out of b: depth = (ra + rb) - |ca - cb| times the direction from cb
// towards ca in all four lanes ((1, 0, 0, 1) when |ca - cb|^2 <= 0.0001). False, out untouched,
// when depth <= -0.02: spheres less than 0.02 apart still count as touching, and get a short
// vector pointing from a towards b.
bool SpherePushOut(D3DXVECTOR4* out, const BoundingSphere_t* a, const BoundingSphere_t* b);
// The point of the rectangle {x0, y0, x1, y1} nearest to the circle {x, y, r}'s centre, written
// when it lies strictly within the radius (a centre inside, or on the rectangle's edge, is its
// own nearest point). x0 <= x1 and y0 <= y1.
bool CircleRectNearest(D3DXVECTOR2* out, const float* circle, const float* rect);
// For a point inside the box (faces inclusive): its projection on the nearest face and that
// face's outward axis. Faces are examined min.x, min.y, min.z, max.x, max.y, max.z; the earlier
// of equally near faces wins. False, nothing written, for a point outside.
bool PointBoxNearestFace(GeomContact_t* out, const BoundingBox_t* box, const D3DXVECTOR4* point);
// Whether the sphere meets the box, with the contact point on the box and the normal from it
// towards the centre (a centre inside reports its nearest face). A sphere that only touches an
// edge or a corner does not meet the box; one resting on a face does.
bool SphereIntersectsBox(GeomContact_t* out, const BoundingSphere_t* sphere, const BoundingBox_t* box);
