// LandHeightShapes.cpp -- the faded height shapes: random, noise, flatness, snake, rings and hill.
#include "level/LandHeightShapes.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstring>

#include "core/ConsoleCommand.h"
#include "core/FloatToInt.h"
#include "core/NamedRandomGenerators.h"
#include "core/PerlinNoise.h"
#include "core/RandomLcg.h"
#include "core/Report.h"
#include "level/LandEffectArgs.h"
#include "level/LandEffectHooks.h"
#include "level/LandHeightApply.h"
#include "level/LandSettings.h"

namespace {
// Turns script arguments into height shapes and runs them over the current region. Setup makes the
// random draws for angles, ranges and sizes and copies the presets; Exec copies those values into
// a shape on the stack and passes it to LandRegion_c::ApplyHeight with the blend mode. The snake,
// wave and hill also look up their profiles in two global curve tables, which they share, so each
// Exec must rebuild the tables it reads just before applying.
struct CurveTables_t {
  CurveTables_t() {
    std::fill(std::begin(g_afLandCurveT1), std::end(g_afLandCurveT1), 1.0f);
    std::fill(std::begin(g_afLandCurveT2), std::end(g_afLandCurveT2), 1.0f);
  }
};
}  // namespace

// Defined outside the unnamed namespace because the header declares them extern; they are shared
// state, valid for one effect's profile at a time.
float g_afLandCurveT1[kLandCurveSize];
float g_afLandCurveT2[kLandCurveSize];
namespace {
// Exists for its constructor alone: static initialisation leaves the tables at 0, and this raises
// them to 1 before any effect runs.
const CurveTables_t g_CurveTablesInit;

// Argument i plus a draw within argument i + 1.
float Spread(const ConArgs_c& args, int i) {
  // Arguments 40 and 5 give a value from 35 to 45. The callers' order decides which draw each
  // value gets, so reordering Spread calls changes the land a given seed produces.
  const float s = args.GetFloat(i + 1);
  return args.GetFloat(i) + LandRandomFloat(-s, s);
}

// The slot must be a valid preset index and out must hold kLandPresetValues floats. Copying in
// Setup keeps the effect's profile even if the preset is changed before Exec.
void CopyPreset(int slot, float* out) {
  std::memcpy(out, g_aLandPresets[slot].m_afValues, sizeof(float) * kLandPresetValues);
}

// The shape's coordinates: the cell turned about the region's centre by the shape's angle.
LandPoint_t Turned(float angle, int32_t x, int32_t z) {
  // The centre is read at each call, so the region in force during Exec counts, not the one at
  // Setup.
  return LandRotatePoint(angle, x, z, g_LandRegion.m_iCentreX, g_LandRegion.m_iCentreZ);
}

// The common reading of mode, angle and height range.
void ReadModeAngleRange(const ConArgs_c& args, LandHeightBase_c* base, LandEffectAngleMixin_c* angle,
                        LandEffectRangeMixin_c* range) {
  // The mode comes first because it decides how the range is read. The angle takes arguments 1 and
  // 2 and the range the next four, so effects with an angle find their own arguments from 7 on.
  base->m_iMode = args.GetInt(0);
  int next = 1;
  if (angle) {
    angle->m_fAngle = LandRandomAngle(args, 1);
    next = 3;
  }
  LandRandomPairHeight(args, next, base->m_iMode != 0, &range->m_fBase, &range->m_fSpan);
}

struct RandomShape_c : LandHeightShape_i {
  float base, span;
  float HeightAt(int32_t, int32_t) override {
    // Drawn anew at every call: the height depends on the order in which cells are asked for, not
    // on their position.
    return base + span * RandomLcgFloatRange(g_LandRandom.State(), 0.0f, 1.0f);
  }
};

struct PlanarNoiseShape_c : LandHeightShape_i {
  float angle, base, span, scale1, scale2;
  float HeightAt(int32_t x, int32_t z) override {
    const LandPoint_t r = Turned(angle, x, z);
    // Noise of 0 lands mid-range: base 10 and span 4 give 12.
    return base + span / 2.0f + span * PerlinNoise2(scale1 * r.x, scale2 * r.z);
  }
};

struct PolarNoiseShape_c : LandHeightShape_i {
  float angle, base, span, scale1, scale2;
  float HeightAt(int32_t x, int32_t z) override {
    const float cx = static_cast<float>(g_LandRegion.m_iCentreX),
                cz = static_cast<float>(g_LandRegion.m_iCentreZ);
    const LandPoint_t p = Turned(angle, x, z);
    const float dx = p.x - cx, dz = p.z - cz;
    const float r = std::sqrt(dx * dx + dz * dz);
    // Folding the angle to 0 .. pi mirrors the noise across the axis and avoids a seam where atan2
    // jumps from pi to -pi.
    const float theta = std::fabs(std::atan2(dz, dx));
    const float m = std::max(cx, cz);
    // The angle is stretched to a length: with a centre of 512, 256 a quarter turn becomes 256
    // times scale2. Here scale2 goes with the angle and scale1 with the radius.
    return base + span / 2.0f + span * PerlinNoise2(scale2 * m * theta / 3.1415927f, scale1 * r);
  }
};

struct ConstantShape_c : LandHeightShape_i {
  float value;
  float HeightAt(int32_t, int32_t) override { return value; }
};

struct SnakeShape_c : LandHeightShape_i {
  float angle, base, span, periodX, wiggle, periodZ;
  float HeightAt(int32_t x, int32_t z) override {
    const LandPoint_t p = Turned(angle, x, z);
    // The position along z looks up a sideways shift for x, which bends the profile's bands.
    const float w = (g_afLandCurveT2[LandCurveIndex(256.0f * p.z / periodZ)] - wiggle / 2.0f) * wiggle;
    // One period spans 256 entries and then repeats: at period 50, a position of 60 gives 307,
    // which wraps to entry 51.
    return base + span * g_afLandCurveT1[LandCurveIndex(256.0f * (p.x + w) / periodX)];
  }
};

struct RingShape_c : LandHeightShape_i {
  float angle, base, span, radiusX, radiusZ;
  float HeightAt(int32_t x, int32_t z) override {
    const LandPoint_t p = Turned(angle, x, z);
    const float dx = (p.x - static_cast<float>(g_LandRegion.m_iCentreX)) / radiusX;
    const float dz = (p.z - static_cast<float>(g_LandRegion.m_iCentreZ)) / radiusZ;
    // Distance is measured in radii, so unequal radii give ellipses and the profile repeats every
    // radius: 10 cells along x at radius 20 reads entry 128. Squaring makes a radius's sign
    // irrelevant.
    return base + span * g_afLandCurveT1[LandCurveIndex(256.0f * std::sqrt(dx * dx + dz * dz))];
  }
};

struct HillShape_c : LandHeightShape_i {
  float angle, base, span, periodX, periodZ;
  float HeightAt(int32_t x, int32_t z) override {
    const LandPoint_t p = Turned(angle, x, z);
    const float dx = p.x - static_cast<float>(g_LandRegion.m_iCentreX);
    const float dz = p.z - static_cast<float>(g_LandRegion.m_iCentreZ);
    // Maps a curve value of -1 to 0 and 1 to 1. The two factors multiply, so a -1 on either axis
    // brings the height down to base; 0 on one and 1 on the other give base + span / 2.
    const float a = (g_afLandCurveT1[LandCurveIndex(256.0f * dx / periodX)] + 1.0f) / 2.0f;
    const float b = (g_afLandCurveT2[LandCurveIndex(256.0f * dz / periodZ)] + 1.0f) / 2.0f;
    return base + span * a * b;
  }
};
}  // namespace

// 300 gives 44 and -1 gives 255.
int32_t LandCurveIndex(float value) { return FloatToInt(value) & 255; }

void LandHeightRandom_c::Setup(const ConArgs_c& args) { ReadModeAngleRange(args, this, nullptr, this); }

void LandHeightRandom_c::Exec() {
  RandomShape_c shape;
  shape.base = m_fBase;
  shape.span = m_fSpan;
  LandRegion_c::ApplyHeight(shape, m_iMode);
}

void LandHeightPerlin_c::Setup(const ConArgs_c& args) {
  ReadModeAngleRange(args, this, this, this);
  m_fScale1 = Spread(args, 7);
  m_fScale2 = Spread(args, 9);
  m_iKind = args.GetInt(11);
}

void LandHeightPerlin_c::Exec() {
  if (m_iKind == 0) {
    PlanarNoiseShape_c shape;
    shape.angle = m_fAngle, shape.base = m_fBase, shape.span = m_fSpan;
    shape.scale1 = m_fScale1, shape.scale2 = m_fScale2;
    LandRegion_c::ApplyHeight(shape, m_iMode);
  } else if (m_iKind == 1) {
    PolarNoiseShape_c shape;
    shape.angle = m_fAngle, shape.base = m_fBase, shape.span = m_fSpan;
    shape.scale1 = m_fScale1, shape.scale2 = m_fScale2;
    LandRegion_c::ApplyHeight(shape, m_iMode);
  } else {
    // Setup has made its draws whatever the kind, so an unknown kind leaves the land alone but
    // still advances the generator.
    Warning("Landscape error: unknown type of height perlin: %i [LandHeightPerlin_c::Exec]", m_iKind);
  }
}

void LandHeightFlatness_c::Setup(const ConArgs_c& args) { ReadModeAngleRange(args, this, nullptr, this); }

void LandHeightFlatness_c::Exec() {
  ConstantShape_c shape;
  // One height for every cell; only the region's fade and the blend mode vary the result.
  shape.value = m_fBase + m_fSpan;
  LandRegion_c::ApplyHeight(shape, m_iMode);
}

LandHeightSnake_c::LandHeightSnake_c() {
  // The channels have no initialiser in the class, so without this they would be indeterminate
  // until Setup.
  std::fill(std::begin(m_afChannel1), std::end(m_afChannel1), 1.0f);
  std::fill(std::begin(m_afChannel2), std::end(m_afChannel2), 1.0f);
}

void LandHeightSnake_c::Setup(const ConArgs_c& args) {
  ReadModeAngleRange(args, this, this, this);
  m_fPeriodX = Spread(args, 7);
  m_fWiggle = Spread(args, 9);
  m_fPeriodZ = Spread(args, 11);
  CopyPreset(kLandPresetHeight, m_afChannel1);
  CopyPreset(kLandPresetHeight2, m_afChannel2);
}

void LandHeightSnake_c::Exec() {
  // A period of 0 repeats the profile nowhere: the positions would divide by zero.
  if (m_fPeriodX == 0.0f || m_fPeriodZ == 0.0f) {
    Warning("Landscape warning: height snake with a period of 0 does nothing [LandHeightSnake_c::Exec]");
    return;
  }
  // Another effect may have overwritten the shared tables since Setup, so both are rebuilt before
  // the shape reads them.
  LandFadeCurveFromPreset(m_afChannel1, g_afLandCurveT1);
  LandFadeCurveFromPreset(m_afChannel2, g_afLandCurveT2);
  SnakeShape_c shape;
  shape.angle = m_fAngle, shape.base = m_fBase, shape.span = m_fSpan;
  shape.periodX = m_fPeriodX, shape.wiggle = m_fWiggle, shape.periodZ = m_fPeriodZ;
  LandRegion_c::ApplyHeight(shape, m_iMode);
}

LandHeightWave_c::LandHeightWave_c() { std::fill(std::begin(m_afChannel1), std::end(m_afChannel1), 1.0f); }

void LandHeightWave_c::Setup(const ConArgs_c& args) {
  ReadModeAngleRange(args, this, this, this);
  const float s = args.GetFloat(9);
  // One draw serves both radii: 30 and 50 with a draw of 2 become 32 and 52, keeping their
  // difference.
  const float r = LandRandomFloat(-s, s);
  m_fRadiusX = args.GetFloat(7) + r;
  m_fRadiusZ = args.GetFloat(8) + r;
  CopyPreset(kLandPresetHeight, m_afChannel1);
}

void LandHeightWave_c::Exec() {
  if (m_fRadiusX == 0.0f || m_fRadiusZ == 0.0f) {
    Warning("Landscape warning: height wave with a radius of 0 does nothing [LandHeightWave_c::Exec]");
    return;
  }
  // RingShape_c reads only the first table, so the second is left as the last effect built it.
  LandFadeCurveFromPreset(m_afChannel1, g_afLandCurveT1);
  RingShape_c shape;
  shape.angle = m_fAngle, shape.base = m_fBase, shape.span = m_fSpan;
  shape.radiusX = m_fRadiusX, shape.radiusZ = m_fRadiusZ;
  LandRegion_c::ApplyHeight(shape, m_iMode);
}

LandHeightHill_c::LandHeightHill_c() {
  std::fill(std::begin(m_afChannel1), std::end(m_afChannel1), 1.0f);
  std::fill(std::begin(m_afChannel2), std::end(m_afChannel2), 1.0f);
}

void LandHeightHill_c::Setup(const ConArgs_c& args) {
  ReadModeAngleRange(args, this, this, this);
  m_fPeriodX = Spread(args, 7);
  m_fPeriodZ = Spread(args, 9);
  CopyPreset(kLandPresetHeight, m_afChannel1);
  CopyPreset(kLandPresetHeight2, m_afChannel2);
}

void LandHeightHill_c::Exec() {
  // Both periods are divisors in HillShape_c; returning here also leaves the shared tables
  // untouched.
  if (m_fPeriodX == 0.0f || m_fPeriodZ == 0.0f) {
    Warning("Landscape warning: height hill with a period of 0 does nothing [LandHeightHill_c::Exec]");
    return;
  }
  LandFadeCurveFromPreset(m_afChannel1, g_afLandCurveT1);
  LandFadeCurveFromPreset(m_afChannel2, g_afLandCurveT2);
  HillShape_c shape;
  shape.angle = m_fAngle, shape.base = m_fBase, shape.span = m_fSpan;
  shape.periodX = m_fPeriodX, shape.periodZ = m_fPeriodZ;
  LandRegion_c::ApplyHeight(shape, m_iMode);
}

LandEffect_c* LandNewHeightRandom() { return new LandHeightRandom_c; }
LandEffect_c* LandNewHeightPerlin() { return new LandHeightPerlin_c; }
LandEffect_c* LandNewHeightFlatness() { return new LandHeightFlatness_c; }
LandEffect_c* LandNewHeightSnake() { return new LandHeightSnake_c; }
LandEffect_c* LandNewHeightWave() { return new LandHeightWave_c; }
LandEffect_c* LandNewHeightHill() { return new LandHeightHill_c; }
