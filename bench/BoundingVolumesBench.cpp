// BoundingVolumesBench.cpp -- box transforms and sphere-box tests against plain scalar code.
//
// Each iteration runs the engine's routine and a scalar version of the same rule over the same
// 4,096 random inputs, back to back. The box baseline transforms the eight corners one by one,
// as the rule is written; the sphere baseline is the same face walk with scalar comparisons and
// no four-lane reject. The reported time is the engine's; "ratio" is the scalar time over it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "collision/BoundingVolumes.h"

namespace {
// Measures two collision routines against scalar counterparts kept here as baselines. One
// fixed-seed input set, built before timing begins, feeds both passes of a benchmark, and index i
// pairs a box with a matrix or a sphere. Three clock readings split every iteration into an engine
// pass and a scalar pass. Only the engine pass goes to the library as the iteration time, while
// both are summed so the ratio comes from totals over the whole run.
constexpr int kCount = 4096;
using Clock = std::chrono::steady_clock;

// Indexes the vector's components as an array, relying on x, y, z and w being consecutive floats;
// i must stay within 0 to 3.
float& Lane(D3DXVECTOR4& v, int i) { return (&v.x)[i]; }
float Lane(const D3DXVECTOR4& v, int i) { return (&v.x)[i]; }

// Bits 0, 1 and 2 of the corner number choose max or min for x, y and z, so corner 5 is (max.x,
// min.y, max.z). The result is built in a local, so out may be the same box as in.
void ScalarBoxTransform(BoundingBox_t* out, const BoundingBox_t* in, const D3DXMATRIX* m) {
  BoundingBox_t result;
  for (int corner = 0; corner < 8; ++corner) {
    const float x = corner & 1 ? in->max.x : in->min.x;
    const float y = corner & 2 ? in->max.y : in->min.y;
    const float z = corner & 4 ? in->max.z : in->min.z;
    for (int c = 0; c < 4; ++c) {
      const float t = ((x * m->m[0][c] + y * m->m[1][c]) + z * m->m[2][c]) + m->m[3][c];
      // The first corner only registers if a default-constructed box starts with min above and max
      // below the values met here.
      if (t < Lane(result.min, c)) Lane(result.min, c) = t;
      if (t > Lane(result.max, c)) Lane(result.max, c) = t;
    }
  }
  // Orders each lane so that min does not exceed max, w included.
  for (int c = 0; c < 4; ++c) {
    const float lo = Lane(result.min, c), hi = Lane(result.max, c);
    Lane(result.min, c) = lo < hi ? lo : hi;
    Lane(result.max, c) = lo < hi ? hi : lo;
  }
  *out = result;
}

bool ScalarSphereIntersectsBox(GeomContact_t* out, const BoundingSphere_t* s, const BoundingBox_t* b) {
  const float r = s->radius;
  // Strict comparisons let a sphere that just touches the box go on to the face tests.
  for (int a = 0; a < 3; ++a)
    if (Lane(b->max, a) < Lane(s->centre, a) - r || Lane(s->centre, a) + r < Lane(b->min, a)) return false;
  bool inside = true;
  for (int a = 0; a < 3; ++a)
    inside = inside && Lane(b->min, a) <= Lane(s->centre, a) && Lane(s->centre, a) <= Lane(b->max, a);
  if (inside) return PointBoxNearestFace(out, b, &s->centre);
  // Faces are tried in the order min x, min z, min y, max y, max x, max z. The first that yields a
  // point wins, even if a later face is closer, so reordering these tables can change the reported
  // contact.
  static const int kAxes[6] = {0, 2, 1, 1, 0, 2};
  static const bool kMax[6] = {false, false, false, true, true, true};
  static const int kPlane[3][2] = {{1, 2}, {0, 2}, {0, 1}};
  for (int f = 0; f < 6; ++f) {
    const int a = kAxes[f];
    const float face = kMax[f] ? Lane(b->max, a) : Lane(b->min, a);
    // Distance of the centre outward from the face plane, negative on the box's side. With max.x =
    // 2 and centre x = 5, d is 3.
    const float d = kMax[f] ? Lane(s->centre, a) - face : face - Lane(s->centre, a);
    if (d < 0.0f || d > r) continue;
    const int u = kPlane[a][0], v = kPlane[a][1];
    // The sphere cuts the face plane in a circle: radius 5 at distance 3 gives 4. The d > r test
    // above keeps the square root's argument from going negative.
    const float circle[3] = {Lane(s->centre, u), Lane(s->centre, v), std::sqrt(r * r - d * d)};
    const float rect[4] = {Lane(b->min, u), Lane(b->min, v), Lane(b->max, u), Lane(b->max, v)};
    D3DXVECTOR2 q;
    if (!CircleRectNearest(&q, circle, rect)) continue;
    // Copying the centre carries its w along, so w cancels in the subtraction below and the normal
    // runs from the contact point towards the centre.
    D3DXVECTOR4 p = s->centre;
    Lane(p, a) = face;
    Lane(p, u) = q.x;
    Lane(p, v) = q.y;
    const D3DXVECTOR4 n = s->centre - p;
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    out->point = p;
    out->normal = length > 0.0f ? D3DXVECTOR4(n.x / length, n.y / length, n.z / length, 0.0f)
                                : D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
    return true;
  }
  // Reaching this point leaves out unwritten.
  return false;
}

struct Inputs_t {
  std::vector<BoundingBox_t> boxes;
  std::vector<D3DXMATRIX> matrices;
  std::vector<BoundingSphere_t> spheres;
};

Inputs_t MakeInputs() {
  Inputs_t inputs;
  // The constant seed gives both benchmarks the same inputs.
  std::mt19937 random(5);
  std::uniform_real_distribution<float> value(-20.0f, 20.0f), size(0.5f, 8.0f);
  for (int i = 0; i < kCount; ++i) {
    BoundingBox_t box;
    // Two random points span the box, so neither has to be the smaller one.
    BoxAddPoint(&box, value(random), value(random), value(random));
    BoxAddPoint(&box, value(random), value(random), value(random));
    inputs.boxes.push_back(box);
    // All sixteen elements are random, fourth column included, so the transformed w varies too and
    // the w lane does real work.
    D3DXMATRIX m;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) m.m[r][c] = value(random) * 0.1f;
    inputs.matrices.push_back(m);
    inputs.spheres.push_back(
        BoundingSphere_t(D3DXVECTOR4(value(random), value(random), value(random), 1.0f), size(random)));
  }
  return inputs;
}

void BM_BoxTransformVsScalar(benchmark::State& state) {
  const Inputs_t inputs = MakeInputs();
  std::vector<BoundingBox_t> out(kCount);
  double ours = 0, scalar = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (int i = 0; i < kCount; ++i) BoxTransform(&out[i], &inputs.boxes[i], &inputs.matrices[i]);
    // Makes the results count as used, so the compiler cannot drop the loop being timed.
    benchmark::DoNotOptimize(out.data());
    auto middle = Clock::now();
    for (int i = 0; i < kCount; ++i) ScalarBoxTransform(&out[i], &inputs.boxes[i], &inputs.matrices[i]);
    benchmark::DoNotOptimize(out.data());
    auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    ours += t;
    scalar += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
  // Above 1 means the engine's routine is faster; the test avoids dividing by zero when no time
  // was recorded.
  state.counters["ratio"] = ours > 0 ? scalar / ours : 0;
}

void BM_SphereIntersectsBoxVsScalar(benchmark::State& state) {
  const Inputs_t inputs = MakeInputs();
  GeomContact_t contact;
  double ours = 0, scalar = 0;
  // Sums the hits of both passes, so every return value feeds something that is kept alive after
  // the loop.
  int hits = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (int i = 0; i < kCount; ++i)
      hits += SphereIntersectsBox(&contact, &inputs.spheres[i], &inputs.boxes[i]);
    benchmark::DoNotOptimize(contact);
    auto middle = Clock::now();
    for (int i = 0; i < kCount; ++i)
      hits += ScalarSphereIntersectsBox(&contact, &inputs.spheres[i], &inputs.boxes[i]);
    benchmark::DoNotOptimize(contact);
    auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    ours += t;
    scalar += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * kCount);
  state.counters["ratio"] = ours > 0 ? scalar / ours : 0;
}
}  // namespace

// Manual time is needed because the loop body also runs the scalar pass, which wall-clock timing
// would charge to the engine.
BENCHMARK(BM_BoxTransformVsScalar)->UseManualTime();
BENCHMARK(BM_SphereIntersectsBoxVsScalar)->UseManualTime();

BENCHMARK_MAIN();
