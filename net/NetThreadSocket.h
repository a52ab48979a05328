// NetThreadSocket.h -- one connection of the datagram transport and the link end that owns it.
//
// A connection carries a reliable, ordered stream of length-prefixed messages (the framing of
// NetThreadQueue_c) in UDP datagrams, or, in datagram mode, one unreliable message a datagram
// with ping times. Its behaviour is its state object (NetThreadSockStates.h); a closed connection
// has none. It takes bytes from its owner's outbound queue and gives whole messages to its
// owner's inbound queue; its payload buffers come from the socket system's packet heap. A
// connection trusts no datagram: every size and number is checked before it is read.
//
// Datagram header: two little-endian words. A = a 30-bit sequence number, bit 30 a type bit,
// bit 31 the resend request; B = a 30-bit acknowledgement, bits 30 and 31 type bits. The type is
// (A bit 30) * 4 + (B >> 30): 0 handshake, 1 acknowledgement, 2 ping, 3 ping answer, 4
// unreliable data, 5 reliable data, 6 close, 7 invalid.
#pragma once
#include <cstdint>

#include "core/Memory.h"
#include "core/String.h"
#include "net/NetLink.h"
#include "net/NetThreadQueue.h"
#include "platform/winsock/WinSock.h"

class NetThreadSockState_c;
class NetThreadSockSystem_c;
class NetThreadSocket_c;

constexpr uint32_t kNetSeqMask = 0x3FFFFFFFu;
constexpr int32_t kNetWindow = 7;
constexpr int32_t kNetPayloadSize = 1392;
constexpr int32_t kNetHeaderSize = 8;
constexpr int32_t kNetHandshakeSize = 18;
constexpr int32_t kNetPingSize = 12;
constexpr int32_t kNetPingRing = 30;
constexpr int32_t kNetKeepAliveSize = 32;
// A whole message with its 2-byte length: what the stream reassembly holds at most.
constexpr int32_t kNetStreamBufferSize = kNetMaxMessageSize + 2;

enum NetPacketType_t : int32_t {
  NET_PACKET_HANDSHAKE = 0,
  NET_PACKET_ACK = 1,
  NET_PACKET_PING = 2,
  NET_PACKET_PING_ANSWER = 3,
  NET_PACKET_DGRAM = 4,
  NET_PACKET_DATA = 5,
  NET_PACKET_CLOSE = 6,
  NET_PACKET_INVALID = 7,
};

// (x - base) mod 2^30 and (base + n - x) mod 2^30 both below 2^29.
inline bool NetSeqInWindow(uint32_t x, uint32_t base, uint32_t n) {
  return ((x - base) & kNetSeqMask) < (1u << 29) && ((base + n - x) & kNetSeqMask) < (1u << 29);
}

inline int32_t NetPacketType(uint32_t a, uint32_t b) {
  return static_cast<int32_t>(((a >> 30) & 1u) * 4u + (b >> 30));
}

// The handshake magics.
extern const char kNetMagicConnect[4];      // "qrn1"
extern const char kNetMagicServerReply[4];  // "qrn2"
extern const char kNetMagicSearch[4];       // "QRN1"
extern const char kNetMagicSearchReply[4];  // "QRN2"

// Writers of the wire forms (the transport's own, also used by tests and seed generators).
void NetWriteHeader(uint8_t* out, uint32_t a, uint32_t b);
void NetReadHeader(const uint8_t* in, uint32_t* a, uint32_t* b);
// The 18-byte handshake: 0, 0, magic, id (little-endian), port (network order, from host order).
void NetWriteHandshake(uint8_t* out, const char magic[4], uint32_t id, uint16_t port);
// True for 18 bytes with both words 0, the magic and a port other than 0; the id and the port
// (host order) come out.
bool NetReadHandshake(const uint8_t* in, int32_t size, const char magic[4], uint32_t* id, uint16_t* port);
// "%d.%d.%d.%d:%d" of an address.
String32_c NetAddressText(const winsock::sockaddr_in& address);
winsock::sockaddr_in NetMakeAddress(uint32_t hostOrderAddress, uint16_t hostOrderPort);

// The link end of the threaded modes: the owner of a stream connection and of a datagram
// connection. It adds two operations to the link end's: told when its connection is made and
// when it fails. Its queues are the stream connection's.
class NetThreadSocketClient_c : public NetThreadClient_c {
 public:
  NetThreadSocketClient_c();
  ~NetThreadSocketClient_c() override;

  // 16: the stream connection is made.
  virtual void OnConnected(NetThreadSocket_c* connection);
  // 17: the stream connection could not be made or was lost.
  virtual void OnConnectFailed(NetThreadSocket_c* connection);

  void SetPeerName(const ServerClient_t*) override {}
  // The connection is made by the socket system's owner, not here.
  bool Connect(const char*, int32_t) override { return false; }
  bool Disconnect() override;
  // Connected while the stream connection is working.
  bool IsConnected() override;
  bool IsDisconnected() override;
  bool CanSend(int32_t length) override;
  bool SendTwoParts(const void* first, int32_t firstLength, const void* second, int32_t secondLength,
                    bool required) override;
  bool Send(const void* data, int32_t length, bool required) override;
  void Flush() override {}
  int32_t Receive(void* buffer, int32_t capacity) override;
  void* ReceiveAlloc(int32_t* outLength) override;
  uint32_t GetPeerAddress() override;
  // The mean of the answered pings of the datagram connection, 0 without one.
  double GetLatency(double now) override;

  void SetStream(NetThreadSocket_c* connection) { m_pStream = connection; }
  void SetDatagram(NetThreadSocket_c* connection) { m_pDatagram = connection; }
  NetThreadSocket_c* GetStream() const { return m_pStream; }
  NetThreadSocket_c* GetDatagram() const { return m_pDatagram; }
  bool HasFailed() const { return m_bFailed != 0; }

  // The datagram connection's ping code runs inside this lock.
  CRITICAL_SECTION* GetLock() { return &m_Lock; }
  // Run after every ping of the datagram connection, outside the lock: a working stream that has
  // sent nothing for 12 s and has nothing in flight sends its queue or a keep-alive packet.
  void AfterPing(double now);

 private:
  NetThreadSocket_c* m_pStream = nullptr;
  NetThreadSocket_c* m_pDatagram = nullptr;
  CRITICAL_SECTION m_Lock;
  uint8_t m_bConnected = 0;
  uint8_t m_bFailed = 0;
};

struct NetSocketStats_t {
  int32_t m_iInvalid;
  int32_t m_iOutOfWindow;
  int32_t m_iSent;
  int32_t m_iReceived;
  int32_t m_iSendFailures;
  int32_t m_iReceiveFailures;
};

struct NetWindowSlot_t {
  uint8_t* m_pData;
  int32_t m_iSize;
};

class NetThreadSocket_c {
 public:
  // The queues are the owner's (or, for a datagram connection, any pair the caller keeps alive).
  NetThreadSocket_c(const char* name, NetThreadSockSystem_c* system, NetThreadSocketClient_c* owner,
                    NetThreadQueue_c* outbound, NetThreadQueue_c* inbound, int32_t logChannel);
  // Closes without a word to the peer and gives every buffer back.
  ~NetThreadSocket_c();
  NetThreadSocket_c(const NetThreadSocket_c&) = delete;
  NetThreadSocket_c& operator=(const NetThreadSocket_c&) = delete;

  // A client: sends connection requests to the address until the server replies.
  void StartConnect(const winsock::sockaddr_in& peer);
  // A server: answers the request of the peer, whose id came in its "qrn1".
  void StartServing(const winsock::sockaddr_in& peer, uint32_t peerId);
  // Datagram mode towards the peer: messages one a datagram, a ping every second.
  void StartDatagram(const winsock::sockaddr_in& peer);

  // The socket system's pass: the due timer, then what waits to be sent.
  void OnTimer();
  void SendPending();
  // One datagram from the peer.
  void Receive(const uint8_t* datagram, int32_t size);
  // Sends the close packet and closes after 3 s; a connection not yet working closes at once.
  void Close();
  // Ends the connection now: no timer, no buffer, no state.
  void Abort();

  bool IsClosed() const { return m_pState == nullptr; }
  const NetThreadSockState_c* GetState() const { return m_pState; }
  bool IsWorking() const;
  const NetSocketStats_t& GetStats() const { return m_Stats; }
  uint32_t GetSendBase() const { return m_uSendBase; }
  uint32_t GetReceiveSequence() const { return m_uReceiveSequence; }
  int32_t GetInFlight() const { return m_iInFlight; }
  int32_t GetQueuedSlots() const;
  int32_t GetRetries() const { return m_iRetries; }
  bool IsResendRequested() const { return m_bResendRequested != 0; }
  bool IsAckNeeded() const { return m_bAckNeeded != 0; }
  // The payload size in receive-window slot k (1..7), 0 when empty.
  int32_t GetReceiveSlotSize(int32_t k) const { return m_aReceiveWindow[k - 1].m_iSize; }
  uint32_t GetLocalId() const { return m_uLocalId; }
  uint32_t GetPeerId() const { return m_uPeerId; }
  const winsock::sockaddr_in& GetPeer() const { return m_Peer; }
  double GetLastSendTime() const { return m_dLastSendTime; }
  double GetLastReceiveTime() const { return m_dLastReceiveTime; }
  const char* GetName() const { return m_sName; }
  NetThreadSockSystem_c* GetSystem() const { return m_pSystem; }
  // The ping ring: the time each answered ping took, -1 until answered.
  double GetPingTime(int32_t index) const { return m_adPingTimes[index]; }
  uint32_t GetNextPingIndex() const { return m_uNextPing; }
  // Sends one ping now (the one-second timer does the same).
  void SendPing();

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

 private:
  friend class NetThreadSockSystem_c;
  friend class NetThreadSocketClient_c;
  friend class NetThreadSockState_c;
  friend class NetThreadStreamHandshake_c;
  friend class NetThreadStreamInitial_c;
  friend class NetThreadStreamServing_c;
  friend class NetThreadStreamConnect_c;
  friend class NetThreadStreamWorking_c;
  friend class NetThreadStreamClosing_c;
  friend class NetThreadDgramWorking_c;

  void SetState(NetThreadSockState_c* state);
  // The log lines of a connection: "%s: %s", "%s: %s: %s" with the peer address, "%s: %s=%ld".
  void Log(int32_t level, const char* text) const;
  void LogPeer(int32_t level, const char* text) const;
  void LogNumber(int32_t level, const char* text, long number) const;
  // Sends one datagram: the bytes sent (0 when the socket would block), -1 after any other error
  // (logged as "sendto" and its name), which the caller answers by closing.
  int32_t SendDatagram(const uint8_t* bytes, int32_t size);
  // A datagram of a header alone (handshake step, acknowledgement, close); false on an error.
  bool SendHeader(uint32_t a, uint32_t b);
  bool SendHandshake(const char magic[4], uint32_t id);
  // The headers of this connection's packets.
  uint32_t ResendBit();
  // Sends window slot i (its payload behind a data header) and records its send time.
  bool SendSlot(int32_t i);
  // Takes raw stream bytes from the outbound queue into empty send slots; true when any was filled.
  bool FillSendWindow();
  void ReleaseSendWindow();
  void ReleaseReceiveWindow();
  // The acknowledgement part of a received header in the working state.
  void Acknowledge(uint32_t ack, bool resendRequested);
  void RescheduleResend();
  // A reliable payload with its sequence; false when it closed the connection.
  bool StoreData(uint32_t sequence, const uint8_t* payload, int32_t size);
  // Moves the in-order payloads into the stream buffer and whole messages into the inbound queue;
  // false when it closed the connection.
  bool DrainStream();
  // Type 4: a whole sequence of messages into the inbound queue, or nothing.
  void PushDatagramMessages(const uint8_t* payload, int32_t size);
  void AnswerPing(const uint8_t* payload, int32_t size);
  void RecordPing(const uint8_t* payload, int32_t size);
  // The sequence that the next data packet of the send window carries after slot i.
  uint32_t SlotSequence(int32_t i) const {
    return (m_uSendBase + 1 + static_cast<uint32_t>(i)) & kNetSeqMask;
  }
  // Puts a 32-byte packet of zeros into the window and sends it.
  void SendKeepAlive();
  // Closes after a failure and tells the owner.
  void Fail();

  String64_c m_sName;
  winsock::sockaddr_in m_Peer = {};
  int32_t m_iLogChannel;
  NetThreadSockState_c* m_pState = nullptr;
  double m_dLastSendTime = 0.0;
  double m_dLastReceiveTime = 0.0;
  NetThreadSockSystem_c* m_pSystem;
  NetThreadSocketClient_c* m_pOwner;
  NetThreadQueue_c* m_pOutbound;
  NetThreadQueue_c* m_pInbound;
  uint32_t m_uLocalId = 0;
  uint32_t m_uPeerId = 0;
  uint32_t m_uSendBase = 0;
  uint32_t m_uReceiveSequence = 0;
  int32_t m_iInFlight = 0;
  int32_t m_iReadPosition = 0;
  double m_adSendTimes[kNetWindow] = {};
  NetWindowSlot_t m_aSendWindow[kNetWindow] = {};
  NetWindowSlot_t m_aReceiveWindow[kNetWindow] = {};
  uint8_t m_bAckNeeded = 0;
  uint8_t m_bResendRequested = 0;
  int32_t m_iRetries = 0;
  NetSocketStats_t m_Stats = {};

  // The in-order stream not yet passed on as whole messages.
  uint8_t* m_pStreamBuffer = nullptr;
  int32_t m_iStreamFill = 0;

  // The ping ring of datagram mode.
  double m_adPingSendTimes[kNetPingRing];
  double m_adPingTimes[kNetPingRing];
  uint32_t m_uNextPing = 0;

  // The timer list of the socket system.
  NetThreadSocket_c* m_pTimerNext = nullptr;
  NetThreadSocket_c* m_pTimerPrev = nullptr;
  double m_dTimerDue = 0.0;
  uint8_t m_bScheduled = 0;
};
