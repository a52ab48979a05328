// LandDemoMapTest.cpp -- the first map's generated land ("loc01land.ls" of the media) is the same
// cell for cell from one seed, in this process and in a fresh one, and another seed gives another.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/FileSystem.h"
#include "core/NamedRandomGenerators.h"
#include "core/PerlinNoise.h"
#include "core/SinCosTable.h"
#include "level/LandCommands.h"
#include "level/LandSettings.h"
#include "tests/level/LandFixture.h"

namespace {

class LandDemoMap : public test::LandTest {
 protected:
  void SetUp() override {
    LandTest::SetUp();
    ASSERT_TRUE(FileAddSearchPath(MORQUIST_SOURCE_DIR "/media", true, false));
    SinCosTableInit();
    LandNoiseTablesBuild();
    LandRegionInit();
    LandWorkBuffersCreate();
  }
  void TearDown() override {
    LandWorkBuffersFree();
    LandTest::TearDown();
  }

  // The map generated from the seed: every byte of every cell, row after row.
  static std::vector<uint8_t> Generate(uint32_t seed) {
    g_LandRandom.SetSeed(seed);
    LevelBuilderClose();
    for (int i = 0; i < kLandPasses; ++i) g_aiLandPassOrder[i] = i;
    EXPECT_TRUE(ConsoleCommandCall("exec", "loc01land.ls"));
    EXPECT_TRUE(LandGenerate());
    std::vector<uint8_t> cells;
    for (int32_t cz = 0; cz < g_iLandGridRowCount; ++cz)
      for (int32_t cx = 0; cx < g_iLandGridRowLength; ++cx) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(LandGridCell(cx, cz));
        cells.insert(cells.end(), bytes, bytes + sizeof(LandCell_t));
      }
    return cells;
  }
};

constexpr char kCellsFile[] = "LAND_DEMO_MAP_CELLS";

TEST_F(LandDemoMap, OneSeedGivesTheSameCellsAnotherSeedOthers) {
  const std::vector<uint8_t> first = Generate(12345);
  ASSERT_EQ(first.size(), 128u * 128u * sizeof(LandCell_t));
  EXPECT_EQ(Generate(12345), first);
  EXPECT_NE(Generate(54321), first);

  // A fresh process of this program writes the same map's cells.
  const std::string path = testing::TempDir() + "land_demo_map_cells.bin";
  std::remove(path.c_str());
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string command = std::string(kCellsFile) + "=" + path + " " + self +
                              " --gtest_filter=LandDemoMap.WritesItsCellsForAnotherProcess > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> fresh((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(fresh, first);
}

// Another build of the noise tables (the noise module's start makes one, and every build continues
// the noise generator) changes nothing once the land module's tables are built again.
TEST_F(LandDemoMap, TheLandsNoiseTablesAreTheSameWhateverWasBuiltBefore) {
  const std::vector<uint8_t> first = Generate(12345);
  PerlinNoiseInitTables();
  PerlinNoiseInitTables();
  EXPECT_NE(Generate(12345), first) << "the noise tables' build continues its generator";
  LandNoiseTablesBuild();
  EXPECT_EQ(Generate(12345), first);
}

// Run by the test above in a process of its own; skipped otherwise.
TEST_F(LandDemoMap, WritesItsCellsForAnotherProcess) {
  const char* path = std::getenv(kCellsFile);
  if (!path) GTEST_SKIP() << "run by OneSeedGivesTheSameCellsAnotherSeedOthers";
  const std::vector<uint8_t> cells = Generate(12345);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(cells.data()), static_cast<std::streamsize>(cells.size()));
  ASSERT_TRUE(out.good());
}
}  // namespace
