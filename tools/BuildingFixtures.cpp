// BuildingFixtures.cpp -- small buildings written and read through the building's stored form.
#include "tools/BuildingFixtures.h"

#include <cstdio>

#include "HXWorld/TesselBuildingInfo.h"
#include "core/FileSystem.h"
#include "core/Serializer.h"

namespace {

// Makes placed buildings from zones and rail segments, writes them to stream files and reads them
// back. Writing and reading run the same two transfers, registry first and object second, under
// one version, so a change to one side needs the same change on the other. The building class goes
// into this fixed slot, and the caller has to register it, as the other functions don't.
constexpr int kBuildingClassIndex = 14;

}  // namespace

void BuildingFixtureRegisterClass() {
  if (!g_SceneObjectClasses.GetClassByIndex(kBuildingClassIndex))
    new TesselObjectClass_BuildingInfo_c(kBuildingClassIndex, &g_SceneObjectClasses);
}

TesselBuildingInfo_c* BuildingFixtureBuild(int zones, int rails) {
  auto* building =
      new TesselBuildingInfo_c(BoundingBox_t(D3DXVECTOR4(-8, 0, -6, 1), D3DXVECTOR4(8, 10, 6, 1)));
  // Zone z starts at x = 2z - 8 and is 2 wide, so eight zones span the building's box from -8 to
  // 8, and further ones carry on past it.
  for (int z = 0; z < zones; ++z) {
    auto* zone = new BoxZone_t;
    std::snprintf(zone->m_szName, sizeof(zone->m_szName), "zone%d", z);
    const float x = float(z) * 2.0f - 8.0f;
    zone->m_LocalBox = BoundingBox_t(D3DXVECTOR4(x, 0, -6, 1), D3DXVECTOR4(x + 2, 4.0f + float(z), 6, 1));
    zone->m_uFlags = z % 2 ? BOX_ZONE_SIZE_BOX : BOX_ZONE_CHARACTERS | BOX_ZONE_POSITION;
    zone->m_fAngle = 0.25f * float(z);
    zone->m_fPreferredDistance = 3.0f + float(z);
    // The building already has the zone when the zone's segments are added.
    building->AddZone(zone);
    D3DXVECTOR4 from(x, 2, -5, 1);
    for (int r = 0; r < rails; ++r) {
      auto* segment = new CameraRailSegment_t;
      segment->m_vFrom = from;
      segment->m_vTo = D3DXVECTOR4(from.x + 0.5f, 2, from.z + 1, 1);
      // Each segment starts where the last one ended: three rails run from z = -5 to z = -2.
      from = segment->m_vTo;
      building->AddCameraRailSegment(segment);
    }
  }
  D3DXMATRIX turn, move, placement;
  D3DXMatrixRotationY(&turn, 0.5f);
  D3DXMatrixTranslation(&move, 40, 1020, 30);
  // D3DX multiplies row vectors, so the building turns about its own origin first and is then
  // moved.
  D3DXMatrixMultiply(&placement, &turn, &move);
  building->Place(placement);
  return building;
}

bool BuildingFixtureWrite(const std::string& path, TesselBuildingInfo_c* building) {
  Writeable_c out(path.c_str(), kBuildingStreamVersion);
  if (!out.Open()) return false;
  SerializerTransferRegistry(out, false);
  SerializerTransferObject(out, building);
  return !out.HasError() && out.Close();
}

// The caller gets one reference to release.
TesselBuildingInfo_c* BuildingFixtureRead(const std::string& path) {
  Readable_c in(FileOpenPath(path.c_str()), kBuildingStreamVersion);
  TesselBuildingInfo_c* building = nullptr;
  if (in.Open()) {
    SerializerTransferRegistry(in, false);
    SerializerTransferObject(in, building);
    // An object may exist although the stream failed part way; it is released so that the caller
    // sees either a whole building or null.
    if (in.HasError() && building) {
      building->Release();
      building = nullptr;
    }
  }
  // Runs on every path, including a failed open.
  SerializerReset();
  return building;
}

bool BuildingFixtureWriteSeeds(const std::string& folder) {
  const struct {
    const char* name;
    int zones, rails;
  } seeds[] = {{"empty.bin", 0, 0}, {"zones.bin", 3, 0}, {"rails.bin", 2, 3}, {"long.bin", 40, 2}};
  for (const auto& seed : seeds) {
    TesselBuildingInfo_c* building = BuildingFixtureBuild(seed.zones, seed.rails);
    const bool written = BuildingFixtureWrite(folder + "/" + seed.name, building);
    // Released before the result is tested, so the early return leaks nothing.
    building->Release();
    if (!written) return false;
  }
  return true;
}
