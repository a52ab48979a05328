// LandBuildingTest.cpp -- buildings of a level: "landscape_building" runs its building script when
// the generation runs it, the position search puts the building near its anchor on the land (by
// its drop method, its yaw cut to a tenth of a degree), and the script's commands act only on a
// placed building.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HXWorld/TesselBuildingInfo.h"
#include "level/LandBuilding.h"
#include "level/LevelSounds.h"
#include "tests/level/LandFixture.h"

namespace {
class LandBuilding : public test::LandTest {
 protected:
  void SetUp() override {
    LandTest::SetUp();
    LandBuildingRegisterCommands();
    ASSERT_TRUE(ConsoleExecuteLine("landscape_main 64 64 4 4 \"\""));
    SetHeights([](int32_t, int32_t) { return 1040.0f; });
    new TesselObjectClass_BuildingInfo_c(14, &g_SceneObjectClasses);
  }
  void TearDown() override {
    LandBuildContextReset();
    LevelSoundsClear();
    LandTest::TearDown();
  }
  // A building of the script at the anchor, run through the generation.
  void Build(const std::string& script, const std::string& arguments) {
    WriteText("hut.bld", script);
    ASSERT_TRUE(ConsoleExecuteLine(("landscape_building \"hut.bld\" " + arguments).c_str()));
    ASSERT_EQ(LandEffectListCount(), 1);
    ASSERT_TRUE(LandGenerate());
  }
};

// The arguments of "landscape_building" after its name: flags, drop method, the footprints (none),
// the angle with its spread, the scale with its spread, the anchor and the search radius.
std::string Arguments(int flags, int drop, float angle, float x, float z, float radius) {
  std::string text = std::to_string(flags) + " " + std::to_string(drop);
  for (int i = 3; i < 20; ++i) text += " 0";
  return text + " " + std::to_string(angle) + " 0 1 0 " + std::to_string(x) + " " + std::to_string(z) + " " +
         std::to_string(radius);
}

TEST_F(LandBuilding, TheSearchPutsTheBuildingByItsAnchorOnTheLand) {
  struct Case {
    int m_iDrop;
    float m_fAngle;
    float m_fYaw, m_fHeight;
  };
  const Case cases[] = {
      {2, -30.0f, 30.0f, 1040.0f},  // on the ground; the angle's size is the yaw
      {2, 725.37f, 5.3f, 1040.0f},  // cut to a tenth, whole turns taken off
      {4, 0.0f, 0.0f, 1024.0f},     // at the absolute height, whatever the land
  };
  for (const Case& c : cases) {
    LandBuildContextReset();
    Build("build_global_boundingbox -1 0 -1 1 2 1\nbuild_find_position\n",
          Arguments(1, c.m_iDrop, c.m_fAngle, 20, 30, 3));
    EXPECT_TRUE(g_LandBuild.m_bPlaced) << c.m_fAngle;
    EXPECT_NEAR(g_LandBuild.m_vOffset.x, 20.0f, 3.0f);
    EXPECT_NEAR(g_LandBuild.m_vOffset.z, 30.0f, 3.0f);
    EXPECT_NEAR(g_LandBuild.m_fYaw, c.m_fYaw, 1e-3f) << c.m_fAngle;
    EXPECT_NEAR(g_LandBuild.m_vOffset.y, c.m_fHeight, 1e-3f) << c.m_iDrop;
    EXPECT_NEAR(g_LandBuild.m_Matrix._42, c.m_fHeight, 1e-3f) << c.m_iDrop;
    // The script ran with the building current; it is no longer.
    EXPECT_EQ(g_LandBuild.m_pBuilding, nullptr);
  }
}

TEST_F(LandBuilding, ABuildingWhoseBoxCannotLieOnTheMapIsNotPlaced) {
  // Wider than the map: every candidate leaves it.
  Build("build_global_boundingbox -40 0 -40 40 1 40\nbuild_find_position\n", Arguments(1, 2, 0, 32, 32, 1));
  EXPECT_FALSE(g_LandBuild.m_bPlaced);
}

TEST_F(LandBuilding, TheScriptsCommandsActOnlyOnAPlacedBuilding) {
  // Before the search nothing is made; a sound the tables lack is warned about.
  Build(
      "build_global_boundingbox -1 0 -1 1 1 1\nbuild_start_soundemitter \"hum\" 1 1 1 2 3\n"
      "build_properties 1 2 3 1 0 0 0\nbuild_find_position\nbuild_start_soundemitter \"hum\" 1 1 1 2 3\n",
      Arguments(1, 2, 0, 20, 20, 1));
  EXPECT_TRUE(g_LandBuild.m_bPlaced);
  EXPECT_EQ(LevelSoundsCount(), 0);
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_EQ(Warnings()[0], "Landscape error: sound not found in 'hum' [build_start_soundemitter]");
}

TEST_F(LandBuilding, ACommandWithANumberThatIsNotFiniteIsRefused) {
  // The script's line does not parse; from code the command itself refuses it.
  std::string line = "landscape_building \"hut.bld\" " + Arguments(1, 2, 0, 20, 20, 1);
  line.replace(line.rfind(" 20.000000 "), 11, " nan ");
  ConsoleExecuteLine(line.c_str());
  EXPECT_EQ(LandEffectListCount(), 0);
  Build("build_global_boundingbox -1 0 -1 1 1 1\nbuild_find_position\n", Arguments(1, 2, 0, 20, 20, 1));
  ASSERT_TRUE(g_LandBuild.m_bPlaced);
  Warnings().clear();
  EXPECT_TRUE(ConsoleCommandCall("build_global_boundingbox", 0.0, 0.0, 0.0, HUGE_VAL, 1.0, 1.0));
  EXPECT_TRUE(ConsoleCommandCall("build_properties", 1.0, NAN, 0.0, 1.0, 0.0, 0.0, 0.0));
  ASSERT_EQ(Warnings().size(), 2u);
  EXPECT_EQ(Warnings()[0], "Landscape error: argument 4 of build_global_boundingbox is not a finite number");
  EXPECT_EQ(g_LandBuild.m_Box.max.x, 1.0f);
  EXPECT_TRUE(g_LandBuild.m_bPlaced);
}

TEST(LandBuildingDeathTest, APositionSearchWithoutABuildingEndsTheProgram) {
  LandBuildingRegisterCommands();
  EXPECT_DEATH(ConsoleExecuteLine("build_find_position"), "find_position: no current effect");
}
}  // namespace
