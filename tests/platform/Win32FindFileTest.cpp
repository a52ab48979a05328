// Win32FindFileTest.cpp -- directory searches: masks, order, attributes and errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32/Win32Error.h"
#include "platform/win32/Win32FindFile.h"
#include "tests/TestSupport.h"

namespace {

// Builds a small tree of real files and checks what FindFirstFileA, FindNextFileA and FindClose
// report about it: names, order, attributes and error codes. The fixture rebuilds the tree under
// m_root before each test, and Search walks one pattern from the first match to the close, so the
// mask test only compares lists. The other tests call the API directly, because they look at the
// fields of one entry or at the failure code, which Search does not pass on.
std::vector<std::string> Search(const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    names.push_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  // The loop ends on any false result, so only the last error tells a finished search from a
  // broken one. It is read before FindClose, which could replace it.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(FindClose(search));
  return names;
}

class Win32FindFileTest : public testing::Test {
 protected:
  void SetUp() override {
    m_root = test::ScratchDir() + "/Find";
    // A file left by an earlier run would turn up in the "*" case, which lists the whole folder.
    std::filesystem::remove_all(m_root);
    ASSERT_TRUE(test::WriteFile(m_root + "/b.txt", "bb"));
    ASSERT_TRUE(test::WriteFile(m_root + "/A.TXT", "a"));
    ASSERT_TRUE(test::WriteFile(m_root + "/media10.pk", ""));
    ASSERT_TRUE(test::WriteFile(m_root + "/media2.pk", ""));
    ASSERT_TRUE(test::WriteFile(m_root + "/Sub/c.dat", "ccc"));
  }
  std::string m_root;
};

}  // namespace

TEST_F(Win32FindFileTest, MasksMatchWithoutRegardToCaseInAFixedOrder) {
  struct Case_t {
    const char* mask;
    std::vector<std::string> names;
  } cases[] = {
      {"*", {".", "..", "A.TXT", "b.txt", "media10.pk", "media2.pk", "Sub"}},
      {"*.*", {".", "..", "A.TXT", "b.txt", "media10.pk", "media2.pk", "Sub"}},
      {"*.txt", {"A.TXT", "b.txt"}},
      {"MEDIA*.PK", {"media10.pk", "media2.pk"}},
      {"?.txt", {"A.TXT", "b.txt"}},
      {"b.TXT", {"b.txt"}},
      {"*.none", {}},
  };
  // The expected lists are sorted without regard to case, character by character: "media10.pk"
  // precedes "media2.pk" because '1' is below '2'. "*.*" also matches "Sub", which has no dot.
  for (const Case_t& c : cases) EXPECT_EQ(Search(m_root + "\\" + c.mask), c.names) << c.mask;
  // The folder itself is found whatever its case.
  EXPECT_EQ(Search(test::ScratchDir() + "\\FIND\\sub\\*.DAT"), std::vector<std::string>{"c.dat"});
}

TEST_F(Win32FindFileTest, EntriesCarrySizesAndAttributes) {
  WIN32_FIND_DATAA found;
  // On disk this is "Sub/c.dat"; its text "ccc" gives the size of 3.
  HANDLE search = FindFirstFileA((m_root + "/sub/C.DAT").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_EQ(found.nFileSizeLow, 3u);
  EXPECT_EQ(found.nFileSizeHigh, 0u);
  EXPECT_EQ(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_NE(Win32FileTimeToU64(found.ftCreationTime), 0u);
  FindClose(search);
  search = FindFirstFileA((m_root + "/SUB").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(found.cFileName, "Sub");
  EXPECT_NE(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  FindClose(search);
}

TEST_F(Win32FindFileTest, NothingFoundIsReportedByKind) {
  WIN32_FIND_DATAA found;
  EXPECT_EQ(FindFirstFileA((m_root + "/*.none").c_str(), &found), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FindFirstFileA((m_root + "/missing/*").c_str(), &found), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(FindFirstFileA((m_root + "/").c_str(), &found), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}
