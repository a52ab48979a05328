// ShadowCone.cpp -- the smallest circular cone from a point around a point set, in double
// precision: sorting and de-duplicating the points, a pre-cull inside a wide spanning triple and
// the incremental search over boundary points (with an explicit stack, so no point count can
// overflow the call stack).
#include <algorithm>
#include <cmath>
#include <utility>

#include "HXWorld/Shadow.h"
#include "core/Memory.h"

// Looks for the narrowest circular cone from an apex that takes in a set of points, comparing
// angles by their cosines. ShadowConeFit reorders the caller's array in place and hands the part
// it keeps to ShadowConeWelzl, which builds candidates with FromBoundary and tests points with
// Contains. Two globals link these steps: Contains leaves its last margin in one, and FromBoundary
// uses that margin to lower the tolerance in the other. Nothing here raises the tolerance again
// between fits.
double g_dShadowConeEpsilon = -0.000006;

namespace {

// Margin of the latest Contains call: the cosine towards the point minus that of the half angle,
// so a negative value lies outside.
double g_dConeLastValue = 0.0;

void Direction(const double* apex, const ShadowPoint_t& p, double* out) {
  const double x = p.x - apex[0], y = p.y - apex[1], z = p.z - apex[2];
  const double length = std::sqrt(x * x + y * y + z * z);
  // A point on the apex has no direction; it gets the zero vector instead of a division by zero.
  const double inv = length > 0.0 ? 1.0 / length : 0.0;
  out[0] = x * inv;
  out[1] = y * inv;
  out[2] = z * inv;
}

double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

void ShadowCone_t::GetAxis(double* out) const {
  out[0] = m_adAxis[0];
  out[1] = m_adAxis[1];
  out[2] = m_adAxis[2];
}

void ShadowCone_t::Set(double ax, double ay, double az, double dx, double dy, double dz) {
  const double length = std::sqrt(ax * ax + ay * ay + az * az);
  if (!(length > 1e-12)) {
    // Directions around a whole great circle have no axis: the degenerate cone, which the fitting
    // turns down.
    m_adAxis[0] = 0.0;
    m_adAxis[1] = 0.0;
    m_adAxis[2] = 1.0;
    m_dCosHalf = 1.0;
    m_dAngle = 0.0;
    return;
  }
  m_adAxis[0] = ax / length;
  m_adAxis[1] = ay / length;
  m_adAxis[2] = az / length;
  // (dx, dy, dz) must be a unit vector on the cone's rim. Rounding can carry the dot product past
  // 1, where acos gives NaN, hence the clamp. m_dAngle is the full opening: for a pair of
  // directions along x and y the axis is (0.707, 0.707, 0), the cosine 0.707 and the angle pi/2.
  m_dCosHalf = std::clamp(m_adAxis[0] * dx + m_adAxis[1] * dy + m_adAxis[2] * dz, -1.0, 1.0);
  m_dAngle = 2.0 * std::acos(m_dCosHalf);
}

bool ShadowCone_t::Contains(double x, double y, double z) const {
  const double dx = x - m_adApex[0], dy = y - m_adApex[1], dz = z - m_adApex[2];
  const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (!(length > 0.0)) {
    g_dConeLastValue = 0.0;
    return true;
  }
  const double v = (dx * m_adAxis[0] + dy * m_adAxis[1] + dz * m_adAxis[2]) / length - m_dCosHalf;
  g_dConeLastValue = v;
  // The cosine falls as the angle grows, so inside means a margin of zero or more; the negative
  // tolerance also admits points just past the rim.
  return v >= g_dShadowConeEpsilon;
}

void ShadowCone_t::FromBoundary(ShadowCone_t* out, const double* apex, const ShadowPoint_t* boundary,
                                int nb) {
  out->m_adApex[0] = apex[0];
  out->m_adApex[1] = apex[1];
  out->m_adApex[2] = apex[2];
  double u[3][3];
  for (int i = 0; i < nb && i < 3; ++i) Direction(apex, boundary[i], u[i]);
  if (nb == 3) {
    double v[3], w[3];
    for (int i = 0; i < 3; ++i) {
      v[i] = u[1][i] - u[0][i];
      w[i] = u[2][i] - u[0][i];
    }
    const double vv = Dot(v, v), ww = Dot(w, w), vw = Dot(v, w);
    const double q = vv * ww - vw * vw;
    // q equals vv * ww times the squared sine of the angle between v and w, so the test doesn't
    // depend on their lengths. Two coinciding directions make both sides 0, and the strict
    // comparison sends them to the pair branch.
    if (q > 1e-12 * vv * ww) {
      // The axis runs through the circumcentre of the three unit vectors' tips, u0 + s * v + t *
      // w. For the x, y and z directions vv = ww = 2, vw = 1 and q = 3, so s = t = 1/3 and the
      // centre is (1/3, 1/3, 1/3).
      const double s = (vv * ww - vw * ww) / q / 2.0, t = (vv * ww - vw * vv) / q / 2.0;
      out->Set(u[0][0] + s * v[0] + t * w[0], u[0][1] + s * v[1] + t * w[1], u[0][2] + s * v[2] + t * w[2],
               u[0][0], u[0][1], u[0][2]);
    } else {
      // Directions on one great circle: the cone of the widest pair holds the third.
      const int pairs[3][2] = {{0, 1}, {1, 2}, {0, 2}};
      int widest = 0;
      for (int p = 1; p < 3; ++p)
        if (Dot(u[pairs[p][0]], u[pairs[p][1]]) < Dot(u[pairs[widest][0]], u[pairs[widest][1]])) widest = p;
      const ShadowPoint_t two[2] = {boundary[pairs[widest][0]], boundary[pairs[widest][1]]};
      FromBoundary(out, apex, two, 2);
    }
  } else if (nb == 2) {
    out->Set((u[0][0] + u[1][0]) / 2.0, (u[0][1] + u[1][1]) / 2.0, (u[0][2] + u[1][2]) / 2.0, u[0][0],
             u[0][1], u[0][2]);
  } else {
    // With fewer than two boundary points the result is a zero-angle cone along +z, whatever the
    // point; it returns before the tolerance can change.
    out->Set(0.0, 0.0, 1.0, 0.0, 0.0, 1.0);
    return;
  }
  // A degenerate cone misses its boundary by far more than rounding: it loosens nothing.
  if (out->m_dAngle == 0.0) return;
  // The cone should hold the points it was built from. Where rounding leaves one outside, the
  // tolerance drops to that margin; Contains must run first because it sets the margin being read.
  for (int i = 0; i < nb; ++i)
    if (!out->Contains(boundary[i].x, boundary[i].y, boundary[i].z) && std::isfinite(g_dConeLastValue))
      g_dShadowConeEpsilon = std::min(g_dShadowConeEpsilon, g_dConeLastValue);
}

int ShadowPointCompare(const ShadowPoint_t& a, const ShadowPoint_t& b) {
  const float pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z};
  // Coordinates within 1e-6 count as equal and pass the decision on: if x differs by 5e-7, y
  // decides.
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(pa[i] - pb[i]) <= 1e-6f) continue;
    return pa[i] < pb[i] ? -1 : 1;
  }
  return 0;
}

void ShadowPointsSort(ShadowPointArray_t* array, int32_t first, int32_t last) {
  const int32_t count = array->Count();
  // Negative indices count from the end, so 0 and -1 cover the whole array; an empty array leaves
  // last at -1 and returns below.
  if (first < 0) first += count;
  if (last < 0) last += count;
  if (first < 0 || last >= count || first >= last) return;
  ShadowPoint_t* p = array->Data();
  // Pending ranges: the larger side of each split waits while the loop goes on with the smaller,
  // so at most log2 n ranges wait.
  struct Range_t {
    int32_t lo, hi;
  } stack[64];
  int depth = 0;
  int32_t lo = first, hi = last;
  for (;;) {
    while (lo < hi) {
      const ShadowPoint_t pivot = p[lo + (hi - lo) / 2];
      int32_t i = lo, j = hi;
      while (i <= j) {
        while (i <= hi && ShadowPointCompare(p[i], pivot) < 0) ++i;
        while (j >= lo && ShadowPointCompare(p[j], pivot) > 0) --j;
        // The scans stop on elements equal to the pivot, and both indices step past each swapped
        // pair, so both remaining ranges are shorter than lo..hi.
        if (i <= j) std::swap(p[i++], p[j--]);
      }
      // lo..j and i..hi remain.
      if (j - lo < hi - i) {
        if (i < hi) stack[depth++] = {i, hi};
        hi = j;
      } else {
        if (lo < j) stack[depth++] = {lo, j};
        lo = i;
      }
    }
    if (depth == 0) break;
    --depth;
    lo = stack[depth].lo;
    hi = stack[depth].hi;
  }
}

float ShadowConeSpread(const double* apex, const ShadowPoint_t& p1, const ShadowPoint_t& p2,
                       const ShadowPoint_t& p3) {
  const ShadowPoint_t* points[3] = {&p1, &p2, &p3};
  double u[3][3];
  for (int i = 0; i < 3; ++i) {
    const double x = points[i]->x - apex[0], y = points[i]->y - apex[1], z = points[i]->z - apex[2];
    // Sums of three cosines run from -1.5 (directions 120 degrees apart in a plane) to 3 (all the
    // same). A point nearer than 0.1 to the apex yields 4, which loses to any real triple.
    if (x * x + y * y + z * z < 0.01) return 4.0f;
    Direction(apex, *points[i], u[i]);
  }
  return static_cast<float>(Dot(u[0], u[1]) + Dot(u[1], u[2]) + Dot(u[2], u[0]));
}

void ShadowConeWelzl(ShadowCone_t* out, const double* apex, ShadowPoint_t* points, int32_t n,
                     ShadowPoint_t* boundary, int nb) {
  // One frame per level of the recursive search: the cone of the first n points with nb boundary
  // points is that of n - 1; when it misses point n - 1, that point joins the boundary and the
  // cone of n - 1 with one more boundary point is the answer.
  struct Frame_t {
    int32_t n;
    int32_t nb;
    int32_t stage;
  };
  // A child frame has one point fewer than its parent, so at most n + 1 frames are open at once
  // and references into the block stay valid across pushes.
  auto* stack = static_cast<Frame_t*>(MemAlloc(sizeof(Frame_t) * static_cast<size_t>(n + 1)));
  int32_t top = 0;
  stack[top++] = {n, nb, 0};
  ShadowCone_t result;
  while (top > 0) {
    Frame_t& frame = stack[top - 1];
    if (frame.stage == 0) {
      // Three boundary points settle a cone, which also keeps writes to boundary within its three
      // entries.
      if (frame.n == 0 || frame.nb == 3) {
        ShadowCone_t::FromBoundary(&result, apex, boundary, frame.nb);
        --top;
        continue;
      }
      frame.stage = 1;
      stack[top++] = {frame.n - 1, frame.nb, 0};
    } else if (frame.stage == 1) {
      // result now holds the cone the child frame left behind.
      const ShadowPoint_t& p = points[frame.n - 1];
      if (result.Contains(p.x, p.y, p.z)) {
        --top;
        continue;
      }
      // The write has to wait until the first child is done, since that child may use the same
      // slot. The second child writes only to higher slots, so this point stays put while it runs.
      boundary[frame.nb] = p;
      frame.stage = 2;
      const Frame_t child = {frame.n - 1, frame.nb + 1, 0};
      stack[top++] = child;
    } else {
      --top;
    }
  }
  MemFree(stack);
  *out = result;
}

void ShadowConeFit(ShadowCone_t* out, double x, double y, double z, ShadowPointArray_t* points, bool cull) {
  const double apex[3] = {x, y, z};
  ShadowPoint_t* p = points->Data();
  int32_t n = points->Count();
  if (n > 1) {
    ShadowPointsSort(points, 0, -1);
    // Each point is compared with its sorted predecessor, not with the last one kept, so a chain
    // of x values 0, 8e-7 and 1.6e-6 shrinks to one point. Duplicates move behind the first kept
    // points; the array's count stays as it was.
    ShadowPoint_t previous = p[0];
    int32_t kept = 1;
    for (int32_t r = 1; r < n; ++r) {
      const ShadowPoint_t current = p[r];
      if (ShadowPointCompare(current, previous) != 0) std::swap(p[kept++], p[r]);
      previous = current;
    }
    n = kept;
  }
  if (cull && n > 32) {
    // A greedy search in one pass: each point is tried in each of the three places and stays where
    // it lowers the sum of cosines, that is, widens the triple.
    int32_t triple[3] = {0, 1, 2};
    float best = ShadowConeSpread(apex, p[0], p[1], p[2]);
    for (int32_t k = 3; k < n; ++k)
      for (int s = 0; s < 3; ++s) {
        int32_t trial[3] = {triple[0], triple[1], triple[2]};
        trial[s] = k;
        const float spread = ShadowConeSpread(apex, p[trial[0]], p[trial[1]], p[trial[2]]);
        if (spread < best) {
          best = spread;
          triple[s] = k;
        }
      }
    // A place holds its own starting index or one from 3 on, so no swap disturbs a starting point
    // that a later place still needs.
    std::swap(p[0], p[triple[0]]);
    std::swap(p[1], p[triple[1]]);
    std::swap(p[2], p[triple[2]]);
    const D3DXVECTOR3 a(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    const D3DXVECTOR3 q[3] = {D3DXVECTOR3(p[0].x, p[0].y, p[0].z), D3DXVECTOR3(p[1].x, p[1].y, p[1].z),
                              D3DXVECTOR3(p[2].x, p[2].y, p[2].z)};
    const D3DXVECTOR3 centroid = (q[0] + q[1] + q[2]) / 3.0f;
    D3DXPLANE planes[3];
    const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (int i = 0; i < 3; ++i) {
      D3DXPlaneFromPoints(&planes[i], &a, &q[pairs[i][0]], &q[pairs[i][1]]);
      D3DXPLANE& pl = planes[i];
      // The planes pass through the apex and two of the triple's points; turning each towards the
      // centroid makes positive mean inside the three-sided pyramid.
      if (!(pl.a * centroid.x + pl.b * centroid.y + pl.c * centroid.z + pl.d > 0.0f)) {
        pl.a = -pl.a;
        pl.b = -pl.b;
        pl.c = -pl.c;
        pl.d = -pl.d;
      }
    }
    for (int32_t k = 3; k < n;) {
      // A cone narrower than a half-space that holds the triple also holds the pyramid between
      // them, so points over 0.01 inside all three planes can't shape it. A dropped point trades
      // places with the last one, and k stays to test the newcomer.
      bool deep = true;
      for (const D3DXPLANE& pl : planes)
        deep = deep && pl.a * p[k].x + pl.b * p[k].y + pl.c * p[k].z + pl.d > 0.01f;
      if (deep)
        std::swap(p[k], p[--n]);
      else
        ++k;
    }
  }
  ShadowPoint_t boundary[3];
  ShadowConeWelzl(out, apex, p, n, boundary, 0);
}
