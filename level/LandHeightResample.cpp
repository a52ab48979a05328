// LandHeightResample.cpp -- the shapes that resample the terrain itself: the spline through the
// heights at multiples of a step, and the two blurs.
#include <cmath>

#include "core/ConsoleCommand.h"
#include "core/Report.h"
#include "level/LandEffectHooks.h"
#include "level/LandHeightApply.h"
#include "level/LandHeightShapes.h"

namespace {
float CatmullRom(float p0, float p1, float p2, float p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * t2 - t3 - t) * p0 + (3.0f * t3 - 5.0f * t2 + 2.0f) * p1 +
                 (4.0f * t2 - 3.0f * t3 + t) * p2 + (t3 - t2) * p3);
}

// Along x (or along z): cells on multiples of the step keep their height, so the result does not
// depend on the order the tiles are written in.
struct SplineShape_c : LandHeightShape_i {
  LandPatchRef_t* ref;
  int32_t step;
  bool alongX;
  float HeightAt(int32_t x, int32_t z) override {
    const int32_t along = alongX ? x : z;
    const int32_t a0 = along / step * step;
    const float t = static_cast<float>(along - a0) / static_cast<float>(step);
    auto h = [&](int32_t k) {
      return alongX ? ref->GetCellHeight(a0 + k * step, z) : ref->GetCellHeight(x, a0 + k * step);
    };
    return CatmullRom(h(-1), h(0), h(1), h(2), t);
  }
};

struct BlurShape_c : LandHeightShape_i {
  LandPatchRef_t* ref;
  int32_t kind;
  float HeightAt(int32_t x, int32_t z) override {
    auto h = [&](int32_t cx, int32_t cz) { return ref->GetCellHeight(cx, cz); };
    if (kind == 0) return (4.0f * h(x, z) + h(x, z - 1) + h(x, z + 1) + h(x - 1, z) + h(x + 1, z)) / 8.0f;
    float sum = 8.0f * h(x, z);
    for (int32_t j = -1; j <= 1; ++j)
      for (int32_t i = -1; i <= 1; ++i)
        if (i != 0 || j != 0) sum += h(x + i, z + j);
    return sum / 16.0f;
  }
};
}  // namespace

void LandHeightSpline_c::Setup(const ConArgs_c& args) {
  m_iStepX = args.GetInt(0);
  m_iStepZ = args.GetInt(1);
}

void LandHeightSpline_c::Exec() {
  // A step below 1 has no multiples to run through (and would divide by zero).
  if (m_iStepX < 1 || m_iStepZ < 1) {
    Warning("Landscape warning: height spline steps %i, %i below 1 do nothing [LandHeightSpline_c::Exec]",
            m_iStepX, m_iStepZ);
    return;
  }
  SplineShape_c shape;
  shape.ref = &m_Ref;
  shape.step = m_iStepX;
  shape.alongX = true;
  LandRegion_c::ApplyHeightMasked(shape);
  shape.step = m_iStepZ;
  shape.alongX = false;
  LandRegion_c::ApplyHeightMasked(shape);
  m_Ref.Release();
}

void LandHeightBlur_c::Setup(const ConArgs_c& args) { m_iKind = args.GetInt(0); }

void LandHeightBlur_c::Exec() {
  if (m_iKind != 0 && m_iKind != 1) {
    Warning("Landscape error: unknown type of height blur: %i [LandHeightBlur_c::Exec]", m_iKind);
    return;
  }
  LandPatchRef_t ref;
  BlurShape_c shape;
  shape.ref = &ref;
  shape.kind = m_iKind;
  LandRegion_c::ApplyHeightMasked(shape);
}

LandEffect_c* LandNewHeightSpline() { return new LandHeightSpline_c; }
LandEffect_c* LandNewHeightBlur() { return new LandHeightBlur_c; }
