// LandGenerateTest.cpp -- the generation driver: origins and regions run in every pass at their
// place, other effects in their own pass, with the loading screen, the idle work and the building
// records around them; the list and the pointers into it are cleared; and the angle table of the
// level's regions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "level/LandBuilding.h"
#include "level/LandObjectStandIns.h"
#include "level/LevelLinks.h"
#include "tests/level/LandFixture.h"

namespace {
using LandGeneration = test::LandTest;

std::vector<std::string> g_Ran;
// The name of the origin and of the region that ran last.
std::string g_Origin, g_Region;

// Notes its name, the pass, the origin and region it runs under, and whether the grid was there.
class NotingEffect_c : public LandEffect_c {
 public:
  NotingEffect_c(const char* name, int pass, Kind_e kind = KIND_EFFECT, int* deleted = nullptr)
      : m_Name(name), m_pDeleted(deleted) {
    m_iPass = pass;
    m_eKind = kind;
  }
  ~NotingEffect_c() override {
    if (m_pDeleted) ++*m_pDeleted;
  }
  void Setup(const ConArgs_c&) override {}
  void JoinOriginGroup() override { g_Ran.push_back("join " + m_Name); }
  void PrepareGeneration() override { g_Ran.push_back("prepare " + m_Name); }
  void Exec() override {
    if (m_eKind == KIND_ORIGIN) {
      g_Origin = m_Name;
      return;
    }
    if (m_eKind == KIND_REGION) {
      g_Region = m_Name;
      return;
    }
    g_Ran.push_back(m_Name + "@" + std::to_string(g_iLandCurrentPass) + " " + g_Origin + "/" + g_Region +
                    (level::LandGridExists() ? "" : " without grid"));
  }
  std::string m_Name;
  int* m_pDeleted;
};

// A building whose script gave one record: applying it notes the pass and empties it.
class RecordingBuilding_c : public LandBuildingEffect_c {
 public:
  void ApplyRecords() override {
    ++m_iCalls;
    if (m_iRecords > 0) s_Applied.push_back(g_iLandCurrentPass);
    m_iRecords = 0;
  }
  bool FindPosition() override { return false; }
  const char* GetScriptName() const override { return ""; }
  uint32_t GetMeshFlags() const override { return 0; }
  uint32_t GetDropMethod() const override { return 0; }
  int m_iRecords = 1;
  int m_iCalls = 0;
  static std::vector<int> s_Applied;
  static int s_Calls;
  ~RecordingBuilding_c() override { s_Calls = m_iCalls; }
};
std::vector<int> RecordingBuilding_c::s_Applied;
int RecordingBuilding_c::s_Calls = 0;

void ResetPassOrder() {
  for (int i = 0; i < kLandPasses; ++i) g_aiLandPassOrder[i] = i;
}

void Clear() {
  g_Ran.clear();
  g_Origin = g_Region = "-";
}

TEST_F(LandGeneration, OriginsAndRegionsRunAtTheirPlaceInEveryPassOthersInTheirOwn) {
  int deleted = 0;
  Clear();
  LandEffectListAdd(new NotingEffect_c("o1", 0, LandEffect_c::KIND_ORIGIN, &deleted));
  LandEffectListAdd(new NotingEffect_c("o2", 0, LandEffect_c::KIND_ORIGIN, &deleted));
  LandEffectListAdd(new NotingEffect_c("mesh", 0, LandEffect_c::KIND_EFFECT, &deleted));
  LandEffectListAdd(new NotingEffect_c("r1", 3, LandEffect_c::KIND_REGION, &deleted));
  LandEffectListAdd(new NotingEffect_c("road", 6, LandEffect_c::KIND_EFFECT, &deleted));
  LandEffectListAdd(new NotingEffect_c("character", 9, LandEffect_c::KIND_EFFECT, &deleted));
  LandEffectListAdd(new NotingEffect_c("never", 12, LandEffect_c::KIND_EFFECT, &deleted));
  // Without a world nothing runs and the list stays.
  EXPECT_FALSE(LandGenerate());
  EXPECT_EQ(LandEffectListCount(), 7);
  EXPECT_TRUE(g_Ran.empty());

  ASSERT_TRUE(ConsoleExecuteLine("landscape_main 32 32 4 4 \"\""));
  EXPECT_TRUE(LandGenerate());
  // The groups are joined by origins first, then origins and regions prepare in list order; the
  // mesh runs under the second origin and before the region, the later effects under both, in every
  // pass alike; pass 12 is in no entry of the order.
  EXPECT_EQ(g_Ran, (std::vector<std::string>{"join o1", "join o2", "prepare o1", "prepare o2", "prepare r1",
                                             "mesh@0 o2/-", "road@6 o2/r1", "character@9 o2/r1"}));
  EXPECT_EQ(LandEffectListCount(), 0);
  EXPECT_EQ(deleted, 7);
  EXPECT_FALSE(level::LandGridExists());
}

TEST_F(LandGeneration, APassOrderOfZerosRunsPassZeroTenTimesAndNeverAppliesRecords) {
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main 32 32 4 4 \"\""));
  Clear();
  RecordingBuilding_c::s_Applied.clear();
  for (int32_t& pass : g_aiLandPassOrder) pass = 0;
  LandEffectListAdd(new NotingEffect_c("mesh", 0));
  LandEffectListAdd(new NotingEffect_c("road", 6));
  auto* building = new RecordingBuilding_c;
  building->m_iPass = 5;
  LandEffectListAdd(building);
  EXPECT_TRUE(LandGenerate());
  EXPECT_EQ(g_Ran, std::vector<std::string>(10, "mesh@0 -/-"));
  EXPECT_TRUE(RecordingBuilding_c::s_Applied.empty());
  EXPECT_EQ(RecordingBuilding_c::s_Calls, 0);
  ResetPassOrder();
}

TEST_F(LandGeneration, BuildingRecordsApplyFromTheFirstPassSixOnOnce) {
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main 32 32 4 4 \"\""));
  RecordingBuilding_c::s_Applied.clear();
  // Pass 6 comes late in this order: passes 3 and 2 before it apply nothing, 2 after it is visited.
  const int32_t order[kLandPasses] = {3, 2, 9, 6, 2, 7, 0, 1, 4, 5};
  for (int i = 0; i < kLandPasses; ++i) g_aiLandPassOrder[i] = order[i];
  LandEffectListAdd(new RecordingBuilding_c);
  EXPECT_TRUE(LandGenerate());
  EXPECT_EQ(RecordingBuilding_c::s_Applied, std::vector<int>{6});
  // From pass 6 on every visit calls it: 6, 2, 7, 0, 1, 4, 5.
  EXPECT_EQ(RecordingBuilding_c::s_Calls, 7);
  ResetPassOrder();
}

TEST_F(LandGeneration, TheLoadingScreenStepsAfterEachEffectThatRanAndIdleWorkRunsAfterEachVisit) {
  static std::vector<std::string> s_Heard;
  static int s_iIdle = 0;
  s_Heard.clear();
  s_iIdle = 0;
  g_LevelLinks.m_pfnLoadingSetStep = [](int32_t stage, float step) {
    s_Heard.push_back("step " + std::to_string(stage) + " " + std::to_string(step));
  };
  g_LevelLinks.m_pfnLoadingRender = [](int32_t stage) {
    s_Heard.push_back("render " + std::to_string(stage) + " after " + std::to_string(g_Ran.size()));
  };
  const auto idle = [] { ++s_iIdle; };
  g_IdleCallbacks.Add(idle);
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main 32 32 4 4 \"\""));
  Clear();
  // Pass 2 is listed twice: its effect runs twice; the effect of no pass is counted, never drawn.
  g_aiLandPassOrder[5] = 2;
  LandEffectListAdd(new NotingEffect_c("origin", 0, LandEffect_c::KIND_ORIGIN));
  for (int pass : {2, 7, 12}) LandEffectListAdd(new NotingEffect_c("e", pass));
  EXPECT_TRUE(LandGenerate());
  EXPECT_EQ(s_Heard, (std::vector<std::string>{"step 0 0.333333", "render 0 after 3", "render 0 after 4",
                                               "render 0 after 5"}));
  // Three effects (not the origin) in each of the ten passes.
  EXPECT_EQ(s_iIdle, 30);

  // A generation run from inside the idle work runs no idle work of its own.
  static int s_iNested = 0;
  s_iNested = 0;
  s_iIdle = 0;
  g_IdleCallbacks.Unregister(idle);
  g_IdleCallbacks.Add(idle);
  g_IdleCallbacks.Add([] {
    if (s_iNested++ > 0) return;
    LandEffectListAdd(new NotingEffect_c("e", 0));
    EXPECT_TRUE(LandGenerate());
  });
  g_IdleCallbacks.Run();
  EXPECT_EQ(s_iIdle, 1);
  g_IdleCallbacks.Clear();
  ResetPassOrder();
  g_LevelLinks = {};

  // An empty list: the step is 0, nothing is drawn.
  s_Heard.clear();
  g_LevelLinks.m_pfnLoadingSetStep = [](int32_t, float step) { s_Heard.push_back(std::to_string(step)); };
  EXPECT_TRUE(LandGenerate());
  EXPECT_EQ(s_Heard, std::vector<std::string>{"0.000000"});
  EXPECT_EQ(g_fLandGenerateProgressStep, 0.0f);
  g_LevelLinks = {};
}

TEST_F(LandGeneration, ModifiersAfterTheGenerationReachNothingFreed) {
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main 32 32 4 4 \"\""));
  ASSERT_TRUE(ConsoleExecuteLine("landscape_road_link 3 16 2 1 0 0 0.5 0.5 0 0 0 0 0 0 0 0 0"));
  ASSERT_TRUE(ConsoleExecuteLine("landscape_road_point 0 0 0"));
  ASSERT_TRUE(ConsoleExecuteLine("landscape_game_character 1 2 3 a b"));
  ASSERT_NE(g_pLastLandEffect, nullptr);
  ASSERT_NE(g_pLastLandGameCharacter, nullptr);
  ASSERT_NE(g_pLastRoadLink, nullptr);
  ASSERT_NE(g_pLastRoadPoint, nullptr);
  EXPECT_TRUE(LandGenerate());
  EXPECT_EQ(g_pLastLandEffect, nullptr);
  EXPECT_EQ(g_pLastLandGameCharacter, nullptr);
  EXPECT_EQ(g_pLastRoadLink, nullptr);
  EXPECT_EQ(g_pLastRoadPoint, nullptr);
  // Under the address checker a write into the freed character would end the test here.
  for (const char* line :
       {"landscape_game_character_name n", "landscape_game_character_param p",
        "landscape_game_character_angle 1 2", "landscape_object_pass 3", "landscape_road_link_edge 2",
        "landscape_road_link_no_collision 1", "landscape_road_point_route 0", "landscape_road_land_region 1"})
    EXPECT_TRUE(ConsoleExecuteLine(line)) << line;
}

TEST_F(LandGeneration, AGenerationMarksSteepLandAndAnEmptyOneSucceeds) {
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main 32 32 4 4 \"\""));
  SetHeights(
      [](int32_t cx, int32_t) { return cx < 16 ? 50.0f : 50.0f + 3.0f * static_cast<float>(cx - 16); });
  EXPECT_TRUE(LandGenerate());
  EXPECT_EQ(NavAt(4, 4), kNavCellFree);
  EXPECT_EQ(NavAt(24, 4), kNavCellBlocked);
}

TEST_F(LandGeneration, TheAngleTableHoldsThePolarAngleOfEachOffset) {
  LandRegionInit();
  EXPECT_FLOAT_EQ(LandAngleAt(256, 257), 0.0f);
  EXPECT_FLOAT_EQ(LandAngleAt(257, 256), static_cast<float>(M_PI / 2));
  EXPECT_FLOAT_EQ(LandAngleAt(0, 0), static_cast<float>(std::atan2(-256.0, -256.0)));
  EXPECT_FLOAT_EQ(LandAngleAt(511, 256), static_cast<float>(M_PI / 2));
  EXPECT_EQ(LandAngleAt(512, 0), 0.0f);
}
}  // namespace
