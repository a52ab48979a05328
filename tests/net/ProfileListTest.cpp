// ProfileListTest.cpp -- the single-play profile list: only readable single-play profiles, their
// names without extension and at most ten entries, one end record; the save time's digits; the
// uploaded profile's receiver.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Crc32.h"
#include "core/FileSystem.h"
#include "net/ProfileList.h"
#include "net/RecvPlayerProfile.h"
#include "tests/TestSupport.h"
#include "tests/net/GameServerTestSupport.h"
#include "tools/ProfileFiles.h"

namespace {
// Runs the server's profile list over real files written to a media folder under the scratch
// directory. SetUp points the media root there and logs one client in, and List sends the request,
// steps the server and unpacks the answer, keeping the whole records in m_Records for checks
// beyond the names. The later tests skip the message path: they call the directory search, the
// time formatter and the upload receiver directly, on the same fixture.
class ProfileListTest : public GameServerTest {
 protected:
  void SetUp() override {
    GameServerTest::SetUp();
    m_Media = test::ScratchDir() + "/media";
    // The folder is the process's: profiles an earlier test saved would be listed.
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of SetUp.
    std::filesystem::remove_all(m_Media + "/profiles", ec);
    ASSERT_TRUE(test::WriteFile(m_Media + "/readme.txt", "media\n"));
    SetMediaRootOverride(m_Media.c_str());
    FromClient(Login("hero"));
    Step();
    // The answer to the login is thrown away here, so that List sees what its own request brought.
    ToClient();
  }
  void TearDown() override {
    // The media root override outlives the fixture unless it is reset, and m_Media goes with the
    // fixture.
    SetMediaRootOverride(nullptr);
    GameServerTest::TearDown();
  }
  // The names of the profile records the list sends, "" for the end record.
  std::vector<std::string> List() {
    NetMsgEmpty_t request = {NET_MSG_PROFILE_REQUEST};
    Send(request);
    Step();
    Step();
    std::vector<std::string> names;
    for (const Bytes& packet : ToClient()) {
      NetMsgProfileData_t record;
      // Packets of another type do not unpack as a profile record and are passed over.
      if (!Unpack({packet}, NET_MSG_PROFILE_DATA, &record)) continue;
      names.push_back(record.m_szName);
      // The records pile up over calls, so their indices match the returned names only for the
      // first List of a test.
      m_Records.push_back(record);
    }
    return names;
  }

  std::string m_Media;
  std::vector<NetMsgProfileData_t> m_Records;
};

TEST_F(ProfileListTest, AnEmptyFolderAnswersWithTheEndRecordOnly) {
  // One empty name is the end record; an empty vector would mean that no answer came.
  EXPECT_EQ(List(), std::vector<std::string>{""});
  String256_c folder;
  EXPECT_TRUE(ProfilesFolder(&folder));
  EXPECT_EQ(std::string(folder.Get()), m_Media + "/profiles");
}

TEST_F(ProfileListTest, OnlyReadableSinglePlayProfilesAreListedWithTenEntriesAtMost) {
  const std::string folder = m_Media + "/profiles/";
  ASSERT_TRUE(WriteProfileFile((folder + "hero.prof").c_str(), 0, "Hero", "", 7, 8, 2));
  ASSERT_TRUE(WriteProfileFile((folder + "multi.prof").c_str(), 1, "Multi", "", 0, 0, 1));
  ASSERT_TRUE(WriteProfileFile((folder + "many.prof").c_str(), 0, "Many", "", 0, 0, 12));
  // The explicit length of 11 is needed because the text holds zero bytes, at which a plain C
  // string would end. Its third byte is 2 where the label file below has 1, so the version
  // differs.
  ASSERT_TRUE(test::WriteFile(folder + "broken.prof", std::string("\x00\x00\x02\x00garbage", 11)));
  ASSERT_TRUE(test::WriteFile(folder + "short.prof", "\x01"));
  // Version 1.0 and single play, but not the profile's chunk: passed over, as the stream would
  // end the program on it.
  ASSERT_TRUE(
      test::WriteFile(folder + "label.prof",
                      std::string("\x00\x00\x01\x00\x00\x00\x00\x00\x12\x34\x56\x78\x08\x00\x00\x00", 16)));
  // The listed name is the file's stem, "hero", and not the "Hero" stored inside the profile.
  EXPECT_EQ(List(), (std::vector<std::string>{"hero", "many", ""}));
  ASSERT_EQ(m_Records.size(), 3u);
  EXPECT_EQ(m_Records[0].m_iEntryCount, 2);
  EXPECT_EQ(m_Records[0].m_aiEntries[1], 2);
  EXPECT_EQ(m_Records[0].m_abFlags[1], 1);
  EXPECT_EQ(m_Records[0].m_iValue1, 7);
  EXPECT_EQ(std::strlen(m_Records[0].m_szTime), 14u);
  // The file was written with 12 entries; the entries and the flags are both cut to 10.
  EXPECT_EQ(m_Records[1].m_iEntryCount, 10);
  EXPECT_EQ(m_Records[1].m_iFlagCount, 10);
}

TEST_F(ProfileListTest, AProfileOfTheOtherKindIsNamedWithoutItsMultExtension) {
  const std::string folder = m_Media + "/profiles/";
  ASSERT_TRUE(WriteProfileFile((folder + "team.mult").c_str(), 1, "Team", "", 0, 0, 1));
  ASSERT_TRUE(WriteProfileFile((folder + "solo.mult").c_str(), 0, "Solo", "", 0, 0, 1));
  // With the extension taken off nothing is left of this name, so the file is not listed, while
  // the single letter of "x.mult" is enough.
  ASSERT_TRUE(WriteProfileFile((folder + ".mult").c_str(), 1, "Hidden", "", 0, 0, 1));
  ASSERT_TRUE(WriteProfileFile((folder + "x.mult").c_str(), 1, "X", "", 0, 0, 1));
  // The list of the other kind's profiles: those of kind 1, in the search's order.
  WIN32_FIND_DATAA found = {};
  const HANDLE search = FindFirstFileA((folder + "*.mult").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  std::vector<std::string> names, profiles;
  for (;;) {
    ProfileSummary_t summary = {};
    // The flag is an input that picks the kind wanted, and it runs opposite to the file's own
    // number: 0 here matches files written with kind 1, so solo.mult is passed over.
    summary.m_bSinglePlayer = 0;
    if (!ReadNextProfileSummary(search, &found, &summary)) break;
    names.push_back(summary.m_szFileName.Get());
    profiles.push_back(summary.m_szProfileName.Get());
  }
  FindClose(search);
  // The order of a directory search is not fixed, so both lists are sorted before they are
  // compared.
  std::sort(names.begin(), names.end());
  std::sort(profiles.begin(), profiles.end());
  EXPECT_EQ(names, (std::vector<std::string>{"team", "x"}));
  EXPECT_EQ(profiles, (std::vector<std::string>{"Team", "X"}));
}

TEST_F(ProfileListTest, TheSaveTimeIsFourteenDigitsWithEachPartInItsRange) {
  // Each part is clamped by itself: 1800 becomes 1900, month and day 0 become 01, minute 60
  // becomes 59 and -1 becomes 00. The hour's upper end is 24, so 25 gives 24 and not 23.
  const struct {
    int32_t m_aiParts[6];
    const char* m_pText;
  } cases[] = {
      {{2007, 10, 17, 15, 30, 5}, "20071017153005"},
      {{1800, 0, 0, 25, 60, 99}, "19000101245959"},
      {{12000, 13, 32, -1, -1, -1}, "99991231000000"},
  };
  for (const auto& each : cases) {
    // Fourteen digits and the terminating zero.
    char text[15];
    const int32_t* p = each.m_aiParts;
    FormatSaveTime(p[0], p[1], p[2], p[3], p[4], p[5], text);
    EXPECT_STREQ(text, each.m_pText);
  }
}

TEST_F(ProfileListTest, AnUploadedProfileReadsOnlyWhenItsBytesMatchTheirCrc) {
  const std::vector<uint8_t> bytes = ProfileFileBytes(0, "Hero", "", 1, 2, 3);
  ASSERT_FALSE(bytes.empty());
  const uint32_t crc = Crc32(bytes.data(), bytes.size());
  // The second announced value differs from the true CRC in one bit. The bytes arrive in two
  // parts, the first of 5, so the check has to cover them joined.
  for (uint32_t announced : {crc, crc ^ 1u}) {
    RecvPlayerProfile_c receiver(announced);
    ASSERT_TRUE(receiver.RawInput(bytes.data(), 5));
    ASSERT_TRUE(receiver.RawInput(bytes.data() + 5, static_cast<int32_t>(bytes.size()) - 5));
    ProfileSummary_t summary = {};
    summary.m_bSinglePlayer = 1;
    EXPECT_EQ(ReadProfileStream(receiver, &summary), announced == crc);
    EXPECT_EQ(summary.m_iEntryCount, announced == crc ? 3 : 0);
    EXPECT_EQ(receiver.HasError(), announced != crc);
  }
  // Past the receiver's limit: the error flag, and every read after it fails.
  RecvPlayerProfile_c receiver(crc);
  // One block fits the limit, two do not: with a limit of 100 each would be 51 bytes, 102
  // together.
  std::vector<uint8_t> big(kProfileUploadLimit / 2 + 1);
  EXPECT_TRUE(receiver.RawInput(big.data(), static_cast<int32_t>(big.size())));
  EXPECT_FALSE(receiver.RawInput(big.data(), static_cast<int32_t>(big.size())));
  EXPECT_TRUE(receiver.HasError());
  EXPECT_FALSE(receiver.Open());
}
}  // namespace
