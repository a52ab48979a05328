// NetServerSearchTest.cpp -- the server search over loopback: its requests, the replies it takes
// and those it ignores, the list of servers, and its end at the deadline.
#include <gtest/gtest.h>

#include <vector>

#include "net/NetServerSearch.h"
#include "net/NetThreadSocket.h"

using namespace winsock;

namespace {
// Binding to port 0 lets the system choose a free port, which getsockname then reads back. Tests
// therefore do not collide over fixed port numbers. A failure at either step gives INVALID_SOCKET,
// which the caller has to check.
SOCKET BoundSocket(uint16_t* port) {
  SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  sockaddr_in local = NetMakeAddress(0x7F000001u, 0);
  int length = sizeof(local);
  if (s == INVALID_SOCKET || bind(s, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&local), &length) != 0)
    return INVALID_SOCKET;
  *port = ntohs(local.sin_port);
  return s;
}

// Takes a negative result as nothing received yet and tries again at once, up to 100000 times,
// then gives -1. The address length is set anew on each try because recvfrom writes to it.
int ReceiveWithin(SOCKET s, uint8_t* buffer, int size, sockaddr_in* from) {
  for (int tries = 0; tries < 100000; ++tries) {
    int fromLength = sizeof(*from);
    const int got =
        recvfrom(s, reinterpret_cast<char*>(buffer), size, 0, reinterpret_cast<sockaddr*>(from), &fromLength);
    if (got >= 0) return got;
  }
  return -1;
}
}  // namespace

TEST(NetServerSearchTest, CollectsEachReplyingServerOnceAndEndsAtItsDeadline) {
  uint16_t searchPort = 0, serverPort = 0;
  SOCKET searchSocket = BoundSocket(&searchPort);
  SOCKET server = BoundSocket(&serverPort);
  ASSERT_NE(searchSocket, INVALID_SOCKET);
  ASSERT_NE(server, INVALID_SOCKET);
  // Two requests, one second apart, starting at 10.0 and ending 5.0 later. The calls to Pump below
  // pass the time in, so the test does not wait: requests go out at 10.0 and 11.5, and the search
  // is over at 15.0.
  NetServerSearch_c search(searchSocket, searchPort, NetMakeAddress(0x7F000001u, serverPort), 2, 1.0, 10.0,
                           5.0);

  EXPECT_TRUE(search.Pump(10.0));
  EXPECT_TRUE(search.Pump(10.5));  // the second request is not due yet
  EXPECT_EQ(search.GetRequestsSent(), 1);
  uint8_t request[32];
  sockaddr_in from = {};
  ASSERT_EQ(ReceiveWithin(server, request, sizeof(request), &from), 18);
  uint32_t id = 0;
  uint16_t port = 0;
  ASSERT_TRUE(NetReadHandshake(request, 18, kNetMagicSearch, &id, &port));
  // The request names the id that replies must repeat and the port of the searching socket.
  EXPECT_EQ(id, search.GetRequestId());
  EXPECT_EQ(port, searchPort);

  // Replies: two servers (by the port they name), one twice; and what is ignored.
  struct Reply {
    const char* magic;
    uint32_t id;
    uint16_t port;
  };
  // The first two are new servers and the third repeats the first. The last three are ignored for
  // a wrong id, a magic in lower case and a port of 0. All come from one socket, so only the port
  // inside the reply tells the servers apart.
  const Reply replies[] = {{"QRN2", id, 7001},     {"QRN2", id, 7002}, {"QRN2", id, 7001},
                           {"QRN2", id + 1, 7003}, {"qrn2", id, 7004}, {"QRN2", id, 0}};
  for (const Reply& r : replies) {
    uint8_t bytes[18];
    NetWriteHandshake(bytes, r.magic, r.id, r.port);
    ASSERT_EQ(sendto(server, reinterpret_cast<const char*>(bytes), 18, 0,
                     reinterpret_cast<const sockaddr*>(&from), sizeof(from)),
              18);
  }
  // One byte more than a handshake, which is also ignored.
  const uint8_t longer[19] = {};
  sendto(server, reinterpret_cast<const char*>(longer), 19, 0, reinterpret_cast<const sockaddr*>(&from),
         sizeof(from));
  // The replies may need several calls to arrive. Repeating the same time is harmless: the second
  // request goes out once, and the limit of two prevents a third.
  for (int i = 0; i < 1000 && search.GetCount() < 2; ++i) search.Pump(11.5);
  EXPECT_EQ(search.GetRequestsSent(), 2);
  ASSERT_EQ(search.GetCount(), 2);
  EXPECT_STREQ(NetAddressText(search.GetServer(0)), "127.0.0.1:7001");
  EXPECT_STREQ(NetAddressText(search.GetServer(1)), "127.0.0.1:7002");
  // Well over a second has passed since the last request, yet the count of requests stays at its
  // limit.
  search.Pump(13.0);
  EXPECT_EQ(search.GetRequestsSent(), 2);
  EXPECT_EQ(search.GetCount(), 2);
  // The deadline itself already counts as the end.
  EXPECT_FALSE(search.Pump(15.0));
  EXPECT_TRUE(search.IsDone());
  closesocket(server);
}

TEST(NetServerSearchTest, AFloodOfRepliesFillsTheListToItsBoundAndNoFurther) {
  // Replies are handed straight to Receive, so this search needs no real socket.
  NetServerSearch_c search(INVALID_SOCKET, 1, NetMakeAddress(0x7F000001u, 2), 0, 1.0, 0.0, 1.0);
  const uint32_t id = search.GetRequestId();
  uint8_t reply[18];
  for (int i = 0; i < 2500; ++i) {
    NetWriteHandshake(reply, kNetMagicSearchReply, id, static_cast<uint16_t>(1000 + i));
    // The ports run from 1000 to 3499 without repeating, so each of the 2500 replies names a new
    // server. The port 9 of the sender does not appear in the list; the one in the reply does.
    search.Receive(reply, 18, NetMakeAddress(0x0A000000u + static_cast<uint32_t>(i % 3), 9));
  }
  ASSERT_EQ(search.GetCount(), NetServerSearch_c::kMaxServers);
  // The first servers that answered stay listed, in their order.
  EXPECT_STREQ(NetAddressText(search.GetServer(0)), "10.0.0.0:1000");
  // Port 1255 belongs to reply 255, and 255 is divisible by 3, which gives the first of the three
  // addresses. The list therefore ends at 256 servers.
  EXPECT_STREQ(NetAddressText(search.GetServer(NetServerSearch_c::kMaxServers - 1)), "10.0.0.0:1255");
  // A known server's reply still finds it listed; a new one is not taken.
  NetWriteHandshake(reply, kNetMagicSearchReply, id, 1000);
  search.Receive(reply, 18, NetMakeAddress(0x0A000000u, 9));
  NetWriteHandshake(reply, kNetMagicSearchReply, id, 60000);
  search.Receive(reply, 18, NetMakeAddress(0x0B000000u, 9));
  EXPECT_EQ(search.GetCount(), NetServerSearch_c::kMaxServers);
}
