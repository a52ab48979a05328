// NetServerSearch.h -- the local-network server search of the datagram transport's client side.
//
// A search sends up to a given number of 18-byte "QRN1" requests (its port and a request id)
// from the datagram socket it is given, one every interval, and collects the 18-byte "QRN2"
// replies that carry the same id: each reply's port goes into its sender's address, and every
// address not yet listed is appended to the list, which keeps the first kMaxServers (a flood of
// replies from made-up ports fills no memory). At its deadline it closes its socket and ends.
// Its owner pumps it every idle turn. No reply is trusted: anything but a valid reply with the
// search's id is ignored.
#pragma once
#include <cstdint>

#include "core/Memory.h"
#include "platform/winsock/WinSock.h"

class NetServerSearch_c {
 public:
  static constexpr int32_t kMaxServers = 256;

  // The search owns the socket from here on; the port is its local port (host order).
  NetServerSearch_c(winsock::SOCKET socket, uint16_t localPort, const winsock::sockaddr_in& target,
                    int32_t requests, double interval, double now, double duration);
  ~NetServerSearch_c();
  NetServerSearch_c(const NetServerSearch_c&) = delete;
  NetServerSearch_c& operator=(const NetServerSearch_c&) = delete;

  // Sends the request that is due, reads every waiting reply, and ends at the deadline. False once
  // the search has ended.
  bool Pump(double now);
  // One datagram from the address (what Pump does with each it reads).
  void Receive(const uint8_t* datagram, int32_t size, const winsock::sockaddr_in& from);

  bool IsDone() const { return m_Socket == winsock::INVALID_SOCKET; }
  uint32_t GetRequestId() const { return m_uRequestId; }
  int32_t GetRequestsSent() const { return m_iSent; }
  int32_t GetCount() const { return m_iCount; }
  const winsock::sockaddr_in& GetServer(int32_t i) const { return m_aServers[i]; }

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

 private:
  void Add(const winsock::sockaddr_in& address);

  winsock::SOCKET m_Socket;
  uint16_t m_uLocalPort;
  winsock::sockaddr_in m_Target;
  uint32_t m_uRequestId;
  int32_t m_iRequests;
  int32_t m_iSent = 0;
  double m_dInterval;
  double m_dNextRequest;
  double m_dDeadline;
  winsock::sockaddr_in m_aServers[kMaxServers] = {};
  int32_t m_iCount = 0;
};
