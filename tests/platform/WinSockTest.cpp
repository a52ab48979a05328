// WinSockTest.cpp -- the Windows Sockets stand-in: byte order, addresses, error codes and names,
// and datagrams between two loopback sockets.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "platform/winsock/WinSock.h"

using namespace winsock;

// Checks the socket calls through their Winsock names: conversions first, then the table of error
// codes, then real traffic on the loopback address. Failing calls answer SOCKET_ERROR and leave
// the reason in WSAGetLastError, which the tests read straight afterwards. The last test also
// swaps in Hook, which stands between sendto and the socket and is shared state that has to be
// taken out again.
TEST(WinSockTest, ByteOrderAndAddresses) {
  // The swapped value is what a little-endian machine gives.
  EXPECT_EQ(htons(0x1234), 0x3412);
  EXPECT_EQ(ntohs(htons(1080)), 1080);
  EXPECT_EQ(htonl(0x01020304u), 0x04030201u);
  EXPECT_EQ(ntohl(htonl(0xC0A80001u)), 0xC0A80001u);
  EXPECT_EQ(ntohl(inet_addr("127.0.0.1")), 0x7F000001u);
  EXPECT_EQ(ntohl(inet_addr("10.1.2.3")), 0x0A010203u);
  // The broadcast address is all ones, the same value as INADDR_NONE, so a caller can't tell it
  // from a parse error.
  EXPECT_EQ(inet_addr("255.255.255.255"), INADDR_NONE);
  EXPECT_EQ(inet_addr("host.example"), INADDR_NONE);
  EXPECT_EQ(inet_addr(nullptr), INADDR_NONE);
}

TEST(WinSockTest, ErrnoValuesMapToWsaCodesWithTheirNames) {
  struct Case {
    int error;
    int code;
    const char* name;
  };
  const Case cases[] = {
      {EAGAIN, WSAEWOULDBLOCK, "WSAEWOULDBLOCK"},         {EINTR, WSAEINTR, "WSAEINTR"},
      {ECONNREFUSED, WSAECONNREFUSED, "WSAECONNREFUSED"}, {EMSGSIZE, WSAEMSGSIZE, "WSAEMSGSIZE"},
      {ENETUNREACH, WSAENETUNREACH, "WSAENETUNREACH"},    {EBADF, WSAEBADF, "WSAEBADF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WsaErrorFromErrno(c.error), c.code) << c.name;
    EXPECT_STREQ(WsaErrorName(c.code), c.name);
  }
  EXPECT_STREQ(WsaErrorName(WSANO_DATA), "WSANO_DATA");
  // 10000 and 11005 lie just outside the named codes, and the answer is null rather than a
  // placeholder text.
  EXPECT_EQ(WsaErrorName(10000), nullptr);
  EXPECT_EQ(WsaErrorName(11005), nullptr);
  EXPECT_EQ(WsaErrorFromErrno(0), 0);
}

namespace {
int g_hookErrno = 0;
// Takes the place of the real send. With g_hookErrno set it fails with that errno; otherwise it
// claims the full length was sent and passes nothing on.
int Hook(SOCKET, const void*, int length, const sockaddr_in* to, int* outErrno) {
  if (g_hookErrno) {
    *outErrno = g_hookErrno;
    return -1;
  }
  return to->sin_family == AF_INET ? length : -1;
}
}  // namespace

TEST(WinSockTest, LoopbackDatagramsAndTheSendHook) {
  SOCKET a = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  SOCKET b = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  ASSERT_NE(a, INVALID_SOCKET);
  ASSERT_NE(b, INVALID_SOCKET);
  sockaddr_in local = {};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(0x7F000001u);
  // Port 0 lets the system choose a free one. getsockname then writes it into local, which serves
  // as the destination below.
  ASSERT_EQ(bind(b, reinterpret_cast<sockaddr*>(&local), sizeof(local)), 0);
  int length = sizeof(local);
  ASSERT_EQ(getsockname(b, reinterpret_cast<sockaddr*>(&local), &length), 0);
  EXPECT_NE(local.sin_port, 0);

  char buffer[64];
  // The socket is empty, and the call returns at once instead of blocking.
  EXPECT_EQ(recvfrom(b, buffer, sizeof(buffer), 0, nullptr, nullptr), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);

  ASSERT_EQ(sendto(a, "hello", 5, 0, reinterpret_cast<sockaddr*>(&local), sizeof(local)), 5);
  sockaddr_in from = {};
  int fromLength = sizeof(from);
  int received = SOCKET_ERROR;
  // A receive doesn't wait, so the datagram is polled for, with a bound that keeps a lost one from
  // hanging the test.
  for (int tries = 0; tries < 1000 && received == SOCKET_ERROR; ++tries)
    received = recvfrom(b, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
  ASSERT_EQ(received, 5);
  EXPECT_EQ(std::memcmp(buffer, "hello", 5), 0);
  EXPECT_EQ(from.sin_family, AF_INET);
  EXPECT_EQ(ntohl(from.sin_addr.s_addr), 0x7F000001u);

  SetSendToHook(Hook);
  EXPECT_EQ(sendto(a, "xy", 2, 0, reinterpret_cast<sockaddr*>(&local), sizeof(local)), 2);
  g_hookErrno = ENETDOWN;
  EXPECT_EQ(sendto(a, "xy", 2, 0, reinterpret_cast<sockaddr*>(&local), sizeof(local)), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENETDOWN);
  g_hookErrno = 0;
  SetSendToHook(nullptr);
  // The hook's datagram never reached the socket.
  EXPECT_EQ(recvfrom(b, buffer, sizeof(buffer), 0, nullptr, nullptr), SOCKET_ERROR);

  EXPECT_EQ(closesocket(a), 0);
  EXPECT_EQ(closesocket(b), 0);
  EXPECT_EQ(closesocket(b), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEBADF);
}
