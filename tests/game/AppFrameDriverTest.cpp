// AppFrameDriverTest.cpp -- the frame driver's frame time and its idle work while a demo runs.
#include <gtest/gtest.h>

#include <limits>

#include "core/Module.h"
#include "game/AppEntry.h"
#include "input/GamePipes.h"
#include "input/ModuleInput.h"
#include "platform/win32/Win32Headless.h"
#include "tests/TestSupport.h"

namespace {
class CountingModule_c : public Module_c {
 public:
  CountingModule_c() : Module_c("CountingModule_c") {}
  void Update(double seconds) override { m_dLastUpdate = seconds; }
  void Idle() override { ++m_iIdles; }
  double m_dLastUpdate = 0;
  int m_iIdles = 0;
};
}  // namespace

TEST(AppFrameDriverTest, FrameTimesAreMeasuredAndBounded) {
  Win32HeadlessUseTestClock(true);
  CountingModule_c module;
  AddModule(&module);
  ASSERT_TRUE(StartAllModules());

  // Other tests may have driven frames before this one.
  AppFrameClockRestart();
  AppFrameDriver();
  EXPECT_DOUBLE_EQ(AppGetFrameTime(), 1.0 / 30.0);  // the first frame
  EXPECT_DOUBLE_EQ(module.m_dLastUpdate, 1.0 / 30.0);
  Win32HeadlessAdvanceClock(10);
  AppFrameDriver();
  EXPECT_NEAR(AppGetFrameTime(), 0.010, 1e-9);
  AppFrameDriver();  // no time passed: the smallest positive normal double, no denormal
  EXPECT_EQ(AppGetFrameTime(), 2.2250738585072014e-308);
  EXPECT_EQ(AppGetFrameTime(), std::numeric_limits<double>::min());
  Win32HeadlessAdvanceClock(2500);
  AppFrameDriver();
  EXPECT_EQ(AppGetFrameTime(), 1.0);

  // The idle work runs from the idle hook, or once per frame while a demo is recorded.
  AppIdle();
  AppFrameDriver();
  EXPECT_EQ(module.m_iIdles, 1);
  InputSetMessageMode(true);
  ASSERT_TRUE(GetModuleInput()->Init());
  ASSERT_TRUE(GetModuleGamePipes()->Init());
  GamePipeStartRecord((test::ScratchDir() + "/idle.dem").c_str());
  AppIdle();
  EXPECT_EQ(module.m_iIdles, 1);
  Win32HeadlessAdvanceClock(16);
  AppFrameDriver();
  EXPECT_EQ(module.m_iIdles, 2);
  EXPECT_NEAR(AppGetFrameTime(), 0.016, 1e-9);
  GamePipeStop();
  GetModuleGamePipes()->Shutdown();
  GetModuleInput()->Shutdown();
  InputSetMessageMode(false);
  StopAllModules();
  Win32HeadlessUseTestClock(false);
}
