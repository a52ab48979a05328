// LobbyMessages.cpp -- the lobby's handlers: running, joining, starting and loading games, the
// profile requests, the game search and the game, player and chat lists.
#include <cstdio>

#include "net/GameNetLobbyMessages.h"
#include "core/LinkList.h"
#include "net/LobbyServer.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "net/NetLog.h"
#include "net/NetPacket.h"

namespace {
// Turns lobby packets into calls on LobbyServer_c. LobbyRegisterMessageHandlers makes one handler
// for each message id; when a packet arrives, Execute casts its record to the handler's type and
// passes it to Run. The handlers have no fields of their own, so what lasts between packets lives
// in the server, apart from the quick-save hook below, which is set from outside. Several refused
// requests end in a log line and a counted bad packet.
bool (*g_pfnNewestQuickSave)(String256_c* saveName) = nullptr;

// The link in the one list of links, which the game's start is checked against.
namespace {
const Link_c kLinks[] = {
    LINK_ENTRY(g_pfnNewestQuickSave),
};
}  // namespace

// Record_t must be the structure that belongs to the message id given to the constructor. Nothing
// checks the pair, and a wrong one would make Run read the record with the wrong layout.
template <typename Record_t>
class LobbyHandler_c : public LobbyMessage_c {
 public:
  using LobbyMessage_c::LobbyMessage_c;
  void Execute(void* record, int32_t slot, LobbyServer_c* server) override {
    Run(*static_cast<Record_t*>(record), slot, server);
  }

 protected:
  virtual void Run(Record_t& record, int32_t slot, LobbyServer_c* server) = 0;
  // The handler's failure line and a bad packet.
  static void Fail(int32_t slot, LobbyServer_c* server, const char* format, const char* a,
                   const char* b = "") {
    // Room for the server's name and both texts whole, each at most 255 characters.
    char text[1024];
    // The format always receives three texts: the server's name, a and b. One with only two
    // places, as for a failed load, leaves the empty b unused.
    std::snprintf(text, sizeof(text), format, server->GetName(), a, b);
    // The finished text goes through "%s", so a percent sign in a name sent by the client is not
    // taken for a format.
    NetLogPrintf(NET_LOG_SERVER, 0, "%s", text);
    server->CountBadPacket(slot);
  }
};

class GameRun_c : public LobbyHandler_c<NetMsgGameRun_t> {
 public:
  GameRun_c() : LobbyHandler_c(NET_MSG_GAME_RUN) {}
  void Run(NetMsgGameRun_t& r, int32_t slot, LobbyServer_c* server) override {
    // Starts zeroed, so the fields the request does not carry are 0 when CreateGame reads the
    // entry.
    GameInfo_t entry = {};
    // The copy is cut to the size of the field and is always terminated, whatever the length of
    // the client's text.
    std::snprintf(entry.m_szGameName, sizeof(entry.m_szGameName), "%s", r.m_szGameName);
    std::snprintf(entry.m_szMapName, sizeof(entry.m_szMapName), "%s", r.m_szMapName);
    entry.m_iDifficulty = r.m_iDifficulty;
    entry.m_iPlayerSetting = r.m_iPlayerSetting;
    entry.m_iLevelSetting = r.m_iLevelSetting;
    entry.m_dTimeLimit = r.m_dTimeLimit;
    // The password travels beside the entry and is not put into it.
    if (!server->CreateGame(slot, entry, r.m_Password))
      Fail(slot, server, "%s: Unable to run game '%s' for player '%s'", r.m_szGameName,
           server->GetClientName(slot).Get());
  }
};

class GameJoin_c : public LobbyHandler_c<NetMsgGameJoin_t> {
 public:
  GameJoin_c() : LobbyHandler_c(NET_MSG_GAME_JOIN) {}
  void Run(NetMsgGameJoin_t& r, int32_t slot, LobbyServer_c* server) override {
    if (!server->JoinGame(slot, r.m_szGameName, r.m_Password))
      Fail(slot, server, "%s: Unable to join game '%s' with player '%s'", r.m_szGameName,
           server->GetClientName(slot).Get());
  }
};

class ProfileRequest_c : public LobbyHandler_c<NetMsgEmpty_t> {
 public:
  ProfileRequest_c() : LobbyHandler_c(NET_MSG_PROFILE_REQUEST) {}
  void Run(NetMsgEmpty_t&, int32_t slot, LobbyServer_c* server) override { server->SendProfiles(slot); }
};

// Answers the client whether the game starts or not. A refusal is logged but, unlike a failed run,
// join or load, it does not go through Fail and is not counted as a bad packet.
class GameStart_c : public LobbyHandler_c<NetMsgText_t> {
 public:
  GameStart_c() : LobbyHandler_c(NET_MSG_GAME_START) {}
  void Run(NetMsgText_t& r, int32_t slot, LobbyServer_c* server) override {
    // A started game holds the client's connection by now: the note goes on the connection.
    const int32_t connection = server->GetClient(slot) ? server->GetClient(slot)->m_iConnection : -1;
    // The connection number has to be read before this call; afterwards the slot may no longer
    // lead to it.
    const bool started = server->StartGame(slot, r.m_szText);
    NetMsgNotify_t note = {};
    note.m_uId = NET_MSG_NOTIFY;
    // The client gets 18 for a started game and 3 for a refused one.
    note.m_uNote = started ? 18 : 3;
    uint8_t packet[kNetMaxPacketSize];
    GameNetBuffer_t buffer = GameNetWriteBuffer(NET_LOG_SERVER, packet, kNetMaxPacketSize);
    // Sent straight on the connection and not through the slot. Without a net server, a known
    // connection or a packed message the note is dropped, and the outcome of StartGame stands all
    // the same.
    if (g_pNetServer && connection >= 0 && GameNetPackMessage(&note, &buffer))
      g_pNetServer->Send(connection, packet, buffer.m_iPosition, true);
    if (!started)
      NetLogPrintf(NET_LOG_SERVER, 0, "%s: Unable to start game at map '%s'", server->GetName(), r.m_szText);
  }
};

class GameLoad_c : public LobbyHandler_c<NetMsgGameLoad_t> {
 public:
  GameLoad_c() : LobbyHandler_c(NET_MSG_GAME_LOAD) {}
  void Run(NetMsgGameLoad_t& r, int32_t slot, LobbyServer_c* server) override {
    // The checksum is handed on unread; whether it fits the save is left to LoadGame.
    if (!server->LoadGame(slot, r.m_szSaveName, r.m_uCrc))
      Fail(slot, server, "%s: Unable to load saved game '%s'", r.m_szSaveName);
  }
};

// Loads the save that the hook names; the client sends only a checksum and has no say in which
// save it is.
class ProfileAutoload_c : public LobbyHandler_c<NetMsgProfileAutoload_t> {
 public:
  ProfileAutoload_c() : LobbyHandler_c(NET_MSG_PROFILE_AUTOLOAD) {}
  void Run(NetMsgProfileAutoload_t& r, int32_t slot, LobbyServer_c* server) override {
    String256_c name;
    // Having no hook or no quick save is an ordinary case: the request ends without a log line or
    // a bad packet. The name is used only when the hook returned true.
    if (!g_pfnNewestQuickSave || !g_pfnNewestQuickSave(&name)) return;
    if (!server->LoadGame(slot, name, r.m_uCrc))
      Fail(slot, server, "%s: Unable to auto-load player profile '%s'", name.Get());
  }
};

class ProfileDelete_c : public LobbyHandler_c<NetMsgText_t> {
 public:
  ProfileDelete_c() : LobbyHandler_c(NET_MSG_PROFILE_DELETE) {}
  void Run(NetMsgText_t& r, int32_t slot, LobbyServer_c* server) override {
    // Nothing is logged or counted here, whatever comes of the deletion.
    server->DeleteProfile(slot, r.m_szText);
  }
};

class ProfileRestart_c : public LobbyHandler_c<NetMsgProfileRestart_t> {
 public:
  ProfileRestart_c() : LobbyHandler_c(NET_MSG_PROFILE_RESTART) {}
  void Run(NetMsgProfileRestart_t& r, int32_t slot, LobbyServer_c* server) override {
    if (server->RestartProfile(slot, r.m_szProfile, r.m_szMapName, r.m_iLevel)) return;
    // Writes its own line because Fail takes two texts at most, and this one also needs the map
    // and the level as a number. It therefore has to count the bad packet itself.
    NetLogPrintf(NET_LOG_SERVER, 0, "%s: Unable to restart player profile '%s' map '%s' at level %d",
                 server->GetName(), r.m_szProfile, r.m_szMapName, r.m_iLevel);
    server->CountBadPacket(slot);
  }
};

class GamesRequest_c : public LobbyHandler_c<NetMsgText_t> {
 public:
  GamesRequest_c() : LobbyHandler_c(NET_MSG_GAMES_REQUEST) {}
  void Run(NetMsgText_t& r, int32_t slot, LobbyServer_c* server) override {
    server->SendGames(slot, r.m_szText);
  }
};

class GameSearch_c : public LobbyHandler_c<NetMsgGameSearch_t> {
 public:
  GameSearch_c() : LobbyHandler_c(NET_MSG_GAME_SEARCH) {}
  void Run(NetMsgGameSearch_t& r, int32_t slot, LobbyServer_c* server) override {
    // Only the map name, difficulty and time limit come from the client; the other fields stay 0
    // for FindGame.
    GameInfo_t search = {};
    std::snprintf(search.m_szMapName, sizeof(search.m_szMapName), "%s", r.m_szMapName);
    search.m_iDifficulty = r.m_iDifficulty;
    search.m_dTimeLimit = r.m_dTime;
    NetMsgText_t found = {};
    found.m_uId = NET_MSG_GAME_FOUND;
    // Copies the result into the message within the same statement, while the string that FindGame
    // returned is still alive.
    std::snprintf(found.m_szText, sizeof(found.m_szText), "%s", server->FindGame(search).Get());
    // Sent whatever FindGame returned, so each search gets an answer.
    server->SendMessageToClient(&found, slot);
  }
};

class PlistRequest_c : public LobbyHandler_c<NetMsgText_t> {
 public:
  PlistRequest_c() : LobbyHandler_c(NET_MSG_PLIST_REQUEST) {}
  void Run(NetMsgText_t& r, int32_t slot, LobbyServer_c* server) override {
    server->SendPlayers(slot, r.m_szText);
  }
};

class ChatsRequest_c : public LobbyHandler_c<NetMsgEmpty_t> {
 public:
  ChatsRequest_c() : LobbyHandler_c(NET_MSG_CHATS_REQUEST) {}
  // The chat lists come from free functions that take the server, not from its own methods as the
  // game and player lists do.
  void Run(NetMsgEmpty_t&, int32_t slot, LobbyServer_c* server) override { SendChatChannelsTo(server, slot); }
};

class ChatClientRequest_c : public LobbyHandler_c<NetMsgText_t> {
 public:
  ChatClientRequest_c() : LobbyHandler_c(NET_MSG_CHAT_CLIENT_REQUEST) {}
  void Run(NetMsgText_t& r, int32_t slot, LobbyServer_c* server) override {
    SendChatClientsTo(server, slot, r.m_szText);
  }
};
}  // namespace

// A null hook turns autoloading off. A hook that returns true must have filled in the save name,
// since ProfileAutoload_c passes it on unchecked.
void LobbySetNewestQuickSaveHook(bool (*hook)(String256_c* saveName)) { g_pfnNewestQuickSave = hook; }

void LobbyRegisterMessageHandlers() {
  // The order is free, as each handler brings its id from its constructor. A new handler class has
  // to be added here too, or it is never registered.
  LobbyMessage_c* const handlers[] = {
      new GameRun_c,           new GameJoin_c,   new ProfileRequest_c, new GameStart_c,
      new ProfileAutoload_c,   new GameLoad_c,   new ProfileDelete_c,  new ProfileRestart_c,
      new GamesRequest_c,      new GameSearch_c, new PlistRequest_c,   new ChatsRequest_c,
      new ChatClientRequest_c,
  };
  for (LobbyMessage_c* handler : handlers) GameNetRegisterLobbyMessage(handler);
}
