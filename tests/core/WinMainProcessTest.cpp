// WinMainProcessTest.cpp -- the game program itself: a bounded headless run and a second copy.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

#include "tests/TestSupport.h"

namespace {
std::string Game() { return std::string(MORQUIST_BINARY_DIR) + "/morquist"; }
std::string Media() { return std::string(MORQUIST_SOURCE_DIR) + "/media"; }
}  // namespace

TEST(WinMainProcessTest, HeadlessRunEndsAfterItsFramesWithZero) {
  std::string output;
  int code = test::RunProcess({Game(), "--media", Media(), "--headless", "--frames", "5"}, 120, &output);
  EXPECT_EQ(code, 0) << output;
  EXPECT_NE(output.find("Morquist ran 5 frames"), std::string::npos) << output;
}

TEST(WinMainProcessTest, ASecondCopyEndsAtOnceWithZeroWhileTheFirstRuns) {
  // Both copies share this test's runtime folder (TestMain gives each test process its own).
  const std::string front =
      std::string(std::getenv("XDG_RUNTIME_DIR")) + "/Morquist-" + std::to_string(getuid()) + ".front";
  test::Process first = test::StartProcess({Game(), "--media", Media(), "--headless", "--frames", "300"});
  ASSERT_GT(first.pid, 0);
  // The first copy has claimed the caption once its request FIFO exists.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!std::filesystem::exists(front) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(std::filesystem::exists(front));

  std::string second;
  EXPECT_EQ(test::RunProcess({Game(), "--media", Media(), "--headless", "--frames", "300"}, 60, &second), 0)
      << second;
  EXPECT_EQ(second.find("ran"), std::string::npos) << second;

  EXPECT_EQ(test::WaitProcess(first, 120), 0) << test::ReadFile(first.outputPath);
  EXPECT_NE(test::ReadFile(first.outputPath).find("Morquist ran 300 frames"), std::string::npos);
}
