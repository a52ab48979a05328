// ServerSaveRequestsTest.cpp -- the game server's answers to a client's save requests: a busy
// world sends each kind back at most 33 times on its own count, then saves; a thumbnail is read
// only under the serial and size the client published; names that are no plain file name fail; an
// auto-save places the party only on its map.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/PlayerProfiles.h"
#include "core/FileSystem.h"
#include "core/Serialize.h"
#include "game/SaveHeader.h"
#include "net/GameSave.h"
#include "net/SharedBlock.h"
#include "tests/TestSupport.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
bool g_bBusy = false;

// A world that is busy while the test says so.
class BusyWorld_c : public GameServerWorld_c {
 public:
  using GameServerWorld_c::GameServerWorld_c;
  bool IsAnyCharacterUnready() override { return g_bBusy; }
};

GameServerWorld_c* MakeBusyWorld(const char* mapName, uint32_t seed, int32_t eventNamespace,
                                 int32_t creator) {
  return new BusyWorld_c(mapName, seed, eventNamespace, creator);
}

class ServerSaveRequestsTest : public GameServerTest {
 protected:
  void SetUp() override {
    GameServerTest::SetUp();
    m_Media = test::ScratchDir() + "/media";
    std::filesystem::remove_all(m_Media);
    ASSERT_TRUE(test::WriteFile(m_Media + "/readme.txt", "media\n"));
    SetMediaRootOverride(m_Media.c_str());
    // The default profile's saves: its folder is the profile root.
    mq::SetProfileRootOverride(m_Media.c_str());
    g_bBusy = false;
    GameServerSetWorldFactory(MakeBusyWorld);
    ASSERT_TRUE(StartGame());
    GenerateMap();
    ToClient();
  }
  void TearDown() override {
    GameServerSetWorldFactory(nullptr);
    SetMediaRootOverride(nullptr);
    mq::SetProfileRootOverride(nullptr);
    GameServerTest::TearDown();
  }
  static NetMsgGameSave_t SaveRequest(const char* name) {
    NetMsgGameSave_t save = {};
    save.m_uId = NET_MSG_GAME_SAVE;
    std::strcpy(save.m_szSaveName, name);
    return save;
  }
  // The save state the server answered, or -1 without an answer.
  static int SaveState(const std::vector<Bytes>& packets) {
    NetMsgProfileSaveState_t state = {};
    return Unpack(packets, NET_MSG_PROFILE_SAVE_STATE, &state) ? state.m_iState : -1;
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(m_Media + "/" + name); }
  // The header of the save, read back.
  std::unique_ptr<mq::FileHeaderData> Header(const std::string& name) const {
    auto header = std::make_unique<mq::FileHeaderData>(true);
    Readable_c stream(FileOpenPath((m_Media + "/" + name + ".info").c_str()), kSavedGameVersion);
    if (!stream.Open() || !header->Serialize(stream)) return nullptr;
    return header;
  }

  std::string m_Media;
};

TEST_F(ServerSaveRequestsTest, ABusyWorldSendsEachRequestBack33TimesOnItsOwnCountThenSaves) {
  g_bBusy = true;
  NetMsgProfileAutosave_t autosave = {};
  autosave.m_uId = NET_MSG_PROFILE_AUTOSAVE;
  for (int i = 0; i < 33; ++i) {
    SCOPED_TRACE(i);
    Send(SaveRequest("busy"));
    Step(0.0);
    const std::vector<Bytes> packets = ToClient();
    EXPECT_EQ(MessageIds(packets), std::vector<int>{NET_MSG_GAME_SAVE});
    // The auto-save keeps a count of its own: its first is sent back too.
    if (i == 10) {
      Send(autosave);
      Step(0.0);
      EXPECT_EQ(MessageIds(ToClient()), std::vector<int>{NET_MSG_PROFILE_AUTOSAVE});
    }
  }
  EXPECT_EQ(Game()->m_iSaveRetries, 33);
  EXPECT_EQ(Game()->m_iAutosaveRetries, 1);
  Send(SaveRequest("busy"));
  Step(0.0);
  EXPECT_EQ(SaveState(ToClient()), PROFILE_SAVE_DONE);
  EXPECT_TRUE(Exists("busy.saved"));
  EXPECT_EQ(Game()->m_iSaveRetries, 0);
  // The next request while the world stays busy starts counting again.
  Send(SaveRequest("busy"));
  Step(0.0);
  EXPECT_EQ(MessageIds(ToClient()), std::vector<int>{NET_MSG_GAME_SAVE});
}

TEST_F(ServerSaveRequestsTest, AThumbnailIsReadOnlyUnderThePublishedSerialAndSize) {
  std::vector<uint8_t> picture(kThumbnailSize, 0x5A);
  const SharedBlockRef_t published =
      SharedBlockPublish(SHARED_BLOCK_CLIENT_THUMBNAIL, picture.data(), static_cast<int32_t>(picture.size()));
  struct Case_t {
    const char* m_pName;
    int32_t m_iSerial;
    int32_t m_iSize;
    uint8_t m_bThumbnail;
  };
  const Case_t cases[] = {
      {"published", published.m_iSerial, published.m_iLength, 1},
      {"foreign", published.m_iSerial + 1, published.m_iLength, 0},
      {"short", published.m_iSerial, published.m_iLength - 1, 0},
      {"an address", 0x7FFF1000, published.m_iLength, 0},
  };
  for (const Case_t& each : cases) {
    SCOPED_TRACE(each.m_pName);
    NetMsgGameSave_t save = SaveRequest(each.m_pName);
    save.m_bThumbnail = 1;
    save.m_iThumbnailSerial = each.m_iSerial;
    save.m_iThumbnailSize = each.m_iSize;
    Send(save);
    Step(0.0);
    EXPECT_EQ(SaveState(ToClient()), PROFILE_SAVE_DONE);
    const auto header = Header(each.m_pName);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->m_bThumbnail, each.m_bThumbnail);
    if (each.m_bThumbnail) {
      EXPECT_EQ(header->m_abThumbnail[kThumbnailSize - 1], 0x5A);
    }
  }
}

TEST_F(ServerSaveRequestsTest, AnAutoSaveThatPlacesThePartyOffItsMapIsRefused) {
  GameServerCharacter_i* hero = Game()->GetGameClient().m_Party[0];
  hero->SetPosition(D3DXVECTOR4(7.0f, 1.0f, 8.0f, 1.0f));
  NetMsgProfileAutosave_t autosave = {};
  autosave.m_uId = NET_MSG_PROFILE_AUTOSAVE;
  autosave.m_bPlaceParty = 1;
  // The map is 512 units a side (32 tiles).
  const struct {
    float x, y, z;
  } refused[] = {{NAN, 0, 0}, {0, INFINITY, 0}, {0, 0, -INFINITY}, {-1, 0, 5},   {513, 0, 5},
                 {5, 0, 600}, {5, 3000, 5},     {5, -3000, 5},     {1e30f, 0, 5}};
  for (const auto& p : refused) {
    SCOPED_TRACE(std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z));
    autosave.m_afPosition[0] = p.x, autosave.m_afPosition[1] = p.y, autosave.m_afPosition[2] = p.z;
    TakeLines();
    Send(autosave);
    Step(0.0);
    EXPECT_TRUE(ToClient().empty());
    char line[160];
    std::snprintf(line, sizeof(line), "\tauto-save position %f %f %f refused", p.x, p.y, p.z);
    EXPECT_TRUE(Logged(line)) << line;
    EXPECT_EQ(hero->GetPosition().x, 7.0f);
    EXPECT_FALSE(Exists("autosave0.saved"));
  }
  // On the map: the party is placed and saved there.
  autosave.m_afPosition[0] = 512.0f, autosave.m_afPosition[1] = -20.0f, autosave.m_afPosition[2] = 0.0f;
  Send(autosave);
  Step(0.0);
  EXPECT_EQ(SaveState(ToClient()), PROFILE_SAVE_DONE | PROFILE_SAVE_QUICK_OR_AUTO);
  EXPECT_EQ(hero->GetPosition().x, 512.0f);
  EXPECT_EQ(hero->GetPosition().y, -20.0f);
}

TEST_F(ServerSaveRequestsTest, ANameThatIsNoPlainFileNameFailsWithItsLine) {
  const std::string longName(250, 'n');  // the folder's path makes it longer than 255
  for (const std::string& name : {std::string(), std::string("a\\b"), std::string("a/b"), std::string(".."),
                                  std::string("x:y"), longName}) {
    SCOPED_TRACE(name);
    TakeLines();
    Send(SaveRequest(name.c_str()));
    Step(0.0);
    EXPECT_EQ(SaveState(ToClient()), PROFILE_SAVE_FAILED);
    EXPECT_TRUE(Logged("singleplayerserver: Unable to save player profile '" + name + "' for client 'hero'"));
  }
  // Nothing was written beside the media's own file.
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(m_Media), std::filesystem::directory_iterator()), 1);
}
}  // namespace
