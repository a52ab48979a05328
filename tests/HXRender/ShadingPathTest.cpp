// ShadingPathTest.cpp -- the shading path from caps, adapter and "r_path"; the first-start detection
// from "videocards.lst" and the video memory; tables built again when a new device changes the path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "HXRender/FXMaterialNames.h"
#include "HXRender/ShadingPath.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_settings.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "platform/dxdiag/DxDiagControl.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"

namespace {

// A made-up card, reduced to what the tests of the path choice vary: the shader versions of its
// caps, its vendor id and its description. A version of 0 stands for no shader support. Choose()
// passes these to the path choice directly; the fixture further down sets up the null device
// instead and goes through RenderInit().
struct Card_t {
  DWORD vs, ps;
  DWORD vendor;
  const char* description;
};

// Builds the identifier and caps in memory and calls the path choice without creating a device.
// The setting goes into the global g_EngineSettings and stays there, so each call writes it again.
void Choose(const Card_t& card, const char* setting) {
  D3DADAPTER_IDENTIFIER9 identifier = {};
  std::snprintf(identifier.Description, sizeof(identifier.Description), "%s", card.description);
  identifier.VendorId = card.vendor;
  // Four 16-bit parts make up the version, here 6.14.10.6681. The lowest part is the build number
  // that RenderGetDriverBuild() is expected to return.
  identifier.DriverVersion.QuadPart = (6ll << 48) | (14ll << 32) | (10ll << 16) | 6681;
  D3DCAPS9 caps = D3D9CapsForShaderModel(card.vs, card.ps);
  std::snprintf(g_EngineSettings.m_szRPath, sizeof(g_EngineSettings.m_szRPath), "%s", setting);
  RenderChooseShadingPath(&identifier, &caps);
}

constexpr DWORD kVS11 = D3DVS_VERSION(1, 1), kVS20 = D3DVS_VERSION(2, 0), kVS30 = D3DVS_VERSION(3, 0);
constexpr DWORD kPS11 = D3DPS_VERSION(1, 1), kPS14 = D3DPS_VERSION(1, 4), kPS20 = D3DPS_VERSION(2, 0),
                kPS30 = D3DPS_VERSION(3, 0);

TEST(ShadingPath, ChosenFromCapsCardAndSetting) {
  struct Case_t {
    Card_t card;
    const char* setting;
    int best, path;
  };
  // The caps alone decide the best path, and "auto" takes it unless the vendor id or the
  // description matches the rule that lowers the path to 0. A named path goes past that rule. Path
  // 3 is never the best one in these rows and is reached only by name, even where the best is 2.
  // Without pixel shaders both results are -1, whatever the setting says.
  const Case_t cases[] = {
      {{0, 0, 0x1002, "Radeon"}, "auto", -1, -1},
      {{kVS11, 0, 0x1002, "Radeon"}, "ps20", -1, -1},
      {{kVS11, kPS11, 0x1002, "Radeon"}, "auto", 0, 0},
      {{kVS11, kPS11, 0x1002, "Radeon"}, "bogus", 0, 0},  // best path 0: the setting is not read
      {{kVS11, kPS14, 0x1002, "Radeon"}, "auto", 1, 1},
      {{kVS11, kPS20, 0x1002, "Radeon"}, "auto", 1, 1},  // pixel 2.0 needs vertex 2.0 for path 2
      {{kVS20, kPS14, 0x1002, "Radeon"}, "auto", 1, 1},
      {{kVS20, kPS20, 0x1002, "Radeon"}, "auto", 2, 2},
      {{kVS30, kPS20, 0x1002, "Radeon"}, "auto", 2, 2},
      {{kVS30, kPS30, 0x1002, "Radeon"}, "auto", 4, 4},
      {{kVS30, kPS30, 0x10DE, "Some card"}, "auto", 4, 0},            // the vendor rule
      {{kVS30, kPS30, 0x1002, "NVIDIA GeFORCE 6800"}, "auto", 4, 0},  // the name, in any case
      {{kVS11, kPS11, 0x10DE, "GeForce3"}, "auto", 0, 0},
      {{kVS30, kPS30, 0x10DE, "GeForce"}, "ps20", 4, 2},  // a named path is honoured on any card
      {{kVS30, kPS30, 0x1002, "Radeon"}, "ps11", 4, 0},
      {{kVS30, kPS30, 0x1002, "Radeon"}, "ps14", 4, 1},
      {{kVS20, kPS20, 0x1002, "Radeon"}, "ps20x", 2, 3},
      {{kVS30, kPS30, 0x1002, "Radeon"}, "ps30nv", 4, 4},
      {{kVS11, kPS14, 0x1002, "Radeon"}, "ps11", 1, 0},
      {{kVS11, kPS14, 0x1002, "Radeon"}, "ps14", 1, 1},
  };
  for (const Case_t& c : cases) {
    Choose(c.card, c.setting);
    EXPECT_EQ(RenderGetBestShadingPath(), c.best) << c.card.description << " " << c.setting;
    EXPECT_EQ(RenderGetShadingPath(), c.path) << c.card.description << " " << c.setting;
  }
  // All the cards share one driver version, so it does not matter which case ran last.
  EXPECT_EQ(RenderGetDriverBuild(), 6681);
  EXPECT_STREQ(RenderShadingPathName(3), "ps20x");
  EXPECT_EQ(RenderShadingPathName(5), nullptr);
  EXPECT_EQ(RenderShadingPathName(-1), nullptr);
}

// EXPECT_EXIT runs each call in a child process, so neither the exit nor the changed setting
// touches this one. A known path that the card can't reach ends with the same message as an
// unknown word. Names are compared with case, and an empty setting does not count as "auto". Both
// cards have a best path above 0, since at 0 the setting would not be read.
TEST(ShadingPathDeathTest, UnknownOrUnreachableSettingIsFatal) {
  const Card_t path1 = {kVS11, kPS14, 0x1002, "Radeon"};
  const Card_t path2 = {kVS20, kPS20, 0x1002, "Radeon"};
  EXPECT_EXIT(Choose(path1, "ps20"), testing::ExitedWithCode(1), "unknown r_path 'ps20'");
  EXPECT_EXIT(Choose(path2, "AUTO"), testing::ExitedWithCode(1), "unknown r_path 'AUTO'");
  EXPECT_EXIT(Choose(path2, "ps30nv"), testing::ExitedWithCode(1), "unknown r_path 'ps30nv'");
  EXPECT_EXIT(Choose(path2, "Ps20"), testing::ExitedWithCode(1), "unknown r_path 'Ps20'");
  EXPECT_EXIT(Choose(path2, ""), testing::ExitedWithCode(1), "unknown r_path ''");
}

// Gives the null device a fixed vendor and device id, so that the tables written by the tests can
// name it as VEN_1002_DEV_4E48. A test starts the renderer with Start() and supplies a table with
// WriteTable(), then looks at what RenderAutodetectSettings() changed in the path and in
// g_EngineSettings.
class ShadingPathDetectTest : public test::RenderNullTest {
 protected:
  // The renderer is not started here, because each test first has to choose its shader versions.
  void SetUp() override {
    RenderNullTest::SetUp();
    FileSystemClear();
    m_root = test::ScratchDir() + "/videocards";
    D3D9NullConfig().identifier.VendorId = 0x1002;
    D3D9NullConfig().identifier.DeviceId = 0x4E48;
  }
  void TearDown() override {
    RenderNullTest::TearDown();
    FileSystemClear();
  }
  // Search paths are cleared and added again after the file is written, so a later call in the
  // same test replaces the earlier table.
  void WriteTable(const std::string& text) {
    ASSERT_TRUE(test::WriteFile(m_root + "/videocards.lst", text));
    FileSystemClear();
    ASSERT_TRUE(FileAddSearchPath(m_root.c_str(), false, false));
  }
  // The caps must be in place before RenderInit(), which takes the first shading path from them.
  void Start(DWORD vs, DWORD ps) {
    D3D9NullConfig().caps = D3D9CapsForShaderModel(vs, ps);
    ASSERT_TRUE(RenderInit()) << RenderGetErrorText();
  }
  std::string m_root;
};

TEST_F(ShadingPathDetectTest, TableRowSetsPathAndLevel) {
  WriteTable(
      "@head,SM,Level\n"
      "VEN_10DE_DEV_0040,ps20x,40\n"
      "ven_1002_dev_4e48,ps14,30\n");
  Start(kVS30, kPS30);
  ASSERT_EQ(RenderGetShadingPath(), 4);
  // True means that the path changed, here from 4 to 1. The second row matches although its card
  // id is in lower case.
  EXPECT_TRUE(RenderAutodetectSettings());
  EXPECT_EQ(RenderGetShadingPath(), 1);
  EXPECT_STREQ(g_EngineSettings.m_szRPath, "ps14");
  EXPECT_EQ(g_EngineSettings.m_iRShadowmapSize, 2);
  EXPECT_EQ(g_EngineSettings.m_iRFilter, 2);
  EXPECT_EQ(g_EngineSettings.m_iRWater, 1);
  // The same row again changes nothing and leaves "r_path" alone.
  std::strcpy(g_EngineSettings.m_szRPath, "auto");
  // "r_path" was put back to "auto" by hand, so a second write of "ps14" would be seen.
  EXPECT_FALSE(RenderAutodetectSettings());
  EXPECT_STREQ(g_EngineSettings.m_szRPath, "auto");
}

TEST_F(ShadingPathDetectTest, RowAboveTheBestPathChangesNothing) {
  WriteTable("@head,SM,Level\nVEN_1002_DEV_4E48,ps20,10\n");
  Start(kVS11, kPS14);
  // Set to something other than the expected 0, so the check below proves that level 10 was
  // applied although the row's path was not.
  g_EngineSettings.m_iRWater = 1;
  EXPECT_FALSE(RenderAutodetectSettings());
  EXPECT_EQ(RenderGetShadingPath(), 1);
  EXPECT_STREQ(g_EngineSettings.m_szRPath, "auto");
  EXPECT_EQ(g_EngineSettings.m_iRShadowmapSize, 0) << "the level still counts";
  EXPECT_EQ(g_EngineSettings.m_iRWater, 0);
  EXPECT_EQ(g_EngineSettings.m_iRFilter, 0);
}

TEST_F(ShadingPathDetectTest, LevelsAndMissingRowsGiveTheirSettings) {
  struct Case_t {
    const char* table;
    int shadowmapSize, filter, water;
  };
  // Level 20 gives the same settings as having no usable row. In the rows with an unreadable
  // level, another card or no level column, the model is "ps11", and the path staying at 2 shows
  // that the row was dropped whole.
  const Case_t cases[] = {
      {"@head,SM,Level\nVEN_1002_DEV_4E48,ps20,40\n", 2, 3, 1},
      {"@head,SM,Level\nVEN_1002_DEV_4E48,ps20,10\n", 0, 0, 0},
      {"@head,SM,Level\nVEN_1002_DEV_4E48,ps20,20\n", 1, 1, 1},
      {"@head,SM,Level\nVEN_1002_DEV_4E48,ps20,high\n", 1, 1, 1},  // no number: no row
      {"@head,SM,Level\nVEN_1002_DEV_4E49,ps11,10\n", 1, 1, 1},    // another card
      {"@head,SM\nVEN_1002_DEV_4E48,ps11\n", 1, 1, 1},             // no level column
      {"@head,SM,Level\nVEN_1002_DEV_4E48,dx9,30\n", 2, 2, 1},     // unknown model, level kept
  };
  Start(kVS20, kPS20);
  for (const Case_t& c : cases) {
    WriteTable(c.table);
    // No case expects 7, and the settings below also start away from their expected values, so one
    // that is not written can't pass by chance. This matters because the renderer and the settings
    // live on from case to case.
    g_EngineSettings.m_iRShadowmapSize = g_EngineSettings.m_iRFilter = g_EngineSettings.m_iRWater = 7;
    g_EngineSettings.m_bRShadowmap = g_EngineSettings.m_bRShadowmapLandscape = 0;
    g_EngineSettings.m_bRClouds = g_EngineSettings.m_bRShadowmap4sample = 0;
    g_EngineSettings.m_iRFsaa = 2;
    g_EngineSettings.m_fRFsaaHSample = g_EngineSettings.m_fRFsaaVSample = 3.0f;
    // False in every case, even where settings were written: the rows either name the current
    // path, ps20, or give no path that can be used.
    EXPECT_FALSE(RenderAutodetectSettings()) << c.table;
    EXPECT_EQ(RenderGetShadingPath(), 2);
    EXPECT_EQ(g_EngineSettings.m_iRShadowmapSize, c.shadowmapSize) << c.table;
    EXPECT_EQ(g_EngineSettings.m_iRFilter, c.filter) << c.table;
    EXPECT_EQ(g_EngineSettings.m_iRWater, c.water) << c.table;
    EXPECT_EQ(g_EngineSettings.m_bRShadowmap, 1);
    EXPECT_EQ(g_EngineSettings.m_bRShadowmapLandscape, 1);
    EXPECT_EQ(g_EngineSettings.m_bRClouds, 1);
    EXPECT_EQ(g_EngineSettings.m_bRShadowmap4sample, 1);
    EXPECT_EQ(g_EngineSettings.m_iRFsaa, 0);
    EXPECT_EQ(g_EngineSettings.m_fRFsaaHSample, 1.5f);
    EXPECT_EQ(g_EngineSettings.m_fRFsaaVSample, 1.5f);
  }
  // No table at all: the settings are still written.
  FileSystemClear();
  g_EngineSettings.m_iRWater = 7;
  EXPECT_FALSE(RenderAutodetectSettings());
  EXPECT_EQ(g_EngineSettings.m_iRWater, 1);
}

TEST_F(ShadingPathDetectTest, VideoMemoryChoosesTheTextureQuality) {
  Start(kVS20, kPS20);
  // The values sit on both sides of the limits: 180 and up gives 0, 120 to 179 gives 1, and less
  // gives 2. Zero and an unknown size are not taken as little memory but get the middle value, 1.
  const std::pair<const char*, int> cases[] = {
      {"256.0 MB", 0}, {"180.0 MB", 0}, {"179.0 MB", 1}, {"150.0 MB", 1}, {"120.0 MB", 1},
      {"119.0 MB", 2}, {"64.0 MB", 2},  {"1.0 MB", 2},   {"0.0 MB", 1},   {nullptr, 1},
  };
  // The video memory is read once per process: each case runs in a process of its own, which
  // ends with the "r_picmip" it chose.
  for (const auto& [memory, picmip] : cases) {
    // The exit code carries the result out of the child process. The setting starts at 9, so a
    // value that was never written would end the child with 9 and fail.
    EXPECT_EXIT(
        {
          DxDiagSetDisplayProperty("szDisplayMemoryEnglish", memory);
          g_EngineSettings.m_iRPicmip = 9;
          RenderAutodetectSettings();
          std::exit(g_EngineSettings.m_iRPicmip);
        },
        testing::ExitedWithCode(picmip), "")
        << (memory ? memory : "unknown");
  }
}

TEST_F(ShadingPathDetectTest, NewDeviceOnAnotherPathBuildsTheTablesAgain) {
  Start(kVS30, kPS30);
  ASSERT_EQ(FXMaterialNameFind("landscape"), 12) << "FXInit had the tables built";
  RenderVideoMode_t mode = *RenderGetVideoMode();
  // Emptying the names makes them a probe: they can be found again only if the table builders have
  // run since.
  FXMaterialNamesClear();
  ASSERT_TRUE(RenderSetVideoMode(&mode));
  EXPECT_EQ(FXMaterialNameFind("landscape"), -1) << "the same path: nothing is built";
  // Setting the mode reads "r_path" again, so the path moves from 4 to 1 although the mode itself
  // is the same.
  std::strcpy(g_EngineSettings.m_szRPath, "ps14");
  ASSERT_TRUE(RenderSetVideoMode(&mode));
  EXPECT_EQ(RenderGetShadingPath(), 1);
  EXPECT_EQ(FXMaterialNameFind("landscape"), 12) << "the builders ran for the new path";
  // Autodetection that moves the path does the same.
  WriteTable("@head,SM,Level\nVEN_1002_DEV_4E48,ps20,30\n");
  FXMaterialNamesClear();
  // The row's ps20 lies below the best path, 4, so it is accepted and the path moves from 1 to 2.
  // The names emptied just before must then be back.
  EXPECT_TRUE(RenderAutodetectSettings());
  EXPECT_EQ(RenderGetShadingPath(), 2);
  EXPECT_EQ(FXMaterialNameFind("specularenvmask"), 21);
}

}  // namespace
