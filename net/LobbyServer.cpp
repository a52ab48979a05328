// LobbyServer.cpp -- the lobby's step and login, its packets, the single-play game start, the game
// search and lists of the multi-game lobby, and handing a client to a game server.
#include "net/LobbyServer.h"

#include <cstdio>
#include <cstring>

#include "core/Clock.h"
#include "core/LinkList.h"
#include "net/GameNetLobbyMessages.h"
#include "net/GameServer.h"
#include "net/GameServerChat.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "net/NetLog.h"
#include "net/NetPacket.h"
#include "net/NetPathNames.h"
#include "net/ProfileList.h"
#include "net/ServerList.h"

namespace {
// Runs the lobby a client meets first: it takes new connections, carries them through login,
// answers lobby messages and starts or finds games. Step drives it. A polled connection takes a
// free record, LoginStep feeds that record one packet at a time until AcceptLogin or
// HandleLoginAnswer decides, and the receive loop follows. Client records are the shared state,
// and a record's m_iState says which of these paths may touch it. Starting a single-play game
// moves the connection out of the lobby's record into the game server's. Lists of games go out in
// pieces through send states, as the client's queue has room.
const char* (*g_pfnPlayerName)() = nullptr;

// The link in the one list of links, which the game's start is checked against.
namespace {
const Link_c kLinks[] = {
    LINK_ENTRY_LEFT_EMPTY(
        g_pfnPlayerName, "the lobby takes the login record's name until the player profiles name the player"),
};
}  // namespace
}  // namespace

void LobbySetPlayerNameHook(const char* (*hook)()) { g_pfnPlayerName = hook; }

// The hook is asked at each call, so a hook set later affects the next game and not one already
// started.
String32_c LobbyPlayerName(const ServerClient_t& record) {
  return g_pfnPlayerName ? String32_c(g_pfnPlayerName()) : String32_c(record.m_szName.Get());
}

// The base is constructed before m_ClientRecord, so it is handed the address of a record that is
// not built yet. The name is shared by each kind of lobby, and StartGame passes it on to the game
// server.
LobbyServer_c::LobbyServer_c() : CommonServer_c("singleplayerserver", -1, &m_ClientRecord) {}

void LobbyServer_c::Step() {
  if (g_pNetServer) {
    // Drains every waiting connection in one step; a negative handle from Poll ends the loop.
    for (int32_t connection; (connection = g_pNetServer->Poll(m_iListenHandle)) >= 0;) {
      int32_t slot = 0;
      while (slot < m_iSlotCount && m_pClients[slot].m_iState != SERVER_CLIENT_FREE) ++slot;
      if (slot == m_iSlotCount) {
        NetLogPrintf(NET_LOG_SERVER, 0, "%s: No free slot for new client ID=%i", GetName(), connection);
        // Without a free record nothing would track the connection, so it is closed here and the
        // polling goes on with the next one.
        g_pNetServer->Close(connection);
        continue;
      }
      ServerClient_t* record = &m_pClients[slot];
      // The reset comes before the fields are filled, since it would wipe a deadline or connection
      // set earlier. NewConnection runs last, when a derived lobby can drop what it kept for the
      // slot's former client.
      ResetClientRecord(record);
      record->m_dLoginDeadline = TimeGetSeconds() + kNetServerLoginTimeout;
      record->m_iState = SERVER_CLIENT_LOGGING_IN;
      record->m_iConnection = connection;
      NewConnection(slot);
      NetLogPrintf(NET_LOG_SERVER, 2, "%s: New client ID=%i (%i) is logging in", GetName(), slot, connection);
    }
  }
  for (int32_t slot = 0; slot < m_iSlotCount; ++slot)
    if (m_pClients[slot].m_iState == SERVER_CLIENT_LOGGING_IN) LoginStep(slot);
  ReceiveLoop();
}

// Handles at most one packet per step for a client that is logging in. The order of checks
// matters: logout first, then the answers of a derived lobby, then the login packet itself, and
// whatever is left counts as a bad packet.
void LobbyServer_c::LoginStep(int32_t slot) {
  if (!g_pNetServer) return;
  ServerClient_t* record = &m_pClients[slot];
  uint8_t packet[kNetMaxPacketSize];
  const int32_t length = g_pNetServer->Receive(record->m_iConnection, packet, kNetMaxPacketSize);
  if (length <= 0) {
    if (TimeGetSeconds() >= record->m_dLoginDeadline) LogoutClient(slot);
    return;
  }
  // Any logout packet ends the login; the common handler logs it (and counts an ill-formed one).
  if (HandleLogoutPacket(slot, packet, length)) {
    LogoutClient(slot);
    return;
  }
  if (HandleLoginAnswer(slot, packet, length)) return;
  if (packet[0] == NET_PACKET_LOGIN && IsValidLoginPacket(length, packet)) {
    char name[kNetPacketTextSize];
    LoginPacketText(packet, length, name);
    // The name is stored before AcceptLogin runs because the local-network lobby later checks the
    // challenge's answer against the account of this name.
    record->m_szName = name;
    g_pNetServer->SetPeerName(record->m_iConnection, record);
    const int32_t version = packet[1];
    NetLogPrintf(NET_LOG_SERVER, 2, "%s: Login packet version %d received from client ID=%d '%s'", GetName(),
                 version, slot, name);
    bool accepted = false;
    if (version == kNetLoginVersion)
      accepted = AcceptLogin(slot);
    else
      NetLogPrintf(NET_LOG_SERVER, 0, "%s: Unknown login packet version %d received from client ID=%d '%s'",
                   GetName(), version, slot, name);
    // Accepted does not have to mean logged in: after a challenge the record stays in
    // SERVER_CLIENT_LOGGING_IN, and later steps bring the answer back through HandleLoginAnswer.
    if (!accepted) LogoutClient(slot);
    return;
  }
  NetLogPrintf(NET_LOG_SERVER, 0, "%s: Received invalid login packet from client ID=%d", GetName(), slot);
  CountBadPacket(slot);
}

bool LobbyServer_c::HandlePacket(int32_t slot, const uint8_t* packet, int32_t length) {
  // False leaves a packet with another tag to the caller. From here on the result is true even for
  // a malformed or failed message, because the tag makes it the lobby's own.
  if (packet[0] != kGameNetMessageTag) return false;
  const String256_c client = GetClientName(slot);
  // The length is tested first so that packet[1] is not read from a packet of one byte.
  if (length < 2 || packet[1] >= kGameNetMessageIds) {
    NetLogPrintf(NET_LOG_SERVER, 0, "%s: Received invalid lobby message packet from client ID=%i '%s'",
                 GetName(), slot, client.Get());
    CountBadPacket(slot);
    return true;
  }
  NetLogPrintf(NET_LOG_SERVER, 3, "%s: Message '%s' from '%s' received. Executing...", GetName(),
               GameNetMessageName(packet[1]).Get(), client.Get());
  if (!LobbyDispatchMessage(packet, length, slot, this)) {
    NetLogPrintf(NET_LOG_SERVER, 0, "%s: Failed to execute network message from client ID=%i '%s'", GetName(),
                 slot, client.Get());
    CountBadPacket(slot);
  }
  return true;
}

// Single play ------------------------------------------------------------------------------------

bool LobbyServerSingle_c::AcceptLogin(int32_t slot) {
  uint8_t packet[kNetMaxPacketSize];
  const int32_t length = WriteLoginPacket("Welcome", packet);
  SendRaw(slot, packet, length, true);
  m_pClients[slot].m_iState = SERVER_CLIENT_LOGGED_IN;
  return true;
}

// Both records name the same connection until the lobby's is reset, so the copying must come
// before that reset. Fields not copied here keep the reset state in the game server's record.
void RegisterClient(GameServer_c* server, ServerClient_t* lobbyRecord) {
  ServerClient_t& record = server->GetClientRecord();
  ResetClientRecord(&record);
  record.m_szName = lobbyRecord->m_szName;
  record.m_dLoginDeadline = lobbyRecord->m_dLoginDeadline;
  record.m_iConnection = lobbyRecord->m_iConnection;
  record.m_iState = lobbyRecord->m_iState;
  ResetClientRecord(lobbyRecord);
  GameClient_t& client = server->GetGameClient();
  client.m_szName = "";
  client.m_iFlags = GAME_CLIENT_REGISTERED;
}

bool LobbyServerSingle_c::StartGame(int32_t slot, const char* mapName) {
  if (!IsValidSlot(slot) || m_pClients[slot].m_iState != SERVER_CLIENT_LOGGED_IN || !NetIsPlainName(mapName))
    return false;
  // One game at a time: a running game server refuses the start before anything is allocated, and
  // the client stays in the lobby.
  if (AnyGameServer()) return false;
  GameServerSingle_c* server = new GameServerSingle_c(GetName(), 0);
  // Must come before RegisterClient, which resets the lobby record that LobbyPlayerName may read
  // the name from.
  server->m_szPlayerName = LobbyPlayerName(m_pClients[slot]);
  RegisterClient(server, &m_pClients[slot]);
  AddGameServer(server);
  NetLogPrintf(NET_LOG_SERVER, 2, "%s: New client '%s' with ID=%i registered", GetName(),
               server->GetClientName(0).Get(), 0);
  // Starts from a default entry, so the map name is the one setting this game takes from the call.
  // It is in place before the script hook gets the server.
  server->m_Game = GameEntry_t();
  server->m_Game.m_szMapName = mapName;
  if (g_GameServerHooks.m_pfnLoadScriptList) g_GameServerHooks.m_pfnLoadScriptList(server);
  server->SendTeamScores();
  NetLogPrintf(NET_LOG_SERVER, 1, "%s: Started game for client '%s' with ID=%i", GetName(),
               server->GetClientName(0).Get(), 0);
  server->BuildParty(server->m_szPlayerName.Get());
  server->SendStartMap(mapName);
  // The client already belongs to the game server here, so false reports a party without members,
  // not a client kept in the lobby.
  return server->GetGameClient().m_Party.Count() > 0;
}

// Several games ----------------------------------------------------------------------------------

namespace {
// The game's entry as the lists show it.
GameInfo_t EntryOf(GameServer_c* server) {
  // Zeroed first, and snprintf cuts a long name to the field and still terminates it.
  GameInfo_t entry = {};
  std::snprintf(entry.m_szGameName, sizeof(entry.m_szGameName), "%s", server->GetName());
  std::snprintf(entry.m_szMapName, sizeof(entry.m_szMapName), "%s", server->m_Game.m_szMapName.Get());
  entry.m_iDifficulty = server->m_Game.m_iDifficulty;
  entry.m_iPlayerSetting = server->m_Game.m_iPlayerSetting;
  entry.m_iLevelSetting = server->m_Game.m_iLevelSetting;
  entry.m_dTimeLimit = server->m_Game.m_dTimeLimit;
  return entry;
}

// NET_MSG_GAMES_DATA per game while the client's queue has room, then the end of the list.
class SendListGames_c : public GameDataSendState_c {
 public:
  bool Continue(int32_t slot, CommonServer_c* server) override {
    // Room for a full packet is required before each message, the end marker included. With two
    // games three messages go out; if the queue fills after the first, true is returned and the
    // next call resumes at m_iCursor 1.
    while (server->CanSendToClient(slot, kNetMaxPacketSize)) {
      NetMsgGamesData_t message = {};
      message.m_uId = NET_MSG_GAMES_DATA;
      if (m_iCursor >= m_Games.Count()) {
        // A time limit of -1 in an otherwise empty entry marks the end of the list, so an empty
        // list is still answered.
        message.m_Entry.m_dTimeLimit = -1.0;
        server->SendMessageToClient(&message, slot);
        return false;
      }
      message.m_Entry = m_Games[m_iCursor++];
      server->SendMessageToClient(&message, slot);
    }
    return true;
  }

  // Copies of the entries, taken when the list was asked for, so a game that ends during the
  // sending leaves no dangling pointer.
  GrowArray_T<GameInfo_t, 1> m_Games;
  int32_t m_iCursor = 0;
};

class SendListPlayers_c : public GameDataSendState_c {
 public:
  bool Continue(int32_t slot, CommonServer_c* server) override {
    // True asks to be called again later; the one message, zero but for its id, waits for room.
    if (!server->CanSendToClient(slot, kNetMaxPacketSize)) return true;
    NetMsgPlistData_t message = {};
    message.m_uId = NET_MSG_PLIST_DATA;
    server->SendMessageToClient(&message, slot);
    return false;
  }
};
}  // namespace

String256_c LobbyServerMulti_c::FindGame(const GameInfo_t& search) {
  GameServer_c* best = nullptr;
  const int32_t wanted = search.m_iDifficulty;
  for (int32_t id = 0; id < GetGameServerCount(); ++id) {
    auto* candidate = static_cast<GameServer_c*>(GetGameServer(id));
    if (!candidate) continue;
    if (search.m_szMapName[0] && std::strcmp(candidate->m_Game.m_szMapName.Get(), search.m_szMapName) != 0)
      continue;
    if (!best) {
      best = candidate;
      continue;
    }
    const int32_t c = candidate->m_Game.m_iDifficulty, b = best->m_Game.m_iDifficulty;
    // With 2 wanted and games of 3, 1, 4 and 2 in that order, 3 is taken first, 1 replaces it for
    // not being above 2, 4 is passed over, and 2 wins over 1. The strict comparisons keep the
    // earlier of equals.
    if (c > wanted ? b > c : (b > wanted || b < c)) best = candidate;
  }
  return best ? String256_c(best->GetName()) : String256_c();
}

void LobbyServerMulti_c::SendGames(int32_t slot, const char* filter) {
  // The slot's former send state has to be gone before a new one is installed; if it cannot be
  // cleared, no list is built.
  if (!ClearSendState(slot)) return;
  SendListGames_c* sender = new SendListGames_c;
  for (int32_t id = 0; id < GetGameServerCount(); ++id) {
    auto* server = static_cast<GameServer_c*>(GetGameServer(id));
    if (server && (!filter[0] || std::strcmp(server->GetName(), filter) == 0))
      sender->m_Games.Push(EntryOf(server));
  }
  InstallSendState(slot, sender);
}

void LobbyServerMulti_c::SendPlayers(int32_t slot, const char* filter) {
  // The filter is tested first, so an empty one leaves a transfer in progress alone.
  if (filter[0] && ClearSendState(slot)) InstallSendState(slot, new SendListPlayers_c);
}

void LobbyServerSingle_c::SendProfiles(int32_t slot) {
  if (ClearSendState(slot)) InstallSendState(slot, new SendSingleProfiles_c);
}

bool CreateLobbyServer() {
  const int32_t mode = NetworkGetMode();
  if (mode == 1) {
    g_pLobbyServer = new LobbyServerSingle_c;
    return true;
  }
  if (mode != 5) return false;
  // An existing chat registry is kept, so making the lobby again does not replace it.
  if (!g_pGameServerChat) g_pGameServerChat = new GameServerChat_c;
  g_pLobbyServer = new LobbyServerLocalNet_c;
  return true;
}
