// CharacterZonePlacementTest.cpp -- a character placed on a building stands on the building's
// nearest character zone: the segment through its placement point meets the building's mesh with
// the character's own collision kept out of the cast.
#include <gtest/gtest.h>

#include "characters/NPC.h"
#include "tests/HXWorld/BuildingBlockTest.h"

namespace {

using CharacterZonePlacementTest = worldtest::BuildingBlockTest;

TEST_F(CharacterZonePlacementTest, TheCharacterStandsOnTheNearestCharacterZoneOfTheBuildingItsPointMeets) {
  NPC_c* character = new NPC_c(5, "wolf");
  D3DXVECTOR4 zone(0, 0, 0, 0);
  const D3DXVECTOR4 under(5.4f, 998.5f, 5.4f, 1);
  // A mesh that is no building's, and a building whose waypoints are no character zones.
  EXPECT_FALSE(WorldFindBuildingZonePoint(character, under, &zone));
  m_pSource->m_pBuilding = Building({D3DXVECTOR4(5.5f, 1003.0f, 5.5f, 1)}, 0);
  EXPECT_FALSE(WorldFindBuildingZonePoint(character, under, &zone));

  m_pSource->m_pBuilding =
      Building({D3DXVECTOR4(5.5f, 1003.0f, 5.5f, 1), D3DXVECTOR4(4.2f, 1003.0f, 4.2f, 1)}, 1);
  const struct {
    D3DXVECTOR4 point;
    bool found;
    D3DXVECTOR4 zone;
  } cases[] = {
      {under, true, D3DXVECTOR4(5.5f, 1003.0f, 5.5f, 1)},
      {D3DXVECTOR4(4.3f, 998.5f, 4.1f, 1), true, D3DXVECTOR4(4.2f, 1003.0f, 4.2f, 1)},
      {D3DXVECTOR4(5.4f, 997.5f, 5.4f, 1), false, {}},  // the segment reaches 2.0 either way
      {D3DXVECTOR4(10.5f, 998.5f, 3, 1), false, {}},    // beside the block
  };
  for (const auto& c : cases) {
    zone = D3DXVECTOR4(0, 0, 0, 0);
    EXPECT_EQ(WorldFindBuildingZonePoint(character, c.point, &zone), c.found)
        << c.point.x << " " << c.point.y;
    if (c.found) {
      EXPECT_EQ(zone, c.zone);
    }
  }
  SetCurrentTesselWorld(nullptr, false);
  EXPECT_FALSE(WorldFindBuildingZonePoint(character, under, &zone));
  SetCurrentTesselWorld(m_pWorld, false);
  character->Release();
}

}  // namespace
