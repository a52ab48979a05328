// NetLocalClient.cpp -- the client end of the in-process link and the server's connection to it.
#include "net/NetLink.h"

// Joins a client and a server in one process through two message queues that the client object
// owns. The client pushes into the outbound queue and pops from the inbound one; the server's
// connection works on the same pair crosswise through g_pNetClient, pushing into inbound and
// popping from outbound. Closing can take two steps: a first Disconnect may only mark the close
// while messages wait, and a later Disconnect or receive call drops the link. The connection's
// methods therefore depend on g_pNetClient and treat a null pointer as no link.
NetThreadClient_c* g_pNetClient = nullptr;

namespace {
constexpr uint32_t kLoopbackAddress = 0x7F000001u;
constexpr uint32_t kNoAddress = 0xFFFFFFFFu;
}  // namespace

NetThreadClient_c::~NetThreadClient_c() {
  delete m_pInbound;
  delete m_pOutbound;
}

void NetThreadClient_c::ResetQueues() {
  // The null tests let this run on an object that has no queues of its own.
  if (m_pOutbound) m_pOutbound->Reset();
  if (m_pInbound) m_pInbound->Reset();
}

NetThreadLocalClient_c::NetThreadLocalClient_c() {
  m_pInbound = new NetThreadLocalQueue_c();
  m_pOutbound = new NetThreadLocalQueue_c();
}

bool NetThreadLocalClient_c::Connect(const char* address, int32_t port) {
  // Clearing both flags' old state and the queues means a reconnect never delivers messages left
  // from the previous session. Address and port play no part in process.
  m_bClosing = 0;
  m_bConnected = 1;
  ResetQueues();
  return true;
}

bool NetThreadLocalClient_c::Disconnect() {
  if (!m_bClosing) {
    m_bClosing = 1;
    // With unread outbound messages the first call leaves the link up and the queues intact; a
    // second call finds m_bClosing set and drops the link at once.
    if (m_pOutbound && !m_pOutbound->IsEmpty()) return true;
  }
  m_bConnected = 0;
  ResetQueues();
  return true;
}

bool NetThreadLocalClient_c::CanSend(int32_t length) {
  // Needs two bytes beyond the payload, so a length of 100 needs 102 free. Widening to 64 bits
  // first keeps a length near the int32_t maximum from overflowing.
  return m_bConnected && m_pOutbound->GetFree() >= int64_t{length} + 2;
}

bool NetThreadLocalClient_c::SendTwoParts(const void* first, int32_t firstLength, const void* second,
                                          int32_t secondLength, bool required) {
  if (m_pOutbound->PushTwoParts(first, firstLength, second, secondLength)) return true;
  MarkOverflow(required);
  return false;
}

bool NetThreadLocalClient_c::Send(const void* data, int32_t length, bool required) {
  return SendTwoParts(data, length, nullptr, 0, required);
}

bool NetThreadLocalClient_c::StillConnected() {
  // A closing client can still read what is waiting; the link drops only when inbound is empty.
  if (m_bClosing && m_pInbound->IsEmpty()) m_bConnected = 0;
  return m_bConnected != 0;
}

int32_t NetThreadLocalClient_c::Receive(void* buffer, int32_t capacity) {
  if (!StillConnected()) return -1;
  return m_pInbound->Pop(buffer, capacity);
}

void* NetThreadLocalClient_c::ReceiveAlloc(int32_t* outLength) {
  if (!StillConnected()) {
    *outLength = 0;
    return nullptr;
  }
  return m_pInbound->PopAlloc(outLength);
}

uint32_t NetThreadLocalClient_c::GetPeerAddress() { return m_bConnected ? kLoopbackAddress : kNoAddress; }

double NetThreadLocalClient_c::GetLatency(double now) { return m_bConnected ? 0.0 : -1.0; }

bool NetThreadLocalConnection_c::Disconnect() {
  if (!g_pNetClient) return true;
  // Unread messages for the client postpone the close, because the client's Disconnect could reset
  // the queues and lose them.
  if (!m_bClosePending && !g_pNetClient->GetInboundQueue()->IsEmpty()) {
    m_bClosePending = 1;
    return true;
  }
  return g_pNetClient->Disconnect();
}

bool NetThreadLocalConnection_c::IsConnected() { return g_pNetClient && g_pNetClient->IsConnected(); }

bool NetThreadLocalConnection_c::IsDisconnected() { return !g_pNetClient || g_pNetClient->IsDisconnected(); }

bool NetThreadLocalConnection_c::CanSend(int32_t length) {
  return g_pNetClient && g_pNetClient->GetInboundQueue()->GetFree() >= int64_t{length} + 2;
}

bool NetThreadLocalConnection_c::SendTwoParts(const void* first, int32_t firstLength, const void* second,
                                              int32_t secondLength, bool required) {
  if (!g_pNetClient) return false;
  if (g_pNetClient->GetInboundQueue()->PushTwoParts(first, firstLength, second, secondLength)) return true;
  g_pNetClient->MarkOverflow(required);
  MarkOverflow(required);
  return false;
}

bool NetThreadLocalConnection_c::Send(const void* data, int32_t length, bool required) {
  return SendTwoParts(data, length, nullptr, 0, required);
}

bool NetThreadLocalConnection_c::ClientStillConnected() {
  // Callers must have tested g_pNetClient. If outbound still holds messages, this Disconnect may
  // only mark the client as closing, and a later call finishes it.
  if (m_bClosePending && g_pNetClient->GetInboundQueue()->IsEmpty()) g_pNetClient->Disconnect();
  if (g_pNetClient->IsDisconnected()) {
    // The server keeps this object in its slot between sessions, so a flag left set would start
    // closing the next link.
    m_bClosePending = 0;
    return false;
  }
  return true;
}

int32_t NetThreadLocalConnection_c::Receive(void* buffer, int32_t capacity) {
  if (!g_pNetClient || !ClientStillConnected()) return -1;
  return g_pNetClient->GetOutboundQueue()->Pop(buffer, capacity);
}

void* NetThreadLocalConnection_c::ReceiveAlloc(int32_t* outLength) {
  if (!g_pNetClient || !ClientStillConnected()) {
    *outLength = 0;
    return nullptr;
  }
  return g_pNetClient->GetOutboundQueue()->PopAlloc(outLength);
}

uint32_t NetThreadLocalConnection_c::GetPeerAddress() {
  return g_pNetClient ? g_pNetClient->GetPeerAddress() : kNoAddress;
}

double NetThreadLocalConnection_c::GetLatency(double now) {
  return g_pNetClient ? g_pNetClient->GetLatency(now) : -1.0;
}
