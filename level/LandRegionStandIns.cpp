// LandRegionStandIns.cpp -- the road height effects while the road network they read is not in
// place: each is an effect that does nothing.
#include "core/ConsoleCommand.h"
#include "level/LandEffectHooks.h"
#include "level/LandGenerate.h"

namespace {
class LandStandIn_c : public LandEffect_c {
 public:
  void Exec() override {}
  void Setup(const ConArgs_c&) override {}
};
}  // namespace

LandEffect_c* LandNewHeightRoad() { return new LandStandIn_c; }
LandEffect_c* LandNewHeightRoadBlend() { return new LandStandIn_c; }
