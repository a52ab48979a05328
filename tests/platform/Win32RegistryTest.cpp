// Win32RegistryTest.cpp -- the registry stand-in: keys, values, its text file and atomic rewrites.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/win32/Win32Error.h"
#include "platform/win32/Win32Registry.h"
#include "tests/TestSupport.h"

namespace {

// Drives the registry calls and checks the results both through the API and in the text file that
// stores them. RegistryFile gives that file's path and needs XDG_CONFIG_HOME to be set; the
// fixture removes the file around each test, so every test starts with no stored keys. One test
// begins with an empty registry and writes to it, the other begins with a partly damaged file and
// then forces a rewrite. QueryText does the text lookups for both.
std::string RegistryFile() { return std::string(std::getenv("XDG_CONFIG_HOME")) + "/morquist/registry.txt"; }

std::string QueryText(HKEY key, const char* name) {
  char buffer[256];
  DWORD size = sizeof(buffer), type = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS)
    return "<none>";
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, std::strlen(buffer) + 1);
  return buffer;
}

// The registry file is the process's: each test starts without one and leaves none behind.
class Win32RegistryTest : public testing::Test {
 protected:
  void SetUp() override { std::filesystem::remove(RegistryFile()); }
  void TearDown() override { std::filesystem::remove(RegistryFile()); }
};

}  // namespace

TEST_F(Win32RegistryTest, KeysAndValuesPersistInTheTextFile) {
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZELT_MEDIA", 0, KEY_QUERY_VALUE, &key),
            ERROR_FILE_NOT_FOUND);
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZELT_MEDIA", 0, nullptr, 0, KEY_WRITE, nullptr,
                            &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  // The backslashes and quotes need escaping in the text file, so this value also tests that they
  // survive the round trip.
  const char media[] = "C:\\Games \"Zelt\"\\Media";
  // A null name sets the key's default value. sizeof counts the terminating zero, which is part of
  // a REG_SZ value's size.
  ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(media), sizeof(media)),
            ERROR_SUCCESS);
  DWORD number = 0x1234ABCD;
  ASSERT_EQ(RegSetValueExA(key, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4),
            ERROR_SUCCESS);
  RegCloseKey(key);

  EXPECT_TRUE(std::filesystem::exists(RegistryFile()));
  // A leftover from writing the file would sit beside it, so the folder may hold nothing but
  // registry.txt.
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(RegistryFile()).parent_path()))
    EXPECT_EQ(entry.path().filename(), "registry.txt") << "a temporary file was left behind";

  // Keys and value names are found without regard to case; "" is the default value too.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\zelt_media", 0, KEY_QUERY_VALUE, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(QueryText(key, nullptr), media);
  EXPECT_EQ(QueryText(key, ""), media);
  DWORD got = 0, size = sizeof(got), type = 0;
  EXPECT_EQ(RegQueryValueExA(key, "COUNT", nullptr, &type, reinterpret_cast<BYTE*>(&got), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(got, number);
  EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);

  // Sizes: asking without a buffer, and a buffer that is too small.
  size = 0;
  // With no buffer the call succeeds and only reports the size needed, so a caller can ask first
  // and allocate afterwards.
  EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, sizeof(media));
  char small[4];
  size = sizeof(small);
  // Four bytes cannot hold the text. The call fails, but size is still set to the full length, so
  // the caller can try again with a larger buffer.
  EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, sizeof(media));
  RegCloseKey(key);

  // A parent of a key exists; the other root does not share it.
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\ZELT_MEDIA", 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
}

TEST_F(Win32RegistryTest, ADamagedFileLosesOnlyItsBadLines) {
  // The bad lines are an unterminated text, a line with no value form, a dword with two digits
  // instead of eight, two headings that name no key, and a hex list with a bad digit. "Escapes"
  // comes after the bad headings and is still found under Install, so such a heading leaves the
  // current key in force.
  ASSERT_TRUE(test::WriteFile(RegistryFile(),
                              "[HKEY_LOCAL_MACHINE\\Software\\ZELT_MEDIA\\Install]\n"
                              "\"Language\"=\"rus\"\n"
                              "\"Broken=\"unterminated\n"
                              "garbage line\n"
                              "\"Bad\"=dword:12\n"
                              "[]\n"
                              "[\\\\]\n"
                              "\"Hex\"=hex(3):01,02,zz\n"
                              "\"Escapes\"=\"a\\\\b\\\"c\\nd\\x01\"\n"));
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\ZELT_MEDIA\\Install", 0, KEY_QUERY_VALUE, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(QueryText(key, "Language"), "rus");
  // In the file these are the escapes for a backslash, a quote, a line feed and the byte 1; the
  // lookup returns the characters themselves.
  EXPECT_EQ(QueryText(key, "Escapes"), "a\\b\"c\nd\x01");
  EXPECT_EQ(QueryText(key, "Bad"), "<none>");
  EXPECT_EQ(QueryText(key, "Hex"), "<none>");
  // A rewrite keeps what was readable, and escapes texts so they read back the same.
  const char text[] = "line\nwith \"quotes\" and \\";
  // Setting one value rewrites the file. The text holds a line feed, quotes and a backslash, which
  // would break the line format if written as they are.
  ASSERT_EQ(RegSetValueExA(key, "Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof(text)),
            ERROR_SUCCESS);
  RegCloseKey(key);
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\ZELT_MEDIA\\Install", 0, KEY_QUERY_VALUE, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(QueryText(key, "Text"), text);
  EXPECT_EQ(QueryText(key, "Language"), "rus");
  EXPECT_EQ(QueryText(key, "Escapes"), "a\\b\"c\nd\x01");
  RegCloseKey(key);
  // Closing a predefined root succeeds, although it was never opened.
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
}
