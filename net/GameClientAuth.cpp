// GameClientAuth.cpp -- the client's answer to a login challenge, with and without key exchange.
#include <cstring>

#include "core/Report.h"
#include "net/ChallengeCrypto.h"
#include "net/GameClient.h"
#include "net/NetLink.h"
#include "net/NetLog.h"

namespace {
// The packet tags of the answers, by mode.
constexpr uint8_t kAnswerTags[] = {0, 5, 6, 9, 8, 7};
// The largest first part: [tag][digest][proof][p][p bytes].
constexpr int32_t kAnswerSize = 42 + 255;

// The result borrows the caller's bytes instead of copying them, so the text must outlive every
// use of it. The length is passed apart and the terminator is not counted.
ChallengeText_t TextOf(const char* text, int32_t length) {
  return {reinterpret_cast<const uint8_t*>(text), length};
}
}  // namespace

void GameClient_c::LogCryptError(const char* step, int error) const {
  NetLogPrintf(NET_LOG_CLIENT, 0, "%s: %s: %s", m_szName.Get(), step, error_to_string(error));
}

// A key that is already present is used as it is, so the load runs only while the flag is unset. A
// port of 0 or below skips the load and ends in the same log line as a failed one.
bool GameClient_c::ServerKeyAvailable() {
  if (m_bServerKeyPresent) return true;
  if (m_iServerPort > 0 && LoadServerKey(&m_ServerKey, &m_bServerKeyPresent, m_iServerPort)) return true;
  NetLogPrintf(NET_LOG_CLIENT, 0, "%s: Not found public key for server port=%d", m_szName.Get(),
               m_iServerPort);
  return false;
}

// Encrypts two things under one shared secret: length bytes of the password go to out, and
// m_PasswordDigest is changed in place. Because the digest is XORed, each successful call changes
// it again, so anything that needs the plain digest must run first. A length of 0 leaves only the
// digest step of interest. The length is capped by the password buffer because that is what the
// stream reads.
bool GameClient_c::EncryptPassword(uint8_t* out, int32_t length) {
  if (m_szName.IsEmpty() || !m_ChallengeDigest.IsValid() || !m_PasswordDigest.IsValid() ||
      !m_bOwnKeyPresent || length < 0 || length > static_cast<int32_t>(sizeof(m_szPassword)) ||
      !ServerKeyAvailable())
    return false;
  const ChallengeText_t name = TextOf(m_szName.Get(), m_szName.Length());
  uint8_t secret[kChallengeSecretSize];
  uint8_t key[kChallengeKeySize];
  // In and out value: the buffer's capacity going in, the number of bytes written coming out.
  unsigned long secretLength = sizeof(secret);
  int error = dh_shared_secret(&m_OwnKey, &m_ServerKey, secret, &secretLength);
  if (error == CRYPT_OK) {
    const uint32_t size = static_cast<uint32_t>(secretLength);
    ChallengeSessionKey(secret, size, name, m_ChallengeDigest.GetBytes(), key);
    error =
        ChallengePasswordStream(m_PasswordDigest.GetBytes(), secret, size, name, m_ChallengeDigest.GetBytes(),
                                reinterpret_cast<const uint8_t*>(m_szPassword), out, length);
  }
  // The XOR comes after the password stream, which takes the unencrypted digest as input. On an
  // error the digest stays as it was.
  if (error == CRYPT_OK) {
    Sha1Digest_c sessionKey;
    sessionKey.SetBytes(key);
    m_PasswordDigest.XorWith(sessionKey);
    zeromem(&sessionKey, sizeof(sessionKey));
  } else {
    LogCryptError("EncryptPassword", error);
  }
  // Both the failing and the successful path reach these wipes, so neither secret stays on the
  // stack.
  zeromem(secret, sizeof(secret));
  zeromem(key, sizeof(key));
  return error == CRYPT_OK;
}

// Wraps Answer so that its many early returns share one cleanup: the packet and the typed password
// are wiped whether or not anything was sent. The digests are cleared and the state moves on only
// after a successful send.
bool GameClient_c::BeginAuth() {
  uint8_t packet[kAnswerSize];
  uint8_t exported[kChallengeExportSize];
  const bool sent = Answer(packet, exported);
  zeromem(packet, sizeof(packet));
  zeromem(m_szPassword, sizeof(m_szPassword));
  if (!sent) return false;
  m_PasswordDigest.Clear();
  m_NewPasswordDigest.Clear();
  m_iChallengeMode = GAME_CHALLENGE_ANSWERED;
  m_iConnectionState = GAME_CLIENT_LOGGED_IN;
  return true;
}

bool GameClient_c::Answer(uint8_t* packet, uint8_t* exported) {
  if (m_szName.IsEmpty() || !m_ChallengeDigest.IsValid()) return false;
  // The bounded count also copes with a password that fills the buffer without a terminator.
  // Lengths above 255 are refused because the packet holds the length in one byte.
  const int32_t p = static_cast<int32_t>(strnlen(m_szPassword, sizeof(m_szPassword)));
  if (p > 255 || !g_pNetClient) return false;
  const ChallengeText_t name = TextOf(m_szName.Get(), m_szName.Length());
  const ChallengeText_t password = TextOf(m_szPassword, p);
  const uint8_t* challenge = m_ChallengeDigest.GetBytes();

  // The plain answer is [tag][20 byte proof][p][p bytes] and needs no keys. With p = 10 it is 32
  // bytes long.
  if (m_iChallengeMode == GAME_CHALLENGE_PLAIN) {
    if (p < 1) return false;
    packet[0] = kAnswerTags[GAME_CHALLENGE_PLAIN];
    int error = ChallengePlainProof(challenge, name, password, packet + 1);
    packet[21] = static_cast<uint8_t>(p);
    std::memcpy(packet + 22, m_szPassword, static_cast<size_t>(p));
    // The password was copied in clear and is encrypted where it lies, so the send must stay
    // behind the error check.
    if (error == CRYPT_OK) error = ChallengePlainStream(challenge, name, packet + 22, p);
    if (error != CRYPT_OK) {
      LogCryptError("BeginAuth", error);
      return false;
    }
    return g_pNetClient->Send(packet, 22 + p, true);
  }

  // An own key that is already present means an exchange was begun before, and a new one would
  // overwrite it.
  if (!m_PasswordDigest.IsValid() || m_bOwnKeyPresent || !ServerKeyAvailable()) return false;
  switch (m_iChallengeMode) {
    case GAME_CHALLENGE_PASSWORD:
    case GAME_CHALLENGE_PASSWORD_ALT:
      if (p < 1) return false;
      break;
    case GAME_CHALLENGE_DIGEST:
      break;
    case GAME_CHALLENGE_NEW_DIGEST:
      if (!m_NewPasswordDigest.IsValid()) return false;
      break;
    default:
      FatalError("GameClient_c::BeginAuth: Invalid mode of operation");
  }

  // Both keys must share one group, or dh_shared_secret refuses the pair. The size is therefore
  // taken from the server's key.
  int error = dh_set_pg_groupsize(dh_get_groupsize(&m_ServerKey), &m_OwnKey);
  if (error == CRYPT_OK) {
    // The sprng generator needs no state, hence the null pointer. If it is not registered,
    // find_prng gives -1 and the key generation reports an error.
    error = dh_generate_key(nullptr, find_prng("sprng"), &m_OwnKey);
    if (error != CRYPT_OK) dh_free(&m_OwnKey);
  }
  if (error != CRYPT_OK) {
    LogCryptError("BeginAuth", error);
    return false;
  }
  // Set before EncryptPassword, which refuses to run without it.
  m_bOwnKeyPresent = 1;
  unsigned long exportedLength = kChallengeExportSize;
  error = dh_export(exported, &exportedLength, PK_PUBLIC, &m_OwnKey);
  uint8_t* proof = packet + 21;
  // The proof must be computed before EncryptPassword, while m_PasswordDigest is still plain. It
  // also covers the exported public key.
  if (error == CRYPT_OK)
    error = ChallengeProof(m_PasswordDigest.GetBytes(), name, challenge, exported,
                           static_cast<uint32_t>(exportedLength), password,
                           m_NewPasswordDigest.IsValid() ? m_NewPasswordDigest.GetBytes() : nullptr, proof);
  if (error != CRYPT_OK) {
    LogCryptError("BeginAuth", error);
    return false;
  }
  // The encrypted password follows [tag][digest][proof][p]; modes 2 and 4 compute it unsent.
  if (!EncryptPassword(packet + 42, p)) return false;
  packet[0] = kAnswerTags[m_iChallengeMode];
  // By now this is the encrypted digest, since EncryptPassword has just changed it.
  std::memcpy(packet + 1, m_PasswordDigest.GetBytes(), kChallengeKeySize);
  int32_t length = 41;
  if (m_iChallengeMode == GAME_CHALLENGE_NEW_DIGEST) {
    // The new digest takes the password digest's place and is encrypted in place in its turn.
    m_PasswordDigest = m_NewPasswordDigest;
    // Writes no password bytes; the call is made to encrypt the new digest in m_PasswordDigest.
    // The copy below then overwrites bytes 41 to 60, where the length and password would lie,
    // which gives 61 bytes in all.
    if (!EncryptPassword(packet + 41, 0)) return false;
    std::memcpy(packet + 41, m_PasswordDigest.GetBytes(), kChallengeKeySize);
    length = 61;
  } else if (m_iChallengeMode != GAME_CHALLENGE_DIGEST) {
    // With p = 10 the first part is 52 bytes: 41 of tag, digest and proof, the length byte and the
    // password.
    packet[41] = static_cast<uint8_t>(p);
    length = 42 + p;
  }
  // The public key travels as the second part, so the first part's length does not include it.
  return g_pNetClient->SendTwoParts(packet, length, exported, static_cast<int32_t>(exportedLength), true);
}
