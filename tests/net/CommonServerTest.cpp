// CommonServerTest.cpp -- the servers' receive loop over the in-process link: logout, invalid,
// raw-data and chat packets, private messages, long replies held back by a full queue, overflow
// and a dropped link.
#include <cstring>

#include "net/GameNetLobbyMessages.h"
#include "net/ModuleGameNet.h"
#include "net/NetPacket.h"
#include "tests/net/ServerTestSupport.h"

namespace {
// Drives one server's receive loop over the in-process link. A test queues packets with
// FromClient, runs ReceiveLoop and then looks at what reached the client end, at the logged lines
// and at the client record's state and counters. The fixture gives each test the server "alpha"
// with the client "hero" as number 0. The raw data receiver here appends what it gets to a vector
// that the test owns, so the test can compare the bytes afterwards.
class Raw_c : public GameDataRecvState_c {
 public:
  explicit Raw_c(std::vector<uint8_t>* taken) : m_pTaken(taken) {}
  bool RawInput(const uint8_t* bytes, int32_t length) override {
    m_pTaken->insert(m_pTaken->end(), bytes, bytes + length);
    return true;
  }
  std::vector<uint8_t>* m_pTaken;
};

class CommonServerTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    ASSERT_TRUE(GetModuleGameNet()->Init());
    m_pAlpha = AddServer("alpha", 0, "hero");
  }
  void TearDown() override {
    // Tests that need chat channels create this global and leave it to be deleted here; for the
    // others it is null and the delete does nothing. Clearing the pointer keeps the next test from
    // finding a deleted object.
    delete g_pGameServerChat;
    g_pGameServerChat = nullptr;
    ServerTest::TearDown();
    GetModuleGameNet()->Shutdown();
  }
  // Fills the client's inbound queue until a full-size packet no longer fits.
  static void FillClientQueue() {
    // A block is sent only after room for 12000 bytes was confirmed, so 11000 bytes are expected
    // to fit every time. The 0xEE fill lets the tests tell these packets from real replies by
    // their first byte.
    const Bytes block(11000, 0xEE);
    while (g_pNetServer->CanSend(0, 12000)) ASSERT_TRUE(g_pNetServer->Send(0, block.data(), 11000, false));
  }

  TestServer_c* m_pAlpha = nullptr;
};
}  // namespace

TEST_F(CommonServerTest, PacketsByTag) {
  struct Case_t {
    const char* name;
    std::vector<Bytes> packets;
    bool loggedOut;
    int badPackets;  // while still logged in
    int handled;     // game messages that reached the server's own handler
    const char* line;
  };
  // Each case gives the packets, whether they end the login, the two counts and one line that must
  // be logged. With {99, 1} and {14, 5} the first packet counts as bad and the second still
  // reaches the handler, which shows that a bad packet does not stop the loop.
  const Case_t cases[] = {
      {"a logout packet", {{1, 0}}, true, 0, 0, "alpha: Logout packet was received from client ID=0 'hero'"},
      {"a long logout packet",
       {{1, 0, 0}},
       true,
       0,
       0,
       "alpha: Received invalid LOGOUT packet from client ID=0 'hero'"},
      {"an unknown tag, then a message",
       {{99, 1}, {14, 5}},
       false,
       1,
       1,
       "alpha: Received invalid packet TAG=99 from client ID=0 'hero'"},
      {"raw data of one byte",
       {{15}},
       false,
       1,
       0,
       "alpha: Received invalid raw data packet from client ID=0 'hero'"},
      {"raw data without a receiver",
       {{15, 1, 2}},
       false,
       1,
       0,
       "alpha: Received invalid raw data packet from client ID=0 'hero'"},
      {"a chat text below 32",
       {Chat(10, "", "hi\x1F")},
       false,
       1,
       0,
       "alpha: Received invalid chat message packet from client ID=0 'hero'"},
      {"a join packet of a wrong size",
       {{11, 3, 'a'}},
       false,
       1,
       0,
       "alpha: Received invalid join chat packet from client ID=0 'hero'"},
      {"a part packet of a wrong size",
       {{12}},
       false,
       1,
       0,
       "alpha: Received invalid part chat packet from client ID=0 'hero'"},
      {"a private message with a wrong size",
       {{13, 1, 1, 'a'}},
       false,
       1,
       0,
       "alpha: Received invalid private message packet from client ID=0 'hero'"},
  };
  for (const Case_t& test : cases) {
    SCOPED_TRACE(test.name);
    // The logout cases leave the client slot free, so every case starts the link and logs in
    // again. The logout count and the handled list are cleared after the login, so that they hold
    // just what this case causes.
    StartLink();
    m_pAlpha->LogIn("hero");
    m_pAlpha->m_iLogouts = 0;
    m_pAlpha->m_Handled.clear();
    for (const Bytes& packet : test.packets) FromClient(packet);
    m_pAlpha->ReceiveLoop();
    // The lines are taken once and kept, because a logout case searches them twice.
    const std::vector<std::string> lines = TakeLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), test.line), lines.end());
    EXPECT_EQ(m_pAlpha->m_iLogouts, test.loggedOut ? 1 : 0);
    EXPECT_EQ(static_cast<int>(m_pAlpha->m_Handled.size()), test.handled);
    if (test.loggedOut) {
      EXPECT_EQ(m_pAlpha->m_Client.m_iState, SERVER_CLIENT_FREE);
      EXPECT_NE(std::find(lines.begin(), lines.end(), "alpha: Client ID=0 'hero' is logged out"),
                lines.end());
    } else {
      EXPECT_EQ(m_pAlpha->m_Client.m_iBadPackets, test.badPackets);
    }
  }
}

TEST_F(CommonServerTest, RawDataGoesToTheReceiverAfterItsTag) {
  std::vector<uint8_t> taken;
  // With a receiver set, tag 15 is accepted and its payload passed on without the tag byte: {15,
  // 1, 2, 3} arrives as {1, 2, 3}. The same tag without a receiver is a bad packet in the table
  // above.
  m_pAlpha->m_Client.m_pRawReceiver = new Raw_c(&taken);
  FromClient({15, 1, 2, 3});
  m_pAlpha->ReceiveLoop();
  EXPECT_EQ(taken, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(m_pAlpha->m_Client.m_iBadPackets, 0);
}

TEST_F(CommonServerTest, ChatLinesGoToTheNamedServerCutAt255) {
  AddServer("beta", 1, "other");  // on the same link: its sends also reach the client end
  const std::string text(300, 'x');
  FromClient(Chat(10, "beta", text.substr(0, 255)));
  m_pAlpha->ReceiveLoop();
  const std::vector<Bytes> packets = ToClient();
  ASSERT_EQ(packets.size(), 1u);
  // The limit of 255 covers the whole line, sender included. The prefix "<hero> " takes 7
  // characters, so 248 of the 255 sent remain.
  const std::string line = "<hero> " + std::string(248, 'x');
  EXPECT_EQ(packets[0], Chat(10, "", line));

  // Without a target the line goes to the sender's own server's other clients: there are none.
  FromClient(Chat(10, "", "hello"));
  m_pAlpha->ReceiveLoop();
  EXPECT_TRUE(ToClient().empty());
}

TEST_F(CommonServerTest, PrivateMessagesReachTheNamedClientOnly) {
  const struct {
    const char* name;
    Bytes packet;
    bool delivered;
  } cases[] = {
      {"to oneself", Chat(13, "hero", "psst"), false},
      {"an empty text", Chat(13, "other", ""), false},
      {"nobody of that name", Chat(13, "nobody", "psst"), false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    FromClient(test.packet);
    m_pAlpha->ReceiveLoop();
    EXPECT_EQ(ToClient().size(), test.delivered ? 1u : 0u);
    // These packets are well formed, so they are dropped without being counted as bad, unlike the
    // private message of a wrong size in the table above.
    EXPECT_EQ(m_pAlpha->m_Client.m_iBadPackets, 0);
  }
}

TEST_F(CommonServerTest, JoinAndPartNamingTheServerItselfAreIgnored) {
  g_pGameServerChat = new GameServerChat_c;
  FromClient(Name(11, "alpha"));
  FromClient(Name(11, ""));
  m_pAlpha->ReceiveLoop();
  EXPECT_EQ(g_pGameServerChat->GetHead(), nullptr);
  FromClient(Name(11, "tavern"));
  m_pAlpha->ReceiveLoop();
  ASSERT_NE(g_pGameServerChat->FindByName("tavern"), nullptr);
  // Parting from the server's own name must leave the joined channel alone, so "tavern" has to be
  // there still.
  FromClient(Name(12, "alpha"));
  m_pAlpha->ReceiveLoop();
  EXPECT_NE(g_pGameServerChat->FindByName("tavern"), nullptr);
  FromClient(Name(12, "tavern"));
  m_pAlpha->ReceiveLoop();
  // The client was the channel's sole member, so its parting removes the channel itself.
  EXPECT_EQ(g_pGameServerChat->FindByName("tavern"), nullptr);
}

TEST_F(CommonServerTest, AChannelListWaitsForRoomAndEndsWithAnEmptyName) {
  g_pGameServerChat = new GameServerChat_c;
  // The channels are joined as c, b, a and listed below as a, b, c, so the list does not follow
  // the order of joining.
  for (const char* name : {"c", "b", "a"}) JoinChannel(0, name, -1);
  // The queue has to be full before the list is requested; otherwise the reply could go out at
  // once and no send state would be left to check.
  FillClientQueue();
  SendChatChannelsTo(m_pAlpha, 0);
  FromClient({99});  // not read either while the queue is full
  m_pAlpha->ReceiveLoop();
  EXPECT_EQ(m_pAlpha->m_Client.m_iBadPackets, 0);
  ASSERT_NE(m_pAlpha->m_Client.m_pSendState, nullptr);
  // Reading the client end shows that no part of the list slipped out early, and it also empties
  // the queue, which gives the next ReceiveLoop room to send.
  for (const Bytes& packet : ToClient()) EXPECT_EQ(packet[0], 0xEE);

  m_pAlpha->ReceiveLoop();
  EXPECT_EQ(m_pAlpha->m_Client.m_iBadPackets, 1);
  EXPECT_EQ(m_pAlpha->m_Client.m_pSendState, nullptr);
  // Each entry is the tag 14, the message id, the length of the name and the name; a length of 0
  // ends the list.
  EXPECT_EQ(ToClient(), (std::vector<Bytes>{{14, NET_MSG_CHATS_DATA, 1, 'a'},
                                            {14, NET_MSG_CHATS_DATA, 1, 'b'},
                                            {14, NET_MSG_CHATS_DATA, 1, 'c'},
                                            {14, NET_MSG_CHATS_DATA, 0}}));
}

TEST_F(CommonServerTest, AnOverflowedQueueLogsTheClientOutWithoutALogoutPacket) {
  FillClientQueue();
  const Bytes block(11000, 0xEE);
  // Unlike the filling loop, this send does not ask for room first. It is refused, and the next
  // ReceiveLoop finds the overflow and logs the client out.
  EXPECT_FALSE(g_pNetServer->Send(0, block.data(), 11000, true));
  m_pAlpha->ReceiveLoop();
  EXPECT_TRUE(Logged("alpha: Client ID=0 (0) overflow of output queue"));
  EXPECT_EQ(m_pAlpha->m_Client.m_iState, SERVER_CLIENT_FREE);
  EXPECT_EQ(m_pAlpha->m_iLogouts, 1);
  // Nothing but filler at the client end means that no logout packet was sent.
  for (const Bytes& packet : ToClient()) EXPECT_EQ(packet[0], 0xEE);
}

TEST_F(CommonServerTest, ADroppedLinkLogsTheClientOut) {
  ASSERT_TRUE(g_pNetClient->Disconnect());
  m_pAlpha->ReceiveLoop();
  const std::vector<std::string> lines = TakeLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "alpha: Client ID=0 (0) connection dropped"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "alpha: Client ID=0 'hero' is logged out"), lines.end());
  EXPECT_EQ(m_pAlpha->m_Client.m_iState, SERVER_CLIENT_FREE);
}

TEST_F(CommonServerTest, AMessageThatDoesNotPackCountsABadPacket) {
  NetMsgNotify_t note = {NET_MSG_NOTIFY, 25, "", ""};  // note ids end at 24
  // Packing fails before anything is queued, so the client gets nothing, yet the failure is added
  // to that client's bad packet count.
  m_pAlpha->SendMessageToClient(&note, 0);
  EXPECT_TRUE(Logged("alpha: Unable to pack network message NET_MSG_NOTIFY."));
  EXPECT_EQ(m_pAlpha->m_Client.m_iBadPackets, 1);
  EXPECT_TRUE(ToClient().empty());
  EXPECT_STREQ(m_pAlpha->GetClientName(1), "<invalid client number>");
  // The state is set by hand to reach a free slot without a logout. Number 0 is then valid but not
  // connected, and its text differs from the one for number 1, which is out of range.
  m_pAlpha->m_Client.m_iState = SERVER_CLIENT_FREE;
  EXPECT_STREQ(m_pAlpha->GetClientName(0), "[not connected client]");
}
