// FileArchiveTest.cpp -- ".pk" archives: mount order, overrides, stored and inflated entries, bad input.
#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/ArchiveWriter.h"
#include "core/CallbackLists.h"
#include "core/FileArchive.h"
#include "core/FileSystem.h"
#include "platform/win32/Win32Environment.h"
#include "platform/win32/Win32File.h"
#include "tests/TestSupport.h"

namespace {

// Writes small archives into a scratch folder, mounts them and checks what the file table then
// returns for each name. Archives are looked for in the current directory, so the fixture moves
// there before a test mounts. The file table, the add-on flag, the callback lists and the current
// directory are shared by the whole process; SetUp puts them in a known state and TearDown
// detaches the archives and restores the directory. Some tests patch or build archive bytes by
// hand to reach inputs the writer would not produce.
struct Entry_t {
  std::string m_Name, m_Bytes;
  bool m_bCompress;
};

std::string Bytes(File_c* file) {
  return file && file->m_pData ? std::string(reinterpret_cast<char*>(file->m_pData), file->m_uSize)
                               : "<none>";
}

// Copies the value in the machine's own byte order, for patching or building archive headers.
std::string U32(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

// Global because the callbacks are plain functions with no context argument; SetUp empties both
// lists before registering them.
std::vector<std::string> g_warnings;
void RecordWarning(const char* text) { g_warnings.push_back(text); }
std::vector<std::string> g_readErrors;
void RecordReadError(const char* text) { g_readErrors.push_back(text); }

// A compressible text that deflate packs to roughly half: 16 symbols at random.
std::string HalfCompressible(size_t size, unsigned seed) {
  // The fixed seed repeats the same bytes in every run. Sixteen equally likely symbols carry four
  // bits each, so 1200000 characters need about 600000 bytes packed.
  std::mt19937 random(seed);
  std::string text(size, 'a');
  for (char& c : text) c = static_cast<char>('a' + random() % 16);
  return text;
}

class FileArchiveTest : public testing::Test {
 protected:
  void SetUp() override {
    FileSystemClear();
    FileSetAddonFlag(false);
    FileSetGameDataFolder("\\gamedata\\");
    m_work = test::ScratchDir() + "/Archives";
    std::filesystem::remove_all(m_work);
    std::filesystem::create_directories(m_work);
    // Saved before the change below, so that TearDown can return to it.
    GetCurrentDirectoryA(sizeof(m_szOld), m_szOld);
    ASSERT_TRUE(SetCurrentDirectoryA(m_work.c_str()));
    g_warnings.clear();
    g_readErrors.clear();
    g_WarningCallbacks.Add(RecordWarning);
    g_FileReadErrorCallbacks.Add(RecordReadError);
  }
  // The callbacks are removed first, then the archives are detached while the file table still
  // exists, and only then is the table cleared.
  void TearDown() override {
    g_WarningCallbacks.Unregister(RecordWarning);
    g_FileReadErrorCallbacks.Unregister(RecordReadError);
    ArchiveDetachAll();
    FileSystemClear();
    FileSetGameDataFolder("");
    SetCurrentDirectoryA(m_szOld);
  }
  // The sources only point into the entries' strings, so the entries must stay alive and unchanged
  // until ArchiveWrite returns.
  void Pack(const std::string& name, const std::vector<Entry_t>& entries) {
    std::vector<ArchiveSource_t> sources;
    for (const Entry_t& e : entries)
      sources.push_back(
          {e.m_Name.c_str(), e.m_Bytes.data(), static_cast<uint32_t>(e.m_Bytes.size()), 7, e.m_bCompress});
    ASSERT_TRUE(
        ArchiveWrite((m_work + "/" + name).c_str(), sources.data(), static_cast<int>(sources.size()), 6));
  }
  std::string m_work;
  char m_szOld[1024];
};

}  // namespace

// Names are ordered as text without regard to case: media.pk, media10.pk, MEDIA2.pk, since '1'
// sorts before '2'. A later archive replaces entries of an earlier one, and any archive replaces a
// loose file. Add-on archives are kept apart until the switch.
TEST_F(FileArchiveTest, ArchivesMountInTheirOrderAndLaterEntriesWin) {
  ASSERT_TRUE(test::WriteFile(m_work + "/Loose/wall.dds", "loose"));
  ASSERT_TRUE(test::WriteFile(m_work + "/Loose/rock.dds", "loose rock"));
  ASSERT_TRUE(FileAddSearchPath((m_work + "/Loose").c_str(), true, false));
  Pack("media.pk", {{"wall.dds", "media", true}, {"items.csv", "base items", false}});
  Pack("MEDIA2.pk", {{"wall.dds", "media2", false}});
  Pack("media10.pk", {{"wall.dds", "media10", true}, {"floor.dds", "floor", false}});
  Pack("addon1.pk", {{"items.csv", "addon items", true}});
  ArchiveMountAll();
  EXPECT_EQ(ArchiveCount(), 4);
  EXPECT_EQ(Bytes(FileOpen("wall.dds")), "media2");  // media10.pk comes before media2.pk
  EXPECT_EQ(Bytes(FileOpen("floor.dds")), "floor");
  EXPECT_EQ(Bytes(FileOpen("rock.dds")), "loose rock");
  EXPECT_EQ(Bytes(FileOpen("items.csv")), "base items");
  // Gives back the reference taken by FileOpen before the switch puts another file under this
  // name.
  FileClose(FileFind("items.csv"));
  FileSwitchAddon(true);
  EXPECT_EQ(Bytes(FileOpen("items.csv")), "addon items");
  String256_c path;
  FileFind("items.csv")->GetFullPath(path);
  EXPECT_STREQ(path, "items.csv");  // an entry's path is its name

  // Detaching deletes the entries before their archives close; loose files stay.
  FileSwitchAddon(false);
  ArchiveDetachAll();
  EXPECT_FALSE(FileExists("floor.dds"));
  EXPECT_FALSE(FileExists("items.csv"));
  EXPECT_EQ(Bytes(FileOpen("rock.dds")), "loose rock");
  FileSwitchAddon(true);  // the add-on list holds nothing of the archives any more
  EXPECT_FALSE(FileExists("items.csv"));
}

// With the flag already set, mounting itself brings the add-on entries in, with no call to
// FileSwitchAddon.
TEST_F(FileArchiveTest, AddonFlagSetBeforeMountingSwitchesTheSetOn) {
  Pack("media.pk", {{"items.csv", "base", false}});
  Pack("addon.pk", {{"items.csv", "addon", false}});
  FileSetAddonFlag(true);
  ArchiveMountAll();
  EXPECT_EQ(Bytes(FileOpen("items.csv")), "addon");
  FileSwitchAddon(false);
  FileSetAddonFlag(false);
}

TEST_F(FileArchiveTest, StoredAndCompressedEntriesReadBackByteForByte) {
  std::string random = HalfCompressible(1 << 16, 1);
  // Spreads the letters over the byte range, 'a' (97) becoming 16 for instance, so the stored
  // entry also holds bytes that are not text. The factor is odd, so different letters stay
  // different.
  for (char& c : random) c = static_cast<char>(c * 37 + 11);
  std::string text(100000, 'x');
  std::string big = HalfCompressible(1200000, 2);  // packs to more than three read-ahead pieces
  Pack("media.pk", {{"random.bin", random, false},
                    {"text.txt", text, true},
                    {"big.txt", big, true},
                    {"empty.bin", "", true}});
  ArchiveMountAll();
  auto* bigEntry = static_cast<FileInArchive_c*>(FileFind("big.txt"));
  ASSERT_NE(bigEntry, nullptr);
  EXPECT_EQ(bigEntry->m_uFlags & kArchiveCompressed, kArchiveCompressed);
  // 393216 is three pieces of 131072 bytes. An entry packed smaller than this would not make the
  // read-ahead go past its third piece.
  EXPECT_GT(bigEntry->m_uPackedSize, 393216u);
  EXPECT_EQ(Bytes(FileOpen("random.bin")), random);
  EXPECT_EQ(Bytes(FileOpen("text.txt")), text);
  EXPECT_EQ(Bytes(FileOpen("big.txt")), big);
  // The streamed inflate with its read-ahead gives the same bytes.
  std::string streamed(big.size(), '\0');
  // Calls the inflater directly, so the streamed path is tested whichever way FileOpen chooses to
  // read the entry.
  EXPECT_TRUE(ArchiveInflate(bigEntry->m_pArchive->m_hOverlapped, bigEntry->m_uOffset,
                             bigEntry->m_uPackedSize, streamed.data(),
                             static_cast<uint32_t>(streamed.size())));
  EXPECT_EQ(streamed, big);
  // With one byte less room the stream still has output left when the buffer is full, and that
  // must count as a failure, not as a shortened success.
  std::string shorter(big.size() - 1, '\0');  // a stream that does not end where the entry does
  EXPECT_FALSE(ArchiveInflate(bigEntry->m_pArchive->m_hOverlapped, bigEntry->m_uOffset,
                              bigEntry->m_uPackedSize, shorter.data(),
                              static_cast<uint32_t>(shorter.size())));
  // An empty entry opens with no data and one reference.
  File_c* empty = FileOpen("empty.bin");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->m_pData, nullptr);
  EXPECT_EQ(empty->m_iRefCount, 1);
  EXPECT_TRUE(g_readErrors.empty());
}

TEST_F(FileArchiveTest, StreamsReadTheStoredBytes) {
  Pack("media.pk", {{"first.bin", "0123456789", false}, {"packed.txt", std::string(5000, 'p'), true}});
  ArchiveMountAll();
  FileStored_c* stream = FileOpenStream("first.bin");
  ASSERT_NE(stream, nullptr);
  char bytes[16] = {};
  EXPECT_EQ(stream->Read(bytes, 1, 4), 4u);
  EXPECT_EQ(std::string(bytes, 4), "0123");
  EXPECT_TRUE(stream->Seek(2, 1));
  // The position is 4 + 2 = 6, so of the 16 bytes asked for only 4 remain. The result counts
  // bytes, not elements of size 2.
  EXPECT_EQ(stream->Read(bytes, 2, 8), 4u);  // cut to the entry
  EXPECT_EQ(std::string(bytes, 4), "6789");
  EXPECT_TRUE(stream->Seek(0, 2));
  EXPECT_EQ(stream->Tell(), 10u);
  EXPECT_EQ(stream->Read(bytes, 1, 1), 0u);
  // From the end the offset counts backwards: 3 gives position 10 - 3 = 7, where fseek would need
  // -3.
  EXPECT_TRUE(stream->Seek(3, 2));
  EXPECT_EQ(stream->Tell(), 7u);
  // A refused seek leaves the position where it was, as the Tell after it shows.
  EXPECT_FALSE(stream->Seek(-1, 0));  // before the entry's start
  EXPECT_EQ(stream->Tell(), 7u);
  stream->Close();

  auto* packed = static_cast<FileInArchive_c*>(FileFind("packed.txt"));
  stream = FileOpenStream("packed.txt");
  ASSERT_NE(stream, nullptr);
  char head[2];
  EXPECT_EQ(stream->Read(head, 1, 2), 2u);
  EXPECT_EQ(static_cast<unsigned char>(head[0]), 0x78u);  // the zlib header: a stream does not inflate
  stream->Close();
  uint32_t size = 2;
  EXPECT_TRUE(packed->ReadPart(0, head, size));
  size = 8;
  // The offset lies far beyond the archive's end. The failed read is reported under the archive's
  // name, not the entry's, and it is the only read error of this test.
  EXPECT_FALSE(packed->ReadPart(0xFFFFFF00u, bytes, size));
  EXPECT_EQ(g_readErrors, std::vector<std::string>{"media.pk"});
}

// An unsupported version ends the whole mounting, not just that archive: media.pk, mounted before,
// stays, while media3.pk and addon.pk are not reached. One warning is given in total.
TEST_F(FileArchiveTest, AnotherVersionStopsTheMounting) {
  Pack("media.pk", {{"a.txt", "a", false}});
  Pack("media2.pk", {{"b.txt", "b", false}});
  Pack("media3.pk", {{"c.txt", "c", false}});
  Pack("addon.pk", {{"d.txt", "d", false}});
  std::string second = test::ReadFile(m_work + "/media2.pk");
  // The version is the second 32-bit value of the header, at bytes 4 to 7.
  second.replace(4, 4, U32(1));
  ASSERT_TRUE(test::WriteFile(m_work + "/media2.pk", second));
  ArchiveMountAll();
  EXPECT_TRUE(FileExists("a.txt"));
  EXPECT_FALSE(FileExists("b.txt"));
  EXPECT_FALSE(FileExists("c.txt"));
  EXPECT_FALSE(FileExists("d.txt"));
  ASSERT_EQ(g_warnings.size(), 1u);
  EXPECT_EQ(g_warnings[0], "ArchiveAttach: Unsupported archive version [1] of file media2.pk");

  // The archives are detached before media.pk is rewritten, so it is no longer mounted when its
  // bytes change.
  ArchiveDetachAll();
  FileSystemClear();
  std::string first = test::ReadFile(m_work + "/media.pk");
  first.replace(4, 4, U32(1));
  ASSERT_TRUE(test::WriteFile(m_work + "/media.pk", first));
  ArchiveMountAll();
  EXPECT_EQ(ArchiveCount(), 0);
  EXPECT_FALSE(FileExists("a.txt"));
}

TEST_F(FileArchiveTest, BrokenRecordsAreSkipped) {
  // Records are written by hand: header, records, then the bytes they point at.
  auto record = [](const std::string& name, uint32_t size, uint32_t packed, uint32_t offset, uint32_t flags) {
    // A record is 92 bytes: a 64-byte name padded with zeros, then seven 32-bit values. A name of
    // 64 characters fills its field and leaves no room for a terminator.
    std::string bytes = name.substr(0, 64);
    bytes.resize(64, '\0');
    return bytes + U32(size) + U32(packed) + U32(offset) + U32(0) + U32(0) + U32(0) + U32(flags);
  };
  // The first byte after the 8-byte header and six records: 8 + 552 = 560, where "good" begins.
  const uint32_t data = 8 + 6 * 92;
  std::string longName(64, 'n');  // no terminator: 63 characters are used
  std::string archive =
      U32(1000) + U32(0) + record("good.txt", 4, 4, data, 0) + record(longName, 4, 4, data, 0) +
      record("past_end.txt", 10, 10, data, 0) + record("ratio.txt", 2000000, 10, data, kArchiveCompressed) +
      record("", 4, 4, data, 0) + record("offset.txt", 4, 4, 0xFFFFFFF0u, 0) + "good" + std::string(30, 'x');
  // Leaves 9 bytes after the six records, "good" and five x, too few for another record of 92. The
  // file is now 569 bytes long, so past_end.txt, reaching from 560 to 570, ends one byte beyond
  // it.
  archive.resize(archive.size() - 30 + 5);  // and a short seventh record
  ASSERT_TRUE(test::WriteFile(m_work + "/media.pk", archive));
  ArchiveMountAll();
  EXPECT_EQ(Bytes(FileOpen("good.txt")), "good");
  // The name was cut to 63 characters and the record kept, so it is found under the shorter name
  // and reads the same bytes as good.txt.
  EXPECT_EQ(Bytes(FileOpen(std::string(63, 'n').c_str())), "good");
  for (const char* name : {"past_end.txt", "ratio.txt", "offset.txt"}) EXPECT_FALSE(FileExists(name)) << name;
}

TEST_F(FileArchiveTest, AnEntryReplacingABaseFileLeavesNoDeletedFileBehind) {
  ASSERT_TRUE(test::WriteFile(m_work + "/Loose/gamedata/items.csv", "loose base"));
  ASSERT_TRUE(test::WriteFile(m_work + "/Loose/gamedata/new/items.csv", "loose addon"));
  ASSERT_TRUE(FileAddSearchPath((m_work + "/Loose").c_str(), true, false));
  // Must run before mounting, so that the base list already refers to the loose file when the
  // archive's entry replaces it.
  FileAddonCollectBase();
  Pack("media.pk", {{"items.csv", "packed base", false}});
  ArchiveMountAll();  // deletes the loose base file, which the base list held
  EXPECT_EQ(Bytes(FileOpen("items.csv")), "packed base");
  FileClose(FileFind("items.csv"));
  FileSwitchAddon(true);
  EXPECT_EQ(Bytes(FileOpen("items.csv")), "loose addon");
  FileClose(FileFind("items.csv"));
  // Switching back puts the base list's files in the table again. The list must by now name the
  // packed entry, since the loose file it first held is gone.
  FileSwitchAddon(false);
  EXPECT_EQ(Bytes(FileOpen("items.csv")), "packed base");
}

TEST_F(FileArchiveTest, ADamagedCompressedEntryIsFatal) {
  std::string text(4000, 't');
  Pack("media.pk", {{"broken.txt", text, true}});
  std::string archive = test::ReadFile(m_work + "/media.pk");
  // Skips the header and the single record to reach the sixth byte of the packed data. The record
  // stays valid, so mounting succeeds and the damage appears only when the entry is inflated.
  archive[8 + 92 + 5] ^= 0x55;
  ASSERT_TRUE(test::WriteFile(m_work + "/media.pk", archive));
  ArchiveMountAll();
  // The open runs in a child process, so its exit with code 1 does not end the test program. The
  // message is matched as a regular expression, hence the escaped parentheses.
  EXPECT_EXIT(FileOpen("broken.txt"), testing::ExitedWithCode(1),
              "FileInArchive_c: Decompress error \\(file broken.txt from archive file media.pk\\)");
}

// Entries are stored without their folder, so sub/Noise.bin becomes noise.bin and Wall.DDS becomes
// wall.dds.
TEST_F(FileArchiveTest, ThePackerTakesBareLowerCaseNames) {
  ASSERT_TRUE(test::WriteFile(m_work + "/In/Wall.DDS", std::string(3000, 'w')));
  ASSERT_TRUE(test::WriteFile(m_work + "/In/sub/Noise.bin", HalfCompressible(64, 3)));
  String256_c error;
  ASSERT_TRUE(ArchivePackFolder((m_work + "/In").c_str(), (m_work + "/media.pk").c_str(), true, error))
      << error.Get();
  ArchiveMountAll();
  auto* wall = static_cast<FileInArchive_c*>(FileFind("wall.dds"));
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->m_uFlags, kArchiveCompressed);
  EXPECT_EQ(Bytes(FileOpen("wall.dds")), std::string(3000, 'w'));
  EXPECT_TRUE(FileExists("noise.bin"));

  // In lower case and without folders this collides with In/Wall.DDS. The packer refuses the whole
  // folder and leaves no output file.
  ASSERT_TRUE(test::WriteFile(m_work + "/In/other/wall.dds", "again"));
  EXPECT_FALSE(ArchivePackFolder((m_work + "/In").c_str(), (m_work + "/x.pk").c_str(), true, error));
  EXPECT_STREQ(error, "two files named wall.dds");
  EXPECT_FALSE(std::filesystem::exists(m_work + "/x.pk"));
}
