// BuildTriggerZonesTest.cpp -- the building script's character zones and traps: a zone asks the
// server for its twin with its events (each the building's own when scoped), its box in building
// space and the building's place, turn and scale, and a zone whose events are not set sends the
// previous one's; a trap's box and spell source go to the world and the first spell of its list is
// asked for, a trap without a spell asks for nothing.
#include <gtest/gtest.h>

#include <string>

#include "level/LandBuilding.h"
#include "level/LevelBuild.h"
#include "net/GameNetWorldObjectMessages.h"
#include "tests/level/BuildingScriptFixture.h"

namespace {

constexpr const char* kPlaced = "build_global_boundingbox -1 0 -1 1 1 1\nbuild_find_position\n";

using BuildTriggerZones = test::BuildingScriptTest;

TEST_F(BuildTriggerZones, AZoneAsksForItsTwinAndOneWithoutItsOwnEventsSendsThePreviousOnes) {
  g_LevelBuild.m_iBuildingNumber = 4;
  Build(std::string(kPlaced) +
        "build_start_trigger_charzone\nbuild_trigger_charzone_flags 3\n"
        "build_trigger_charzone_events \"hut_enter\" \"hut_leave\" 1 0\n"
        "build_trigger_charzone_box 2 3 4\nbuild_trigger_charzone_position -1 0 -2\n"
        "build_end_trigger_charzone\n"
        "build_start_trigger_charzone\nbuild_trigger_charzone_flags 0\nbuild_trigger_charzone_box 1 1 1\n"
        "build_end_trigger_charzone\n");
  const auto sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  const auto& first = sent[0].As<NetMsgTriggerZoneCreate_t>();
  EXPECT_EQ(sent[0].m_iId, NET_MSG_TRIGGER_ZONE_CREATE);
  EXPECT_STREQ(first.m_EnterEvent.m_szName, "hut_enter");
  EXPECT_EQ(first.m_EnterEvent.m_iArgument, 5) << "the building's own event";
  EXPECT_STREQ(first.m_LeaveEvent.m_szName, "hut_leave");
  EXPECT_EQ(first.m_LeaveEvent.m_iArgument, -1);
  EXPECT_EQ(first.m_bFlag, 1) << "bit 0 of the flags only";
  const float boxMin[3] = {-1, 0, -2}, boxMax[3] = {1, 3, 2};
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_FLOAT_EQ(first.m_afBoxMin[axis], boxMin[axis]);
    EXPECT_FLOAT_EQ(first.m_afBoxMax[axis], boxMax[axis]);
  }
  EXPECT_FLOAT_EQ(first.m_afPosition[0], g_LandBuild.m_Matrix._41);
  EXPECT_FLOAT_EQ(first.m_afPosition[2], g_LandBuild.m_Matrix._43);
  EXPECT_FLOAT_EQ(first.m_fAngle, g_LandBuild.m_fYaw);
  EXPECT_GT(first.m_fScale, 0.0f);
  const auto& second = sent[1].As<NetMsgTriggerZoneCreate_t>();
  EXPECT_STREQ(second.m_EnterEvent.m_szName, "hut_enter") << "the previous zone's events";
  EXPECT_EQ(second.m_EnterEvent.m_iArgument, 5);
  EXPECT_EQ(second.m_bFlag, 0);
  EXPECT_FLOAT_EQ(second.m_afBoxMin[0], -1.0f) << "and its position";
  EXPECT_FLOAT_EQ(second.m_afBoxMax[0], 0.0f);
}

TEST_F(BuildTriggerZones, ATrapAsksForTheFirstSpellOfItsListFromItsSourceAndOneWithoutASpellForNothing) {
  Build(std::string(kPlaced) +
        "build_start_trigger_trap\nbuild_trigger_trap_spells \"fire_ball;water_ice_shards\"\n"
        "build_trigger_trap_box 2 1 2\nbuild_trigger_trap_position -1 0 -1\nbuild_trigger_trap_source 1 3 1\n"
        "build_end_trigger_trap\n"
        "build_start_trigger_trap\nbuild_trigger_trap_spells \"\"\nbuild_end_trigger_trap\n");
  const auto sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].m_iId, NET_MSG_TRAP_ZONE_CREATE);
  const auto& trap = sent[0].As<NetMsgTrapZoneCreate_t>();
  EXPECT_STREQ(trap.m_szName, "fire_ball");
  EXPECT_FLOAT_EQ(trap.m_fValue, 1.0f);
  // The box in the world around the building's place; the source 3 above the box's floor, at its
  // middle.
  const float x = g_LandBuild.m_Matrix._41, y = g_LandBuild.m_Matrix._42, z = g_LandBuild.m_Matrix._43;
  EXPECT_NEAR(0.5f * (trap.m_afFirst[0] + trap.m_afSecond[0]), x, 1e-3f);
  EXPECT_NEAR(trap.m_afFirst[1], y, 1e-3f);
  EXPECT_NEAR(0.5f * (trap.m_afFirst[2] + trap.m_afSecond[2]), z, 1e-3f);
  EXPECT_NEAR(trap.m_afFirst[0] + trap.m_afThird[0], x, 1e-3f);
  EXPECT_NEAR(trap.m_afThird[1], 3.0f, 1e-3f);
  EXPECT_NEAR(trap.m_afFirst[2] + trap.m_afThird[2], z, 1e-3f);
}

}  // namespace
