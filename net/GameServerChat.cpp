// GameServerChat.cpp -- the chat registry, its channels and the chat module.
#include "net/GameServerChat.h"

#include <cstdarg>
#include <cstring>

#include "net/CommonServer.h"
#include "net/NetLog.h"
#include "net/ServerList.h"

// Keeps the chat channels in one doubly linked list and routes chat lines between lobby clients
// and game servers. The free functions look a channel up by server id or name, act on it, and do
// nothing while the registry pointer is null. A negative server id stands for the lobby
// throughout. Speaking in a channel moves it to the front of the list, so name lookups reach
// recently used channels first. Lobby channels are made on the first join and deleted once empty,
// while a server's channel stays until it is removed by id or the registry is cleared.
GameServerChat_c* g_pGameServerChat = nullptr;

namespace {
ModuleGameChat_c g_ModuleGameChat;

// The client of the slot when its server exists and it is logged in.
const ServerClient_t* LoggedInClient(const CommonServer_c* server, int32_t slot) {
  // A null server is accepted, so callers can pass the result of a lookup straight in.
  const ServerClient_t* client = server ? server->GetClient(slot) : nullptr;
  return client && client->m_iState == SERVER_CLIENT_LOGGED_IN ? client : nullptr;
}

// Needs a live registry. The channel may be gone on return, so a caller must not touch it
// afterwards.
void DeleteEmptyLobbyChannel(ServerChatChannel_c* channel) {
  if (!channel->IsLobbyChannel() || channel->GetMembers().Count() > 0) return;
  g_pGameServerChat->Unlink(channel);
  delete channel;
}
}  // namespace

// A lobby member gets the line itself; a game server member has it broadcast on its whole server.
void ServerChatChannel_c::Send(const ChatMember_t* excepted, const char* text, int32_t length) {
  for (const ChatMember_t& member : m_Members) {
    if (member.m_iServerId < 0) {
      // Any two negative ids count as the same lobby, so an excepted {-2, 3} also skips the member
      // {-1, 3}.
      if (excepted && excepted->m_iServerId < 0 && excepted->m_iSlot == member.m_iSlot) continue;
      if (g_pLobbyServer) SendChatToLobbyClient(GetName(), member.m_iSlot, text, length);
      continue;
    }
    if (excepted && *excepted == member) continue;
    // The channel's own server is left out of its broadcasts.
    if (member.m_iServerId == m_iServerId) continue;
    if (CommonServer_c* server = GetGameServer(member.m_iServerId))
      BroadcastChatLine(server, text, length, -1);
  }
}

const char* ServerChatChannel_c::GetName() const {
  const CommonServer_c* server = m_iServerId < 0 ? g_pLobbyServer : GetGameServer(m_iServerId);
  return server ? server->GetName() : "";
}

// Refuses a negative slot, a client of the channel's own server and a member already present. With
// {-1, 2} in the list, adding {-2, 2} changes nothing, as both mean lobby slot 2.
void ServerChatChannel_c::AddMember(int32_t serverId, int32_t slot) {
  if (slot < 0 || (m_iServerId >= 0 && serverId == m_iServerId)) return;
  for (const ChatMember_t& member : m_Members) {
    const bool sameServer = serverId < 0 ? member.m_iServerId < 0 : member.m_iServerId == serverId;
    if (sameServer && member.m_iSlot == slot) return;
  }
  m_Members.Push({serverId, slot});
}

bool ServerChatChannel_c::RemoveMember(int32_t serverId, int32_t slot) {
  return m_Members.Remove({serverId, slot});
}

GameServerChat_c::~GameServerChat_c() { Clear(); }

void GameServerChat_c::Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  NetLogPrintV(NET_LOG_SERVER, 2, format, args);
  va_end(args);
}

void GameServerChat_c::Update() {
  // The link is read after the call, so a channel must not be deleted during its own Update.
  for (ServerChatChannel_c* channel = m_pHead; channel; channel = channel->m_pNext) channel->Update();
}

void GameServerChat_c::Clear() {
  while (m_pHead) {
    ServerChatChannel_c* channel = m_pHead;
    // The head moves on before the delete, which would take the link with it.
    m_pHead = channel->m_pNext;
    delete channel;
  }
}

// Does not look for an existing channel of that name; JoinChannel does so first. The registry owns
// the result.
ServerChatChannel_c* GameServerChat_c::AddLobbyChannel(const char* name) {
  ServerChatChannel_c* channel = new LobbyChatChannel_c(name);
  PushFront(channel);
  return channel;
}

// The match is case-sensitive, and the first channel from the head wins when names are equal.
ServerChatChannel_c* GameServerChat_c::FindByName(const char* name) const {
  for (ServerChatChannel_c* channel = m_pHead; channel; channel = channel->m_pNext)
    if (std::strcmp(channel->GetName(), name) == 0) return channel;
  return nullptr;
}

ServerChatChannel_c* GameServerChat_c::FindByServerId(int32_t serverId) const {
  for (ServerChatChannel_c* channel = m_pHead; channel; channel = channel->m_pNext)
    if (channel->m_iServerId == serverId) return channel;
  return nullptr;
}

// The channel must not be linked already, because both its links are overwritten.
void GameServerChat_c::PushFront(ServerChatChannel_c* channel) {
  channel->m_pPrevious = nullptr;
  channel->m_pNext = m_pHead;
  if (m_pHead) m_pHead->m_pPrevious = channel;
  m_pHead = channel;
}

// Only takes the channel out of the list; deleting or relinking it is left to the caller.
void GameServerChat_c::Unlink(ServerChatChannel_c* channel) {
  if (channel->m_pPrevious)
    channel->m_pPrevious->m_pNext = channel->m_pNext;
  else
    m_pHead = channel->m_pNext;
  if (channel->m_pNext) channel->m_pNext->m_pPrevious = channel->m_pPrevious;
  // With the links cleared, a walk has to fetch the next channel before unlinking this one.
  channel->m_pPrevious = channel->m_pNext = nullptr;
}

void GameServerChat_c::MoveToFront(ServerChatChannel_c* channel) {
  if (channel == m_pHead) return;
  Unlink(channel);
  PushFront(channel);
}

void CreateServerChannel(int32_t serverId) {
  if (!g_pGameServerChat || serverId < 0) return;
  if (ServerChatChannel_c* channel = g_pGameServerChat->FindByServerId(serverId))
    channel->ClearMembers();
  else
    g_pGameServerChat->PushFront(new ServerChatChannel_c(serverId));
}

void RemoveServerChannels(int32_t serverId) {
  if (!g_pGameServerChat) return;
  ServerChatChannel_c* channel = g_pGameServerChat->GetHead();
  while (channel) {
    ServerChatChannel_c* next = channel->GetNext();
    // A negative id removes every lobby channel, not just one.
    const bool match = serverId < 0 ? channel->IsLobbyChannel() : channel->GetServerId() == serverId;
    if (match) {
      g_pGameServerChat->Unlink(channel);
      delete channel;
    }
    channel = next;
  }
}

void SayInServerChannel(int32_t serverId, const char* text, int32_t length) {
  if (!g_pGameServerChat || serverId < 0) return;
  ServerChatChannel_c* channel = g_pGameServerChat->FindByServerId(serverId);
  if (!channel) return;
  channel->Send(nullptr, text, length);
  g_pGameServerChat->MoveToFront(channel);
}

void SayInNamedChannel(int32_t serverId, int32_t slot, const char* channelName, const char* text,
                       int32_t length) {
  if (!g_pGameServerChat) return;
  ServerChatChannel_c* channel = g_pGameServerChat->FindByName(channelName);
  if (!channel) return;
  // The speaker is skipped by Send, but need not be a member to be heard.
  const ChatMember_t excepted = {serverId, slot};
  channel->Send(&excepted, text, length);
  g_pGameServerChat->MoveToFront(channel);
}

void JoinChannel(int32_t slot, const char* channelName, int32_t serverId) {
  if (!g_pGameServerChat) return;
  ServerChatChannel_c* channel = g_pGameServerChat->FindByName(channelName);
  if (!channel) channel = g_pGameServerChat->AddLobbyChannel(channelName);
  channel->AddMember(serverId, slot);
}

void PartChannel(int32_t serverId, int32_t slot, const char* channelName) {
  if (!g_pGameServerChat) return;
  ServerChatChannel_c* channel = g_pGameServerChat->FindByName(channelName);
  if (!channel) return;
  channel->RemoveMember(serverId, slot);
  DeleteEmptyLobbyChannel(channel);
}

void LeaveAllChannels(int32_t serverId, int32_t slot) {
  if (!g_pGameServerChat) return;
  ServerChatChannel_c* channel = g_pGameServerChat->GetHead();
  while (channel) {
    channel->RemoveMember(serverId, slot);
    // Checked here too because DeleteEmptyLobbyChannel does not report whether it deleted. Each
    // restart follows a deletion, so the walk ends.
    if (channel->IsLobbyChannel() && channel->GetMembers().Count() == 0) {
      DeleteEmptyLobbyChannel(channel);
      channel = g_pGameServerChat->GetHead();  // the walk starts again after a deletion
      continue;
    }
    channel = channel->GetNext();
  }
}

void ChannelNames(ChatNameList_t* list) {
  if (!g_pGameServerChat) return;
  for (ServerChatChannel_c* channel = g_pGameServerChat->GetHead(); channel; channel = channel->GetNext())
    if (channel->IsLobbyChannel()) list->Push(String256_c(channel->GetName()));
}

void MemberNames(ChatNameList_t* list, const char* channelName) {
  if (!g_pGameServerChat) return;
  const ServerChatChannel_c* channel = g_pGameServerChat->FindByName(channelName);
  if (!channel) return;
  // AddMember refuses clients of the channel's own server, so its client in slot 0 is listed
  // separately, ahead of the members.
  if (channel->GetServerId() >= 0)
    if (const ServerClient_t* client = LoggedInClient(GetGameServer(channel->GetServerId()), 0))
      list->Push(client->m_szName);
  for (const ChatMember_t& member : channel->GetMembers()) {
    const CommonServer_c* server =
        member.m_iServerId < 0 ? g_pLobbyServer : GetGameServer(member.m_iServerId);
    // Members that are not logged in stay in the channel but are left out of the names.
    if (const ServerClient_t* client = LoggedInClient(server, member.m_iSlot)) list->Push(client->m_szName);
  }
}

ModuleGameChat_c* GetModuleGameChat() { return &g_ModuleGameChat; }

bool ModuleGameChat_c::Init() {
  delete g_pGameServerChat;
  g_pGameServerChat = nullptr;
  return Module_c::Init();
}

void ModuleGameChat_c::Release() {
  // Drops the channels but keeps the registry itself, unlike Shutdown.
  if (g_pGameServerChat) g_pGameServerChat->Clear();
}

void ModuleGameChat_c::Shutdown() {
  delete g_pGameServerChat;
  // Cleared so that later chat calls return early instead of using the deleted registry.
  g_pGameServerChat = nullptr;
  Module_c::Shutdown();
}

void ModuleGameChat_c::Idle() {
  if (g_pGameServerChat) g_pGameServerChat->Update();
}
