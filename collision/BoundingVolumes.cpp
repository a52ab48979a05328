// BoundingVolumes.cpp -- sphere and box transforms, growth and tests over four SSE lanes.
#include "collision/BoundingVolumes.h"

#include <xmmintrin.h>

#include <cmath>

namespace {

// The vectors of callers' own records need not be 16-byte aligned (a D3DXVECTOR4 on its own is
// not); unaligned loads cost nothing on aligned data.
__m128 Load(const D3DXVECTOR4& v) { return _mm_loadu_ps(&v.x); }
void Store(D3DXVECTOR4& v, __m128 value) { _mm_storeu_ps(&v.x, value); }
__m128 Row(const D3DXMATRIX* m, int row) { return _mm_loadu_ps(m->m[row]); }

template <int lane>
__m128 Splat(__m128 v) {
  // The shuffle takes its lane numbers as a compile-time constant, which is why lane is a template
  // parameter.
  return _mm_shuffle_ps(v, v, _MM_SHUFFLE(lane, lane, lane, lane));
}

// p.x row0 + p.y row1 + p.z row2 + row3, summed in that order.
__m128 TransformPoint(__m128 p, const D3DXMATRIX* m) {
  __m128 sum = _mm_add_ps(_mm_mul_ps(Splat<0>(p), Row(m, 0)), _mm_mul_ps(Splat<1>(p), Row(m, 1)));
  sum = _mm_add_ps(sum, _mm_mul_ps(Splat<2>(p), Row(m, 2)));
  // The translation row is added whole: the input's w is not read, and the point counts as having
  // w = 1.
  return _mm_add_ps(sum, Row(m, 3));
}

// The x, y, z lanes of a comparison mask.
constexpr int kXYZ = 7;
// Bits 0 to 2 are x, y and z; the w lane is dropped because it holds no bound.
int MaskXYZ(__m128 comparison) { return _mm_movemask_ps(comparison) & kXYZ; }

float LengthSquared3(const D3DXVECTOR4& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

// Indexes from x, relying on the vector's floats lying next to each other; axis 0 is x, 1 is y, 2
// is z.
float Axis(const D3DXVECTOR4& v, int axis) { return (&v.x)[axis]; }
float& Axis(D3DXVECTOR4& v, int axis) { return (&v.x)[axis]; }

// A face of a box: its axis and whether it is the max face.
struct BoxFace_t {
  int m_iAxis;
  bool m_bMax;
};

// The face's outward axis.
D3DXVECTOR4 FaceNormal(BoxFace_t face) {
  D3DXVECTOR4 normal(0.0f, 0.0f, 0.0f, 0.0f);
  Axis(normal, face.m_iAxis) = face.m_bMax ? 1.0f : -1.0f;
  return normal;
}

}  // namespace

void BoxSetEmpty(BoundingBox_t* box) { *box = BoundingBox_t(); }

bool BoxIsEmpty(const BoundingBox_t* box) {
  // One inverted axis is enough to be empty. Equal bounds are not, so a box of a single point
  // counts as filled.
  return MaskXYZ(_mm_cmplt_ps(Load(box->max), Load(box->min))) != 0;
}

// The radius is kept as it is, which fits matrices that do not scale. The inputs are read before
// they are overwritten, so out may be the same record as in.
void SphereTransform(BoundingSphere_t* out, const BoundingSphere_t* in, const D3DXMATRIX* m) {
  const float radius = in->radius;
  Store(out->centre, TransformPoint(Load(in->centre), m));
  out->radius = radius;
}

void SphereTransformScaled(BoundingSphere_t* out, const BoundingSphere_t* in, const D3DXMATRIX* m) {
  // The length of the first row stands for the scale of the whole matrix: a row of (0, 2, 0) turns
  // radius 3 into 6. It fits a uniform scale, as the other rows are not looked at.
  const float scale = std::sqrt(m->_11 * m->_11 + m->_12 * m->_12 + m->_13 * m->_13);
  const float radius = in->radius * scale;
  Store(out->centre, TransformPoint(Load(in->centre), m));
  out->radius = radius;
}

BoundingBox_t* BoxTransform(BoundingBox_t* out, const BoundingBox_t* in, const D3DXMATRIX* m) {
  // Needed because the min and max below would sort an empty box's inverted bounds into a filled
  // one.
  if (BoxIsEmpty(in)) {
    BoxSetEmpty(out);
    return out;
  }
  // Every corner's lane is a sum, in one order, of one term per axis taken from min or max.
  // Rounded sums and products are monotone in each term, so the smallest corner is the sum of
  // the smallest terms and the largest the sum of the largest: the same bits as transforming
  // the eight corners, at the cost of one.
  const __m128 lo = Load(in->min);
  const __m128 hi = Load(in->max);
  __m128 termLo[3], termHi[3];
  // The a terms come from the min corner and the b terms from the max. A negative matrix entry
  // swaps their order: x from 1 to 3 times -2 gives -2 and -6, so the low term is -6.
  const __m128 a0 = _mm_mul_ps(Splat<0>(lo), Row(m, 0)), b0 = _mm_mul_ps(Splat<0>(hi), Row(m, 0));
  const __m128 a1 = _mm_mul_ps(Splat<1>(lo), Row(m, 1)), b1 = _mm_mul_ps(Splat<1>(hi), Row(m, 1));
  const __m128 a2 = _mm_mul_ps(Splat<2>(lo), Row(m, 2)), b2 = _mm_mul_ps(Splat<2>(hi), Row(m, 2));
  termLo[0] = _mm_min_ps(a0, b0);
  termHi[0] = _mm_max_ps(a0, b0);
  termLo[1] = _mm_min_ps(a1, b1);
  termHi[1] = _mm_max_ps(a1, b1);
  termLo[2] = _mm_min_ps(a2, b2);
  termHi[2] = _mm_max_ps(a2, b2);
  const __m128 row3 = Row(m, 3);
  const __m128 resultLo = _mm_add_ps(_mm_add_ps(_mm_add_ps(termLo[0], termLo[1]), termLo[2]), row3);
  const __m128 resultHi = _mm_add_ps(_mm_add_ps(_mm_add_ps(termHi[0], termHi[1]), termHi[2]), row3);
  // The corners grow the empty value, so a lane that overflows stays within it on one side.
  const __m128 grownLo = _mm_min_ps(resultLo, _mm_set1_ps(FLT_MAX));
  const __m128 grownHi = _mm_max_ps(resultHi, _mm_set1_ps(-FLT_MAX));
  // SSE min and max return their second operand when one is NaN. A lane where both sums are NaN
  // has thus become FLT_MAX and -FLT_MAX, and ordering the pair here gives the widest range
  // instead of an empty box.
  Store(out->min, _mm_min_ps(grownLo, grownHi));
  Store(out->max, _mm_max_ps(grownLo, grownHi));
  return out;
}

void BoxAddPoint(BoundingBox_t* box, float x, float y, float z) {
  const __m128 p = _mm_setr_ps(x, y, z, 1.0f);
  // The empty value needs no test of its own: its bounds lie at the far ends of the float range,
  // so the first point becomes both corners.
  Store(box->min, _mm_min_ps(Load(box->min), p));
  Store(box->max, _mm_max_ps(Load(box->max), p));
}

void BoxAddSphere(BoundingBox_t* box, const BoundingSphere_t* sphere) {
  const __m128 centre = Load(sphere->centre);
  // The radius fills the w lane too, so the corners' w values shift with it; the box tests here
  // look at x, y and z alone.
  const __m128 radius = _mm_set1_ps(sphere->radius);
  const __m128 lo = _mm_sub_ps(centre, radius);
  const __m128 hi = _mm_add_ps(centre, radius);
  // An empty box is overwritten, not grown, as its inverted bounds may be ordinary numbers, such
  // as those BoxIntersectAxes leaves, and would otherwise count as part of the result.
  if (BoxIsEmpty(box)) {
    Store(box->min, lo);
    Store(box->max, hi);
    return;
  }
  Store(box->min, _mm_min_ps(Load(box->min), lo));
  Store(box->max, _mm_max_ps(Load(box->max), hi));
}

void BoxMerge(BoundingBox_t* box, const BoundingBox_t* other) {
  // A box inverted on one axis could still widen the others, so an empty one is left out entirely.
  if (!other || BoxIsEmpty(other)) return;
  if (BoxIsEmpty(box)) {
    *box = *other;
    return;
  }
  Store(box->min, _mm_min_ps(Load(box->min), Load(other->min)));
  Store(box->max, _mm_max_ps(Load(box->max), Load(other->max)));
}

// Reads exactly eight points, the corners of a box, in whatever order they come.
void BoxFromPoints(const D3DXVECTOR4* points, BoundingBox_t* out) {
  __m128 lo = Load(points[0]);
  __m128 hi = lo;
  for (int i = 1; i < 8; ++i) {
    const __m128 p = Load(points[i]);
    lo = _mm_min_ps(lo, p);
    hi = _mm_max_ps(hi, p);
  }
  Store(out->min, lo);
  Store(out->max, hi);
}

void BoxIntersectAxes(BoundingBox_t* box, const BoundingBox_t* other, uint32_t axisMask) {
  for (int axis = 0; axis < 3; ++axis) {
    // Bit 0 is x, bit 1 y and bit 2 z: a mask of 5 clips x and z and leaves y alone.
    if (!(axisMask & (1u << axis))) continue;
    // Ranges that do not meet end up inverted, which BoxIsEmpty reports: 0 to 2 against 5 to 7
    // gives min 5 and max 2.
    Axis(box->min, axis) = std::fmax(Axis(box->min, axis), Axis(other->min, axis));
    Axis(box->max, axis) = std::fmin(Axis(box->max, axis), Axis(other->max, axis));
  }
}

bool PointInBox(const D3DXVECTOR4* point, const BoundingBox_t* box) {
  const __m128 p = Load(*point);
  // The faces belong to the box. A NaN coordinate fails both comparisons and is not inside.
  const __m128 inside = _mm_and_ps(_mm_cmple_ps(Load(box->min), p), _mm_cmple_ps(p, Load(box->max)));
  return MaskXYZ(inside) == kXYZ;
}

bool PointOutsideBox(const D3DXVECTOR4* point, const BoundingBox_t* box) {
  const __m128 p = Load(*point);
  // Not quite the opposite of PointInBox: a point with a NaN coordinate can be neither inside nor
  // outside.
  const __m128 outside = _mm_or_ps(_mm_cmplt_ps(p, Load(box->min)), _mm_cmpgt_ps(p, Load(box->max)));
  return MaskXYZ(outside) != 0;
}

bool PointOutsideSphere(const D3DXVECTOR4* point, const BoundingSphere_t* sphere) {
  const D3DXVECTOR4 d = *point - sphere->centre;
  // Comparing squares saves the root; a point exactly on the surface is not outside.
  return LengthSquared3(d) > sphere->radius * sphere->radius;
}

bool SpheresOverlap(GeomContact_t* out, const BoundingSphere_t* a, const BoundingSphere_t* b) {
  const D3DXVECTOR4 d = a->centre - b->centre;
  const float distance = std::sqrt(LengthSquared3(d));
  // Spheres that only touch do not overlap, and the negated form refuses a NaN distance too.
  if (!(a->radius + b->radius > distance)) return false;
  // Stands in when the centres coincide and no direction can be had from them.
  D3DXVECTOR4 normal(1.0f, 0.0f, 0.0f, 0.0f);
  if (distance > 0.0f) normal = D3DXVECTOR4(d.x / distance, d.y / distance, d.z / distance, 0.0f);
  out->normal = normal;
  // The normal runs from b to a and the point lies on b's surface: with b at 0 and a at x = 3,
  // both of radius 2, the point is at x = 2.
  out->point = b->centre + normal * b->radius;
  return true;
}

bool SpherePushOut(D3DXVECTOR4* out, const BoundingSphere_t* a, const BoundingSphere_t* b) {
  const __m128 d = _mm_sub_ps(Load(a->centre), Load(b->centre));
  D3DXVECTOR4 delta;
  Store(delta, d);
  const float lengthSquared = LengthSquared3(delta);
  const float distance = std::sqrt(lengthSquared);
  const float depth = (a->radius + b->radius) - distance;
  // Gaps of less than 0.02 still count. The depth is then negative, so the vector points towards
  // b: radii of 1 and 1 at distance 2.01 give a push of -0.01.
  if (depth <= -0.02f) return false;
  // Centres within 0.01 of each other use +x, as dividing by so small a distance would give an
  // unreliable direction.
  const __m128 direction =
      lengthSquared <= 0.0001f ? _mm_setr_ps(1.0f, 0.0f, 0.0f, 1.0f) : _mm_div_ps(d, _mm_set1_ps(distance));
  Store(*out, _mm_mul_ps(_mm_set1_ps(depth), direction));
  return true;
}

bool CircleRectNearest(D3DXVECTOR2* out, const float* circle, const float* rect) {
  // The circle is x, y, radius; the rectangle is min x, min y, max x, max y.
  const float cx = circle[0], cy = circle[1], r = circle[2];
  const bool insideX = cx >= rect[0] && cx <= rect[2];
  const bool insideY = cy >= rect[1] && cy <= rect[3];
  // Clamping the centre to the rectangle gives its nearest point: centre (5, 1) against 0 to 4 on
  // both axes gives (4, 1).
  const float qx = cx < rect[0] ? rect[0] : (cx > rect[2] ? rect[2] : cx);
  const float qy = cy < rect[1] ? rect[1] : (cy > rect[3] ? rect[3] : cy);
  bool reached;
  // A centre within the rectangle or on its edge counts even at radius 0, whereas the other cases
  // need a distance strictly below the radius.
  if (insideX && insideY)
    reached = true;
  else if (insideX)
    reached = std::fabs(cy - qy) < r;
  else if (insideY)
    reached = std::fabs(cx - qx) < r;
  else
    reached = (cx - qx) * (cx - qx) + (cy - qy) * (cy - qy) < r * r;
  if (reached) *out = D3DXVECTOR2(qx, qy);
  return reached;
}

bool PointBoxNearestFace(GeomContact_t* out, const BoundingBox_t* box, const D3DXVECTOR4* point) {
  if (!PointInBox(point, box)) return false;
  static constexpr BoxFace_t kFaces[6] = {{0, false}, {1, false}, {2, false},
                                          {0, true},  {1, true},  {2, true}};
  float best = FLT_MAX;
  BoxFace_t bestFace = kFaces[0];
  for (const BoxFace_t& face : kFaces) {
    const float coordinate = Axis(face.m_bMax ? box->max : box->min, face.m_iAxis);
    const float distance = std::fabs(Axis(*point, face.m_iAxis) - coordinate);
    // The strict comparison keeps the earlier face on a tie, so the middle of a cube goes to the
    // min x face.
    if (distance < best) {
      best = distance;
      bestFace = face;
    }
  }
  // unit(projection - p) is the face's outward axis, also for a point on the face itself.
  out->point = *point;
  // Only the chosen axis moves: in a box from 0 to 10, (9, 5, 5) goes to (10, 5, 5) with normal
  // +x.
  Axis(out->point, bestFace.m_iAxis) = Axis(bestFace.m_bMax ? box->max : box->min, bestFace.m_iAxis);
  out->normal = FaceNormal(bestFace);
  return true;
}

bool SphereIntersectsBox(GeomContact_t* out, const BoundingSphere_t* sphere, const BoundingBox_t* box) {
  const __m128 c = Load(sphere->centre);
  const __m128 r = _mm_set1_ps(sphere->radius);
  // Rejects early when the ranges are apart on some axis. Passing proves no contact yet: near an
  // edge or corner the ranges can overlap while the sphere stays clear, which the face loop
  // settles.
  const __m128 miss = _mm_or_ps(_mm_cmplt_ps(Load(box->max), _mm_sub_ps(c, r)),
                                _mm_cmplt_ps(_mm_add_ps(c, r), Load(box->min)));
  if (MaskXYZ(miss)) return false;
  // A centre inside lies behind the faces, where the loop below would find no positive distance,
  // so the nearest face answers instead.
  if (PointInBox(&sphere->centre, box)) return PointBoxNearestFace(out, box, &sphere->centre);

  static constexpr BoxFace_t kFaces[6] = {{0, false}, {2, false}, {1, false},
                                          {1, true},  {0, true},  {2, true}};
  // The two coordinates of each axis's faces: x faces in (y, z), y faces in (x, z), z in (x, y).
  static constexpr int kPlaneAxes[3][2] = {{1, 2}, {0, 2}, {0, 1}};
  const D3DXVECTOR4& centre = sphere->centre;
  const float radius = sphere->radius;
  // For a centre outside, each face it lies in front of holds the box's nearest point, so the
  // first face that is hit can answer.
  for (const BoxFace_t& face : kFaces) {
    const int axis = face.m_iAxis;
    const float coordinate = Axis(face.m_bMax ? box->max : box->min, axis);
    // The distance is measured outwards from the face and is negative when the centre lies on the
    // box's side of it.
    const float d = face.m_bMax ? Axis(centre, axis) - coordinate : coordinate - Axis(centre, axis);
    if (!(d >= 0.0f && d <= radius)) continue;
    const int u = kPlaneAxes[axis][0], v = kPlaneAxes[axis][1];
    // The face's plane cuts the sphere in a circle: radius 5 at distance 3 leaves 4. The test
    // above keeps the root's argument from going negative.
    const float circle[3] = {Axis(centre, u), Axis(centre, v), std::sqrt(radius * radius - d * d)};
    const float rect[4] = {Axis(box->min, u), Axis(box->min, v), Axis(box->max, u), Axis(box->max, v)};
    D3DXVECTOR2 nearest;
    if (!CircleRectNearest(&nearest, circle, rect)) continue;
    D3DXVECTOR4 point = centre;
    Axis(point, axis) = coordinate;
    Axis(point, u) = nearest.x;
    Axis(point, v) = nearest.y;
    const D3DXVECTOR4 towards = centre - point;
    const float length = std::sqrt(LengthSquared3(towards));
    out->point = point;
    // The normal points from the contact to the sphere's centre, so it slants at edges and
    // corners. The face's axis replaces it if the length comes out as 0, which would otherwise
    // divide by zero.
    out->normal = length > 0.0f
                      ? D3DXVECTOR4(towards.x / length, towards.y / length, towards.z / length, 0.0f)
                      : FaceNormal(face);
    return true;
  }
  return false;
}
