// TemporaryNameTest.cpp -- the temporary file of a written file is never the file itself, never a
// cut name that may be another file, whatever the length of the target's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/Serialize.h"
#include "core/TextFileWriter.h"
#include "tests/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The files of a folder and their contents.
std::set<std::string> Listing(const std::string& folder) {
  std::set<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files.insert(entry.path().filename().string() + "=" + test::ReadFile(entry.path().string()));
  return files;
}

struct Writer_t {
  const char* m_pName;
  const char* m_pSuffix;   // of the temporary name
  std::string m_sWritten;  // the bytes the write leaves
  // Writes "new" to the path; a failing write is made to fail after its temporary exists.
  bool (*m_pWrite)(const std::string& path, bool fail);
};

bool WriteStream(const std::string& path, bool fail) {
  Writeable_c out(path.c_str(), 0x10000);
  if (!out.Open()) return false;
  out.Transfer(const_cast<char*>("new"), 3);
  if (fail) out.SetError();
  return out.Close();
}

bool WriteText(const std::string& path, bool fail) {
  TextFileWriter_c out(path.c_str());
  if (!out.IsOpen()) return false;
  out.Write("new");
  if (fail) return false;  // abandoned: the destructor removes the temporary
  return out.Commit();
}

}  // namespace

TEST(TemporaryNameTest, EveryLengthOfTargetKeepsTheOldFileOrReplacesItWhole) {
  const Writer_t writers[] = {{"stream", ".writing", std::string("\0\0\1\0new", 7), WriteStream},
                              {"text", ".tmp", "new", WriteText}};
  const std::string folder = test::ScratchDir() + "/temporary-names";
  for (const Writer_t& writer : writers) {
    // Around the lengths where the temporary name used to be cut or be the target itself.
    for (size_t length : {200u, 246u, 250u, 254u, 255u, 256u, 258u, 260u, 263u, 300u}) {
      SCOPED_TRACE(std::string(writer.m_pName) + ", " + std::to_string(length) + " characters");
      fs::remove_all(folder);
      // A folder of its own pads the path, so no name in it passes the file system's 255 bytes.
      const size_t leaf = 100;
      ASSERT_GT(length, folder.size() + leaf + 2);
      const std::string inner = folder + "/" + std::string(length - folder.size() - leaf - 2, 'd');
      fs::create_directories(inner);
      const std::string target = inner + "/" + std::string(leaf, 'n');
      ASSERT_EQ(target.size(), length);
      ASSERT_TRUE(test::WriteFile(target, "old"));
      // A file under the name the temporary would have been cut to, where that is another file.
      const std::string cut = (target + writer.m_pSuffix).substr(0, 255);
      if (cut != target && cut != target + writer.m_pSuffix) {
        ASSERT_TRUE(test::WriteFile(cut, "other"));
      }
      const std::set<std::string> before = Listing(inner);

      EXPECT_FALSE(writer.m_pWrite(target, true));
      EXPECT_EQ(Listing(inner), before) << "a failed write changed the folder";

      bool written = writer.m_pWrite(target, false);
      std::set<std::string> expected = before;
      if (length <= 255) {
        EXPECT_TRUE(written);
        expected.erase(fs::path(target).filename().string() + "=old");
        expected.insert(fs::path(target).filename().string() + "=" + writer.m_sWritten);
      } else {
        EXPECT_FALSE(written) << "a target whose name does not fit is refused";
      }
      EXPECT_EQ(Listing(inner), expected);
    }
  }
  fs::remove_all(folder);
}
