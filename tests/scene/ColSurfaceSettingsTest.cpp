// ColSurfaceSettingsTest.cpp -- the surface tables read from "colsettings.csv": a table of rows,
// the name test of the reload list, a missing row and the record of each kind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "scene/ColSurfaceSettings.h"
#include "tests/TestSupport.h"

namespace {

// The warning callback is a plain function with no context argument, so its texts are gathered in
// a global that SetUp empties for each test.
std::vector<std::string> g_Warnings;
void RecordWarning(const char* text) { g_Warnings.emplace_back(text); }

// A row holds its name and then twelve cells: four for each of the records 0 (Gravity), 1 (Bump)
// and 2 (Default). Within a group the order is inner angle, outer angle, horizontal and vertical
// friction column.
const char* kHead =
    "@head,Gravity_CosInner,Gravity_CosOuter,Gravity_FrictionHr,Gravity_FrictionVr,Bump_CosInner,"
    "Bump_CosOuter,Bump_FrictionHr,Bump_FrictionVr,Default_CosInner,Default_CosOuter,Default_FrictionHr,"
    "Default_FrictionVr\n";

// The surface tables are globals shared by all tests in the process. Each test therefore runs
// between a save and a restore of all three, so that the start values checked by some tests do not
// depend on which test ran before.
class ColSurfaceSettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The size comes from m_saved[t], a real array of kColSurfaceRecords records. m_tables[t] is a
    // pointer, and its sizeof would copy only a few bytes.
    for (int t = 0; t < 3; ++t) std::memcpy(m_saved[t], m_tables[t], sizeof(m_saved[t]));
    m_root = test::ScratchDir() + "/colsettings";
    g_Warnings.clear();
    g_WarningCallbacks.Add(RecordWarning);
  }
  void TearDown() override {
    g_WarningCallbacks.Unregister(RecordWarning);
    for (int t = 0; t < 3; ++t) std::memcpy(m_tables[t], m_saved[t], sizeof(m_saved[t]));
    FileSystemClear();
  }
  // Replaces the table file and builds the search path afresh, so a test can call it again to
  // change the rows. A failing ASSERT leaves only this helper; the calling test is marked as
  // failed but runs on.
  void WriteTable(const std::string& rows) {
    ASSERT_TRUE(test::WriteFile(m_root + "/colsettings.csv", rows));
    FileSystemClear();
    ASSERT_TRUE(FileAddSearchPath(m_root.c_str(), false, false));
  }

  // The order default, mesh, land is shared with the first index of m_saved, so the same t must
  // mean the same table in both.
  ColSurface_t* m_tables[3] = {g_aColSurfaceDefault, g_aColSurfaceMesh, g_aColSurfaceLand};
  ColSurface_t m_saved[3][kColSurfaceRecords];
  std::string m_root;
};

void ExpectRecord(const ColSurface_t& r, float cosInner, float cosOuter, float hr, float vr,
                  const char* what) {
  EXPECT_FLOAT_EQ(r.m_fCosInner, cosInner) << what;
  EXPECT_FLOAT_EQ(r.m_fCosOuter, cosOuter) << what;
  EXPECT_FLOAT_EQ(r.m_fFrictionHr, hr) << what;
  EXPECT_FLOAT_EQ(r.m_fFrictionVr, vr) << what;
}

TEST_F(ColSurfaceSettingsTest, DefaultsAndKinds) {
  ExpectRecord(g_aColSurfaceDefault[1], 0.9999f, 0.9998f, 1.0f, 0.1f, "default bump");
  ExpectRecord(g_aColSurfaceMesh[0], 0.3f, 0.0f, 1.0f, 1.0f, "colmesh gravity");
  ExpectRecord(g_aColSurfaceLand[2], 0.8f, 0.3f, 0.5f, 1.0f, "land default");
  // Kinds count from 1 while records count from 0: kind 1 gives record 0 and kind 2 gives record
  // 1. Any other value tried, 0 and the largest one included, falls back to record 2.
  EXPECT_EQ(ColLandSurfaceSettings(1), &g_aColSurfaceLand[0]);
  EXPECT_EQ(ColLandSurfaceSettings(2), &g_aColSurfaceLand[1]);
  for (uint32_t kind : {0u, 3u, 0xFFFFFFFFu})
    EXPECT_EQ(ColLandSurfaceSettings(kind), &g_aColSurfaceLand[2]) << kind;
  EXPECT_EQ(ColSurfaceSelect(g_aColSurfaceMesh, 2), &g_aColSurfaceMesh[1]);
}

TEST_F(ColSurfaceSettingsTest, RowsSetTheirColumnsOnly) {
  // The first two columns of each group are angles in degrees and are stored as cosines, while
  // friction is stored as written. In the colmesh row six empty cells come before the 7, which
  // puts it in the seventh value column, Bump_FrictionHr.
  WriteTable(std::string(kHead) +
             "default,0,90,0.25,0.5,60,,,,,,,\n"
             "colmesh,,,,,,,7,,,,,\n"
             "land,45,30,2,3,10,20,4,5,80,70,6,x\n");
  for (auto* loader : {ColSettingsLoadDefault, ColSettingsLoadMesh, ColSettingsLoadLand})
    loader("colsettings.csv");
  EXPECT_TRUE(g_Warnings.empty());
  EXPECT_EQ(g_aColSurfaceDefault[0].m_fCosInner, 1.0f);
  // 90 degrees has no exact radian value in single precision, so its cosine comes out as a tiny
  // number instead of 0 and needs a tolerance.
  EXPECT_NEAR(g_aColSurfaceDefault[0].m_fCosOuter, 0.0f, 1e-7f) << "90 degrees";
  EXPECT_EQ(g_aColSurfaceDefault[0].m_fFrictionHr, 0.25f);
  EXPECT_EQ(g_aColSurfaceDefault[0].m_fFrictionVr, 0.5f);
  EXPECT_EQ(g_aColSurfaceDefault[1].m_fCosInner, std::cos(60.0f * 0.017453292f))
      << "the cosine in single precision";
  ExpectRecord(g_aColSurfaceDefault[2], 0.9999f, 0.0001f, 0.1f, 0.1f, "empty cells leave the values");
  // Only Bump_FrictionHr is set in the colmesh row.
  ExpectRecord(g_aColSurfaceMesh[0], 0.3f, 0.0f, 1.0f, 1.0f, "colmesh gravity");
  ExpectRecord(g_aColSurfaceMesh[1], 0.9999f, 0.9998f, 7.0f, 1.0f, "colmesh bump");
  ExpectRecord(g_aColSurfaceMesh[2], 0.9999f, 0.0001f, 0.1f, 0.1f, "colmesh default");
  ExpectRecord(g_aColSurfaceLand[0], std::cos(45.0f * 0.017453292f), std::cos(30.0f * 0.017453292f), 2, 3,
               "land");
  // The last cell of the land row is the letter x. The expected 1.0 is the start value of that
  // field, also checked in DefaultsAndKinds, whereas the 6 before it was read.
  ExpectRecord(g_aColSurfaceLand[2], std::cos(80.0f * 0.017453292f), std::cos(70.0f * 0.017453292f), 6.0f,
               1.0f, "not a number leaves the value");
}

TEST_F(ColSurfaceSettingsTest, OtherNamesMissingRowsAndTheReloadList) {
  WriteTable(std::string(kHead) + "land,10,,,,,,,,,,,\n");
  // The file does hold a land row, so a load that got past the name test would change the inner
  // value from 0.3 to the cosine of 10 degrees, about 0.985.
  ColSettingsLoadLand("ColSettings.csv");
  ColSettingsLoadLand("colsettings.csv.bak");
  ColSettingsLoadLand(nullptr);
  EXPECT_FLOAT_EQ(g_aColSurfaceLand[0].m_fCosInner, 0.3f)
      << "another name, even in letter case only, is ignored";
  // A directory in front of the name does not stop it from matching. The loader goes on to look
  // for a colmesh row, finds only the land row and gives one warning.
  ColSettingsLoadMesh("media\\colsettings.csv");
  ASSERT_EQ(g_Warnings.size(), 1u);
  EXPECT_EQ(g_Warnings[0], "Invalid file colsettings.csv - Update your media.");
  ExpectRecord(g_aColSurfaceMesh[0], 0.3f, 0.0f, 1.0f, 1.0f, "a missing row changes nothing");

  // The list passes the changed file's name to each callback, and the loader itself decides
  // whether it concerns its table. That is why other.csv changes nothing and colsettings.csv loads
  // the row.
  g_FileReloadCallbacks.Add(ColSettingsLoadLand);
  g_FileReloadCallbacks.Run("other.csv");
  EXPECT_FLOAT_EQ(g_aColSurfaceLand[0].m_fCosInner, 0.3f);
  g_FileReloadCallbacks.Run("colsettings.csv");
  g_FileReloadCallbacks.Unregister(ColSettingsLoadLand);
  EXPECT_EQ(g_aColSurfaceLand[0].m_fCosInner, std::cos(10.0f * 0.017453292f));

  FileSystemClear();
  // 0.5 differs from both the start value 0.3 and the loaded cosine, so either a reset or a stale
  // read would show up. The warning count stays at the 1 left from the mesh load above.
  g_aColSurfaceLand[0].m_fCosInner = 0.5f;
  ColSettingsLoadLand("colsettings.csv");
  EXPECT_EQ(g_aColSurfaceLand[0].m_fCosInner, 0.5f) << "no file, no change and no warning";
  EXPECT_EQ(g_Warnings.size(), 1u);
}

TEST_F(ColSurfaceSettingsTest, TheDemoMediaRowsGiveTheStartValues) {
  // The start values must be copied before the loaders run, since these write to the same global
  // tables.
  ColSurface_t start[3][kColSurfaceRecords];
  for (int t = 0; t < 3; ++t) std::memcpy(start[t], m_tables[t], sizeof(start[t]));
  FileSystemClear();
  ASSERT_TRUE(FileAddSearchPath(MORQUIST_SOURCE_DIR "/media", false, false));
  for (auto* loader : {ColSettingsLoadDefault, ColSettingsLoadMesh, ColSettingsLoadLand})
    loader("colsettings.csv");
  EXPECT_TRUE(g_Warnings.empty());
  for (int t = 0; t < 3; ++t)
    for (int r = 0; r < kColSurfaceRecords; ++r) {
      // The cosines get a tolerance because they are computed from angles written in the file.
      // Friction is copied without conversion and must match exactly.
      EXPECT_NEAR(m_tables[t][r].m_fCosInner, start[t][r].m_fCosInner, 1e-4f) << t << " " << r;
      EXPECT_NEAR(m_tables[t][r].m_fCosOuter, start[t][r].m_fCosOuter, 1e-4f) << t << " " << r;
      EXPECT_EQ(m_tables[t][r].m_fFrictionHr, start[t][r].m_fFrictionHr) << t << " " << r;
      EXPECT_EQ(m_tables[t][r].m_fFrictionVr, start[t][r].m_fFrictionVr) << t << " " << r;
    }
}

TEST_F(ColSurfaceSettingsTest, TheModulesReadTheirTablesAndFollowReloads) {
  WriteTable(std::string(kHead) + "default,10,,,,,,,,,,,\ncolmesh,20,,,,,,,,,,,\nland,30,,,,,,,,,,,\n");
  // The scene start loads the default and mesh tables and leaves land alone; the land start loads
  // the third. Both also put their loaders on the reload list, which the second table below relies
  // on: one Run moves all three from 10, 20 and 30 degrees to 40, 50 and 60.
  ColSettingsSceneStart();
  EXPECT_EQ(g_aColSurfaceDefault[0].m_fCosInner, std::cos(10.0f * 0.017453292f));
  EXPECT_EQ(g_aColSurfaceMesh[0].m_fCosInner, std::cos(20.0f * 0.017453292f));
  EXPECT_FLOAT_EQ(g_aColSurfaceLand[0].m_fCosInner, 0.3f) << "the land table is the world module's";
  ColSettingsLandStart();
  EXPECT_EQ(g_aColSurfaceLand[0].m_fCosInner, std::cos(30.0f * 0.017453292f));
  WriteTable(std::string(kHead) + "default,40,,,,,,,,,,,\ncolmesh,50,,,,,,,,,,,\nland,60,,,,,,,,,,,\n");
  g_FileReloadCallbacks.Run("colsettings.csv");
  EXPECT_EQ(g_aColSurfaceDefault[0].m_fCosInner, std::cos(40.0f * 0.017453292f));
  EXPECT_EQ(g_aColSurfaceMesh[0].m_fCosInner, std::cos(50.0f * 0.017453292f));
  EXPECT_EQ(g_aColSurfaceLand[0].m_fCosInner, std::cos(60.0f * 0.017453292f));
  // TearDown takes only RecordWarning off its list, so the loaders added by the two starts have to
  // be removed here or they would stay registered for later tests.
  ColSettingsSceneStop();
  ColSettingsLandStop();
  // All rows now say 70 degrees, a value not used before, so a loader still on the list would be
  // noticed. The tables must keep the 60 and 40 of the previous reload.
  WriteTable(std::string(kHead) + "default,70,,,,,,,,,,,\ncolmesh,70,,,,,,,,,,,\nland,70,,,,,,,,,,,\n");
  g_FileReloadCallbacks.Run("colsettings.csv");
  EXPECT_EQ(g_aColSurfaceLand[0].m_fCosInner, std::cos(60.0f * 0.017453292f))
      << "off the list after the stop";
  EXPECT_EQ(g_aColSurfaceDefault[0].m_fCosInner, std::cos(40.0f * 0.017453292f));
}

}  // namespace
