// LobbyServerLocalNet.cpp -- the local-network lobby: the challenge a login gets, the check of the
// client's answer against the accounts, the games clients create, and profile uploads.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Clock.h"
#include "net/ChallengeCrypto.h"
#include "net/GameServer.h"
#include "net/GameServerChat.h"
#include "net/LobbyAccounts.h"
#include "net/LobbyServer.h"
#include "net/NetLog.h"
#include "net/NetPacket.h"
#include "net/RecvPlayerProfile.h"
#include "net/ServerList.h"
#include "platform/tomcrypt/TomCrypt.h"

namespace {
// Lets a client into the local-network lobby by challenge and answer, then serves its requests to
// create a game or upload a profile. AcceptLogin sends a random text and keeps its SHA-1; the
// client's next answer goes through HandleLoginAnswer to VerifyAnswer, which derives a
// Diffie-Hellman secret, and VerifyWithSecret checks digest and proof against the stored account.
// The digest and the pending flag of the slot tie these steps together. The digest outlives a
// successful login because CreateGame combines password proofs with it, while a failed answer or a
// new connection clears it.
constexpr int32_t kChallengeRandomBytes = 30;
// Room for the shared secret; dh_shared_secret fails rather than overrun it when the key group is
// larger.
constexpr int32_t kChallengeSecretBytes = 512;

// The answer kinds the lobby takes, by tag.
enum AnswerTag_t : uint8_t {
  // HandleLoginAnswer tests the tag as a range from ANSWER_CREATE to ANSWER_PLAIN, so these two
  // must stay the lowest and the highest value.
  ANSWER_CREATE = 5,  // a new account: digest, proof, password
  ANSWER_DIGEST = 6,  // digest and proof
  ANSWER_ALTERNATE = 7,
  ANSWER_NEW_DIGEST = 8,  // digest, proof, new digest
  ANSWER_PLAIN = 9,
};

// The fields of an answer with key exchange, and the client's exported key after them.
struct Answer_t {
  uint8_t m_uTag;
  uint8_t m_abDigest[kChallengeKeySize];  // XORed with the session key
  uint8_t m_abProof[kChallengeKeySize];
  uint8_t m_abNewDigest[kChallengeKeySize];
  uint8_t m_abPassword[255];
  int32_t m_iPasswordLength = 0;
  // Points into the received packet and is not a copy, so the packet must outlive the answer.
  const uint8_t* m_pExported = nullptr;
  uint32_t m_uExportedLength = 0;
};

// Walks the packet with a running offset and checks the length before each copy. After the tag
// come digest and proof, then the part that depends on the tag, and the rest is the exported key.
// On false the answer may be partly filled and must not be used.
bool ParseAnswer(const uint8_t* packet, int32_t length, Answer_t* answer) {
  answer->m_uTag = packet[0];
  int32_t at = 1;
  if (length < at + 2 * kChallengeKeySize) return false;
  std::memcpy(answer->m_abDigest, packet + at, kChallengeKeySize);
  std::memcpy(answer->m_abProof, packet + at + kChallengeKeySize, kChallengeKeySize);
  at += 2 * kChallengeKeySize;
  if (answer->m_uTag == ANSWER_NEW_DIGEST) {
    if (length < at + kChallengeKeySize) return false;
    std::memcpy(answer->m_abNewDigest, packet + at, kChallengeKeySize);
    at += kChallengeKeySize;
  } else if (answer->m_uTag == ANSWER_CREATE) {
    if (length < at + 1) return false;
    // One byte gives the length, so it cannot exceed the 255 bytes of m_abPassword. With a
    // password of 8 bytes the exported key starts at offset 2 * kChallengeKeySize + 10.
    answer->m_iPasswordLength = packet[at++];
    if (answer->m_iPasswordLength < 1 || length < at + answer->m_iPasswordLength) return false;
    std::memcpy(answer->m_abPassword, packet + at, static_cast<size_t>(answer->m_iPasswordLength));
    at += answer->m_iPasswordLength;
  }
  // An answer that ends here carries no key to exchange with and is refused.
  if (length <= at) return false;
  answer->m_pExported = packet + at;
  answer->m_uExportedLength = static_cast<uint32_t>(length - at);
  return true;
}

// In constant time.
bool SameBytes(const uint8_t* a, const uint8_t* b, int32_t n) {
  uint8_t difference = 0;
  // Goes through all bytes even after a difference, since an early exit would let the timing tell
  // how many leading bytes matched.
  for (int32_t i = 0; i < n; ++i) difference |= static_cast<uint8_t>(a[i] ^ b[i]);
  return difference == 0;
}

// The answer's digest and proof against the account of the name, with the session's secret; a new
// account or a new digest is stored.
bool VerifyWithSecret(const char* name, const uint8_t* challenge, Answer_t& answer, const uint8_t* secret,
                      uint32_t secretLength) {
  const ChallengeText_t nameText = {reinterpret_cast<const uint8_t*>(name),
                                    static_cast<int32_t>(std::strlen(name))};
  uint8_t key[kChallengeKeySize], digest[kChallengeKeySize], proof[kChallengeKeySize];
  // The key depends on the name and the challenge as well as the secret, so an answer recorded for
  // one challenge does not unmask to the same digest under another.
  ChallengeSessionKey(secret, secretLength, nameText, challenge, key);
  for (int32_t i = 0; i < kChallengeKeySize; ++i) digest[i] = answer.m_abDigest[i] ^ key[i];
  Sha1Digest_c stored;
  const bool known = LobbyFindAccount(name, &stored);
  bool verified = false;
  if (answer.m_uTag == ANSWER_CREATE) {
    // A new account under a free name; its proof covers the password the stream hides, and only
    // the digest is kept.
    ChallengePasswordStream(digest, secret, secretLength, nameText, challenge, answer.m_abPassword,
                            answer.m_abPassword, answer.m_iPasswordLength);
    const ChallengeText_t passwordText = {answer.m_abPassword, answer.m_iPasswordLength};
    // The name must be free, so a create answer cannot replace the digest of an existing account.
    // The password was run through the stream in place above, because the proof is computed over
    // its plain bytes.
    verified = !known &&
               ChallengeProof(digest, nameText, challenge, answer.m_pExported, answer.m_uExportedLength,
                              passwordText, nullptr, proof) == CRYPT_OK &&
               SameBytes(proof, answer.m_abProof, kChallengeKeySize);
    if (verified) {
      Sha1Digest_c created;
      created.SetBytes(digest);
      // The outcome of storing becomes the result: an account that could not be kept does not log
      // its client in.
      verified = LobbyStoreAccount(name, created);
    }
  } else {
    uint8_t newDigest[kChallengeKeySize];
    const bool changing = answer.m_uTag == ANSWER_NEW_DIGEST;
    for (int32_t i = 0; i < kChallengeKeySize; ++i) newDigest[i] = answer.m_abNewDigest[i] ^ key[i];
    const ChallengeText_t noPassword = {nullptr, 0};
    // The order of the tests matters: stored holds an account's digest only when the name is
    // known. The new digest enters the proof when one is being set, so swapping it on the way
    // breaks the proof.
    verified =
        known && SameBytes(stored.GetBytes(), digest, kChallengeKeySize) &&
        ChallengeProof(stored.GetBytes(), nameText, challenge, answer.m_pExported, answer.m_uExportedLength,
                       noPassword, changing ? newDigest : nullptr, proof) == CRYPT_OK &&
        SameBytes(proof, answer.m_abProof, kChallengeKeySize);
    if (verified && changing) {
      Sha1Digest_c replacement;
      replacement.SetBytes(newDigest);
      verified = LobbyStoreAccount(name, replacement);
    }
    zeromem(newDigest, sizeof(newDigest));
  }
  // Success and failure both come through here, so the digests, key and proof are wiped from the
  // stack whatever the result. An early return added above would skip this.
  stored.Clear();
  zeromem(key, sizeof(key));
  zeromem(digest, sizeof(digest));
  zeromem(proof, sizeof(proof));
  return verified;
}
}  // namespace

LobbyServerLocalNet_c::~LobbyServerLocalNet_c() {
  for (Sha1Digest_c& digest : m_aLoginDigests) digest.Clear();
}

// Returning true means the challenge was sent; the record stays in the logging-in state until the
// answer is verified. False makes LoginStep log the client out. Another valid login packet before
// the answer brings a new challenge that replaces this one.
bool LobbyServerLocalNet_c::AcceptLogin(int32_t slot) {
  uint8_t random[kChallengeRandomBytes];
  const int prng = find_prng("sprng");
  // find_prng gives -1 unless "sprng" has been registered. That generator reads the system's
  // source and needs no state, hence the null; a short read counts as failure.
  if (prng < 0 || prng_descriptor[prng].read(random, sizeof(random), nullptr) != sizeof(random)) {
    NetLogPrintf(NET_LOG_SERVER, 0, "%s: NewChallenge: Unable to obtain %u random bytes", GetName(),
                 static_cast<unsigned>(sizeof(random)));
    return false;
  }
  char text[48] = "Login: ";
  // 30 bytes become 40 Base64 characters, 41 with the terminator. Behind the 7 characters of
  // "Login: " they fill text exactly: 7 + 40 + 1 = 48. A change to kChallengeRandomBytes must
  // resize both buffers.
  unsigned char encoded[41];
  unsigned long encodedLength = sizeof(encoded);
  const int error = base64_encode(random, sizeof(random), encoded, &encodedLength);
  // Wiped before the error is looked at, so that both outcomes pass here.
  zeromem(random, sizeof(random));
  if (error != CRYPT_OK) {
    NetLogPrintf(NET_LOG_SERVER, 0, "%s: NewChallenge: %s", GetName(), error_to_string(error));
    return false;
  }
  std::memcpy(text + 7, encoded, encodedLength);
  // base64_encode returns a length that leaves out the terminator, so it is written separately.
  text[7 + encodedLength] = 0;
  // The hash covers the whole text as sent, prefix included.
  m_aLoginDigests[slot].SetFromText(text);
  m_abChallengePending[slot] = true;
  uint8_t packet[kNetMaxPacketSize];
  const int32_t length = WriteLoginPacket(text, packet);
  SendRaw(slot, packet, length, true);
  return true;
}

void LobbyServerLocalNet_c::NewConnection(int32_t slot) {
  // The digest and the flag are arrays of one element, so the slot can only be 0 here and in the
  // other methods that index them.
  m_aLoginDigests[slot].Clear();
  m_abChallengePending[slot] = false;
}

bool LobbyServerLocalNet_c::HandleLoginAnswer(int32_t slot, const uint8_t* packet, int32_t length) {
  // Without a pending challenge an answer is not taken, and LoginStep goes on to its own checks
  // with the packet.
  if (!m_abChallengePending[slot] || packet[0] < ANSWER_CREATE || packet[0] > ANSWER_PLAIN) return false;
  // Cleared before the check, so a challenge allows a single attempt whether or not the answer is
  // right.
  m_abChallengePending[slot] = false;
  ServerClient_t* record = &m_pClients[slot];
  if (VerifyAnswer(slot, packet, length)) {
    record->m_iState = SERVER_CLIENT_LOGGED_IN;
    NetLogPrintf(NET_LOG_SERVER, 1, "%s: Client ID=%i '%s' answered the challenge", GetName(), slot,
                 record->m_szName.Get());
  } else {
    NetLogPrintf(NET_LOG_SERVER, 0, "%s: Client ID=%i '%s' failed the challenge", GetName(), slot,
                 record->m_szName.Get());
    m_aLoginDigests[slot].Clear();
    LogoutClient(slot);
  }
  return true;
}

// Releases in the reverse order of acquiring: theirs is freed only after a successful import, own
// on each path after it was loaded. Any failure on the way leaves verified false.
bool LobbyServerLocalNet_c::VerifyAnswer(int32_t slot, const uint8_t* packet, int32_t length) {
  // Answer 7 has no use here, and answer 9 is keyed by what the wire shows: both are refused.
  Answer_t answer;
  if (packet[0] == ANSWER_ALTERNATE || packet[0] == ANSWER_PLAIN || !ParseAnswer(packet, length, &answer))
    return false;
  dh_key own, theirs;
  if (!LobbyLoadPrivateKey(&own)) return false;
  bool verified = false;
  if (dh_import(answer.m_pExported, answer.m_uExportedLength, &theirs) == CRYPT_OK) {
    uint8_t secret[kChallengeSecretBytes];
    // Goes in as the buffer's capacity and comes back as the number of bytes in the secret.
    unsigned long secretLength = sizeof(secret);
    if (dh_shared_secret(&own, &theirs, secret, &secretLength) == CRYPT_OK)
      verified = VerifyWithSecret(m_pClients[slot].m_szName.Get(), m_aLoginDigests[slot].GetBytes(), answer,
                                  secret, static_cast<uint32_t>(secretLength));
    zeromem(secret, sizeof(secret));
    dh_free(&theirs);
  }
  dh_free(&own);
  // VerifyWithSecret may have left the plain password in the answer, so the whole structure is
  // wiped.
  zeromem(&answer, sizeof(answer));
  return verified;
}

bool LobbyServerLocalNet_c::CreateGame(int32_t slot, const GameInfo_t& entry, const Sha1Digest_c& proof) {
  if (!IsValidSlot(slot) || m_pClients[slot].m_iState != SERVER_CLIENT_LOGGED_IN || AnyGameServer())
    return false;
  // Made before the names are checked; AddGameServer takes it over when both are given, and
  // otherwise it is deleted below.
  GameServerLocalNet_c* server = new GameServerLocalNet_c(entry.m_szGameName, 0);
  Sha1Digest_c combined = proof;
  // Uses the digest kept since the login, so clearing that after a successful answer would change
  // the game's password. An invalid proof is left as it is and gives a game without one.
  if (combined.IsValid()) combined.XorWith(m_aLoginDigests[slot]);
  const bool made = entry.m_szGameName[0] && entry.m_szMapName[0];
  if (made) {
    if (combined.IsValid())
      server->m_Password = combined;
    else
      server->m_Password.Clear();
    GameEntry_t& game = server->m_Game;
    game.m_szMapName = entry.m_szMapName;
    // The client's numbers are forced into range instead of refused: difficulty 7 becomes 4, 0
    // players become 1, and level 150 becomes 99.
    game.m_iDifficulty = std::clamp(entry.m_iDifficulty, 0, 4);
    game.m_iPlayerSetting = std::clamp(entry.m_iPlayerSetting, 1, 2);
    game.m_iLevelSetting = std::clamp(entry.m_iLevelSetting, 0, 99);
    game.m_dTimeLimit = game.m_dTimeLeft = entry.m_dTimeLimit;
    if (g_GameServerHooks.m_pfnLoadScriptList) g_GameServerHooks.m_pfnLoadScriptList(server);
    // The server joins the list once its settings and scripts are in place. No RegisterClient
    // follows, unlike in single play, so the creator's record stays with the lobby.
    AddGameServer(server);
    NetLogPrintf(NET_LOG_SERVER, 2, "%s: Player '%s' created new game '%s' difficulty=%d", GetName(),
                 m_pClients[slot].m_szName.Get(), entry.m_szGameName, game.m_iDifficulty);
    if (g_pGameServerChat)
      g_pGameServerChat->Printf("[%s] created new game [%s] difficulty=%d", m_pClients[slot].m_szName.Get(),
                                entry.m_szGameName, game.m_iDifficulty);
  } else {
    delete server;
  }
  combined.Clear();
  return made;
}

bool LobbyServerLocalNet_c::LoadGame(int32_t slot, const char* name, uint32_t expectedCrc) {
  if (!IsValidSlot(slot) || m_pClients[slot].m_iState != SERVER_CLIENT_LOGGED_IN) return false;
  ServerClient_t* record = &m_pClients[slot];
  // A second request drops the receiver of an earlier upload, finished or not; deleting null is
  // harmless on the first.
  delete record->m_pRawReceiver;
  record->m_pRawReceiver = nullptr;
  // An empty name keeps the one the record already has.
  if (name[0]) record->m_szName = name;
  record->m_pRawReceiver = new RecvPlayerProfile_c(expectedCrc);
  // True says that the record is ready to receive, not that a profile has arrived; the checksum
  // goes to the receiver for the bytes still to come.
  return true;
}
