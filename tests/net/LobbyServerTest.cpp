// LobbyServerTest.cpp -- the single-play lobby's login (versions, silence, other packets), its
// refusals to start a game, a second connection, the client's messages right after the start, the
// answers single play gives to the list requests, the game search of the multi-game lobby, and the
// server module's console commands.
#include <algorithm>

#include "core/ConsoleCommand.h"
#include "net/GameServerWorld.h"
#include "net/ModuleServer.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
using LobbyServerTest = GameServerTest;

class MultiLobby_c : public LobbyServerMulti_c {
 public:
  bool AcceptLogin(int32_t) override { return true; }
};

TEST_F(LobbyServerTest, ALoginOfAnotherVersionIsLoggedAndLoggedOut) {
  FromClient(Login("hero", 2));
  Step();
  EXPECT_TRUE(Logged("singleplayerserver: Unknown login packet version 2 received from client ID=0 'hero'"));
  EXPECT_EQ(m_pLobby->GetClientRecord().m_iState, SERVER_CLIENT_FREE);
}

TEST_F(LobbyServerTest, AClientSilentUntilItsDeadlineIsLoggedOutAndOtherPacketsCountAndWait) {
  Step();
  ServerClient_t& record = m_pLobby->GetClientRecord();
  ASSERT_EQ(record.m_iState, SERVER_CLIENT_LOGGING_IN);
  EXPECT_GT(record.m_dLoginDeadline, TimeGetSeconds() + 2.5);
  FromClient({NET_PACKET_CHAT, 0, 0});
  Step();
  EXPECT_TRUE(Logged("singleplayerserver: Received invalid login packet from client ID=0"));
  EXPECT_EQ(record.m_iState, SERVER_CLIENT_LOGGING_IN);
  EXPECT_EQ(record.m_iBadPackets, 1);
  record.m_dLoginDeadline = TimeGetSeconds() - 0.01;
  Step();
  EXPECT_EQ(record.m_iState, SERVER_CLIENT_FREE);
}

// The game start's lobby is the one of the link's mode: single play on the in-process link, none
// without a link.
TEST_F(LobbyServerTest, TheLobbyOfTheLinksModeIsSinglePlayAndNoneWithoutALink) {
  DeleteAllServers();
  m_pLobby = nullptr;
  ASSERT_TRUE(CreateLobbyServer());
  EXPECT_NE(dynamic_cast<LobbyServerSingle_c*>(g_pLobbyServer), nullptr);
  DeleteAllServers();
  NetworkStop();
  EXPECT_FALSE(CreateLobbyServer());
  EXPECT_EQ(g_pLobbyServer, nullptr);
}

// Any logout packet ends a login, through the common logout handler: an ill-formed one is logged
// as such.
TEST_F(LobbyServerTest, ALogoutPacketEndsTheLoginAndAnIllFormedOneIsLoggedAsSuch) {
  const struct {
    Bytes m_Packet;
    const char* m_pLine;
  } cases[] = {
      {{NET_PACKET_LOGOUT, 1}, "singleplayerserver: Logout packet was received from client ID=0 ''"},
      {{NET_PACKET_LOGOUT, 1, 0}, "singleplayerserver: Received invalid LOGOUT packet from client ID=0 ''"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.m_pLine);
    NetworkStop();
    ASSERT_TRUE(NetworkStartLocal());
    ASSERT_TRUE(g_pNetClient->Connect("127.0.0.1", 0));
    NetLogOpenChannel(NET_LOG_SERVER, true);  // the link's stop closed it
    Step();
    ASSERT_EQ(m_pLobby->GetClientRecord().m_iState, SERVER_CLIENT_LOGGING_IN);
    TakeLines();
    FromClient(each.m_Packet);
    Step();
    EXPECT_TRUE(Logged(each.m_pLine));
    EXPECT_EQ(m_pLobby->GetClientRecord().m_iState, SERVER_CLIENT_FREE);
  }
}

TEST_F(LobbyServerTest, AGameIsNotStartedOnABadMapNameOrWhileOneRuns) {
  FromClient(Login("hero"));
  Step();
  ToClient();
  for (const char* map : {"", "..", "../loc01", "maps/loc01", "c:loc01"}) {
    SCOPED_TRACE(map);
    NetMsgText_t start = {NET_MSG_GAME_START};
    std::strcpy(start.m_szText, map);
    Send(start);
    Step();
    NetMsgNotify_t note;
    ASSERT_TRUE(Unpack(ToClient(), 0, &note));
    EXPECT_EQ(note.m_uNote, 3u);
    EXPECT_EQ(Game(), nullptr);
    EXPECT_EQ(m_pLobby->GetClientRecord().m_iState, SERVER_CLIENT_LOGGED_IN);
  }
  // A second game while one exists: the lobby still holds a client (a test places it there).
  NetMsgText_t start = {NET_MSG_GAME_START, "loc01"};
  Send(start);
  Step();
  ASSERT_NE(Game(), nullptr);
  ServerClient_t& record = m_pLobby->GetClientRecord();
  record.m_iState = SERVER_CLIENT_LOGGED_IN;
  record.m_iConnection = 0;
  EXPECT_FALSE(m_pLobby->StartGame(0, "loc02"));
}

TEST_F(LobbyServerTest, SinglePlayAnswersNoListAndAnEmptySearch) {
  FromClient(Login("hero"));
  Step();
  ToClient();
  NetMsgText_t games = {NET_MSG_GAMES_REQUEST}, players = {NET_MSG_PLIST_REQUEST, "x"};
  Send(games);
  Send(players);
  NetMsgGameSearch_t search = {NET_MSG_GAME_SEARCH, "loc01", 2};
  Send(search);
  Step();
  Step();
  const std::vector<Bytes> packets = ToClient();
  EXPECT_EQ(MessageIds(packets), std::vector<int>{NET_MSG_GAME_FOUND});
  NetMsgText_t found;
  ASSERT_TRUE(Unpack(packets, NET_MSG_GAME_FOUND, &found));
  EXPECT_STREQ(found.m_szText, "");
}

TEST_F(LobbyServerTest, TheSearchTakesTheHardestGameNotAboveTheDifficultyElseTheEasiestAbove) {
  MultiLobby_c multi;
  const struct {
    std::vector<int32_t> m_Difficulties;
    const char* m_pExpected;
  } cases[] = {
      {{0, 3, 2}, "game2"}, {{3, 4}, "game0"}, {{4, 3}, "game1"}, {{2, 2}, "game0"}, {{}, ""}, {{1}, "game0"},
  };
  for (const auto& each : cases) {
    DeleteAllServers();
    for (size_t i = 0; i < each.m_Difficulties.size(); ++i) {
      auto* server = new GameServerLocalNet_c(("game" + std::to_string(i)).c_str(), static_cast<int32_t>(i));
      server->m_Game.m_szMapName = "loc01";
      server->m_Game.m_iDifficulty = each.m_Difficulties[i];
      AddGameServer(server);
    }
    GameInfo_t search = {};
    search.m_iDifficulty = 2;
    EXPECT_STREQ(multi.FindGame(search).Get(), each.m_pExpected);
    std::strcpy(search.m_szMapName, "loc02");
    EXPECT_STREQ(multi.FindGame(search).Get(), "");
  }
}
// A second client's connection that only records its closing.
class SecondConnection_c : public NetThreadClient_c {
 public:
  void SetPeerName(const ServerClient_t*) override {}
  bool Connect(const char*, int32_t) override { return true; }
  bool Disconnect() override {
    m_bClosed = true;
    return true;
  }
  bool IsConnected() override { return !m_bClosed; }
  bool IsDisconnected() override { return m_bClosed; }
  bool CanSend(int32_t) override { return true; }
  bool SendTwoParts(const void*, int32_t, const void*, int32_t, bool) override { return true; }
  bool Send(const void*, int32_t, bool) override { return true; }
  void Flush() override {}
  int32_t Receive(void*, int32_t) override { return 0; }
  void* ReceiveAlloc(int32_t* length) override {
    *length = 0;
    return nullptr;
  }
  uint32_t GetPeerAddress() override { return 0; }
  double GetLatency(double) override { return 0.0; }
  bool m_bClosed = false;
};

// The link's server end with a second connection, announced once after the link's own.
class TwoClientServer_c : public NetThreadLocalServer_c {
 public:
  TwoClientServer_c() {
    m_apConnections[1] = m_pSecond = new SecondConnection_c;
    m_aiStates[1] = NET_SLOT_WAITING;
    m_iCount = 2;
  }
  int32_t Poll(int32_t argument) override {
    const int32_t first = NetThreadLocalServer_c::Poll(argument);
    if (first >= 0 || m_aiStates[1] != NET_SLOT_WAITING) return first;
    m_aiStates[1] = NET_SLOT_CONNECTED;
    return 1;
  }
  SecondConnection_c* m_pSecond;
};

TEST_F(LobbyServerTest, ASecondConnectionWhileTheRecordIsInUseIsClosedAtOnce) {
  delete g_pNetServer;  // its close disconnects the link's client, which connects again
  auto* server = new TwoClientServer_c;
  g_pNetServer = server;
  ASSERT_TRUE(g_pNetClient->Connect("127.0.0.1", 0));
  Step();
  EXPECT_TRUE(Logged("singleplayerserver: No free slot for new client ID=1"));
  EXPECT_TRUE(server->m_pSecond->m_bClosed);
  EXPECT_EQ(server->GetSlotState(1), NET_SLOT_CLOSING);
  // The first keeps the record and logs in.
  ServerClient_t& record = m_pLobby->GetClientRecord();
  EXPECT_EQ(record.m_iConnection, 0);
  FromClient(Login("hero"));
  Step();
  EXPECT_EQ(record.m_iState, SERVER_CLIENT_LOGGED_IN);
}

TEST_F(LobbyServerTest, RightAfterTheStartTheClientsMessagesReachOnlyTheGameServer) {
  ASSERT_TRUE(StartGame());
  ToClient();
  TakeLines();
  // A lobby message sent at once goes to the game server, which has no handler for it; the lobby,
  // whose record is free, answers nothing and starts nothing.
  NetMsgText_t again = {NET_MSG_GAME_START, "loc02"};
  Send(again);
  // A game message in the same frame is the game server's.
  NetMsgMapProperties_t properties = {};
  properties.m_uId = NET_MSG_MAP_PROPERTIES;
  properties.m_iWidth = properties.m_iHeight = 512;
  Send(properties);
  Step();
  EXPECT_TRUE(ToClient().empty());
  const std::vector<std::string> lines = TakeLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "singleplayerserver: Failed to execute network message from client ID=0 'hero'"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\tStarting to create map 512x512 on server"), lines.end());
  EXPECT_EQ(Game()->GetClientRecord().m_iBadPackets, 1);
  EXPECT_EQ(m_pLobby->GetClientRecord().m_iState, SERVER_CLIENT_FREE);
  EXPECT_EQ(m_pLobby->GetClientRecord().m_iBadPackets, 0);
  EXPECT_EQ(GetGameServerCount(), 1);
}

}  // namespace

// The server module's console commands: the client list of a game server, and the kick-out of a
// game server's client; for a game server that does not exist both do nothing.
TEST_F(LobbyServerTest, TheConsoleListsAndKicksOutAGameServersClients) {
  ASSERT_TRUE(GetModuleServer()->Init());
  // The module's start cleared the servers and stopped the link: a fresh one for the client.
  ASSERT_TRUE(NetworkStartLocal());
  ASSERT_TRUE(g_pNetClient->Connect("127.0.0.1", 0));
  NetLogOpenChannel(NET_LOG_SERVER, true);
  g_pLobbyServer = m_pLobby = new LobbyServerSingle_c;
  EXPECT_TRUE(ConsoleCommandCall("net_clients_list", 0.0));
  EXPECT_TRUE(ConsoleCommandCall("net_kick_out", 0.0, 0.0));
  ASSERT_TRUE(StartGame());
  ToClient();
  TakeLines();
  EXPECT_TRUE(ConsoleCommandCall("net_clients_list", 1.0));
  EXPECT_TRUE(ConsoleCommandCall("net_kick_out", 1.0, 0.0));
  EXPECT_TRUE(ToClient().empty());
  EXPECT_TRUE(Game()->IsClientLoggedIn(0));
  EXPECT_TRUE(ConsoleCommandCall("net_clients_list", 0.0));
  EXPECT_TRUE(Logged("singleplayerserver: Connected client: 'hero'"));
  EXPECT_TRUE(ConsoleCommandCall("net_kick_out", 0.0, 0.0));
  EXPECT_EQ(ToClient(), std::vector<Bytes>{Bytes({NET_PACKET_LOGOUT, 1})});
  EXPECT_FALSE(Game()->IsClientLoggedIn(0));
  GetModuleServer()->Shutdown();
  // The module's start made the game server's worlds server worlds, whose class update ticks
  // their characters; the tests after this one make the plain worlds they were written for.
  GameServerSetWorldFactory(nullptr);
}
