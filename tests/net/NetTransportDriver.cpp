// NetTransportDriver.cpp -- the test clock, endpoints and the two networks of the transport tests.
#include "tests/net/NetTransportDriver.h"

#include <cstring>

#include "net/NetLog.h"
#include "platform/win32/Win32Time.h"

namespace nettest {
namespace {
// The test time in whole nanoseconds. Both networks install Clock as the clock hook, so time
// stands still until SetTime or Advance moves it, and runs are repeatable.
ULONGLONG g_uNanoseconds = 0;
ULONGLONG Clock() { return g_uNanoseconds; }
// The send hook is a plain function without a context argument and finds its network here. That
// allows one MemoryNetwork_c at a time.
MemoryNetwork_c* g_pMemoryNetwork = nullptr;

winsock::sockaddr_in Loopback(uint16_t port) { return NetMakeAddress(0x7F000001u, port); }
}  // namespace

// The cast cuts off the fraction, so half a nanosecond is added first: a product of 99.9999 is
// stored as 100, not 99.
void SetTime(double seconds) { g_uNanoseconds = static_cast<ULONGLONG>(seconds * 1e9 + 0.5); }
void Advance(double seconds) { SetTime(Now() + seconds); }
double Now() { return static_cast<double>(g_uNanoseconds) / 1e9; }

// A datagram shorter than the 8 bytes of the two words gives 0 instead of reading past its end.
// WordB does the same.
uint32_t WordA(const Datagram_t& d) {
  uint32_t a = 0, b = 0;
  if (d.m_abBytes.size() >= 8) NetReadHeader(d.m_abBytes.data(), &a, &b);
  return a;
}

uint32_t WordB(const Datagram_t& d) {
  uint32_t a = 0, b = 0;
  if (d.m_abBytes.size() >= 8) NetReadHeader(d.m_abBytes.data(), &a, &b);
  return b;
}

int32_t TypeOf(const Datagram_t& d) { return NetPacketType(WordA(d), WordB(d)); }

// The connection is built with pointers to the queues of m_Owner, so m_Owner has to be declared,
// and thereby constructed, before m_Connection. The link back is made in the body, once both
// exist.
Peer_t::Peer_t(const char* name, NetThreadSockSystem_c* system)
    : m_Connection(name, system, &m_Owner, m_Owner.GetOutboundQueue(), m_Owner.GetInboundQueue(),
                   NET_LOG_GENERAL) {
  m_Owner.SetStream(&m_Connection);
}

Endpoint_c::Endpoint_c(const std::string& name, winsock::SOCKET socket, uint16_t port, bool server)
    : m_sName(name), m_uPort(port), m_bServer(server), m_pSystem(new NetThreadSockSystem_c(socket, port)) {}

Endpoint_c::~Endpoint_c() {
  // The connections leave the socket system's lists before it goes.
  m_Peers.clear();
  m_pSystem.reset();
}

Peer_t* Endpoint_c::Connect(uint16_t port) {
  // The clock is read before the connection starts, so that it begins at the current test time and
  // not at that of an earlier pass.
  m_pSystem->ReadClock();
  m_Peers.push_back(std::make_unique<Peer_t>(m_sName.c_str(), m_pSystem.get()));
  // The peer is held through a pointer of its own, so the returned address stays valid when the
  // list grows.
  Peer_t* peer = m_Peers.back().get();
  peer->m_Connection.StartConnect(Loopback(port));
  return peer;
}

void Endpoint_c::Pass() {
  // All due timers are handled before the connections send what is pending.
  m_pSystem->ReadClock();
  while (NetThreadSocket_c* due = m_pSystem->TakeDue()) due->OnTimer();
  for (auto& peer : m_Peers) peer->m_Connection.SendPending();
}

// A connect request with a known id goes to the connection that has it, so a repeated request does
// not open a second one. Other datagrams go to the open connection whose peer has the sending
// port. Only a request that finds neither makes a new peer, and only on a server; the rest is
// dropped.
void Endpoint_c::Deliver(const uint8_t* bytes, int32_t size, uint16_t fromPort) {
  m_pSystem->ReadClock();
  uint32_t id = 0;
  uint16_t port = 0;
  const bool request = m_bServer && NetReadHandshake(bytes, size, kNetMagicConnect, &id, &port);
  if (request) {
    if (NetThreadSocket_c* known = m_pSystem->FindId(id)) {
      known->Receive(bytes, size);
      return;
    }
  }
  for (auto& peer : m_Peers) {
    NetThreadSocket_c& c = peer->m_Connection;
    // The port alone identifies the sender, since all endpoints share the loopback address. Closed
    // connections are passed over, so a later connection from the same port can be found.
    if (!c.IsClosed() && winsock::ntohs(c.GetPeer().sin_port) == fromPort) {
      c.Receive(bytes, size);
      return;
    }
  }
  if (request) {
    m_Peers.push_back(std::make_unique<Peer_t>(m_sName.c_str(), m_pSystem.get()));
    m_Peers.back()->m_Connection.StartServing(Loopback(port), id);
  }
}

MemoryNetwork_c::MemoryNetwork_c() {
  // The pointer is set before the send hook is installed, because Hook uses it without a check.
  g_pMemoryNetwork = this;
  Win32SetClockHook(Clock);
  SetTime(100.0);
  winsock::SetSendToHook(Hook);
}

MemoryNetwork_c::~MemoryNetwork_c() {
  // The endpoints go first, while the hooks and the pointer are still in place. A datagram sent
  // while they are taken down would still find its network.
  m_Endpoints.clear();
  winsock::SetSendToHook(nullptr);
  Win32SetClockHook(nullptr);
  g_pMemoryNetwork = nullptr;
}

int MemoryNetwork_c::Hook(winsock::SOCKET s, const void* data, int length, const winsock::sockaddr_in* to,
                          int* outErrno) {
  MemoryNetwork_c* network = g_pMemoryNetwork;
  // A set error makes sends fail with that code, and the datagram is neither recorded nor queued.
  if (network->m_iSendErrno) {
    *outErrno = network->m_iSendErrno;
    return -1;
  }
  // AddEndpoint uses the port number as the socket value, so the socket tells the sending port.
  Datagram_t datagram{
      static_cast<uint16_t>(s), winsock::ntohs(to->sin_port),
      std::vector<uint8_t>(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length)};
  if (network->m_bRecord) network->m_Sent.push_back(datagram);
  // Sending only queues. Delivery waits for Step, so a connection that answers inside Receive is
  // not entered again from its own send. The record above is a copy and has to be made before this
  // move.
  network->m_Queue.push_back(std::move(datagram));
  return length;
}

Endpoint_c* MemoryNetwork_c::AddEndpoint(const std::string& name, bool server) {
  const uint16_t port = m_uNextPort++;
  m_Endpoints.push_back(std::make_unique<Endpoint_c>(name, static_cast<winsock::SOCKET>(port), port, server));
  return m_Endpoints.back().get();
}

void MemoryNetwork_c::Step() {
  std::deque<Datagram_t> queue;
  // Answers sent during delivery land in the emptied m_Queue and wait for the next Step. One Step
  // thus carries datagrams one way only.
  queue.swap(m_Queue);
  std::deque<Datagram_t> delayed;
  // A datagram whose port belongs to no endpoint disappears here without an error.
  auto deliver = [this](const Datagram_t& d) {
    for (auto& endpoint : m_Endpoints)
      if (endpoint->Port() == d.m_uToPort)
        endpoint->Deliver(d.m_abBytes.data(), static_cast<int32_t>(d.m_abBytes.size()), d.m_uFromPort);
  };
  while (!queue.empty()) {
    Datagram_t d = std::move(queue.front());
    queue.pop_front();
    const Fate_t fate = m_Script ? m_Script(d) : FATE_DELIVER;
    if (fate == FATE_DROP) continue;
    // A delayed datagram is held until a later one has been delivered. If A is delayed and B
    // duplicated, the order is B, B, A. A dropped datagram does not release it.
    if (fate == FATE_DELAY) {
      delayed.push_back(std::move(d));
      continue;
    }
    deliver(d);
    if (fate == FATE_DUPLICATE) deliver(d);
    while (!delayed.empty()) {
      deliver(delayed.front());
      delayed.pop_front();
    }
  }
  // What no later datagram released is delivered now, so a delay changes the order within a Step
  // but loses nothing.
  for (const Datagram_t& d : delayed) deliver(d);
}

// Each turn moves the clock, lets the endpoints send and then delivers. What Pass sends arrives in
// the same turn; the answers to it arrive in the next.
void MemoryNetwork_c::Run(double dt, int turns) {
  for (int i = 0; i < turns; ++i) {
    Advance(dt);
    for (auto& endpoint : m_Endpoints) endpoint->Pass();
    Step();
  }
}

// Only the clock is replaced here; the datagrams go through real sockets.
LoopbackNetwork_c::LoopbackNetwork_c() {
  Win32SetClockHook(Clock);
  SetTime(100.0);
}

LoopbackNetwork_c::~LoopbackNetwork_c() {
  // The endpoints use the sockets and therefore go before these are closed.
  m_Endpoints.clear();
  for (winsock::SOCKET s : m_Sockets) winsock::closesocket(s);
  Win32SetClockHook(nullptr);
}

Endpoint_c* LoopbackNetwork_c::AddEndpoint(const std::string& name, bool server) {
  winsock::SOCKET s = winsock::socket(winsock::AF_INET, winsock::SOCK_DGRAM, winsock::IPPROTO_UDP);
  if (s == winsock::INVALID_SOCKET) return nullptr;
  winsock::sockaddr_in local = Loopback(0);
  int length = sizeof(local);
  if (winsock::bind(s, reinterpret_cast<winsock::sockaddr*>(&local), sizeof(local)) != 0 ||
      winsock::getsockname(s, reinterpret_cast<winsock::sockaddr*>(&local), &length) != 0) {
    winsock::closesocket(s);
    return nullptr;
  }
  // Both lists grow together and only on success, because Run pairs socket i with endpoint i.
  m_Sockets.push_back(s);
  m_Endpoints.push_back(std::make_unique<Endpoint_c>(name, s, winsock::ntohs(local.sin_port), server));
  return m_Endpoints.back().get();
}

void LoopbackNetwork_c::Run(double dt) {
  Advance(dt);
  // Unlike the memory network, this one receives first and sends afterwards. An answer to an
  // endpoint later in the list may still be read in this call, one to an earlier endpoint waits
  // for the next.
  for (size_t i = 0; i < m_Endpoints.size(); ++i) {
    uint8_t* buffer = m_Endpoints[i]->System().GetReceiveBuffer(0);
    for (;;) {
      winsock::sockaddr_in from = {};
      int fromLength = sizeof(from);
      const int size = winsock::recvfrom(m_Sockets[i], reinterpret_cast<char*>(buffer), kNetMaxMessageSize, 0,
                                         reinterpret_cast<winsock::sockaddr*>(&from), &fromLength);
      // A negative size ends the reading for this endpoint. An empty datagram has size 0 and is
      // still passed on.
      if (size < 0) break;
      Datagram_t d{winsock::ntohs(from.sin_port), m_Endpoints[i]->Port(),
                   std::vector<uint8_t>(buffer, buffer + size)};
      // The drop function sees a copy of the datagram with both ports, and a dropped one does not
      // stop the reading of those behind it.
      if (m_Drop && m_Drop(d)) continue;
      m_Endpoints[i]->Deliver(buffer, size, d.m_uFromPort);
    }
  }
  for (auto& endpoint : m_Endpoints) endpoint->Pass();
}

}  // namespace nettest
