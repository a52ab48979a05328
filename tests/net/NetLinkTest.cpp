// NetLinkTest.cpp -- the in-process link: sending both ways, closing from either end, the server's
// announcements, its slot checks, overflow, and starting and stopping the link.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/NetLink.h"
#include "net/NetLog.h"

namespace {
class NetLinkTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(NetworkStartLocal()); }
  void TearDown() override { NetworkStop(); }

  static void ClientSends(const std::string& text) {
    ASSERT_TRUE(g_pNetClient->Send(text.data(), static_cast<int32_t>(text.size()), true));
  }
  static void ServerSends(const std::string& text) {
    ASSERT_TRUE(g_pNetServer->Send(0, text.data(), static_cast<int32_t>(text.size()), true));
  }
  static std::string ClientReceives() {
    char buffer[kNetMaxMessageSize];
    int32_t length = g_pNetClient->Receive(buffer, sizeof(buffer));
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : "<" + std::to_string(length) + ">";
  }
  static std::string ServerReceives() {
    char buffer[kNetMaxMessageSize];
    int32_t length = g_pNetServer->Receive(0, buffer, sizeof(buffer));
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : "<" + std::to_string(length) + ">";
  }
  static void Connect() {
    ASSERT_TRUE(g_pNetClient->Connect("127.0.0.1", 0));
    ASSERT_EQ(g_pNetServer->Poll(0), 0);
  }
};
}  // namespace

TEST_F(NetLinkTest, MessagesTravelBothWaysInOrder) {
  EXPECT_EQ(NetworkGetMode(), 1);
  EXPECT_EQ(g_pNetClient->GetPeerAddress(), 0xFFFFFFFFu);
  EXPECT_EQ(g_pNetClient->GetLatency(0.0), -1.0);
  EXPECT_EQ(ClientReceives(), "<-1>");  // not connected
  Connect();
  EXPECT_EQ(g_pNetClient->GetPeerAddress(), 0x7F000001u);
  EXPECT_EQ(g_pNetClient->GetLatency(5.0), 0.0);
  ClientSends("hello");
  ClientSends("again");
  ServerSends("welcome");
  const char head[] = "\x0E";
  ASSERT_TRUE(g_pNetServer->SendTwoParts(0, head, 1, "body", 4, true));
  EXPECT_EQ(ServerReceives(), "hello");
  EXPECT_EQ(ServerReceives(), "again");
  EXPECT_EQ(ServerReceives(), "<0>");
  EXPECT_EQ(ClientReceives(), "welcome");
  int32_t length = 0;
  void* block = g_pNetClient->ReceiveAlloc(&length);
  ASSERT_EQ(length, 5);
  EXPECT_EQ(std::string(static_cast<char*>(block), 5),
            "\x0E"
            "body");
  MemFree(block);
  EXPECT_EQ(ClientReceives(), "<0>");
}

TEST_F(NetLinkTest, AClientThatDisconnectsStaysUntilTheServerHasReadItsMessages) {
  Connect();
  ClientSends("last words");
  ASSERT_TRUE(g_pNetClient->Disconnect());
  EXPECT_TRUE(g_pNetClient->IsConnected());
  EXPECT_TRUE(g_pNetServer->IsConnected(0));
  EXPECT_EQ(ServerReceives(), "last words");
  // Its next receive, with nothing waiting for it, ends the connection.
  EXPECT_EQ(ClientReceives(), "<-1>");
  EXPECT_TRUE(g_pNetClient->IsDisconnected());
  EXPECT_FALSE(g_pNetServer->IsConnected(0));

  // The server logs the client out, which closes the slot; the next poll makes it wait again.
  g_pNetServer->Close(0);
  EXPECT_EQ(g_pNetServer->GetSlotState(0), NET_SLOT_CLOSING);
  EXPECT_EQ(g_pNetServer->Poll(0), -1);
  EXPECT_EQ(g_pNetServer->GetSlotState(0), NET_SLOT_WAITING);

  // A second Disconnect ends it at once too.
  ASSERT_TRUE(g_pNetClient->Connect("127.0.0.1", 0));
  ClientSends("unread");
  g_pNetClient->Disconnect();
  ASSERT_TRUE(g_pNetClient->IsConnected());
  g_pNetClient->Disconnect();
  EXPECT_TRUE(g_pNetClient->IsDisconnected());
  EXPECT_TRUE(g_pNetClient->GetOutboundQueue()->IsEmpty());
}

TEST_F(NetLinkTest, AServerCloseLetsTheClientReadWhatIsQueuedForIt) {
  Connect();
  ServerSends("goodbye");
  g_pNetServer->Close(0);
  EXPECT_EQ(g_pNetServer->GetSlotState(0), NET_SLOT_CLOSING);
  EXPECT_TRUE(g_pNetClient->IsConnected());
  EXPECT_EQ(ClientReceives(), "goodbye");
  // The slot is closing: the slot operations no longer reach the connection.
  EXPECT_FALSE(g_pNetServer->IsConnected(0));
  EXPECT_EQ(g_pNetServer->Receive(0, nullptr, 0), -1);
  // The client leaves on its side; the next poll makes the slot wait again.
  g_pNetClient->Disconnect();
  EXPECT_EQ(g_pNetServer->Poll(0), -1);
  EXPECT_EQ(g_pNetServer->GetSlotState(0), NET_SLOT_WAITING);

  // The next connection's close waits for its own last message too.
  Connect();
  ServerSends("logged out");
  g_pNetServer->Close(0);
  EXPECT_TRUE(g_pNetClient->IsConnected());
  EXPECT_EQ(ClientReceives(), "logged out");
  g_pNetClient->Disconnect();
  EXPECT_EQ(g_pNetServer->Poll(0), -1);

  // With nothing queued for the client, the close disconnects it at once.
  Connect();
  g_pNetServer->Close(0);
  EXPECT_TRUE(g_pNetClient->IsDisconnected());
}

TEST_F(NetLinkTest, PollAnnouncesEachConnectionOnce) {
  EXPECT_EQ(g_pNetServer->Poll(0), -1);  // nobody yet
  ASSERT_TRUE(g_pNetClient->Connect("127.0.0.1", 0));
  EXPECT_EQ(g_pNetServer->Poll(0), 0);
  EXPECT_EQ(g_pNetServer->Poll(0), -1);
  EXPECT_EQ(g_pNetServer->GetSlotState(0), NET_SLOT_CONNECTED);
  g_pNetServer->Close(0);
  ASSERT_TRUE(g_pNetClient->IsDisconnected());
  EXPECT_EQ(g_pNetServer->Poll(0), -1);
  EXPECT_EQ(g_pNetServer->GetSlotState(0), NET_SLOT_WAITING);
  // A new connection starts with empty queues and is announced again.
  ClientSends("stale");
  ASSERT_TRUE(g_pNetClient->Connect("127.0.0.1", 0));
  EXPECT_TRUE(g_pNetClient->GetOutboundQueue()->IsEmpty());
  EXPECT_EQ(g_pNetServer->Poll(0), 0);
}

TEST_F(NetLinkTest, SlotsOtherThanAConnectedSlotZeroDoNothing) {
  char buffer[16];
  for (int32_t slot : {1, 511, -1, 0}) {  // slot 0 before any connection
    SCOPED_TRACE(slot);
    EXPECT_FALSE(g_pNetServer->IsConnected(slot));
    EXPECT_FALSE(g_pNetServer->HasOverflowed(slot));
    EXPECT_FALSE(g_pNetServer->CanSend(slot, 1));
    EXPECT_EQ(g_pNetServer->Receive(slot, buffer, sizeof(buffer)), -1);
    EXPECT_FALSE(g_pNetServer->Send(slot, "x", 1, true));
    EXPECT_FALSE(g_pNetServer->SendTwoParts(slot, "x", 1, "y", 1, true));
    g_pNetServer->Flush(slot);
    g_pNetServer->SetPeerName(slot, nullptr);
    g_pNetServer->Close(slot);
  }
  EXPECT_EQ(g_pNetServer->GetSlotState(0), NET_SLOT_WAITING);
  EXPECT_TRUE(g_pNetClient->GetInboundQueue()->IsEmpty());
}

TEST_F(NetLinkTest, OverflowFlagsAreStickyAndARequiredServerSendSetsBoth) {
  Connect();
  const std::vector<char> big(kNetMaxMessageSize, 'x');
  // Fill the client's inbound queue from the server side.
  int sent = 0;
  while (g_pNetServer->CanSend(0, kNetMaxMessageSize)) {
    ASSERT_TRUE(g_pNetServer->Send(0, big.data(), kNetMaxMessageSize, false));
    ++sent;
  }
  EXPECT_EQ(sent, 1048576 / (kNetMaxMessageSize + 2));
  EXPECT_FALSE(g_pNetServer->Send(0, big.data(), kNetMaxMessageSize, false));
  EXPECT_FALSE(g_pNetServer->HasOverflowed(0));  // not required: no overflow
  EXPECT_FALSE(g_pNetServer->Send(0, big.data(), kNetMaxMessageSize, true));
  EXPECT_TRUE(g_pNetServer->HasOverflowed(0));
  EXPECT_TRUE(g_pNetClient->HasOverflowed());

  // The client's own outbound overflow; neither reconnecting nor resetting clears a flag.
  NetworkStop();
  ASSERT_TRUE(NetworkStartLocal());
  Connect();
  while (g_pNetClient->CanSend(kNetMaxMessageSize)) g_pNetClient->Send(big.data(), kNetMaxMessageSize, false);
  EXPECT_FALSE(g_pNetClient->HasOverflowed());
  EXPECT_FALSE(g_pNetClient->Send(big.data(), kNetMaxMessageSize, true));
  EXPECT_TRUE(g_pNetClient->HasOverflowed());
  EXPECT_FALSE(g_pNetServer->HasOverflowed(0));
  g_pNetClient->ResetQueues();
  ASSERT_TRUE(g_pNetClient->Connect("127.0.0.1", 0));
  EXPECT_TRUE(g_pNetClient->HasOverflowed());
}

TEST_F(NetLinkTest, TheConnectionsRoomIgnoresTheConnectedFlagAndTheClientsDoesNot) {
  EXPECT_FALSE(g_pNetClient->CanSend(1));
  EXPECT_FALSE(g_pNetServer->CanSend(0, 1));  // the slot is not connected yet
  // The client's sends themselves do not test the flag.
  EXPECT_TRUE(g_pNetClient->Send("x", 1, false));
  Connect();
  EXPECT_TRUE(g_pNetClient->CanSend(kNetMaxMessageSize));
  g_pNetClient->Disconnect();
  g_pNetClient->Disconnect();
  ASSERT_TRUE(g_pNetClient->IsDisconnected());
  NetThreadLocalConnection_c connection;
  EXPECT_TRUE(connection.CanSend(kNetMaxMessageSize));
  EXPECT_FALSE(connection.IsConnected());
}

TEST_F(NetLinkTest, AConnectionWithoutAClientEndGivesItsDefaults) {
  NetworkStop();
  NetThreadLocalConnection_c connection;
  char buffer[4];
  int32_t length = 9;
  EXPECT_FALSE(connection.Connect("127.0.0.1", 0));
  EXPECT_TRUE(connection.Disconnect());
  EXPECT_FALSE(connection.IsConnected());
  EXPECT_TRUE(connection.IsDisconnected());
  EXPECT_FALSE(connection.CanSend(1));
  EXPECT_FALSE(connection.Send("x", 1, true));
  EXPECT_FALSE(connection.HasOverflowed());
  EXPECT_EQ(connection.Receive(buffer, sizeof(buffer)), -1);
  EXPECT_EQ(connection.ReceiveAlloc(&length), nullptr);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(connection.GetPeerAddress(), 0xFFFFFFFFu);
  EXPECT_EQ(connection.GetLatency(1.0), -1.0);
  EXPECT_EQ(NetworkGetMode(), 0);
  ASSERT_TRUE(NetworkStartLocal());
}

TEST_F(NetLinkTest, StoppingWithAConnectedClientAndQueuedMessagesFreesEverything) {
  Connect();
  ClientSends("pending");
  ServerSends("pending too");
  NetLogOpenChannel(NET_LOG_SERVER, true);
  NetworkStop();
  EXPECT_EQ(g_pNetClient, nullptr);
  EXPECT_EQ(g_pNetServer, nullptr);
  EXPECT_EQ(NetworkGetMode(), 0);
  // Starting twice stops the first link; the sanitizers see what is left.
  ASSERT_TRUE(NetworkStartLocal());
  Connect();
  ASSERT_TRUE(NetworkStartLocal());
  EXPECT_TRUE(g_pNetClient->IsDisconnected());
  EXPECT_EQ(g_pNetServer->GetSlotState(0), NET_SLOT_WAITING);
}
