// NetLink.h -- the in-process link: the client end, the server's slot table and its one
// connection, and the functions that start and stop the link.
//
// The client end owns both 1 MB queues: inbound carries server-to-client messages, outbound
// client-to-server ones. The server end is a table of 512 slots of which only slot 0 is used; its
// connection owns no queue and forwards every call to the client end g_pNetClient with the two
// queues swapped. Connection and disconnection are announced through the ends' state flags and
// the server's Poll; a required send that finds no room sets a sticky overflow flag. Everything
// runs on the main thread. NetworkStartLocal creates both ends for each game and NetworkStop
// destroys them (the server end first, since closing its slot talks to the client end); this
// system never starts a network thread.
#pragma once
#include <cstdint>

#include "core/Memory.h"
#include "net/NetThreadQueue.h"

struct ServerClient_t;

// One end of a message link.
class NetThreadClient_c {
 public:
  NetThreadClient_c() = default;
  // Releases both queues.
  virtual ~NetThreadClient_c();
  NetThreadClient_c(const NetThreadClient_c&) = delete;
  NetThreadClient_c& operator=(const NetThreadClient_c&) = delete;

  // The server hands a connection its client's record after a valid login packet.
  virtual void SetPeerName(const ServerClient_t* record) = 0;
  virtual bool Connect(const char* address, int32_t port) = 0;
  virtual bool Disconnect() = 0;
  virtual bool IsConnected() = 0;
  virtual bool IsDisconnected() = 0;
  // True when a message of the length fits into the outbound side now.
  virtual bool CanSend(int32_t length) = 0;
  // One message made of two blocks; a failed required send sets the overflow flag.
  virtual bool SendTwoParts(const void* first, int32_t firstLength, const void* second, int32_t secondLength,
                            bool required) = 0;
  virtual bool Send(const void* data, int32_t length, bool required) = 0;
  virtual void Flush() = 0;
  // The length of the next message copied into the buffer; 0 when none waits; -1 when the end is
  // not connected or the message was longer than the buffer (it is dropped).
  virtual int32_t Receive(void* buffer, int32_t capacity) = 0;
  // The next message in a new MemAlloc block the caller frees, or null with length 0.
  virtual void* ReceiveAlloc(int32_t* outLength) = 0;
  // IPv4 address of the peer in host order.
  virtual uint32_t GetPeerAddress() = 0;
  virtual double GetLatency(double now) = 0;
  // Empties the own queues, outbound first.
  virtual void ResetQueues();

  bool HasOverflowed() const { return m_bOverflow != 0; }
  void MarkOverflow(bool required) { m_bOverflow = m_bOverflow || required; }
  NetThreadQueue_c* GetInboundQueue() const { return m_pInbound; }
  NetThreadQueue_c* GetOutboundQueue() const { return m_pOutbound; }

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

 protected:
  NetThreadQueue_c* m_pInbound = nullptr;
  NetThreadQueue_c* m_pOutbound = nullptr;
  uint8_t m_bOverflow = 0;  // never cleared: a fresh link is made for every game
  int32_t m_iPeerId = -1;
};

// The client end of the in-process link.
class NetThreadLocalClient_c : public NetThreadClient_c {
 public:
  NetThreadLocalClient_c();

  void SetPeerName(const ServerClient_t* record) override {}
  // Connected, not closing, both queues emptied; the address and port are not used.
  bool Connect(const char* address, int32_t port) override;
  // The first call only starts closing while outbound messages wait, so that the server can read
  // them; a later call (or the first with nothing waiting) disconnects and empties the queues.
  bool Disconnect() override;
  bool IsConnected() override { return m_bConnected != 0; }
  bool IsDisconnected() override { return m_bConnected == 0; }
  bool CanSend(int32_t length) override;
  // The sends do not test the connected flag.
  bool SendTwoParts(const void* first, int32_t firstLength, const void* second, int32_t secondLength,
                    bool required) override;
  bool Send(const void* data, int32_t length, bool required) override;
  void Flush() override {}
  // While closing, an empty inbound queue ends the connection.
  int32_t Receive(void* buffer, int32_t capacity) override;
  void* ReceiveAlloc(int32_t* outLength) override;
  uint32_t GetPeerAddress() override;
  double GetLatency(double now) override;

  bool IsClosing() const { return m_bClosing != 0; }

 private:
  // Applies the closing rule of the receives; true while still connected.
  bool StillConnected();

  uint8_t m_bConnected = 0;
  uint8_t m_bClosing = 0;
};

// The server side of the in-process link: every call goes to g_pNetClient, reading its outbound
// queue and writing its inbound queue.
class NetThreadLocalConnection_c : public NetThreadClient_c {
 public:
  void SetPeerName(const ServerClient_t* record) override {}
  bool Connect(const char* address, int32_t port) override { return false; }
  // While the client still has messages to read, only marks the close as pending.
  bool Disconnect() override;
  bool IsConnected() override;
  bool IsDisconnected() override;
  // Room in the client's inbound queue, whatever the connected flag says.
  bool CanSend(int32_t length) override;
  // A failed required send sets the overflow flag of both ends.
  bool SendTwoParts(const void* first, int32_t firstLength, const void* second, int32_t secondLength,
                    bool required) override;
  bool Send(const void* data, int32_t length, bool required) override;
  void Flush() override {}
  int32_t Receive(void* buffer, int32_t capacity) override;
  void* ReceiveAlloc(int32_t* outLength) override;
  uint32_t GetPeerAddress() override;
  double GetLatency(double now) override;

  // The connection has no queues of its own: what it drops is a close still pending from the
  // connection before, so that the next one's close waits for its own last messages.
  void ResetQueues() override { m_bClosePending = 0; }

  bool IsClosePending() const { return m_bClosePending != 0; }

 private:
  // Applies the pending close; true while the client is connected.
  bool ClientStillConnected();

  uint8_t m_bClosePending = 0;
};

enum NetSlotState_t : int32_t {
  NET_SLOT_EMPTY = 0,
  NET_SLOT_WAITING = 1,
  NET_SLOT_CONNECTED = 2,
  NET_SLOT_CLOSING = 3,
};

// The server end: a table of connection slots. The slot operations check 0 <= slot < count, the
// state connected and a connection; when a check fails they return false or -1 or do nothing.
class NetThreadServer_c {
 public:
  static constexpr int kSlots = 512;

  NetThreadServer_c();
  // Every state becomes empty and every connection is destroyed.
  virtual ~NetThreadServer_c();
  NetThreadServer_c(const NetThreadServer_c&) = delete;
  NetThreadServer_c& operator=(const NetThreadServer_c&) = delete;

  // The slot whose client has just connected, or -1.
  virtual int32_t Poll(int32_t argument) = 0;

  bool IsConnected(int32_t slot);
  bool HasOverflowed(int32_t slot);
  bool CanSend(int32_t slot, int32_t length);
  void SetPeerName(int32_t slot, const ServerClient_t* record);
  int32_t Receive(int32_t slot, void* buffer, int32_t capacity);
  bool Send(int32_t slot, const void* data, int32_t length, bool required);
  bool SendTwoParts(int32_t slot, const void* first, int32_t firstLength, const void* second,
                    int32_t secondLength, bool required);
  void Flush(int32_t slot);
  // The slot becomes closing and its connection disconnects.
  void Close(int32_t slot);

  int32_t GetSlotState(int32_t slot) const;
  int32_t GetCount() const { return m_iCount; }

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

 protected:
  // The connection of a connected slot, or null.
  NetThreadClient_c* ConnectedSlot(int32_t slot);

  NetThreadClient_c* m_apConnections[kSlots];
  int32_t m_aiStates[kSlots];
  int32_t m_iCount = 0;
};

// The server end of the in-process link: slot 0 holds the one connection, waiting at first.
class NetThreadLocalServer_c : public NetThreadServer_c {
 public:
  NetThreadLocalServer_c();
  // Closes slot 0 first when its client is connected.
  ~NetThreadLocalServer_c() override;
  // Announces each connection of the client once; after a close and the client's disconnection
  // it empties the queues and waits for the next.
  int32_t Poll(int32_t argument) override;
};

extern NetThreadClient_c* g_pNetClient;
extern NetThreadServer_c* g_pNetServer;

// Creates both ends of a fresh link (stopping a link that still exists) and logs the start.
bool NetworkStartLocal();
// Destroys the server end, then the client end; drains the log and closes channels 1 and 2.
void NetworkStop();
// 0 when no end exists, 1 while the link exists (no network thread runs in this system).
int32_t NetworkGetMode();
