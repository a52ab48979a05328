// LandRoadStandIns.cpp -- roads, routes and materials while they are stand-ins: road links and
// points are effects of pass 6 that do nothing, materials effects that paint nothing.
#include "core/ConsoleCommand.h"
#include "level/LandEffectHooks.h"
#include "level/LandGenerate.h"

LandRoadLink_c* g_pLastRoadLink = nullptr;
LandRoadPoint_c* g_pLastRoadPoint = nullptr;

namespace {
class LandStandIn_c : public LandEffect_c {
 public:
  explicit LandStandIn_c(int32_t pass = 0) { m_iPass = pass; }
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

LandEffect_c* LandNewRoadLink() { return new LandStandIn_c(6); }
LandEffect_c* LandNewRoadPoint() { return new LandStandIn_c(6); }
void LandRoadLinkSetEdge(float) {}
void LandRoadLinkSetNoCollision(bool) {}
void LandRoadPointAddRoute(int32_t) {}
void LandEffectSetRoadRegion(LandEffect_c*, bool) {}
void LandRoadNetworkFinish() {}
void LandRoadNetworkReset() {}
void LandRouteAddNamed(const char*) {}
void LandRouteTableClear() {}
