// WindowArgumentsTest.cpp -- "--hwnd " and "--media " read from a table of command lines.
#include <cstring>
#include <filesystem>
#include <string>

#include "core/FileSystem.h"
#include "tests/TestSupport.h"
#include "tests/core/EntryFixture.h"

namespace {
class WindowArgumentsTest : public test::EntryTest {};

struct Case {
  std::string line;
  uintptr_t parent;
  std::string media;  // "" when no media root is set
};
}  // namespace

TEST_F(WindowArgumentsTest, TableOfCommandLines) {
  const std::string plain = test::ScratchDir() + "/media";
  const std::string blank = test::ScratchDir() + "/my media";
  std::string deep = test::ScratchDir();
  for (char c : {'a', 'b', 'c'}) deep += "/" + std::string(100, c);
  for (const std::string& folder : {plain, blank, deep}) std::filesystem::create_directories(folder);
  ASSERT_GT(deep.size(), 255u);

  const Case cases[] = {
      {"", 0, ""},
      {"--hwnd 1a2b", 0x1A2B, ""},
      {"--hwnd 0x1A2B -once", 0x1A2B, ""},
      {"--hwnd   ff", 0xFF, ""},  // leading blanks, as an unsigned conversion takes them
      {"--hwnd zz", 0, ""},
      {"--hwnd ", 0, ""},
      {"--hwnd", 0, ""},
      {"-map x --hwnd 12 -once", 0x12, ""},
      {"--media " + plain, 0, plain},
      {"--media " + plain + " -once", 0, plain},
      {"--media \"" + blank + "\" -map a", 0, blank},
      {"--media \"" + blank + "\"", 0, blank},
      {"--media \"" + blank, 0, blank},  // an unclosed quote runs to the end of the line
      {"--media " + blank, 0, ""},       // unquoted, the folder ends at the blank: no such folder
      {"--media " + plain + "/missing", 0, ""},
      {"--media \"\"", 0, ""},
      {"--media ", 0, ""},
      {"--media " + deep + " --hwnd 7", 0x7, ""},  // longer than its buffer: refused, and read on
      {"--hwnd 1a2b --media " + plain, 0x1A2B, plain},
      {"-once--media " + plain, 0, plain},  // the scan looks at every position
  };
  for (const Case& c : cases) {
    g_hParentWnd = nullptr;
    SetMediaRootOverride(nullptr);
    ParseWindowArguments(c.line.c_str());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(g_hParentWnd), c.parent) << c.line;
    EXPECT_EQ(std::string(GetMediaRootOverride()), c.media) << c.line;
    EXPECT_EQ(GetParentWindow(), g_hParentWnd);
  }
}

// A line that ends inside a switch is never read past its end (the sanitizers see every byte).
TEST_F(WindowArgumentsTest, LinesEndingInsideASwitchAreNotReadPastTheirEnd) {
  for (const char* text : {"--hwnd 1", "--media x", "--media \"", "--med", "-", "--hwnd 0x"}) {
    std::string exact(text);
    char* copy = new char[exact.size() + 1];
    std::memcpy(copy, exact.c_str(), exact.size() + 1);
    ParseWindowArguments(copy);
    delete[] copy;
  }
  ParseWindowArguments(nullptr);
}
