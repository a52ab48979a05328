// NetThreadSockSystem.cpp -- the socket system's clock, timer list and handshake id table.
#include "net/NetThreadSockSystem.h"

#include "core/Clock.h"
#include "net/NetThreadQueue.h"
#include "net/NetThreadSocket.h"

// The socket is only borrowed: nothing here opens it, and the destructor leaves it open. Both
// receive buffers are allocated up front and last until ClearReceiveBuffers.
NetThreadSockSystem_c::NetThreadSockSystem_c(winsock::SOCKET socket, uint16_t localPort)
    : m_Socket(socket), m_uLocalPort(localPort) {
  for (uint8_t*& buffer : m_apReceiveBuffers) buffer = static_cast<uint8_t*>(MemAlloc(kNetMaxMessageSize));
}

// Connections still on the list are unlinked, not destroyed, so none keeps pointers into a list
// that is gone. The loop ends because each Unschedule of the head moves the head on.
NetThreadSockSystem_c::~NetThreadSockSystem_c() {
  while (m_pTimerHead) Unschedule(m_pTimerHead);
  ClearIds();
  ClearReceiveBuffers();
}

double NetThreadSockSystem_c::ReadClock() {
  m_dNow = TimeGetSeconds();
  return m_dNow;
}

void NetThreadSockSystem_c::Schedule(NetThreadSocket_c* connection, double delay) {
  ScheduleAt(connection, m_dNow + delay);
}

void NetThreadSockSystem_c::ScheduleAt(NetThreadSocket_c* connection, double due) {
  // Must come before the walk: a connection still linked could otherwise be found as its own
  // neighbour. With due times 1, 3, 3, 5, a new 3 lands between the second 3 and the 5.
  Unschedule(connection);
  connection->m_dTimerDue = due;
  connection->m_bScheduled = 1;
  NetThreadSocket_c* before = nullptr;
  NetThreadSocket_c* at = m_pTimerHead;
  // Equal times keep their scheduling order.
  while (at && at->m_dTimerDue <= due) {
    before = at;
    at = at->m_pTimerNext;
  }
  connection->m_pTimerPrev = before;
  connection->m_pTimerNext = at;
  if (at) at->m_pTimerPrev = connection;
  if (before)
    before->m_pTimerNext = connection;
  else
    m_pTimerHead = connection;
}

void NetThreadSockSystem_c::Unschedule(NetThreadSocket_c* connection) {
  // An unlisted connection has no previous link, so without this test it would pass for the head
  // and wipe the list.
  if (!connection->m_bScheduled) return;
  if (connection->m_pTimerPrev)
    connection->m_pTimerPrev->m_pTimerNext = connection->m_pTimerNext;
  else
    m_pTimerHead = connection->m_pTimerNext;
  if (connection->m_pTimerNext) connection->m_pTimerNext->m_pTimerPrev = connection->m_pTimerPrev;
  connection->m_pTimerNext = nullptr;
  connection->m_pTimerPrev = nullptr;
  connection->m_bScheduled = 0;
}

NetThreadSocket_c* NetThreadSockSystem_c::TakeDue() {
  NetThreadSocket_c* first = m_pTimerHead;
  // The list is sorted, so the head alone decides. A due time equal to now counts as due.
  if (!first || first->m_dTimerDue > m_dNow) return nullptr;
  Unschedule(first);
  return first;
}

double NetThreadSockSystem_c::NextDue() const { return m_pTimerHead ? m_pTimerHead->m_dTimerDue : -1.0; }

bool NetThreadSockSystem_c::RememberId(uint32_t id, NetThreadSocket_c* connection) {
  // Tested before the insert, so that no id enters the table without a ring entry to expire it.
  if (m_iExpiryCount >= kIdTableSize) return false;
  if (m_IdTable.Insert(id, connection) != HASH_INSERTED) return false;
  // With first at 2046 and three entries held, the next goes to 2049 % 2048 = 1.
  IdExpiry_t& entry = m_aExpiry[(m_iExpiryFirst + m_iExpiryCount) % kIdTableSize];
  entry.m_uId = id;
  entry.m_dExpiry = m_dNow + kIdLifetime;
  ++m_iExpiryCount;
  return true;
}

NetThreadSocket_c* NetThreadSockSystem_c::FindId(uint32_t id) {
  auto* entry = m_IdTable.Lookup(id);
  return entry ? entry->m_Value : nullptr;
}

void NetThreadSockSystem_c::ForgetConnection(NetThreadSocket_c* connection) {
  // The ring keeps the id until it expires; removing an id twice does nothing.
  for (int32_t i = 0; i < m_iExpiryCount; ++i) {
    const uint32_t id = m_aExpiry[(m_iExpiryFirst + i) % kIdTableSize].m_uId;
    if (FindId(id) == connection) m_IdTable.Remove(id);
  }
}

void NetThreadSockSystem_c::ExpireIds() {
  // Every id gets the same lifetime, so the oldest entry expires first and the loop can stop at
  // the first live one.
  while (m_iExpiryCount > 0 && m_aExpiry[m_iExpiryFirst].m_dExpiry <= m_dNow) {
    // Remove marks the entry deleted, so ids probed past it stay findable.
    m_IdTable.Remove(m_aExpiry[m_iExpiryFirst].m_uId);
    m_iExpiryFirst = (m_iExpiryFirst + 1) % kIdTableSize;
    --m_iExpiryCount;
  }
}

void NetThreadSockSystem_c::ClearIds() {
  m_IdTable.Clear();
  m_iExpiryFirst = 0;
  m_iExpiryCount = 0;
}

void NetThreadSockSystem_c::ClearReceiveBuffers() {
  for (uint8_t*& buffer : m_apReceiveBuffers) {
    MemFree(buffer);
    buffer = nullptr;
  }
}
