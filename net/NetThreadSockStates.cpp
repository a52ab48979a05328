// NetThreadSockStates.cpp -- the handshake, the reliable stream, closing and datagram mode.
#include "net/NetThreadSockStates.h"

#include <cstring>

#include "net/NetThreadSockSystem.h"
#include "net/NetThreadSocket.h"

namespace {
// One object per state serves all connections: the methods get the connection as an argument and
// keep its retries, flags and sequence numbers there. A state field holding connection data would
// be shared by every connection.
NetThreadStreamInitial_c g_Initial;
NetThreadStreamServing_c g_Serving;
NetThreadStreamConnect_c g_Connect;
NetThreadStreamWorking_c g_Working;
NetThreadStreamClosing_c g_Closing;
NetThreadDgramWorking_c g_Dgram;

// Sequence numbers fill the low 30 bits of each header word, which leaves the top two for flags.
constexpr uint32_t kBit30 = 1u << 30;
constexpr uint32_t kBit31 = 1u << 31;

// The highest number the peer can acknowledge by now, wrapped at 30 bits: a base of 0x3FFFFFFF
// with 2 in flight gives 1.
uint32_t SentTop(const NetThreadSocket_c* c) {
  return (c->GetSendBase() + static_cast<uint32_t>(c->GetInFlight())) & kNetSeqMask;
}
}  // namespace

NetThreadStreamInitial_c* NetStreamInitialState() { return &g_Initial; }
NetThreadStreamServing_c* NetStreamServingState() { return &g_Serving; }
NetThreadStreamConnect_c* NetStreamConnectState() { return &g_Connect; }
NetThreadStreamWorking_c* NetStreamWorkingState() { return &g_Working; }
NetThreadStreamClosing_c* NetStreamClosingState() { return &g_Closing; }
NetThreadDgramWorking_c* NetDgramWorkingState() { return &g_Dgram; }

// A state without its own Receive counts each datagram as invalid and does nothing else with it.
void NetThreadSockState_c::Receive(NetThreadSocket_c* connection, const uint8_t*, int32_t) {
  ++connection->m_Stats.m_iInvalid;
}

void NetThreadSockState_c::Abort(NetThreadSocket_c*) {}

// ---- the handshake ----

bool NetThreadStreamHandshake_c::Step(NetThreadSocket_c* c) {
  if (!SendStep(c)) {
    c->Fail();
    return false;
  }
  c->m_pSystem->Schedule(c, kRetryDelay);
  // The first send counts as well, so from a count of 0 a step goes out kMaxRetries times in all
  // before OnTimer gives up.
  ++c->m_iRetries;
  return true;
}

void NetThreadStreamHandshake_c::OnTimer(NetThreadSocket_c* c) {
  if (c->m_iRetries >= kMaxRetries) {
    c->LogPeer(0, "Failed to connect with");
    c->Fail();
    return;
  }
  Step(c);
}

void NetThreadStreamInitial_c::Start(NetThreadSocket_c* c) {
  c->LogPeer(1, "Trying to connect with");
  Step(c);
}

bool NetThreadStreamInitial_c::SendStep(NetThreadSocket_c* c) {
  return c->SendHandshake(kNetMagicConnect, c->m_uLocalId);
}

void NetThreadStreamInitial_c::Receive(NetThreadSocket_c* c, const uint8_t* datagram, int32_t size) {
  uint32_t id = 0;
  uint16_t port = 0;
  // The id must be the one sent with the connect request, so a reply to another attempt changes
  // nothing.
  if (!NetReadHandshake(datagram, size, kNetMagicServerReply, &id, &port) || id != c->m_uLocalId) {
    ++c->m_Stats.m_iInvalid;
    return;
  }
  c->m_dLastReceiveTime = c->m_pSystem->Now();
  ++c->m_Stats.m_iReceived;
  // Set before g_Connect.Start, so that the port named in the reply is in place when the next step
  // is sent.
  c->m_Peer.sin_port = winsock::htons(port);
  c->LogNumber(1, "Server reply: Port", port);
  // Gives the connect step its full number of tries, whatever the first step used up.
  c->m_iRetries = 0;
  c->SetState(&g_Connect);
  g_Connect.Start(c);
}

void NetThreadStreamConnect_c::Start(NetThreadSocket_c* c) {
  c->LogPeer(1, "Send connecting packet to");
  Step(c);
}

bool NetThreadStreamConnect_c::SendStep(NetThreadSocket_c* c) {
  return c->SendHeader(SentTop(c), c->m_uReceiveSequence);
}

// Completes the handshake in one of two ways: by an 8-byte header that acknowledges this side's
// number, or by a stream packet that does so, which shows the peer is already working. The serving
// state ends up here too, once the client has moved past its connect request.
void NetThreadStreamConnect_c::Receive(NetThreadSocket_c* c, const uint8_t* datagram, int32_t size) {
  if (size < kNetHeaderSize) {
    ++c->m_Stats.m_iInvalid;
    return;
  }
  uint32_t a = 0, b = 0;
  NetReadHeader(datagram, &a, &b);
  const int32_t type = NetPacketType(a, b);
  if (type == NET_PACKET_HANDSHAKE) {
    uint32_t id = 0;
    uint16_t port = 0;
    // A late copy of the server's reply.
    if (NetReadHandshake(datagram, size, kNetMagicServerReply, &id, &port)) return;
    if (size != kNetHeaderSize) {
      ++c->m_Stats.m_iInvalid;
      return;
    }
    c->m_dLastReceiveTime = c->m_pSystem->Now();
    ++c->m_Stats.m_iReceived;
    const uint32_t sequence = a & kNetSeqMask;
    // First sequence numbers come from NetRandomNonZero30, which never gives 0, so a 0 is not
    // taken as the peer's number.
    if (sequence != 0) c->m_uReceiveSequence = sequence;
    // The peer does not know this side's number yet, so the step is repeated, now with the peer's
    // number in it, and the state stays. The qualified call matters: from the serving state a
    // virtual one would send the server reply instead.
    if ((b & kNetSeqMask) != SentTop(c)) {
      // The 8-byte step again, also from the serving state.
      if (!NetThreadStreamConnect_c::SendStep(c)) c->Fail();
      return;
    }
    // The peer may still wait to see its own number acknowledged; the working state's SendPending
    // sends that even without data.
    c->m_bAckNeeded = 1;
  } else {
    if (type == NET_PACKET_INVALID) {
      ++c->m_Stats.m_iInvalid;
      return;
    }
    if (!NetSeqInWindow(a & kNetSeqMask, c->m_uReceiveSequence, kNetWindow) ||
        (b & kNetSeqMask) != SentTop(c)) {
      ++c->m_Stats.m_iOutOfWindow;
      return;
    }
  }
  c->LogPeer(1, "Connected with");
  // Drops the pending handshake retry; the working state sets its own timer once packets are in
  // flight.
  c->m_pSystem->Unschedule(c);
  c->m_iRetries = 0;
  c->SetState(&g_Working);
  if (c->m_pOwner) c->m_pOwner->OnConnected(c);
  // The packet that completed the handshake may carry data, so it is processed now instead of
  // being dropped. OnConnected may have changed the state, hence the second look.
  if (type != NET_PACKET_HANDSHAKE && c->IsWorking()) g_Working.Receive(c, datagram, size);
}

void NetThreadStreamServing_c::Start(NetThreadSocket_c* c) {
  c->LogPeer(1, "Sending server reply to");
  Step(c);
}

bool NetThreadStreamServing_c::SendStep(NetThreadSocket_c* c) {
  // Returns the client's own id, which its initial state compares with the one it sent.
  return c->SendHandshake(kNetMagicServerReply, c->m_uPeerId);
}

void NetThreadStreamServing_c::Receive(NetThreadSocket_c* c, const uint8_t* datagram, int32_t size) {
  uint32_t id = 0;
  uint16_t port = 0;
  if (NetReadHandshake(datagram, size, kNetMagicConnect, &id, &port)) {
    // A repeated request with the same id suggests the reply was lost, so it goes out again at
    // once; retry count and timer stay as they are. Other ids are ignored.
    if (id == c->m_uPeerId && !SendStep(c)) c->Fail();
    return;
  }
  NetThreadStreamConnect_c::Receive(c, datagram, size);
}

// ---- the reliable stream ----

void NetThreadStreamWorking_c::SendPending(NetThreadSocket_c* c) {
  // What the inbound queue had no room for earlier.
  if (c->m_iStreamFill > 0 || c->m_aReceiveWindow[0].m_pData) {
    // Earlier data goes to the inbound queue first; if that does not succeed, nothing is sent this
    // turn.
    if (!c->DrainStream()) return;
  }
  c->FillSendWindow();
  const int32_t slots = c->GetQueuedSlots();
  const bool wasIdle = c->m_iInFlight == 0;
  bool sentAny = false;
  // Slots below m_iInFlight have been sent before and are left to OnTimer. With 3 in flight and 5
  // queued, slots 3 and 4 go out now.
  for (int32_t i = c->m_iInFlight; i < slots; ++i) {
    if (!c->SendSlot(i)) {
      c->Fail();
      return;
    }
    // Raised slot by slot, so after a failed send the count covers just the slots that went out.
    c->m_iInFlight = i + 1;
    sentAny = true;
  }
  // Started only from idle: restarting it on each send would keep putting off the re-send of older
  // packets.
  if (sentAny && wasIdle) c->m_pSystem->Schedule(c, c->m_iRetries < 4 ? 2.0 : 3.0);
  if (!sentAny && (c->m_bAckNeeded || c->m_bResendRequested)) {
    // Bit 30 in the second word tells this bare acknowledgement from the handshake's header, which
    // has the same 8 bytes but no flag.
    if (!c->SendHeader(SentTop(c) | c->ResendBit(), c->m_uReceiveSequence | kBit30)) {
      c->Fail();
      return;
    }
    // Cleared only after the header went out.
    c->m_bAckNeeded = 0;
    c->m_bResendRequested = 0;
  }
}

void NetThreadStreamWorking_c::OnTimer(NetThreadSocket_c* c) {
  // With nothing in flight the timer is not set again; SendPending restarts it with the next
  // packets.
  if (c->m_iInFlight <= 0) return;
  if (c->m_iRetries > kMaxRetries) {
    c->LogPeer(0, "No response from");
    c->Fail();
    return;
  }
  c->LogPeer(1, "Re-sending packets to");
  ++c->m_iRetries;
  // Sends everything in flight again, not just the oldest packet.
  for (int32_t i = 0; i < c->m_iInFlight; ++i) {
    if (!c->SendSlot(i)) {
      c->Fail();
      return;
    }
  }
  // The count is already raised here, so the first three rounds wait 2.0 and later ones 3.0.
  c->m_pSystem->Schedule(c, c->m_iRetries < 4 ? 2.0 : 3.0);
}

void NetThreadStreamWorking_c::Receive(NetThreadSocket_c* c, const uint8_t* datagram, int32_t size) {
  if (size < kNetHeaderSize) {
    ++c->m_Stats.m_iInvalid;
    return;
  }
  uint32_t a = 0, b = 0;
  NetReadHeader(datagram, &a, &b);
  const int32_t type = NetPacketType(a, b);
  const int32_t payload = size - kNetHeaderSize;
  // Each kind's size, before anything of it is believed.
  bool valid = true;
  switch (type) {
    case NET_PACKET_HANDSHAKE:
      // Late copies of both handshake forms can still arrive: the bare header and the full
      // handshake.
      valid = size == kNetHeaderSize || size == kNetHandshakeSize;
      break;
    case NET_PACKET_ACK:
    case NET_PACKET_CLOSE:
      valid = payload == 0;
      break;
    case NET_PACKET_PING:
    case NET_PACKET_PING_ANSWER:
      valid = payload == kNetPingSize;
      break;
    case NET_PACKET_DGRAM:
      valid = payload <= kNetPayloadSize;
      break;
    case NET_PACKET_DATA:
      valid = payload >= 1 && payload <= kNetPayloadSize;
      break;
    default:
      valid = false;
  }
  if (!valid) {
    ++c->m_Stats.m_iInvalid;
    return;
  }
  const uint32_t sequence = a & kNetSeqMask;
  const uint32_t ack = b & kNetSeqMask;
  // The sequence must lie in the receive window and the acknowledgement within what is in flight,
  // so a stale packet cannot move the send window.
  if (!NetSeqInWindow(sequence, c->m_uReceiveSequence, kNetWindow) ||
      !NetSeqInWindow(ack, c->m_uSendBase, static_cast<uint32_t>(c->m_iInFlight))) {
    ++c->m_Stats.m_iOutOfWindow;
    // Makes the next SendPending answer even when there is no data to send.
    c->m_bResendRequested = 1;
    return;
  }
  // Set only after the checks, so rejected packets do not count as a sign of life.
  c->m_dLastReceiveTime = c->m_pSystem->Now();
  ++c->m_Stats.m_iReceived;
  // Applied for every accepted kind before its body is handled, because each header carries an
  // acknowledgement.
  c->Acknowledge(ack, (a & kBit31) != 0);
  const uint8_t* body = datagram + kNetHeaderSize;
  switch (type) {
    case NET_PACKET_HANDSHAKE:
      // The peer missed the acknowledgement of its handshake.
      if (size == kNetHeaderSize) c->m_bAckNeeded = 1;
      break;
    case NET_PACKET_PING:
      c->AnswerPing(body, payload);
      break;
    case NET_PACKET_PING_ANSWER:
      c->RecordPing(body, payload);
      break;
    case NET_PACKET_DGRAM:
      c->PushDatagramMessages(body, payload);
      break;
    case NET_PACKET_DATA:
      // A number equal to m_uReceiveSequence has already been received, so the packet is a repeat
      // and is not stored.
      if (sequence != c->m_uReceiveSequence) c->StoreData(sequence, body, payload);
      break;
    case NET_PACKET_CLOSE:
      c->LogPeer(1, "Remote side closed connection");
      c->Abort();
      break;
    default:
      break;
  }
}

// Limits the wait in the closing state: when the timer fires, the connection is aborted.
void NetThreadStreamClosing_c::OnTimer(NetThreadSocket_c* c) { c->Abort(); }

// ---- datagram mode ----

void NetThreadDgramWorking_c::Start(NetThreadSocket_c* c) { c->m_pSystem->Schedule(c, kPingInterval); }

// Sends each message in a packet of its own, so a lost packet costs one message. Nothing is kept
// for re-sending, and m_uSendBase does not advance.
void NetThreadDgramWorking_c::SendPending(NetThreadSocket_c* c) {
  uint8_t packet[kNetHeaderSize + kNetPayloadSize];
  uint8_t message[kNetMaxMessageSize];
  for (;;) {
    const int32_t length = c->m_pOutbound->Pop(message, sizeof(message));
    if (length == 0) return;
    // A message cannot be split over packets here, so one that is too long is logged and dropped,
    // and those behind it still go out.
    if (length < 0 || length > kMaxMessage) {
      c->LogNumber(0, "Message too long for a datagram, size", length);
      continue;
    }
    // Here bit 30 is in the first word, unlike the bare acknowledgement, which has it in the
    // second.
    NetWriteHeader(packet, c->m_uSendBase | kBit30, c->m_uReceiveSequence);
    // The same big-endian length prefix that the ring uses: 300 becomes 1, 44.
    packet[kNetHeaderSize] = static_cast<uint8_t>(length >> 8);
    packet[kNetHeaderSize + 1] = static_cast<uint8_t>(length);
    std::memcpy(packet + kNetHeaderSize + 2, message, static_cast<size_t>(length));
    if (c->SendDatagram(packet, kNetHeaderSize + 2 + length) < 0) {
      c->Fail();
      return;
    }
  }
}

void NetThreadDgramWorking_c::OnTimer(NetThreadSocket_c* c) {
  c->SendPing();
  // A failed ping may have closed the connection, which must not get a new timer.
  if (c->IsClosed()) return;
  // Set before the owner is called, so nothing here touches the connection after AfterPing
  // returns.
  c->m_pSystem->Schedule(c, kPingInterval);
  if (c->m_pOwner) c->m_pOwner->AfterPing(c->m_pSystem->Now());
}

void NetThreadDgramWorking_c::Receive(NetThreadSocket_c* c, const uint8_t* datagram, int32_t size) {
  if (size < kNetHeaderSize) {
    ++c->m_Stats.m_iInvalid;
    return;
  }
  uint32_t a = 0, b = 0;
  NetReadHeader(datagram, &a, &b);
  const int32_t type = NetPacketType(a, b);
  const int32_t payload = size - kNetHeaderSize;
  const uint8_t* body = datagram + kNetHeaderSize;
  // Only kind and size are checked, not sequence numbers, so late or reordered packets are
  // accepted. Every other kind, a close included, counts as invalid.
  if ((type == NET_PACKET_PING || type == NET_PACKET_PING_ANSWER) && payload == kNetPingSize) {
    c->m_dLastReceiveTime = c->m_pSystem->Now();
    ++c->m_Stats.m_iReceived;
    if (type == NET_PACKET_PING)
      c->AnswerPing(body, payload);
    else
      c->RecordPing(body, payload);
  } else if (type == NET_PACKET_DGRAM && payload <= kNetPayloadSize) {
    c->m_dLastReceiveTime = c->m_pSystem->Now();
    ++c->m_Stats.m_iReceived;
    c->PushDatagramMessages(body, payload);
  } else {
    ++c->m_Stats.m_iInvalid;
  }
}
