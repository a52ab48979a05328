// GameClientLink.cpp -- the game client's connection: connecting, the pump, the packet switch, the
// error limit, logging out and the sends of messages and replicates behind queued output.
#include <algorithm>
#include <cstring>

#include "core/Clock.h"
#include "core/LinkList.h"
#include "core/Profiler.h"
#include "core/Sha1.h"
#include "net/ClientChatChannel.h"
#include "net/ClientReplicate.h"
#include "net/GameClient.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "net/NetLog.h"
#include "net/NetPacket.h"

// Null until CreateGameClient runs.
GameClient_c* g_pGameClient = nullptr;
// Starts with every hook null, and the calls in these functions test a hook before using it.
GameClientHooks_t g_GameClientHooks = {};

// What the game client asks of the game, in the one list of links that the game's start is checked against.
namespace {
const Link_c kLinks[] = {
    LINK_ENTRY(g_GameClientHooks.m_pfnShowDisconnected),
    LINK_ENTRY(g_GameClientHooks.m_pfnShowServerMessage),
    LINK_ENTRY(g_GameClientHooks.m_pfnRefreshInventory),
    LINK_ENTRY(g_GameClientHooks.m_pfnTravelStep),
    LINK_ENTRY(g_GameClientHooks.m_pfnAutosaveAllowed),
    LINK_ENTRY(g_GameClientHooks.m_pfnSetAfterDrawCallback),
    LINK_ENTRY(g_GameClientHooks.m_pfnGrabThumbnail),
    LINK_ENTRY(g_GameClientHooks.m_pfnSendClientState),
    LINK_ENTRY(g_GameClientHooks.m_pfnBeginSavePause),
    LINK_ENTRY(g_GameClientHooks.m_pfnEndSavePause),
    LINK_ENTRY(g_GameClientHooks.m_pfnPauseGame),
    LINK_ENTRY(g_GameClientHooks.m_pfnSetFadeTime),
    LINK_ENTRY(g_GameClientHooks.m_pfnBeginPlay),
    LINK_ENTRY(g_GameClientHooks.m_pfnCurrentMapName),
    LINK_ENTRY(g_GameClientHooks.m_pfnScreenFade),
    LINK_ENTRY(g_GameClientHooks.m_pfnPartyRestTime),
    LINK_ENTRY(g_GameClientHooks.m_pfnDigCharacter),
    LINK_ENTRY(g_GameClientHooks.m_pfnDigOutCharacter),
    LINK_ENTRY(g_GameClientHooks.m_pfnActorCharacter),
    LINK_ENTRY(g_GameClientHooks.m_pfnCreateScriptSystem),
    LINK_ENTRY(g_GameClientHooks.m_pfnPrepareScripts),
    LINK_ENTRY(g_GameClientHooks.m_pfnClearDialogs),
    LINK_ENTRY(g_GameClientHooks.m_pfnTransferObjectIds),
    LINK_ENTRY(g_GameClientHooks.m_pfnSelectCursor),
    LINK_ENTRY(g_GameClientHooks.m_pfnShowText),
    LINK_ENTRY(g_GameClientHooks.m_pfnShowLogText),
};
}  // namespace

namespace {
// The profiler sample of a pump.
constexpr int kProfilePump = 6;
// Raw data stays below 2^30 bytes, so that its doubling capacity stays an i32.
constexpr int64_t kRawDataLimit = int64_t{1} << 30;
}  // namespace

// Appends all of the bytes or none: a refusal leaves the array untouched. The new total must stay
// strictly below the smaller of the two limits, so with a limit of 100 and 60 bytes held, 39 more
// fit and 40 do not. The sum is made in 64 bits so that it cannot overflow before the comparison.
bool RawDataAppend(GrowArray_T<uint8_t, 1024>* array, const uint8_t* bytes, int32_t length, int64_t limit) {
  if (length < 0 || int64_t{array->Count()} + length >= std::min(limit, kRawDataLimit)) return false;
  const int32_t count = array->Count();
  // Resize may move the storage, so Data() is read only afterwards, and bytes must not point into
  // the array itself.
  array->Resize(count + length);
  std::memcpy(array->Data() + count, bytes, static_cast<size_t>(length));
  return true;
}

// An existing client is released before the pointer is replaced, so calling this again starts over
// with a new object.
void CreateGameClient() {
  if (g_pGameClient) g_pGameClient->Release();
  g_pGameClient = new GameClient_c;
}

// A block carries its own list links, so it is unlinked before its memory goes. Its data is a
// separate allocation and is freed first, while the pointer to it can still be read.
void GameClient_c::FreeOutput() {
  while (ClientOutputBlock_t* block = m_Output.m_pHead) {
    m_Output.Unlink(block);
    MemFree(block->m_pData);
    MemFree(block);
  }
}

// Copies the data, so callers may pass a stack buffer. A tag of 0 means that the data already
// starts with its own tag: 50 bytes then make a block of 50, while any other tag makes one of 51
// with the data from byte 1 on.
void GameClient_c::QueueOutput(uint8_t tag, const uint8_t* data, int32_t size) {
  const int32_t total = size + (tag ? 1 : 0);
  ClientOutputBlock_t* block = static_cast<ClientOutputBlock_t*>(MemAlloc(sizeof(ClientOutputBlock_t)));
  *block = {};
  block->m_pData = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(total)));
  if (tag) block->m_pData[0] = tag;
  std::memcpy(block->m_pData + (tag ? 1 : 0), data, static_cast<size_t>(size));
  block->m_iSize = total;
  block->m_dTime = TimeGetSeconds();
  m_Output.Append(block);
}

// The state becomes idle before the hook runs, so the hook already sees a closed connection. The
// receive loop in PumpLink stops on that state when this is called from inside a packet handler.
void GameClient_c::EndConnection() {
  m_iConnectionState = GAME_CLIENT_IDLE;
  if (g_pNetClient) g_pNetClient->Disconnect();
  if (g_GameClientHooks.m_pfnShowDisconnected) g_GameClientHooks.m_pfnShowDisconnected();
}

void GameClient_c::ReleaseChatChannels() {
  // Taken by reference so that the slot itself is set to null; a copy would leave a stale pointer
  // in the array.
  for (ClientChatChannel_c*& channel : m_apChatChannels) {
    if (channel) channel->Release();
    channel = nullptr;
  }
}

// An empty channel name means slot 0. Otherwise the first slot with exactly that name, case
// included, gets the line, and a line for an unknown channel is dropped, as is an empty text.
void GameClient_c::AddChatLine(const char* channelName, const char* text) {
  if (!text[0]) return;
  ClientChatChannel_c* channel = channelName[0] ? nullptr : m_apChatChannels[0];
  for (ClientChatChannel_c* slot : m_apChatChannels)
    if (!channel && channelName[0] && slot && std::strcmp(slot->m_szName, channelName) == 0) channel = slot;
  if (channel) channel->AddLine(text);
}

// Shown in slot 0 as two lines, the heading and then the text. Nothing is added if the sender or
// the text is empty or slot 0 holds no channel.
void GameClient_c::AddPrivateMessage(const char* sender, const char* text) {
  ClientChatChannel_c* channel = m_apChatChannels[0];
  if (!sender[0] || !text[0] || !channel) return;
  String256_c heading("Private message from ");
  heading.Append(sender);
  heading.Append(":");
  channel->AddLine(heading);
  channel->AddLine(text);
}

// Only starts the connection: true means that an attempt is under way, and later pumps notice the
// link, send the login and watch the deadline. The refusals up to the Connect call return before
// any member is changed.
bool GameClient_c::ConnectToServer(const char* name) {
  if (!name || !name[0]) {
    NetLogPrintf(NET_LOG_CLIENT, 0, "GameClient_c::ConnectToServer: No client name specified");
    return false;
  }
  if (!g_pNetClient) {
    NetLogPrintf(NET_LOG_CLIENT, 0, "%s: Network system is down", name);
    return false;
  }
  if (!g_pNetClient->IsDisconnected()) {
    NetLogPrintf(NET_LOG_CLIENT, 0, "%s: Can't connect to server - already connected", name);
    return false;
  }
  NetLogPrintf(NET_LOG_CLIENT, 1, "%s: Trying to connect to server %s:%i", name, "127.0.0.1", -1);
  if (!g_pNetClient->Connect("127.0.0.1", -1)) {
    NetLogPrintf(NET_LOG_CLIENT, 0, "%s: Can't create connection", name);
    return false;
  }
  // PumpLink compares this with the clock while connecting, and replaces it with the login
  // deadline once the link stands.
  m_dDeadline = TimeGetSeconds() + kNetClientConnectTimeout;
  m_iConnectionState = GAME_CLIENT_CONNECTING;
  m_iServerPort = -1;
  m_szName = name;
  NetLogPrintf(NET_LOG_CLIENT, 1, "%s: Connection procedure started", m_szName.Get());
  // Channels and raw data of an earlier connection must not leak into the new one.
  ReleaseChatChannels();
  m_RawData.Empty();
  return true;
}

// The idle test comes first, so an idle client costs no profiler sample.
void GameClient_c::Pump() {
  if (m_iConnectionState == GAME_CLIENT_IDLE) return;
  ProfileBegin(PROFILER_CURRENT_SECTION, kProfilePump);
  PumpLink();
  ProfileEnd(PROFILER_CURRENT_SECTION);
}

// One step of the connection, in a fixed order: notice a lost link, send the login, drain queued
// output, receive, then check overflow and deadline. The timeout comes after receiving, so an
// answer that is already waiting is still handled before the client gives up.
void GameClient_c::PumpLink() {
  if (!g_pNetClient) {
    NetLogPrintf(NET_LOG_CLIENT, 1, "%s: Network system is down", m_szName.Get());
    m_iConnectionState = GAME_CLIENT_IDLE;
    return;
  }
  if (g_pNetClient->IsDisconnected()) {
    NetLogPrintf(NET_LOG_CLIENT, 1, "%s: Connection was dropped", m_szName.Get());
    m_iConnectionState = GAME_CLIENT_IDLE;
    if (g_GameClientHooks.m_pfnShowDisconnected) g_GameClientHooks.m_pfnShowDisconnected();
    return;
  }
  if (m_iConnectionState == GAME_CLIENT_CONNECTING && g_pNetClient->IsConnected()) {
    uint8_t login[3 + 255];
    const int32_t size = WriteLoginPacket(m_szName, login);
    g_pNetClient->Send(login, size, true);
    NetLogPrintf(NET_LOG_CLIENT, 1, "%s: Sending game logging data", m_szName.Get());
    m_iConnectionState = GAME_CLIENT_LOGIN_SENT;
    m_dDeadline = TimeGetSeconds() + kNetClientLoginTimeout;
  }
  // Blocks leave strictly from the head, and the first one that does not fit ends the round.
  // Skipping it for a smaller block would change the order of the messages.
  while (ClientOutputBlock_t* block = m_Output.m_pHead) {
    if (!g_pNetClient || !g_pNetClient->CanSend(block->m_iSize)) break;
    g_pNetClient->Send(block->m_pData, block->m_iSize, true);
    m_Output.Unlink(block);
    MemFree(block->m_pData);
    MemFree(block);
  }
  uint8_t packet[kNetMaxPacketSize];
  // A packet may end the connection or the link: both are read again after each one. The
  // profiler takes one sample of the whole batch of messages.
  ClientDispatchBatchBegin();
  while (g_pNetClient && m_iConnectionState != GAME_CLIENT_IDLE) {
    const int32_t size = g_pNetClient->Receive(packet, kNetMaxPacketSize);
    // Nothing more is waiting, so the rest of the step can run.
    if (size <= 0) break;
    HandlePacket(packet, size);
  }
  ClientDispatchBatchEnd();
  // Tested only after the batch has ended, so that its begin and end stay paired even when a
  // packet closed the connection.
  if (!g_pNetClient || m_iConnectionState == GAME_CLIENT_IDLE) return;
  if (g_pNetClient->HasOverflowed()) {
    NetLogPrintf(NET_LOG_CLIENT, 0, "%s: Overflow of output queue", m_szName.Get());
    // A logged in client has no deadline. Every other state that gets here, including logging out,
    // must be left before m_dDeadline passes.
    EndConnection();
  } else if (m_iConnectionState != GAME_CLIENT_LOGGED_IN && TimeGetSeconds() >= m_dDeadline) {
    NetLogPrintf(NET_LOG_CLIENT, 0, "%s: Login/logout timer expired", m_szName.Get());
    EndConnection();
  } else {
    g_pNetClient->Flush();
  }
}

// Counts towards the error limit and so may end the connection, which is why callers return
// straight after it.
void GameClient_c::InvalidPacket(const char* what) {
  NetLogPrintf(NET_LOG_CLIENT, 0, "%s: Received invalid %s packet", m_szName.Get(), what);
  CountReceiveError();
}

// What is accepted depends on the state. A login answer counts only while one is awaited, a logout
// is taken in any state, and the rest needs a logged in client. Before login other packets are
// dropped without counting as errors; after it an unknown tag, or a late login answer, does count.
void GameClient_c::HandlePacket(const uint8_t* packet, int32_t size) {
  if (size < 1) return;
  const uint8_t tag = packet[0];
  if (tag == NET_PACKET_LOGIN && m_iConnectionState == GAME_CLIENT_LOGIN_SENT) {
    HandleLoginAnswer(packet, size);
    return;
  }
  if (tag == NET_PACKET_LOGOUT) {
    if (!IsValidLogoutPacket(size)) {
      InvalidPacket("logout");
      return;
    }
    NetLogPrintf(NET_LOG_CLIENT, 1, "%s: Logout packet received, disconnected from game", m_szName.Get());
    const int32_t reason = packet[1];
    // Reasons outside 1 to 24 still disconnect, but show no message.
    if (reason >= 1 && reason <= 24 && g_GameClientHooks.m_pfnShowServerMessage)
      g_GameClientHooks.m_pfnShowServerMessage(reason);
    m_iConnectionState = GAME_CLIENT_IDLE;
    // The pointer is tested again because the hook above has run in between. Unlike EndConnection,
    // this path does not call the disconnected hook.
    if (g_pNetClient) g_pNetClient->Disconnect();
    return;
  }
  if (m_iConnectionState != GAME_CLIENT_LOGGED_IN) return;
  char name[kNetPacketTextSize];
  char text[kNetPacketTextSize];
  switch (tag) {
    case NET_PACKET_CHAT:
    case NET_PACKET_PRIVATE_MESSAGE:
      if (!IsValidChatPacket(size, packet)) {
        InvalidPacket(tag == NET_PACKET_CHAT ? "chat message" : "private message");
        return;
      }
      ChatPacketName(packet, size, name);
      ChatPacketText(packet, size, text);
      NetLogPrintf(NET_LOG_CLIENT, 3, tag == NET_PACKET_CHAT ? "*** %s: %s" : "*** %s> %s", name, text);
      if (tag == NET_PACKET_CHAT)
        AddChatLine(name, text);
      else
        AddPrivateMessage(name, text);
      return;
    case NET_PACKET_GAME_MESSAGE:
      if (!IsValidGameMessagePacket(size, packet)) {
        InvalidPacket("game message");
        return;
      }
      // The level is tested first so that the message's name is looked up only when the line will
      // be printed.
      if (NetLogLevelPasses(3))
        NetLogPrintf(NET_LOG_CLIENT, 3, "%s: Network message %s. Executing...", m_szName.Get(),
                     GameNetMessageName(packet[1]).Get());
      if (!ClientDispatchMessage(packet, size)) {
        NetLogPrintf(NET_LOG_CLIENT, 0, "%s: Failed to execute network message", m_szName.Get());
        CountReceiveError();
      }
      return;
    case NET_PACKET_CHARACTER_REPLICATE:
    case NET_PACKET_ITEM_REPLICATE:
      HandleReplicate(packet, size);
      return;
    case NET_PACKET_RAW_DATA:
      if (size < 2) {
        InvalidPacket("raw data");
        return;
      }
      // The tag byte is not stored: a packet of 200 bytes appends 199. That is also why a packet
      // needs at least 2 bytes.
      if (!RawDataAppend(&m_RawData, packet + 1, size - 1, kRawDataLimit)) {
        NetLogPrintf(NET_LOG_CLIENT, 0, "%s: Raw data of %i bytes does not fit", m_szName.Get(), size - 1);
        CountReceiveError();
      }
      return;
    default:
      NetLogPrintf(NET_LOG_CLIENT, 0, "%s: Received invalid packet TAG=%i", m_szName.Get(), tag);
      CountReceiveError();
  }
}

// The answer's text carries the challenge. Depending on the mode, the client is logged in at once
// or must first answer it through BeginAuth.
void GameClient_c::HandleLoginAnswer(const uint8_t* packet, int32_t size) {
  if (!IsValidLoginPacket(size, packet)) {
    InvalidPacket("login answer");
    return;
  }
  char text[kNetPacketTextSize];
  LoginPacketText(packet, size, text);
  NetLogPrintf(NET_LOG_CLIENT, 1, "%s: Received login answer packet: '%s', version=%d", m_szName.Get(), text,
               packet[1]);
  if (packet[1] != kNetLoginVersion) {
    NetLogPrintf(NET_LOG_CLIENT, 0, "%s: Received unknown login packet version %d", m_szName.Get(),
                 packet[1]);
    EndConnection();
    return;
  }
  // The result is not tested here; Answer refuses to go on with an invalid digest.
  m_ChallengeDigest.SetFromText(text);
  if (m_iChallengeMode == GAME_CHALLENGE_NONE) {
    m_iConnectionState = GAME_CLIENT_LOGGED_IN;
    m_RawData.Empty();
    return;
  }
  m_iConnectionState = GAME_CLIENT_ANSWERING;
  // On success BeginAuth itself moves the state on to logged in, so only the failure is left to
  // handle.
  if (!BeginAuth()) EndConnection();
}

// Hands the bytes after the tag to the reader that the tag selects. The inventory hook runs after
// a failed apply as well, even if that failure was the one that ended the connection.
void GameClient_c::HandleReplicate(const uint8_t* packet, int32_t size) {
  const bool characters = packet[0] == NET_PACKET_CHARACTER_REPLICATE;
  if (size < 2) {
    InvalidPacket(characters ? "character replicate" : "item replicate");
    return;
  }
  NetLogPrintf(NET_LOG_REPLICATE_CLIENT, 3,
               characters ? "%s: Applying character replicate" : "%s: Applying item replicate",
               m_szName.Get());
  bool applied;
  if (characters) {
    ClientReplicateChar_c reader(packet + 1, size - 1);
    applied = ClientReplicateChar_c::Apply(&reader);
  } else {
    ClientReplicateItem_c reader(packet + 1, size - 1);
    applied = ClientReplicateItem_c::Apply(&reader);
  }
  if (!applied) {
    NetLogPrintf(NET_LOG_REPLICATE_CLIENT, 0, "%s: Failed to apply replicate packet", m_szName.Get());
    CountReceiveError();
  }
  if (g_GameClientHooks.m_pfnRefreshInventory) g_GameClientHooks.m_pfnRefreshInventory();
}

// The error that reaches the limit closes the connection: with a limit of 3, two are tolerated and
// the third ends it. Failures to pack or send the client's own data count here too. An idle client
// counts nothing, so a closed connection is not ended twice.
void GameClient_c::CountReceiveError() {
  if (m_iConnectionState == GAME_CLIENT_IDLE) return;
  if (++m_iErrorCount < kGameClientMaxErrors) return;
  NetLogPrintf(NET_LOG_CLIENT, 0, "%s: Too many errors in received data, disconnected from game",
               m_szName.Get());
  EndConnection();
}

// A logged in client says goodbye and stays connected until the other side's logout, a dropped
// link or the deadline ends it in the pump. From any other active state the link is cut at once,
// so a second call while logging out does not wait. False means that there was nothing to log out
// of.
bool GameClient_c::Logout() {
  if (!g_pNetClient) {
    NetLogPrintf(NET_LOG_CLIENT, 0, "%s: Network system is down", m_szName.Get());
    return false;
  }
  if (m_iConnectionState == GAME_CLIENT_IDLE) return false;
  if (m_iConnectionState == GAME_CLIENT_LOGGED_IN) {
    NetLogPrintf(NET_LOG_CLIENT, 1, "%s: Sending logout packet", m_szName.Get());
    const uint8_t logout[2] = {NET_PACKET_LOGOUT, 1};
    g_pNetClient->Send(logout, sizeof(logout), true);
    // Pushes the packet out now instead of leaving it to the next pump.
    g_pNetClient->Flush();
    m_dDeadline = TimeGetSeconds() + kNetClientLogoutTimeout;
    m_iConnectionState = GAME_CLIENT_LOGGING_OUT;
    return true;
  }
  g_pNetClient->Disconnect();
  m_iConnectionState = GAME_CLIENT_IDLE;
  return true;
}

// The record starts with its 32 bit message id, which the failure path reads to name the message.
// A record that cannot be packed is not sent and counts as an error.
void GameClient_c::SendMessage(const void* record) {
  if (!g_pNetClient || m_iConnectionState != GAME_CLIENT_LOGGED_IN) return;
  uint8_t packet[kNetMaxPacketSize];
  GameNetBuffer_t buffer = GameNetWriteBuffer(NET_LOG_CLIENT, packet, kNetMaxPacketSize);
  if (!GameNetPackMessage(record, &buffer)) {
    uint32_t id;
    std::memcpy(&id, record, sizeof(id));
    NetLogPrintf(NET_LOG_CLIENT, 0, "%s: Unable to pack message %s.", m_szName.Get(),
                 GameNetMessageName(static_cast<int32_t>(id)).Get());
    CountReceiveError();
    return;
  }
  // Sending directly is allowed only with an empty queue, or this message would overtake older
  // ones. The queued form passes tag 0 because the packed bytes go out as they are.
  if (m_Output.IsEmpty() && g_pNetClient->CanSend(buffer.m_iPosition))
    g_pNetClient->Send(packet, buffer.m_iPosition, true);
  else
    QueueOutput(0, packet, buffer.m_iPosition);
}

// Sends a replicate piece by piece, each behind its own tag byte. Pieces of a full replicate wait
// in the queue when they cannot go out, while the others are sent directly, past any queued
// output, and are never queued.
void GameClient_c::SendReplicate(GameReplicate_c* replicate) {
  if (!g_pNetClient || m_iConnectionState != GAME_CLIENT_LOGGED_IN) return;
  const uint8_t tag = replicate->GetPacketTag();
  const bool required = replicate->IsFull();
  const bool sent =
      replicate->SendPieces(m_szName, NET_LOG_REPLICATE_CLIENT, [&](const uint8_t* piece, int32_t length) {
        if (!required) {
          g_pNetClient->SendTwoParts(&tag, 1, piece, length, false);
        } else if (m_Output.IsEmpty() && g_pNetClient->CanSend(length + 1)) {
          g_pNetClient->SendTwoParts(&tag, 1, piece, length, true);
        } else {
          QueueOutput(tag, piece, length);
        }
        NetLogPrintf(NET_LOG_REPLICATE_CLIENT, 3, "%s: Replicate packet is sent, size = %i bytes",
                     m_szName.Get(), length);
        // A queued piece counts as sent, so a false result can only come from SendPieces itself.
        return true;
      });
  if (!sent) CountReceiveError();
}

// Also true when the network client is gone but no pump has yet set the state to idle.
bool GameClient_c::IsIdle() const { return !g_pNetClient || m_iConnectionState == GAME_CLIENT_IDLE; }

// A negative entry in m_aiTeamGroups marks a team without a group, so group 0 is a real claim. If
// team 2 holds -1, claiming it with group 5 stores 5, and a second claim for team 2 is refused.
bool GameClient_c::ClaimTeamSlot(int32_t team, int32_t group) {
  if (team < 0 || team >= kGameClientTeams || m_aiTeamGroups[team] >= 0) return false;
  // The entry is written only after the pool has given a slot, so a failed take leaves the team
  // unclaimed.
  TeamSlot_t* slot = m_TeamPool.IndexPoolTake(group);
  if (!slot) return false;
  *slot = TeamSlot_t{0, 0};
  m_aiTeamGroups[team] = group;
  return true;
}
