// GameNetTypesTest.cpp -- the shared wire types byte for byte: the variable-length integer, raw
// values, booleans, strings, passwords, events, index kinds, note texts and the buffer's bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/Sha1.h"
#include "net/GameNetTypes.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Takes a pointer because the shared types are reached through global pointers. The result is
// empty after a refused write, and ok then tells why a comparison with empty bytes passed.
Bytes WriteValue(GameNetType_c* type, const void* value, int32_t size, bool* ok = nullptr) {
  uint8_t data[512];
  GameNetBuffer_t buffer = GameNetWriteBuffer(0, data, sizeof(data));
  const bool written = type->Write(value, size, &buffer);
  if (ok) *ok = written;
  return written ? Bytes(data, data + buffer.m_iPosition) : Bytes{};
}

// Reads one value from exactly the bytes; false also when bytes are left over.
bool ReadValue(GameNetType_c* type, const Bytes& bytes, void* value, int32_t size) {
  GameNetBuffer_t buffer = GameNetReadBuffer(0, bytes.data(), static_cast<int32_t>(bytes.size()));
  return type->Read(value, size, &buffer) && buffer.m_iPosition == buffer.m_iSize;
}

// Gives the writer's own choice of form for a value, which the tables below compare with bytes
// written by hand.
Bytes Int32(int32_t value) { return WriteValue(g_pGameNetType_int32, &value, 4); }
}  // namespace

// The first byte selects the form. 0x00..0x7F and 0xC0..0xFF are the value itself, 0..127 and
// -64..-1. High half 8, 9 or A leaves 12, 20 or 28 bits of two's complement, most significant
// first, and B0 is followed by all 32 bits. So 1000 = 0x3E8 becomes 83 E8, and -65 = 0xFBF in 12
// bits becomes 8F BF.
TEST(GameNetTypesTest, TheVariableLengthIntegerTakesTheFirstFormThatHoldsTheValue) {
  const struct {
    int32_t value;
    Bytes bytes;
  } cases[] = {
      {0, {0x00}},
      {127, {0x7F}},
      {128, {0x80, 0x80}},
      {-1, {0xFF}},
      {-64, {0xC0}},
      {-65, {0x8F, 0xBF}},
      {1000, {0x83, 0xE8}},
      {1023, {0x83, 0xFF}},
      {1024, {0x90, 0x04, 0x00}},
      {2047, {0x90, 0x07, 0xFF}},
      {-2048, {0x88, 0x00}},
      {-2049, {0x9F, 0xF7, 0xFF}},
      {524287, {0x97, 0xFF, 0xFF}},
      {-524288, {0x98, 0x00, 0x00}},
      {524288, {0xA0, 0x08, 0x00, 0x00}},
      {-524289, {0xAF, 0xF7, 0xFF, 0xFF}},
      {134217727, {0xA7, 0xFF, 0xFF, 0xFF}},
      {-134217728, {0xA8, 0x00, 0x00, 0x00}},
      {134217728, {0xB0, 0x08, 0x00, 0x00, 0x00}},
      {2147483647, {0xB0, 0x7F, 0xFF, 0xFF, 0xFF}},
      {INT32_MIN, {0xB0, 0x80, 0x00, 0x00, 0x00}},
  };
  // The writer's two-byte form stops at 1023 on the positive side although 12 bits would hold
  // 2047, while on the negative side it runs down to -2048. Hence 1024 is already 90 04 00.
  for (const auto& test : cases) {
    SCOPED_TRACE(test.value);
    EXPECT_EQ(Int32(test.value), test.bytes);
    int32_t back = 12345;
    EXPECT_TRUE(ReadValue(g_pGameNetType_int32, test.bytes, &back, 4));
    EXPECT_EQ(back, test.value);
  }
  // Every value reads back, sampled across the whole range.
  for (int64_t v = INT32_MIN; v <= INT32_MAX; v += 65537 * 7 + 3) {
    int32_t back = 0;
    ASSERT_TRUE(ReadValue(g_pGameNetType_int32, Int32(static_cast<int32_t>(v)), &back, 4));
    ASSERT_EQ(back, v);
  }
}

// The reader does not insist on the shortest form: 80 05 is 5, as the single byte 05 would be. Of
// the first bytes with high half B, only B0 is valid.
TEST(GameNetTypesTest, TheIntegerReaderTakesLongerFormsAndRefusesB1ToBF) {
  const struct {
    Bytes bytes;
    bool ok;
    int32_t value;
  } cases[] = {
      {{0x87, 0xFF}, true, 2047},  // two bytes beyond the writer's range
      {{0x80, 0x05}, true, 5},
      {{0x90, 0x00, 0x01}, true, 1},
      {{0xB0, 0x00, 0x00, 0x00, 0x00}, true, 0},
      {{0xB1, 0, 0, 0, 0}, false, 0},
      {{0xBF}, false, 0},
      {{0x90, 0x00}, false, 0},  // cut short
      {{}, false, 0},
  };
  for (const auto& test : cases) {
    int32_t value = -7;
    // The buffer is built here instead of through ReadValue so that the outcome is that of Read
    // alone and does not mix with the check for left-over bytes.
    GameNetBuffer_t buffer = GameNetReadBuffer(0, test.bytes.data(), static_cast<int32_t>(test.bytes.size()));
    EXPECT_EQ(g_pGameNetType_int32->Read(&value, 4, &buffer), test.ok);
    // After a refusal the output is not compared, so the table's value of 0 in those rows means
    // nothing.
    if (test.ok) {
      EXPECT_EQ(value, test.value);
    }
  }
}

// The eight-byte forms the message fields use against the byte forms: the same bytes, the same
// values back, the same refusals, on every edge of the forms and across the whole range.
TEST(GameNetTypesTest, TheWideIntegerFormsAreTheByteForms) {
  std::vector<int64_t> values = {0,        127,      128,       -1,         -64,        -65,       1023,
                                 1024,     -2048,    -2049,     524287,     524288,     -524288,   -524289,
                                 134217727, 134217728, -134217728, -134217729, INT32_MAX, INT32_MIN};
  // The edge values above are joined by the same sampling of the whole range as in the byte form's
  // own test.
  for (int64_t v = INT32_MIN; v <= INT32_MAX; v += 65537 * 7 + 3) values.push_back(v);
  for (int64_t v : values) {
    SCOPED_TRACE(v);
    const int32_t value = static_cast<int32_t>(v);
    // Five bytes hold the longest form, B0 and 32 bits; the wide form gets eight to work in.
    uint8_t bytes[5];
    const int32_t count = GameNetType_int32_c::Encode(value, bytes);
    uint8_t wide[8];
    // The filler makes the bytes past the count differ from zero. Only the first count bytes are
    // compared, so what EncodeWide leaves behind them does not matter.
    std::memset(wide, 0xEE, sizeof(wide));
    ASSERT_EQ(GameNetType_int32_c::EncodeWide(value, wide), count);
    ASSERT_EQ(std::memcmp(wide, bytes, static_cast<size_t>(count)), 0);
    int32_t back = 0;
    ASSERT_EQ(GameNetType_int32_c::DecodeWide(wide, &back), count);
    ASSERT_EQ(back, value);
  }
  // Every first byte, with the bytes after it of both signs.
  for (int first = 0; first < 256; ++first) {
    // A fill of 00 or 5A and one of FF put both a clear and a set top bit into the following
    // bytes, which would expose a sign wrongly taken from them.
    for (uint8_t fill : {uint8_t{0x00}, uint8_t{0x5A}, uint8_t{0xFF}}) {
      // The trace holds both loop variables in one number: 177090 is first byte 177 (0xB1) with
      // fill 90 (0x5A).
      SCOPED_TRACE(first * 1000 + fill);
      uint8_t in[8];
      std::memset(in, fill, sizeof(in));
      in[0] = static_cast<uint8_t>(first);
      int32_t narrow = 11, wide = 11;
      // All eight bytes are given as available, so no form is cut short here and a refusal can
      // only come from the first byte.
      const int32_t taken = GameNetType_int32_c::DecodeBytes(in, in + sizeof(in), &narrow);
      ASSERT_EQ(GameNetType_int32_c::DecodeWide(in, &wide), taken);
      // A count of zero or less is a refusal. Both decoders must return the same count then too,
      // but their outputs are compared only for an accepted value.
      if (taken > 0) {
        ASSERT_EQ(wide, narrow);
      }
    }
  }
}

TEST(GameNetTypesTest, RawValuesTravelLeastSignificantByteFirstAndSizesAreChecked) {
  // The digits of each integer differ, so a swapped byte order shows: 0x1234 must appear as 34 12.
  // The floats are their IEEE bit patterns, 1.0f being 0x3F800000 and thus 00 00 80 3F.
  const uint16_t word = 0x1234;
  const uint32_t dword = 0xA1B2C3D4;
  const float single = 1.0f;
  const double dbl = -2.0;
  const float vector[3] = {1.0f, 0.0f, -1.0f};
  EXPECT_EQ(WriteValue(g_pGameNetType_WORD, &word, 2), (Bytes{0x34, 0x12}));
  EXPECT_EQ(WriteValue(g_pGameNetTypeDWORD, &dword, 4), (Bytes{0xD4, 0xC3, 0xB2, 0xA1}));
  EXPECT_EQ(WriteValue(g_pGameNetType_float, &single, 4), (Bytes{0x00, 0x00, 0x80, 0x3F}));
  EXPECT_EQ(WriteValue(g_pGameNetType_double, &dbl, 8), (Bytes{0, 0, 0, 0, 0, 0, 0x00, 0xC0}));
  EXPECT_EQ(WriteValue(g_pGameNetTypeVector3slow, vector, 12),
            (Bytes{0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0x80, 0xBF}));
  // A value of a size outside the type's range touches nothing.
  bool ok = true;
  EXPECT_TRUE(WriteValue(g_pGameNetTypeDWORD, &dword, 2, &ok).empty());
  EXPECT_FALSE(ok);
  uint8_t data[8] = {};
  GameNetBuffer_t buffer = GameNetReadBuffer(0, data, sizeof(data));
  // The size is checked ahead of the bytes: a 4-byte integer asked for as 1 byte fails with the
  // position still at 0.
  EXPECT_FALSE(g_pGameNetType_int32->Read(&ok, 1, &buffer));
  EXPECT_EQ(buffer.m_iPosition, 0);
}

TEST(GameNetTypesTest, AWriteThatFillsTheBufferExactlySucceedsAndOneByteMoreFails) {
  uint8_t data[6];
  const uint32_t dword = 7;
  GameNetBuffer_t buffer = GameNetWriteBuffer(0, data, 6);
  const uint16_t word = 1;
  // 4 + 2 bytes reach the limit of 6 exactly, which is allowed. The next single byte fails and
  // leaves the position at 6, so a failed write does not move it.
  EXPECT_TRUE(g_pGameNetTypeDWORD->Write(&dword, 4, &buffer));
  EXPECT_TRUE(g_pGameNetType_WORD->Write(&word, 2, &buffer));
  EXPECT_EQ(buffer.m_iPosition, 6);
  const uint8_t byte = 1;
  EXPECT_FALSE(g_pGameNetType_BYTE->Write(&byte, 1, &buffer));
  EXPECT_EQ(buffer.m_iPosition, 6);
  // A read past the valid bytes copies nothing.
  GameNetBuffer_t in = GameNetReadBuffer(0, data, 3);
  uint32_t out = 0xFFFFFFFF;
  EXPECT_FALSE(g_pGameNetTypeDWORD->Read(&out, 4, &in));
  EXPECT_EQ(out, 0xFFFFFFFFu);
  EXPECT_EQ(in.m_iPosition, 0);
}

TEST(GameNetTypesTest, BooleansAreOneByteOfZeroOrOne) {
  // The writer turns a nonzero flag such as 7 into 1, whereas the reader is strict and refuses 2.
  const uint8_t seven = 7;
  EXPECT_EQ(WriteValue(g_pGameNetType_bool, &seven, 1), Bytes{1});
  uint8_t flag = 9;
  EXPECT_TRUE(ReadValue(g_pGameNetType_bool, {0}, &flag, 1));
  EXPECT_EQ(flag, 0);
  EXPECT_FALSE(ReadValue(g_pGameNetType_bool, {2}, &flag, 1));
}

TEST(GameNetTypesTest, StringsAreALengthBelowTheirBufferAndPrintableBytes) {
  // 255 characters and the terminator fill the buffer exactly. On the wire the terminator is
  // replaced by the length byte, so the total is again 256.
  std::vector<char> text(256, 'a');
  text[255] = 0;
  Bytes written = WriteValue(g_pGameNetTypeString, text.data(), 256);
  ASSERT_EQ(written.size(), 256u);
  EXPECT_EQ(written[0], 255);
  // 256 characters do not fit a 256-byte buffer: the text is unterminated within it.
  std::vector<char> unterminated(256, 'a');
  bool ok = true;
  WriteValue(g_pGameNetTypeString, unterminated.data(), 256, &ok);
  EXPECT_FALSE(ok);
  const char empty[4] = "";
  EXPECT_EQ(WriteValue(g_pGameNetTypeString, empty, 4), Bytes{0});

  // A length must leave room for the terminator: 255 fits a buffer of 256 but not one of 32. A tab
  // is refused while 0xE9 passes. The literal after \xE9 is split in two because a hex escape
  // would otherwise swallow the following a as another digit.
  const struct {
    const char* name;
    Bytes bytes;
    int32_t size;
    bool ok;
    std::string text;
  } cases[] = {
      {"length 255 into 256",
       [] {
         Bytes b{255};
         b.insert(b.end(), 255, 'z');
         return b;
       }(),
       256, true, std::string(255, 'z')},
      {"length 255 into an event name",
       [] {
         Bytes b{255};
         b.insert(b.end(), 255, 'z');
         return b;
       }(),
       32, false, ""},
      {"length 32 into 32", Bytes(33, 'a'), 32, false, ""},
      {"a tab", {3, 'a', 0x09, 'b'}, 256, false, ""},
      {"0xE9 passes",
       {3, 'c', 0xE9, 'a'},
       256,
       true,
       "c\xE9"
       "a"},
      {"empty", {0}, 1, true, ""},
      {"cut short", {5, 'a', 'b'}, 256, false, ""},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // The filler q is nonzero, so the comparison below succeeds only if the reader wrote the
    // terminator itself.
    std::vector<char> value(static_cast<size_t>(test.size), 'q');
    EXPECT_EQ(ReadValue(g_pGameNetTypeString, test.bytes, value.data(), test.size), test.ok);
    if (test.ok) {
      EXPECT_EQ(std::string(value.data()), test.text);
    }
  }
}

TEST(GameNetTypesTest, APasswordTravelsOnlyWhenPresent) {
  Sha1Digest_c absent, present;
  present.SetFromText("secret");
  // A digest that is not set is a single 0 byte; a set one is 1 and its 20 bytes, 21 in all.
  EXPECT_EQ(WriteValue(g_pGameNetTypePassword, &absent, 21), Bytes{0});
  Bytes written = WriteValue(g_pGameNetTypePassword, &present, 21);
  ASSERT_EQ(written.size(), 21u);
  EXPECT_EQ(written[0], 1);
  EXPECT_EQ(std::memcmp(written.data() + 1, present.GetBytes(), 20), 0);

  Sha1Digest_c back;
  ASSERT_TRUE(ReadValue(g_pGameNetTypePassword, written, &back, 21));
  EXPECT_TRUE(back.IsValid());
  EXPECT_EQ(std::memcmp(back.GetBytes(), present.GetBytes(), 20), 0);
  // The same object is read again while it still holds the first digest. An absent password must
  // therefore clear the old bytes as well as the valid state.
  ASSERT_TRUE(ReadValue(g_pGameNetTypePassword, {0}, &back, 21));
  EXPECT_FALSE(back.IsValid());
  EXPECT_EQ(std::memcmp(back.GetBytes(), absent.GetBytes(), 20), 0);
  EXPECT_FALSE(ReadValue(g_pGameNetTypePassword, {2}, &back, 21));
}

TEST(GameNetTypesTest, AnEventIsANameOfAtMost31CharactersAndAnInteger) {
  GameNetEvent_t event{"click", 1000};
  // The length 5 and the characters come first, then 1000 in its two-byte form. The record is 36
  // bytes, 32 for the name and 4 for the argument, but only 8 travel.
  const Bytes expected = {5, 'c', 'l', 'i', 'c', 'k', 0x83, 0xE8};
  EXPECT_EQ(WriteValue(g_pGameNetTypeEvent, &event, 36), expected);
  GameNetEvent_t back{};
  ASSERT_TRUE(ReadValue(g_pGameNetTypeEvent, expected, &back, 36));
  EXPECT_STREQ(back.m_szName, "click");
  EXPECT_EQ(back.m_iArgument, 1000);
  // All 32 bytes are overwritten, the terminator included, so the writer has to stop its search at
  // the end of the field and refuse.
  std::memset(event.m_szName, 'x', 32);  // no terminator within 32 bytes
  bool ok = true;
  WriteValue(g_pGameNetTypeEvent, &event, 36, &ok);
  EXPECT_FALSE(ok);
}

TEST(GameNetTypesTest, IndexKindsCheckTheirBoundUnsignedBothWays) {
  const struct {
    GameNetType_c* type;
    uint32_t bound;
  } kinds[] = {
      {g_pGameNetTypeNote, 25}, {g_pGameNetTypeCharacterStats, 6}, {g_pGameNetTypeCharacterClass, 11}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.bound);
    // As unsigned, -1 is 4294967295 and fails the same upper bound as any large index, so no
    // separate test for negatives is needed. The highest valid indices 24, 5 and 10 are below 128
    // and take one byte.
    const uint32_t last = kind.bound - 1, over = kind.bound, negative = static_cast<uint32_t>(-1);
    EXPECT_EQ(WriteValue(kind.type, &last, 4), Bytes{static_cast<uint8_t>(last)});
    bool ok = true;
    WriteValue(kind.type, &over, 4, &ok);
    EXPECT_FALSE(ok);
    WriteValue(kind.type, &negative, 4, &ok);
    EXPECT_FALSE(ok);
    // 99 lies outside every bound in the table, so the value found afterwards must come from the
    // read.
    uint32_t value = 99;
    EXPECT_TRUE(ReadValue(kind.type, {static_cast<uint8_t>(last)}, &value, 4));
    EXPECT_EQ(value, last);
    EXPECT_FALSE(ReadValue(kind.type, {static_cast<uint8_t>(over)}, &value, 4));
  }
  // This kind takes two bytes even for zero. One is refused on writing, and a first byte of 1 is
  // refused on reading.
  const uint32_t zero = 0, one = 1;
  EXPECT_EQ(WriteValue(g_pGameNetTypeCharacterSubclass, &zero, 4), (Bytes{0, 0}));
  bool ok = true;
  WriteValue(g_pGameNetTypeCharacterSubclass, &one, 4, &ok);
  EXPECT_FALSE(ok);
  uint32_t value = 5;
  EXPECT_TRUE(ReadValue(g_pGameNetTypeCharacterSubclass, {0, 0}, &value, 4));
  EXPECT_EQ(value, 0u);
  EXPECT_FALSE(ReadValue(g_pGameNetTypeCharacterSubclass, {1, 0}, &value, 4));
}

TEST(GameNetTypesTest, NoteTexts) {
  EXPECT_STREQ(GameNetNoteText(0), "OK");
  EXPECT_STREQ(GameNetNoteText(10), "Invalid password specified");
  EXPECT_STREQ(GameNetNoteText(24), "Client account e-mail address was changed");
  // 24 is the last index with a text, in line with the bound of 25 for notes above; from a number
  // without one the text is built from the number.
  EXPECT_STREQ(GameNetNoteText(25), "NoteId=25");
}
