// FileSystemTest.cpp -- the file table: bare names, search paths, counts, streams, pins, registering.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Buffer.h"
#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "tests/TestSupport.h"

namespace {

// The callback is a plain function pointer and can't carry state, so messages collect in this
// global. SetUp empties it, and a test then reads only its own errors.
std::vector<std::string> g_readErrors;
void RecordReadError(const char* text) { g_readErrors.push_back(text); }

// Turns "a/b" into "a\b", so that tests can hand the file table both kinds of separator. It works
// on its own copy and leaves the caller's path alone.
std::string Win(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

// The file table, the error callbacks, the pins and the exclusions are global state shared by the
// whole test program. The fixture therefore starts each test with a cleared table and no leftover
// files under m_root, and takes its settings back afterwards.
class FileSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    FileSystemClear();
    g_readErrors.clear();
    g_FileReadErrorCallbacks.Add(RecordReadError);
    m_root = test::ScratchDir() + "/FileSystem";
    std::filesystem::remove_all(m_root);
  }
  void TearDown() override {
    // Pinned extensions and exclusions are set by single tests only, but undone here for all of
    // them. Left in place, they would change which files a later test finds or keeps loaded.
    g_FileReadErrorCallbacks.Unregister(RecordReadError);
    FileReleasePinned();
    FileFreePinnedExtensions();
    FileSystemClear();
    FileFreeExclusions();
  }
  // Returns the full path with forward slashes, for tests that later change, delete or directly
  // open the file. EXPECT is used because ASSERT needs a function returning void.
  std::string Make(const std::string& relative, const std::string& bytes) {
    EXPECT_TRUE(test::WriteFile(m_root + "/" + relative, bytes));
    return m_root + "/" + relative;
  }
  static std::string Bytes(File_c* file) {
    return file && file->m_pData ? std::string(reinterpret_cast<char*>(file->m_pData), file->m_uSize)
                                 : "<none>";
  }
  std::string m_root;
};

}  // namespace

TEST_F(FileSystemTest, FilesAreFoundByBareNameInAnyCaseAcrossSearchPaths) {
  Make("First/Textures/Wall.DDS", "first wall");
  Make("Second/Other/wall.dds", "second wall");
  Make("Second/Only.TXT", "only");
  ASSERT_TRUE(FileAddSearchPath(Win(m_root + "/First").c_str(), true, false));
  ASSERT_TRUE(FileAddSearchPath((m_root + "/Second").c_str(), true, false));

  File_c* wall = FileOpen("Textures\\Wall.DDS");
  ASSERT_NE(wall, nullptr);
  EXPECT_STREQ(wall->GetName(), "wall.dds");
  EXPECT_EQ(Bytes(wall), "first wall");  // the first search path's file holds the name
  EXPECT_EQ(FileOpen("wall.dds"), wall);
  EXPECT_EQ(FileOpen("c:\\x\\y\\WALL.dds"), wall);
  // Three opens without a close: by partial path, by bare name and by a path whose folder doesn't
  // exist here. All reach the same entry, because the last part of the name decides.
  EXPECT_EQ(wall->m_iRefCount, 3);
  String256_c path;
  wall->GetFullPath(path);
  // The file was made as First/Textures/Wall.DDS; the stored path comes back in lower case with
  // backslashes.
  EXPECT_TRUE(EndsWith(path, "\\first\\textures\\wall.dds")) << path.Get();

  EXPECT_EQ(Bytes(FileOpen("ONLY.txt")), "only");
  EXPECT_TRUE(FileExists("Only.txt"));
  EXPECT_EQ(FileFind("only.txt"), FileFind("x\\ONLY.TXT"));
  EXPECT_EQ(FileFind("only.txt")->m_iRefCount, 1);  // find neither loads nor counts
  // A search path that is not a folder is refused.
  EXPECT_FALSE(FileAddSearchPath((m_root + "/Second/Only.TXT").c_str(), true, false));
  EXPECT_FALSE(FileAddSearchPath((m_root + "/Missing").c_str(), true, false));
}

TEST_F(FileSystemTest, AMissingFileGivesNullWithoutAMessage) {
  Make("a.txt", "a");
  ASSERT_TRUE(FileAddSearchPath(m_root.c_str(), true, false));
  EXPECT_EQ(FileOpen("missing.txt"), nullptr);
  EXPECT_EQ(FileFind("missing.txt"), nullptr);
  EXPECT_FALSE(FileExists("missing.txt"));
  EXPECT_EQ(FileOpenStream("missing.txt"), nullptr);
  EXPECT_EQ(FileOpen(nullptr), nullptr);
  FileClose(nullptr);
  EXPECT_TRUE(g_readErrors.empty());
}

TEST_F(FileSystemTest, ReferenceCountsLoadOnceAndUnloadWithTheLastClose) {
  Make("data.bin", "0123456789");
  ASSERT_TRUE(FileAddSearchPath(m_root.c_str(), false, false));
  File_c* file = FileFind("data.bin");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->m_pData, nullptr);
  EXPECT_EQ(file->m_uSize, 10u);  // known from the walk before any load
  ASSERT_EQ(FileOpen("data.bin"), file);
  uint8_t* bytes = file->m_pData;
  ASSERT_EQ(FileOpen("DATA.BIN"), file);
  EXPECT_EQ(file->m_pData, bytes);  // loaded once
  FileClose(file);
  EXPECT_EQ(file->m_iRefCount, 1);
  EXPECT_NE(file->m_pData, nullptr);
  FileClose(file);
  EXPECT_EQ(file->m_iRefCount, 0);
  EXPECT_EQ(file->m_pData, nullptr);
  FileClose(file);  // a close of an unloaded file changes nothing
  EXPECT_EQ(file->m_iRefCount, 0);

  {
    // The buffer holds one reference for its lifetime. The count goes from 0 to 1 here and loads
    // the data; leaving the scope drops it to 0 and unloads again.
    FileBuffer_c buffer(file);
    EXPECT_EQ(buffer.GetSize(), 10u);
    ASSERT_NE(buffer.GetData(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.GetData()), 10), "0123456789");
    EXPECT_EQ(file->m_iRefCount, 1);
  }
  EXPECT_EQ(file->m_pData, nullptr);
  StringBuffer_c text("some text");
  EXPECT_EQ(text.GetSize(), 9u);
}

TEST_F(FileSystemTest, AFileThatVanishedFailsItsOpenAndStream) {
  std::string path = Make("gone.txt", "soon gone");
  ASSERT_TRUE(FileAddSearchPath(m_root.c_str(), false, false));
  // Deleted after the walk, so the entry is still in the table. The open gets past the lookup and
  // fails at the load, which is why this case reports an error and an unknown name doesn't.
  std::filesystem::remove(path);
  EXPECT_EQ(FileOpen("gone.txt"), nullptr);
  EXPECT_EQ(FileFind("gone.txt")->m_iRefCount, 0);
  EXPECT_EQ(FileOpenStream("gone.txt"), nullptr);
  EXPECT_EQ(g_readErrors, std::vector<std::string>{"gone.txt"});
}

TEST_F(FileSystemTest, ALoadIntoADestinationOfTheWrongSizeIsRefused) {
  std::string path = Make("grows.bin", "1234");
  ASSERT_TRUE(FileAddSearchPath(m_root.c_str(), false, false));
  File_c* file = FileFind("grows.bin");
  // The walk recorded 4 bytes and the file now has 9. A caller who sized the destination from
  // m_uSize would be overrun, so Load must refuse before writing.
  ASSERT_TRUE(test::WriteFile(path, "123456789"));
  char destination[4];
  EXPECT_FALSE(file->Load(destination));
  EXPECT_EQ(g_readErrors, std::vector<std::string>{"grows.bin"});
  EXPECT_EQ(file->m_pData, nullptr);
  // Its own memory takes the new size.
  EXPECT_EQ(Bytes(FileOpen("grows.bin")), "123456789");
}

TEST_F(FileSystemTest, PartialReadsAndStreams) {
  Make("stream.bin", "abcdefghijklmnop");
  ASSERT_TRUE(FileAddSearchPath(m_root.c_str(), false, false));
  File_c* file = FileFind("stream.bin");
  char part[8] = {};
  uint32_t size = 4;
  ASSERT_TRUE(file->ReadPart(3, part, size));
  EXPECT_EQ(std::string(part, 4), "defg");
  size = 8;
  // Only 4 of the 16 bytes lie past offset 12, so a request for 8 fails and size comes back as the
  // 4 available.
  EXPECT_FALSE(file->ReadPart(12, part, size));
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(g_readErrors.size(), 1u);
  size = 0;
  EXPECT_TRUE(file->ReadPart(100, nullptr, size));

  FileStored_c* stream = FileOpenStream("STREAM.bin");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->GetOwner(), file);
  EXPECT_EQ(file->m_pData, nullptr);  // a stream does not load the file
  // The second argument is the origin: 0 counts from the start, 1 from the current position, 2
  // from the end.
  EXPECT_TRUE(stream->Seek(0, 2));
  EXPECT_EQ(stream->Tell(), 16u);
  EXPECT_TRUE(stream->Seek(4, 0));
  // Two times three gives 6, a count of bytes and not of items. The position moves from 4 to 10,
  // so the seek by -2 below lands on 8.
  EXPECT_EQ(stream->Read(part, 2, 3), 6u);
  EXPECT_EQ(std::string(part, 6), "efghij");
  EXPECT_TRUE(stream->Seek(-2, 1));
  EXPECT_EQ(stream->Tell(), 8u);
  EXPECT_TRUE(stream->Seek(1, 7));  // another origin counts from the start
  EXPECT_EQ(stream->Tell(), 1u);
  EXPECT_FALSE(stream->Seek(-5, 0));
  // The product is 2^32, which would wrap to 0 in 32 bits. Nothing may be written, as part holds
  // just 8 bytes.
  EXPECT_EQ(stream->Read(part, 0x10000, 0x10000), 0u);  // more than 4 GB at once
  EXPECT_TRUE(stream->Seek(0, 2));
  EXPECT_EQ(stream->Read(part, 1, 8), 0u);
  stream->Close();
}

TEST_F(FileSystemTest, OpenByFullPathMakesATemporaryFile) {
  std::string path = Make("Outside/Profile.DAT", "profile");
  EXPECT_EQ(FileOpenPath((m_root + "/Outside/none.dat").c_str()), nullptr);
  File_c* file = FileOpenPath(Win(path).c_str());
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->m_bTemporary);
  // The name keeps its case here, while names entered by a walk are lower case.
  EXPECT_STREQ(file->GetName(), "Profile.DAT");
  EXPECT_EQ(Bytes(file), "profile");
  EXPECT_EQ(FileFind("profile.dat"), nullptr);  // not in the table
  FileClose(file);
  EXPECT_EQ(FileOpenPath((m_root + "/Outside").c_str()), nullptr);  // a folder is no file
}

TEST_F(FileSystemTest, PinnedExtensionsStayLoadedUntilReleased) {
  Make("menu.uit", "pinned");
  Make("menu.txt", "plain");
  Make("temp/other.uit", "temporary");
  FileSetPinnedExtensions(".bld", ".uit", nullptr);
  ASSERT_TRUE(FileAddSearchPath(m_root.c_str(), false, false));
  File_c* pinned = FileOpen("menu.uit");
  File_c* plain = FileOpen("menu.txt");
  ASSERT_NE(pinned, nullptr);
  FileClose(pinned);
  FileClose(plain);
  EXPECT_NE(pinned->m_pData, nullptr);
  // One open and one close still leave a count of 1: the pin itself stands as a reference until
  // FileReleasePinned gives it up.
  EXPECT_EQ(pinned->m_iRefCount, 1);
  EXPECT_EQ(plain->m_pData, nullptr);
  // A temporary file is never pinned, so its close frees it whole.
  FileClose(FileOpenPath((m_root + "/temp/other.uit").c_str()));
  FileReleasePinned();
  EXPECT_EQ(pinned->m_pData, nullptr);
  EXPECT_EQ(pinned->m_iRefCount, 0);
}

TEST_F(FileSystemTest, RegisterEntersAFileMadeWhileRunning) {
  Make("media/a.txt", "a");
  ASSERT_TRUE(FileAddSearchPath((m_root + "/media").c_str(), true, false));
  // Nothing exists at this path yet, so registering fails and must leave no entry behind.
  EXPECT_FALSE(FileRegister((m_root + "/saves/slot1.saved").c_str()));
  EXPECT_FALSE(FileExists("slot1.saved"));
  Make("Saves/Slot1.saved", "state");
  ASSERT_TRUE(FileRegister(Win(m_root + "/Saves/Slot1.saved").c_str()));
  File_c* file = FileFind("slot1.saved");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->m_pData, nullptr);  // proved readable, then unloaded again
  EXPECT_EQ(file->m_iRefCount, 0);
  EXPECT_EQ(file->m_uSize, 5u);
  EXPECT_TRUE(EndsWith(file->m_pszFolder, "\\saves\\")) << file->m_pszFolder;
  EXPECT_EQ(Bytes(FileOpen("slot1.saved")), "state");
  // No such file exists on disk. A bare name already in the table is enough for success.
  EXPECT_TRUE(FileRegister((m_root + "/elsewhere/slot1.saved").c_str()));  // the name is known
}

TEST_F(FileSystemTest, CloseByExtensionAndRemove) {
  Make("a.vmsp", "1");
  Make("b.vmsp", "2");
  Make("c.vmspx", "3");
  ASSERT_TRUE(FileAddSearchPath(m_root.c_str(), false, false));
  File_c* a = FileOpen("a.vmsp");
  File_c* b = FileOpen("b.vmsp");
  File_c* c = FileOpen("c.vmspx");
  // Unloads the data although both files are still open. The entries stay, so a and b remain valid
  // pointers. The extension must match whole: ".vmspx" is untouched.
  FileCloseByExtension(".vmsp");
  EXPECT_EQ(a->m_pData, nullptr);
  EXPECT_EQ(b->m_pData, nullptr);
  EXPECT_NE(c->m_pData, nullptr);
  FileRemove(c);
  EXPECT_FALSE(FileExists("c.vmspx"));
}

TEST_F(FileSystemTest, WalkSkipsExcludedNamesAndCanUseRelativeNames) {
  Make("Media/CVS/entries", "x");
  Make("Media/deep/.SVN/skip.txt", "x");
  Make("Media/deep/keep.txt", "keep");
  Make("Media/Game.pad", "x");
  // Exclusions act during the walk, so they have to be set before the search path is added. They
  // ignore case: ".svn" skips the folder ".SVN".
  FileExcludeFolderName("CVS");
  FileExcludeFolderName(".svn");
  FileExcludeFileName("game.pad");
  ASSERT_TRUE(FileAddSearchPath((m_root + "/Media").c_str(), true, false));
  EXPECT_FALSE(FileExists("entries"));
  EXPECT_FALSE(FileExists("skip.txt"));
  EXPECT_FALSE(FileExists("game.pad"));
  EXPECT_TRUE(FileExists("keep.txt"));
  String256_c deep((m_root + "/Media\\Deep\\").c_str());
  EXPECT_NE(g_FolderHash.Get(deep.ToLower()), nullptr);  // one lower-case text per folder

  FileSystemClear();
  // With relative names the key is the path below the media root, so Media/deep/keep.txt is
  // entered as "deep\keep.txt". The override is needed only while the walk runs.
  SetMediaRootOverride((m_root + "/Media").c_str());
  ASSERT_TRUE(FileAddSearchPath((m_root + "/Media/deep").c_str(), true, true));
  SetMediaRootOverride(nullptr);
  EXPECT_NE(g_FileHash.Get("deep\\keep.txt"), nullptr);
  EXPECT_EQ(Bytes(FileOpen("Deep\\Keep.txt")), "keep");  // the whole-name lookup
}
