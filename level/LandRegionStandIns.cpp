// LandRegionStandIns.cpp -- origins, regions and height shapes while they are stand-ins: each is an
// effect that does nothing, origins and regions of their own kinds.
#include "core/ConsoleCommand.h"
#include "level/LandEffectHooks.h"
#include "level/LandGenerate.h"

namespace {
class LandStandIn_c : public LandEffect_c {
 public:
  explicit LandStandIn_c(Kind_e kind = KIND_EFFECT) { m_eKind = kind; }
  void Exec() override {}
  void Setup(const ConArgs_c&) override {}
};
}  // namespace

LandEffect_c* LandNewOrigin() { return new LandStandIn_c(LandEffect_c::KIND_ORIGIN); }
LandEffect_c* LandNewRegion() { return new LandStandIn_c(LandEffect_c::KIND_REGION); }
void LandOriginSetGroup(LandEffect_c*, int32_t) {}
void LandOriginSetRadius(LandEffect_c*, float) {}
void LandOriginGroupsClear() {}
void LandRegionStateReset() {}

LandEffect_c* LandNewHeightRandom() { return new LandStandIn_c; }
LandEffect_c* LandNewHeightPerlin() { return new LandStandIn_c; }
LandEffect_c* LandNewHeightFlatness() { return new LandStandIn_c; }
LandEffect_c* LandNewHeightSnake() { return new LandStandIn_c; }
LandEffect_c* LandNewHeightWave() { return new LandStandIn_c; }
LandEffect_c* LandNewHeightHill() { return new LandStandIn_c; }
LandEffect_c* LandNewHeightBlur() { return new LandStandIn_c; }
LandEffect_c* LandNewHeightSpline() { return new LandStandIn_c; }
LandEffect_c* LandNewHeightMap() { return new LandStandIn_c; }
LandEffect_c* LandNewHeightRoad() { return new LandStandIn_c; }
LandEffect_c* LandNewHeightRoadBlend() { return new LandStandIn_c; }
