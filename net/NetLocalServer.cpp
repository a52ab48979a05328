// NetLocalServer.cpp -- the server end's slot table and the in-process server of slot 0.
#include "net/NetLink.h"

// Keeps a table of connections with a state for each slot, and forwards per-slot calls to a
// connection only while its slot is CONNECTED. The in-process server uses slot 0 alone: Poll moves
// it from WAITING to CONNECTED when a client appears, Close moves it to CLOSING, and a later Poll
// returns it to WAITING once the link is down. Poll must therefore be called repeatedly, both to
// accept a client and to make the slot usable again.
NetThreadServer_c* g_pNetServer = nullptr;

// The pointers start null, so the destructor can delete unused slots without a test.
NetThreadServer_c::NetThreadServer_c() : m_apConnections{}, m_aiStates{} {}

NetThreadServer_c::~NetThreadServer_c() {
  for (int slot = 0; slot < kSlots; ++slot) {
    // Marked empty before the delete, so ConnectedSlot cannot return a connection that is being
    // destroyed.
    m_aiStates[slot] = NET_SLOT_EMPTY;
    delete m_apConnections[slot];
    m_apConnections[slot] = nullptr;
  }
}

NetThreadClient_c* NetThreadServer_c::ConnectedSlot(int32_t slot) {
  // The slot range is tested first because the state is read by index. A waiting or closing slot
  // gives null, which callers turn into false, -1 or no action.
  if (slot < 0 || slot >= m_iCount || m_aiStates[slot] != NET_SLOT_CONNECTED) return nullptr;
  return m_apConnections[slot];
}

int32_t NetThreadServer_c::GetSlotState(int32_t slot) const {
  return slot >= 0 && slot < kSlots ? m_aiStates[slot] : NET_SLOT_EMPTY;
}

bool NetThreadServer_c::IsConnected(int32_t slot) {
  NetThreadClient_c* connection = ConnectedSlot(slot);
  return connection && connection->IsConnected();
}

bool NetThreadServer_c::HasOverflowed(int32_t slot) {
  NetThreadClient_c* connection = ConnectedSlot(slot);
  return connection && connection->HasOverflowed();
}

bool NetThreadServer_c::CanSend(int32_t slot, int32_t length) {
  NetThreadClient_c* connection = ConnectedSlot(slot);
  return connection && connection->CanSend(length);
}

void NetThreadServer_c::SetPeerName(int32_t slot, const ServerClient_t* record) {
  if (NetThreadClient_c* connection = ConnectedSlot(slot)) connection->SetPeerName(record);
}

int32_t NetThreadServer_c::Receive(int32_t slot, void* buffer, int32_t capacity) {
  NetThreadClient_c* connection = ConnectedSlot(slot);
  return connection ? connection->Receive(buffer, capacity) : -1;
}

bool NetThreadServer_c::Send(int32_t slot, const void* data, int32_t length, bool required) {
  NetThreadClient_c* connection = ConnectedSlot(slot);
  return connection && connection->Send(data, length, required);
}

bool NetThreadServer_c::SendTwoParts(int32_t slot, const void* first, int32_t firstLength, const void* second,
                                     int32_t secondLength, bool required) {
  NetThreadClient_c* connection = ConnectedSlot(slot);
  return connection && connection->SendTwoParts(first, firstLength, second, secondLength, required);
}

void NetThreadServer_c::Flush(int32_t slot) {
  if (NetThreadClient_c* connection = ConnectedSlot(slot)) connection->Flush();
}

void NetThreadServer_c::Close(int32_t slot) {
  NetThreadClient_c* connection = ConnectedSlot(slot);
  if (!connection) return;
  // From here ConnectedSlot refuses the slot, so sends and receives through the server stop even
  // if the connection postpones its close.
  m_aiStates[slot] = NET_SLOT_CLOSING;
  connection->Disconnect();
}

NetThreadLocalServer_c::NetThreadLocalServer_c() {
  m_iCount = 1;
  m_apConnections[0] = new NetThreadLocalConnection_c();
  m_aiStates[0] = NET_SLOT_WAITING;
}

NetThreadLocalServer_c::~NetThreadLocalServer_c() {
  NetThreadClient_c* connection = m_apConnections[0];
  // This runs before the base destructor deletes the connection, so the client can still be told
  // through it.
  if (connection && connection->IsConnected()) {
    m_aiStates[0] = NET_SLOT_CLOSING;
    connection->Disconnect();
  }
}

int32_t NetThreadLocalServer_c::Poll(int32_t argument) {
  NetThreadClient_c* connection = m_apConnections[0];
  if (!connection) return -1;
  if (connection->IsConnected()) {
    // A new client is reported once, as slot 0; later polls of the same link return -1.
    if (m_aiStates[0] != NET_SLOT_WAITING) return -1;
    m_aiStates[0] = NET_SLOT_CONNECTED;
    return 0;
  }
  // A link that drops while the slot is CONNECTED leaves the state alone, so Close must be called
  // before the slot can accept again.
  if (m_aiStates[0] == NET_SLOT_CLOSING) {
    connection->ResetQueues();
    m_aiStates[0] = NET_SLOT_WAITING;
  }
  return -1;
}
