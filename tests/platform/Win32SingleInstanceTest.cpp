// Win32SingleInstanceTest.cpp -- another copy under the same caption is found, and asked to the front.
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "tests/TestSupport.h"
#include "tests/platform/Win32TestWindow.h"

namespace {
class Win32SingleInstanceTest : public test::Win32Test {};
}  // namespace

TEST_F(Win32SingleInstanceTest, LookingForACaptionClaimsItForThisProcess) {
  EXPECT_EQ(FindWindowA(nullptr, "A caption/with odd characters"), nullptr);
  EXPECT_EQ(FindWindowA(nullptr, "A caption/with odd characters"), nullptr);  // still ours
  const char* folder = std::getenv("XDG_RUNTIME_DIR");
  ASSERT_NE(folder, nullptr);
  EXPECT_TRUE(std::filesystem::exists(std::string(folder) + "/A_caption_with_odd_characters-" +
                                      std::to_string(getuid()) + ".lock"));
}

// The game is the other copy: it finds the caption held, asks this process to bring its window
// to the front and ends with 0 without running.
TEST_F(Win32SingleInstanceTest, AnotherCopyFindsTheCaptionHeldAndAsksForTheFront) {
  ASSERT_EQ(FindWindowA(nullptr, "Morquist"), nullptr);
  HWND window = MakeWindow("Morquist");
  ShowWindow(window, SW_SHOW);
  Win32HeadlessActivateOtherProgram();
  ASSERT_EQ(GetActiveWindow(), nullptr);

  std::string output;
  int code = test::RunProcess({std::string(MORQUIST_BINARY_DIR) + "/morquist", "--headless", "--frames", "3"},
                              60, &output);
  EXPECT_EQ(code, 0) << output;
  EXPECT_EQ(output.find("ran"), std::string::npos) << output;  // it never started

  Pump();  // the request is read while this process takes its messages
  EXPECT_EQ(GetActiveWindow(), window);
}
