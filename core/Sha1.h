// Sha1.h -- SHA-1 (FIPS 180) with the reference C interface of RFC 3174, and the login digest.
//
// The three SHA1 functions have C linkage and are exported under these names, so that other
// modules can call them; callers keep and read the context record, whose layout is fixed.
#pragma once
#include <cstdint>

enum {
  shaSuccess = 0,
  shaNull = 1,          // a null pointer argument
  shaInputTooLong = 2,  // the message passed 2^64 bits
  shaStateError = 3,    // input after the result was computed
};

constexpr int SHA1HashSize = 20;

extern "C" {

struct SHA1Context {
  uint32_t Intermediate_Hash[SHA1HashSize / 4];
  uint32_t Length_Low;  // message length in bits
  uint32_t Length_High;
  int32_t Message_Block_Index;  // next free byte of Message_Block
  uint8_t Message_Block[64];
  uint32_t Computed;   // the digest has been computed
  uint32_t Corrupted;  // the error code that stops the context, 0 while sound
};

__attribute__((visibility("default"))) int SHA1Reset(SHA1Context* context);
__attribute__((visibility("default"))) int SHA1Input(SHA1Context* context, const uint8_t* bytes,
                                                     unsigned int length);
__attribute__((visibility("default"))) int SHA1Result(SHA1Context* context, uint8_t digest[SHA1HashSize]);
}

// A 20-byte digest of the login exchange and its valid flag.
class Sha1Digest_c {
 public:
  Sha1Digest_c();

  // The SHA-1 of the text's bytes (without its terminator) becomes the digest, marked valid;
  // returns the code of SHA1Result.
  int SetFromText(const char* text);
  // The 20 bytes become the digest, marked valid.
  void SetBytes(const uint8_t bytes[SHA1HashSize]);
  // XORs the other digest into this one, byte by byte.
  void XorWith(const Sha1Digest_c& other);
  // Twenty zero bytes, not valid.
  void Clear();

  const uint8_t* GetBytes() const { return m_abDigest; }
  bool IsValid() const { return m_bValid != 0; }

 private:
  uint8_t m_abDigest[SHA1HashSize];
  uint8_t m_bValid;
};
