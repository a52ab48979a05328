// NetTransportTest.cpp -- the datagram transport's handshake, reliable stream, closing, datagram
// mode and send errors, over the in-memory network and loopback sockets.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "net/NetLog.h"
#include "net/NetThreadRandom.h"
#include "net/NetThreadSockStates.h"
#include "tests/net/NetTransportDriver.h"

using namespace nettest;

namespace {
// Filled by Collect and searched by Logged. Tests that run several rounds clear it between them,
// so a line from one round can't satisfy a check in the next.
std::vector<std::string> g_lines;
void Collect(int32_t, const char* line, int32_t length) {
  g_lines.emplace_back(line, static_cast<size_t>(length));
}

// The numbers the connections draw, in order: client id, client send base, server send base.
std::vector<uint32_t> g_random;
// Cursor into g_random. Setting it back to 0 together with the list makes the next connection draw
// the same id and send bases again.
size_t g_randomNext = 0;
uint32_t Random() {
  // Past the end of the list the draws still differ from one another: with three scripted numbers
  // the fourth call gives 0x1234 + 3 = 0x1237.
  return g_randomNext < g_random.size() ? g_random[g_randomNext++] : 0x1234u + g_randomNext++;
}

// Sequence numbers fill the low 30 bits of a header word, which leaves these two bits for flags.
// Stream data sets bit 30 in both words, a bare acknowledgement sets it in the second word alone,
// and bit 31 of the first word asks for a resend.
constexpr uint32_t kBit30 = 1u << 30;
constexpr uint32_t kBit31 = 1u << 31;
// The bases themselves are spent by the handshake: the first data packet carries base + 1, so 1001
// from the client and 5001 from the server.
constexpr uint32_t kClientBase = 1000;
constexpr uint32_t kServerBase = 5000;

// The two header words take bytes 0 to 7 and the payload starts at byte 8. In stream data the
// payload opens with a two-byte message length, high byte first, so {0, 5, ...} announces five
// bytes.
std::vector<uint8_t> Packet(uint32_t a, uint32_t b, const std::vector<uint8_t>& payload = {}) {
  std::vector<uint8_t> bytes(8 + payload.size());
  NetWriteHeader(bytes.data(), a, b);
  std::copy(payload.begin(), payload.end(), bytes.begin() + 8);
  return bytes;
}

// Log lines wait in a queue until drained, so the drain has to come before the search. The match
// is a substring of any line since g_lines was last cleared, not just the newest one.
bool Logged(const std::string& text) {
  NetLogDrainAll();
  for (const std::string& line : g_lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// Fixture with one server and one client endpoint on the in-memory network. Tests either let the
// network run or hand built packets to one side and look at what lands in the queue.
class NetTransportTest : public testing::Test {
 protected:
  void SetUp() override {
    g_lines.clear();
    // Must be in place before a connection starts, because the id and both bases are drawn during
    // the handshake.
    g_random = {77, kClientBase, kServerBase};
    g_randomNext = 0;
    NetSetRandomSource(Random);
    NetLogSetSink(Collect);
    NetLogOpenChannel(NET_LOG_GENERAL, true);
    NetLogSetLevel(3);
    m_pServer = m_Network.AddEndpoint("server", true);
    m_pClient = m_Network.AddEndpoint("client", false);
    // Taken before any connection exists, so a test that ends with this figure again has shown
    // that its connections gave back all the heap they took.
    m_iHeapFree = m_pClient->System().GetMemory().GetFreeBytes();
  }
  void TearDown() override {
    // Drained while Collect is still the sink. The network member is destroyed after TearDown, so
    // the endpoints go away with the sink and the scripted random source already removed.
    NetLogDrainAll();
    NetLogOpenChannel(NET_LOG_GENERAL, false);
    NetLogSetSink(nullptr);
    NetLogSetLevel(0);
    NetSetRandomSource(nullptr);
  }
  // Runs the handshake to the working state on both sides.
  void ConnectBoth() {
    // Six turns of 0.01 s stay far below the 2 s resend time, so a handshake that needed a
    // repeated request would fail here. A failed ASSERT leaves this helper but not the test that
    // called it.
    m_pClientPeer = m_pClient->Connect(m_pServer->Port());
    m_Network.Run(0.01, 6);
    ASSERT_TRUE(m_pClientPeer->m_Connection.IsWorking());
    ASSERT_NE(m_pServer->Peer(0), nullptr);
    ASSERT_TRUE(m_pServer->Peer(0)->m_Connection.IsWorking());
  }
  NetThreadSocket_c& Client() { return m_pClientPeer->m_Connection; }
  // Needs a server peer, which exists once a connection request has been delivered. Before that
  // Peer(0) is null and must not be dereferenced.
  NetThreadSocket_c& Server() { return m_pServer->Peer(0)->m_Connection; }
  // Hands a datagram to the server's connection as if it came from the client.
  void ToServer(const std::vector<uint8_t>& bytes) {
    // This path goes around the network's delivery, so the socket system's time is refreshed by
    // hand before the connection handles the packet.
    m_pServer->System().ReadClock();
    Server().Receive(bytes.data(), static_cast<int32_t>(bytes.size()));
  }
  // Empties the whole queue, so datagrams from the other port are discarded and never delivered.
  std::vector<Datagram_t> TakeSent(uint16_t fromPort) {
    std::vector<Datagram_t> sent;
    for (Datagram_t& d : m_Network.m_Queue)
      if (d.m_uFromPort == fromPort) sent.push_back(d);
    m_Network.m_Queue.clear();
    return sent;
  }

  MemoryNetwork_c m_Network;
  // Both endpoints are owned by m_Network; these are borrowed pointers.
  Endpoint_c* m_pServer = nullptr;
  Endpoint_c* m_pClient = nullptr;
  Peer_t* m_pClientPeer = nullptr;
  int32_t m_iHeapFree = 0;
};
}  // namespace

TEST_F(NetTransportTest, HandshakeConnectsBothSidesAndARepeatedRequestIsAnsweredAgain) {
  // The first server reply is lost: the client asks again after 2 s and the same connection
  // answers.
  int replies = 0;
  m_Network.m_Script = [&](const Datagram_t& d) {
    // A handshake datagram is 18 bytes: 8 zero header bytes, 4 of magic, 4 of id and 2 of port.
    // The size test comes first so that memcmp never reads past a shorter datagram.
    const bool reply = d.m_abBytes.size() == 18 && std::memcmp(d.m_abBytes.data() + 8, "qrn2", 4) == 0;
    // The counter moves on replies alone, because && skips the increment for other datagrams. The
    // first reply is dropped and later ones pass.
    return reply && replies++ == 0 ? FATE_DROP : FATE_DELIVER;
  };
  m_pClientPeer = m_pClient->Connect(m_pServer->Port());
  // Ten turns of 0.5 s make 5 s, enough for the 2 s resend and the rest of the handshake.
  m_Network.Run(0.5, 10);
  // The repeated request must find the existing connection; a second peer here would mean it had
  // been taken for a new client.
  EXPECT_EQ(m_pServer->Peers().size(), 1u);
  EXPECT_TRUE(Client().IsWorking());
  EXPECT_TRUE(Server().IsWorking());
  EXPECT_TRUE(m_pClientPeer->m_Owner.IsConnected());
  EXPECT_TRUE(m_pServer->Peer(0)->m_Owner.IsConnected());
  EXPECT_GE(replies, 2);
  EXPECT_EQ(Client().GetReceiveSequence(), kServerBase);
  EXPECT_EQ(Server().GetReceiveSequence(), kClientBase);
  EXPECT_EQ(Client().GetRetries(), 0);
  EXPECT_TRUE(Logged("client: Trying to connect with: 127.0.0.1:" + std::to_string(m_pServer->Port())));
  EXPECT_TRUE(Logged("client: Server reply: Port=" + std::to_string(m_pServer->Port())));
  EXPECT_TRUE(Logged("server: Sending server reply to: 127.0.0.1:"));
  EXPECT_TRUE(Logged("client: Connected with"));
  EXPECT_TRUE(Logged("server: Connected with"));
}

TEST_F(NetTransportTest, TwelveUnansweredRequestsFailTheConnection) {
  m_Network.m_Script = [](const Datagram_t&) { return FATE_DROP; };
  // Dropped datagrams are recorded too, so m_Sent counts the attempts although none arrives.
  m_Network.m_bRecord = true;
  m_pClientPeer = m_pClient->Connect(m_pServer->Port());
  // Each step is just over the 2 s resend time and so triggers one timeout. The first request plus
  // eleven resends make the 12 datagrams expected below; the twelfth timeout sends nothing more
  // and fails the connection.
  for (int i = 0; i < 11; ++i) m_Network.Run(2.001, 1);
  EXPECT_FALSE(Client().IsClosed());
  EXPECT_FALSE(m_pClientPeer->m_Owner.HasFailed());
  m_Network.Run(2.001, 1);
  EXPECT_TRUE(Client().IsClosed());
  EXPECT_TRUE(m_pClientPeer->m_Owner.HasFailed());
  EXPECT_EQ(m_Network.m_Sent.size(), 12u);
  EXPECT_TRUE(Logged("client: Failed to connect with: 127.0.0.1:"));
}

TEST_F(NetTransportTest, MalformedHandshakesAreCountedInvalidAndChangeNothing) {
  m_pClientPeer = m_pClient->Connect(m_pServer->Port());
  // The real request is thrown away, so the server never answers and the client stays in its
  // initial state for the hand-made replies.
  m_Network.m_Queue.clear();
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> good(18);
  // 77 is the first scripted random number and therefore the id this client expects back.
  NetWriteHandshake(good.data(), kNetMagicServerReply, 77, 4242);
  // Each variant differs from the good reply in a single byte, so a rejection can be put down to
  // that field alone. Offsets 0 and 7 are the outer bytes of the two header words, and 11 is the
  // last byte of the magic.
  auto with = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> bytes = good;
    bytes[at] = value;
    return bytes;
  };
  std::vector<uint8_t> otherId(18);
  NetWriteHandshake(otherId.data(), kNetMagicServerReply, 78, 4242);
  std::vector<uint8_t> request(18);
  NetWriteHandshake(request.data(), kNetMagicConnect, 77, 4242);
  const Case cases[] = {
      {"port 0",
       [&] {
         std::vector<uint8_t> bytes = with(16, 0);
         bytes[17] = 0;
         return bytes;
       }()},
      {"first word not 0", with(0, 1)},
      {"second word not 0", with(7, 0x80)},
      {"wrong magic", with(11, '3')},
      {"a request, not a reply", request},
      {"another id", otherId},
      {"17 bytes", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"7 bytes", std::vector<uint8_t>(7, 0)},
  };
  int invalid = 0;
  for (const Case& c : cases) {
    Client().Receive(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
    EXPECT_EQ(Client().GetState(), NetStreamInitialState()) << c.what;
    // The expected count grows by one for each case, so a packet that is ignored without being
    // counted fails, and so does one counted twice.
    EXPECT_EQ(Client().GetStats().m_iInvalid, ++invalid) << c.what;
  }
  EXPECT_TRUE(m_Network.m_Queue.empty());
  // The good reply moves on, taking the reply's port.
  Client().Receive(good.data(), 18);
  EXPECT_EQ(Client().GetState(), NetStreamConnectState());
  // sin_port is in network byte order. 4242 differs from the port the client connected to, which
  // shows that the port came from the reply.
  EXPECT_EQ(winsock::ntohs(Client().GetPeer().sin_port), 4242);
}

TEST_F(NetTransportTest, AConnectHandshakeWithAMismatchedAckIsResentAndTheStateStays) {
  m_pClientPeer = m_pClient->Connect(m_pServer->Port());
  m_Network.Step();  // the request reaches the server, which replies and waits in serving
  // Discards the server's reply. The client never sees it, and the test plays the client's part by
  // hand from here.
  m_Network.m_Queue.clear();
  // The server's base is 5000, so acknowledging 5001 doesn't match what it sent.
  ToServer(Packet(kClientBase, kServerBase + 1));
  EXPECT_EQ(Server().GetState(), NetStreamServingState());
  std::vector<Datagram_t> sent = TakeSent(m_pServer->Port());
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].m_abBytes.size(), 8u);
  EXPECT_EQ(WordA(sent[0]), kServerBase);
  // The handshake's sequence was adopted all the same.
  EXPECT_EQ(WordB(sent[0]), kClientBase);
  // A matching one connects and makes an acknowledgement due.
  ToServer(Packet(kClientBase, kServerBase));
  EXPECT_TRUE(Server().IsWorking());
  EXPECT_TRUE(Server().IsAckNeeded());
}

TEST_F(NetTransportTest, TheReceiveWindowTakesSevenAheadAndRefusesEight) {
  ConnectBoth();
  struct Case {
    uint32_t ahead;
    bool stored;
  };
  // From 1000 these are sequences 1007, 1008, 1002 and 1000. Number 1001 never arrives, so the
  // stored packets stay in their slots and the receive sequence doesn't move.
  const Case cases[] = {{7, true}, {8, false}, {2, true}, {0, false}};
  for (const Case& c : cases) {
    const int32_t outBefore = Server().GetStats().m_iOutOfWindow;
    ToServer(Packet((kClientBase + c.ahead) | kBit30, kServerBase | kBit30, {0, 5, 1, 2, 3, 4, 5}));
    // Slots are looked up by distance 1 to 7, so the cases 8 and 0 are left out. The stored size
    // is 7: the two length bytes and five message bytes.
    if (c.ahead >= 1 && c.ahead <= 7) {
      EXPECT_EQ(Server().GetReceiveSlotSize(static_cast<int32_t>(c.ahead)), 7 * c.stored);
    }
    // A distance of 0 is a packet already taken. It is not stored, but it neither counts as out of
    // window nor asks for a resend.
    EXPECT_EQ(Server().GetStats().m_iOutOfWindow, outBefore + (c.ahead == 8)) << c.ahead;
    EXPECT_EQ(Server().IsResendRequested(), c.ahead == 8) << c.ahead;
    if (c.ahead == 8) {
      // The resend request rides on the next header.
      m_Network.m_Queue.clear();
      // The pass also clears the request, which the next case relies on when it expects no resend
      // to be pending.
      m_pServer->Pass();
      std::vector<Datagram_t> sent = TakeSent(m_pServer->Port());
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(TypeOf(sent[0]), NET_PACKET_ACK);
      EXPECT_NE(WordA(sent[0]) & kBit31, 0u);
      EXPECT_FALSE(Server().IsResendRequested());
    }
  }
  EXPECT_EQ(Server().GetReceiveSequence(), kClientBase);
}

TEST_F(NetTransportTest, TheWindowWrapsAtTwoToTheThirty) {
  // Replaced before ConnectBoth, since the client's base is drawn as the connection starts.
  g_random = {77, (1u << 30) - 3, kServerBase};
  ConnectBoth();
  ASSERT_EQ(Server().GetReceiveSequence(), (1u << 30) - 3);
  EXPECT_TRUE(NetSeqInWindow(2, (1u << 30) - 3, 7));
  EXPECT_FALSE(NetSeqInWindow(5, (1u << 30) - 3, 7));
  // From 2^30 - 3, five steps ahead is 2^30 + 2, which wraps to 2. The packet belongs in slot 5,
  // while sequence 5 would be eight ahead and outside the window.
  ToServer(Packet(2u | kBit30, kServerBase | kBit30, {0, 1, 9}));
  EXPECT_EQ(Server().GetReceiveSlotSize(5), 3);
  EXPECT_EQ(Server().GetStats().m_iOutOfWindow, 0);
}

TEST_F(NetTransportTest, AnAckReleasesPacketsAndAResendRequestRewindsTheWindow) {
  ConnectBoth();
  m_Network.m_Script = [](const Datagram_t&) { return FATE_DROP; };
  // With the two length bytes the message fills 3 * 1392 bytes, exactly three full packets: 5001,
  // 5002 and 5003.
  std::vector<uint8_t> message(3 * 1392 - 2, 'x');
  ASSERT_TRUE(m_pServer->Peer(0)->m_Owner.Send(message.data(), static_cast<int32_t>(message.size()), true));
  m_Network.Run(0.01, 1);
  ASSERT_EQ(Server().GetInFlight(), 3);
  // A resend timeout counts a retry.
  m_Network.Run(2.001, 1);
  EXPECT_EQ(Server().GetRetries(), 1);
  // Measured with all three packets still held, so the rise checked below comes from the released
  // ones alone.
  const int32_t heapFree = m_pServer->System().GetMemory().GetFreeBytes();

  // The client's header acknowledges two of them, asking for a resend: the third goes again.
  m_Network.m_Queue.clear();
  // Acknowledging 5002 releases 5001 and 5002. The resend bit marks 5003 as unsent again, so
  // nothing is in flight until the next pass, and the progress sets the retry count back to 0.
  ToServer(Packet(kClientBase | kBit31, (kServerBase + 2) | kBit30));
  EXPECT_EQ(Server().GetSendBase(), kServerBase + 2);
  EXPECT_EQ(Server().GetRetries(), 0);
  EXPECT_EQ(m_pServer->System().GetMemory().GetFreeBytes(), heapFree + 2 * (1392 + 12));
  EXPECT_EQ(Server().GetInFlight(), 0);
  m_pServer->Pass();
  std::vector<Datagram_t> sent = TakeSent(m_pServer->Port());
  ASSERT_EQ(sent.size(), 1u);
  // The mask removes the flag bits, leaving the bare sequence number to compare.
  EXPECT_EQ(WordA(sent[0]) & kNetSeqMask, kServerBase + 3);
  EXPECT_EQ(Server().GetInFlight(), 1);
  // Then the last one: the window is empty and its timer gone.
  ToServer(Packet(kClientBase, (kServerBase + 3) | kBit30));
  EXPECT_EQ(Server().GetInFlight(), 0);
  EXPECT_EQ(m_pServer->System().NextDue(), -1.0);
  // An acknowledgement outside the window is refused whole.
  ToServer(Packet(kClientBase, (kServerBase + 4) | kBit30));
  EXPECT_EQ(Server().GetStats().m_iOutOfWindow, 1);
  EXPECT_EQ(Server().GetSendBase(), kServerBase + 3);
}

TEST_F(NetTransportTest, ElevenResendsThenNoResponse) {
  ConnectBoth();
  m_Network.m_Script = [](const Datagram_t&) { return FATE_DROP; };
  m_Network.m_bRecord = true;
  ASSERT_TRUE(m_pClientPeer->m_Owner.Send("hello", 5, true));
  m_Network.Run(0.01, 1);
  // Forgets the first transmission, so the count below covers resends alone.
  m_Network.m_Sent.clear();
  for (int i = 1; i <= 11; ++i) {
    // The first three timeouts fall due within 2.001 s; the later steps are 3.001 s long. Every
    // step must bring exactly one retry.
    m_Network.Run(i < 4 ? 2.001 : 3.001, 1);
    EXPECT_EQ(Client().GetRetries(), i);
  }
  EXPECT_EQ(m_Network.m_Sent.size(), 11u);
  EXPECT_TRUE(Client().IsWorking());
  // The twelfth timeout in a row gives up instead of sending again. Closing also has to free the
  // packet that was never acknowledged, which the heap check at the end confirms.
  m_Network.Run(3.001, 1);
  EXPECT_TRUE(Client().IsClosed());
  EXPECT_TRUE(m_pClientPeer->m_Owner.HasFailed());
  EXPECT_TRUE(Logged("client: Re-sending packets to"));
  EXPECT_TRUE(Logged("client: No response from: 127.0.0.1:"));
  EXPECT_EQ(m_pClient->System().GetMemory().GetFreeBytes(), m_iHeapFree);
}

TEST_F(NetTransportTest, AnIdleStreamSendsAKeepAliveAfterTwelveSecondsThatCarriesNoMessage) {
  ConnectBoth();
  // The client's owner pings through a datagram connection on the same socket system.
  NetThreadLocalQueue_c out(4096), in(4096);
  NetThreadSocket_c pinger("pinger", &m_pClient->System(), &m_pClientPeer->m_Owner, &out, &in,
                           NET_LOG_GENERAL);
  m_pClientPeer->m_Owner.SetDatagram(&pinger);
  m_pClient->System().ReadClock();
  pinger.StartDatagram(NetMakeAddress(0x7F000001u, 9));  // a port nobody listens on
  m_Network.m_bRecord = true;
  // 11 * 1.0001 s is just over 11 s, still short of the 12 s limit; the two turns after the check
  // bring it to about 13 s.
  m_Network.Run(1.0001, 11);
  EXPECT_FALSE(Logged("Sending keepalive packet to"));
  m_Network.Run(1.0001, 2);
  EXPECT_TRUE(Logged("client: Sending keepalive packet to"));
  bool sawKeepAlive = false;
  // A keep-alive is an ordinary data packet with 32 zero bytes after the header. A message length
  // of 0 means there is no message, so the packet uses up sequence 1001 while the inbound queue
  // stays empty.
  for (const Datagram_t& d : m_Network.m_Sent)
    if (TypeOf(d) == NET_PACKET_DATA && d.m_abBytes.size() == 40)
      sawKeepAlive =
          std::all_of(d.m_abBytes.begin() + 8, d.m_abBytes.end(), [](uint8_t b) { return b == 0; });
  EXPECT_TRUE(sawKeepAlive);
  m_Network.Run(0.01, 3);
  EXPECT_EQ(Server().GetReceiveSequence(), kClientBase + 1);
  EXPECT_TRUE(m_pServer->Peer(0)->m_Owner.GetInboundQueue()->IsEmpty());
  EXPECT_TRUE(Server().IsWorking());
  // The owner outlives the local pinger, so its pointer is cleared before the pinger is destroyed.
  m_pClientPeer->m_Owner.SetDatagram(nullptr);
}

TEST_F(NetTransportTest, AMessageLengthOver12000ClosesTheConnection) {
  ConnectBoth();
  m_Network.m_Queue.clear();
  // 0x2EE1 is 12001, one over the limit. Being next in order, the packet is read at once, and the
  // length alone is enough to refuse it although just three message bytes follow.
  ToServer(Packet((kClientBase + 1) | kBit30, kServerBase | kBit30, {0x2E, 0xE1, 1, 2, 3}));
  EXPECT_EQ(Server().GetState(), NetStreamClosingState());
  EXPECT_TRUE(Logged("server: Received invalid message size=12001"));
  std::vector<Datagram_t> sent = TakeSent(m_pServer->Port());
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(TypeOf(sent[0]), NET_PACKET_CLOSE);
}

TEST_F(NetTransportTest, ACopyOfADifferentSizeIsAnIncorrectDuplicate) {
  ConnectBoth();
  // Two ahead leaves 1001 missing, so the packet waits in its slot where the copies can be
  // compared with it. An exact copy passes silently; the one with six payload bytes is reported,
  // and the first five-byte packet is kept.
  ToServer(Packet((kClientBase + 2) | kBit30, kServerBase | kBit30, {0, 3, 1, 2, 3}));
  ToServer(Packet((kClientBase + 2) | kBit30, kServerBase | kBit30, {0, 3, 1, 2, 3}));
  EXPECT_FALSE(Logged("incorrect duplicate"));
  ToServer(Packet((kClientBase + 2) | kBit30, kServerBase | kBit30, {0, 3, 1, 2, 3, 4}));
  EXPECT_TRUE(Logged("server: Received incorrect duplicate packet from: 127.0.0.1:"));
  EXPECT_EQ(Server().GetReceiveSlotSize(2), 5);
}

TEST_F(NetTransportTest, ClosingFromEitherSideEndsBothAndGivesTheHeapBack) {
  for (bool clientCloses : {true, false}) {
    SCOPED_TRACE(clientCloses ? "client closes" : "server closes");
    // Destroys the previous round's connections. m_pClientPeer points at nothing valid until
    // ConnectBoth sets it again, and the server's heap figure is read after this so that it starts
    // without connections.
    m_pServer->Peers().clear();
    m_pClient->Peers().clear();
    g_random = {77, kClientBase, kServerBase};
    g_randomNext = 0;
    g_lines.clear();
    const int32_t serverFree = m_pServer->System().GetMemory().GetFreeBytes();
    ConnectBoth();
    ASSERT_TRUE(m_pClientPeer->m_Owner.Send("abc", 3, true));
    m_Network.Run(0.01, 2);
    (clientCloses ? m_pClientPeer->m_Owner : m_pServer->Peer(0)->m_Owner).Disconnect();
    NetThreadSocket_c& closer = clientCloses ? Client() : Server();
    NetThreadSocket_c& other = clientCloses ? Server() : Client();
    // The side that disconnects lingers in the closing state, while the other closes as soon as
    // the notice arrives. The closer needs the 3.001 s step below to finish.
    EXPECT_EQ(closer.GetState(), NetStreamClosingState());
    m_Network.Run(0.01, 1);
    EXPECT_TRUE(other.IsClosed());
    EXPECT_TRUE(Logged("Remote side closed connection"));
    m_Network.Run(3.001, 1);
    EXPECT_TRUE(closer.IsClosed());
    EXPECT_EQ(m_pClient->System().GetMemory().GetFreeBytes(), m_iHeapFree);
    EXPECT_EQ(m_pServer->System().GetMemory().GetFreeBytes(), serverFree);
    EXPECT_TRUE(m_pClient->System().GetMemory().Check());
  }
}

TEST_F(NetTransportTest, LargestMessagesArriveWholeAndInOrderThroughLossCopiesAndReordering) {
  ConnectBoth();
  int n = 0;
  m_Network.m_Script = [&](const Datagram_t&) {
    ++n;
    // The tests run in order, so shared multiples take the first match: datagram 35 is dropped and
    // 77 is delayed. The count covers both directions.
    return n % 5 == 0 ? FATE_DROP : n % 7 == 0 ? FATE_DELAY : n % 11 == 0 ? FATE_DUPLICATE : FATE_DELIVER;
  };
  constexpr int kMessages = 40;
  NetThreadSocketClient_c& from = m_pClientPeer->m_Owner;
  NetThreadSocketClient_c& to = m_pServer->Peer(0)->m_Owner;
  NetThreadSocketClient_c& back = m_pServer->Peer(0)->m_Owner;
  for (int i = 0; i < kMessages; ++i) {
    // 12000 bytes need at least nine packets of 1392, more than the seven the receive window takes
    // ahead, so a message can't cross without acknowledgements on the way. The fill value
    // identifies the message.
    std::vector<uint8_t> message(12000, static_cast<uint8_t>(i));
    ASSERT_TRUE(from.Send(message.data(), 12000, true));
    // Lengths shrink by one per message in this direction, so a lost, repeated or swapped message
    // shows up in its length as well.
    ASSERT_TRUE(back.Send(message.data(), 12000 - i, true));
  }
  std::vector<uint8_t> buffer(12000);
  int atServer = 0, atClient = 0;
  // The turn limit ends the loop if the stream stalls; the counts after it then report the
  // failure.
  for (int turn = 0; turn < 20000 && (atServer < kMessages || atClient < kMessages); ++turn) {
    m_Network.Run(0.05, 1);
    for (int length; (length = to.Receive(buffer.data(), 12000)) > 0; ++atServer) {
      ASSERT_EQ(length, 12000);
      ASSERT_EQ(buffer[0], atServer);
      ASSERT_EQ(buffer[11999], atServer);
    }
    for (int length; (length = from.Receive(buffer.data(), 12000)) > 0; ++atClient) {
      ASSERT_EQ(length, 12000 - atClient);
      ASSERT_EQ(buffer[length - 1], atClient);
    }
  }
  EXPECT_EQ(atServer, kMessages);
  EXPECT_EQ(atClient, kMessages);
  EXPECT_TRUE(Client().IsWorking());
  EXPECT_TRUE(Server().IsWorking());
  EXPECT_TRUE(m_pServer->System().GetMemory().Check());
}

TEST_F(NetTransportTest, DatagramModeCarriesWholeMessagesAndRecordsOnlyRecentPings) {
  NetThreadLocalQueue_c clientOut(65536), clientIn(65536), serverOut(65536), serverIn(65536);
  NetThreadSocket_c a("dgram-a", &m_pClient->System(), nullptr, &clientOut, &clientIn, NET_LOG_GENERAL);
  NetThreadSocket_c b("dgram-b", &m_pServer->System(), nullptr, &serverOut, &serverIn, NET_LOG_GENERAL);
  m_pClient->System().ReadClock();
  a.StartDatagram(NetMakeAddress(0x7F000001u, m_pServer->Port()));
  b.StartDatagram(NetMakeAddress(0x7F000001u, m_pClient->Port()));
  // The driver routes to the endpoints' peers only: these two are served by hand, their timers
  // left alone.
  auto sendPending = [&] {
    for (NetThreadSocket_c* c : {&a, &b}) {
      c->GetSystem()->ReadClock();
      c->SendPending();
    }
  };
  auto deliver = [&] {
    std::deque<Datagram_t> queue;
    // Swapping the queue out first means that answers sent during delivery wait for the next call,
    // rather than changing the queue being walked.
    queue.swap(m_Network.m_Queue);
    for (Datagram_t& d : queue) {
      // Every datagram takes 4 ms of test time, which is what makes the ping time predictable.
      Advance(0.004);
      NetThreadSocket_c& target = d.m_uToPort == m_pServer->Port() ? b : a;
      target.GetSystem()->ReadClock();
      target.Receive(d.m_abBytes.data(), static_cast<int32_t>(d.m_abBytes.size()));
    }
  };
  ASSERT_TRUE(clientOut.Push("one", 3));
  // With its two length bytes this needs 1393 bytes, one more than a datagram's payload holds,
  // while the next message needs exactly 1392. The long one is discarded and must not hold up
  // those behind it.
  std::vector<uint8_t> big(1391, 'b');
  ASSERT_TRUE(clientOut.Push(big.data(), 1391));
  std::vector<uint8_t> fits(1390, 'f');
  ASSERT_TRUE(clientOut.Push(fits.data(), 1390));
  sendPending();
  deliver();
  char buffer[2000];
  EXPECT_EQ(serverIn.Pop(buffer, sizeof(buffer)), 3);
  EXPECT_EQ(serverIn.Pop(buffer, sizeof(buffer)), 1390);
  EXPECT_TRUE(serverIn.IsEmpty());
  EXPECT_TRUE(Logged("dgram-a: Message too long for a datagram, size=1391"));

  // A ping and its answer, timed by the sender's own clock.
  a.GetSystem()->ReadClock();
  a.SendPing();
  // The first call brings the ping to b at 4 ms and leaves its answer queued; the second brings
  // the answer to a at 8 ms.
  deliver();
  deliver();
  EXPECT_EQ(a.GetNextPingIndex(), 1u);
  EXPECT_NEAR(a.GetPingTime(0), 0.008, 1e-6);

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool invalid;
  };
  // A ping answer is recognised by both flags in the second word and has a 12-byte payload that
  // starts with the ping's index.
  auto answer = [](uint32_t index, int extra) {
    std::vector<uint8_t> payload(12 + extra, 0);
    std::memcpy(payload.data(), &index, 4);
    return Packet(0, kBit30 | kBit31, payload);
  };
  // An unknown index is well formed, so it isn't counted as invalid, yet it must record no time
  // either. The other cases are refused for their form: a wrong size, a length that runs past the
  // payload, or stream data sent to a datagram connection.
  const Case cases[] = {
      {"an index never sent", answer(1, 0), false},
      {"a ping answer of 13 bytes", answer(0, 1), true},
      {"a payload that ends inside a message", Packet(kBit30, 0, {0, 5, 1, 2}), true},
      {"a header alone", Packet(kBit30 | 0, kBit31 | kBit30 | 0), true},
      {"reliable data", Packet(kBit30, kBit30, {0, 1, 7}), true},
      {"a payload over 1392 bytes", Packet(kBit30, 0, std::vector<uint8_t>(1393, 0)), true},
  };
  a.GetSystem()->ReadClock();
  for (const Case& c : cases) {
    const int32_t before = a.GetStats().m_iInvalid;
    a.Receive(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
    EXPECT_EQ(a.GetStats().m_iInvalid, before + c.invalid) << c.what;
    // A negative time means that no answer has been recorded for that index.
    EXPECT_LT(a.GetPingTime(1), 0.0) << c.what;
    EXPECT_TRUE(clientIn.IsEmpty()) << c.what;
  }
  // After 31 more pings index 0 is stale: an answer to it records nothing.
  for (int i = 0; i < 31; ++i) {
    Advance(1.0);
    a.GetSystem()->ReadClock();
    a.SendPing();
  }
  m_Network.m_Queue.clear();
  const double before = a.GetPingTime(0);
  // The answer has the same form as a good one, so its age is the one reason to ignore it.
  std::vector<uint8_t> stale = answer(0, 0);
  a.Receive(stale.data(), static_cast<int32_t>(stale.size()));
  EXPECT_EQ(a.GetPingTime(0), before);
}

TEST_F(NetTransportTest, SendErrorsWouldBlockCountsOthersCloseWithTheirName) {
  struct Case {
    int error;
    const char* line;
    bool closes;
  };
  // A null line means that no text is checked. The last case has no name in the log, so its number
  // is printed instead.
  const Case cases[] = {
      {EAGAIN, nullptr, false},
      {ECONNREFUSED, "client: sendto: WSAECONNREFUSED", true},
      {EINTR, "client: sendto: WSAEINTR", true},
      {ENOEXEC, "client: sendto: Windows Sockets error 8", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    m_pServer->Peers().clear();
    m_pClient->Peers().clear();
    g_random = {77, kClientBase, kServerBase};
    g_randomNext = 0;
    g_lines.clear();
    ConnectBoth();
    ASSERT_TRUE(m_pClientPeer->m_Owner.Send("data", 4, true));
    // The error is set around the client's pass alone, so the server's sends are unaffected and
    // the failure belongs to the queued data packet.
    m_Network.m_iSendErrno = c.error;
    m_pClient->Pass();
    m_Network.m_iSendErrno = 0;
    EXPECT_EQ(Client().IsClosed(), c.closes);
    EXPECT_EQ(m_pClientPeer->m_Owner.HasFailed(), c.closes);
    if (c.line) {
      EXPECT_TRUE(Logged(c.line));
    }
    if (!c.closes) {
      EXPECT_EQ(Client().GetStats().m_iSendFailures, 1);
      // The packet that would have blocked goes out with the resend.
      m_Network.Run(2.001, 3);
      EXPECT_EQ(Client().GetInFlight(), 0);
      char buffer[8];
      EXPECT_EQ(m_pServer->Peer(0)->m_Owner.Receive(buffer, sizeof(buffer)), 4);
    }
  }
}

TEST(NetTransportLoopbackTest, TwoConnectionsExchangeTenThousandMessagesInOrderThroughDrops) {
  LoopbackNetwork_c network;
  Endpoint_c* server = network.AddEndpoint("server", true);
  Endpoint_c* client = network.AddEndpoint("client", false);
  ASSERT_NE(server, nullptr);
  ASSERT_NE(client, nullptr);
  int n = 0;
  // Counts datagrams received on either side and drops every 997th. The final check that n exceeds
  // 997 proves that at least one drop really happened.
  network.m_Drop = [&](const Datagram_t&) { return ++n % 997 == 0; };
  Peer_t* peer = client->Connect(server->Port());
  for (int turn = 0; turn < 2000 && !(server->Peer(0) && server->Peer(0)->m_Connection.IsWorking()); ++turn)
    network.Run(0.001);
  ASSERT_TRUE(peer->m_Connection.IsWorking());
  ASSERT_TRUE(server->Peer(0)->m_Connection.IsWorking());

  // A fixed seed gives the same message sizes, from 1 to 12000 bytes, on every run.
  std::mt19937 random(11);
  constexpr int kMessages = 5000;  // each way
  std::vector<int> sizes(kMessages);
  for (int& size : sizes) size = 1 + static_cast<int>(random() % 12000);
  NetThreadSocketClient_c* ends[2] = {&peer->m_Owner, &server->Peer(0)->m_Owner};
  int sent[2] = {0, 0}, received[2] = {0, 0};
  std::vector<uint8_t> buffer(12000);
  // Byte i of message k is (31 * k + i) mod 256. Message 1 starts at 31 where message 0 starts at
  // 0, so neighbouring messages and shifted bytes are told apart.
  auto fill = [](int index, int size, std::vector<uint8_t>& bytes) {
    bytes.resize(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(index * 31 + i);
  };
  std::vector<uint8_t> message;
  for (int turn = 0; turn < 200000 && (received[0] < kMessages || received[1] < kMessages); ++turn) {
    for (int side = 0; side < 2; ++side) {
      // Limits the backlog to about 200000 stored bytes, so sending alternates with receiving
      // instead of filling the queue with all 5000 messages at once.
      while (sent[side] < kMessages && ends[side]->CanSend(sizes[sent[side]]) &&
             ends[side]->GetOutboundQueue()->GetStoredBytes() < 200000) {
        fill(sent[side], sizes[sent[side]], message);
        ASSERT_TRUE(ends[side]->Send(message.data(), sizes[sent[side]], true));
        ++sent[side];
      }
      NetThreadSocketClient_c* to = ends[1 - side];
      // received[side] counts what that side sent and the opposite end has read, so it also
      // indexes the size and pattern to expect.
      for (int length; (length = to->Receive(buffer.data(), 12000)) > 0; ++received[side]) {
        ASSERT_EQ(length, sizes[received[side]]) << side << " " << received[side];
        fill(received[side], length, message);
        ASSERT_EQ(std::memcmp(buffer.data(), message.data(), static_cast<size_t>(length)), 0)
            << received[side];
      }
    }
    network.Run(0.02);
  }
  EXPECT_EQ(received[0], kMessages);
  EXPECT_EQ(received[1], kMessages);
  EXPECT_GT(n, 997);
}
