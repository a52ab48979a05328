// BuildingFuzz.cpp -- fuzz target: the stored building on any bytes.
//
// The input is a building file as tools/BuildingFixtures.h writes it: the header, the registry
// transfer and the building as an owning pointer, whose body holds its bounds, roof fader, main
// building, the chains of zones and camera rails, and the spotlit part. Only the building factory
// is listed, so every object the stream makes is a building (or a building's own light). The
// factory records each building as it makes it, and every building and light is destroyed after
// the input, a read cut short by a fatal error included. Every path must end in a building that
// works (queried, then released) or in the stream's error, or in a fatal error the readers are
// meant to give. A read that a fatal error cuts short would have ended with the process: it runs
// with leak detection off, and only an input that ends without a fatal error is read a second time
// with leak detection on.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "HXWorld/TesselBuildingInfo.h"
#include "core/CallbackLists.h"
#include "core/Serializer.h"
#include "scene/SceneLight.h"
#include "tests/fuzz/FuzzStoredWorld.h"
#include "tools/BuildingFixtures.h"

namespace {

std::vector<TesselBuildingInfo_c*>* g_pMade = nullptr;

// The building factory, which makes each building before its body is read (the body reads into
// it) and records and holds it, so a body that a fatal error cuts short leaves none unrecorded,
// and no release of the readers destroys one the target destroys later.
class RecordingSerializer_c : public SerializerInstance_c<TesselBuildingInfo_c> {
 public:
  RecordingSerializer_c() : SerializerInstance_c("TesselBuildingInfo_c", TesselBuildingInfo_c::Serialize) {}
  void* Create() override {
    auto* building = new TesselBuildingInfo_c(BoundingBox_t());
    building->AddRef();
    g_pMade->push_back(building);
    return building;
  }
};

// What a building that was read must bear.
void Use(TesselBuildingInfo_c* building) {
  const D3DXVECTOR4 points[] = {D3DXVECTOR4(40, 1022, 30, 1), D3DXVECTOR4(0, 0, 0, 1),
                                D3DXVECTOR4(1e30f, 0, -1e30f, 1)};
  for (const D3DXVECTOR4& p : points) {
    D3DXVECTOR4 centre;
    building->FindZoneContaining(0xFFFFFFFFu, p, &centre);
    building->FindWaypointNear(false, false, p);
  }
  building->GetZoneBounds(0xFFFFFFFFu);
  building->GetCachedZoneBounds();
  char name[256];
  building->GetMainBuildingMeshName(name);
  building->SetRoofState(0, true);
  building->UpdateRoofFade(0.1);
  int rails = 0;
  for (const BoxZone_t* zone = building->GetZones(); zone; zone = zone->m_pNext)
    for (const CameraRailSegment_t* segment = zone->m_pRail; segment; segment = segment->m_pNext) ++rails;
  (void)rails;
}

// Every building and light the input made, each destroyed once whatever its count.
void DestroyMade() {
  for (TesselBuildingInfo_c* building : *g_pMade) {
    building->m_pMainBuilding = nullptr;
    building->m_pOwner = nullptr;
    building->m_pOwnLight = nullptr;
  }
  for (TesselBuildingInfo_c* building : *g_pMade) building->Destroy();
  g_pMade->clear();
  FuzzDestroyLiveLights();
}

// One read of the input; true when a fatal error cut it short.
bool ReadOnce(const uint8_t* data, size_t size) {
  TesselBuildingInfo_c* building = nullptr;
  const bool fatal = FuzzStoredWorldRead("building.bin", data, size, kBuildingStreamVersion,
                                         [&building](Readable_c& stream) {
                                           SerializerTransferRegistry(stream, false);
                                           SerializerTransferObject(stream, building);
                                           if (building && !stream.HasError()) Use(building);
                                         });
  DestroyMade();
  return fatal;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = [] {
    FuzzStoredWorldInstall();
    g_WarningCallbacks.Add(fuzzstream::Quiet);
    SerializerListClear();
    static std::vector<TesselBuildingInfo_c*> s_Made;
    g_pMade = &s_Made;
    static RecordingSerializer_c s_Buildings;
    BuildingFixtureRegisterClass();
    // A building's own light is a light of the class the game registers at index 2.
    static SceneObjectClass_Light_c s_LightClass(2, &g_SceneObjectClasses);
    return true;
  }();
  (void)once;
  FuzzStoredWorldReadTwice(ReadOnce, data, size);
  return 0;
}
