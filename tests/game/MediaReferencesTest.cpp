// MediaReferencesTest.cpp -- every file that a file of the demo media names is in the media: the
// particle files' textures, the effect templates, the meshes' materials and parts, the mesh
// scripts, frame descriptions, sound tables, level and console scripts and camera tracks.
//
// The walk reads each media file as bytes and takes every run of name characters that ends in an
// extension the media uses, so it needs no reader per format and also sees the names inside the
// binary ones (a particle file's texture, a mesh's material maps). Pure data (pictures, sound,
// heights, movies) names nothing and is skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "game/DemoMullogSteps.h"

namespace {

const std::set<std::string> kNamedExtensions = {
    "tga", "dds", "msh", "bca", "bsa", "hxs", "hxa", "hxc", "prt", "wav", "ogg", "ui",  "ls",  "cs",  "ct",
    "ctg", "pvs", "per", "vfx", "eff", "csv", "bik", "cms", "fnt", "rpg", "sub", "lua", "ini", "pad", "bld"};
const std::set<std::string> kDataExtensions = {"tga", "dds", "wav", "ogg", "bik", "bin"};

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string ExtensionOf(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? "" : Lower(name.substr(dot + 1));
}

bool IsNameChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
         c == '/' || c == '\\' || c == '-';
}

// The bare file names that the bytes name: runs of name characters ending in ".<extension>" with
// a stem before the dot, without their folders; a run right after a '%' is a format.
std::set<std::string> NamedFiles(const std::string& bytes) {
  std::set<std::string> names;
  size_t i = 0;
  while (i < bytes.size()) {
    if (!IsNameChar(static_cast<unsigned char>(bytes[i]))) {
      ++i;
      continue;
    }
    // "%s.dds" is a name made at run time, not one of the media.
    const bool formatted = i > 0 && bytes[i - 1] == '%';
    size_t end = i;
    while (end < bytes.size() && IsNameChar(static_cast<unsigned char>(bytes[end]))) ++end;
    std::string run = bytes.substr(i, end - i);
    i = end;
    if (formatted) continue;
    while (!run.empty() && (run.back() == '.' || run.back() == '-')) run.pop_back();
    const size_t slash = run.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? run : run.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) continue;
    if (kNamedExtensions.count(ExtensionOf(name))) names.insert(name);
  }
  return names;
}

// The walk on a small media folder: the names it takes and the ones it leaves.
TEST(MediaReferencesTest, TheWalkTakesFileNamesOutOfTextAndBinaryFiles) {
  const std::string bytes = std::string("texture = \"smoke.tga\"\n") + '\0' + '\x7f' + "letters.tga" + '\0' +
                            "mesh meshes/Crate.MSH; exec ..\\scene\\intro.cs. %s.dds *.prt word.txt .tga";
  EXPECT_EQ(NamedFiles(bytes), (std::set<std::string>{"smoke.tga", "letters.tga", "Crate.MSH", "intro.cs"}));
}

TEST(MediaReferencesTest, EveryFileTheDemoMediaNamesIsInTheFileTable) {
  const std::filesystem::path media = MORQUIST_SOURCE_DIR "/media";
  FileSystemClear();
  ASSERT_TRUE(FileAddSearchPath(media.string().c_str(), true, false));
  std::vector<std::string> missing;
  int walked = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(media)) {
    if (!entry.is_regular_file() || kDataExtensions.count(ExtensionOf(entry.path().filename().string())))
      continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ++walked;
    const std::string from = std::filesystem::relative(entry.path(), media).generic_string();
    for (const std::string& name : NamedFiles(bytes))
      if (!FileExists(name.c_str())) missing.push_back(from + " names " + name);
  }
  FileSystemClear();
  EXPECT_GT(walked, 30);
  std::sort(missing.begin(), missing.end());
  std::string list;
  for (const std::string& line : missing) list += "  " + line + "\n";
  EXPECT_TRUE(missing.empty()) << "names that the file table cannot find:\n" << list;
}

// The files the demo's play steps read by name, which no media file names.
TEST(MediaReferencesTest, TheFilesTheDemoReadsAreInTheMedia) {
  FileSystemClear();
  ASSERT_TRUE(FileAddSearchPath(MORQUIST_SOURCE_DIR "/media", true, false));
  for (const char* name : {kDemoMullogFile}) EXPECT_TRUE(FileExists(name)) << name;
  FileSystemClear();
}

}  // namespace
