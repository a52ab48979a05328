// WinSock.h -- the Windows Sockets calls of the datagram transport: byte order, address parsing,
// UDP sockets and the last socket error with its Windows Sockets code.
//
// The names live in namespace winsock, since glibc has them too (some as macros, which this
// header never lets in: it includes no POSIX header). Errors are the WSA codes the errno of the
// failed call maps to, kept per thread. Tests may put a send hook under sendto: it sees every
// datagram instead of the socket, and its errno result is mapped like a real one.
#pragma once
#include <cstdint>

namespace winsock {

using SOCKET = uintptr_t;
constexpr SOCKET INVALID_SOCKET = ~SOCKET{0};
constexpr int SOCKET_ERROR = -1;

constexpr uint16_t AF_INET = 2;
constexpr int SOCK_DGRAM = 2;
constexpr int IPPROTO_UDP = 17;
constexpr uint32_t INADDR_ANY = 0;
constexpr uint32_t INADDR_NONE = 0xFFFFFFFFu;

struct in_addr {
  uint32_t s_addr;  // network order
};

// The 16-byte IPv4 socket address: family, port and address in network order, 8 zero bytes.
struct sockaddr_in {
  uint16_t sin_family;
  uint16_t sin_port;
  in_addr sin_addr;
  char sin_zero[8];
};
static_assert(sizeof(sockaddr_in) == 16);

struct sockaddr {
  uint16_t sa_family;
  char sa_data[14];
};

constexpr int WSAEINTR = 10004;
constexpr int WSAEBADF = 10009;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEINPROGRESS = 10036;
constexpr int WSAEALREADY = 10037;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEDESTADDRREQ = 10039;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSAEPROTOTYPE = 10041;
constexpr int WSAENOPROTOOPT = 10042;
constexpr int WSAEPROTONOSUPPORT = 10043;
constexpr int WSAESOCKTNOSUPPORT = 10044;
constexpr int WSAEOPNOTSUPP = 10045;
constexpr int WSAEPFNOSUPPORT = 10046;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAENETRESET = 10052;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEISCONN = 10056;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAESHUTDOWN = 10058;
constexpr int WSAETOOMANYREFS = 10059;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAELOOP = 10062;
constexpr int WSAENAMETOOLONG = 10063;
constexpr int WSAEHOSTDOWN = 10064;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSAENOTEMPTY = 10066;
constexpr int WSAEPROCLIM = 10067;
constexpr int WSAEUSERS = 10068;
constexpr int WSAEDQUOT = 10069;
constexpr int WSAESTALE = 10070;
constexpr int WSAEREMOTE = 10071;
constexpr int WSASYSNOTREADY = 10091;
constexpr int WSAVERNOTSUPPORTED = 10092;
constexpr int WSANOTINITIALISED = 10093;
constexpr int WSAEDISCON = 10101;
constexpr int WSAHOST_NOT_FOUND = 11001;
constexpr int WSATRY_AGAIN = 11002;
constexpr int WSANO_RECOVERY = 11003;
constexpr int WSANO_DATA = 11004;

uint16_t htons(uint16_t value);
uint32_t htonl(uint32_t value);
uint16_t ntohs(uint16_t value);
uint32_t ntohl(uint32_t value);
// A dotted address in network order ("a.b.c.d", and the shorter and octal or hex forms the C
// library takes); INADDR_NONE when the text is not one.
uint32_t inet_addr(const char* text);

// A non-blocking UDP socket; INVALID_SOCKET on failure.
SOCKET socket(int family, int type, int protocol);
int bind(SOCKET s, const sockaddr* address, int length);
// The address the socket is bound to (its port chosen by the system after a bind to port 0).
int getsockname(SOCKET s, sockaddr* address, int* length);
// The bytes sent, or SOCKET_ERROR.
int sendto(SOCKET s, const char* data, int length, int flags, const sockaddr* to, int toLength);
// The bytes of the next datagram (cut to the buffer), or SOCKET_ERROR (WSAEWOULDBLOCK when none
// waits).
int recvfrom(SOCKET s, char* buffer, int length, int flags, sockaddr* from, int* fromLength);
int closesocket(SOCKET s);

int WSAGetLastError();
void WSASetLastError(int code);
// The WSA code for a C library errno value (0 for 0).
int WsaErrorFromErrno(int error);
// The standard name of a WSA code ("WSAEINTR" ... "WSANO_DATA"), or null for any other code.
const char* WsaErrorName(int code);

// For tests: every sendto goes to the hook instead of the socket. The hook returns the bytes
// sent, or -1 with *outErrno set to the errno of the failure. Null restores the sockets.
using SendToHook_t = int (*)(SOCKET s, const void* data, int length, const sockaddr_in* to, int* outErrno);
void SetSendToHook(SendToHook_t hook);

}  // namespace winsock
