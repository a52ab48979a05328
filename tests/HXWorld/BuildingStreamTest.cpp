// BuildingStreamTest.cpp -- buildings in a stream: a building with zones, rails and a main building
// through the world stream, and the errors of broken zone and rail chains.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "HXWorld/TesselWorld.h"
#include "core/FileSystem.h"
#include "core/Serializer.h"
#include "tests/HXWorld/BuildingTestSupport.h"
#include "tests/TestSupport.h"
#include "tools/BuildingFixtures.h"
#include "tools/WorldFixtures.h"

using namespace buildingtest;

namespace {

// Four bytes in memory order, which is how a number stands in the stream, so the result can be
// searched for there.
std::string U32(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }
// The stream holds the hash of a label and not its text, so searches look for these four bytes.
std::string Label(const char* label) { return U32(LabelHash(label)); }
// The offset may be unaligned, so the value is copied out. Four bytes must be left after it.
uint32_t At(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}
// Overwrites in place and leaves the length alone, so offsets found in the good stream also hold
// in a changed copy.
void Put(std::string* bytes, size_t offset, uint32_t value) {
  std::memcpy(bytes->data() + offset, &value, 4);
}

// The offsets of the ids in front of each "non-poly object begin", in stream order.
std::vector<size_t> BodyIds(const std::string& bytes) {
  std::vector<size_t> ids;
  const std::string begin = Label("non-poly object begin");
  // The id is the four bytes just before the label. The search goes on behind the hash it has just
  // found.
  for (size_t at = bytes.find(begin); at != std::string::npos; at = bytes.find(begin, at + 4))
    ids.push_back(at - 4);
  return ids;
}

class BuildingStreamTest : public BuildingTest {
 protected:
  void TearDown() override {
    SetCurrentTesselWorld(nullptr, false);
    SerializerReset();
    BuildingTest::TearDown();
  }
  std::string Path(const char* name) const { return test::ScratchDir() + "/" + name; }
  std::string WriteFixture(int zones, int rails) {
    TesselBuildingInfo_c* building = BuildingFixtureBuild(zones, rails);
    EXPECT_TRUE(BuildingFixtureWrite(Path("building.bin"), building));
    building->Release();
    return test::ReadFile(Path("building.bin"));
  }
  // Returns null when the reader reports an error. Otherwise the caller owns the building and
  // releases it.
  TesselBuildingInfo_c* ReadBytes(const std::string& bytes) {
    EXPECT_TRUE(test::WriteFile(Path("broken.bin"), bytes));
    return BuildingFixtureRead(Path("broken.bin"));
  }
};

TEST_F(BuildingStreamTest, ABuildingWithZonesRailsAndAMainBuildingRoundTripsThroughTheWorld) {
  WorldFixtureRegisterClasses();
  WorldFixtureSpec_t spec;
  spec.m_bPatches = false;
  TesselWorld_c* world = WorldFixtureBuild(spec);
  TesselBuildingInfo_c* building = BuildingFixtureBuild(3, 2);
  SceneStaticMesh_c* house = GiveHouse(building);
  // GiveHouse leaves the building holding the house's only reference. The world needs one of its
  // own, which RemoveAllObjects gives up again.
  house->AddRef();
  world->AddObject(house);
  world->AddObject(building);
  // Called for its effect alone: it fills the cached bounds, so that the stream carries valid
  // ones.
  building->GetCachedZoneBounds();
  FadeValueStart(&building->m_RoofFader, 0.0f, 0.5);
  // Stops the fade after 0.125 of its 0.5 seconds, so that the stream carries a fade still under
  // way.
  FadeValueStep(&building->m_RoofFader, 0.125);
  ASSERT_TRUE(WorldFixtureWrite(Path("world.bin"), world));

  // The original's zones, kept to compare with.
  std::vector<BoxZone_t> zones;
  // These are copies by value. Their pointers to the next zone and to the rails are dead once the
  // world is released, so only the plain fields are compared later.
  for (const BoxZone_t* zone = building->GetZones(); zone; zone = zone->m_pNext) zones.push_back(*zone);
  // The rail ends are copied separately, because the zone copies hold only pointers to the
  // segments.
  const std::vector<D3DXVECTOR4> rails = {building->GetZones()->m_pRail->m_vFrom,
                                          building->GetZones()->m_pRail->m_pNext->m_vTo};
  // Copied out and not referenced, since the building is destroyed a few lines below. The class
  // index of the house is kept for the same reason.
  const BoundingBox_t bounds = building->GetLocalBounds(), zoneBounds = building->m_ZoneBounds;
  const FadeValue fader = building->m_RoofFader;
  const D3DXMATRIX transform = building->GetTransform();
  const int houseClass = house->GetClassIndex();
  world->RemoveAllObjects();
  world->Release();

  TesselWorld_c* read = WorldFixtureRead(Path("world.bin"));
  ASSERT_NE(read, nullptr);
  QLink_T<0>* buildings = read->m_apClassLists[kBuildingClass];
  ASSERT_NE(buildings, nullptr);
  EXPECT_EQ(buildings->m_pNext, nullptr);
  auto* copy = dynamic_cast<TesselBuildingInfo_c*>(SceneObjectFromClassLink(buildings));
  ASSERT_NE(copy, nullptr);
  QLink_T<0>* meshes = read->m_apClassLists[houseClass];
  ASSERT_NE(meshes, nullptr);
  // The building must point to the very mesh object in the world's list, not to a second copy of
  // it.
  EXPECT_EQ(copy->GetMainBuilding(), SceneObjectFromClassLink(meshes));
  EXPECT_EQ(copy->GetMainBuilding()->GetRefCount(), 2u) << "the world's and the building's";
  // The box pointer must lead to the new object's own bounds, not to the address it had when
  // written.
  EXPECT_EQ(copy->m_pBox, &copy->GetLocalBounds());
  EXPECT_EQ(std::memcmp(&copy->GetLocalBounds(), &bounds, sizeof(bounds)), 0);
  EXPECT_EQ(std::memcmp(&copy->m_ZoneBounds, &zoneBounds, sizeof(zoneBounds)), 0);
  EXPECT_TRUE(copy->m_bZoneBoundsValid);
  EXPECT_EQ(copy->m_RoofFader.m_fValue, fader.m_fValue);
  EXPECT_EQ(copy->m_RoofFader.m_fRate, fader.m_fRate);
  EXPECT_EQ(copy->m_RoofFader.m_fTarget, fader.m_fTarget);
  EXPECT_EQ(copy->m_RoofFader.m_dTimeLeft, fader.m_dTimeLeft);
  EXPECT_EQ(std::memcmp(&copy->GetTransform(), &transform, sizeof(transform)), 0);
  size_t i = 0;
  // The zones must come back in the same order. The count after the loop catches a chain that
  // ended early.
  for (const BoxZone_t* zone = copy->GetZones(); zone; zone = zone->m_pNext, ++i) {
    ASSERT_LT(i, zones.size());
    EXPECT_STREQ(zone->m_szName, zones[i].m_szName);
    EXPECT_EQ(zone->m_uFlags, zones[i].m_uFlags);
    EXPECT_EQ(zone->m_fAngle, zones[i].m_fAngle);
    EXPECT_EQ(zone->m_fPreferredDistance, zones[i].m_fPreferredDistance);
    EXPECT_EQ(std::memcmp(&zone->m_LocalBox, &zones[i].m_LocalBox, sizeof(BoundingBox_t)), 0);
    EXPECT_EQ(std::memcmp(&zone->m_ZoneToWorld, &zones[i].m_ZoneToWorld, sizeof(D3DXMATRIX)), 0);
    EXPECT_EQ(std::memcmp(&zone->m_WorldToZone, &zones[i].m_WorldToZone, sizeof(D3DXMATRIX)), 0);
    EXPECT_EQ(zone->m_pRoofFadeMesh, nullptr);
  }
  EXPECT_EQ(i, zones.size());
  const CameraRailSegment_t* rail = copy->GetZones()->m_pRail;
  ASSERT_NE(rail, nullptr);
  ASSERT_NE(rail->m_pNext, nullptr);
  EXPECT_EQ(rail->m_pNext->m_pNext, nullptr);
  EXPECT_EQ(rail->m_vFrom, rails[0]);
  EXPECT_EQ(rail->m_pNext->m_vTo, rails[1]);
  EXPECT_EQ(copy->GetWaypointCount(), 0) << "waypoints are not stored";
  EXPECT_EQ(copy->GetRoofState(), TesselBuildingInfo_c::ROOF_FOCUS_OUTSIDE);
  SetCurrentTesselWorld(nullptr, false);
  read->Release();
}

TEST_F(BuildingStreamTest, AChainThatNamesABodyTheStreamCarriedIsTheStreamsError) {
  BuildingFixtureRegisterClass();
  const std::string good = WriteFixture(2, 1);
  // Zone 0, its rail segment, zone 1, its rail segment.
  const std::vector<size_t> ids = BodyIds(good);
  ASSERT_EQ(ids.size(), 4u);
  // The unchanged stream must read first; otherwise the failures below would prove nothing about
  // the changed ids.
  TesselBuildingInfo_c* back = ReadBytes(good);
  ASSERT_NE(back, nullptr);
  back->Release();

  std::string cycle = good;
  // The second zone now carries the id of the first, so the chain would lead back to its own
  // start.
  Put(&cycle, ids[2], At(good, ids[0]));
  EXPECT_EQ(ReadBytes(cycle), nullptr) << "the second zone names the first";
  std::string railAsZone = good;
  Put(&railAsZone, ids[2], At(good, ids[1]));
  EXPECT_EQ(ReadBytes(railAsZone), nullptr) << "a zone that names a rail segment";
  std::string zoneAsRail = good;
  Put(&zoneAsRail, ids[3], At(good, ids[0]));
  EXPECT_EQ(ReadBytes(zoneAsRail), nullptr) << "a rail segment that names a zone";
  std::string outside = good;
  // The table size is the first number past the last valid id.
  Put(&outside, ids[1], kSerializerTableSize);
  EXPECT_EQ(ReadBytes(outside), nullptr) << "an id outside the table";

  // A main building that is the building itself.
  const std::string registered = Label("Registered pointer");
  // The building's own id follows this label, hence the offset of 4 when it is read below.
  const size_t self = good.find(registered);
  // The fixture has no main building, so that pointer is stored as the null id, here in front of
  // its label. The search starts at the building's registration to find the right one.
  const size_t mainPointer = good.find(U32(kSerializerNullId) + Label("just a pointer"), self);
  ASSERT_NE(mainPointer, std::string::npos);
  std::string own = good;
  Put(&own, mainPointer, At(good, self + 4));
  EXPECT_EQ(ReadBytes(own), nullptr);
}

TEST_F(BuildingStreamTest, ABuildingCutShortAnywhereIsDestroyedWhole) {
  BuildingFixtureRegisterClass();
  const std::string good = WriteFixture(2, 2);
  const size_t header = good.find(Label("TesselBuildingInfo_c"));
  ASSERT_NE(header, std::string::npos);
  // Every length from the start of the building's header to one byte short of the end is tried, so
  // cuts inside a number are covered too.
  for (size_t size = header; size < good.size(); ++size)
    EXPECT_EQ(ReadBytes(good.substr(0, size)), nullptr) << size;  // every part made is freed
  // The full length must still read, which shows that the last byte alone made the difference.
  TesselBuildingInfo_c* whole = ReadBytes(good);
  ASSERT_NE(whole, nullptr);
  whole->Release();
}

// The test passes only if the reader does not go one level deeper for each following zone: 5000
// zones would exceed the bound.
TEST_F(BuildingStreamTest, ALongChainReadsWithoutDeepeningTheStack) {
  BuildingFixtureRegisterClass();
  // Far more zones than the reader's nesting bound of 2048 objects.
  TesselBuildingInfo_c* building = BuildingFixtureBuild(5000, 1);
  ASSERT_TRUE(BuildingFixtureWrite(Path("long.bin"), building));
  building->Release();
  TesselBuildingInfo_c* read = BuildingFixtureRead(Path("long.bin"));
  ASSERT_NE(read, nullptr);
  int zones = 0;
  for (const BoxZone_t* zone = read->GetZones(); zone; zone = zone->m_pNext) ++zones;
  EXPECT_EQ(zones, 5000);
  read->Release();
}

}  // namespace
