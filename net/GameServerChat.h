// GameServerChat.h -- the chat registry: one channel per game server and the named lobby channels
// that clients make by joining them, with delivery of a line to every member of a channel.
//
// The registry exists only when the local-network lobby is made (its creation makes it, once);
// every user skips its call while g_pGameServerChat is null. The chat module deletes it at its
// start and its shutdown. Channels form a doubly linked list, most recently used first: a line said
// in a channel moves it to the head, so name searches find recent channels first. A member is a
// client slot of a server (server id -1 for the lobby); the clients of a channel's own game server
// are members implicitly and never listed. A lobby channel lives from the first join of its name
// until its last member leaves. Main thread only.
#pragma once
#include <cstdint>

#include "core/Memory.h"
#include "core/Module.h"
#include "core/PointerArray.h"
#include "core/String.h"

struct ChatMember_t {
  int32_t m_iServerId;  // -1: a client of the lobby
  int32_t m_iSlot;
  bool operator==(const ChatMember_t& other) const {
    return m_iServerId == other.m_iServerId && m_iSlot == other.m_iSlot;
  }
};

using ChatNameList_t = GrowArray_T<String256_c, 32>;

class ServerChatChannel_c {
 public:
  explicit ServerChatChannel_c(int32_t serverId) : m_iServerId(serverId) {}
  virtual ~ServerChatChannel_c() = default;
  ServerChatChannel_c(const ServerChatChannel_c&) = delete;
  ServerChatChannel_c& operator=(const ServerChatChannel_c&) = delete;

  // Delivers the text to every member but the excepted one (null: none): a chat packet naming the
  // channel to each lobby member, a broadcast to the clients of each other member server.
  virtual void Send(const ChatMember_t* excepted, const char* text, int32_t length);
  virtual void Update() {}
  // A server channel: the name of its game server, or "" when that server does not exist.
  virtual const char* GetName() const;

  // Nothing for a member of this channel's own server, a negative slot or one listed already
  // (for the lobby: any negative server id with that slot); else appends it.
  void AddMember(int32_t serverId, int32_t slot);
  // Removes the first member equal to {server id, slot}, keeping the order; false when none.
  bool RemoveMember(int32_t serverId, int32_t slot);

  void ClearMembers() { m_Members.Empty(); }

  bool IsLobbyChannel() const { return m_iServerId < 0; }
  ServerChatChannel_c* GetNext() const { return m_pNext; }
  int32_t GetServerId() const { return m_iServerId; }
  const GrowArray_T<ChatMember_t, 1024>& GetMembers() const { return m_Members; }

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

 protected:
  friend class GameServerChat_c;

  int32_t m_iServerId;
  GrowArray_T<ChatMember_t, 1024> m_Members;
  ServerChatChannel_c* m_pPrevious = nullptr;
  ServerChatChannel_c* m_pNext = nullptr;
};

class LobbyChatChannel_c : public ServerChatChannel_c {
 public:
  explicit LobbyChatChannel_c(const char* name) : ServerChatChannel_c(-1), m_szName(name) {}
  const char* GetName() const override { return m_szName; }

 private:
  String256_c m_szName;
};

class GameServerChat_c {
 public:
  GameServerChat_c() = default;
  // Deletes every channel.
  virtual ~GameServerChat_c();
  GameServerChat_c(const GameServerChat_c&) = delete;
  GameServerChat_c& operator=(const GameServerChat_c&) = delete;

  // A server event line: the server network log, level 2.
  virtual void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  virtual void Update();
  // Deletes every channel.
  virtual void Clear();
  // A new lobby channel of the name at the head of the list.
  virtual ServerChatChannel_c* AddLobbyChannel(const char* name);

  ServerChatChannel_c* GetHead() const { return m_pHead; }
  // The first channel whose name equals the name, or null.
  ServerChatChannel_c* FindByName(const char* name) const;
  ServerChatChannel_c* FindByServerId(int32_t serverId) const;
  void PushFront(ServerChatChannel_c* channel);
  void MoveToFront(ServerChatChannel_c* channel);
  void Unlink(ServerChatChannel_c* channel);

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

 private:
  ServerChatChannel_c* m_pHead = nullptr;
};

extern GameServerChat_c* g_pGameServerChat;

// The operations on the one registry; each does nothing when it does not exist.
// For an id of 0 or more: empties that server's channel or makes one at the head.
void CreateServerChannel(int32_t serverId);
// Deletes every channel of the id; a negative id deletes every lobby channel.
void RemoveServerChannels(int32_t serverId);
// The server's channel (id 0 or more) delivers the text to every member and moves to the head.
void SayInServerChannel(int32_t serverId, const char* text, int32_t length);
// The first channel of the name delivers the text to every member but {server id, slot} and
// moves to the head; nothing when there is none.
void SayInNamedChannel(int32_t serverId, int32_t slot, const char* channelName, const char* text,
                       int32_t length);
// The channel of the name, made as a lobby channel when none has it, gains the member.
void JoinChannel(int32_t slot, const char* channelName, int32_t serverId);
// The channel of the name loses the member; a lobby channel left empty is deleted.
void PartChannel(int32_t serverId, int32_t slot, const char* channelName);
// Every channel loses the member; every lobby channel left empty is deleted.
void LeaveAllChannels(int32_t serverId, int32_t slot);
// Appends the names of the lobby channels in list order.
void ChannelNames(ChatNameList_t* list);
// Appends the names of the logged-in clients of the channel of the name: first the client of
// slot 0 of the channel's own game server, then every listed member's.
void MemberNames(ChatNameList_t* list, const char* channelName);

class ModuleGameChat_c : public Module_c {
 public:
  constexpr ModuleGameChat_c() : Module_c("ModuleGameChat_c") {}
  // Deletes the registry, then the base.
  bool Init() override;
  // The module's clear: deletes every channel.
  void Release() override;
  // Deletes the registry, then the base.
  void Shutdown() override;
  // The registry's Update.
  void Idle() override;
};

ModuleGameChat_c* GetModuleGameChat();
