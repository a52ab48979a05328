// CommonServer.cpp -- the servers' client records, receive loop, packet handlers and sends.
#include "net/CommonServer.h"

#include <algorithm>
#include <cstring>

#include "core/Profiler.h"
#include "net/GameNetLobbyMessages.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "net/NetLog.h"
#include "net/NetPacket.h"
#include "net/ServerList.h"

namespace {
// The profiler sample of a receive pass.
constexpr int kProfileReceiveLoop = 2;

// Takes null, so the result of GetClient, which is null for an invalid slot, can be passed in
// directly.
bool IsLoggedIn(const ServerClient_t* client) {
  return client && client->m_iState == SERVER_CLIENT_LOGGED_IN;
}

// A chat packet [10][a][b][name][text] built and checked; false when it fails the check.
int32_t BuildChatPacket(const char* name, const char* text, int32_t length, uint8_t* packet) {
  packet[0] = NET_PACKET_CHAT;
  const int32_t size = WriteChatPacket(name, text, length, packet);
  // A size of 0 doubles as the failure result, so callers test the size before they send. The
  // caller's buffer has to hold 3 + 2 * 255 = 513 bytes: the tag, two count bytes and two strings
  // of up to 255.
  return IsValidChatPacket(size, packet) ? size : 0;
}
}  // namespace

// Forgets the connection number without closing the link, so a caller closes the connection first.
// Both owned pointers are nulled after the delete, which makes a second reset of the same record
// harmless.
void ResetClientRecord(ServerClient_t* record) {
  record->m_dLoginDeadline = 0.0;
  record->m_iState = SERVER_CLIENT_FREE;
  record->m_iConnection = -1;
  record->m_iBadPackets = 0;
  record->m_szName = "";
  delete record->m_pSendState;
  record->m_pSendState = nullptr;
  delete record->m_pRawReceiver;
  record->m_pRawReceiver = nullptr;
}

CommonServer_c::CommonServer_c(const char* name, int32_t id, ServerClient_t* clients)
    : m_szName(name ? name : ""), m_iId(id), m_pClients(clients) {
  if (g_pGameServerChat && id >= 0) CreateServerChannel(id);
}

CommonServer_c::~CommonServer_c() {
  if (g_pGameServerChat) RemoveServerChannels(m_iId);
  // Logout is pure virtual and the subclass part is already destroyed here, so the connections are
  // closed directly, with no logout packet and no announcement to other clients.
  for (int32_t slot = 0; slot < m_iSlotCount; ++slot) {
    ServerClient_t* client = &m_pClients[slot];
    if (client->m_iConnection >= 0 && client->m_iConnection < m_iSlotCount && g_pNetServer)
      g_pNetServer->Close(client->m_iConnection);
    ResetClientRecord(client);
  }
}

// Each pass works on a client in a fixed order: dropped link, incoming packets, long reply, then
// overflow or flush. Packet handlers run in the middle and can log the client out, so the state
// and g_pNetServer are tested again after them.
void CommonServer_c::ReceiveLoop() {
  ProfileBegin(PROFILER_CURRENT_SECTION, kProfileReceiveLoop);
  for (int32_t slot = 0; slot < m_iSlotCount && g_pNetServer; ++slot) {
    ServerClient_t* client = &m_pClients[slot];
    if (client->m_iState == SERVER_CLIENT_FREE) continue;
    // Comes before the logged-in test, so a client that is still logging in is also freed when its
    // link drops.
    if (!g_pNetServer->IsConnected(client->m_iConnection)) {
      NetLogPrintf(NET_LOG_SERVER, 2, "%s: Client ID=%i (%i) connection dropped", m_szName.Get(), slot,
                   client->m_iConnection);
      Logout(slot);
      continue;
    }
    if (client->m_iState != SERVER_CLIENT_LOGGED_IN) continue;
    ReadClient(slot);
    // A logout packet or a handler may have freed the record during ReadClient. Its connection
    // would then be -1 and must not reach the calls below.
    if (client->m_iState != SERVER_CLIENT_LOGGED_IN || !g_pNetServer) continue;
    // Continue runs only when a packet of the largest size fits. Without that room the send state
    // stays installed and is tried again in the next pass; it is deleted once Continue returns
    // false.
    if (client->m_pSendState && g_pNetServer->CanSend(client->m_iConnection, kNetMaxPacketSize) &&
        !client->m_pSendState->Continue(slot, this)) {
      delete client->m_pSendState;
      client->m_pSendState = nullptr;
    }
    if (g_pNetServer->HasOverflowed(client->m_iConnection)) {
      NetLogPrintf(NET_LOG_SERVER, 2, "%s: Client ID=%i (%i) overflow of output queue", m_szName.Get(), slot,
                   client->m_iConnection);
      // Leaving the logged-in state first makes LogoutClient take its other branch, so no logout
      // packet is added to a queue that has already overflowed.
      client->m_iState = SERVER_CLIENT_OVERFLOWED;
      Logout(slot);
    } else {
      g_pNetServer->Flush(client->m_iConnection);
    }
  }
  ProfileEnd(PROFILER_CURRENT_SECTION);
}

// Routes packets until the link has none left, the output queue lacks room or the client is no
// longer logged in. The state is part of the loop condition because a handled packet may end the
// login.
void CommonServer_c::ReadClient(int32_t slot) {
  ServerClient_t* client = &m_pClients[slot];
  uint8_t packet[kNetMaxPacketSize];
  while (client->m_iState == SERVER_CLIENT_LOGGED_IN && g_pNetServer) {
    // A handler may answer with a packet of the largest size, so the room is tested before each
    // read. Packets not read now are left for a later pass.
    if (!g_pNetServer->CanSend(client->m_iConnection, kNetMaxPacketSize)) return;
    const int32_t length = g_pNetServer->Receive(client->m_iConnection, packet, kNetMaxPacketSize);
    if (length < 1) return;
    // True for a malformed logout packet too, so that also logs the client out. The continue
    // returns to the loop condition, which then sees the changed state.
    if (HandleLogoutPacket(slot, packet, length)) {
      Logout(slot);
      continue;
    }
    // The first handler that knows the tag ends the chain. A handler returns true for a bad packet
    // of its own tag as well, since it has already logged and counted it; false would let it be
    // counted again below.
    if (HandleChatPacket(slot, packet, length) || HandleRawPacket(slot, packet, length) ||
        HandlePacket(slot, packet, length))
      continue;
    NetLogPrintf(NET_LOG_SERVER, 0, "%s: Received invalid packet TAG=%i from client ID=%i '%s'",
                 m_szName.Get(), packet[0], slot, client->m_szName.Get());
    CountBadPacket(slot);
  }
}

bool CommonServer_c::HandleLogoutPacket(int32_t slot, const uint8_t* packet, int32_t length) {
  if (packet[0] != NET_PACKET_LOGOUT) return false;
  const char* name = m_pClients[slot].m_szName;
  if (IsValidLogoutPacket(length)) {
    NetLogPrintf(NET_LOG_SERVER, 1, "%s: Logout packet was received from client ID=%i '%s'", m_szName.Get(),
                 slot, name);
  } else {
    NetLogPrintf(NET_LOG_SERVER, 0, "%s: Received invalid LOGOUT packet from client ID=%i '%s'",
                 m_szName.Get(), slot, name);
    CountBadPacket(slot);
  }
  return true;
}

bool CommonServer_c::HandleRawPacket(int32_t slot, const uint8_t* packet, int32_t length) {
  if (packet[0] != NET_PACKET_RAW_DATA) return false;
  GameDataRecvState_c* receiver = m_pClients[slot].m_pRawReceiver;
  // A packet with nothing after the tag, a client without a receiver and bytes the receiver
  // refuses all end in the same log line and one bad packet.
  if (length > 1 && receiver && receiver->RawInput(packet + 1, length - 1)) return true;
  NetLogPrintf(NET_LOG_CLIENT, 0, "%s: Received invalid raw data packet from client ID=%i '%s'",
               m_szName.Get(), slot, m_pClients[slot].m_szName.Get());
  CountBadPacket(slot);
  return true;
}

bool CommonServer_c::HandleChatPacket(int32_t slot, const uint8_t* packet, int32_t length) {
  // Indexed by the tag minus NET_PACKET_CHAT, so the texts must stay in the order of the tag
  // values. The range test below keeps the index inside the array.
  static const char* const kInvalid[] = {
      "%s: Received invalid chat message packet from client ID=%i '%s'",
      "%s: Received invalid join chat packet from client ID=%i '%s'",
      "%s: Received invalid part chat packet from client ID=%i '%s'",
      "%s: Received invalid private message packet from client ID=%i '%s'",
  };
  const uint8_t tag = packet[0];
  if (tag < NET_PACKET_CHAT || tag > NET_PACKET_PRIVATE_MESSAGE) return false;
  const ServerClient_t* sender = &m_pClients[slot];
  const bool twoStrings = tag == NET_PACKET_CHAT || tag == NET_PACKET_PRIVATE_MESSAGE;
  // Chat and private messages carry a name and a text, join and part a name alone, so each pair
  // has its own check. It must pass before any count byte is used for copying.
  if (twoStrings ? !IsValidChatPacket(length, packet) : !IsValidChatNamePacket(length, packet)) {
    NetLogPrintf(NET_LOG_SERVER, 0, kInvalid[tag - NET_PACKET_CHAT], m_szName.Get(), slot,
                 sender->m_szName.Get());
    CountBadPacket(slot);
    return true;
  }
  char name[kNetPacketTextSize];
  if (!twoStrings) {
    // [tag][n][name]: the name is the text of a one-string packet.
    const int32_t n = packet[1];
    std::memcpy(name, packet + 2, static_cast<size_t>(n));
    name[n] = '\0';
    // An empty name or this server's own name is accepted and ignored; it does not count as a bad
    // packet.
    if (name[0] == '\0' || std::strcmp(name, m_szName) == 0) return true;
    if (tag == NET_PACKET_JOIN_CHAT)
      JoinChannel(slot, name, m_iId);
    else
      PartChannel(m_iId, slot, name);
    return true;
  }
  char text[kNetPacketTextSize];
  ChatPacketName(packet, length, name);
  ChatPacketText(packet, length, text);
  if (tag == NET_PACKET_PRIVATE_MESSAGE) {
    if (name[0] == '\0' || text[0] == '\0' || std::strcmp(name, sender->m_szName) == 0) return true;
    uint8_t reply[3 + 2 * 255];
    reply[0] = NET_PACKET_PRIVATE_MESSAGE;
    // The packet that came in names the recipient. The one sent on carries the sender's name in
    // that place, so the recipient can tell who wrote.
    const int32_t size =
        WriteChatPacket(sender->m_szName, text, static_cast<int32_t>(std::strlen(text)), reply);
    for (int32_t other = 0; other < m_iSlotCount; ++other) {
      // The first logged-in client of that name gets the message. When none matches, the message
      // is dropped and the sender gets no answer.
      if (IsLoggedIn(&m_pClients[other]) && std::strcmp(m_pClients[other].m_szName, name) == 0) {
        SendRaw(other, reply, size, true);
        break;
      }
    }
    return true;
  }
  // Sender Ann and text hello give the line "<Ann> hello".
  String256_c line("<");
  line.Append(sender->m_szName);
  line.Append("> ");
  line.Append(text);
  const int32_t lineLength = static_cast<int32_t>(std::strlen(line));
  // The name selects the target: empty means this server's other clients, a game server's name
  // means that server's clients, and any other name is taken as a named channel.
  if (name[0] == '\0') {
    BroadcastChatLine(this, line, lineLength, slot);
    SayInServerChannel(m_iId, line, lineLength);
  } else if (CommonServer_c* target = FindGameServerByName(name)) {
    // Slots are numbered per server, so the sender's slot number could leave out an unrelated
    // client there; -1 leaves out nobody.
    BroadcastChatLine(target, line, lineLength, -1);
    SayInServerChannel(target->GetId(), line, lineLength);
  } else {
    SayInNamedChannel(m_iId, slot, name, line, lineLength);
  }
  return true;
}

bool CommonServer_c::LogoutClient(int32_t slot) {
  if (!IsValidSlot(slot) || m_pClients[slot].m_iState == SERVER_CLIENT_FREE) return false;
  ServerClient_t* client = &m_pClients[slot];
  const String256_c name = client->m_szName;
  if (client->m_iState == SERVER_CLIENT_LOGGED_IN) {
    const uint8_t logout[2] = {NET_PACKET_LOGOUT, 1};
    // Has to go out before Close and before the reset, because SendRaw ignores a free record.
    SendRaw(slot, logout, sizeof(logout), true);
    if (g_pGameServerChat) {
      LeaveAllChannels(m_iId, slot);
      g_pGameServerChat->Printf("[%s] was logged out from [%s]", name.Get(), m_szName.Get());
    }
  } else if (g_pGameServerChat) {
    g_pGameServerChat->Printf("[%s] was disconnected from [%s]", name.Get(), m_szName.Get());
  }
  // Reads the name from the record, so it must come before ResetClientRecord; afterwards the line
  // would say "[not connected client]". Close below needs the connection number for the same
  // reason.
  AnnounceDisconnect(this, slot);
  if (g_pNetServer) g_pNetServer->Close(client->m_iConnection);
  NetLogPrintf(NET_LOG_SERVER, 2, "%s: Client ID=%i '%s' is logged out", m_szName.Get(), slot, name.Get());
  ResetClientRecord(client);
  return true;
}

String256_c CommonServer_c::GetClientName(int32_t slot) const {
  if (!IsValidSlot(slot)) return String256_c("<invalid client number>");
  if (m_pClients[slot].m_iState == SERVER_CLIENT_FREE) return String256_c("[not connected client]");
  return m_pClients[slot].m_szName;
}

// The result also tells the chat list functions whether the slot has a logged-in client, before
// they allocate a new sender.
bool CommonServer_c::ClearSendState(int32_t slot) {
  ServerClient_t* client = GetClient(slot);
  if (!IsLoggedIn(client)) return false;
  delete client->m_pSendState;
  client->m_pSendState = nullptr;
  return true;
}

// Takes ownership of the sender in every case, so the caller must not delete it, nor use it after
// the call unless it knows the client is logged in.
void CommonServer_c::InstallSendState(int32_t slot, GameDataSendState_c* sender) {
  ServerClient_t* client = GetClient(slot);
  if (!IsLoggedIn(client)) {
    delete sender;
    return;
  }
  // Installing the same sender again must not delete the object that is about to be stored.
  if (client->m_pSendState != sender) delete client->m_pSendState;
  client->m_pSendState = sender;
}

void CommonServer_c::CountBadPacket(int32_t slot) {
  ServerClient_t* client = GetClient(slot);
  if (client && client->m_iState != SERVER_CLIENT_FREE) ++client->m_iBadPackets;
}

// Does nothing for an invalid slot, a free record or a missing link, so callers need no test of
// their own. A client that is still logging in can be sent to.
void CommonServer_c::SendRaw(int32_t slot, const void* bytes, int32_t length, bool required) {
  const ServerClient_t* client = GetClient(slot);
  if (g_pNetServer && client && client->m_iState != SERVER_CLIENT_FREE)
    g_pNetServer->Send(client->m_iConnection, bytes, length, required);
}

void CommonServer_c::SendRawTwoParts(int32_t slot, uint8_t leading, const void* block, int32_t length,
                                     bool required) {
  const ServerClient_t* client = GetClient(slot);
  if (g_pNetServer && client && client->m_iState != SERVER_CLIENT_FREE)
    g_pNetServer->SendTwoParts(client->m_iConnection, &leading, 1, block, length, required);
}

// The record must start with its 32-bit message id. Packing uses a local buffer, and nothing is
// sent when it fails.
void CommonServer_c::SendMessageToClient(const void* record, int32_t slot) {
  uint8_t packet[kNetMaxPacketSize];
  GameNetBuffer_t buffer = GameNetWriteBuffer(NET_LOG_SERVER, packet, kNetMaxPacketSize);
  if (GameNetPackMessage(record, &buffer)) {
    SendRaw(slot, packet, buffer.m_iPosition, true);
    return;
  }
  // The record's type is unknown here, so the id is copied out bytewise to name the message in the
  // log.
  uint32_t id;
  std::memcpy(&id, record, sizeof(id));
  NetLogPrintf(NET_LOG_SERVER, 0, "%s: Unable to pack network message %s.", m_szName.Get(),
               GameNetMessageName(static_cast<int32_t>(id)).Get());
  CountBadPacket(slot);
}

bool CommonServer_c::CanSendToClient(int32_t slot, int32_t length) const {
  const ServerClient_t* client = GetClient(slot);
  return g_pNetServer && client && client->m_iState != SERVER_CLIENT_FREE &&
         g_pNetServer->CanSend(client->m_iConnection, length);
}

void CommonServer_c::ListConnectedClients() const {
  for (int32_t slot = 0; slot < m_iSlotCount; ++slot)
    if (IsLoggedIn(&m_pClients[slot]))
      NetLogPrintf(NET_LOG_SERVER, 2, "%s: Connected client: '%s'", m_szName.Get(),
                   m_pClients[slot].m_szName.Get());
}

void BroadcastChatLine(CommonServer_c* server, const char* text, int32_t length, int32_t exceptSlot) {
  uint8_t packet[3 + 2 * 255];
  // The packet is the same for every receiver, so it is built once, and a line that fails the
  // check reaches nobody.
  const int32_t size = BuildChatPacket(nullptr, text, length, packet);
  if (!server || size == 0) return;
  for (int32_t slot = 0; slot < server->GetSlotCount(); ++slot)
    if (slot != exceptSlot && IsLoggedIn(server->GetClient(slot))) server->SendRaw(slot, packet, size, true);
}

void SendChatToLobbyClient(const char* channelName, int32_t slot, const char* text, int32_t length) {
  if (!g_pLobbyServer || !IsLoggedIn(g_pLobbyServer->GetClient(slot))) return;
  if (channelName && std::strcmp(channelName, g_pLobbyServer->GetName()) == 0) channelName = nullptr;
  uint8_t packet[3 + 2 * 255];
  const int32_t size = BuildChatPacket(channelName, text, length, packet);
  if (size > 0) g_pLobbyServer->SendRaw(slot, packet, size, true);
}

void AnnounceDisconnect(CommonServer_c* server, int32_t slot) {
  String256_c line("Client '");
  line.Append(server->GetClientName(slot));
  line.Append("' disconnected from server");
  BroadcastChatLine(server, line, static_cast<int32_t>(std::strlen(line)), slot);
}

// The cursor remembers the position between passes. With the names a and b and room for one
// packet, the first call sends a and returns true; a later one sends b and then an empty name, and
// returns false.
bool SendChatNameList_c::Continue(int32_t slot, CommonServer_c* server) {
  if (!g_pNetServer || !server->GetClient(slot) || server->GetClient(slot)->m_iState == SERVER_CLIENT_FREE)
    return true;
  while (server->CanSendToClient(slot, kNetMaxPacketSize)) {
    NetMsgText_t reply = {static_cast<uint32_t>(m_iMessageId), {}};
    if (m_iCursor >= m_Names.Count()) {
      server->SendMessageToClient(&reply, slot);
      return false;
    }
    // Copies the full size of the field, not the length of the string, so each stored name needs a
    // buffer at least that large.
    std::memcpy(reply.m_szText, m_Names[m_iCursor++].Get(), sizeof(reply.m_szText));
    server->SendMessageToClient(&reply, slot);
  }
  return true;
}

SendChatChannelList_c::SendChatChannelList_c() : SendChatNameList_c(NET_MSG_CHATS_DATA) {}
SendChatClientsList_c::SendChatClientsList_c() : SendChatNameList_c(NET_MSG_CHAT_CLIENT_DATA) {}

void SendChatChannelsTo(CommonServer_c* server, int32_t slot) {
  // Drops an unfinished list before the new one is made, so a repeated request starts again from
  // the first name.
  if (!server->ClearSendState(slot)) return;
  SendChatChannelList_c* sender = new SendChatChannelList_c;
  // The names are collected once, here; channels made or removed while the reply is being sent do
  // not change it. ReceiveLoop sends the pieces.
  ChannelNames(&sender->m_Names);
  server->InstallSendState(slot, sender);
}

void SendChatClientsTo(CommonServer_c* server, int32_t slot, const char* channelName) {
  if (!channelName || channelName[0] == '\0' || !server->ClearSendState(slot)) return;
  SendChatClientsList_c* sender = new SendChatClientsList_c;
  MemberNames(&sender->m_Names, channelName);
  server->InstallSendState(slot, sender);
}
