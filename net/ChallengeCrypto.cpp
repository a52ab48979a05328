// ChallengeCrypto.cpp -- HMAC-SHA1 proofs and key streams, and the session key of the challenge.
#include "net/ChallengeCrypto.h"

#include <cstring>

#include "core/Sha1.h"
#include "platform/tomcrypt/TomCrypt.h"

namespace {
// One HMAC-SHA1 over pieces; the first failure sticks and the state is wiped at the end.
class Hmac_c {
 public:
  // The result of the start is kept rather than returned; Add and Finish do nothing more once it
  // is an error, so callers need to check only Finish.
  explicit Hmac_c(const uint8_t key[kChallengeKeySize]) {
    m_iResult = hmac_init(&m_State, find_hash("sha1"), key, kChallengeKeySize);
  }
  ~Hmac_c() { zeromem(&m_State, sizeof(m_State)); }
  Hmac_c(const Hmac_c&) = delete;
  Hmac_c& operator=(const Hmac_c&) = delete;

  void Add(const void* bytes, uint32_t length) {
    // Empty pieces are skipped, so a null pointer with length 0 never reaches the library.
    if (m_iResult == CRYPT_OK && length > 0)
      m_iResult = hmac_process(&m_State, static_cast<const unsigned char*>(bytes), length);
  }
  void AddByte(uint8_t value) { Add(&value, 1); }
  void AddU32(uint32_t value) {
    // Shifting fixes the byte order on every machine: 0x01020304 goes in as 04 03 02 01.
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    Add(bytes, 4);
  }
  // A length byte, then the bytes.
  void AddText(ChallengeText_t text) {
    // Only the low eight bits of the length go in, while Add below takes the full length; hence
    // the limit of 255.
    AddByte(static_cast<uint8_t>(text.m_iLength));
    Add(text.m_pBytes, static_cast<uint32_t>(text.m_iLength));
  }
  int Finish(uint8_t out[kChallengeKeySize]) {
    unsigned long length = kChallengeKeySize;
    // After an earlier failure the output is left untouched, so it must not be used unless
    // CRYPT_OK comes back.
    if (m_iResult == CRYPT_OK) m_iResult = hmac_done(&m_State, out, &length);
    return m_iResult;
  }

 private:
  hmac_state m_State;
  int m_iResult;
};

void XorBlock(const uint8_t block[kChallengeKeySize], const uint8_t* in, uint8_t* out, int32_t count) {
  for (int32_t i = 0; i < count; ++i) out[i] = in[i] ^ block[i];
}
}  // namespace

int ChallengePlainProof(const uint8_t challenge[kChallengeKeySize], ChallengeText_t name,
                        ChallengeText_t password, uint8_t proof[kChallengeKeySize]) {
  // The length bytes mark where each text ends: "ab" with "c" hashes as 2 a b 1 c, but "a" with
  // "bc" as 1 a 2 b c.
  Hmac_c hmac(challenge);
  hmac.AddText(name);
  hmac.AddText(password);
  return hmac.Finish(proof);
}

int ChallengePlainStream(const uint8_t challenge[kChallengeKeySize], ChallengeText_t name, uint8_t* bytes,
                         int32_t length) {
  uint8_t block[kChallengeKeySize];
  std::memset(block, kChallengeFirstBlockByte, sizeof(block));
  int result = CRYPT_OK;
  // The counter wraps to 0 after 256 blocks (5120 bytes); the blocks still chain, as each one
  // takes in the block before it.
  for (uint8_t counter = 0; length > 0 && result == CRYPT_OK; ++counter) {
    Hmac_c hmac(challenge);
    // The previous block must be added before Finish overwrites it with the new one.
    hmac.Add(block, sizeof(block));
    hmac.AddText(name);
    hmac.AddByte(counter);
    result = hmac.Finish(block);
    // The last block may be used in part: 45 bytes take 20, 20 and 5.
    const int32_t count = length < kChallengeKeySize ? length : kChallengeKeySize;
    // On an error the loop stops with the earlier blocks already applied, so the buffer is then
    // partly changed.
    if (result == CRYPT_OK) XorBlock(block, bytes, bytes, count);
    bytes += count;
    length -= count;
  }
  zeromem(block, sizeof(block));
  return result;
}

int ChallengeProof(const uint8_t passwordDigest[kChallengeKeySize], ChallengeText_t name,
                   const uint8_t challenge[kChallengeKeySize], const uint8_t* exportedKey,
                   uint32_t exportedLength, ChallengeText_t password, const uint8_t* newDigest,
                   uint8_t proof[kChallengeKeySize]) {
  Hmac_c hmac(passwordDigest);
  hmac.AddText(name);
  hmac.Add(challenge, kChallengeKeySize);
  // The length precedes the exported key to mark where it ends, since its size varies.
  hmac.AddU32(exportedLength);
  hmac.Add(exportedKey, exportedLength);
  // An absent password adds nothing, not even a zero length byte, and neither does a null digest.
  // Both sides must therefore leave out the same pieces to reach the same proof.
  if (password.m_iLength > 0) hmac.AddText(password);
  if (newDigest) hmac.Add(newDigest, kChallengeKeySize);
  return hmac.Finish(proof);
}

void ChallengeSessionKey(const uint8_t* secret, uint32_t secretLength, ChallengeText_t name,
                         const uint8_t challenge[kChallengeKeySize], uint8_t key[kChallengeKeySize]) {
  // The length is spelled out low byte first, so both sides hash the same bytes whatever their
  // machine's byte order.
  const uint8_t length[4] = {static_cast<uint8_t>(secretLength), static_cast<uint8_t>(secretLength >> 8),
                             static_cast<uint8_t>(secretLength >> 16),
                             static_cast<uint8_t>(secretLength >> 24)};
  const uint8_t nameLength = static_cast<uint8_t>(name.m_iLength);
  SHA1Context context;
  SHA1Reset(&context);
  SHA1Input(&context, length, sizeof(length));
  SHA1Input(&context, secret, secretLength);
  SHA1Input(&context, &nameLength, 1);
  SHA1Input(&context, name.m_pBytes, static_cast<unsigned>(name.m_iLength));
  SHA1Input(&context, challenge, kChallengeKeySize);
  SHA1Result(&context, key);
  zeromem(&context, sizeof(context));
}

int ChallengePasswordStream(const uint8_t passwordDigest[kChallengeKeySize], const uint8_t* secret,
                            uint32_t secretLength, ChallengeText_t name,
                            const uint8_t challenge[kChallengeKeySize], const uint8_t* in, uint8_t* out,
                            int32_t length) {
  uint8_t block[kChallengeKeySize];
  std::memset(block, kChallengeFirstBlockByte, sizeof(block));
  int result = CRYPT_OK;
  for (uint8_t counter = 0; length > 0 && result == CRYPT_OK; ++counter) {
    Hmac_c hmac(passwordDigest);
    hmac.Add(block, sizeof(block));
    hmac.Add(secret, secretLength);
    // The counter goes in twice, before and after the name. Both places are part of the agreed
    // layout, and dropping either changes every block.
    hmac.AddByte(counter);
    hmac.AddText(name);
    hmac.AddByte(counter);
    hmac.Add(challenge, kChallengeKeySize);
    result = hmac.Finish(block);
    const int32_t count = length < kChallengeKeySize ? length : kChallengeKeySize;
    // Each byte is read before its place is written, so out may equal in; a buffer that starts a
    // few bytes further on would overwrite input not yet read.
    if (result == CRYPT_OK) XorBlock(block, in, out, count);
    in += count;
    out += count;
    length -= count;
  }
  zeromem(block, sizeof(block));
  return result;
}
