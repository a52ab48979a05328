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
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "core/Memory.h"
#include "core/PointerArray.h"
#include "core/Sha1.h"
#include "core/String.h"
#include "platform/tomcrypt/TomCrypt.h"

class GameReplicate_c;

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
constexpr int32_t kGameClientGroups = 64;

// What the client asks of the user interface, filled by the game; a null entry does nothing.
struct GameClientHooks_t {
  // The common message box "Server" / "net_disconnect", whose button returns to the main menu.
  void (*m_pfnShowDisconnected)();
  // The server's logout reason 1..24 as a server message.
  void (*m_pfnShowServerMessage)(int32_t reason);
  // The inventory window after a replicate.
  void (*m_pfnRefreshInventory)();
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

struct GameClientGroup_t {
  int32_t m_iCount;
  int32_t m_iScore;
  uint8_t m_bInUse;
};

// The size of the buffer the client's public key is exported into.
constexpr int32_t kChallengeExportSize = 800;
// The longest shared secret.
constexpr int32_t kChallengeSecretSize = 512;
// The longest decoded key of "server.keys".
constexpr int32_t kServerKeyDecodedSize = 4096;

class GameClient_c : public ComObject_c {
 public:
  GameClient_c();
  // Frees the keys, the queued output and the raw data, and wipes the password and the digests.
  ~GameClient_c() override;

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
  GameClientGroup_t m_aGroups[kGameClientGroups] = {};
  int32_t m_aiTeamGroups[kGameClientTeams] = {-1, -1};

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
  // BeginAuth's work; the caller wipes what it leaves.
  bool Answer(uint8_t* packet, uint8_t* exported);
  void LogCryptError(const char* step, int error) const;
};

// The one game client, or null.
extern GameClient_c* g_pGameClient;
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
