// NetThreadSocket.cpp -- a connection's wire forms, sends, windows and stream reassembly, and its
// owning link end.
#include "net/NetThreadSocket.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "net/NetLog.h"
#include "net/NetThreadRandom.h"
#include "net/NetThreadSockStates.h"
#include "net/NetThreadSockSystem.h"

const char kNetMagicConnect[4] = {'q', 'r', 'n', '1'};
const char kNetMagicServerReply[4] = {'q', 'r', 'n', '2'};
const char kNetMagicSearch[4] = {'Q', 'R', 'N', '1'};
const char kNetMagicSearchReply[4] = {'Q', 'R', 'N', '2'};

namespace {
// Flag bits carried above the sequence number in both header words; sequence arithmetic is masked
// with kNetSeqMask to keep them out.
constexpr uint32_t kBit30 = 1u << 30;
constexpr uint32_t kBit31 = 1u << 31;
constexpr double kResendDelay = 2.0;
constexpr double kLateResendDelay = 3.0;
constexpr int32_t kQuickResends = 4;

// Little-endian whatever the host: 0x01020304 goes out as 04 03 02 01.
void PutU32(uint8_t* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetU32(const uint8_t* in) {
  return uint32_t{in[0]} | uint32_t{in[1]} << 8 | uint32_t{in[2]} << 16 | uint32_t{in[3]} << 24;
}
}  // namespace

void NetWriteHeader(uint8_t* out, uint32_t a, uint32_t b) {
  PutU32(out, a);
  PutU32(out + 4, b);
}

void NetReadHeader(const uint8_t* in, uint32_t* a, uint32_t* b) {
  *a = GetU32(in);
  *b = GetU32(in + 4);
}

// Layout: eight zero bytes, the magic at 8, the id at 12 and the port at 16. The port is the one
// big-endian field, so 8080 (0x1F90) is written as 1F 90.
void NetWriteHandshake(uint8_t* out, const char magic[4], uint32_t id, uint16_t port) {
  NetWriteHeader(out, 0, 0);
  std::memcpy(out + 8, magic, 4);
  PutU32(out + 12, id);
  out[16] = static_cast<uint8_t>(port >> 8);
  out[17] = static_cast<uint8_t>(port);
}

// Accepts only the exact size, a zero header, the expected magic and a nonzero port. The outputs
// are written only on success, so a caller can try one magic after another with the same
// variables.
bool NetReadHandshake(const uint8_t* in, int32_t size, const char magic[4], uint32_t* id, uint16_t* port) {
  if (size != kNetHandshakeSize || GetU32(in) != 0 || GetU32(in + 4) != 0 ||
      std::memcmp(in + 8, magic, 4) != 0)
    return false;
  const uint16_t p = static_cast<uint16_t>(in[16] << 8 | in[17]);
  if (p == 0) return false;
  *id = GetU32(in + 12);
  *port = p;
  return true;
}

String32_c NetAddressText(const winsock::sockaddr_in& address) {
  // In host order the top byte is the first number of the dotted form.
  const uint32_t a = winsock::ntohl(address.sin_addr.s_addr);
  String32_c text;
  text.Format("%d.%d.%d.%d:%d", static_cast<int>(a >> 24), static_cast<int>((a >> 16) & 0xFF),
              static_cast<int>((a >> 8) & 0xFF), static_cast<int>(a & 0xFF),
              static_cast<int>(winsock::ntohs(address.sin_port)));
  return text;
}

winsock::sockaddr_in NetMakeAddress(uint32_t hostOrderAddress, uint16_t hostOrderPort) {
  winsock::sockaddr_in address = {};
  address.sin_family = winsock::AF_INET;
  address.sin_port = winsock::htons(hostOrderPort);
  address.sin_addr.s_addr = winsock::htonl(hostOrderAddress);
  return address;
}

// ---- the connection ----

NetThreadSocket_c::NetThreadSocket_c(const char* name, NetThreadSockSystem_c* system,
                                     NetThreadSocketClient_c* owner, NetThreadQueue_c* outbound,
                                     NetThreadQueue_c* inbound, int32_t logChannel)
    : m_sName(name),
      m_iLogChannel(logChannel),
      m_pSystem(system),
      m_pOwner(owner),
      m_pOutbound(outbound),
      m_pInbound(inbound),
      m_pStreamBuffer(static_cast<uint8_t*>(MemAlloc(kNetStreamBufferSize))) {
  // A negative time marks a ring entry with no measurement; GetLatency skips those.
  std::fill(std::begin(m_adPingSendTimes), std::end(m_adPingSendTimes), -1.0);
  std::fill(std::begin(m_adPingTimes), std::end(m_adPingTimes), -1.0);
}

NetThreadSocket_c::~NetThreadSocket_c() {
  // Takes the connection off the system's timer list and id table and returns its packet memory,
  // so the socket system must outlive its connections.
  Abort();
  MemFree(m_pStreamBuffer);
}

// Only switches the pointer. A caller that wants the new state's Start to run calls it afterwards.
void NetThreadSocket_c::SetState(NetThreadSockState_c* state) { m_pState = state; }

// True for the stream's working state alone; a closing or datagram connection answers false.
bool NetThreadSocket_c::IsWorking() const { return m_pState == NetStreamWorkingState(); }

// Queued slots are contiguous from slot 0, so the first empty one ends the count. It includes
// slots filled but not yet sent, which m_iInFlight does not.
int32_t NetThreadSocket_c::GetQueuedSlots() const {
  int32_t slots = 0;
  while (slots < kNetWindow && m_aSendWindow[slots].m_pData) ++slots;
  return slots;
}

void NetThreadSocket_c::StartConnect(const winsock::sockaddr_in& peer) {
  // Clears whatever the connection was doing before, so one object can be started again and again.
  // The new ids and sequence are set before Start, which then sees only the new handshake.
  Abort();
  m_Peer = peer;
  m_uLocalId = NetRandomNonZero30();
  m_uSendBase = NetRandomNonZero30();
  m_uReceiveSequence = 0;
  m_iRetries = 0;
  SetState(NetStreamInitialState());
  m_pState->Start(this);
}

void NetThreadSocket_c::StartServing(const winsock::sockaddr_in& peer, uint32_t peerId) {
  Abort();
  m_Peer = peer;
  m_uPeerId = peerId;
  m_uSendBase = NetRandomNonZero30();
  m_uReceiveSequence = 0;
  m_iRetries = 0;
  // Must follow Abort, which forgets every id held for this connection. From here a repeated
  // request with the same id finds this connection through FindId.
  m_pSystem->RememberId(peerId, this);
  SetState(NetStreamServingState());
  m_pState->Start(this);
}

void NetThreadSocket_c::StartDatagram(const winsock::sockaddr_in& peer) {
  Abort();
  m_Peer = peer;
  SetState(NetDgramWorkingState());
  m_pState->Start(this);
}

void NetThreadSocket_c::OnTimer() {
  if (m_pState) m_pState->OnTimer(this);
}

void NetThreadSocket_c::SendPending() {
  if (m_pState) m_pState->SendPending(this);
}

void NetThreadSocket_c::Receive(const uint8_t* datagram, int32_t size) {
  if (m_pState) m_pState->Receive(this, datagram, size);
}

void NetThreadSocket_c::Close() {
  // Only a working stream says goodbye; a connection in a handshake, in the datagram state or
  // already closing is dropped at once.
  if (!IsWorking()) {
    Abort();
    return;
  }
  // The close packet carries the sequence after the last one in flight: base 200 with 3 in flight
  // gives 203. Its result is ignored, so the linger begins even if the send failed.
  SendHeader(((m_uSendBase + static_cast<uint32_t>(m_iInFlight)) & kNetSeqMask) | kBit30,
             m_uReceiveSequence | kBit31);
  m_pSystem->Schedule(this, NetThreadStreamClosing_c::kLinger);
  // Received data is dropped now, while the send window is kept until Abort releases it.
  ReleaseReceiveWindow();
  SetState(NetStreamClosingState());
}

void NetThreadSocket_c::Abort() {
  // The state gets its Abort call first, while the connection still has its timer, ids and
  // windows.
  if (m_pState) m_pState->Abort(this);
  m_pSystem->Unschedule(this);
  m_pSystem->ForgetConnection(this);
  ReleaseSendWindow();
  ReleaseReceiveWindow();
  m_iInFlight = 0;
  m_bAckNeeded = 0;
  m_bResendRequested = 0;
  // With no state, OnTimer, SendPending and Receive do nothing until the connection is started
  // again.
  SetState(nullptr);
}

void NetThreadSocket_c::Fail() {
  // The connection is fully reset before the owner hears of it, and nothing here touches it after
  // the callback. Code that calls Fail must likewise not go on as if the old state were in place.
  Abort();
  if (m_pOwner) m_pOwner->OnConnectFailed(this);
}

void NetThreadSocket_c::Log(int32_t level, const char* text) const {
  NetLogPrintf(m_iLogChannel, level, "%s: %s", static_cast<const char*>(m_sName), text);
}

void NetThreadSocket_c::LogPeer(int32_t level, const char* text) const {
  // Tested here to avoid formatting the address for a line that would not be logged.
  if (!NetLogLevelPasses(level)) return;
  NetLogPrintf(m_iLogChannel, level, "%s: %s: %s", static_cast<const char*>(m_sName), text,
               static_cast<const char*>(NetAddressText(m_Peer)));
}

void NetThreadSocket_c::LogNumber(int32_t level, const char* text, long number) const {
  NetLogPrintf(m_iLogChannel, level, "%s: %s=%ld", static_cast<const char*>(m_sName), text, number);
}

// Returns the bytes sent, 0 when the socket would block, or -1 after logging any other error.
// Callers treat 0 as a lost packet, left to a later resend, and only a negative result as failure.
int32_t NetThreadSocket_c::SendDatagram(const uint8_t* bytes, int32_t size) {
  const int sent = winsock::sendto(m_pSystem->GetSocket(), reinterpret_cast<const char*>(bytes), size, 0,
                                   reinterpret_cast<const winsock::sockaddr*>(&m_Peer), sizeof(m_Peer));
  if (sent >= 0) {
    // AfterPing measures the stream's idle time from this, so a blocked or failed send does not
    // count as traffic.
    m_dLastSendTime = m_pSystem->Now();
    ++m_Stats.m_iSent;
    return sent;
  }
  // Read straight after sendto, before another socket call can replace the error.
  const int error = winsock::WSAGetLastError();
  if (error == winsock::WSAEWOULDBLOCK) {
    ++m_Stats.m_iSendFailures;
    return 0;
  }
  if (const char* name = winsock::WsaErrorName(error)) {
    NetLogPrintf(m_iLogChannel, 0, "%s: %s: %s", static_cast<const char*>(m_sName), "sendto", name);
  } else {
    char text[48];
    std::snprintf(text, sizeof(text), "Windows Sockets error %d", error);
    NetLogPrintf(m_iLogChannel, 0, "%s: %s: %s", static_cast<const char*>(m_sName), "sendto", text);
  }
  return -1;
}

bool NetThreadSocket_c::SendHeader(uint32_t a, uint32_t b) {
  uint8_t header[kNetHeaderSize];
  NetWriteHeader(header, a, b);
  return SendDatagram(header, kNetHeaderSize) >= 0;
}

bool NetThreadSocket_c::SendHandshake(const char magic[4], uint32_t id) {
  uint8_t packet[kNetHandshakeSize];
  NetWriteHandshake(packet, magic, id, m_pSystem->GetLocalPort());
  return SendDatagram(packet, kNetHandshakeSize) >= 0;
}

uint32_t NetThreadSocket_c::ResendBit() { return m_bResendRequested ? kBit31 : 0u; }

bool NetThreadSocket_c::SendSlot(int32_t i) {
  uint8_t packet[kNetHeaderSize + kNetPayloadSize];
  const NetWindowSlot_t& slot = m_aSendWindow[i];
  // Each data packet also carries m_uReceiveSequence, so it acknowledges received data without a
  // packet of its own.
  NetWriteHeader(packet, SlotSequence(i) | kBit30 | ResendBit(), m_uReceiveSequence | kBit30);
  std::memcpy(packet + kNetHeaderSize, slot.m_pData, static_cast<size_t>(slot.m_iSize));
  const int32_t sent = SendDatagram(packet, kNetHeaderSize + slot.m_iSize);
  if (sent < 0) return false;
  // A packet that would have blocked goes out with the next resend.
  m_adSendTimes[i] = m_pSystem->Now();
  // Only a packet that went out has delivered the acknowledgement and the resend request; after a
  // blocked send both stay pending.
  if (sent > 0) {
    m_bAckNeeded = 0;
    m_bResendRequested = 0;
  }
  return true;
}

// Cuts the outbound byte stream into payloads without regard to message boundaries, which the
// receiver restores from the length prefixes. With kNetPayloadSize + 10 bytes stored and two free
// slots, the second slot gets 10 bytes.
bool NetThreadSocket_c::FillSendWindow() {
  bool filled = false;
  // Starts at the first empty slot, so a short slot is never topped up. Its size must not change
  // once sent, since a resend has to match the first copy.
  for (int32_t i = GetQueuedSlots(); i < kNetWindow; ++i) {
    const int32_t size = std::min(kNetPayloadSize, m_pOutbound->GetStoredBytes());
    if (size <= 0) break;
    NetWindowSlot_t& slot = m_aSendWindow[i];
    m_pSystem->GetMemory().Allocate(&slot.m_pData, size);
    slot.m_iSize = m_pOutbound->TakeRaw(slot.m_pData, size);
    filled = true;
  }
  return filled;
}

// The keepalive takes a window slot like ordinary data, so it has a sequence number and is
// acknowledged and resent the same way. A full window needs none, as its packets are traffic
// already.
void NetThreadSocket_c::SendKeepAlive() {
  const int32_t i = GetQueuedSlots();
  if (i >= kNetWindow) return;
  LogPeer(2, "Sending keepalive packet to");
  NetWindowSlot_t& slot = m_aSendWindow[i];
  m_pSystem->GetMemory().Allocate(&slot.m_pData, kNetKeepAliveSize);
  std::memset(slot.m_pData, 0, kNetKeepAliveSize);
  slot.m_iSize = kNetKeepAliveSize;
  SendPending();
}

void NetThreadSocket_c::ReleaseSendWindow() {
  for (NetWindowSlot_t& slot : m_aSendWindow) {
    m_pSystem->GetMemory().Release(&slot.m_pData);
    slot.m_iSize = 0;
  }
}

void NetThreadSocket_c::ReleaseReceiveWindow() {
  for (NetWindowSlot_t& slot : m_aReceiveWindow) {
    m_pSystem->GetMemory().Release(&slot.m_pData);
    slot.m_iSize = 0;
  }
  // The read position and stream fill belong to the dropped data; left standing, they would make
  // the next stream start in the middle of a message.
  m_iReadPosition = 0;
  m_iStreamFill = 0;
}

// Frees the slots the peer has received and slides the rest down, so that slot 0 again holds
// sequence m_uSendBase. With base 100, ack 103 and 5 in flight, three slots are released, old slot
// 3 becomes slot 0 and 2 stay in flight.
void NetThreadSocket_c::Acknowledge(uint32_t ack, bool resendRequested) {
  // The masked difference is never negative: an ack behind the base wraps to a very large count.
  // The ack must therefore lie within the window before this is called, as the release loop
  // indexes by the count.
  const int32_t released = static_cast<int32_t>((ack - m_uSendBase) & kNetSeqMask);
  if (released > 0) {
    for (int32_t i = 0; i < released; ++i) m_pSystem->GetMemory().Release(&m_aSendWindow[i].m_pData);
    for (int32_t i = 0; i < kNetWindow; ++i) {
      const int32_t from = i + released;
      m_aSendWindow[i] = from < kNetWindow ? m_aSendWindow[from] : NetWindowSlot_t{};
      // Send times move with their slots, since RescheduleResend reads the time of slot 0.
      m_adSendTimes[i] = from < kNetWindow ? m_adSendTimes[from] : 0.0;
    }
    m_uSendBase = ack;
    m_iInFlight -= released;
    // Progress by the peer starts the retry count afresh.
    m_iRetries = 0;
  }
  // Everything in the window goes out again with the next pass.
  if (resendRequested) m_iInFlight = 0;
  RescheduleResend();
}

// One timer serves the whole window and follows its oldest packet: sent at 10.0, slot 0 is due at
// 12.0. With nothing in flight the timer is taken off.
void NetThreadSocket_c::RescheduleResend() {
  if (m_iInFlight > 0)
    m_pSystem->ScheduleAt(this, m_adSendTimes[0] + kResendDelay);
  else
    m_pSystem->Unschedule(this);
}

// Files a payload by its distance from the last sequence taken into the stream, then drains what
// is in order. False means the stream was invalid and the connection is closing; dropped packets
// still return true.
bool NetThreadSocket_c::StoreData(uint32_t sequence, const uint8_t* payload, int32_t size) {
  // Set for duplicates too: a repeated packet suggests that the earlier acknowledgement was lost.
  m_bAckNeeded = 1;
  const int32_t k = static_cast<int32_t>((sequence - m_uReceiveSequence) & kNetSeqMask);
  // With 10 received, sequence 11 gives k = 1 and slot 0, while 13 waits in slot 2. Sequence 10
  // gives 0 and 9 wraps to a huge value, so both are dropped as old.
  if (k < 1 || k > kNetWindow) return true;
  NetWindowSlot_t& slot = m_aReceiveWindow[k - 1];
  if (slot.m_pData) {
    if (slot.m_iSize != size) LogPeer(1, "Received incorrect duplicate packet from");
    return true;
  }
  m_pSystem->GetMemory().Allocate(&slot.m_pData, size);
  std::memcpy(slot.m_pData, payload, static_cast<size_t>(size));
  slot.m_iSize = size;
  return DrainStream();
}

// Moves data from the receive window through the stream buffer into the inbound queue, and repeats
// while either step gains ground, since room made by one can let the other go on.
bool NetThreadSocket_c::DrainStream() {
  for (;;) {
    bool progress = false;
    // In-order payloads into the stream buffer, each slot given back once copied whole.
    while (m_aReceiveWindow[0].m_pData && m_iStreamFill < kNetStreamBufferSize) {
      NetWindowSlot_t& first = m_aReceiveWindow[0];
      // With 600 bytes of room, a 1000-byte payload is copied in part and m_iReadPosition stays at
      // 600. The other 400 follow once the queue has taken something from the buffer.
      const int32_t count = std::min(first.m_iSize - m_iReadPosition, kNetStreamBufferSize - m_iStreamFill);
      std::memcpy(m_pStreamBuffer + m_iStreamFill, first.m_pData + m_iReadPosition,
                  static_cast<size_t>(count));
      m_iStreamFill += count;
      m_iReadPosition += count;
      progress = progress || count > 0;
      if (m_iReadPosition < first.m_iSize) break;
      m_pSystem->GetMemory().Release(&first.m_pData);
      std::copy(m_aReceiveWindow + 1, m_aReceiveWindow + kNetWindow, m_aReceiveWindow);
      m_aReceiveWindow[kNetWindow - 1] = NetWindowSlot_t{};
      m_iReadPosition = 0;
      // Advances only when a payload is wholly in the buffer, so a full inbound queue holds back
      // the acknowledgements and with them the peer's window.
      m_uReceiveSequence = (m_uReceiveSequence + 1) & kNetSeqMask;
    }
    const int32_t consumed = m_pInbound->PushStream(m_pStreamBuffer, m_iStreamFill);
    if (consumed > 0) {
      // Moves the unread rest to the front, so the buffer begins at a length prefix again.
      std::memmove(m_pStreamBuffer, m_pStreamBuffer + consumed,
                   static_cast<size_t>(m_iStreamFill - consumed));
      m_iStreamFill -= consumed;
      progress = true;
    }
    if (m_iStreamFill >= 2) {
      // The length prefix is big-endian: bytes 1 and 44 mean 300.
      const int32_t length = m_pStreamBuffer[0] * 256 + m_pStreamBuffer[1];
      if (length > kNetMaxMessageSize) {
        LogNumber(0, "Received invalid message size", length);
        // Close empties the receive window and the stream buffer, so the loop must end here.
        Close();
        return false;
      }
      // A whole message waits that the inbound queue has no room for.
      if (!progress && m_iStreamFill >= length + 2) ++m_Stats.m_iReceiveFailures;
    }
    if (!progress) return true;
  }
}

void NetThreadSocket_c::PushDatagramMessages(const uint8_t* payload, int32_t size) {
  // Walks the length prefixes before anything is delivered. Two 2-byte messages fill 8 bytes, and
  // p goes 0, 4, 8; a cut-off or oversized message stops the walk short of size and the whole
  // datagram is dropped.
  int32_t p = 0;
  while (p < size) {
    if (size - p < 2) break;
    const int32_t length = payload[p] * 256 + payload[p + 1];
    if (length > kNetMaxMessageSize || length > size - p - 2) break;
    p += 2 + length;
  }
  if (p != size) {
    ++m_Stats.m_iInvalid;
    return;
  }
  // All of it or none: an unreliable datagram is never delivered in part.
  if (m_pInbound->GetFree() < size) {
    ++m_Stats.m_iReceiveFailures;
    return;
  }
  m_pInbound->PushStream(payload, size);
}

void NetThreadSocket_c::SendPing() {
  // The owner's lock guards the ping ring, which GetLatency reads under the same lock.
  CRITICAL_SECTION* lock = m_pOwner ? m_pOwner->GetLock() : nullptr;
  const double now = m_pSystem->Now();
  if (lock) EnterCriticalSection(lock);
  const uint32_t index = m_uNextPing++;
  const uint32_t entry = index % kNetPingRing;
  m_adPingSendTimes[entry] = now;
  // Clears the time of the ping that used this entry before, so an unanswered ping does not show
  // an old result.
  m_adPingTimes[entry] = -1.0;
  // Released before sending, because a failed send calls back into the owner through Fail.
  if (lock) LeaveCriticalSection(lock);
  uint8_t packet[kNetHeaderSize + kNetPingSize];
  NetWriteHeader(packet, m_uSendBase, m_uReceiveSequence | kBit31);
  PutU32(packet + kNetHeaderSize, index);
  std::memcpy(packet + kNetHeaderSize + 4, &now, 8);
  if (SendDatagram(packet, sizeof(packet)) < 0) Fail();
}

void NetThreadSocket_c::AnswerPing(const uint8_t* payload, int32_t size) {
  uint8_t packet[kNetHeaderSize + kNetPingSize];
  NetWriteHeader(packet, (m_uSendBase + static_cast<uint32_t>(m_iInFlight)) & kNetSeqMask,
                 m_uReceiveSequence | kBit30 | kBit31);
  // The payload goes back unchanged, so the sender can find its own ring entry by the index.
  std::memcpy(packet + kNetHeaderSize, payload, kNetPingSize);
  if (SendDatagram(packet, sizeof(packet)) < 0) Fail();
}

void NetThreadSocket_c::RecordPing(const uint8_t* payload, int32_t size) {
  const uint32_t index = GetU32(payload);
  CRITICAL_SECTION* lock = m_pOwner ? m_pOwner->GetLock() : nullptr;
  const double now = m_pSystem->Now();
  if (lock) EnterCriticalSection(lock);
  // Only one of the last 30 pings sent; the echoed send time is not trusted.
  const uint32_t age = m_uNextPing - index;
  if (age >= 1 && age <= static_cast<uint32_t>(kNetPingRing)) {
    const uint32_t entry = index % kNetPingRing;
    // Measured from the locally stored send time, so both readings come from the same clock.
    m_adPingTimes[entry] = now - m_adPingSendTimes[entry];
  }
  if (lock) LeaveCriticalSection(lock);
}

// ---- the owner ----

NetThreadSocketClient_c::NetThreadSocketClient_c() {
  m_pInbound = new NetThreadLocalQueue_c();
  m_pOutbound = new NetThreadLocalQueue_c();
  InitializeCriticalSection(&m_Lock);
}

NetThreadSocketClient_c::~NetThreadSocketClient_c() { DeleteCriticalSection(&m_Lock); }

void NetThreadSocketClient_c::OnConnected(NetThreadSocket_c*) {
  m_bConnected = 1;
  m_bFailed = 0;
}

void NetThreadSocketClient_c::OnConnectFailed(NetThreadSocket_c*) {
  m_bConnected = 0;
  m_bFailed = 1;
}

bool NetThreadSocketClient_c::Disconnect() {
  // Close sends the close packet and starts the linger on the socket system's timer; the owner
  // counts as disconnected at once.
  if (m_pStream) m_pStream->Close();
  m_bConnected = 0;
  return true;
}

// Needs both the owner's flag and the working state, so a stream that starts closing by itself
// reads as disconnected although the flag is still set.
bool NetThreadSocketClient_c::IsConnected() { return m_bConnected && m_pStream && m_pStream->IsWorking(); }

bool NetThreadSocketClient_c::IsDisconnected() { return !IsConnected(); }

// The 2 extra bytes are the message's length prefix.
bool NetThreadSocketClient_c::CanSend(int32_t length) { return m_pOutbound->GetFree() >= length + 2; }

bool NetThreadSocketClient_c::SendTwoParts(const void* first, int32_t firstLength, const void* second,
                                           int32_t secondLength, bool required) {
  const bool sent = m_pOutbound->PushTwoParts(first, firstLength, second, secondLength);
  // A message is queued whole or refused; a refusal is passed to MarkOverflow with the caller's
  // required flag.
  if (!sent) MarkOverflow(required);
  return sent;
}

bool NetThreadSocketClient_c::Send(const void* data, int32_t length, bool required) {
  return SendTwoParts(data, length, nullptr, 0, required);
}

int32_t NetThreadSocketClient_c::Receive(void* buffer, int32_t capacity) {
  const int32_t length = m_pInbound->Pop(buffer, capacity);
  // Messages already queued are still handed out after the connection ends; -1 comes only once a
  // pop yields nothing.
  return length > 0 || IsConnected() ? length : -1;
}

void* NetThreadSocketClient_c::ReceiveAlloc(int32_t* outLength) { return m_pInbound->PopAlloc(outLength); }

uint32_t NetThreadSocketClient_c::GetPeerAddress() {
  return m_pStream ? winsock::ntohl(m_pStream->GetPeer().sin_addr.s_addr) : 0;
}

// Averages the answered pings in the ring: times of 0.05 and 0.07 with the rest negative give
// 0.06. Without a datagram connection or an answer it returns 0, and the argument is not used.
double NetThreadSocketClient_c::GetLatency(double) {
  if (!m_pDatagram) return 0.0;
  EnterCriticalSection(&m_Lock);
  double sum = 0.0;
  int32_t count = 0;
  for (int32_t i = 0; i < kNetPingRing; ++i) {
    const double time = m_pDatagram->GetPingTime(i);
    if (time >= 0.0) {
      sum += time;
      ++count;
    }
  }
  LeaveCriticalSection(&m_Lock);
  return count ? sum / count : 0.0;
}

void NetThreadSocketClient_c::AfterPing(double now) {
  NetThreadSocket_c* stream = m_pStream;
  // With packets in flight the resend timer is already running, so only an idle working stream
  // needs a keepalive.
  if (!stream || !stream->IsWorking() || stream->GetInFlight() > 0) return;
  if (now - stream->GetLastSendTime() < 12.0) return;
  // Waiting data does the keepalive's work, so an empty packet is queued only when there is
  // nothing else to send.
  if (m_pOutbound->GetStoredBytes() > 0)
    stream->SendPending();
  else
    stream->SendKeepAlive();
}
