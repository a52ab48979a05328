// PlayerProfilesTest.cpp -- player profiles: the first start, creating, selecting and deleting
// profiles with their folders and "players.dat", the settings saved before the next profile's
// run, names that cannot be folders, and crafted "players.dat" files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "HXRender/rmode.h"
#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/Module.h"
#include "core/ModuleQrnConfig.h"
#include "game/PlayerProfiles.h"
#include "game/PlayersFile.h"
#include "game/SaveSlots.h"
#include "net/ProfileLinks.h"
#include "platform/win32/Win32Environment.h"
#include "tests/TestSupport.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> g_Warnings;
void CollectWarning(const char* text) { g_Warnings.push_back(text); }

mq::PlayersRecord_t Record(const char* name, int64_t lastUsed, uint32_t difficulty = 1) {
  mq::PlayersRecord_t record;
  std::strncpy(record.m_szName, name, mq::kProfileNameChars);
  record.m_iCreated = 1000;
  record.m_iLastUsed = lastUsed;
  record.m_uDifficulty = difficulty;
  record.m_aMapCounters[5] = 7;
  return record;
}

// A media root with the default settings and bindings, and a profile root of its own.
class PlayerProfilesTest : public testing::Test {
 protected:
  void SetUp() override {
    m_Media = test::ScratchDir() + "/profiles_media";
    m_Root = test::ScratchDir() + "/profiles_data";
    fs::remove_all(m_Media);
    fs::remove_all(m_Root);
    ASSERT_TRUE(test::WriteFile(m_Media + "/default.ini", "setf ~r_gamma 1.25\n"));
    ASSERT_TRUE(test::WriteFile(m_Media + "/default.pad", "// the default key bindings\n"));
    SetMediaRootOverride(m_Media.c_str());
    SetEnvironmentVariableA("XDG_DATA_HOME", m_Root.c_str());
    m_Root += "/morquist";
  }
  void TearDown() override {
    if (mq::GetModulePlayerProfiles()->IsStarted()) StopAllModules();
    SetMediaRootOverride(nullptr);
    SetEnvironmentVariableA("XDG_DATA_HOME", (test::ScratchDir() + "/data").c_str());
  }
  void Start() {
    AddModule(mq::GetModulePlayerProfiles());
    ASSERT_TRUE(StartAllModules());
  }
  void Stop() { StopAllModules(); }
  std::vector<mq::PlayersRecord_t> PlayersDat() {
    const std::string bytes = test::ReadFile(m_Root + "/players.dat");
    return mq::ReadPlayersFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const mq::PlayerProfile_c* profile : mq::GetModulePlayerProfiles()->m_Profiles)
      names.push_back(profile->m_szName);
    return names;
  }
  std::string m_Media, m_Root;
};

}  // namespace

TEST_F(PlayerProfilesTest, AFirstStartHasNoProfileAndStartsTheDeviceAt1024By768FullScreen) {
  RenderPresetMode_t none = {0, 0, 1};
  RenderSetPresetMode(none);
  Start();
  EXPECT_TRUE(mq::GetModulePlayerProfiles()->m_Profiles.empty());
  mq::PlayerBaseProfile_c* current = mq::GetCurrentProfile();
  EXPECT_EQ(current, mq::GetDefaultProfile());
  EXPECT_STREQ(current->m_szName, "");
  EXPECT_FALSE(current->m_bActive);
  EXPECT_EQ(RenderGetPresetMode().m_iWidth, 1024);
  EXPECT_EQ(RenderGetPresetMode().m_iHeight, 768);
  EXPECT_EQ(RenderGetPresetMode().m_bWindowed, 0);
  // The default profile's folder is the root: saves of a first start land there.
  String256_c folder;
  ASSERT_TRUE(CurrentProfileFolder(&folder));
  EXPECT_EQ(std::string(folder.Get()), m_Root);
  Stop();
  EXPECT_TRUE(fs::exists(m_Root + "/players.dat"));
  EXPECT_TRUE(PlayersDat().empty());
}

TEST_F(PlayerProfilesTest, CreateSelectAndDeleteKeepTheListFoldersAndPlayersFile) {
  Start();
  ASSERT_TRUE(mq::CreateProfile("Anna"));
  ASSERT_TRUE(mq::CreateProfile("a_name_of_twenty_five_chr"));
  // Cut to 20 characters; the newest is first and current.
  EXPECT_EQ(Names(), (std::vector<std::string>{"a_name_of_twenty_fiv", "Anna"}));
  EXPECT_EQ(mq::GetCurrentProfile(), mq::GetModulePlayerProfiles()->m_Profiles[0]);
  EXPECT_TRUE(mq::GetCurrentProfile()->m_bActive);
  EXPECT_FALSE(mq::GetModulePlayerProfiles()->m_Profiles[1]->m_bActive);
  // Each folder got the media's defaults, and the settings ran.
  const std::string anna = m_Root + "/profiles/Anna";
  EXPECT_EQ(test::ReadFile(anna + "/game.pad"), "// the default key bindings\n");
  EXPECT_TRUE(fs::exists(anna + "/zelt.ini"));
  EXPECT_FLOAT_EQ(g_EngineSettings.m_fRGamma, 1.25f);
  String256_c folder;
  ASSERT_TRUE(CurrentProfileFolder(&folder));
  EXPECT_EQ(std::string(folder.Get()), m_Root + "/profiles/a_name_of_twenty_fiv");
  EXPECT_EQ(mq::FindProfile("ANNA"), 1);
  EXPECT_EQ(mq::FindProfile("Ann"), -1);

  // Index 0 is current already: nothing changes, nothing is written.
  fs::remove(m_Root + "/players.dat");
  mq::SelectProfile(0);
  mq::SelectProfile(2);
  mq::SelectProfile(-1);
  EXPECT_FALSE(fs::exists(m_Root + "/players.dat"));
  mq::SelectProfile(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Anna", "a_name_of_twenty_fiv"}));
  std::vector<mq::PlayersRecord_t> stored = PlayersDat();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_STREQ(stored[0].m_szName, "Anna");
  EXPECT_GE(stored[0].m_iLastUsed, stored[1].m_iLastUsed);

  // Deleting out of range does nothing; deleting the current one makes the next current.
  mq::DeleteProfile(2);
  mq::DeleteProfile(-1);
  EXPECT_EQ(Names().size(), 2u);
  mq::DeleteProfile(0);
  EXPECT_FALSE(fs::exists(anna));
  EXPECT_EQ(Names(), (std::vector<std::string>{"a_name_of_twenty_fiv"}));
  EXPECT_TRUE(mq::GetCurrentProfile()->m_bActive);
  // The last one gone: the default profile is current, activated, and the file holds none.
  mq::DeleteProfile(0);
  EXPECT_EQ(mq::GetCurrentProfile(), mq::GetDefaultProfile());
  EXPECT_TRUE(mq::GetDefaultProfile()->m_bActive);
  EXPECT_TRUE(PlayersDat().empty());
  EXPECT_EQ(test::ReadFile(m_Root + "/players.dat").size(), 4u);
  EXPECT_TRUE(fs::exists(m_Root + "/profiles"));
  Stop();
}

TEST_F(PlayerProfilesTest, TheOldProfilesSettingsAreSavedBeforeTheNextOnesRun) {
  Start();
  ASSERT_TRUE(mq::CreateProfile("first"));
  g_EngineSettings.m_fRGamma = 2.5f;
  ASSERT_TRUE(mq::CreateProfile("second"));
  // The second ran the defaults over the variable; the first kept its own value on disk.
  EXPECT_FLOAT_EQ(g_EngineSettings.m_fRGamma, 1.25f);
  mq::SelectProfile(1);
  EXPECT_STREQ(mq::GetCurrentProfile()->m_szName, "first");
  EXPECT_FLOAT_EQ(g_EngineSettings.m_fRGamma, 2.5f);
  Stop();
  // The next start reads the list back, newest use first, and activates the first.
  Start();
  EXPECT_EQ(Names(), (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(mq::GetCurrentProfile()->m_bActive);
  EXPECT_FLOAT_EQ(g_EngineSettings.m_fRGamma, 2.5f);
  Stop();
}

TEST_F(PlayerProfilesTest, TheLinkRecordReadsAndClearsTheCurrentProfile) {
  Start();
  ASSERT_TRUE(mq::CreateProfile("linked"));
  mq::GetCurrentProfile()->m_uDifficulty = 2;
  EXPECT_EQ(ProfileDifficulty(), 2u);
  EXPECT_TRUE(ProfileTutorial());
  EXPECT_TRUE(ProfileScriptEvents());
  ProfileClearTutorial();
  EXPECT_EQ(mq::GetCurrentProfile()->m_bTutorial, 0);
  EXPECT_FALSE(ProfileTutorial());
  Stop();
}

// A name becomes a folder: anything but one plain path component is refused, so deleting such a
// profile can never reach beyond its own folder.
TEST_F(PlayerProfilesTest, NamesThatAreNoSingleFolderAreRefused) {
  Start();
  ASSERT_TRUE(test::WriteFile(m_Root + "/profiles/keep.txt", "kept\n"));
  for (const char* name : {"", ".", "..", "a/b", "a\\b", "c:", "tab\there", "../.."}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(mq::CreateProfile(name));
  }
  EXPECT_TRUE(Names().empty());
  EXPECT_EQ(test::ReadFile(m_Root + "/profiles/keep.txt"), "kept\n");
  Stop();
  // Such records in a crafted file are skipped; the others are kept.
  const std::vector<uint8_t> bytes =
      mq::PlayersFileBytes({Record("..", 30), Record("good", 20), Record("x/y", 10)});
  ASSERT_TRUE(test::WriteFile(m_Root + "/players.dat", std::string(bytes.begin(), bytes.end())));
  Start();
  EXPECT_EQ(Names(), (std::vector<std::string>{"good"}));
  mq::DeleteProfile(0);
  EXPECT_EQ(test::ReadFile(m_Root + "/profiles/keep.txt"), "kept\n");
  Stop();
}

TEST(PlayersFileTest, CraftedFilesKeepWhatReadsAndNeverMore) {
  const std::vector<uint8_t> three =
      mq::PlayersFileBytes({Record("one", 3), Record("two", 2), Record("three", 1)});
  const size_t record = mq::kPlayersRecordSize;
  auto withCount = [](std::vector<uint8_t> bytes, uint32_t count) {
    std::memcpy(bytes.data(), &count, 4);
    return bytes;
  };
  auto cutTo = [&](size_t size) { return std::vector<uint8_t>(three.begin(), three.begin() + size); };
  std::vector<uint8_t> thirdEmpty = three;
  thirdEmpty[4 + 2 * record] = 0;
  std::vector<uint8_t> difficulty7 = three;
  difficulty7[4 + 549] = 7;
  std::vector<uint8_t> noNul = three;
  std::memset(noNul.data() + 4, 'n', 21);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<std::string> names;
  } cases[] = {
      {"whole", three, {"one", "two", "three"}},
      {"a huge count", withCount(three, 0xFFFFFFFFu), {"one", "two", "three"}},
      {"a count of one", withCount(three, 1), {"one"}},
      {"the third name empty", thirdEmpty, {"one", "two"}},
      {"no count", cutTo(3), {}},
      {"cut in the third name", cutTo(4 + 2 * record + 10), {"one", "two"}},
      {"cut in the third times", cutTo(4 + 2 * record + 21 + 12), {"one", "two"}},
      {"cut in the third counters", cutTo(4 + 2 * record + 37 + 100), {"one", "two", "three"}},
      {"cut in the third difficulty", cutTo(4 + 2 * record + 549 + 2), {"one", "two", "three"}},
      {"difficulty 7", difficulty7, {"one", "two", "three"}},
      {"a name without its end", noNul, {"nnnnnnnnnnnnnnnnnnnn", "two", "three"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<mq::PlayersRecord_t> records = mq::ReadPlayersFile(c.bytes.data(), c.bytes.size());
    std::vector<std::string> names;
    for (const mq::PlayersRecord_t& r : records) names.push_back(r.m_szName);
    EXPECT_EQ(names, c.names);
    for (const mq::PlayersRecord_t& r : records) EXPECT_LE(r.m_uDifficulty, 2u);
  }
  // A cut counter block keeps what was read; a cut difficulty reads 1.
  const auto counters = mq::ReadPlayersFile(three.data(), 4 + 2 * record + 37 + 100);
  ASSERT_EQ(counters.size(), 3u);
  EXPECT_EQ(counters[2].m_aMapCounters[5], 7u);
  EXPECT_EQ(counters[2].m_aMapCounters[100], 0u);
  EXPECT_EQ(counters[2].m_uDifficulty, 1u);
  EXPECT_EQ(mq::ReadPlayersFile(difficulty7.data(), difficulty7.size())[0].m_uDifficulty, 1u);
}

TEST(PlayersFileTest, AFailedWriteIsWarnedAndKeepsTheOldFile) {
  const std::string folder = test::ScratchDir() + "/players_write";
  fs::remove_all(folder);
  const std::string path = folder + "/players.dat";
  ASSERT_TRUE(mq::WritePlayersFile(path.c_str(), {Record("old", 1)}));
  const std::string old = test::ReadFile(path);
  EXPECT_EQ(old.size(), 4 + mq::kPlayersRecordSize);
  // The temporary file cannot be made: a folder stands in its place.
  fs::create_directories(path + ".writing");
  g_Warnings.clear();
  g_WarningCallbacks.Add(CollectWarning);
  EXPECT_FALSE(mq::WritePlayersFile(path.c_str(), {Record("new", 2), Record("newer", 3)}));
  g_WarningCallbacks.Unregister(CollectWarning);
  EXPECT_EQ(test::ReadFile(path), old);
  EXPECT_FALSE(g_Warnings.empty());
}
