// LobbyServer.h -- the first server a client meets: it takes the client's login, serves the lobby
// messages and, for a new or a loaded game, makes the game server and hands the client to it.
//
// CreateLobbyServer makes the lobby of the link's mode: the single-play lobby in the game (mode 1),
// the local-network lobby, which answers a login with a challenge, in mode 5. The server module
// owns the lobby (g_pLobbyServer) and steps it from its idle hook; at most one game server exists
// at a time. Main thread only.
#pragma once
#include <cstdint>

#include "core/Sha1.h"
#include "net/CommonServer.h"
#include "net/ModuleClientData.h"

class GameServer_c;

// A game's parameters as NET_MSG_GAME_RUN and NET_MSG_GAMES_DATA carry them.
using GameInfo_t = GameNetGameEntry_t;

class LobbyServer_c : public CommonServer_c {
 public:
  LobbyServer_c();
  ~LobbyServer_c() override = default;

  void Logout(int32_t slot) override { LogoutClient(slot); }
  // Lobby messages (tag 14).
  bool HandlePacket(int32_t slot, const uint8_t* packet, int32_t length) override;

  virtual bool StartGame(int32_t slot, const char* mapName) { return false; }
  virtual bool DeleteProfile(int32_t slot, const char* profile) { return false; }
  virtual bool LoadGame(int32_t slot, const char* savedGame, uint32_t value) { return false; }
  virtual bool RestartProfile(int32_t slot, const char* profile, const char* mapName, int32_t level) {
    return false;
  }
  virtual bool CreateGame(int32_t slot, const GameInfo_t& entry, const Sha1Digest_c& proof) { return false; }
  virtual bool JoinGame(int32_t slot, const char* gameName, const Sha1Digest_c& proof) { return false; }
  virtual String256_c FindGame(const GameInfo_t& search) { return String256_c(); }
  virtual void SendProfiles(int32_t slot) { ClearSendState(slot); }
  virtual void SendGames(int32_t slot, const char* filter) { ClearSendState(slot); }
  virtual void SendPlayers(int32_t slot, const char* filter) { ClearSendState(slot); }
  virtual bool RejectClient(int32_t slot) {
    LogoutClient(slot);
    return false;
  }
  // Answers a valid login packet; true when the client is (or will be, after a challenge) let in.
  virtual bool AcceptLogin(int32_t slot) = 0;

  // New connections into free records, the login steps, then the receive loop.
  void Step();
  ServerClient_t& GetClientRecord() { return m_ClientRecord; }

 protected:
  // A packet of a logging-in client the lobby takes before the login check; true when taken.
  virtual bool HandleLoginAnswer(int32_t slot, const uint8_t* packet, int32_t length) { return false; }
  // A new connection has taken the slot's record.
  virtual void NewConnection(int32_t slot) {}
  void LoginStep(int32_t slot);

  int32_t m_iListenHandle = -1;
  ServerClient_t m_ClientRecord;
};

class LobbyServerSingle_c : public LobbyServer_c {
 public:
  bool StartGame(int32_t slot, const char* mapName) override;
  bool RestartProfile(int32_t, const char*, const char*, int32_t) override { return true; }
  // The single-play profiles of the profiles folder.
  void SendProfiles(int32_t slot) override;
  // "<saved game>.saved" of the current profile into a new game server, which the client is
  // handed to; false (the client stays in the lobby) for a game already running, a bad name or a
  // file that does not read whole.
  bool LoadGame(int32_t slot, const char* savedGame, uint32_t value) override;
  // Sends "Welcome" and lets the client in.
  bool AcceptLogin(int32_t slot) override;
};

class LobbyServerMulti_c : public LobbyServer_c {
 public:
  // The game of the map (any for an empty map) whose difficulty is the highest not above the
  // search's, else the lowest above it; the earlier of equal ones.
  String256_c FindGame(const GameInfo_t& search) override;
  void SendGames(int32_t slot, const char* filter) override;
  void SendPlayers(int32_t slot, const char* filter) override;
};

// The lobby of the local network: a login is answered with a challenge ("Login: " and the Base64
// text of 30 random bytes), whose SHA-1 the client's answer must prove (LobbyAccounts.h); the
// games are created from the clients' parameters, and a client's profile arrives as raw data.
class LobbyServerLocalNet_c : public LobbyServerMulti_c {
 public:
  ~LobbyServerLocalNet_c() override;
  bool AcceptLogin(int32_t slot) override;
  // Settings clamped (difficulty 0..4, players 1..2, level 0..99); a valid password proof is
  // combined with the login's digest; the creator stays in the lobby.
  bool CreateGame(int32_t slot, const GameInfo_t& entry, const Sha1Digest_c& proof) override;
  bool JoinGame(int32_t, const char*, const Sha1Digest_c&) override { return true; }
  // Prepares the client's record to receive a profile whose bytes have the CRC-32.
  bool LoadGame(int32_t slot, const char* name, uint32_t expectedCrc) override;

 protected:
  bool HandleLoginAnswer(int32_t slot, const uint8_t* packet, int32_t length) override;
  // The challenge of the connection that had the record before is no longer answered.
  void NewConnection(int32_t slot) override;

 private:
  bool VerifyAnswer(int32_t slot, const uint8_t* packet, int32_t length);

  // The SHA-1 of the challenge sent on the slot's connection, kept after the answer for the
  // proofs of the games it creates; cleared when another connection takes the record.
  Sha1Digest_c m_aLoginDigests[1];
  // A challenge sent on the slot's current connection waits for its one answer.
  bool m_abChallengePending[1] = {};
};

// Moves the lobby record's client into the game server's record; the lobby record is freed and the
// game client registered (flags 1, empty name).
void RegisterClient(GameServer_c* server, ServerClient_t* lobbyRecord);
// The lobby of the link's mode into g_pLobbyServer (mode 1 single play, mode 5 the local network
// with the chat registry); false for a mode without one.
bool CreateLobbyServer();
// The lobby's handlers of the 13 lobby messages.
void LobbyRegisterMessageHandlers();
// The current player's name for the party of a new game; the profiles layer sets it, and without
// it the client's login name is taken.
void LobbySetPlayerNameHook(const char* (*hook)());
// The current player's name (31 characters) for a game the client of the lobby record starts or loads.
String32_c LobbyPlayerName(const ServerClient_t& record);
// The newest of the current profile's quick and auto saves for NET_MSG_PROFILE_AUTOLOAD; the game
// flow's save slots set it. False (nothing is loaded) without one.
void LobbySetNewestQuickSaveHook(bool (*hook)(String256_c* saveName));
