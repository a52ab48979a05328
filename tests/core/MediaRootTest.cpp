// MediaRootTest.cpp -- the media root's four steps and what each one checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/FileSystem.h"
#include "platform/win32/Win32Environment.h"
#include "platform/win32/Win32Error.h"
#include "platform/win32/Win32Registry.h"
#include "tests/TestSupport.h"

namespace {

// Checks the order in which the media root is looked for: override, environment variable,
// registry, then an archive in the working folder, where a step whose folder is missing gives way
// to the next. The fixture builds a fresh folder tree and works inside it, clears the override and
// the variable before and after a test, and puts the old working folder back. Tests change one
// source at a time and read the outcome through Root.
class MediaRootTest : public testing::Test {
 protected:
  void SetUp() override {
    m_root = test::ScratchDir() + "/MediaRoot";
    // An archive left in the work folder by an earlier run would answer the last step, so the tree
    // is emptied first.
    std::filesystem::remove_all(m_root);
    for (const char* folder : {"override", "environment", "registry", "work"})
      std::filesystem::create_directories(m_root + "/" + folder);
    GetCurrentDirectoryA(sizeof(m_szWorking), m_szWorking);
    ASSERT_TRUE(SetCurrentDirectoryA((m_root + "/work").c_str()));
    SetMediaRootOverride(nullptr);
    SetEnvironmentVariableA("ZELT_MEDIA", nullptr);
  }
  void TearDown() override {
    SetCurrentDirectoryA(m_szWorking);
    SetMediaRootOverride(nullptr);
    SetEnvironmentVariableA("ZELT_MEDIA", nullptr);
  }
  static void SetRegistry(const std::string& value) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZELT_MEDIA", 0, nullptr, 0, KEY_WRITE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    // The null name writes the key's default value, and the size counts the terminating zero that
    // REG_SZ data carries.
    ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>(value.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  static std::string Root() {
    String256_c root;
    return GetMediaRoot(root, false).Get();
  }
  std::string m_root;
  char m_szWorking[1024];
};

}  // namespace

// Sources are added from the weakest to the strongest, so each new one has to win over those set
// before it, and one that names a missing folder has to fall back to them.
TEST_F(MediaRootTest, EachStepIsTakenOnlyWhenItsFolderExists) {
  EXPECT_EQ(Root(), "");  // nothing at all: empty, without fatal
  ASSERT_TRUE(test::WriteFile(m_root + "/work/MEDIA.PK", ""));
  EXPECT_EQ(Root(), ".");  // the archive in the working folder, whatever its case

  SetRegistry(m_root + "/missing");
  EXPECT_EQ(Root(), ".");
  SetRegistry(m_root + "\\registry\\");
  EXPECT_EQ(Root(), m_root + "\\registry");  // one trailing backslash goes

  SetEnvironmentVariableA("ZELT_MEDIA", (m_root + "/missing").c_str());
  EXPECT_EQ(Root(), m_root + "\\registry");
  SetEnvironmentVariableA("ZELT_MEDIA", (m_root + "/environment/").c_str());
  EXPECT_EQ(Root(), m_root + "/environment");
  SetEnvironmentVariableA("ZELT_MEDIA", std::string(300, 'x').c_str());  // too long for its buffer
  EXPECT_EQ(Root(), m_root + "\\registry");
  SetEnvironmentVariableA("ZELT_MEDIA", (m_root + "/environment").c_str());

  // The getter keeps the text as it was given; the trailing backslash goes only in the resolved
  // root.
  SetMediaRootOverride((m_root + "\\override\\").c_str());
  EXPECT_STREQ(GetMediaRootOverride(), (m_root + "\\override\\").c_str());
  EXPECT_EQ(Root(), m_root + "\\override");
  SetMediaRootOverride((m_root + "/gone").c_str());
  EXPECT_EQ(Root(), m_root + "/environment");
  SetMediaRootOverride(nullptr);
  EXPECT_STREQ(GetMediaRootOverride(), "");
}

TEST_F(MediaRootTest, WithoutAnyRootTheFatalFormEndsTheProgram) {
  String256_c root;
  // The statement runs in a child process, so its exit does not end the test run.
  EXPECT_EXIT(
      GetMediaRoot(root, true), testing::ExitedWithCode(1),
      "Error: no MEDIA.PK file, no ZELT_MEDIA environment variable, no registry key.\nPlease check your "
      "installation.");
}

TEST(IsDirectoryTest, FoldersFilesAndNothing) {
  std::string root = test::ScratchDir() + "/IsDir";
  ASSERT_TRUE(test::WriteFile(root + "/File.txt", "x"));
  EXPECT_TRUE(IsDirectory(root.c_str()));
  EXPECT_TRUE(IsDirectory((root + "\\").c_str()));
  EXPECT_FALSE(IsDirectory((root + "/file.txt").c_str()));
  // The file was written as File.txt, so finding it as file.txt shows that case is ignored.
  EXPECT_TRUE(FileExistsOnDisk((root + "/file.txt").c_str()));
  EXPECT_FALSE(IsDirectory((root + "/none").c_str()));
  EXPECT_FALSE(FileExistsOnDisk((root + "/none").c_str()));
  EXPECT_FALSE(IsDirectory(nullptr));
}
