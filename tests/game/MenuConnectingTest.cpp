// MenuConnectingTest.cpp -- the front end's choices into a game: each shows the connecting window,
// which starts a local session and, after its countdown and once the client is logged in, asks
// the lobby for the game of its mode; a new game reaches the lobby, which starts a game server.
// Without a save, continuing and quick-loading stay in the menu. The newest save of a folder and
// the level script its header names.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/PlayerProfiles.h"
#include "core/Crc32.h"
#include "core/FileSystem.h"
#include "core/ModuleQrnConfig.h"
#include "core/Serialize.h"
#include "game/AppPhase.h"
#include "game/AppSession.h"
#include "game/Application.h"
#include "game/MenuChoices.h"
#include "game/MenuConnecting.h"
#include "game/MenuFrameSet.h"
#include "game/SaveHeader.h"
#include "game/SaveSlots.h"
#include "gameui/InputBlock.h"
#include "net/GameClient.h"
#include "net/GameNetLobbyMessages.h"
#include "net/LobbyServer.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "net/ServerList.h"
#include "tests/TestSupport.h"
#include "ui/FrameEngine.h"
#include "tests/net/handlers/ClientDispatchSupport.h"

namespace {
using Bytes = std::vector<uint8_t>;

class MenuConnectingTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(GetModuleGameNet()->Init());
    LobbyRegisterMessageHandlers();
    std::memcpy(m_szSavedName, g_EngineSettings.m_szNetPlayerName, sizeof(m_szSavedName));
    std::strcpy(g_EngineSettings.m_szNetPlayerName, "hero");
    m_Media = test::ScratchDir() + "/connecting";
    std::filesystem::remove_all(m_Media);
    std::filesystem::create_directories(m_Media);
    SetMediaRootOverride(m_Media.c_str());
    // The default profile's saves: its folder is the profile root.
    mq::SetProfileRootOverride(m_Media.c_str());
    ApplicationCreate();
    MenuFrameSetCreate();
    EnterMenuMode(true);
  }
  void TearDown() override {
    MenuFrameSetDestroy();
    GetApplication()->EndSession(true);
    ApplicationDestroy();
    InputBlockReset();
    SetMediaRootOverride(nullptr);
    mq::SetProfileRootOverride(nullptr);
    std::memcpy(g_EngineSettings.m_szNetPlayerName, m_szSavedName, sizeof(m_szSavedName));
    GetModuleGameNet()->Shutdown();
  }
  static UIMenuSingleConnecting_c* Window() { return GetMenuFrameSet()->m_pConnecting; }
  static LobbyServer_c* Lobby() { return static_cast<LobbyServer_c*>(g_pLobbyServer); }
  // The lobby's step and the client's pump until the client is logged in.
  static void LogIn() {
    for (int i = 0; i < 4 && g_pGameClient->m_iConnectionState != GAME_CLIENT_LOGGED_IN; ++i) {
      Lobby()->Step();
      g_pGameClient->Pump();
    }
    ASSERT_EQ(g_pGameClient->m_iConnectionState, GAME_CLIENT_LOGGED_IN);
  }
  // What the client sent the lobby since its login, unread by the lobby.
  static Bytes Sent() {
    uint8_t packet[12000];
    const int32_t n = g_pNetServer->Receive(Lobby()->GetClientRecord().m_iConnection, packet, sizeof(packet));
    return n > 0 ? Bytes(packet, packet + n) : Bytes();
  }
  static Bytes Packed(const void* record) {
    Bytes packet = test::PackedMessage(record);
    EXPECT_FALSE(packet.empty());
    return packet;
  }
  // A file of the profile's folder written at a time some hours before now.
  void WriteAged(const std::string& name, int hoursAgo, const std::string& bytes = "x") const {
    ASSERT_TRUE(test::WriteFile(m_Media + "/" + name, bytes));
    std::filesystem::last_write_time(
        m_Media + "/" + name, std::filesystem::file_time_type::clock::now() - std::chrono::hours(hoursAgo));
  }

  std::string m_Media;
  char m_szSavedName[sizeof(g_EngineSettings.m_szNetPlayerName)] = {};
};
}  // namespace

TEST_F(MenuConnectingTest, EachChoiceSendsItsRequestOnceTheCountdownEndsAndTheClientIsLoggedIn) {
  WriteAged("slot3.saved", 2);
  WriteAged("autosave1.saved", 1);
  WriteAged("autosave1.info", 1);
  NetMsgText_t newGame = {NET_MSG_GAME_START, "loc01heightmap"};
  NetMsgGameLoad_t load = {NET_MSG_GAME_LOAD, "slot3", 0};
  NetMsgGameLoad_t continued = {NET_MSG_GAME_LOAD, "autosave1", 0};
  NetMsgProfileAutoload_t quick = {NET_MSG_PROFILE_AUTOLOAD, 0};
  struct Case {
    const char* name;
    void (*choose)();
    int32_t mode;
    Bytes request;
  } cases[] = {
      {"new game", [] { StartNewGame(); }, CONNECTING_NEW_GAME, Packed(&newGame)},
      {"continue", [] { ASSERT_TRUE(ContinueGame()); }, CONNECTING_CONTINUE, Packed(&continued)},
      {"load", [] { LoadSavedGame("slot3"); }, CONNECTING_LOAD, Packed(&load)},
      {"quick load", [] { QuickLoadGame(); }, CONNECTING_QUICK_LOAD, Packed(&quick)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.choose();
    EXPECT_EQ(AppGetPhase(), APP_PHASE_LOADING);
    EXPECT_TRUE(Window()->IsVisible());
    EXPECT_EQ(Window()->m_iMode, c.mode);
    // Showing the window started a fresh session.
    ASSERT_NE(g_pGameClient, nullptr);
    EXPECT_EQ(g_pGameClient->m_iConnectionState, GAME_CLIENT_CONNECTING);
    LogIn();
    // Logged in at once, yet the request waits for the countdown of 0.5 s.
    for (int frame = 0; frame < 3; ++frame) FramesUpdate(0.125);
    EXPECT_TRUE(Window()->IsVisible());
    EXPECT_TRUE(Sent().empty());
    FramesUpdate(0.125);
    EXPECT_FALSE(Window()->IsVisible());
    EXPECT_EQ(Sent(), c.request);
    // Hidden, the window asks nothing more.
    FramesUpdate(0.1);
    EXPECT_TRUE(Sent().empty());
  }
  EXPECT_EQ(AppPendingGamePath().Get(), m_Media);
}

TEST_F(MenuConnectingTest, TheRequestWaitsForTheLoginAndANewGameStartsAGameServer) {
  StartNewGame();
  EXPECT_STREQ(AppPendingGamePath().Get(), "loc01heightmap.ls");
  FramesUpdate(1.0);
  // No login yet: the window tries again each frame.
  EXPECT_TRUE(Window()->IsVisible());
  EXPECT_EQ(Window()->m_dCountdown, 0.0);
  LogIn();
  FramesUpdate(0.0);
  EXPECT_FALSE(Window()->IsVisible());
  EXPECT_FALSE(AnyGameServer());
  Lobby()->Step();
  EXPECT_TRUE(AnyGameServer());
}

TEST_F(MenuConnectingTest, TheRequestTakesTheProfilesNameAndANewGameShowsTheLoadPicturesFromTheFirst) {
  mq::PlayerBaseProfile_c* profile = mq::GetCurrentProfile();
  std::strcpy(profile->m_szName, "Aldric");
  profile->m_aMapCounters[0] = 2;
  profile->m_aMapCounters[127] = 0xFFFFFFFFu;
  StartNewGame();
  for (uint32_t counter : profile->m_aMapCounters) ASSERT_EQ(counter, 0u);
  // The first session connects under "net_player_name": no request has named the player yet.
  EXPECT_STREQ(g_pGameClient->m_szName.Get(), "hero");
  LogIn();
  FramesUpdate(0.6);
  EXPECT_STREQ(AppLocalPlayerName().Get(), "Aldric");
  // Shown again, the window starts a fresh session under the profile's name.
  StartNewGame();
  EXPECT_EQ(g_pGameClient->m_iConnectionState, GAME_CLIENT_CONNECTING);
  EXPECT_STREQ(g_pGameClient->m_szName.Get(), "Aldric");
  profile->m_szName[0] = 0;
  AppLocalPlayerName() = "";
}

TEST_F(MenuConnectingTest, WithoutASaveContinuingAndQuickLoadingStayInTheMenu) {
  EXPECT_FALSE(ContinueGame());
  QuickLoadGame();
  EXPECT_EQ(AppGetPhase(), APP_PHASE_MENU);
  EXPECT_FALSE(Window()->IsVisible());
  EXPECT_EQ(g_pGameClient, nullptr);
}

TEST_F(MenuConnectingTest, TheNewestSaveOfAnyKindAndTheLevelScriptOfItsHeader) {
  EXPECT_STREQ(FindNewestSave(m_Media.c_str()).Get(), "");
  // Headers are no saves.
  WriteAged("quicksave0.info", 0);
  EXPECT_STREQ(FindNewestSave(m_Media.c_str()).Get(), "");
  WriteAged("slot3.saved", 30);
  WriteAged("autosave0.saved", 6);
  WriteAged("quicksave2.saved", 12);
  EXPECT_STREQ(FindNewestSave(m_Media.c_str()).Get(), "autosave0");
  EXPECT_STREQ(FindNewestSave((m_Media + "/missing").c_str()).Get(), "");

  struct Case {
    const char* mapName;
    const char* script;
  } cases[] = {{"loc02", "loc02.ls"}, {"loc03.bin", "loc03.ls"}, {"", ".ls"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mapName);
    {
      mq::FileHeaderData header(false);
      header.m_szMapName = c.mapName;
      Writeable_c stream((m_Media + "/autosave0.info").c_str(), 0x00010000);
      ASSERT_TRUE(stream.Open());
      ASSERT_TRUE(header.Serialize(stream));
      ASSERT_TRUE(stream.Close());
    }
    EXPECT_STREQ(SaveHeaderMapScript("autosave0", m_Media.c_str()).Get(), c.script);
  }
  // A missing header, one cut short, one of another version and one whose party chunk has a wrong
  // label name no script, and none ends the program.
  EXPECT_STREQ(SaveHeaderMapScript("slot9", m_Media.c_str()).Get(), "");
  WriteAged("slot3.info", 0, std::string("\0\0\1\0\1\2\3", 7));
  EXPECT_STREQ(SaveHeaderMapScript("slot3", m_Media.c_str()).Get(), "");
  std::string bytes = test::ReadFile(m_Media + "/autosave0.info");
  const std::string good = bytes;
  bytes[2] = 2;
  WriteAged("slot4.info", 0, bytes);
  EXPECT_STREQ(SaveHeaderMapScript("slot4", m_Media.c_str()).Get(), "");
  bytes = good;
  const uint32_t label = Crc32("PlayerCharactersInfo", 20);
  const size_t at = bytes.find(std::string(reinterpret_cast<const char*>(&label), 4));
  ASSERT_NE(at, std::string::npos);
  bytes[at] ^= 1;
  WriteAged("slot5.info", 0, bytes);
  EXPECT_STREQ(SaveHeaderMapScript("slot5", m_Media.c_str()).Get(), "");
}
