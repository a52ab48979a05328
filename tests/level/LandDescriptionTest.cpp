// LandDescriptionTest.cpp -- the land description's level commands: "landscape_main" makes the
// level's world and makes none of a size the world refuses, the other commands set what they name.
#include <gtest/gtest.h>

#include "level/LandWorld.h"
#include "tests/level/LandFixture.h"

namespace {
using LandDescription = test::LandTest;

TEST_F(LandDescription, LandscapeMainMakesTheLevelsWorldOfItsSize) {
  g_LevelBuild.m_iImpassableLimit = 300;
  g_LevelBuild.m_fImpassableAngle = 45.0f;
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main 64 48 4 2 \"the demo\""));
  ASSERT_NE(g_pTesselWorld, nullptr);
  EXPECT_TRUE(LandWorldIsLevels());
  EXPECT_TRUE(LandWorldIsLoading());
  EXPECT_EQ(g_pTesselWorld->m_aiGridSize[0], 4);
  EXPECT_EQ(g_pTesselWorld->m_aiGridSize[2], 3);
  EXPECT_EQ(g_iLandGridRowLength, 64);
  EXPECT_EQ(g_iLandGridRowCount, 48);
  EXPECT_EQ(NavGridWidth(), 256);
  EXPECT_EQ(NavGridHeight(), 192);
  EXPECT_EQ(LandWorldRecord().m_iWidth, 64);
  EXPECT_EQ(LandWorldRecord().m_iHeight, 48);
  EXPECT_EQ(LandWorldRecord().m_iSlotsX, 16);
  EXPECT_EQ(LandWorldRecord().m_iSlotsZ, 24);
  EXPECT_STREQ(g_LevelBuild.m_szMainText.Get(), "the demo");
  // The region limit goes back to the grid's own; the walkable angle of an earlier map stays.
  EXPECT_EQ(g_LevelBuild.m_iImpassableLimit, -1);
  EXPECT_EQ(g_LevelBuild.m_fImpassableAngle, 45.0f);
  EXPECT_TRUE(Warnings().empty());

  // A second one makes a new world in the first one's place (which lets the land grid go).
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main 32 16 1 1 \"\""));
  EXPECT_EQ(g_pTesselWorld->m_aiGridSize[0], 2);
  EXPECT_EQ(g_pTesselWorld->m_aiGridSize[2], 1);
  EXPECT_EQ(g_iLandGridRowLength, 32);
  EXPECT_EQ(LandWorldRecord().m_iSlotsZ, 16);

  // Once the level's world is gone, a world made otherwise is not the level's, wherever the
  // allocator puts it (the freed world's own place is the likeliest).
  const uint32_t level = g_pTesselWorld->GetSerial();
  SetCurrentTesselWorld(nullptr, false);
  EXPECT_FALSE(LandWorldIsLevels());
  auto* other = new TesselWorld_c(2, 1);
  SetCurrentTesselWorld(other, false);
  other->Release();
  EXPECT_NE(other->GetSerial(), level);
  EXPECT_FALSE(LandWorldIsLevels());
  EXPECT_FALSE(LandWorldIsLoading());
}

TEST_F(LandDescription, LandscapeMainMakesNoWorldOfASizeThatMakesNoLandAndCountsFewSlotsAsOne) {
  const char* const sizes[] = {
      "landscape_main 0 64 4 4 \"\"",
      "landscape_main 64 -16 4 4 \"\"",
      "landscape_main 8 64 4 4 \"\"",
      "landscape_main 4096 4096 4 4 \"\"",
  };
  for (const char* line : sizes) {
    Warnings().clear();
    g_LevelBuild = {};
    EXPECT_TRUE(ConsoleExecuteLine(line)) << line;
    EXPECT_EQ(g_pTesselWorld, nullptr) << line;
    EXPECT_EQ(Warnings().size(), 1u) << line;
    EXPECT_EQ(g_LevelBuild.m_iWidth, 256) << line;
  }
  // Origin columns or rows below 1 divide the map into one slot that way.
  const char* const divisors[] = {
      "landscape_main 64 64 0 4 \"\"",
      "landscape_main 64 64 4 -2 \"\"",
      "landscape_main 64 64 0.5 4 \"\"",
  };
  for (const char* line : divisors) {
    Warnings().clear();
    g_LevelBuild = {};
    EXPECT_TRUE(ConsoleExecuteLine(line)) << line;
    EXPECT_NE(g_pTesselWorld, nullptr) << line;
    EXPECT_TRUE(Warnings().empty()) << line;
    EXPECT_EQ(g_LevelBuild.m_iWidth, 64) << line;
    EXPECT_GE(g_LevelBuild.m_iDivisorX, 1) << line;
    EXPECT_GE(g_LevelBuild.m_iDivisorZ, 1) << line;
  }
}

TEST_F(LandDescription, TheOtherCommandsSetTheirFields) {
  const std::string longName(300, 'q');
  ASSERT_TRUE(ConsoleExecuteLine("landscape_file_version 1 2"));
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main_script \"levels/demo.lua\""));
  ASSERT_TRUE(ConsoleExecuteLine(("landscape_server_script " + longName).c_str()));
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main_map_type 3"));
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main_height_weight_map 0"));
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main_impassable_angle 35.5"));
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main_impassable_height -20 300"));
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main_impassable_limit 90"));
  EXPECT_EQ(g_pTesselWorld, nullptr);
  EXPECT_STREQ(g_LevelBuild.m_szClientScript.Get(), "levels/demo.lua");
  EXPECT_EQ(std::string(g_LevelBuild.m_szServerScript.Get()), longName.substr(0, 255));
  EXPECT_EQ(g_LevelBuild.m_iMapType, 3);
  EXPECT_EQ(g_LevelBuild.m_bHeightWeightMap, 0);
  EXPECT_EQ(g_LevelBuild.m_fImpassableAngle, 35.5f);
  EXPECT_EQ(g_LevelBuild.m_fImpassableLow, -20.0f);
  EXPECT_EQ(g_LevelBuild.m_fImpassableHigh, 300.0f);
  EXPECT_EQ(g_LevelBuild.m_iImpassableLimit, 90);
  // The navigation grid reads the two that are its settings.
  EXPECT_EQ(g_NavGridSettings.m_bHeightWeightMap, 0);
  EXPECT_EQ(g_NavGridSettings.m_iRegionMinimum, 90);
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main 16 16 4 4 \"\""));
  EXPECT_EQ(g_NavGridSettings.m_iRegionMinimum, -1) << "a new land starts from the grid's own minimum";
  g_NavGridSettings = NavGridSettings_t();
}
}  // namespace
