// GameNetTypeArraysTest.cpp -- the configured kinds: ranged integers, bit-packed integer and
// boolean arrays, quantized and raw float arrays.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "net/GameNetTypes.h"

namespace {
using Bytes = std::vector<uint8_t>;

// An empty result means either a refused write or a value that takes no bytes, so callers that
// must tell the two apart pass ok.
Bytes WriteValue(GameNetType_c& type, const void* value, int32_t size, bool* ok = nullptr) {
  uint8_t data[512];
  GameNetBuffer_t buffer = GameNetWriteBuffer(0, data, sizeof(data));
  const bool written = type.Write(value, size, &buffer);
  if (ok) *ok = written;
  return written ? Bytes(data, data + buffer.m_iPosition) : Bytes{};
}

// True only when the value was accepted and the reader stopped exactly at the end, so a left-over
// byte fails just as a refused value does.
bool ReadValue(GameNetType_c& type, const Bytes& bytes, void* value, int32_t size) {
  GameNetBuffer_t buffer = GameNetReadBuffer(0, bytes.data(), static_cast<int32_t>(bytes.size()));
  return type.Read(value, size, &buffer) && buffer.m_iPosition == buffer.m_iSize;
}
}  // namespace

TEST(GameNetTypeArraysTest, RangedIntegersTakeTheFewestBytesOfTheirMaximum) {
  const struct {
    int32_t maximum, count;
  } widths[] = {{127, 1}, {128, 2}, {32767, 2}, {32768, 3}, {8388607, 3}, {8388608, 4}, {-5, 1}};
  // The count follows the signed limits: 127 is the largest maximum for one byte, 128 already
  // takes two, and the negative maximum -5 still takes one.
  for (const auto& test : widths)
    EXPECT_EQ(GameNetTypeVarInt_c(test.maximum).GetByteCount(), test.count) << test.maximum;

  GameNetTypeVarInt_c ranged(1000);
  const int32_t value = 0x0304;
  EXPECT_EQ(WriteValue(ranged, &value, 4), (Bytes{0x04, 0x03}));
  int32_t back = -1;
  EXPECT_TRUE(ReadValue(ranged, {0x04, 0x03}, &back, 4));
  EXPECT_EQ(back, 0x0304);
  EXPECT_FALSE(ReadValue(ranged, {0xE9, 0x03}, &back, 4));  // 1001
  // The writer sends the low bytes unchecked; the reader refuses what is out of range.
  const int32_t negative = -1;
  // Only the low two bytes of -1 are sent, FF FF. Taken as 65535 or as -1, they lie outside
  // 0..1000.
  const Bytes written = WriteValue(ranged, &negative, 4);
  EXPECT_EQ(written, (Bytes{0xFF, 0xFF}));
  EXPECT_FALSE(ReadValue(ranged, written, &back, 4));
  GameNetTypeVarInt_c wide(INT32_MAX);
  EXPECT_FALSE(ReadValue(wide, {0xFF, 0xFF, 0xFF, 0xFF}, &back, 4));  // no sign extension: -1 < 0
}

TEST(GameNetTypeArraysTest, IntegerArraysUseTheBitWidthOfTheirRange) {
  const struct {
    int32_t minimum, maximum, width;
  } cases[] = {{5, 5, 0},           {0, 1, 1},           {0, 255, 8},
               {0, 256, 9},         {-1, 0, 1},          {0, INT32_MAX, 31},
               {INT32_MIN, -1, 31}, {-1, INT32_MAX, 32}, {INT32_MIN, INT32_MAX, 32}};
  // The width is the number of bits that hold maximum - minimum: 0..255 spans 255 and takes 8,
  // 0..256 takes 9. For -1..INT32_MAX the span is 2^31, which overflows a signed 32-bit
  // subtraction.
  for (const auto& test : cases)
    EXPECT_EQ(GameNetTypeIntArray_c(1, test.minimum, test.maximum).GetBitWidth(), test.width)
        << test.minimum << ".." << test.maximum;

  // Three values of 4 bits over -3..10: (value + 3) in bit order, the last byte's high half zero.
  GameNetTypeIntArray_c small(3, -3, 10);
  // Offset by 3 these become 0, 13 and 5. The first value takes the low half of byte 0, so the
  // bytes are 0xD0 and 0x05.
  const int32_t values[3] = {-3, 10, 2};
  EXPECT_EQ(WriteValue(small, values, 12), (Bytes{0xD0, 0x05}));
  int32_t back[3] = {};
  ASSERT_TRUE(ReadValue(small, {0xD0, 0x05}, back, 12));
  EXPECT_EQ(std::vector<int32_t>(back, back + 3), std::vector<int32_t>(values, values + 3));
  EXPECT_FALSE(ReadValue(small, {0xD0, 0x15}, back, 12));  // a spare bit set
  EXPECT_FALSE(ReadValue(small, {0xF0, 0x05}, back, 12));  // 15 - 3 = 12 lies above 10
  // 11 + 3 = 14 still fits in four bits, so the range check has to refuse it, not the width.
  const int32_t over[3] = {11, 0, 0};
  bool ok = true;
  WriteValue(small, over, 12, &ok);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(ReadValue(small, {0xD0, 0x05}, back, 4));  // a size other than 4 x count
}

TEST(GameNetTypeArraysTest, TheWholeIntegerRangeAndAnEmptyRange) {
  GameNetTypeIntArray_c full(2, INT32_MIN, INT32_MAX);
  // Offsets from INT32_MIN are 0 and 0xFFFFFFFF, the two ends of an unsigned 32-bit value.
  const int32_t extremes[2] = {INT32_MIN, INT32_MAX};
  const Bytes written = WriteValue(full, extremes, 8);
  EXPECT_EQ(written, (Bytes{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
  int32_t back[2] = {};
  ASSERT_TRUE(ReadValue(full, written, back, 8));
  EXPECT_EQ(back[0], INT32_MIN);
  EXPECT_EQ(back[1], INT32_MAX);

  GameNetTypeIntArray_c single(4, 42, 42);
  const int32_t same[4] = {42, 42, 42, 42};
  bool ok = false;
  // A range of one value has width 0, so four values take no bytes and only ok shows that the
  // write succeeded.
  EXPECT_TRUE(WriteValue(single, same, 16, &ok).empty());
  EXPECT_TRUE(ok);
  // Starting from zeros proves that the reader fills in 42 from the range itself, as no byte
  // carries it.
  int32_t read[4] = {};
  ASSERT_TRUE(ReadValue(single, {}, read, 16));
  for (int32_t v : read) EXPECT_EQ(v, 42);
}

TEST(GameNetTypeArraysTest, NineBooleansTakeTwoBytesWithOneBitInTheSecond) {
  GameNetTypeBoolArray_c flags(9);
  // Elements 0 and 7 set bits 0 and 7 of the first byte, 0x81. The 5 at element 8 counts as true
  // and reads back as 1.
  const uint8_t values[9] = {1, 0, 0, 0, 0, 0, 0, 1, 5};
  EXPECT_EQ(WriteValue(flags, values, 9), (Bytes{0x81, 0x01}));
  uint8_t back[9] = {};
  ASSERT_TRUE(ReadValue(flags, {0x81, 0x01}, back, 9));
  EXPECT_EQ(back[8], 1);
  EXPECT_EQ(back[7], 1);
  // 0x02 sets a bit past the ninth flag, which is refused like any spare bit.
  EXPECT_FALSE(ReadValue(flags, {0x81, 0x02}, back, 9));
  EXPECT_FALSE(ReadValue(flags, {0x81}, back, 9));
  GameNetTypeBoolArray_c none(0);
  EXPECT_TRUE(WriteValue(none, values, 0).empty());
}

TEST(GameNetTypeArraysTest, QuantizedFloatsReadBackWithinTheirRange) {
  GameNetTypeFloatArray_c coarse(3, 0.0f, 1.0f, 0.4f);
  ASSERT_TRUE(coarse.HasQuantizer());
  // Levels 0..3 take two bits; 1.0 would round to level 3 (1.2), so the writer takes level 2.
  const float values[3] = {0.0f, 0.45f, 1.0f};
  const Bytes written = WriteValue(coarse, values, 12);
  EXPECT_EQ(written, (Bytes{0x24}));
  float back[3] = {};
  ASSERT_TRUE(ReadValue(coarse, written, back, 12));
  EXPECT_FLOAT_EQ(back[0], 0.0f);
  EXPECT_FLOAT_EQ(back[1], 0.4f);
  EXPECT_FLOAT_EQ(back[2], 0.8f);
  EXPECT_FALSE(ReadValue(coarse, {0x30}, back, 12));  // level 3 decodes to 1.2

  const float outside[3] = {0.0f, 1.5f, 0.0f};
  // NaN compares false with both limits, so a test for "below minimum or above maximum" alone
  // would let it through.
  const float nan[3] = {0.0f, std::nanf(""), 0.0f};
  bool ok = true;
  WriteValue(coarse, outside, 12, &ok);
  EXPECT_FALSE(ok);
  WriteValue(coarse, nan, 12, &ok);
  EXPECT_FALSE(ok);

  // A fine step over a wide range: every value written reads back within a step.
  GameNetTypeFloatArray_c fine(1, -1000.0f, 1000.0f, 0.01f);
  ASSERT_TRUE(fine.HasQuantizer());
  for (float v = -1000.0f; v <= 1000.0f; v += 37.77f) {
    float out = 0;
    ASSERT_TRUE(ReadValue(fine, WriteValue(fine, &v, 4), &out, 4)) << v;
    // The tolerance is one step of 0.01 plus a little room for float rounding near 1000.
    EXPECT_NEAR(out, v, 0.011f);
  }
}

TEST(GameNetTypeArraysTest, FloatsWithoutAQuantizerTravelRawAndOnlyTheReaderChecks) {
  const struct {
    float minimum, maximum, step;
  } raw[] = {{0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, -1.0f}, {0.0f, 1e10f, 1e-3f}, {0.0f, 3e9f, 1.0f}};
  // The rows are a zero step, a negative step, 1e13 levels and 3e9 levels; the last two exceed
  // 2147483647. The 2e9 levels tested after the loop still fit.
  for (const auto& test : raw) {
    // Levels beyond an i32 get no quantizer on either side.
    GameNetTypeFloatArray_c type(1, test.minimum, test.maximum, test.step);
    EXPECT_FALSE(type.HasQuantizer()) << test.maximum << " " << test.step;
  }
  EXPECT_TRUE(GameNetTypeFloatArray_c(1, 0.0f, 2e9f, 1.0f).HasQuantizer());

  GameNetTypeFloatArray_c type(2, -1.0f, 1.0f, 0.0f);
  // 2.0 lies above the maximum of 1.0, yet it is written as 00 00 00 40, and it is the read that
  // fails.
  const float values[2] = {0.5f, 2.0f};
  const Bytes written = WriteValue(type, values, 8);
  EXPECT_EQ(written, (Bytes{0, 0, 0, 0x3F, 0, 0, 0, 0x40}));
  float back[2] = {};
  EXPECT_FALSE(ReadValue(type, written, back, 8));
  const float nan[2] = {std::nanf(""), 0.0f};
  EXPECT_FALSE(ReadValue(type, WriteValue(type, nan, 8), back, 8));
  // Both limits belong to the range, so -1 and 1 themselves must pass.
  const float fine[2] = {-1.0f, 1.0f};
  EXPECT_TRUE(ReadValue(type, WriteValue(type, fine, 8), back, 8));
}
