// GameClientLinkTest.cpp -- the game client over the in-process link with a scripted server end:
// connecting and the login answer, the packet switch by state and tag, the error limit, the
// deadlines, logging out, overflow, a dropped link, messages queued behind waiting output and
// received chat lines in the client's channels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "net/ClientChatChannel.h"
#include "net/ClientReplicate.h"
#include "net/GameClient.h"
#include "net/GameNetLobbyMessages.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "net/NetLog.h"
#include "net/NetPacket.h"
#include "tests/net/SizedCharacter.h"

namespace {
using Bytes = std::vector<uint8_t>;

// The log sink is a plain function pointer with no context argument, so what it collects has to
// live in a global; SetUp clears it for each test.
std::vector<std::string> g_lines;
int g_iDisconnectedShown = 0;
std::vector<int32_t> g_serverMessages;

// The line arrives with its length, so the string is built from that count and does not depend on
// a terminator.
void Collect(int32_t, const char* line, int32_t length) {
  g_lines.emplace_back(line, static_cast<size_t>(length));
}

// Stands in for the real handler of one message id. A run count of zero tells a message that was
// refused or never read apart from one that was dispatched.
class Accept_c : public ClientMessage_c {
 public:
  using ClientMessage_c::ClientMessage_c;
  void Execute(void*) override { ++m_iRuns; }
  int m_iRuns = 0;
};

// Holds one client and plays the server by hand through g_pNetServer. Nothing runs in the
// background: a packet sent by either end takes effect when the test calls Poll, Pump or AtServer,
// so the order of those calls is the script of the test.
class GameClientLinkTest : public testing::Test {
 protected:
  // The sink and level come before Restart so that lines logged while the link starts are already
  // collected. The client is created last, once the module, the handler and the hooks it reports
  // to are in place.
  void SetUp() override {
    g_lines.clear();
    g_iDisconnectedShown = 0;
    g_serverMessages.clear();
    NetLogSetSink(Collect);
    NetLogSetLevel(3);
    Restart();
    ASSERT_TRUE(GetModuleGameNet()->Init());
    m_pAccept = new Accept_c(NET_MSG_GAME_FOUND);
    GameNetRegisterClientMessage(m_pAccept);
    g_GameClientHooks = {[] { ++g_iDisconnectedShown; },
                         [](int32_t reason) { g_serverMessages.push_back(reason); }, nullptr};
    m_pClient = new GameClient_c;
  }
  // The client is released first, while the link, the module and the hooks are still up; the log
  // sink is removed last, so lines logged during the shutdown still have somewhere to go.
  void TearDown() override {
    m_pClient->Release();
    g_GameClientHooks = {};
    GetModuleGameNet()->Shutdown();
    NetworkStop();
    NetLogEnableChannel(NET_LOG_REPLICATE_CLIENT, false);
    NetLogSetSink(nullptr);
    NetLogSetLevel(0);
  }

  // A fresh link, its log channels open again.
  static void Restart() {
    // Tests also call this halfway through to replace a link that has ended or been filled. An
    // ASSERT in here returns from this helper alone, not from the test that called it.
    ASSERT_TRUE(NetworkStartLocal());
    for (int32_t channel : {NET_LOG_CLIENT, NET_LOG_SERVER, NET_LOG_REPLICATE_CLIENT})
      NetLogOpenChannel(channel, true);
    NetLogEnableChannel(NET_LOG_REPLICATE_CLIENT, true);  // off by default
  }
  // Connects; the server end takes the connection and reads the login packet.
  void Connect() {
    // ConnectToServer only opens the connection; the login packet leaves with the Pump after the
    // server has polled. Poll returns the slot of the new connection, and it must be 0 because
    // FromServer, AtServer and Close(0) all address that slot.
    ASSERT_TRUE(m_pClient->ConnectToServer("hero"));
    ASSERT_EQ(g_pNetServer->Poll(0), 0);
    m_pClient->Pump();
    ASSERT_EQ(m_pClient->m_iConnectionState, GAME_CLIENT_LOGIN_SENT);
    // Tag 0, version 1, the length 4 and then the four letters of the name, with no terminator.
    EXPECT_EQ(AtServer(), (std::vector<Bytes>{{0, 1, 4, 'h', 'e', 'r', 'o'}}));
  }
  // The answer mirrors the login packet: tag 0, version 1, length 7 and the text. Tests that call
  // this start with an empty server queue, since Connect has already read the login packet.
  void LogIn() {
    Connect();
    FromServer({0, 1, 7, 'W', 'e', 'l', 'c', 'o', 'm', 'e'});
    m_pClient->Pump();
    ASSERT_EQ(m_pClient->m_iConnectionState, GAME_CLIENT_LOGGED_IN);
  }
  // Puts the packet on the link and no more; the client acts on it at its next Pump, so several
  // packets can be lined up for a single one.
  static void FromServer(const Bytes& packet) {
    ASSERT_TRUE(g_pNetServer->Send(0, packet.data(), static_cast<int32_t>(packet.size()), true));
  }
  // Takes everything waiting at the server. Besides returning the packets it makes room on the
  // link again, which is why some tests call it and ignore the result.
  static std::vector<Bytes> AtServer() {
    std::vector<Bytes> packets;
    uint8_t buffer[12000];
    for (int32_t n; (n = g_pNetServer->Receive(0, buffer, sizeof(buffer))) > 0;)
      packets.emplace_back(buffer, buffer + n);
    return packets;
  }
  // Pending lines are pushed to the sink first, then the whole line must match exactly. The
  // collected lines are cleared even when nothing matched, so two expected lines cannot be checked
  // by two calls in a row without new logging in between.
  static bool Logged(const std::string& line) {
    NetLogDrainAll();
    const bool found = std::find(g_lines.begin(), g_lines.end(), line) != g_lines.end();
    g_lines.clear();
    return found;
  }

  GameClient_c* m_pClient = nullptr;
  Accept_c* m_pAccept = nullptr;
};
}  // namespace

// A refused attempt must leave the client as it was: after the empty name it can still connect,
// and after the second name it keeps "hero" and its state.
TEST_F(GameClientLinkTest, ConnectingRefusals) {
  EXPECT_FALSE(m_pClient->ConnectToServer(""));
  EXPECT_TRUE(Logged("GameClient_c::ConnectToServer: No client name specified"));
  Connect();
  EXPECT_FALSE(m_pClient->ConnectToServer("other"));
  // The prefix is the name that was refused, not the name of the connected client.
  EXPECT_TRUE(Logged("other: Can't connect to server - already connected"));
  EXPECT_STREQ(m_pClient->m_szName, "hero");
  EXPECT_EQ(m_pClient->m_iConnectionState, GAME_CLIENT_LOGIN_SENT);
}

// A well-formed answer of another version ends the attempt without counting an error, while a
// malformed one counts an error and leaves the client waiting. In the row with the size that
// disagrees, the length byte says 3 and one letter follows.
TEST_F(GameClientLinkTest, TheLoginAnswer) {
  const struct {
    const char* name;
    Bytes answer;
    int32_t state;
    int32_t errors;
  } cases[] = {
      {"Welcome", {0, 1, 7, 'W', 'e', 'l', 'c', 'o', 'm', 'e'}, GAME_CLIENT_LOGGED_IN, 0},
      {"version 2", {0, 2, 1, 'W'}, GAME_CLIENT_IDLE, 0},
      {"an empty text", {0, 1, 0}, GAME_CLIENT_LOGIN_SENT, 1},
      {"a size that disagrees", {0, 1, 3, 'W'}, GAME_CLIENT_LOGIN_SENT, 1},
      {"a chat packet is not read yet", {10, 0, 1, 'x'}, GAME_CLIENT_LOGIN_SENT, 0},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // The rows end in different states, so each one gets a new client and a new link; the old
    // client is released before its link is replaced.
    m_pClient->Release();
    m_pClient = new GameClient_c;
    Restart();
    Connect();
    FromServer(test.answer);
    m_pClient->Pump();
    EXPECT_EQ(m_pClient->m_iConnectionState, test.state);
    EXPECT_EQ(m_pClient->m_iErrorCount, test.errors);
  }
}

// In the message that does not unpack, the length byte promises 5 letters and one follows. The
// good chat line reads as name length 1, text length 2, name "a", text "hi"; the private message
// promises one byte of each and carries one in total.
TEST_F(GameClientLinkTest, PacketsByTagWhileLoggedIn) {
  const struct {
    const char* name;
    Bytes packet;
    int32_t errors;
  } cases[] = {
      {"tag 4", {4, 0}, 1},
      {"a game message of one byte", {14}, 1},
      {"message id 197", {14, 197}, 1},
      {"a message without a handler", {14, NET_MSG_GAME_START, 0}, 1},
      {"a message that does not unpack", {14, NET_MSG_GAME_FOUND, 5, 'a'}, 1},
      {"a message", {14, NET_MSG_GAME_FOUND, 1, 'a'}, 0},
      {"a character replicate of one byte", {2}, 1},
      {"an item replicate of one byte", {3}, 1},
      {"raw data of one byte", {15}, 1},
      {"raw data", {15, 1, 2}, 0},
      {"a chat line", {10, 1, 2, 'a', 'h', 'i'}, 0},
      {"a chat line below 32", {10, 0, 1, 0x1F}, 1},
      {"a private message of a wrong size", {13, 1, 1, 'a'}, 1},
      {"a logout packet of three bytes", {1, 1, 1}, 1},
  };
  LogIn();
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // Eleven of the rows count an error. Without this reset the tenth of them would end the
    // connection and the remaining rows would test nothing.
    m_pClient->m_iErrorCount = 0;
    FromServer(test.packet);
    m_pClient->Pump();
    EXPECT_EQ(m_pClient->m_iErrorCount, test.errors);
    EXPECT_EQ(m_pClient->m_iConnectionState, GAME_CLIENT_LOGGED_IN);
  }
  // Two rows carry the id this handler is registered for, but the one that fails to unpack must
  // not reach it.
  EXPECT_EQ(m_pAccept->m_iRuns, 1);
  // The tag is not stored: the three-byte packet adds its two payload bytes, and the packet with a
  // tag alone adds none.
  EXPECT_EQ(m_pClient->m_RawData.Count(), 2);
}

// The count is checked after each packet, not after each Pump: the tenth error and a valid message
// wait together, and the message must stay unread.
TEST_F(GameClientLinkTest, TheTenthErrorEndsTheConnectionAndErrorsWhileIdleCountNothing) {
  m_pClient->CountReceiveError();
  EXPECT_EQ(m_pClient->m_iErrorCount, 0);
  LogIn();
  // Nine packets with the unknown tag 4 bring the count to one below the limit.
  for (int i = 0; i < 9; ++i) FromServer({4});
  m_pClient->Pump();
  EXPECT_EQ(m_pClient->m_iConnectionState, GAME_CLIENT_LOGGED_IN);
  FromServer({4});
  FromServer({14, NET_MSG_GAME_FOUND, 1, 'a'});  // not read: the connection has ended
  m_pClient->Pump();
  EXPECT_EQ(m_pClient->m_iConnectionState, GAME_CLIENT_IDLE);
  EXPECT_EQ(m_pAccept->m_iRuns, 0);
  EXPECT_EQ(g_iDisconnectedShown, 1);
  EXPECT_TRUE(Logged("hero: Too many errors in received data, disconnected from game"));
}

// Setting the deadline to 0.0 puts it in the past without waiting for real time. It ends the login
// and the logout phase, but is ignored while logged in.
TEST_F(GameClientLinkTest, DeadlinesHoldOutsideTheLoggedInState) {
  Connect();
  m_pClient->m_dDeadline = 0.0;
  m_pClient->Pump();
  EXPECT_EQ(m_pClient->m_iConnectionState, GAME_CLIENT_IDLE);
  EXPECT_TRUE(Logged("hero: Login/logout timer expired"));

  Restart();
  LogIn();
  m_pClient->m_dDeadline = 0.0;
  m_pClient->Pump();
  EXPECT_EQ(m_pClient->m_iConnectionState, GAME_CLIENT_LOGGED_IN);
  ASSERT_TRUE(m_pClient->Logout());
  EXPECT_EQ(m_pClient->m_iConnectionState, GAME_CLIENT_LOGGING_OUT);
  // The request to log out is tag 1 followed by a 1. The client then stays in the logging-out
  // state until the server answers or the deadline passes.
  EXPECT_EQ(AtServer(), (std::vector<Bytes>{{1, 1}}));
  m_pClient->m_dDeadline = 0.0;
  m_pClient->Pump();
  EXPECT_EQ(m_pClient->m_iConnectionState, GAME_CLIENT_IDLE);
  // One notice for each of the two expired deadlines; the restart and the new login in between add
  // none.
  EXPECT_EQ(g_iDisconnectedShown, 2);
}

// The three cases differ in what there is to end: nothing while idle, a login that can be dropped
// on the spot, and a session the server has to confirm.
TEST_F(GameClientLinkTest, LoggingOut) {
  EXPECT_FALSE(m_pClient->Logout());  // idle
  Connect();
  EXPECT_TRUE(m_pClient->Logout());  // in state 2: at once, no packet
  EXPECT_EQ(m_pClient->m_iConnectionState, GAME_CLIENT_IDLE);
  EXPECT_TRUE(AtServer().empty());

  Restart();
  LogIn();
  ASSERT_TRUE(m_pClient->Logout());
  FromServer({1, 21});  // the server's answer, with a reason to show
  m_pClient->Pump();
  EXPECT_EQ(m_pClient->m_iConnectionState, GAME_CLIENT_IDLE);
  // The second byte of the server's logout packet reaches the hook unchanged as the reason.
  EXPECT_EQ(g_serverMessages, (std::vector<int32_t>{21}));
  EXPECT_TRUE(Logged("hero: Logout packet received, disconnected from game"));
}

TEST_F(GameClientLinkTest, AnOverflowAndADroppedLinkEndTheConnection) {
  LogIn();
  const Bytes block(11000, 0xEE);
  // Sends until the link refuses a block. The refused Send is what marks the output as overflowed,
  // and the client finds that at its next Pump.
  while (g_pNetClient->Send(block.data(), 11000, true)) {
  }
  m_pClient->Pump();
  EXPECT_EQ(m_pClient->m_iConnectionState, GAME_CLIENT_IDLE);
  EXPECT_TRUE(Logged("hero: Overflow of output queue"));

  Restart();
  LogIn();
  g_pNetServer->Close(0);
  m_pClient->Pump();
  EXPECT_EQ(m_pClient->m_iConnectionState, GAME_CLIENT_IDLE);
  EXPECT_TRUE(Logged("hero: Connection was dropped"));
}

TEST_F(GameClientLinkTest, AMessageQueuesBehindWaitingOutputAndLeavesInOrder) {
  LogIn();
  const Bytes block(11000, 0xEE);
  // Fills the link to the last byte by trying ever smaller blocks. CanSend is asked before each
  // Send because a refused Send would count as an overflow and end the connection.
  for (int32_t size : {11000, 1000, 100, 10, 1})
    while (g_pNetClient->CanSend(size)) ASSERT_TRUE(g_pNetClient->Send(block.data(), size, false));
  NetMsgText_t first = {NET_MSG_GAME_START, "a"};
  NetMsgText_t second = {NET_MSG_GAME_START, "b"};
  m_pClient->SendMessage(&first);  // no room: queued
  ASSERT_FALSE(m_pClient->m_Output.IsEmpty());
  AtServer();
  // Sending this one directly would let "b" overtake "a". While m_Output holds anything, new
  // messages must join its end, and Pump empties it in order.
  m_pClient->SendMessage(&second);  // room now, but behind the queued block
  EXPECT_TRUE(AtServer().empty());
  m_pClient->Pump();
  EXPECT_EQ(AtServer(),
            (std::vector<Bytes>{{14, NET_MSG_GAME_START, 1, 'a'}, {14, NET_MSG_GAME_START, 1, 'b'}}));
  EXPECT_TRUE(m_pClient->m_Output.IsEmpty());

  NetMsgNotify_t bad = {NET_MSG_NOTIFY, 25, "", ""};
  // A record that cannot be packed is counted in the same error count as bad received data, and
  // the log names the message.
  m_pClient->SendMessage(&bad);
  EXPECT_EQ(m_pClient->m_iErrorCount, 1);
  EXPECT_TRUE(Logged("hero: Unable to pack message NET_MSG_NOTIFY."));
}

// The total must stay below the limit, not reach it: 8 of 16 is accepted, 8 more would make
// exactly 16 and is refused. INT32_MAX more bytes would overflow a 32-bit count even though the
// limit passed here allows them. A refused append leaves the count at 8.
TEST(GameClientRawDataTest, GrowthStopsBelowTheLimitAndWritesNothingPast) {
  GrowArray_T<uint8_t, 1024> raw;
  const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_TRUE(RawDataAppend(&raw, bytes, 8, 16));
  EXPECT_FALSE(RawDataAppend(&raw, bytes, 8, 16));
  EXPECT_FALSE(RawDataAppend(&raw, bytes, -1, 16));
  EXPECT_EQ(raw.Count(), 8);
  EXPECT_FALSE(RawDataAppend(&raw, bytes, INT32_MAX, INT64_MAX));
  EXPECT_EQ(raw.Count(), 8);
}

// The first argument is the team, 0 or 1, and the second the group, 0 to 63. The pairing is one to
// one: a group serves one team and a team holds one group, so either side being taken refuses the
// claim.
TEST(GameClientTeamsTest, ClaimTeamSlotTakesOnlyValidFreeGroups) {
  GameClient_c* client = new GameClient_c;
  EXPECT_FALSE(client->ClaimTeamSlot(2, 0));
  EXPECT_FALSE(client->ClaimTeamSlot(-1, 0));
  EXPECT_FALSE(client->ClaimTeamSlot(0, 64));
  EXPECT_FALSE(client->ClaimTeamSlot(0, -1));
  EXPECT_TRUE(client->ClaimTeamSlot(0, 5));
  ASSERT_NE(client->m_TeamPool.Get(5), nullptr);
  EXPECT_EQ(client->m_TeamPool.Get(5)->m_iValue, 0);
  EXPECT_FALSE(client->ClaimTeamSlot(1, 5));  // in use
  EXPECT_FALSE(client->ClaimTeamSlot(0, 6));  // the team has its group
  EXPECT_TRUE(client->ClaimTeamSlot(1, 63));
  client->Release();
}

// Two records of 7000 bytes do not fit one packet of 12000, so the replicate is split, and the cut
// falls between records so that each packet can be read by itself.
TEST_F(GameClientLinkTest, ReplicatesGoInPiecesAfterTheirTagAndOnlyRequiredOnesWait) {
  LogIn();
  SizedCharacter_c first(1, 7000), second(2, 7000);
  ClientReplicateChar_c full(true);
  ReplicateAddEntry(&full, &first);
  ReplicateAddEntry(&full, &second);
  ASSERT_EQ(full.Build(), 2);
  m_pClient->SendReplicate(&full);
  std::vector<Bytes> packets = AtServer();
  ASSERT_EQ(packets.size(), 2u);  // cut at the end of the first record
  for (const Bytes& packet : packets) {
    EXPECT_EQ(packet[0], NET_PACKET_CHARACTER_REPLICATE);
    // One tag byte, then a single whole record; the tag is repeated in each piece.
    EXPECT_EQ(packet.size(), 1u + 7000 + kSizedRecordExtra);
  }

  // No room: the full replicate waits in the queue, the partial one is sent at once and lost.
  const Bytes block(11000, 0xEE);
  for (int32_t size : {11000, 1000, 100, 10, 1})
    while (g_pNetClient->CanSend(size)) ASSERT_TRUE(g_pNetClient->Send(block.data(), size, false));
  ClientReplicateChar_c partial(false);
  ReplicateAddEntry(&partial, &first);
  ASSERT_EQ(partial.Build(), 1);
  // Sent against a full link on purpose: the loss must not mark the link as overflowed, or the
  // next Pump would end the connection over data that is replaceable.
  m_pClient->SendReplicate(&partial);
  m_pClient->SendReplicate(&full);
  EXPECT_FALSE(g_pNetClient->HasOverflowed());
  // The server sees filler alone, which shows that the partial replicate was dropped and the full
  // one is still waiting in the client.
  for (const Bytes& packet : AtServer()) EXPECT_EQ(packet[0], 0xEE);
  m_pClient->Pump();
  packets = AtServer();
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[0][0], NET_PACKET_CHARACTER_REPLICATE);
  EXPECT_EQ(m_pClient->m_iErrorCount, 0);

  // The record alone takes 12000 bytes, so there is no room left for the tag. It cannot be cut, so
  // it is counted as an error and not sent.
  SizedCharacter_c huge(3, 12000 - kSizedRecordExtra);
  ClientReplicateChar_c tooBig(true);
  ReplicateAddEntry(&tooBig, &huge);
  ASSERT_EQ(tooBig.Build(), 1);
  m_pClient->SendReplicate(&tooBig);
  EXPECT_EQ(m_pClient->m_iErrorCount, 1);
  EXPECT_TRUE(AtServer().empty());
  EXPECT_TRUE(Logged("hero: Error: Replicate packet is too big, size = 12000 bytes"));
}

// Both channels receive from one Pump. The lobby sits in the first slot and so also takes what
// names no channel and the private messages; packets without a taker, text or sender vanish
// without counting an error.
TEST_F(GameClientLinkTest, ChatLinesReachTheirChannelsWhichKeepTheirNewestLines) {
  LogIn();
  auto* lobby = new ClientChatChannel_c("lobby", 3);
  auto* party = new ClientChatChannel_c("party", 5);
  m_pClient->m_apChatChannels[0] = lobby;
  m_pClient->m_apChatChannels[1] = party;
  lobby->AddRef();  // kept past the client's release at the next connect
  party->AddRef();
  const struct {
    uint8_t m_uTag;
    const char* m_szName;
    const char* m_szText;
  } packets[] = {
      {NET_PACKET_CHAT, "party", "ann hello"},
      {NET_PACKET_CHAT, "", "a notice"},              // without a channel name: the first slot
      {NET_PACKET_CHAT, "guild", "unheard"},          // no slot has the channel
      {NET_PACKET_CHAT, "party", ""},                 // no text
      {NET_PACKET_PRIVATE_MESSAGE, "bob", "psst"},    // a heading and the text, the first slot
      {NET_PACKET_PRIVATE_MESSAGE, "", "anonymous"},  // no sender
  };
  for (const auto& each : packets) {
    uint8_t packet[300];
    packet[0] = each.m_uTag;
    // The text is written behind the tag already in place, and the returned size includes that
    // tag.
    const int32_t size = WriteChatPacket(each.m_szName, each.m_szText,
                                         static_cast<int32_t>(std::strlen(each.m_szText)), packet);
    FromServer(Bytes(packet, packet + size));
  }
  m_pClient->Pump();
  // Walks the list from the head, which is the oldest line, and takes each text by its stored
  // length.
  const auto lines = [](const ClientChatChannel_c* channel) {
    std::vector<std::string> texts;
    for (const NetTextBuffer_c* line = channel->m_Lines.m_pHead; line; line = line->m_pNext)
      texts.emplace_back(line->m_pData, static_cast<size_t>(line->m_iLength));
    return texts;
  };
  EXPECT_EQ(lines(party), std::vector<std::string>{"ann hello"});
  // A private message costs two of the lobby's three places, so the lobby is now exactly full with
  // nothing dropped yet.
  EXPECT_EQ(lines(lobby), (std::vector<std::string>{"a notice", "Private message from bob:", "psst"}));
  EXPECT_EQ(lobby->m_iLineCount, 3);
  EXPECT_EQ(lobby->m_iDroppedLines, 0);
  // A fourth line for three places: the oldest goes.
  lobby->AddLine("later");
  EXPECT_EQ(lines(lobby), (std::vector<std::string>{"Private message from bob:", "psst", "later"}));
  EXPECT_EQ(lobby->m_iLineCount, 3);
  EXPECT_EQ(lobby->m_iDroppedLines, 1);
  EXPECT_EQ(m_pClient->m_iErrorCount, 0);

  // A new connection lets both channels go.
  Restart();
  ASSERT_TRUE(m_pClient->ConnectToServer("hero"));
  EXPECT_EQ(m_pClient->m_apChatChannels[0], nullptr);
  EXPECT_EQ(m_pClient->m_apChatChannels[1], nullptr);
  // Zero means the test held the last reference, so the client has given up its own.
  EXPECT_EQ(lobby->Release(), 0u);
  EXPECT_EQ(party->Release(), 0u);
}
