// GameClient.h -- the player's side of a game: its name, connection state and the members of the
// login challenge, with the answer to a challenge.
//
// One game client exists at a time, made for a game and released with it; everything runs on the
// main thread. A lobby that answers the login packet with a challenge makes the packet switch
// (state 3) call BeginAuth, which proves that the player knows the password without sending it:
// HMAC-SHA1 keyed by the challenge digest alone (mode 3), or keyed by the password digest after a
// Diffie-Hellman agreement with the lobby's public key from "server.keys" (modes 1, 2, 4 and 5).
// The client makes its own key once, for one answer; both keys are freed with the client. The
// password text is wiped when BeginAuth returns, the digests after an answer, and the shared
// secret, the session key and every key-stream block before any function returns. No log line
// carries a password, a digest, a secret or a key.
//
// The pump runs every frame and idle turn: it advances the connection, sends queued output first,
// then reads and routes every waiting packet by tag, and tests the overflow and the login or
// logout deadline. Outside the logged-in state only the login answer and the logout packet are
// read. Ten counted bad packets end the connection. A message or a required replicate piece that
// finds queued output or no room in the link joins the queue, so the link never reorders packets.
// A handler run by the pump may end the connection or release the client: the pump reads the link
// and the state again after each packet, and its caller holds a reference around the pump.
//
// The update runs once a frame while logged in with a scene world and a game state that allows
// replication: the game clock, the client's scripts, the start record's countdown, the auto-save
// and the replicate pass of the characters this client owns. The game's side of play (its pause
// counter, windows, fades, party and scripts) lives in higher layers, which the client reaches
// through g_GameClientHooks; a null hook does nothing (or answers no).
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "core/Memory.h"
#include "core/PointerArray.h"
#include "core/Sha1.h"
#include "core/String.h"
#include "net/TeamSlotPool.h"
#include "net/rpgTimeManager.h"
#include "platform/tomcrypt/TomCrypt.h"

class ClientChatChannel_c;
class GameReplicate_c;
class ReplicateCharacter_i;
class SceneObject_c;
class ScriptSystem_c;
class Serializeable_c;
class Serializer_c;

enum GameClientState_t : int32_t {
  GAME_CLIENT_IDLE = 0,
  GAME_CLIENT_CONNECTING = 1,
  GAME_CLIENT_LOGIN_SENT = 2,
  GAME_CLIENT_ANSWERING = 3,
  GAME_CLIENT_LOGGED_IN = 4,
  GAME_CLIENT_LOGGING_OUT = 5,
};

// The kinds of challenge answer; 6 once one has been sent.
enum GameClientChallenge_t : int32_t {
  GAME_CHALLENGE_NONE = 0,
  GAME_CHALLENGE_PASSWORD = 1,      // packet 5: the digest, the proof and the encrypted password
  GAME_CHALLENGE_DIGEST = 2,        // packet 6: the digest and the proof
  GAME_CHALLENGE_PLAIN = 3,         // packet 9: no key exchange
  GAME_CHALLENGE_NEW_DIGEST = 4,    // packet 8: the digest, the proof and the encrypted new digest
  GAME_CHALLENGE_PASSWORD_ALT = 5,  // packet 7: as 1 under its own tag
  GAME_CHALLENGE_ANSWERED = 6,
};

// Bad packets that end the connection.
constexpr int32_t kGameClientMaxErrors = 10;
constexpr int32_t kGameClientTeams = 2;

// The play screen's game state word; bits 4 and 32 allow replication.
enum GameClientGameState_t : int32_t {
  GAME_STATE_START = 1,
  GAME_STATE_LOADING = 2,
  GAME_STATE_PLAYING = 4,
  GAME_STATE_TRAVEL = 32,
  GAME_STATE_STARTED = 64,
};
constexpr int32_t kGameStateReplicates = GAME_STATE_PLAYING | GAME_STATE_TRAVEL;

// What the client asks of the game, its windows and its characters, filled by the game; a null
// entry does nothing or answers false.
struct GameClientHooks_t {
  // The common message box "Server" / "net_disconnect", whose button returns to the main menu.
  void (*m_pfnShowDisconnected)();
  // The server's logout reason 1..24 as a server message.
  void (*m_pfnShowServerMessage)(int32_t reason);
  // The inventory window after a replicate.
  void (*m_pfnRefreshInventory)();

  // Travel: the game's countdown goes down by dt; true when it dropped below 0 and the travel
  // went on.
  bool (*m_pfnTravelStep)(double dt);
  // The game's side of the auto-save test: its pause counter 0, the play screen up, no game-over
  // countdown, the input-block trackers idle and the fade frame hidden.
  bool (*m_pfnAutosaveAllowed)();
  // Installs the frame engine's after-drawing callback; null removes it.
  void (*m_pfnSetAfterDrawCallback)(void (*callback)());
  // The back buffer scaled into width x height 32-bit pixels; false without a picture.
  bool (*m_pfnGrabThumbnail)(uint8_t* pixels, int32_t width, int32_t height);
  // Sends the client state of the party (before a save).
  void (*m_pfnSendClientState)();
  // The pause of a save: the game's pause counter + 1, particles off, input blocked, the wait
  // cursor, a running drag cancelled and the saving frame shown.
  void (*m_pfnBeginSavePause)();
  // The server's answer to a save ends the save's pause: the game's pause counter goes down again
  // when a save raised it.
  void (*m_pfnEndSavePause)();
  // The game's side of a pause request: its pause counter up (pause) or down while above 0
  // (resume); when the counter changed, and on every pause, particles and input follow, and a
  // pause cancels a running drag.
  void (*m_pfnPauseGame)(bool resume);
  // The game leaves its loading state: the application's fade time becomes the seconds given and
  // the loading screen counts down to its ready state.
  void (*m_pfnSetFadeTime)(double seconds);
  // The game begins after the loading screen: the game phase, music, sounds, play screen and its
  // windows, camera, fade and quest marker, in that order.
  void (*m_pfnBeginPlay)();
  // The game's current map name ("" when none).
  const char* (*m_pfnCurrentMapName)();
  // A timed full-screen fade: in, hold, out seconds.
  void (*m_pfnScreenFade)(double in, double hold, double out);
  // The hours the party must rest.
  float (*m_pfnPartyRestTime)();
  // Buries the party member of the name unless it is buried; digs out a buried one at the
  // position.
  void (*m_pfnDigCharacter)(const char* name);
  void (*m_pfnDigOutCharacter)(const char* name, const float* position);
  // The client character of a scene object of the class "actor", or null; with replicated, only
  // one that this client owns and that is not excluded from replication.
  ReplicateCharacter_i* (*m_pfnActorCharacter)(SceneObject_c* actor, bool replicated);
  // The client's script system, made with the client (null: the client has none).
  ScriptSystem_c* (*m_pfnCreateScriptSystem)();
  // A game starts: the AI brain sets and the client variables are cleared and the client scripts
  // of "scriptlist_client" loaded into the script system.
  void (*m_pfnPrepareScripts)(ScriptSystem_c* scripts);
  // Every dialogue destroyed (before the script system is read).
  void (*m_pfnClearDialogs)();
  // The eight object-id tables written or read.
  void (*m_pfnTransferObjectIds)(Serializeable_c& stream);
  // The mouse cursor of the kind (1: the arrow).
  void (*m_pfnSelectCursor)(int32_t kind);
  // A text of the scripts floating over the scene in the dialogues' colour.
  void (*m_pfnShowText)(const char* text);
  // A script's log text, as the dialogues' floating text in the floating text's own colour.
  void (*m_pfnShowLogText)(const char* text);
};
extern GameClientHooks_t g_GameClientHooks;

// A packet waiting for room in the link: sent whole; a replicate piece holds its tag byte first.
struct ClientOutputBlock_t {
  ClientOutputBlock_t* m_pNext;
  ClientOutputBlock_t* m_pPrev;
  uint8_t* m_pData;  // MemAlloc
  int32_t m_iSize;
  int32_t m_iPosition;
  double m_dTime;
};

// The auto-save: a timer of unpaused play that triggers a save after "cl_auto_save_time" seconds.
class AutosaveManager_c {
 public:
  virtual ~AutosaveManager_c() = default;
  // With "cl_auto_save" on: timer += dt and, at "cl_auto_save_time" seconds, Trigger and timer 0;
  // off: timer 0.
  void Update(double dt);
  // Keeps the save position, clears the place-party flag and installs AutosaveRun after drawing.
  void Trigger();

  double m_dTimer = 0.0;
  float m_afPosition[4] = {};  // the first three used
  float m_afSavePosition[4] = {};
  bool m_bPlaceParty = false;
};

// The after-drawing callback of an auto-save: the first ten calls return, so ten clean frames are
// drawn; the eleventh removes itself, sends the client state, the thumbnail and
// NET_MSG_PROFILE_AUTOSAVE, and pauses play until the server answers.
void AutosaveRun();
// The save's message itself: the client state, the thumbnail when the copy works (the server
// checks its serial and size), NET_MSG_PROFILE_AUTOSAVE (a quick save places no party), and play
// paused until the server answers. Without a client nothing happens.
void ProfileSaveSend(bool quickSave);

// The size of the buffer the client's public key is exported into.
constexpr int32_t kChallengeExportSize = 800;
// The longest shared secret.
constexpr int32_t kChallengeSecretSize = 512;
// The longest decoded key of "server.keys".
constexpr int32_t kServerKeyDecodedSize = 4096;

class GameClient_c : public ComObject_c {
 public:
  GameClient_c();
  // Frees the keys, the queued output, the raw data and the chat channels, and wipes the password
  // and the digests.
  ~GameClient_c() override;
  // The client's factory of saved games, "GameClient_c".
  virtual Serializer_c* GetSerializer();
  // The client's record of a saved game, written or read (GameClientSerializer.cpp).
  void TransferState(Serializeable_c& stream);

  // Starts connecting with the player's name; false, changing nothing, without a name or a link
  // or while the link is not disconnected.
  bool ConnectToServer(const char* name);
  // One pass of the link (see above).
  void Pump();
  // One received packet, by connection state and tag.
  void HandlePacket(const uint8_t* packet, int32_t size);
  // Logged in: sends the logout packet and waits for the server's (state 5); idle: false; any
  // other state drops the connection at once.
  bool Logout();
  // Packs and sends one game message, logged in only; a record that does not pack counts an error.
  void SendMessage(const void* record);
  // Sends a finished replicate in pieces of at most 11999 bytes after its tag; a piece of a
  // partial replicate is not required and goes at once (it may be lost).
  void SendReplicate(GameReplicate_c* replicate);
  // Counts a bad packet while connected; the tenth ends the connection.
  void CountReceiveError();
  // True when the link is missing or the state is idle.
  bool IsIdle() const;
  // Maps the team (0..1) to the group record (0..63), zeroed, when the team has none and the
  // group is free; false otherwise (values from messages).
  bool ClaimTeamSlot(int32_t team, int32_t group);

  // The frame's work while logged in (see above).
  void Update(double dt);
  // The player's window was deactivated (pause) or activated again (resume): the game pauses or
  // resumes, NET_MSG_GAME_ACTIVATE tells the server, and the client's pause count follows.
  void RequestPause(bool resume);
  // A game starts from the connecting menu: the start record, then the client scripts prepared.
  void SetStartInfo(const char* text, double time);
  // The client script hooks: bury a party member, dig one out at a position, rest the party.
  void Dig(const char* name);
  void DigOut(const char* name, const float* position);
  void Rest();

  // Builds and sends the answer to the challenge of the current mode through the link's client
  // end; true when it was sent, the client then being logged in (state 4, mode 6). False, with
  // nothing sent, for an empty name, a missing challenge digest, a mode's missing requirement, an
  // own key made before, a server key that cannot be had or a failure of the crypto library
  // ("%s: BeginAuth: %s"). A mode outside 1..5 is fatal.
  bool BeginAuth();
  // The key-exchange stream over the first length bytes of the password into out, then the
  // password digest XORed with the session key in place. Needs the name, both digests, the own
  // key and the server key; false otherwise or when the shared secret fails
  // ("%s: EncryptPassword: %s").
  bool EncryptPassword(uint8_t* out, int32_t length);
  // The server key is present, or the server port is above 0 and LoadServerKey finds it; else
  // "%s: Not found public key for server port=%d".
  bool ServerKeyAvailable();

  String256_c m_szName;
  int32_t m_iConnectionState = GAME_CLIENT_IDLE;
  int32_t m_iChallengeMode = GAME_CHALLENGE_NONE;
  dh_key m_ServerKey = {};
  uint8_t m_bServerKeyPresent = 0;
  dh_key m_OwnKey = {};
  uint8_t m_bOwnKeyPresent = 0;
  Sha1Digest_c m_ChallengeDigest;  // SHA-1 of the challenge text
  Sha1Digest_c m_PasswordDigest;
  Sha1Digest_c m_NewPasswordDigest;  // the replacement digest of mode 4
  char m_szPassword[256] = {};       // 1 to 255 characters where a mode sends it
  int32_t m_iServerPort = -1;        // selects the key of "server.keys"; -1 after every connect
  HeadTailList_T<ClientOutputBlock_t> m_Output;
  GrowArray_T<uint8_t, 1024> m_RawData;  // received raw-data bytes; emptied at connect and login
  int32_t m_iErrorCount = 0;
  double m_dDeadline = 0.0;  // engine clock: the end of the login or logout wait
  // The team slots announced to the client (their member counts and scores), and the slot each of
  // the two teams is bound to.
  TeamSlotPool m_TeamPool;
  int32_t m_aiTeamGroups[kGameClientTeams] = {-1, -1};
  int32_t m_iGameState = GAME_STATE_START;
  int32_t m_iPauseCount = 0;  // pauses of this client: requests, saves
  double m_dLastReplicateTime = 0.0;
  double m_dReplicateInterval = 1.0 / 30.0;
  AutosaveManager_c m_Autosave;
  // Seconds until the characters' brains are next sent to the server; a quick save or quick load
  // sends them now.
  double m_dBrainsSendTimer = 0.0;
  rpgTimeManager_c m_Clock;
  ScriptSystem_c* m_pScripts = nullptr;  // owned
  // Set while a dialogue runs on this client (its dialogue manager sets and clears it); the play
  // screen's dialogue mode and the AI's dialogue filter read it.
  uint8_t m_bDialogRunning = 0;
  // The two chat channel slots, a reference on each; released at every connect. Nothing in the
  // game fills them yet (ClientChatChannel.h).
  ClientChatChannel_c* m_apChatChannels[2] = {};
  // Set when the connecting menu starts a game; the remaining time counts down in every update.
  struct StartRecord_t {
    String256_c m_szText;
    int32_t m_iFirst = 0, m_iSecond = 1, m_iThird = 100;
    double m_dDuration = 0.0, m_dRemaining = 0.0;
  } m_Start;

 private:
  void PumpLink();
  void HandleLoginAnswer(const uint8_t* packet, int32_t size);
  void HandleReplicate(const uint8_t* packet, int32_t size);
  // Logs "Received invalid <what> packet" and counts the error.
  void InvalidPacket(const char* what);
  // State idle, the link disconnected and the disconnection shown.
  void EndConnection();
  // A copy of the packet (after the tag, when one is given) at the end of the output list.
  void QueueOutput(uint8_t tag, const uint8_t* data, int32_t size);
  void FreeOutput();
  void ReleaseChatChannels();
  // A received chat line to the slot's channel of the channel name (none: the first slot); a
  // private message, under a heading naming its sender, to the first slot.
  void AddChatLine(const char* channelName, const char* text);
  void AddPrivateMessage(const char* sender, const char* text);
  // BeginAuth's work; the caller wipes what it leaves.
  bool Answer(uint8_t* packet, uint8_t* exported);
  void LogCryptError(const char* step, int error) const;
  // One replicate pass of the owned characters: partial, then full.
  void SendReplicates();
};

// The one game client, or null.
extern GameClient_c* g_pGameClient;
// Whether a dialogue runs on the game client; false without one.
inline bool GameClientDialogRunning() { return g_pGameClient && g_pGameClient->m_bDialogRunning; }

// Sets the client's game state word: leaving 2 sends NET_MSG_GAME_PAUSE (true) and a fade time of
// 0.2 s; leaving 64 begins play (the game's sequence), sends NET_MSG_GAME_PAUSE (false) and fires
// the script event "<map>_start". Without a client nothing happens.
void SetClientGameState(int32_t state);
// Sends NET_MSG_BRAINS with the behaviour state of every actor, when there is one.
void SendActorBrains();
// Makes the game client (releasing one that exists).
void CreateGameClient();
// Appends the bytes while the array stays below the limit (and below 2^30 bytes, so that its
// capacity stays an i32); false, writing nothing, otherwise.
bool RawDataAppend(GrowArray_T<uint8_t, 1024>* array, const uint8_t* bytes, int32_t length, int64_t limit);

// Reads "server.keys" for the entry of the port's last digit (port % 10) and imports its key.
// False when *loaded is already set, the file is missing, no entry of that number exists, the
// entry has no closing brace, its Base64 does not decode into 4096 bytes, or the key is not a
// public one (then freed); true sets *loaded. The file is closed on every path.
bool LoadServerKey(dh_key* key, uint8_t* loaded, int32_t port);
