// Win32FileTest.cpp -- the file stand-in: handles, seeks, overlapped reads, case-insensitive names.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/win32/Win32Chars.h"
#include "platform/win32/Win32Environment.h"
#include "platform/win32/Win32Error.h"
#include "platform/win32/Win32File.h"
#include "tests/TestSupport.h"

namespace {

// Empties the folder first, so files left by an earlier run can't satisfy a test or block one. The
// path it returns uses forward slashes.
std::string Fresh(const std::string& name) {
  std::string folder = test::ScratchDir() + "/" + name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// The program's form of a path: backslashes.
std::string Win(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

// Returns INVALID_HANDLE_VALUE when the open fails, which the tests compare against directly; the
// caller closes any other handle.
HANDLE OpenRead(const std::string& path) {
  return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                     FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

// Makes a single read of at most 256 bytes from the current position and moves it on, so it suits
// short files only. It checks with EXPECT because the ASSERT macros can't be used in a function
// that returns a value.
std::string ReadAll(HANDLE file) {
  char buffer[256];
  DWORD got = 0;
  EXPECT_TRUE(ReadFile(file, buffer, sizeof(buffer), &got, nullptr));
  return std::string(buffer, got);
}

}  // namespace

TEST(Win32FileTest, WriteReadSeekAndSize) {
  std::string path = Fresh("rw") + "/data.bin";
  HANDLE out = CreateFileA(Win(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(out, "0123456789", 10, &written, nullptr));
  EXPECT_EQ(written, 10u);
  ASSERT_TRUE(CloseHandle(out));

  HANDLE in = OpenRead(Win(path));
  ASSERT_NE(in, INVALID_HANDLE_VALUE);
  // Starts at 7 so that the 0 expected below must have been written by the call.
  DWORD high = 7;
  EXPECT_EQ(GetFileSize(in, &high), 10u);
  EXPECT_EQ(high, 0u);
  EXPECT_EQ(SetFilePointer(in, 0, nullptr, FILE_END), 10u);
  // The pointer goes from 10 to 6, and reading the last four bytes brings it back to 10, where the
  // next read finds the end.
  EXPECT_EQ(SetFilePointer(in, -4, nullptr, FILE_CURRENT), 6u);
  EXPECT_EQ(ReadAll(in), "6789");
  // At the end of the file a read succeeds with no bytes.
  char byte;
  DWORD got = 5;
  EXPECT_TRUE(ReadFile(in, &byte, 1, &got, nullptr));
  EXPECT_EQ(got, 0u);
  // A seek before the start fails and leaves the position.
  EXPECT_EQ(SetFilePointer(in, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  // Moving by 0 from the current position only reports it: still 10 after the refused step to -10.
  EXPECT_EQ(SetFilePointer(in, 0, nullptr, FILE_CURRENT), 10u);
  EXPECT_EQ(SetFilePointer(in, 2, nullptr, FILE_BEGIN), 2u);
  EXPECT_EQ(ReadAll(in), "23456789");
  CloseHandle(in);
}

TEST(Win32FileTest, OverlappedReadsAtItsOffset) {
  std::string path = Fresh("overlapped") + "/data.bin";
  ASSERT_TRUE(test::WriteFile(path, "abcdefghij"));
  HANDLE in = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_FLAG_OVERLAPPED, nullptr);
  ASSERT_NE(in, INVALID_HANDLE_VALUE);
  OVERLAPPED request;
  std::memset(&request, 0, sizeof(request));
  request.Offset = 6;
  char buffer[8] = {};
  DWORD got = 0;
  // The read starts at the request's offset: 8 bytes are asked for at 6 of a 10-byte file, so 4
  // arrive, and the count appears both in got and in the request. The call returns true, so the
  // data is there at once.
  ASSERT_TRUE(ReadFile(in, buffer, 8, &got, &request));
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(request.InternalHigh, 4u);
  EXPECT_EQ(std::string(buffer, 4), "ghij");
  CloseHandle(in);
}

TEST(Win32FileTest, NamesAreFoundWhateverTheirCase) {
  std::string root = Fresh("case");
  ASSERT_TRUE(test::WriteFile(root + "/Textures/Wall.DDS", "wall"));
  HANDLE in = OpenRead(Win(root) + "\\textures\\wall.dds");
  ASSERT_NE(in, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ReadAll(in), "wall");
  CloseHandle(in);
  EXPECT_EQ(GetFileAttributesA((root + "/TEXTURES").c_str()), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_NE(GetFileAttributesA((root + "/textures/WALL.dds").c_str()), INVALID_FILE_ATTRIBUTES);

  // A file added after the folder was listed is found: the listing follows the folder's changes.
  EXPECT_EQ(OpenRead(root + "/textures/floor.dds"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  ASSERT_TRUE(test::WriteFile(root + "/Textures/Floor.dds", "floor"));
  in = OpenRead(root + "/textures/floor.dds");
  ASSERT_NE(in, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ReadAll(in), "floor");
  CloseHandle(in);

  EXPECT_EQ(OpenRead(root + "/nowhere/floor.dds"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  // A folder found once is remembered, and found again when it moved.
  std::filesystem::rename(root + "/Textures", root + "/Old");
  // The new folder differs from the old one in spelling and its file in content, so "new wall" can
  // only come from a fresh lookup. A remembered path to Textures no longer exists.
  ASSERT_TRUE(test::WriteFile(root + "/TEXTURES/Wall.DDS", "new wall"));
  in = OpenRead(root + "/textures/wall.dds");
  ASSERT_NE(in, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ReadAll(in), "new wall");
  CloseHandle(in);
}

// Needs a file system that tells case apart, since both files have to exist side by side.
TEST(Win32FileTest, TheExactSpellingWinsOverAnother) {
  std::string root = Fresh("exact");
  ASSERT_TRUE(test::WriteFile(root + "/Name.txt", "upper"));
  ASSERT_TRUE(test::WriteFile(root + "/name.txt", "lower"));
  HANDLE in = OpenRead(root + "/name.txt");
  EXPECT_EQ(ReadAll(in), "lower");
  CloseHandle(in);
  in = OpenRead(root + "/Name.txt");
  EXPECT_EQ(ReadAll(in), "upper");
  CloseHandle(in);
  // Neither spelling: the first in byte order.
  in = OpenRead(root + "/NAME.TXT");
  // 'N' is 0x4E and 'n' is 0x6E, so Name.txt sorts first.
  EXPECT_EQ(ReadAll(in), "upper");
  CloseHandle(in);
}

TEST(Win32FileTest, CreatesInAFolderSpelledInAnotherCase) {
  std::string root = Fresh("create");
  std::filesystem::create_directories(root + "/Saves");
  HANDLE out = CreateFileA((Win(root) + "\\saves\\slot1.tmp").c_str(), GENERIC_WRITE, 0, nullptr,
                           CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  CloseHandle(out);
  EXPECT_TRUE(std::filesystem::exists(root + "/Saves/slot1.tmp"));
  // The file went into the existing Saves; no second folder appeared under the requested spelling.
  EXPECT_FALSE(std::filesystem::exists(root + "/saves"));

  // CREATE_NEW over the same file under another spelling fails as on Windows.
  EXPECT_EQ(
      CreateFileA((root + "/SAVES/SLOT1.TMP").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr),
      INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
}

TEST(Win32FileTest, FoldersOpenOnlyWithBackupSemantics) {
  std::string root = Fresh("folder");
  EXPECT_EQ(OpenRead(root), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  HANDLE folder = CreateFileA(root.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  EXPECT_NE(folder, INVALID_HANDLE_VALUE);
  CloseHandle(folder);
}

TEST(Win32FileTest, DeleteMoveAndFolders) {
  std::string root = Fresh("ops");
  EXPECT_TRUE(CreateDirectoryA((root + "\\Sub").c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryA((root + "\\sub").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // Only the last part of a path is created; a is absent, so making b fails with a path error.
  EXPECT_FALSE(CreateDirectoryA((root + "\\a\\b").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  ASSERT_TRUE(test::WriteFile(root + "/Sub/old.txt", "old"));
  ASSERT_TRUE(test::WriteFile(root + "/Sub/new.txt", "new"));
  EXPECT_FALSE(MoveFileExA((root + "\\sub\\new.txt").c_str(), (root + "\\sub\\old.txt").c_str(), 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(test::ReadFile(root + "/Sub/old.txt"), "old");
  // OLD.txt names the existing old.txt, so the move replaces that file and keeps its spelling
  // instead of adding a second one.
  EXPECT_TRUE(MoveFileExA((root + "\\sub\\new.txt").c_str(), (root + "\\sub\\OLD.txt").c_str(),
                          MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(test::ReadFile(root + "/Sub/old.txt"), "new");
  EXPECT_FALSE(std::filesystem::exists(root + "/Sub/new.txt"));

  EXPECT_TRUE(DeleteFileA((root + "\\SUB\\Old.TXT").c_str()));
  EXPECT_FALSE(DeleteFileA((root + "\\sub\\old.txt").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // DeleteFileA refuses folders. By now Sub is empty, one file moved over the other and that one
  // deleted, which is what lets RemoveDirectoryA succeed.
  EXPECT_FALSE(DeleteFileA((root + "\\sub").c_str()));
  EXPECT_TRUE(RemoveDirectoryA((root + "\\SUB").c_str()));
  EXPECT_EQ(GetFileAttributesA((root + "\\sub").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Win32FileTest, FileTimesAreWindowsFileTimes) {
  std::string path = Fresh("time") + "/t.txt";
  ASSERT_TRUE(test::WriteFile(path, "x"));
  HANDLE in = OpenRead(path);
  FILETIME creation{}, write{};
  ASSERT_TRUE(GetFileTime(in, &creation, nullptr, &write));
  CloseHandle(in);
  // 100 ns steps since 1601: now is within a minute of the creation time.
  uint64_t now = Win32FileTimeToU64(Win32FileTimeFromUnix(std::time(nullptr), 0));
  uint64_t born = Win32FileTimeToU64(creation);
  // The counts are unsigned, so the smaller is taken from the larger. 600,000,000 steps of 100 ns
  // are 60 seconds.
  EXPECT_LT(born > now ? born - now : now - born, 600000000ull);
  EXPECT_EQ(Win32FileTimeToU64(Win32FileTimeFromUnix(0, 0)), 116444736000000000ull);
}

TEST(Win32FileTest, FileTimesCompareAsUnsignedCountsAndCharactersClassifyAsAscii) {
  // The high words carry the order: a low word with its top bit set is not negative.
  const FILETIME early = {0xFFFFFFFFu, 1u}, late = {0u, 2u}, same = {0xFFFFFFFFu, 1u};
  // With both words joined, early is 0x1FFFFFFFF and late 0x200000000, just one step apart.
  EXPECT_EQ(CompareFileTime(&early, &late), -1);
  EXPECT_EQ(CompareFileTime(&late, &early), 1);
  EXPECT_EQ(CompareFileTime(&early, &same), 0);
  // Nanosecond write times set apart order the files.
  const std::string folder = Fresh("compare");
  FILETIME written[2];
  for (int i = 0; i < 2; ++i) {
    const std::string path = folder + "/" + std::to_string(i);
    ASSERT_TRUE(test::WriteFile(path, "x"));
    // The file written first gets the write time that is 100 ns later, the smallest step a
    // FILETIME holds. The order of writing would give the opposite result, so the comparison must
    // rest on the times set here.
    const timespec times[2] = {{1000, 0}, {1000, 100 * (1 - i)}};  // the second file is older
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    HANDLE in = OpenRead(path);
    ASSERT_TRUE(GetFileTime(in, nullptr, nullptr, &written[i]));
    CloseHandle(in);
  }
  EXPECT_EQ(CompareFileTime(&written[1], &written[0]), -1);

  for (char c : std::string("azAZ09")) EXPECT_TRUE(IsCharAlphaNumericA(c)) << c;
  // 0xE9 is a letter in Latin-1, yet only ASCII counts here.
  for (char c : std::string(" _-./\\:\xE9\x7F")) EXPECT_FALSE(IsCharAlphaNumericA(c)) << int(c);
  // NUL is tested on its own because a string built from a literal ends at it.
  EXPECT_FALSE(IsCharAlphaNumericA('\0'));
}

TEST(Win32FileTest, BadHandlesAreRefused) {
  DWORD got;
  char byte;
  EXPECT_FALSE(ReadFile(INVALID_HANDLE_VALUE, &byte, 1, &got, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(CloseHandle(nullptr));
  EXPECT_EQ(GetFileSize(INVALID_HANDLE_VALUE, nullptr), INVALID_FILE_SIZE);
}

TEST(Win32EnvironmentTest, VariablesAndTheWorkingFolder) {
  ASSERT_TRUE(SetEnvironmentVariableA("MORQUIST_TEST_VAR", "value"));
  char buffer[16];
  EXPECT_EQ(GetEnvironmentVariableA("MORQUIST_TEST_VAR", buffer, sizeof(buffer)), 5u);
  EXPECT_STREQ(buffer, "value");
  // A buffer that holds the text but not its terminator gets the needed size, 5 + 1 = 6, whereas a
  // successful call returns the length without it.
  EXPECT_EQ(GetEnvironmentVariableA("MORQUIST_TEST_VAR", buffer, 5), 6u);  // needs the terminator
  ASSERT_TRUE(SetEnvironmentVariableA("MORQUIST_TEST_VAR", nullptr));
  EXPECT_EQ(GetEnvironmentVariableA("MORQUIST_TEST_VAR", buffer, sizeof(buffer)), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));

  std::string root = Fresh("Work");
  char before[1024];
  ASSERT_GT(GetCurrentDirectoryA(sizeof(before), before), 0u);
  ASSERT_TRUE(SetCurrentDirectoryA((test::ScratchDir() + "\\work").c_str()));
  char here[1024];
  ASSERT_GT(GetCurrentDirectoryA(sizeof(here), here), 0u);
  // The folder was made as Work and entered as work; the name reported has the spelling on disk,
  // in backslashes. canonical resolves links in the scratch path, so both sides name the real
  // folder.
  EXPECT_EQ(std::string(here), Win(std::filesystem::canonical(root).string()));
  // The working folder belongs to the whole process, so it is put back for the tests that run
  // later.
  EXPECT_TRUE(SetCurrentDirectoryA(before));
}
