// NetTransportDriver.h -- drives datagram-transport connections in tests: the socket system's
// pass and receive loop over an in-memory network (scripted loss, copies and reordering) or
// over loopback UDP sockets, with a test clock under TimeGetSeconds.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/NetThreadSockSystem.h"
#include "net/NetThreadSocket.h"

namespace nettest {

// The clock every socket system reads (seconds); installed by Network's constructor.
void SetTime(double seconds);
void Advance(double seconds);
double Now();

struct Datagram_t {
  uint16_t m_uFromPort;
  uint16_t m_uToPort;
  std::vector<uint8_t> m_abBytes;
};

// One link end with its stream connection.
struct Peer_t {
  Peer_t(const char* name, NetThreadSockSystem_c* system);
  NetThreadSocketClient_c m_Owner;
  NetThreadSocket_c m_Connection;
};

// A socket system on one port with its connections: a client holds the ones it starts, a server
// makes one for every new connection request.
class Endpoint_c {
 public:
  Endpoint_c(const std::string& name, winsock::SOCKET socket, uint16_t port, bool server);
  ~Endpoint_c();

  // A client connection towards 127.0.0.1:port.
  Peer_t* Connect(uint16_t port);
  // The pass: due timers, then what every connection has to send.
  void Pass();
  // One datagram from 127.0.0.1:fromPort.
  void Deliver(const uint8_t* bytes, int32_t size, uint16_t fromPort);

  NetThreadSockSystem_c& System() { return *m_pSystem; }
  uint16_t Port() const { return m_uPort; }
  std::vector<std::unique_ptr<Peer_t>>& Peers() { return m_Peers; }
  Peer_t* Peer(size_t i) { return i < m_Peers.size() ? m_Peers[i].get() : nullptr; }

 private:
  std::string m_sName;
  uint16_t m_uPort;
  bool m_bServer;
  std::unique_ptr<NetThreadSockSystem_c> m_pSystem;
  std::vector<std::unique_ptr<Peer_t>> m_Peers;
};

// What the in-memory network does with a datagram.
enum Fate_t { FATE_DELIVER, FATE_DROP, FATE_DUPLICATE, FATE_DELAY };

// The in-memory network: every sendto of its endpoints lands in a queue (through the stand-in's
// send hook) that Step delivers. A script chooses each datagram's fate; a delayed one goes out
// after the next datagram. Send errors may be scripted as errno values.
class MemoryNetwork_c {
 public:
  MemoryNetwork_c();
  ~MemoryNetwork_c();

  Endpoint_c* AddEndpoint(const std::string& name, bool server);
  // Delivers everything queued (and what the deliveries send in turn is left for the next step).
  void Step();
  // Passes every endpoint, then Step, the clock advanced by dt first.
  void Run(double dt, int turns);

  std::function<Fate_t(const Datagram_t&)> m_Script;
  // The next sends fail with this errno (0: they succeed).
  int m_iSendErrno = 0;
  std::deque<Datagram_t> m_Queue;
  std::vector<Datagram_t> m_Sent;  // every datagram ever sent, in order
  bool m_bRecord = false;

 private:
  static int Hook(winsock::SOCKET s, const void* data, int length, const winsock::sockaddr_in* to,
                  int* outErrno);
  std::vector<std::unique_ptr<Endpoint_c>> m_Endpoints;
  uint16_t m_uNextPort = 40001;
};

// Loopback UDP: each endpoint owns a socket bound to 127.0.0.1 port 0.
class LoopbackNetwork_c {
 public:
  LoopbackNetwork_c();
  ~LoopbackNetwork_c();
  Endpoint_c* AddEndpoint(const std::string& name, bool server);
  // Every endpoint's receive loop (recvfrom until it would block), each datagram dropped when the
  // filter says so, then every endpoint's pass.
  void Run(double dt);
  std::function<bool(const Datagram_t&)> m_Drop;

 private:
  std::vector<std::unique_ptr<Endpoint_c>> m_Endpoints;
  std::vector<winsock::SOCKET> m_Sockets;
};

// Header words of a datagram.
uint32_t WordA(const Datagram_t& datagram);
uint32_t WordB(const Datagram_t& datagram);
int32_t TypeOf(const Datagram_t& datagram);

}  // namespace nettest
