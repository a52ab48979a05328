// WaterSettingsTest.cpp -- the "landscape_water" command and its settings record, and the coverage
// map with its bilinear query.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "HXWorld/Water.h"
#include "core/ConsoleCommand.h"
#include "tests/HXWorld/WorldTestSupport.h"

using namespace worldtest;

namespace {

// A full argument line: every number its own index + 0.5 (argument 17 an integer), every string
// "s<index>".
std::string FullLine() {
  const char* signature = "nsnnnnnnnnnnnnnnnnnnnnnsnnnsnnnsnnnsnns";
  std::string line = "landscape_water";
  for (int i = 0; signature[i]; ++i) {
    if (signature[i] == 's')
      line += " \"s" + std::to_string(i) + "\"";
    else if (i == 17)
      line += " 0.75";
    else
      line += " " + std::to_string(i) + ".5";
  }
  return line;
}

class WaterSettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    WaterCommandsRegister();
    g_WaterLevelSettings = WaterSettings_t();
  }
  void TearDown() override { g_WaterLevelSettings = WaterSettings_t(); }
};

}  // namespace

TEST_F(WaterSettingsTest, DefaultsOfAMapWithoutWater) {
  const WaterSettings_t s;
  EXPECT_EQ(s.fHeight, 0.0f);
  EXPECT_STREQ(s.szEnvTexture, "");
  EXPECT_EQ(s.fTexScaleX, 1.0f);
  EXPECT_EQ(s.fBumpScale, 0.1f);
  EXPECT_EQ(s.fDepthScale, 0.5f);
  EXPECT_EQ(s.vColor[1], 0.1f);
  EXPECT_EQ(s.vColor[3], 0.5f);
  EXPECT_EQ(s.fFoamWidth[0], 2.5f);
  EXPECT_EQ(s.fFoamWidth[1], 1.75f);
  EXPECT_EQ(s.fFoamWidth[2], 1.0f);
  EXPECT_EQ(s.fFoamScroll[1], 0.15f);
  EXPECT_EQ(s.fFoamTexRandom[2], 1.3f);
  EXPECT_EQ(s.dEffectInterval, 0.0);
  EXPECT_EQ(s.bRefraction, 1);
  EXPECT_NE(ConsoleFindCommand("landscape_water"), nullptr);
  EXPECT_STREQ(ConsoleFindCommand("landscape_water")->GetHelp(), "water settings");
}

TEST_F(WaterSettingsTest, EveryArgumentReachesItsField) {
  ASSERT_TRUE(ConsoleExecuteLine(FullLine().c_str()));
  const WaterSettings_t& s = g_WaterLevelSettings;
  const struct {
    float value;
    int arg;
  } numbers[] = {{s.fHeight, 0},         {s.fTexScaleX, 2},      {s.fTexScaleZ, 3},
                 {s.fFoamWindX, 4},      {s.fFoamWindZ, 5},      {s.fBumpScale, 6},
                 {s.fRefraction, 7},     {s.fViewSlope, 8},      {s.fViewBase, 9},
                 {s.fAlphaDepth, 10},    {s.fColorDepth, 11},    {s.fDepthScale, 12},
                 {s.vColor[0], 13},      {s.vColor[3], 16},      {s.fFoamPeak, 18},
                 {s.fFoamExtend, 19},    {s.fFoamMinLength, 20}, {s.fFoamAlpha, 21},
                 {s.fFoamTexSpan, 22},   {s.fFoamWidth[0], 24},  {s.fFoamTexRandom[0], 25},
                 {s.fFoamScroll[0], 26}, {s.fFoamWidth[1], 28},  {s.fFoamScroll[2], 34},
                 {s.fEffectJitter, 37}};
  for (const auto& n : numbers) EXPECT_EQ(n.value, n.arg + 0.5f) << "argument " << n.arg;
  EXPECT_EQ(s.dEffectInterval, 36.5);
  // 0.75 truncates to 0: no refraction.
  EXPECT_EQ(s.bRefraction, 0);
  EXPECT_STREQ(s.szEnvTexture, "s1");
  EXPECT_STREQ(s.szFoamTexture[0], "s23");
  EXPECT_STREQ(s.szFoamTexture[1], "s27");
  EXPECT_STREQ(s.szFoamTexture[2], "s31");
  EXPECT_STREQ(s.szEffectName, "s35");
  EXPECT_STREQ(s.szBumpTexture, "s38");
}

TEST_F(WaterSettingsTest, ArgumentCases) {
  const std::string full = FullLine();
  const std::string longName(600, 'w');
  const struct {
    const char* what;
    std::string line;
    bool accepted;
  } cases[] = {
      {"one argument short", full.substr(0, full.rfind(' ')), false},
      {"one argument too many", full + " 1", false},
      {"a number where a string belongs", "landscape_water 1 2" + full.substr(full.find(" \"s1\"") + 5),
       false},
      {"a long name",
       full.substr(0, full.find(" \"s1\"")) + " \"" + longName + "\"" + full.substr(full.find(" \"s1\"") + 5),
       true},
  };
  for (const auto& c : cases) {
    g_WaterLevelSettings = WaterSettings_t();
    EXPECT_EQ(ConsoleExecuteLine(c.line.c_str()), c.accepted) << c.what;
    if (!c.accepted) {
      EXPECT_EQ(g_WaterLevelSettings.fHeight, 0.0f) << c.what;
    }
  }
  // The long name keeps 255 characters and its end.
  EXPECT_EQ(std::string(g_WaterLevelSettings.szEnvTexture), longName.substr(0, 255));
}

TEST_F(WaterSettingsTest, CodeMayPassFewerArguments) {
  // A missing string is an empty name; missing numbers keep the field.
  ConArgs_c args;
  args.AddFloat(12.0f);
  g_WaterLevelSettings.SetFromArgs(args);
  EXPECT_EQ(g_WaterLevelSettings.fHeight, 12.0f);
  EXPECT_STREQ(g_WaterLevelSettings.szEnvTexture, "");
  EXPECT_EQ(g_WaterLevelSettings.fTexScaleX, 1.0f);
  EXPECT_EQ(g_WaterLevelSettings.bRefraction, 1);
}

namespace {

class WaterCoverageTest : public WorldTest {
 protected:
  void SetUp() override {
    auto* world = new TesselWorld_c(2, 1);  // 32 x 16 cells: 4 x 2 blocks
    SetCurrentTesselWorld(world, false);
    world->Release();
    // Blocks (0, 0) and (3, 0) all at 10, block (1, 0) half (its first four columns), the rest
    // untouched land.
    for (int cz = 0; cz < 8; ++cz)
      for (int cx = 0; cx < 32; ++cx)
        if (cx < 12 || cx >= 24) SetRaw(cx, cz, int16_t(10 * 16));
    WaterBuildCoverage(10.0f);
  }
  void TearDown() override {
    WaterFreeCoverage();
    WorldTest::TearDown();
  }
};

}  // namespace

TEST_F(WaterCoverageTest, BlockBytes) {
  ASSERT_EQ(WaterCoverageWidth(), 4);
  ASSERT_EQ(WaterCoverageHeight(), 2);
  EXPECT_EQ(WaterCoverageByte(0, 0), 255);
  EXPECT_EQ(WaterCoverageByte(1, 0), 127);  // 32 of 64 cells
  EXPECT_EQ(WaterCoverageByte(2, 0), 0);
  EXPECT_EQ(WaterCoverageByte(3, 0), 255);
  EXPECT_EQ(WaterCoverageByte(0, 1), 0);
  // A level just below the cells leaves them dry; at the untouched height everything is wet.
  WaterBuildCoverage(9.99f);
  EXPECT_EQ(WaterCoverageByte(0, 0), 0);
  WaterBuildCoverage(1023.9375f);
  EXPECT_EQ(WaterCoverageByte(3, 1), 255);
}

TEST_F(WaterCoverageTest, BilinearQuery) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float b1 = 127.0f / 255.0f;
  const struct {
    float x, z, expected;
  } cases[] = {
      {0.0f, 0.0f, 1.0f},                // on a block boundary: the exact sample
      {8.0f, 0.0f, b1},                  // on the next boundary
      {4.0f, 0.0f, (1.0f + b1) / 2.0f},  // halfway along x
      {0.0f, 4.0f, 0.5f},                // halfway to the dry row
      {12.0f, 0.0f, b1 / 2.0f},          // toward a dry block
      {28.0f, 0.0f, 0.5f},               // past the last column: blends with 0
      {-4.0f, 0.0f, 0.5f},               // a negative sample counts 0
      {-100.0f, -100.0f, 0.0f},          // far before the map
      {1.0e30f, 0.0f, 0.0f},             // far past it
      {nan, 0.0f, 0.0f},
  };
  for (const auto& c : cases) EXPECT_NEAR(WaterCoverageAt(c.x, c.z), c.expected, 1e-6f) << c.x << ", " << c.z;
  WaterFreeCoverage();
  EXPECT_EQ(WaterCoverageAt(0.0f, 0.0f), 0.0f);  // no map
}
