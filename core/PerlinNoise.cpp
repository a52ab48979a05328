// PerlinNoise.cpp -- the noise tables and the 2D and 3D gradient noise.
#include "core/PerlinNoise.h"

#include <cmath>

#include "core/FloatToInt.h"
#include "platform/crt/CrtRandom.h"

namespace {
constexpr int kB = 256;
constexpr int kBM = 255;
// 514 entries: the copy loop in PerlinNoiseInitTables writes up to index kB + 257 = 513.
constexpr int kTableSize = kB + kB + 2;
// A multiple of 256, so the shift leaves the masked cell index unchanged while making coordinates
// above -4096 positive.
constexpr float kOffset = 4096.0f;
constexpr float kSmallestNormal = 1.1754944e-38f;

int32_t g_p[kTableSize];
float g_g1[kTableSize];
float g_g2[kTableSize][2];
float g_g3[kTableSize][3];
uint32_t g_uState = 1;

// The runtime-style generator of the tables: a draw is (state >> 16) & mask.
uint32_t Step() {
  // Unsigned arithmetic wraps at 32 bits, which the sequence relies on. From state 1 the next
  // state is 2745024 and the draw is 41.
  g_uState = g_uState * 214013u + 2531011u;
  return g_uState >> 16;
}

// Maps draws 0 to 511 onto -1 to 255/256. The cast to signed comes before the subtraction so that
// low draws go negative: 41 gives -215/256.
float TableValue() { return static_cast<float>(static_cast<int32_t>(Step() & 511u) - kB) / kB; }

void Normalize2(float* v) {
  float s = static_cast<float>(std::sqrt(v[0] * v[0] + v[1] * v[1]));
  // A zero vector is divided by a tiny number instead of 0, so it stays zero and does not become
  // NaN.
  if (s == 0.0f) s = kSmallestNormal;
  v[0] = v[0] / s;
  v[1] = v[1] / s;
}

void Normalize3(float* v) {
  float s = static_cast<float>(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
  if (s == 0.0f) s = kSmallestNormal;
  v[0] = v[0] / s;
  v[1] = v[1] / s;
  v[2] = v[2] / s;
}

// Runs from 0 to 1 with zero slope at both ends, so neighbouring cells join smoothly; 0.25 gives
// 0.15625.
float SCurve(float t) { return t * t * (3.0f - 2.0f * t); }

float Lerp(float t, float a, float b) { return a + t * (b - a); }

struct Axis_t {
  int32_t b0, b1;
  float r0, r1;
};

// Finds the two lattice lines around a coordinate and the signed distances from them. For 1.25 the
// cells are 1 and 2 and the distances 0.25 and -0.75. Cell 255 is followed by cell 0, so the noise
// repeats every 256 units.
Axis_t Setup(float value) {
  float t = value + kOffset;
  int32_t whole = FloatToInt(t);
  Axis_t a;
  a.b0 = whole & kBM;
  a.b1 = (a.b0 + 1) & kBM;
  a.r0 = t - static_cast<float>(whole);
  a.r1 = a.r0 - 1.0f;
  return a;
}

float Clamp(float v) {
  if (v < -0.5f) return -0.5f;
  if (v > 0.5f) return 0.5f;
  return v;
}
}  // namespace

extern "C" void PerlinNoiseInitTables() {
  int i;
  for (i = 0; i < kB; ++i) {
    g_p[i] = i;
    // Each entry takes six draws in a fixed order: one, two, then three. Dropping or moving any of
    // them, this one included, changes the values that follow.
    g_g1[i] = TableValue();
    for (int j = 0; j < 2; ++j) g_g2[i][j] = TableValue();
    Normalize2(g_g2[i]);
    for (int j = 0; j < 3; ++j) g_g3[i][j] = TableValue();
    Normalize3(g_g3[i]);
  }
  // i enters at 256, so the swaps run from 255 down to 1. The partner is drawn from the whole
  // table, not just from 0 to i; narrowing it would change the permutation.
  while (--i) {
    int32_t k = g_p[i];
    int32_t j = static_cast<int32_t>(Step() & kBM);
    g_p[i] = g_p[j];
    g_p[j] = k;
  }
  for (i = 0; i < kB + 2; ++i) {
    g_p[kB + i] = g_p[i];
    g_g1[kB + i] = g_g1[i];
    for (int j = 0; j < 2; ++j) g_g2[kB + i][j] = g_g2[i][j];
    for (int j = 0; j < 3; ++j) g_g3[kB + i][j] = g_g3[i][j];
  }
}

void PerlinNoiseReseed(uint32_t seed) {
  crt::srand(seed);
  PerlinNoiseInitTables();
}

float PerlinNoise2(float x, float y) {
  Axis_t ax = Setup(x);
  Axis_t ay = Setup(y);
  // Chained lookups hash each corner; the first digit of b00 to b11 picks the x side and the
  // second the y side.
  int32_t i = g_p[ax.b0];
  int32_t j = g_p[ax.b1];
  int32_t b00 = g_p[i + ay.b0];
  int32_t b10 = g_p[j + ay.b0];
  int32_t b01 = g_p[i + ay.b1];
  int32_t b11 = g_p[j + ay.b1];
  float sx = SCurve(ax.r0);
  float sy = SCurve(ay.r0);

  const float* q = g_g2[b00];
  // Each corner contributes its gradient dotted with the offset from that corner to the point.
  float u = ax.r0 * q[0] + ay.r0 * q[1];
  q = g_g2[b10];
  float v = ax.r1 * q[0] + ay.r0 * q[1];
  float a = Lerp(sx, u, v);
  q = g_g2[b01];
  u = ax.r0 * q[0] + ay.r1 * q[1];
  q = g_g2[b11];
  v = ax.r1 * q[0] + ay.r1 * q[1];
  float b = Lerp(sx, u, v);
  return Clamp(Lerp(sy, a, b));
}

float PerlinNoise3(float x, float y, float z) {
  Axis_t ax = Setup(x);
  Axis_t ay = Setup(y);
  Axis_t az = Setup(z);
  int32_t i = g_p[ax.b0];
  int32_t j = g_p[ax.b1];
  int32_t b00 = g_p[i + ay.b0];
  int32_t b10 = g_p[j + ay.b0];
  int32_t b01 = g_p[i + ay.b1];
  int32_t b11 = g_p[j + ay.b1];
  float t = SCurve(ax.r0);
  float sy = SCurve(ay.r0);
  float sz = SCurve(az.r0);

  auto at3 = [](const float* q, float rx, float ry, float rz) { return rx * q[0] + ry * q[1] + rz * q[2]; };
  // z is added to the hashed corner without another lookup; the sum reaches at most 510, inside
  // the doubled table.
  float u = at3(g_g3[b00 + az.b0], ax.r0, ay.r0, az.r0);
  float v = at3(g_g3[b10 + az.b0], ax.r1, ay.r0, az.r0);
  float a = Lerp(t, u, v);
  u = at3(g_g3[b01 + az.b0], ax.r0, ay.r1, az.r0);
  v = at3(g_g3[b11 + az.b0], ax.r1, ay.r1, az.r0);
  float b = Lerp(t, u, v);
  float c = Lerp(sy, a, b);
  u = at3(g_g3[b00 + az.b1], ax.r0, ay.r0, az.r1);
  v = at3(g_g3[b10 + az.b1], ax.r1, ay.r0, az.r1);
  a = Lerp(t, u, v);
  u = at3(g_g3[b01 + az.b1], ax.r0, ay.r1, az.r1);
  v = at3(g_g3[b11 + az.b1], ax.r1, ay.r1, az.r1);
  b = Lerp(t, u, v);
  float d = Lerp(sy, a, b);
  return Clamp(Lerp(sz, c, d));
}

uint32_t PerlinNoiseGetState() { return g_uState; }
// Affects only the next build; tables already built keep their values.
void PerlinNoiseSetState(uint32_t state) { g_uState = state; }
