// WinSock.cpp -- the Windows Sockets stand-in over POSIX UDP sockets.
#include "platform/winsock/WinSock.h"

// The POSIX headers come after ours: some of their names are macros that would rewrite it.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#undef htons
#undef htonl
#undef ntohs
#undef ntohl

namespace winsock {
namespace {
// Wraps POSIX datagram calls so that callers see Windows Sockets conventions: a failed call
// returns SOCKET_ERROR or INVALID_SOCKET, and the reason waits in t_iLastError. On a failure,
// errno goes through WsaErrorFromErrno into that per-thread value, which WSAGetLastError reads
// back. Nothing here clears it on success, so it is meaningful only right after a call has
// reported failure. sendto alone has a second path: when g_SendToHook is set, the hook replaces
// the socket and its error number takes the same mapping.
thread_local int t_iLastError = 0;
// Atomic because one thread may set the hook while another is inside sendto. A send that has
// already loaded the old hook still finishes with it.
std::atomic<SendToHook_t> g_SendToHook{nullptr};

struct ErrorName_t {
  int m_iCode;
  const char* m_pName;
};
constexpr ErrorName_t kErrorNames[] = {
    {WSAEINTR, "WSAEINTR"},
    {WSAEBADF, "WSAEBADF"},
    {WSAEACCES, "WSAEACCES"},
    {WSAEFAULT, "WSAEFAULT"},
    {WSAEINVAL, "WSAEINVAL"},
    {WSAEMFILE, "WSAEMFILE"},
    {WSAEWOULDBLOCK, "WSAEWOULDBLOCK"},
    {WSAEINPROGRESS, "WSAEINPROGRESS"},
    {WSAEALREADY, "WSAEALREADY"},
    {WSAENOTSOCK, "WSAENOTSOCK"},
    {WSAEDESTADDRREQ, "WSAEDESTADDRREQ"},
    {WSAEMSGSIZE, "WSAEMSGSIZE"},
    {WSAEPROTOTYPE, "WSAEPROTOTYPE"},
    {WSAENOPROTOOPT, "WSAENOPROTOOPT"},
    {WSAEPROTONOSUPPORT, "WSAEPROTONOSUPPORT"},
    {WSAESOCKTNOSUPPORT, "WSAESOCKTNOSUPPORT"},
    {WSAEOPNOTSUPP, "WSAEOPNOTSUPP"},
    {WSAEPFNOSUPPORT, "WSAEPFNOSUPPORT"},
    {WSAEAFNOSUPPORT, "WSAEAFNOSUPPORT"},
    {WSAEADDRINUSE, "WSAEADDRINUSE"},
    {WSAEADDRNOTAVAIL, "WSAEADDRNOTAVAIL"},
    {WSAENETDOWN, "WSAENETDOWN"},
    {WSAENETUNREACH, "WSAENETUNREACH"},
    {WSAENETRESET, "WSAENETRESET"},
    {WSAECONNABORTED, "WSAECONNABORTED"},
    {WSAECONNRESET, "WSAECONNRESET"},
    {WSAENOBUFS, "WSAENOBUFS"},
    {WSAEISCONN, "WSAEISCONN"},
    {WSAENOTCONN, "WSAENOTCONN"},
    {WSAESHUTDOWN, "WSAESHUTDOWN"},
    {WSAETOOMANYREFS, "WSAETOOMANYREFS"},
    {WSAETIMEDOUT, "WSAETIMEDOUT"},
    {WSAECONNREFUSED, "WSAECONNREFUSED"},
    {WSAELOOP, "WSAELOOP"},
    {WSAENAMETOOLONG, "WSAENAMETOOLONG"},
    {WSAEHOSTDOWN, "WSAEHOSTDOWN"},
    {WSAEHOSTUNREACH, "WSAEHOSTUNREACH"},
    {WSAENOTEMPTY, "WSAENOTEMPTY"},
    {WSAEPROCLIM, "WSAEPROCLIM"},
    {WSAEUSERS, "WSAEUSERS"},
    {WSAEDQUOT, "WSAEDQUOT"},
    {WSAESTALE, "WSAESTALE"},
    {WSAEREMOTE, "WSAEREMOTE"},
    {WSASYSNOTREADY, "WSASYSNOTREADY"},
    {WSAVERNOTSUPPORTED, "WSAVERNOTSUPPORTED"},
    {WSANOTINITIALISED, "WSANOTINITIALISED"},
    {WSAEDISCON, "WSAEDISCON"},
    {WSAHOST_NOT_FOUND, "WSAHOST_NOT_FOUND"},
    {WSATRY_AGAIN, "WSATRY_AGAIN"},
    {WSANO_RECOVERY, "WSANO_RECOVERY"},
    {WSANO_DATA, "WSANO_DATA"},
};

// Must run straight after the failed call, since any later library call may overwrite errno. The
// constant result lets callers write "return Fail();".
int Fail() {
  t_iLastError = WsaErrorFromErrno(errno);
  return SOCKET_ERROR;
}

// Narrows the pointer-sized handle back to the descriptor. INVALID_SOCKET is all ones and becomes
// -1, so a call on it fails with EBADF and reports WSAEBADF.
int Fd(SOCKET s) { return static_cast<int>(s); }
}  // namespace

// The operands are promoted to int, so the cast drops the bits shifted above 16: 0x1234 gives 0x12
// | 0x123400 = 0x123412, cut to 0x3412.
uint16_t htons(uint16_t value) { return static_cast<uint16_t>((value >> 8) | (value << 8)); }
// The swap is unconditional, which is network order on a little-endian host. Swapping twice
// restores the value, so the ntoh functions simply call the hton ones.
uint32_t htonl(uint32_t value) { return __builtin_bswap32(value); }
uint16_t ntohs(uint16_t value) { return htons(value); }
uint32_t ntohl(uint32_t value) { return htonl(value); }

uint32_t inet_addr(const char* text) {
  if (!text) return INADDR_NONE;
  // The leading :: selects the POSIX type; the plain name would be this namespace's own in_addr.
  struct ::in_addr address;
  // inet_aton reports success apart from the address and stores it in network order already, so
  // the result must not go through htonl.
  if (!::inet_aton(text, &address)) return INADDR_NONE;
  return address.s_addr;
}

SOCKET socket(int family, int type, int protocol) {
  // Both flags take effect as the socket is created: reads return at once with EAGAIN when nothing
  // waits, and the descriptor is closed on exec. Without the leading :: the call would find this
  // function instead of the POSIX one.
  const int fd = ::socket(family, type | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol);
  if (fd < 0) {
    Fail();
    return INVALID_SOCKET;
  }
  return static_cast<SOCKET>(fd);
}

int bind(SOCKET s, const sockaddr* address, int length) {
  // The cast relies on winsock::sockaddr having the same layout as the system's IPv4 address: a
  // 16-bit family first, 16 bytes in all.
  if (::bind(Fd(s), reinterpret_cast<const ::sockaddr*>(address), static_cast<socklen_t>(length)) != 0)
    return Fail();
  return 0;
}

int getsockname(SOCKET s, sockaddr* address, int* length) {
  // length is both input and output and must not be null: it brings the buffer's size and takes
  // the address's real size, through a socklen_t copy. On failure the caller's value is left
  // alone.
  socklen_t size = static_cast<socklen_t>(*length);
  if (::getsockname(Fd(s), reinterpret_cast<::sockaddr*>(address), &size) != 0) return Fail();
  *length = static_cast<int>(size);
  return 0;
}

int sendto(SOCKET s, const char* data, int length, int flags, const sockaddr* to, int toLength) {
  // Loaded once into a local, so the pointer tested is the pointer called even if SetSendToHook
  // runs in between. The hook gets neither flags nor toLength and takes the destination as an IPv4
  // address.
  if (SendToHook_t hook = g_SendToHook.load()) {
    // Starts at 0, so a hook that fails without setting it records 0 as the last error.
    int error = 0;
    const int sent = hook(s, data, length, reinterpret_cast<const sockaddr_in*>(to), &error);
    if (sent < 0) {
      t_iLastError = WsaErrorFromErrno(error);
      return SOCKET_ERROR;
    }
    return sent;
  }
  // MSG_NOSIGNAL turns a broken pipe into an EPIPE result, mapped to WSAESHUTDOWN, where SIGPIPE
  // would by default end the process.
  const ssize_t sent = ::sendto(Fd(s), data, static_cast<size_t>(length), flags | MSG_NOSIGNAL,
                                reinterpret_cast<const ::sockaddr*>(to), static_cast<socklen_t>(toLength));
  if (sent < 0) return Fail();
  return static_cast<int>(sent);
}

int recvfrom(SOCKET s, char* buffer, int length, int flags, sockaddr* from, int* fromLength) {
  // from and fromLength are optional together; with a null fromLength the system gets a null size
  // and the caller's is not written.
  socklen_t size = fromLength ? static_cast<socklen_t>(*fromLength) : 0;
  const ssize_t received = ::recvfrom(Fd(s), buffer, static_cast<size_t>(length), flags,
                                      reinterpret_cast<::sockaddr*>(from), fromLength ? &size : nullptr);
  // Only a negative result is a failure. An empty datagram is valid and returns 0.
  if (received < 0) return Fail();
  if (fromLength) *fromLength = static_cast<int>(size);
  return static_cast<int>(received);
}

int closesocket(SOCKET s) {
  if (::close(Fd(s)) != 0) return Fail();
  return 0;
}

int WSAGetLastError() { return t_iLastError; }
void WSASetLastError(int code) { t_iLastError = code; }

// Several errno values can share one WSA code, so the mapping cannot be reversed.
int WsaErrorFromErrno(int error) {
  switch (error) {
    case 0:
      return 0;
    case EINTR:
      return WSAEINTR;
    case EBADF:
      return WSAEBADF;
    case EACCES:
    case EPERM:
      return WSAEACCES;
    case EFAULT:
      return WSAEFAULT;
    case EINVAL:
      return WSAEINVAL;
    case EMFILE:
    case ENFILE:
      return WSAEMFILE;
    // EWOULDBLOCK is the same number as EAGAIN on Linux, so this case covers both; adding a second
    // label would not compile there.
    case EAGAIN:
      return WSAEWOULDBLOCK;
    case EINPROGRESS:
      return WSAEINPROGRESS;
    case EALREADY:
      return WSAEALREADY;
    case ENOTSOCK:
      return WSAENOTSOCK;
    case EDESTADDRREQ:
      return WSAEDESTADDRREQ;
    case EMSGSIZE:
      return WSAEMSGSIZE;
    case EPROTOTYPE:
      return WSAEPROTOTYPE;
    case ENOPROTOOPT:
      return WSAENOPROTOOPT;
    case EPROTONOSUPPORT:
      return WSAEPROTONOSUPPORT;
    case ESOCKTNOSUPPORT:
      return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP:
      return WSAEOPNOTSUPP;
    case EPFNOSUPPORT:
      return WSAEPFNOSUPPORT;
    case EAFNOSUPPORT:
      return WSAEAFNOSUPPORT;
    case EADDRINUSE:
      return WSAEADDRINUSE;
    case EADDRNOTAVAIL:
      return WSAEADDRNOTAVAIL;
    case ENETDOWN:
      return WSAENETDOWN;
    case ENETUNREACH:
      return WSAENETUNREACH;
    case ENETRESET:
      return WSAENETRESET;
    case ECONNABORTED:
      return WSAECONNABORTED;
    case ECONNRESET:
      return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM:
      return WSAENOBUFS;
    case EISCONN:
      return WSAEISCONN;
    case ENOTCONN:
      return WSAENOTCONN;
    case ESHUTDOWN:
    case EPIPE:
      return WSAESHUTDOWN;
    case ETOOMANYREFS:
      return WSAETOOMANYREFS;
    case ETIMEDOUT:
      return WSAETIMEDOUT;
    case ECONNREFUSED:
      return WSAECONNREFUSED;
    case ELOOP:
      return WSAELOOP;
    case ENAMETOOLONG:
      return WSAENAMETOOLONG;
    case EHOSTDOWN:
      return WSAEHOSTDOWN;
    case EHOSTUNREACH:
      return WSAEHOSTUNREACH;
    case ENOTEMPTY:
      return WSAENOTEMPTY;
    case EDQUOT:
      return WSAEDQUOT;
    case ESTALE:
      return WSAESTALE;
    case EREMOTE:
      return WSAEREMOTE;
    // EIO, for example, is 5 and stays 5; WsaErrorName then has no entry for it and returns null.
    default:
      // No Windows Sockets code of its own: the number itself, below the WSA range.
      return error;
  }
}

// A linear search. The names are string literals, so the result stays valid for the whole run and
// must not be freed.
const char* WsaErrorName(int code) {
  for (const ErrorName_t& entry : kErrorNames)
    if (entry.m_iCode == code) return entry.m_pName;
  return nullptr;
}

void SetSendToHook(SendToHook_t hook) { g_SendToHook.store(hook); }

}  // namespace winsock
