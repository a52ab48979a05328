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
// carries a password, a digest, a secret or a key. The pump, the packet switch, message and
// replicate sends join this class with the rest of the game client.
#pragma once
#include <cstdint>

#include "core/Memory.h"
#include "core/Sha1.h"
#include "core/String.h"
#include "platform/tomcrypt/TomCrypt.h"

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

// The size of the buffer the client's public key is exported into.
constexpr int32_t kChallengeExportSize = 800;
// The longest shared secret.
constexpr int32_t kChallengeSecretSize = 512;
// The longest decoded key of "server.keys".
constexpr int32_t kServerKeyDecodedSize = 4096;

class GameClient_c : public ComObject_c {
 public:
  GameClient_c();
  // Frees the keys and wipes the password and the digests.
  ~GameClient_c() override;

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

 private:
  // BeginAuth's work; the caller wipes what it leaves.
  bool Answer(uint8_t* packet, uint8_t* exported);
  void LogCryptError(const char* step, int error) const;
};

// Reads "server.keys" for the entry of the port's last digit (port % 10) and imports its key.
// False when *loaded is already set, the file is missing, no entry of that number exists, the
// entry has no closing brace, its Base64 does not decode into 4096 bytes, or the key is not a
// public one (then freed); true sets *loaded. The file is closed on every path.
bool LoadServerKey(dh_key* key, uint8_t* loaded, int32_t port);
