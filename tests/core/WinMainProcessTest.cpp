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

// The games started here get a runtime folder of their own, which no lock of this process is in.
class WinMainProcessTest : public testing::Test {
 protected:
  void SetUp() override {
    static int s_count = 0;
    m_sSaved = std::getenv("XDG_RUNTIME_DIR");
    m_sFolder = test::ScratchDir() + "/games-" + std::to_string(++s_count);
    std::filesystem::create_directories(m_sFolder);
    setenv("XDG_RUNTIME_DIR", m_sFolder.c_str(), 1);
  }
  void TearDown() override { setenv("XDG_RUNTIME_DIR", m_sSaved.c_str(), 1); }
  std::string m_sSaved, m_sFolder;
};
}  // namespace

TEST_F(WinMainProcessTest, HeadlessRunEndsAfterItsFramesWithZero) {
  std::string output;
  int code = test::RunProcess({Game(), "--media", Media(), "--headless", "--frames", "5"}, 120, &output);
  EXPECT_EQ(code, 0) << output;
  EXPECT_NE(output.find("Morquist ran 5 frames"), std::string::npos) << output;
}

// The first copy runs long enough to be there when the second starts (a few seconds alone; many
// more on a machine busy with other tests), not so long that a busy machine outlasts the wait.
TEST_F(WinMainProcessTest, ASecondCopyEndsAtOnceWithZeroWhileTheFirstRuns) {
  const std::string front = m_sFolder + "/Morquist-" + std::to_string(getuid()) + ".front";
  test::Process first = test::StartProcess({Game(), "--media", Media(), "--headless", "--frames", "100"});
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
  EXPECT_NE(test::ReadFile(first.outputPath).find("Morquist ran 100 frames"), std::string::npos);
}
