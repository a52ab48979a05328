// LandGenerateTest.cpp -- the landscape generation runs the level's effects pass by pass with the
// land grid alive, and the angle table of the level's regions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/level/LandFixture.h"

namespace {
using LandGenerate = test::LandTest;

std::vector<int> g_Ran;

// Notes its pass and whether the grid was there when it ran.
class NotingEffect_c : public LandEffect_c {
 public:
  NotingEffect_c(int pass, int* deleted) : m_pDeleted(deleted) { m_iPass = pass; }
  ~NotingEffect_c() override { ++*m_pDeleted; }
  void Exec() override { g_Ran.push_back(level::LandGridExists() ? g_iLandCurrentPass : -1); }
  int* m_pDeleted;
};

TEST_F(LandGenerate, EachPassRunsItsEffectsInOrderWithTheGridAlive) {
  int deleted = 0;
  g_Ran.clear();
  LandEffectListAdd(new NotingEffect_c(9, &deleted));
  LandEffectListAdd(new NotingEffect_c(3, &deleted));
  LandEffectListAdd(new NotingEffect_c(12, &deleted));  // in no pass: never runs
  // Without a world nothing runs and the list stays.
  EXPECT_FALSE(LandscapeGenerate());
  EXPECT_EQ(LandEffectListCount(), 3);
  EXPECT_TRUE(g_Ran.empty());

  ASSERT_TRUE(ConsoleExecuteLine("landscape_main 32 32 4 4 \"\""));
  EXPECT_TRUE(LandscapeGenerate());
  EXPECT_EQ(g_Ran, (std::vector<int>{3, 9}));
  EXPECT_EQ(LandEffectListCount(), 0);
  EXPECT_EQ(deleted, 3);
  EXPECT_FALSE(level::LandGridExists());

  // A pass order of ten zeros runs a pass-0 effect ten times and the others never.
  g_Ran.clear();
  for (int32_t& pass : g_aiLandPassOrder) pass = 0;
  LandEffectListAdd(new NotingEffect_c(0, &deleted));
  LandEffectListAdd(new NotingEffect_c(6, &deleted));
  EXPECT_TRUE(LandscapeGenerate());
  EXPECT_EQ(g_Ran, std::vector<int>(10, 0));
  for (int i = 0; i < kLandPasses; ++i) g_aiLandPassOrder[i] = i;
}

TEST_F(LandGenerate, TheProgressHearsHowManyEffectsWillRunAndOfEachThatRan) {
  static std::vector<int> s_Heard;
  s_Heard.clear();
  g_LandProgressLinks.m_pfnBegin = [](int32_t effects) { s_Heard.push_back(-effects); };
  g_LandProgressLinks.m_pfnStep = [] { s_Heard.push_back(static_cast<int>(g_Ran.size())); };
  int deleted = 0;
  g_Ran.clear();
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main 32 32 4 4 \"\""));
  // Pass 2 is listed twice: its effect runs twice; the effect of no pass is no step.
  g_aiLandPassOrder[5] = 2;
  for (int pass : {2, 7, 12}) LandEffectListAdd(new NotingEffect_c(pass, &deleted));
  EXPECT_TRUE(LandscapeGenerate());
  EXPECT_EQ(s_Heard, (std::vector<int>{-3, 1, 2, 3}));
  for (int i = 0; i < kLandPasses; ++i) g_aiLandPassOrder[i] = i;
  g_LandProgressLinks = {};
}

TEST_F(LandGenerate, AGenerationMarksSteepLandAndAnEmptyOneSucceeds) {
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main 32 32 4 4 \"\""));
  SetHeights(
      [](int32_t cx, int32_t) { return cx < 16 ? 50.0f : 50.0f + 3.0f * static_cast<float>(cx - 16); });
  EXPECT_TRUE(LandscapeGenerate());
  EXPECT_EQ(NavAt(4, 4), kNavCellFree);
  EXPECT_EQ(NavAt(24, 4), kNavCellBlocked);
}

TEST_F(LandGenerate, TheAngleTableHoldsThePolarAngleOfEachOffset) {
  LandRegionInit();
  EXPECT_FLOAT_EQ(LandAngleAt(256, 257), 0.0f);
  EXPECT_FLOAT_EQ(LandAngleAt(257, 256), static_cast<float>(M_PI / 2));
  EXPECT_FLOAT_EQ(LandAngleAt(0, 0), static_cast<float>(std::atan2(-256.0, -256.0)));
  EXPECT_FLOAT_EQ(LandAngleAt(511, 256), static_cast<float>(M_PI / 2));
  EXPECT_EQ(LandAngleAt(512, 0), 0.0f);
}
}  // namespace
