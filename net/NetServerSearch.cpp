// NetServerSearch.cpp -- search requests, the replies' addresses and the growing list.
#include "net/NetServerSearch.h"

#include <cstring>

#include "net/NetThreadQueue.h"
#include "net/NetThreadRandom.h"
#include "net/NetThreadSocket.h"

// Sends its search requests and gathers servers entirely inside Pump, which the owner must keep
// calling until it returns false. Each datagram read goes through Receive, which filters on the
// request id, and then Add, which drops duplicates. The read loop ends only on a negative
// recvfrom, so the socket must be non-blocking. m_Socket doubles as the state: INVALID_SOCKET
// means the search is over.
NetServerSearch_c::NetServerSearch_c(winsock::SOCKET socket, uint16_t localPort,
                                     const winsock::sockaddr_in& target, int32_t requests, double interval,
                                     double now, double duration)
    : m_Socket(socket),
      m_uLocalPort(localPort),
      m_Target(target),
      m_uRequestId(NetRandomNonZero30()),
      m_iRequests(requests),
      m_dInterval(interval),
      m_dNextRequest(now),
      m_dDeadline(now + duration) {}

NetServerSearch_c::~NetServerSearch_c() {
  if (m_Socket != winsock::INVALID_SOCKET) winsock::closesocket(m_Socket);
}

bool NetServerSearch_c::Pump(double now) {
  if (IsDone()) return false;
  if (m_iSent < m_iRequests && now >= m_dNextRequest) {
    uint8_t request[kNetHandshakeSize];
    NetWriteHandshake(request, kNetMagicSearch, m_uRequestId, m_uLocalPort);
    // A request that cannot go out now is not repeated: the next one follows at its time.
    winsock::sendto(m_Socket, reinterpret_cast<const char*>(request), kNetHandshakeSize, 0,
                    reinterpret_cast<const winsock::sockaddr*>(&m_Target), sizeof(m_Target));
    ++m_iSent;
    // Counted from now, not from the missed due time, so a late turn causes no burst: due at 1.0
    // with interval 0.5 but pumped at 1.8, the next goes at 2.3.
    m_dNextRequest = now + m_dInterval;
  }
  // The spare byte keeps a longer datagram from being cut to exactly the handshake size.
  uint8_t buffer[kNetHandshakeSize + 1];
  for (;;) {
    winsock::sockaddr_in from = {};
    int fromLength = sizeof(from);
    const int size = winsock::recvfrom(m_Socket, reinterpret_cast<char*>(buffer), sizeof(buffer), 0,
                                       reinterpret_cast<winsock::sockaddr*>(&from), &fromLength);
    if (size < 0) break;
    Receive(buffer, size, from);
  }
  // Tested after the reads, so replies already waiting at the deadline still count.
  if (now >= m_dDeadline) {
    winsock::closesocket(m_Socket);
    // Also keeps the destructor from closing the socket twice.
    m_Socket = winsock::INVALID_SOCKET;
    return false;
  }
  return true;
}

void NetServerSearch_c::Receive(const uint8_t* datagram, int32_t size, const winsock::sockaddr_in& from) {
  uint32_t id = 0;
  uint16_t port = 0;
  if (!NetReadHandshake(datagram, size, kNetMagicSearchReply, &id, &port) || id != m_uRequestId) return;
  winsock::sockaddr_in server = {};
  server.sin_family = winsock::AF_INET;
  server.sin_addr = from.sin_addr;
  server.sin_port = winsock::htons(port);
  Add(server);
}

void NetServerSearch_c::Add(const winsock::sockaddr_in& address) {
  for (int32_t i = 0; i < m_iCount; ++i)
    if (m_aServers[i].sin_addr.s_addr == address.sin_addr.s_addr &&
        m_aServers[i].sin_port == address.sin_port)
      return;
  if (m_iCount == kMaxServers) return;
  m_aServers[m_iCount++] = address;
}
