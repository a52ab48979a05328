// ChallengeCrypto.h -- the computations of the login challenge that the client and the lobby's
// verifier share: the proofs, the two key streams, the session key and the fixed first block.
//
// Every key is a 20-byte digest: the challenge digest (SHA-1 of the challenge text), the account's
// password digest, or the session key K that a Diffie-Hellman secret gives. The key streams XOR
// their blocks into the bytes, so the same call encrypts and decrypts. Names and passwords go in
// as bytes with their length (at most 255 each: their lengths travel as one byte). The blocks,
// the HMAC states and the hash contexts are wiped before every return. Each function that runs
// HMAC returns CRYPT_OK or the crypto library's error code, whose text error_to_string gives;
// HMAC needs the "sha1" hash registered (ModuleCrypt_c).
#pragma once
#include <cstdint>

constexpr int32_t kChallengeKeySize = 20;
// The first key-stream block is this byte 20 times, on both sides.
constexpr uint8_t kChallengeFirstBlockByte = 0x6A;

struct ChallengeText_t {
  const uint8_t* m_pBytes;
  int32_t m_iLength;
};

// The answer without key exchange (packet 9):
// proof = HMAC(challenge; n, name, p, password).
int ChallengePlainProof(const uint8_t challenge[kChallengeKeySize], ChallengeText_t name,
                        ChallengeText_t password, uint8_t proof[kChallengeKeySize]);
// block_c = HMAC(challenge; block_c-1, n, name, c), c counting blocks from 0 in one byte; the
// bytes are XORed with the blocks in place. Keyed by what crosses the wire: it hides nothing from
// a listener and is kept for the lobby, which expects this layout.
int ChallengePlainStream(const uint8_t challenge[kChallengeKeySize], ChallengeText_t name, uint8_t* bytes,
                         int32_t length);

// The answers with key exchange (packets 5 to 8):
// proof = HMAC(password digest; n, name, challenge, k as u32 little-endian, the k bytes of the
// exported public key, then p and the password when p > 0, then the new digest when given).
int ChallengeProof(const uint8_t passwordDigest[kChallengeKeySize], ChallengeText_t name,
                   const uint8_t challenge[kChallengeKeySize], const uint8_t* exportedKey,
                   uint32_t exportedLength, ChallengeText_t password, const uint8_t* newDigest,
                   uint8_t proof[kChallengeKeySize]);
// K = SHA-1(secret length as u32 little-endian, secret, n, name, challenge).
void ChallengeSessionKey(const uint8_t* secret, uint32_t secretLength, ChallengeText_t name,
                         const uint8_t challenge[kChallengeKeySize], uint8_t key[kChallengeKeySize]);
// block_c = HMAC(password digest; block_c-1, secret, c, n, name, c, challenge); in XOR the
// blocks goes to out (which may be in).
int ChallengePasswordStream(const uint8_t passwordDigest[kChallengeKeySize], const uint8_t* secret,
                            uint32_t secretLength, ChallengeText_t name,
                            const uint8_t challenge[kChallengeKeySize], const uint8_t* in, uint8_t* out,
                            int32_t length);
