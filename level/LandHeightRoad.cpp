// LandHeightRoad.cpp -- the height effects on road vertices: a height, and the slope along a link.
#include <cmath>

#include "core/ConsoleCommand.h"
#include "core/FloatToInt.h"
#include "level/LandEffectArgs.h"
#include "level/LandEffectHooks.h"
#include "level/LandHeightApply.h"
#include "level/LandHeightShapes.h"
#include "level/LandRoad.h"

namespace {
// Gives road vertices either one fixed height or a correction towards the slope of their nearest
// link. Setup turns the arguments into numbers; Exec finishes the links, sets the coverage, fills
// a shape on the stack and hands it with the coverage rectangle to LandRoadApplyHeight, which
// calls back into the shape. The shapes read the land through the effect's own m_Ref, so it is
// released only once the applier has returned.
struct RoadHeightShape_c : LandHeightShape_i {
  LandPatchRef_t* ref;
  float value;
  float HeightAt(int32_t, int32_t) override { return value; }
  bool AcceptsRoadCell(int32_t x, int32_t z) override { return LandCellIsRoad(*ref, x, z); }
};

struct RoadBlendShape_c : LandHeightShape_i {
  LandPatchRef_t* ref;
  float offset, factor;
  bool axisSampling;
  float HeightAt(int32_t x, int32_t z) override {
    // AcceptsRoadCell keeps its default here, so cells off the road get this 0, which changes
    // nothing when added.
    if (!LandCellIsRoad(*ref, x, z)) return 0.0f;
    LandRoadCell_t a, b;
    if (!LandRoadFindNearestLink(static_cast<float>(x), static_cast<float>(z), &a, &b)) return offset;
    const float ax = static_cast<float>(a.x), az = static_cast<float>(a.z);
    const float dx = static_cast<float>(b.x) - ax, dz = static_cast<float>(b.z) - az;
    const float px = static_cast<float>(x), pz = static_cast<float>(z);
    const float length2 = dx * dx + dz * dz;
    // A link whose two points coincide has no line: the vertex is halfway along it.
    float t = 0.5f, qx = ax, qz = az;
    if (length2 > 0.0f) {
      const float s = ((px - ax) * dx + (pz - az) * dz) / length2;
      qx = ax + dx * s;
      qz = az + dz * s;
      const float da = std::sqrt((ax - qx) * (ax - qx) + (az - qz) * (az - qz));
      const float db = std::sqrt((static_cast<float>(b.x) - qx) * (static_cast<float>(b.x) - qx) +
                                 (static_cast<float>(b.z) - qz) * (static_cast<float>(b.z) - qz));
      // The weight of a is b's share of the distance: 2 cells from a and 6 from b give t = 6 / 8 =
      // 0.75.
      t = da + db > 0.0f ? db / (da + db) : 0.5f;
    }
    const float ha = ref->GetCellHeight(a.x, a.z), hb = ref->GetCellHeight(b.x, b.z);
    const float h0 =
        axisSampling ? ref->GetCellHeight(FloatToInt(qx), FloatToInt(qz)) : ref->GetCellHeight(x, z);
    // With ends at 100 and 108, t = 0.75 and an own height of 100, the slope stands at 102; factor
    // 0.5 and offset 0 then add 1.
    return offset + factor * (t * ha + (1.0f - t) * hb - h0);
  }
};
}  // namespace

void LandHeightRoad_c::Setup(const ConArgs_c& args) {
  m_iMode = args.GetInt(0);
  LandRandomPairHeight(args, 1, m_iMode != 0, &m_fBase, &m_fSpan);
}

void LandHeightRoad_c::Exec() {
  LandRoadLinkFinish();
  LandRoadSetCoverage(m_bRegionCoverage != 0);
  RoadHeightShape_c shape;
  shape.ref = &m_Ref;
  shape.value = m_fBase + m_fSpan;
  LandRoadApplyHeight(shape, m_iMode, LandRoadCoverageRect());
  m_Ref.Release();
}

void LandHeightRoadBlend_c::Setup(const ConArgs_c& args) {
  // The first value is drawn (a spread of it advances the generator) but no shape reads it.
  LandRandomPair(args, 0, &m_fBase, &m_fSpan);
  m_fFactor = args.GetFloat(4);
  m_bAxisSampling = args.GetBool(5) ? 1 : 0;
}

void LandHeightRoadBlend_c::Exec() {
  LandRoadLinkFinish();
  LandRoadSetCoverage(m_bRegionCoverage != 0);
  // The shape returns a difference, not a height, so it must be added whatever mode was held
  // before.
  m_iMode = 0;
  RoadBlendShape_c shape;
  shape.ref = &m_Ref;
  shape.offset = m_fSpan;
  shape.factor = m_fFactor;
  shape.axisSampling = m_bAxisSampling != 0;
  LandRoadApplyHeight(shape, m_iMode, LandRoadCoverageRect());
  m_Ref.Release();
}

LandEffect_c* LandNewHeightRoad() { return new LandHeightRoad_c; }
LandEffect_c* LandNewHeightRoadBlend() { return new LandHeightRoadBlend_c; }
