// NetworkMessage.h -- the handler objects of received game messages, one per message id and side.
//
// A handler is created by its side's module at start, registered in that side's table and
// deleted only by the message module at its shutdown. Execute gets the dispatcher's zeroed record
// of the message's layout, which lives only during the call: a handler copies what it keeps.
#pragma once
#include <cstdint>

#include "core/Memory.h"

class GameServer_c;
class LobbyServer_c;

class NetworkMessage_c {
 public:
  NetworkMessage_c(int32_t logChannel, int32_t id) : m_iLogChannel(logChannel), m_iId(id) {}
  virtual ~NetworkMessage_c() = default;
  NetworkMessage_c(const NetworkMessage_c&) = delete;
  NetworkMessage_c& operator=(const NetworkMessage_c&) = delete;

  int32_t GetLogChannel() const { return m_iLogChannel; }
  int32_t GetId() const { return m_iId; }

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

 protected:
  int32_t m_iLogChannel;  // 1 on the client, 2 on the servers
  int32_t m_iId;
};

// A message the client accepts: ClientMessage_<MESSAGE>_c.
class ClientMessage_c : public NetworkMessage_c {
 public:
  explicit ClientMessage_c(int32_t id) : NetworkMessage_c(1, id) {}
  virtual void Execute(void* record) = 0;
};

// A message the game server accepts: ServerMessage_<MESSAGE>_c.
class ServerMessage_c : public NetworkMessage_c {
 public:
  explicit ServerMessage_c(int32_t id) : NetworkMessage_c(2, id) {}
  virtual void Execute(void* record, int32_t clientSlot, GameServer_c* server) = 0;
};

// A message the lobby server accepts: LobbyMessage_<MESSAGE>_c.
class LobbyMessage_c : public NetworkMessage_c {
 public:
  explicit LobbyMessage_c(int32_t id) : NetworkMessage_c(2, id) {}
  virtual void Execute(void* record, int32_t clientSlot, LobbyServer_c* server) = 0;
};
