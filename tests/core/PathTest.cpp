// PathTest.cpp -- the path split and PathSetExtension on a table of paths.
#include <gtest/gtest.h>

#include <string>

#include "core/Path.h"

// The directory keeps its trailing separator and the extension its dot, so drive, dir, base and
// ext joined together give back the path unchanged. The rows cover the edges: both separators,
// even mixed; "1:name", where a digit before the colon makes no drive; ".hidden", which is all
// extension; and "a.b\c", where a dot before the last separator starts no extension.
TEST(PathTest, SplitsATableOfPaths) {
  struct Case_t {
    std::string path, drive, dir, base, ext;
  } cases[] = {
      {"c:\\a\\b.c\\d.txt", "c:", "\\a\\b.c\\", "d", ".txt"},
      {"c:/a/b.c/d.txt", "c:", "/a/b.c/", "d", ".txt"},
      {"textures/sub\\Wall.DDS", "", "textures/sub\\", "Wall", ".DDS"},
      {"x.tar.gz", "", "", "x.tar", ".gz"},
      {"readme", "", "", "readme", ""},
      {"folder\\", "", "folder\\", "", ""},
      {"c:", "c:", "", "", ""},
      {"c:name.ext", "c:", "", "name", ".ext"},
      {"1:name", "", "", "1:name", ""},
      {".hidden", "", "", "", ".hidden"},
      {"a.b\\c", "", "a.b\\", "c", ""},
      {"", "", "", "", ""},
  };
  for (const Case_t& c : cases) {
    String256_c drive, dir, base, ext, name, folder;
    EXPECT_EQ(std::string(PathGetDrive(c.path.c_str(), drive)), c.drive) << c.path;
    EXPECT_EQ(std::string(PathGetDir(c.path.c_str(), dir)), c.dir) << c.path;
    EXPECT_EQ(std::string(PathGetBaseName(c.path.c_str(), base)), c.base) << c.path;
    EXPECT_EQ(std::string(PathGetExtension(c.path.c_str(), ext)), c.ext) << c.path;
    // The two combined getters are checked against the single parts, so the table needs no columns
    // for them.
    EXPECT_EQ(std::string(PathGetFileName(c.path.c_str(), name)), c.base + c.ext) << c.path;
    EXPECT_EQ(std::string(PathGetFolder(c.path.c_str(), folder)), c.drive + c.dir) << c.path;
  }
}

TEST(PathTest, OutputsClearFirstAndStopAt255Characters) {
  // Starts with text in it, so that the empty result below proves the output was cleared and not
  // merely left alone.
  String256_c out("left over");
  EXPECT_STREQ(PathGetExtension("none", out), "");
  EXPECT_STREQ(PathGetDrive(nullptr, out), "");

  std::string name255(251, 'n');
  name255 += ".ext";  // 255 characters
  String256_c name;
  EXPECT_EQ(std::string(PathGetFileName(("dir\\" + name255).c_str(), name)), name255);
  // The extra character at the front pushes the final "t" out, so the result ends in ".ex".
  std::string name256 = "m" + name255;  // 256 characters: the last one is cut
  EXPECT_EQ(std::string(PathGetFileName(("dir\\" + name256).c_str(), name)), name256.substr(0, 255));
  std::string folder(300, 'f');
  String256_c dir;
  // The directory part is 300 letters and a separator, 301 characters in all. The cut at 255 drops
  // the separator too, so a shortened directory no longer ends in one.
  EXPECT_EQ(PathGetDir((folder + "\\x").c_str(), dir).Length(), 255);
}

// Only the last extension of the final name counts: "x.tar.gz" with an empty extension becomes
// "x.tar", and the dots in "b.c" and "dir.d" belong to folders and stay.
TEST(PathTest, SetExtensionReplacesAppendsAndRemoves) {
  struct Case_t {
    const char *path, *extension, *result;
  } cases[] = {
      {"c:\\a\\b.c\\d.txt", ".bin", "c:\\a\\b.c\\d.bin"},
      {"maps\\level", ".bin", "maps\\level.bin"},
      {"x.tar.gz", "", "x.tar"},
      {"dir.d\\name", ".ls", "dir.d\\name.ls"},
  };
  for (const Case_t& c : cases) {
    String256_c path(c.path);
    EXPECT_STREQ(PathSetExtension(path, c.extension), c.result) << c.path;
  }
  // 254 characters and the 4 of ".bin" would make 258; the result stops at the 255 that the string
  // can hold.
  String256_c longPath(std::string(254, 'p').c_str());
  EXPECT_EQ(PathSetExtension(longPath, ".bin").Length(), 255);
}
