// GroundHeightTest.cpp -- the standing height over open land and over the mesh of a building.
#include <gtest/gtest.h>

#include "tests/HXWorld/BuildingBlockTest.h"

namespace {

using GroundHeightTest = worldtest::BuildingBlockTest;

TEST_F(GroundHeightTest, OnlyABuildingsWaypointRaisesTheStandingHeight) {
  // Over open land, and over a mesh that is no building's, the land's height.
  EXPECT_EQ(WorldGetGroundHeight(10.5f, 3), LandGetHeight(10.5f, 3));
  EXPECT_EQ(WorldGetGroundHeight(5, 5), 1000.0f);
  // A building without waypoints changes nothing.
  m_pSource->m_pBuilding = Building({});
  EXPECT_EQ(WorldGetGroundHeight(5, 5), 1000.0f);

  // The walkway: the height of the waypoint nearest the point met on the block.
  m_pSource->m_pBuilding =
      Building({D3DXVECTOR4(5.5f, 1003.25f, 5.5f, 1), D3DXVECTOR4(4.2f, 1002.0f, 4.2f, 1)});
  EXPECT_EQ(WorldGetGroundHeight(5.4f, 5.6f), 1003.25f);
  EXPECT_EQ(WorldGetGroundHeight(4.1f, 4.3f), 1002.0f);
  EXPECT_EQ(WorldGetGroundHeight(10.5f, 3), 1000.0f) << "beside the block";

  // Without a world, the land's (none: 0).
  SetCurrentTesselWorld(nullptr, false);
  EXPECT_EQ(WorldGetGroundHeight(5, 5), 0.0f);
  SetCurrentTesselWorld(m_pWorld, false);
}

}  // namespace
