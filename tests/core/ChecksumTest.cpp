// ChecksumTest.cpp -- CRC-32 and SHA-1 against published vectors, whole and in pieces.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/Crc32.h"
#include "core/Sha1.h"

namespace {
// Checks CRC-32 and SHA-1 against known results, feeding the same data whole and cut into pieces,
// since the way it is cut must not change the result. Digests are compared as upper-case hex text,
// so a failure prints readable values. The SHA-1 tests also follow a context through its states:
// reset, input, result and the errors that stay until the next reset. The digest class is checked
// on top of that for its valid flag and its XOR.
std::string Hex(const uint8_t* bytes, int count) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 15];
  }
  return text;
}

// Pieces are cut afresh in each repetition, so the last one may be shorter: 56 bytes by 3 make 18
// calls of 3 and one of 2. An empty message makes no input call at all, and its digest comes from
// reset and result alone.
std::string Sha1OfPieces(const std::string& message, size_t piece, int repeat) {
  SHA1Context context;
  EXPECT_EQ(SHA1Reset(&context), shaSuccess);
  for (int r = 0; r < repeat; ++r) {
    for (size_t at = 0; at < message.size(); at += piece) {
      size_t n = std::min(piece, message.size() - at);
      EXPECT_EQ(SHA1Input(&context, reinterpret_cast<const uint8_t*>(message.data() + at), unsigned(n)), 0);
    }
  }
  uint8_t digest[SHA1HashSize];
  EXPECT_EQ(SHA1Result(&context, digest), shaSuccess);
  return Hex(digest, SHA1HashSize);
}
}  // namespace

TEST(Crc32Test, PublishedVectorsWholeAndInPieces) {
  struct Case {
    const char* text;
    uint32_t crc;
  };
  const Case cases[] = {
      {"", 0x00000000u},
      {"a", 0xE8B7BE43u},
      {"123456789", 0xCBF43926u},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
  };
  for (const Case& c : cases) {
    size_t length = std::strlen(c.text);
    EXPECT_EQ(Crc32(c.text, length), c.crc) << c.text;
    // The split runs from 0 to the full length, so an empty head and an empty tail are both
    // covered. It also shows that a finished CRC can be passed straight back in to continue, with
    // 0 as the value for nothing read so far.
    for (size_t split = 0; split <= length; ++split) {
      uint32_t crc = Crc32Continue(Crc32(c.text, split), c.text + split, length - split);
      EXPECT_EQ(crc, c.crc) << c.text << " split at " << split;
    }
  }
  // A null pointer is accepted when the length is 0.
  EXPECT_EQ(Crc32(nullptr, 0), 0u);
  const uint8_t zeros[32] = {};
  EXPECT_EQ(Crc32(zeros, sizeof(zeros)), 0x190A55ADu);
}

TEST(Sha1Test, Rfc3174VectorsWholeAndInPieces) {
  struct Case {
    std::string message;
    int repeat;
    const char* digest;
  };
  const Case cases[] = {
      {"", 1, "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
      {"abc", 1, "A9993E364706816ABA3E25717850C26C9CD0D89D"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 1,
       "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
      {std::string(1000, 'a'), 1000, "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"},
      {"0123456701234567012345670123456701234567012345670123456701234567", 10,
       "DEA356A2CDDD90C7A7ECEDC5EBB563934F460452"},
  };
  for (const Case& c : cases) {
    // SHA-1 works in blocks of 64 bytes. Pieces of 63 drift across the block border, 64 fills a
    // block exactly, and 1000 spans several blocks in one call.
    for (size_t piece : {size_t(1), size_t(3), size_t(63), size_t(64), size_t(1000)}) {
      if (c.repeat > 1000 && piece < 64) continue;  // a million one-byte calls add nothing
      EXPECT_EQ(Sha1OfPieces(c.message, piece, c.repeat), c.digest)
          << c.message.substr(0, 10) << " by " << piece;
    }
  }
}

TEST(Sha1Test, ErrorCodesOfTheReferenceInterface) {
  SHA1Context context;
  uint8_t digest[SHA1HashSize];
  const uint8_t byte = 'x';
  EXPECT_EQ(SHA1Reset(nullptr), shaNull);
  ASSERT_EQ(SHA1Reset(&context), shaSuccess);
  EXPECT_EQ(SHA1Input(&context, nullptr, 0), shaSuccess);
  EXPECT_EQ(SHA1Input(nullptr, &byte, 0), shaSuccess);  // length 0 answers first
  EXPECT_EQ(SHA1Input(nullptr, &byte, 1), shaNull);
  EXPECT_EQ(SHA1Input(&context, nullptr, 1), shaNull);
  EXPECT_EQ(SHA1Result(nullptr, digest), shaNull);
  EXPECT_EQ(SHA1Result(&context, nullptr), shaNull);

  ASSERT_EQ(SHA1Input(&context, &byte, 1), shaSuccess);
  ASSERT_EQ(SHA1Result(&context, digest), shaSuccess);
  uint8_t again[SHA1HashSize];
  EXPECT_EQ(SHA1Result(&context, again), shaSuccess);  // every call writes the digest
  EXPECT_EQ(std::memcmp(digest, again, SHA1HashSize), 0);
  // Input after a result is a state error, and the context keeps it: the result that succeeded
  // twice above now fails too. Only SHA1Reset makes the context usable again.
  EXPECT_EQ(SHA1Input(&context, &byte, 1), shaStateError);
  EXPECT_EQ(SHA1Result(&context, digest), shaStateError);
  EXPECT_EQ(SHA1Input(&context, &byte, 1), shaStateError);

  // A message of 2^64 bits sets the input-too-long code, which then sticks.
  ASSERT_EQ(SHA1Reset(&context), shaSuccess);
  // The length is counted in bits over two 32-bit halves. These values stand for 2^64 - 8, so one
  // more byte adds 8 bits and carries out of both halves.
  context.Length_Low = 0xFFFFFFF8u;
  context.Length_High = 0xFFFFFFFFu;
  EXPECT_EQ(SHA1Input(&context, &byte, 1), shaInputTooLong);
  EXPECT_EQ(SHA1Result(&context, digest), shaInputTooLong);

  // A block index its holder broke is refused, never written past the block.
  ASSERT_EQ(SHA1Reset(&context), shaSuccess);
  context.Message_Block_Index = 1000;
  EXPECT_EQ(SHA1Input(&context, &byte, 1), shaStateError);
}

// Pins the struct's layout, so that reordering or resizing a field fails here. The 64-byte block
// starts at 32 and therefore ends at 96, where Computed begins.
TEST(Sha1Test, ContextLayoutIsTheReferenceOne) {
  EXPECT_EQ(offsetof(SHA1Context, Length_Low), 20u);
  EXPECT_EQ(offsetof(SHA1Context, Message_Block_Index), 28u);
  EXPECT_EQ(offsetof(SHA1Context, Message_Block), 32u);
  EXPECT_EQ(offsetof(SHA1Context, Computed), 96u);
  EXPECT_EQ(sizeof(SHA1Context), 104u);
}

TEST(Sha1Test, DigestFromTextAndXor) {
  Sha1Digest_c empty;
  // A new digest is not valid, yet its 20 bytes are already zero and can be read.
  EXPECT_FALSE(empty.IsValid());
  EXPECT_EQ(Hex(empty.GetBytes(), 20), std::string(40, '0'));

  Sha1Digest_c a, b;
  EXPECT_EQ(a.SetFromText("abc"), shaSuccess);
  EXPECT_TRUE(a.IsValid());
  EXPECT_EQ(Hex(a.GetBytes(), 20), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  b.SetFromText("password");
  const std::string before = Hex(a.GetBytes(), 20);
  a.XorWith(b);
  EXPECT_NE(Hex(a.GetBytes(), 20), before);
  // XOR with the same digest twice restores the bytes, because b ^ b is 0. For the same reason a
  // digest combined with itself becomes all zeros, which also shows that the argument may be the
  // object itself.
  a.XorWith(b);
  EXPECT_EQ(Hex(a.GetBytes(), 20), before);
  a.XorWith(a);
  EXPECT_EQ(Hex(a.GetBytes(), 20), std::string(40, '0'));

  // Clearing a valid digest forgets both its bytes and its flag.
  b.Clear();
  EXPECT_FALSE(b.IsValid());
  EXPECT_EQ(Hex(b.GetBytes(), 20), std::string(40, '0'));
}
