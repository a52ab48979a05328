// LandRoadStandIns.cpp -- the road and material entries of the command table while the materials
// are stand-ins: road links and points make the road network's own effects, materials effects that
// paint nothing.
#include "core/ConsoleCommand.h"
#include "level/LandEffectHooks.h"
#include "level/LandGenerate.h"
#include "level/LandRoad.h"
#include "level/LandRoute.h"

namespace {
class LandStandIn_c : public LandEffect_c {
 public:
  void Exec() override {}
  void Setup(const ConArgs_c&) override {}
};
}  // namespace

LandEffect_c* LandNewMaterialRandom() { return new LandStandIn_c; }
LandEffect_c* LandNewMaterialPerlin() { return new LandStandIn_c; }
LandEffect_c* LandNewMaterialNormal() { return new LandStandIn_c; }
LandEffect_c* LandNewMaterialCave() { return new LandStandIn_c; }
LandEffect_c* LandNewMaterialRoad() { return new LandStandIn_c; }
LandEffect_c* LandNewMaterialRoadPerlin() { return new LandStandIn_c; }
void LandMaterialSetCurrent(const ConArgs_c&) {}
void LandMaterialListClear() {}

LandEffect_c* LandNewRoadLink() { return new LandRoadLink_c; }
LandEffect_c* LandNewRoadPoint() { return new LandRoadPoint_c; }
void LandEffectSetRoadRegion(LandEffect_c* last, bool landRegion) {
  if (auto* coverage = dynamic_cast<LandRoadBaseCoverage_c*>(last)) coverage->m_bRegionCoverage = landRegion;
}
void LandRouteAddNamed(const char* name) { LandRouteAdd(name); }
