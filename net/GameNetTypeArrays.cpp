// GameNetTypeArrays.cpp -- the configured kinds: ranged integers, bit-packed integer and boolean
// arrays, and quantized float arrays.
#include <cstring>

#include "core/FloatToInt.h"
#include "net/GameNetBits_local.h"
#include "net/GameNetTypes.h"

namespace {
// The in-memory size of count elements of a width; -1 (which no value has) when it does not fit.
int32_t ArraySize(int32_t count, int32_t width) {
  // The product is taken in 64 bits, so 600000000 elements of 4 bytes give 2400000000, which is
  // past INT32_MAX and yields -1 instead of a wrapped size.
  const int64_t size = int64_t{count} * width;
  return count >= 0 && size <= INT32_MAX ? static_cast<int32_t>(size) : -1;
}

// Goes through memcpy because the untyped pointer promises no alignment. The offset 4 * index
// stays within an i32, since ArraySize turns down counts whose byte size does not.
int32_t LoadInt(const void* values, int32_t index) {
  int32_t value;
  std::memcpy(&value, static_cast<const uint8_t*>(values) + 4 * index, sizeof(value));
  return value;
}

void StoreInt(void* values, int32_t index, int32_t value) {
  std::memcpy(static_cast<uint8_t*>(values) + 4 * index, &value, sizeof(value));
}

float LoadFloat(const void* values, int32_t index) {
  float value;
  std::memcpy(&value, static_cast<const uint8_t*>(values) + 4 * index, sizeof(value));
  return value;
}

void StoreFloat(void* values, int32_t index, float value) {
  std::memcpy(static_cast<uint8_t*>(values) + 4 * index, &value, sizeof(value));
}
}  // namespace

// The limits are those of signed widths, so a maximum of 200 already takes two bytes.
GameNetTypeVarInt_c::GameNetTypeVarInt_c(int32_t maximum)
    : GameNetType_c(4, 4),
      m_iMaximum(maximum),
      m_iByteCount(maximum <= 127       ? 1
                   : maximum <= 32767   ? 2
                   : maximum <= 8388607 ? 3
                                        : 4) {}

bool GameNetTypeVarInt_c::Write(const void* value, int32_t size, GameNetBuffer_t* buffer) {
  // The low bytes of the little-endian value are its first bytes.
  return AcceptsSize(size) && buffer->WriteBytes(m_iByteCount, value);
}

bool GameNetTypeVarInt_c::Read(void* value, int32_t size, GameNetBuffer_t* buffer) {
  if (!AcceptsSize(size)) return false;
  // The low bytes of a zeroed value, least significant first (the block is wider than any count).
  uint8_t bytes[8] = {};
  // With a maximum of 1000 two bytes are read: E8 03 gives 1000 and passes, E9 03 gives 1001 and
  // is refused below.
  if (!buffer->ReadBytes(m_iByteCount, bytes)) return false;
  int32_t v;
  std::memcpy(&v, bytes, sizeof(v));
  // Four wire bytes can set the sign bit, so the lower bound matters too. The destination is
  // written only after this check and keeps its old value on failure.
  if (v < m_iMinimum || v > m_iMaximum) return false;
  std::memcpy(value, &v, sizeof(v));
  return true;
}

GameNetTypeIntArray_c::GameNetTypeIntArray_c(int32_t count, int32_t minimum, int32_t maximum)
    : GameNetType_c(ArraySize(count, 4), ArraySize(count, 4)),
      m_iCount(count),
      m_iMinimum(minimum),
      m_iMaximum(maximum),
      m_iBitWidth(0) {
  // Counted in 64 bits: the power of two passes every 32-bit difference.
  const uint64_t difference =
      static_cast<uint32_t>(static_cast<uint32_t>(maximum) - static_cast<uint32_t>(minimum));
  // A difference of 0 gives 0 bits, 5 gives 3 (powers 1, 2, 4) and 0xFFFFFFFF gives 32. A 32-bit
  // power would wrap to 0 there and the loop would not end.
  for (uint64_t power = 1; difference >= power; power <<= 1) ++m_iBitWidth;
}

bool GameNetTypeIntArray_c::Write(const void* value, int32_t size, GameNetBuffer_t* buffer) {
  if (!AcceptsSize(size)) return false;
  GameNetBitWriter_c bits(buffer);
  for (int32_t i = 0; i < m_iCount; ++i) {
    const int32_t v = LoadInt(value, i);
    // Checked before packing: a value outside the range has an offset that the bit width may not
    // hold.
    if (v < m_iMinimum || v > m_iMaximum) return false;
    // The subtraction needs 64 bits: 2147483647 less a minimum of -2147483648 is 4294967295, which
    // overflows an i32 but fits the unsigned offset.
    if (!bits.Put(static_cast<uint32_t>(int64_t{v} - m_iMinimum), m_iBitWidth)) return false;
  }
  return bits.Finish();
}

bool GameNetTypeIntArray_c::Read(void* value, int32_t size, GameNetBuffer_t* buffer) {
  if (!AcceptsSize(size)) return false;
  GameNetBitReader_c bits(buffer);
  for (int32_t i = 0; i < m_iCount; ++i) {
    uint32_t offset;
    if (!bits.Get(m_iBitWidth, &offset)) return false;
    const int64_t v = int64_t{m_iMinimum} + offset;
    // The bit width can carry more than the range holds: 0..5 takes 3 bits, so offsets 6 and 7 can
    // arrive and are refused. Elements before the bad one are already stored by then.
    if (v > m_iMaximum) return false;
    StoreInt(value, i, static_cast<int32_t>(v));
  }
  return bits.Finish();
}

GameNetTypeBoolArray_c::GameNetTypeBoolArray_c(int32_t count)
    : GameNetType_c(ArraySize(count, 1), ArraySize(count, 1)), m_iCount(count) {}

bool GameNetTypeBoolArray_c::Write(const void* value, int32_t size, GameNetBuffer_t* buffer) {
  if (!AcceptsSize(size)) return false;
  const uint8_t* flags = static_cast<const uint8_t*>(value);
  GameNetBitWriter_c bits(buffer);
  // Any non-zero byte becomes a 1 bit, so a flag held as 7 reads back as 1. Ten flags fill two
  // bytes.
  for (int32_t i = 0; i < m_iCount; ++i)
    if (!bits.Put(flags[i] != 0, 1)) return false;
  return bits.Finish();
}

bool GameNetTypeBoolArray_c::Read(void* value, int32_t size, GameNetBuffer_t* buffer) {
  if (!AcceptsSize(size)) return false;
  uint8_t* flags = static_cast<uint8_t*>(value);
  GameNetBitReader_c bits(buffer);
  for (int32_t i = 0; i < m_iCount; ++i) {
    uint32_t bit;
    if (!bits.Get(1, &bit)) return false;
    flags[i] = static_cast<uint8_t>(bit);
  }
  return bits.Finish();
}

GameNetTypeFloatArray_c::GameNetTypeFloatArray_c(int32_t count, float minimum, float maximum, float step)
    : GameNetType_c(ArraySize(count, 4), ArraySize(count, 4)),
      m_iCount(count),
      m_fMinimum(minimum),
      m_fMaximum(maximum),
      m_fStep(step) {
  // Written as a negation so that a NaN step also ends here. The object then has no quantizer and
  // sends raw floats.
  if (!(step > 0.0f) || m_iMinimumSize < 0) return;
  const float levels = (maximum - minimum) / step;
  // The levels 0..L must fit the quantizer's i32 range, on both sides alike.
  const double rounded = static_cast<double>(levels) + 0.5;
  // The test comes before the cast because converting an out-of-range double to an integer is
  // undefined. NaN and infinite level counts fail it as well.
  if (!(rounded > -2147483648.0 && rounded < 2147483648.0)) return;
  const int32_t top = static_cast<int32_t>(rounded);
  // For 0..1 in steps of 0.25 the top is 4, so each value takes 3 bits. The object owns both the
  // quantizer and the scratch array, which stays null for a count of 0.
  m_pQuantizer = new GameNetTypeIntArray_c(count, 0, top);
  if (count > 0) m_piScratch = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * static_cast<size_t>(count)));
  // The highest level that decodes within the range: decoding grows with the level, so a binary
  // search finds it.
  int32_t low = 0, high = top;
  // Holds when the maximum lies below the minimum: no level is valid, and Write and Read refuse
  // every element.
  if (high < 0 || Decode(0) > maximum) {
    m_iTopLevel = -1;
    return;
  }
  while (low < high) {
    // The middle is rounded up so that the search ends: with low 2 and high 3 a middle of 2 would
    // set low to 2 again, forever.
    const int32_t middle = low + (high - low + 1) / 2;
    if (Decode(middle) <= maximum)
      low = middle;
    else
      high = middle - 1;
  }
  // Rounding the level count can overshoot: 0..1 in steps of 0.375 gives a top of 3, which decodes
  // to 1.125, so the search settles on 2 (0.75).
  m_iTopLevel = low;
}

GameNetTypeFloatArray_c::~GameNetTypeFloatArray_c() {
  MemFree(m_piScratch);
  delete m_pQuantizer;
}

float GameNetTypeFloatArray_c::Decode(int32_t level) const {
  return static_cast<float>(level) * m_fStep + m_fMinimum;
}

bool GameNetTypeFloatArray_c::Write(const void* value, int32_t size, GameNetBuffer_t* buffer) {
  if (!AcceptsSize(size)) return false;
  if (!m_pQuantizer) {
    for (int32_t i = 0; i < m_iCount; ++i)
      if (!g_pGameNetType_float->Write(static_cast<const uint8_t*>(value) + 4 * i, 4, buffer)) return false;
    return true;
  }
  for (int32_t i = 0; i < m_iCount; ++i) {
    const float v = LoadFloat(value, i);
    if (!(v >= m_fMinimum && v <= m_fMaximum)) return false;  // NaN too
    const float q = (v - m_fMinimum) / m_fStep;
    const int64_t level = DoubleToInt64(static_cast<double>(q + 0.5f));
    // Adding 0.5 picks the nearest level, and the cap keeps it decodable. In the 0.375 example 1.0
    // rounds to level 3 and is sent as 2. The levels lie in the object's own scratch array, so one
    // object can serve only one write or read at a time.
    m_piScratch[i] = static_cast<int32_t>(level < m_iTopLevel ? level : m_iTopLevel);
  }
  return m_pQuantizer->Write(m_piScratch, size, buffer);
}

bool GameNetTypeFloatArray_c::Read(void* value, int32_t size, GameNetBuffer_t* buffer) {
  if (!AcceptsSize(size)) return false;
  if (m_pQuantizer && !m_pQuantizer->Read(m_piScratch, size, buffer)) return false;
  for (int32_t i = 0; i < m_iCount; ++i) {
    float v;
    if (m_pQuantizer)
      v = Decode(m_piScratch[i]);
    else if (!g_pGameNetType_float->Read(&v, 4, buffer))
      return false;
    // The quantizer admits levels up to its own top, which may be above m_iTopLevel; level 3 of
    // the 0.375 example decodes to 1.125 and is refused here. For raw floats this is the only
    // range check, and NaN fails it.
    if (!(v >= m_fMinimum && v <= m_fMaximum)) return false;
    StoreFloat(value, i, v);
  }
  return true;
}
