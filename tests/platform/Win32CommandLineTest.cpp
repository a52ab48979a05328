// Win32CommandLineTest.cpp -- the command line that main builds from argv.
#include <gtest/gtest.h>

#include "platform/win32/Win32CommandLine.h"

// Checks that joining quotes arguments holding a space, a tab or nothing, and that the stored line
// splits after the quoted program.
TEST(Win32CommandLineTest, ArgumentsWithBlanksAreQuoted) {
  const char* arguments[] = {"--media", "/a b/c", "-once", "", "tab\there"};
  EXPECT_EQ(Win32JoinArguments(5, arguments), "--media \"/a b/c\" -once \"\" \"tab\there\"");
  EXPECT_EQ(Win32JoinArguments(0, arguments), "");
}

TEST(Win32CommandLineTest, WinMainGetsTheLineAfterTheProgram) {
  const char* argv[] = {"/opt/my game/morquist", "--frames", "5"};
  Win32SetCommandLine(3, argv);
  EXPECT_STREQ(GetCommandLineA(), "\"/opt/my game/morquist\" --frames 5");
  EXPECT_STREQ(Win32GetWinMainCommandLine(), "--frames 5");
  // A count of one leaves only the program, whose own space must not be taken for its end.
  Win32SetCommandLine(1, argv);
  EXPECT_STREQ(Win32GetWinMainCommandLine(), "");
}
