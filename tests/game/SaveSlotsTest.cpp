// SaveSlotsTest.cpp -- the ".info" header's bytes (with and without a thumbnail, names of 255
// letters), headers of another version, cut short or of the wrong direction; the quick and auto
// save slots chosen on timed fixtures (a missing slot first, then the oldest, ties to the lower
// slot), two scans that never write past the list, the list's kind; the manual slots' names and
// the folder saves go to before any profile exists.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/Crc32.h"
#include "core/FileSystem.h"
#include "core/Serialize.h"
#include "game/PlayerProfiles.h"
#include "game/SaveHeader.h"
#include "game/SaveSlots.h"
#include "tests/TestSupport.h"

namespace {
// Checks how save headers are written and read and how the slots for quick, auto and manual saves
// are picked, using real files in a scratch folder. The fixture points the profile root at that
// folder, so the slot functions, which take no path, look at the files a test has just put there.
// Header tests write through a stream, compare raw bytes with offsets worked out by hand, then
// read back through the game's own reader. Slot tests create tiny files with set write times and
// run reset, scan and sort in that order. The profile root is global state, so it is set before a
// test and taken back after it.
constexpr uint32_t kVersion = 0x00010000;

class SaveSlotsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The old folder goes first, because a header left by an earlier test would count as an
    // occupied slot.
    m_Folder = test::ScratchDir() + "/save_slots";
    std::filesystem::remove_all(m_Folder);
    std::filesystem::create_directories(m_Folder);
    mq::SetProfileRootOverride(m_Folder.c_str());
  }
  // The override is withdrawn while m_Folder still exists, since the fixture's members are
  // destroyed only after TearDown.
  void TearDown() override { mq::SetProfileRootOverride(nullptr); }
  std::string Path(const std::string& name) const { return m_Folder + "/" + name; }
  // A file of the folder whose last write lies the seconds before a fixed moment.
  void WriteAged(const std::string& name, int secondsAgo) const {
    // A failed ASSERT in a void helper returns from the helper only; the calling test carries on.
    ASSERT_TRUE(test::WriteFile(Path(name), "x"));
    const auto moment = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    // Setting the time explicitly frees the age from the order of writing: with ages 5 and 9 the
    // second file is the older one although it was written later.
    std::filesystem::last_write_time(Path(name), moment - std::chrono::seconds(secondsAgo));
  }
  bool WriteHeader(const std::string& name, mq::FileHeaderData& header) const {
    Writeable_c stream(Path(name).c_str(), kVersion);
    // The result of Close counts too, and the chain stops at the first step that fails.
    return stream.Open() && header.Serialize(stream) && stream.Close();
  }
  bool ReadHeader(const std::string& name, mq::FileHeaderData* header) const {
    return mq::ReadSaveHeader(FileOpenPath(Path(name).c_str()), header);
  }
  // Follows the steps of choosing a slot to save into: after the sort, entry 0 is the one to
  // overwrite or create.
  static String256_c Chosen(int32_t kind) {
    mq::QuickSaveList list;
    QuickSavesReset(&list);
    QuickSavesScan(&list, kind);
    QuickSavesSortByTime(&list);
    return QuickSaveName(list.m_aEntries[0]);
  }

  std::string m_Folder;
};

uint32_t U32At(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  // memcpy, because the offset follows strings of varying length and need not be aligned. The
  // caller keeps at + 4 within the bytes.
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}
}  // namespace

TEST_F(SaveSlotsTest, HeadersRoundTripWithAndWithoutAThumbnailAndLongNames) {
  const std::string longName(255, 'n');
  struct Case {
    bool thumbnail;
    std::string map;
    std::string member;
  } cases[] = {{false, "loc01", "victor"}, {true, "loc02", "ann"}, {true, longName, longName}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map.size());
    mq::FileHeader_Write written;
    written.m_iSaveTime = 1700000000;
    written.m_szMapName = c.map.c_str();
    written.m_szMapTitle = "The Demo Vale";
    written.m_Clock.m_dTime = 45000.0;
    written.m_bThumbnail = c.thumbnail ? 1 : 0;
    for (size_t i = 0; i < sizeof(written.m_abThumbnail); ++i)
      written.m_abThumbnail[i] = static_cast<uint8_t>(i * 7);
    for (int32_t i = 0; i < mq::kSavePartyRecords; ++i) {
      // Record 3 alone is not alive and record 5 alone is out of play, so flags swapped with each
      // other or shifted by a record would show. The levels 1.5, 2.5 and so on are exact in a
      // float, which lets the read side compare with EXPECT_EQ.
      written.m_aParty[i] = {1,
                             static_cast<uint8_t>(i != 3),
                             static_cast<uint8_t>(i == 5),
                             String256_c(c.member.c_str()),
                             static_cast<uint32_t>(i % 4),
                             1.5f + static_cast<float>(i)};
    }
    ASSERT_TRUE(WriteHeader("slot1.info", written));

    // The chunk's label follows the flag byte at once when no thumbnail is stored.
    const std::string bytes = test::ReadFile(Path("slot1.info"));
    // Version 4, save time 8, two strings of a 4-byte length, letters and a closing zero, then 25
    // bytes up to the flag. For "loc01" that is 4 + 8 + 10 + 18 + 25 = 65.
    const size_t flag = 4 + 8 + (4 + c.map.size() + 1) + (4 + 13 + 1) + 25;
    ASSERT_GT(bytes.size(), flag + 9);
    EXPECT_EQ(U32At(bytes, 0), kVersion);
    EXPECT_EQ(static_cast<uint8_t>(bytes[flag]), c.thumbnail ? 1 : 0);
    const size_t label = flag + 1 + (c.thumbnail ? kThumbnailSize : 0);
    EXPECT_EQ(U32At(bytes, label), Crc32("PlayerCharactersInfo", 20));
    // Three flag bytes, the name as a string, and two 4-byte values: "victor" gives 3 + 11 + 8 =
    // 22.
    const size_t record = 3 + (4 + c.member.size() + 1) + 4 + 4;
    // The stored length counts its own 4 bytes but not the label: 4 + 8 * 22 = 180 for "victor".
    EXPECT_EQ(U32At(bytes, label + 4), 4 + 8 * record);
    // The exact size shows that nothing follows the last party record.
    EXPECT_EQ(bytes.size(), label + 8 + 8 * record);

    mq::FileHeader_Read read;
    ASSERT_TRUE(ReadHeader("slot1.info", &read));
    EXPECT_EQ(read.m_iSaveTime, 1700000000);
    EXPECT_STREQ(read.m_szMapName, c.map.c_str());
    EXPECT_STREQ(read.m_szMapTitle, "The Demo Vale");
    EXPECT_EQ(read.m_Clock.m_dTime, 45000.0);
    EXPECT_EQ(read.m_bThumbnail, c.thumbnail ? 1 : 0);
    if (c.thumbnail) {
      EXPECT_EQ(std::memcmp(read.m_abThumbnail, written.m_abThumbnail, kThumbnailSize), 0);
    }
    for (int32_t i = 0; i < mq::kSavePartyRecords; ++i) {
      EXPECT_EQ(read.m_aParty[i].m_bAlive, i != 3);
      EXPECT_EQ(read.m_aParty[i].m_bOutOfPlay, i == 5);
      EXPECT_STREQ(read.m_aParty[i].m_szName, c.member.c_str());
      EXPECT_EQ(read.m_aParty[i].m_uHealthLevel, static_cast<uint32_t>(i % 4));
      EXPECT_EQ(read.m_aParty[i].m_fLevel, 1.5f + static_cast<float>(i));
    }
  }
}

TEST_F(SaveSlotsTest, DamagedHeadersAndTheWrongDirectionReadAsNoHeaderWithTheirPartyCleared) {
  mq::FileHeader_Write written;
  written.m_szMapName = "loc01";
  written.m_aParty[0].m_bPresent = 1;
  written.m_aParty[0].m_szName = "victor";
  ASSERT_TRUE(WriteHeader("good.info", written));
  const std::string good = test::ReadFile(Path("good.info"));

  // A reader's header refuses a writing stream and a writer's a reading one.
  {
    mq::FileHeader_Read wrong;
    Writeable_c stream(Path("wrong.info").c_str(), kVersion);
    ASSERT_TRUE(stream.Open());
    EXPECT_FALSE(wrong.Serialize(stream));
  }
  {
    mq::FileHeader_Write wrong;
    Readable_c stream(FileOpenPath(Path("good.info").c_str()), kVersion);
    ASSERT_TRUE(stream.Open());
    EXPECT_FALSE(wrong.Serialize(stream));
  }

  // Patches a fresh copy of the good header, so a case has one damaged field and its refusal can
  // be traced to that field.
  auto withU32 = [&](size_t at, uint32_t value) {
    std::string bytes = good;
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
  };
  const uint32_t crc = Crc32("PlayerCharactersInfo", 20);
  // The label is searched for by its stored bytes, as its offset depends on the strings before it.
  const size_t label = good.find(std::string(reinterpret_cast<const char*>(&crc), 4));
  ASSERT_NE(label, std::string::npos);
  // The name's length lies at 12, after version and time, and its letters start at 16, so keeping
  // 16 bytes leaves a length without letters. The 5 bytes cut from the end belong to the last
  // party record. In the version the upper 16 bits are the major part; a minor part just one
  // higher is refused as well.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"cut in the party", good.substr(0, good.size() - 5)},
      {"cut in the map name", good.substr(0, 16)},
      {"empty", ""},
      {"another major version", withU32(0, 0x00020000)},
      {"a higher minor version", withU32(0, 0x00010001)},
      {"a map name longer than its record", withU32(12, 5000)},
      {"a chunk longer than the file", withU32(label + 4, 100000)},
      {"a wrong chunk label", withU32(label, 0x12345678)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(test::WriteFile(Path("bad.info"), c.bytes));
    mq::FileHeader_Read read;
    // Set beforehand so that the zeros below prove a clearing by the failed read, even for the
    // empty file.
    read.m_aParty[2].m_bPresent = 1;
    EXPECT_FALSE(ReadHeader("bad.info", &read));
    for (const mq::SavePartyRecord_t& member : read.m_aParty) EXPECT_EQ(member.m_bPresent, 0);
  }
  mq::FileHeader_Read missing;
  EXPECT_FALSE(ReadHeader("missing.info", &missing));
}

TEST_F(SaveSlotsTest, AQuickOrAutoSaveTakesTheFirstMissingSlotThenTheOldestAndTiesGoLow) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, int>> files;  // name and seconds before the moment
    int32_t kind;
    const char* chosen;
  } cases[] = {
      {"none", {}, QUICK_SAVES, "quicksave0"},
      {"a gap", {{"quicksave0.info", 5}, {"quicksave2.info", 9}}, QUICK_SAVES, "quicksave1"},
      {"all there",
       {{"quicksave0.info", 5}, {"quicksave1.info", 9}, {"quicksave2.info", 1}},
       QUICK_SAVES,
       "quicksave1"},
      {"a tie",
       {{"quicksave0.info", 0}, {"quicksave1.info", 7}, {"quicksave2.info", 7}},
       QUICK_SAVES,
       "quicksave1"},
      {"saves are not headers", {{"autosave0.saved", 3}}, AUTO_SAVES, "autosave0"},
      {"autos",
       {{"autosave0.info", 1},
        {"autosave1.info", 2},
        {"autosave2.info", 8},
        {"autosave3.info", 4},
        {"autosave4.info", 3}},
       AUTO_SAVES,
       "autosave2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Files of the previous case would fill slots this one expects to be missing.
    std::filesystem::remove_all(m_Folder);
    std::filesystem::create_directories(m_Folder);
    for (const auto& [name, age] : c.files) WriteAged(name, age);
    EXPECT_STREQ(Chosen(c.kind).Get(), c.chosen);
  }

  // The quick load takes the newest of all eight, nothing when none exists.
  String256_c newest("kept");
  std::filesystem::remove_all(m_Folder);
  std::filesystem::create_directories(m_Folder);
  EXPECT_FALSE(FindNewestQuickSave(&newest));
  EXPECT_STREQ(newest, "kept");
  // The ages are 50, 20 and 30 seconds, so autosave4 wins by time, not by its kind or a low slot
  // number.
  WriteAged("quicksave2.info", 50);
  WriteAged("autosave4.info", 20);
  WriteAged("autosave1.info", 30);
  ASSERT_TRUE(FindNewestQuickSave(&newest));
  EXPECT_STREQ(newest, "autosave4");
}

TEST_F(SaveSlotsTest, ScansNeverWritePastTheListAndKeepTheKindAsked) {
  mq::QuickSaveList list;
  QuickSavesReset(&list);
  QuickSavesScan(&list, AUTO_SAVES);
  EXPECT_EQ(list.m_iKind, AUTO_SAVES);
  QuickSavesScan(&list, AUTO_SAVES);  // no reset between: three more fit, the rest is dropped
  // Five auto slots and then three of the second five make 8, so entry 7 holds slot 2.
  EXPECT_EQ(list.m_iCount, 8);
  EXPECT_EQ(list.m_aEntries[7].m_iSlot, 2);
  QuickSavesScan(&list, QUICK_SAVES);
  EXPECT_EQ(list.m_iCount, 8);
  // The kind widens even though the full list had no room for a quick slot.
  EXPECT_EQ(list.m_iKind, QUICK_AND_AUTO_SAVES);
  QuickSavesReset(&list);
  EXPECT_EQ(list.m_iCount, 0);
  for (const mq::QuickSaveFile& entry : list.m_aEntries) {
    EXPECT_EQ(entry.m_iSlot, -1);
    EXPECT_EQ(entry.m_bExists, 0);
  }
  QuickSavesScan(&list, QUICK_SAVES);
  // Only the quick kind is left, so the reset also dropped the kinds gathered before.
  EXPECT_EQ(list.m_iKind, QUICK_SAVES);
  // Slots without a file are listed too: three entries, none of which exists.
  EXPECT_EQ(list.m_iCount, 3);
  EXPECT_EQ(list.m_bAnyExists, 0);
}

TEST_F(SaveSlotsTest, ManualSlotsAreNamedOneTo79AndSavesGoToTheDataFolder) {
  EXPECT_STREQ(ManualSaveName(1), "slot1");
  EXPECT_STREQ(ManualSaveName(79), "slot79");
  // Numbers outside 1 to 79 give an empty name, tested right at both ends.
  EXPECT_STREQ(ManualSaveName(0), "");
  EXPECT_STREQ(ManualSaveName(80), "");

  // Before any profile exists the saves go to the data folder of $XDG_DATA_HOME, never the media.
  mq::SetProfileRootOverride(nullptr);
  const char* data = std::getenv("XDG_DATA_HOME");
  // Stops here when the variable is unset, because building a std::string from a null pointer
  // below is undefined.
  ASSERT_NE(data, nullptr);
  String256_c path;
  ASSERT_TRUE(CurrentProfileFilePath("autosave0.saved", &path));
  EXPECT_EQ(std::string(path.Get()), std::string(data) + "/morquist/autosave0.saved");
}
