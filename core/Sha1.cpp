// Sha1.cpp -- SHA-1 as coded in RFC 3174's reference interface, and the login digest.
#include "core/Sha1.h"

#include <cstring>

namespace {
constexpr uint32_t kInitialHash[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
// Indexed by t / 20: round 19 uses entry 0, round 20 entry 1, round 79 entry 3.
constexpr uint32_t kRoundConstant[4] = {0x5A827999u, 0x6ED9EBA1u, 0x8F1BBCDCu, 0xCA62C1D6u};

// Takes 1 to 31 bits; 0 would shift right by 32, which is undefined. The calls here use 1, 5 and
// 30.
uint32_t RotateLeft(uint32_t value, int bits) { return (value << bits) | (value >> (32 - bits)); }

// Runs the 80 rounds over the 64-byte block and starts a new block.
void ProcessMessageBlock(SHA1Context* context) {
  uint32_t w[80];
  for (int t = 0; t < 16; ++t) {
    const uint8_t* p = context->Message_Block + t * 4;
    // The first byte is the most significant, whatever the machine's byte order: 61 62 63 80
    // becomes 0x61626380. Widening before the shift keeps the top byte out of a signed int's sign
    // bit.
    w[t] = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
  }
  for (int t = 16; t < 80; ++t) w[t] = RotateLeft(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

  uint32_t a = context->Intermediate_Hash[0];
  uint32_t b = context->Intermediate_Hash[1];
  uint32_t c = context->Intermediate_Hash[2];
  uint32_t d = context->Intermediate_Hash[3];
  uint32_t e = context->Intermediate_Hash[4];
  for (int t = 0; t < 80; ++t) {
    uint32_t f;
    if (t < 20)
      f = (b & c) | (~b & d);
    else if (t < 40)
      f = b ^ c ^ d;
    else if (t < 60)
      f = (b & c) | (b & d) | (c & d);
    else
      f = b ^ c ^ d;
    // Sums wrap modulo 2^32 as the algorithm requires. The value is taken before the shuffle
    // below, which runs from e back to a so that each variable is copied before it is overwritten.
    uint32_t temp = RotateLeft(a, 5) + f + e + w[t] + kRoundConstant[t / 20];
    e = d;
    d = c;
    c = RotateLeft(b, 30);
    b = a;
    a = temp;
  }
  // Added to the previous state, not stored over it, which chains each block to those before it.
  context->Intermediate_Hash[0] += a;
  context->Intermediate_Hash[1] += b;
  context->Intermediate_Hash[2] += c;
  context->Intermediate_Hash[3] += d;
  context->Intermediate_Hash[4] += e;
  context->Message_Block_Index = 0;
}

// Appends the 0x80 byte, zeros and the 64-bit bit length, processing one or two blocks.
void PadMessage(SHA1Context* context) {
  // The index is 0 to 63 here, since full blocks are processed at once, so this byte always fits.
  context->Message_Block[context->Message_Block_Index++] = 0x80;
  // The length needs bytes 56 to 63. A last block of 55 bytes reaches index 56 and still fits; one
  // of 56 reaches 57, so it is zero-filled and processed, and the length goes into a second block.
  if (context->Message_Block_Index > 56) {
    while (context->Message_Block_Index < 64) context->Message_Block[context->Message_Block_Index++] = 0;
    ProcessMessageBlock(context);
  }
  while (context->Message_Block_Index < 56) context->Message_Block[context->Message_Block_Index++] = 0;
  const uint32_t high = context->Length_High;
  const uint32_t low = context->Length_Low;
  for (int i = 0; i < 4; ++i) {
    // Both halves go in with the high byte first: for a 3-byte message, 24 bits, byte 63 is 0x18
    // and bytes 56 to 62 are zero.
    context->Message_Block[56 + i] = static_cast<uint8_t>(high >> (24 - 8 * i));
    context->Message_Block[60 + i] = static_cast<uint8_t>(low >> (24 - 8 * i));
  }
  ProcessMessageBlock(context);
}
}  // namespace

extern "C" int SHA1Reset(SHA1Context* context) {
  if (!context) return shaNull;
  context->Length_Low = 0;
  context->Length_High = 0;
  context->Message_Block_Index = 0;
  std::memcpy(context->Intermediate_Hash, kInitialHash, sizeof(kInitialHash));
  context->Computed = 0;
  context->Corrupted = 0;
  return shaSuccess;
}

extern "C" int SHA1Input(SHA1Context* context, const uint8_t* bytes, unsigned int length) {
  // Tested before the pointers, so an empty input succeeds even with null arguments.
  if (!length) return shaSuccess;
  if (!context || !bytes) return shaNull;
  // Once the digest is taken the padding is part of the hash, so more input is refused until
  // SHA1Reset.
  if (context->Computed) {
    context->Corrupted = shaStateError;
    return shaStateError;
  }
  if (context->Corrupted) return static_cast<int>(context->Corrupted);
  // A context whose block index its holder has changed is refused, never written past its block.
  if (context->Message_Block_Index < 0 || context->Message_Block_Index >= 64) {
    context->Corrupted = shaStateError;
    return shaStateError;
  }
  while (length-- && !context->Corrupted) {
    context->Message_Block[context->Message_Block_Index++] = *bytes++;
    context->Length_Low += 8;
    // The count grows in steps of 8 and so lands exactly on 0 after 2^29 bytes, when the carry is
    // due.
    if (context->Length_Low == 0) {
      context->Length_High++;
      if (context->Length_High == 0) context->Corrupted = shaInputTooLong;
    }
    if (context->Message_Block_Index == 64) ProcessMessageBlock(context);
  }
  return static_cast<int>(context->Corrupted);
}

extern "C" int SHA1Result(SHA1Context* context, uint8_t digest[SHA1HashSize]) {
  if (!context || !digest) return shaNull;
  if (context->Corrupted) return static_cast<int>(context->Corrupted);
  // Padding runs once; a repeated call skips it and writes the same digest again from the kept
  // hash words.
  if (!context->Computed) {
    if (context->Message_Block_Index < 0 || context->Message_Block_Index >= 64) {
      context->Corrupted = shaStateError;
      return shaStateError;
    }
    PadMessage(context);
    // Drops the message's tail from the context; the length may go too, as the padding has already
    // used it.
    std::memset(context->Message_Block, 0, sizeof(context->Message_Block));
    context->Length_Low = 0;
    context->Length_High = 0;
    context->Computed = 1;
  }
  // Digest byte 5, for example, is word 1 shifted right by 16, its second-highest byte.
  for (int i = 0; i < SHA1HashSize; ++i)
    digest[i] = static_cast<uint8_t>(context->Intermediate_Hash[i >> 2] >> (8 * (3 - (i & 3))));
  return shaSuccess;
}

Sha1Digest_c::Sha1Digest_c() : m_abDigest{}, m_bValid(0) {}

// Null text gives the digest of an empty string, and the terminating zero is not hashed.
int Sha1Digest_c::SetFromText(const char* text) {
  SHA1Context context;
  SHA1Reset(&context);
  if (text)
    SHA1Input(&context, reinterpret_cast<const uint8_t*>(text), static_cast<unsigned>(std::strlen(text)));
  int result = SHA1Result(&context, m_abDigest);
  m_bValid = 1;
  return result;
}

void Sha1Digest_c::SetBytes(const uint8_t bytes[SHA1HashSize]) {
  std::memcpy(m_abDigest, bytes, sizeof(m_abDigest));
  m_bValid = 1;
}

// Applying the same digest twice restores the first value. The valid flags of both sides are
// neither checked nor changed.
void Sha1Digest_c::XorWith(const Sha1Digest_c& other) {
  for (int i = 0; i < SHA1HashSize; ++i) m_abDigest[i] ^= other.m_abDigest[i];
}

void Sha1Digest_c::Clear() {
  std::memset(m_abDigest, 0, sizeof(m_abDigest));
  m_bValid = 0;
}
