// CommonServer.h -- the base of every server: its client records, the receive loop that routes
// each logged-in client's packets by tag, the logout, raw-data and chat packets, sends to one client
// or all, the count of rejected packets and long replies sent while the client's queue has room.
//
// A server owns one record per client slot (every server of this system has one slot); the
// records live inside the concrete server. The receive loop runs once per frame for the lobby and
// for every game server, on the main thread; it reads nothing from a client while a 12000-byte
// reply would not fit into that client's output queue. Packets are read into and built in fixed
// buffers; nothing is allocated per packet. Log lines go to the server network log, channel 2.
#pragma once
#include <cstdint>

#include "core/Memory.h"
#include "core/String.h"
#include "net/GameServerChat.h"

class CommonServer_c;

enum ServerClientState_t : int32_t {
  SERVER_CLIENT_FREE = 0,
  SERVER_CLIENT_OVERFLOWED = 1,  // set just before the logout of an overflowed output queue
  SERVER_CLIENT_LOGGING_IN = 2,
  SERVER_CLIENT_LOGGED_IN = 4,
};

// A long reply sent piece by piece, owned by one client record.
class GameDataSendState_c {
 public:
  GameDataSendState_c() = default;
  // Sends what fits now; true while more remains, false when the reply is complete.
  virtual bool Continue(int32_t slot, CommonServer_c* server) = 0;
  virtual ~GameDataSendState_c() = default;
  GameDataSendState_c(const GameDataSendState_c&) = delete;
  GameDataSendState_c& operator=(const GameDataSendState_c&) = delete;

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }
};

// The taker of a client's raw-data packets, owned by one client record.
class GameDataRecvState_c {
 public:
  GameDataRecvState_c() = default;
  virtual ~GameDataRecvState_c() = default;
  GameDataRecvState_c(const GameDataRecvState_c&) = delete;
  GameDataRecvState_c& operator=(const GameDataRecvState_c&) = delete;
  // The bytes after the tag; false when they cannot be taken (the packet then counts as bad).
  virtual bool RawInput(const uint8_t* bytes, int32_t length) = 0;

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }
};

// One client record; its first member is the client's printable name.
struct ServerClient_t {
  String256_c m_szName;           // from the login packet; empty when free
  double m_dLoginDeadline = 0.0;  // engine clock seconds for the login packet; 0 when free
  int32_t m_iConnection = -1;     // the link slot; -1 when free
  int32_t m_iState = SERVER_CLIENT_FREE;
  GameDataSendState_c* m_pSendState = nullptr;
  GameDataRecvState_c* m_pRawReceiver = nullptr;
  int32_t m_iBadPackets = 0;
};

// Frees the record: the send state and raw receiver destroyed, every member as when free.
void ResetClientRecord(ServerClient_t* record);

class CommonServer_c {
 public:
  // Copies the name (null leaves it empty); one slot. With the chat registry, a game server's id
  // (0 or more) gets its channel.
  CommonServer_c(const char* name, int32_t id, ServerClient_t* clients);
  // Removes this server's chat channels, closes every client's connection and frees the records.
  virtual ~CommonServer_c();
  CommonServer_c(const CommonServer_c&) = delete;
  CommonServer_c& operator=(const CommonServer_c&) = delete;

  // Ends a client's connection: LogoutClient and the subclass's own clean-up.
  virtual void Logout(int32_t slot) = 0;
  // A packet the common layer did not recognise; true when the subclass knows its tag.
  virtual bool HandlePacket(int32_t slot, const uint8_t* packet, int32_t length) = 0;

  // One pass over the clients: dropped links log out, each logged-in client's packets are routed
  // while its queue has room, then its long reply continues and its queue is flushed (or, after an
  // overflow, the client is logged out without a logout packet).
  void ReceiveLoop();
  // The common logout; false for an invalid slot or a free record.
  bool LogoutClient(int32_t slot);
  // "<invalid client number>", "[not connected client]" or the record's name.
  String256_c GetClientName(int32_t slot) const;
  // For a logged-in client only: destroys its send state; false otherwise.
  bool ClearSendState(int32_t slot);
  // Installs the long reply of a logged-in client, destroying the one installed before; a sender
  // for any other client is destroyed at once.
  void InstallSendState(int32_t slot, GameDataSendState_c* sender);
  void CountBadPacket(int32_t slot);
  void SendRaw(int32_t slot, const void* bytes, int32_t length, bool required);
  // One message: the leading byte (a packet tag), then the block.
  void SendRawTwoParts(int32_t slot, uint8_t leading, const void* block, int32_t length, bool required);
  // Packs the record into a tag-14 packet and sends it (required); a record that does not pack
  // is logged and counted as a bad packet of the slot.
  void SendMessageToClient(const void* record, int32_t slot);
  // The link's room for a message of the length to the client; false for a free record.
  bool CanSendToClient(int32_t slot, int32_t length) const;
  // Logs every logged-in client, level 2.
  void ListConnectedClients() const;

  const char* GetName() const { return m_szName; }
  int32_t GetId() const { return m_iId; }
  int32_t GetSlotCount() const { return m_iSlotCount; }
  // The record of a valid slot, else null.
  ServerClient_t* GetClient(int32_t slot) const { return IsValidSlot(slot) ? &m_pClients[slot] : nullptr; }
  bool IsValidSlot(int32_t slot) const { return slot >= 0 && slot < m_iSlotCount; }

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

 protected:
  String256_c m_szName;
  int32_t m_iId;
  int32_t m_iSlotCount = 1;
  ServerClient_t* m_pClients;

  // Each returns false, leaving the packet to the next, when the tag is not its own.
  bool HandleLogoutPacket(int32_t slot, const uint8_t* packet, int32_t length);

 private:
  bool HandleChatPacket(int32_t slot, const uint8_t* packet, int32_t length);
  bool HandleRawPacket(int32_t slot, const uint8_t* packet, int32_t length);
  // Reads one logged-in client's packets while it stays logged in.
  void ReadClient(int32_t slot);
};

// A chat packet with an empty channel name and the text (cut at 255) to every logged-in client of
// the server but the excepted slot (-1: none).
void BroadcastChatLine(CommonServer_c* server, const char* text, int32_t length, int32_t exceptSlot);
// A chat packet naming the channel (empty for the lobby's own name) to a logged-in lobby client.
void SendChatToLobbyClient(const char* channelName, int32_t slot, const char* text, int32_t length);
// "Client '<name>' disconnected from server" to the server's other logged-in clients.
void AnnounceDisconnect(CommonServer_c* server, int32_t slot);

// The long replies of the chat lists: NET_MSG_CHATS_DATA or NET_MSG_CHAT_CLIENT_DATA per name,
// then one with an empty name.
class SendChatNameList_c : public GameDataSendState_c {
 public:
  explicit SendChatNameList_c(int32_t messageId) : m_iMessageId(messageId) {}
  bool Continue(int32_t slot, CommonServer_c* server) override;

  ChatNameList_t m_Names;
  int32_t m_iCursor = 0;

 private:
  int32_t m_iMessageId;
};

class SendChatChannelList_c : public SendChatNameList_c {
 public:
  SendChatChannelList_c();
};

class SendChatClientsList_c : public SendChatNameList_c {
 public:
  SendChatClientsList_c();
};

// The answers to NET_MSG_CHATS_REQUEST and NET_MSG_CHAT_CLIENT_REQUEST of the server that got them.
void SendChatChannelsTo(CommonServer_c* server, int32_t slot);
void SendChatClientsTo(CommonServer_c* server, int32_t slot, const char* channelName);
