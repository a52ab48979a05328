// NetThreadSockSystem.h -- the socket system of the datagram transport: its socket, clock, timer
// list, packet heap, handshake id table and receive buffers.
//
// One socket system serves every connection on one UDP socket. Its clock is read once per pass
// (ReadClock) and that reading is the "now" of every timer and send time of the pass. The timer
// list holds the connections with a due time, sorted by it; scheduling a connection again moves
// it. The id table keeps the handshake ids of connections being served for a while, so that a
// repeated request finds its connection; entries are listed by expiry time and expired by the
// network module's update. This system creates no socket system: the threaded network modes
// that would are never started, and tests drive one over their own sockets.
#pragma once
#include <cstdint>

#include "core/HashTable.h"
#include "core/Memory.h"
#include "net/NetThreadMemory.h"
#include "platform/winsock/WinSock.h"

class NetThreadSocket_c;

class NetThreadSockSystem_c {
 public:
  static constexpr int kIdTableSize = 2048;
  // How long a served handshake id stays known.
  static constexpr double kIdLifetime = 30.0;

  // The socket belongs to the caller; the port is the socket's local port in host order.
  NetThreadSockSystem_c(winsock::SOCKET socket, uint16_t localPort);
  ~NetThreadSockSystem_c();
  NetThreadSockSystem_c(const NetThreadSockSystem_c&) = delete;
  NetThreadSockSystem_c& operator=(const NetThreadSockSystem_c&) = delete;

  winsock::SOCKET GetSocket() const { return m_Socket; }
  uint16_t GetLocalPort() const { return m_uLocalPort; }

  // Reads TimeGetSeconds and keeps it as the pass's time.
  double ReadClock();
  double Now() const { return m_dNow; }

  // Puts the connection on the timer list at now + delay (removing it first).
  void Schedule(NetThreadSocket_c* connection, double delay);
  // Puts the connection on the timer list at the given time.
  void ScheduleAt(NetThreadSocket_c* connection, double due);
  void Unschedule(NetThreadSocket_c* connection);
  // The first connection due at or before now, taken off the list; null when none is due.
  NetThreadSocket_c* TakeDue();
  // The earliest due time, or a negative number with an empty list.
  double NextDue() const;

  NetThreadMemory_c& GetMemory() { return m_Memory; }

  // Keeps the id with its connection until now + kIdLifetime; false when the id is held already or
  // the table is full.
  bool RememberId(uint32_t id, NetThreadSocket_c* connection);
  NetThreadSocket_c* FindId(uint32_t id);
  // Forgets every id whose connection is this one (the connection is going away).
  void ForgetConnection(NetThreadSocket_c* connection);
  // Removes the entries whose expiry time has passed.
  void ExpireIds();
  void ClearIds();
  int GetIdCount() const { return m_IdTable.Count(); }

  // The two receive buffers of the receive loop, each kNetMaxMessageSize bytes.
  uint8_t* GetReceiveBuffer(int index) { return m_apReceiveBuffers[index & 1]; }
  void ClearReceiveBuffers();

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

 private:
  struct IdExpiry_t {
    uint32_t m_uId;
    double m_dExpiry;
  };

  winsock::SOCKET m_Socket;
  uint16_t m_uLocalPort;
  double m_dNow = 0.0;
  NetThreadSocket_c* m_pTimerHead = nullptr;
  NetThreadMemory_c m_Memory;
  IdHash_T<kIdTableSize, NetThreadSocket_c*, uint32_t> m_IdTable;
  // The ids in the order they expire: a ring as long as the table.
  IdExpiry_t m_aExpiry[kIdTableSize] = {};
  int32_t m_iExpiryFirst = 0;
  int32_t m_iExpiryCount = 0;
  uint8_t* m_apReceiveBuffers[2];
};
