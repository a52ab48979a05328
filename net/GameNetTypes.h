// GameNetTypes.h -- the wire types: how every value of a game message or a replicated state value
// becomes bytes and back.
//
// A wire type object turns one in-memory value of a declared size into bytes at the position of
// a GameNetBuffer_t, and back; every operation returns false on failure and never reads or writes
// outside the buffer or the value. The fifteen message field kinds are shared static objects
// reached through one global pointer each; the configured kinds (ranged integers, bit-packed
// arrays, quantized floats) are created by their owners with their parameters. Multi-byte raw
// values travel least significant byte first; only the variable-length integer puts the most
// significant byte first. Bit streams fill each byte from bit 0 upward, and the spare high bits
// of the last byte are zero.
#pragma once
#include <cstdint>
#include <cstring>

#include "core/Memory.h"
#include "core/String.h"

// Copies the few bytes of one value; the common widths are copied without a library call.
inline void GameNetCopy(void* to, const void* from, int32_t n) {
  switch (n) {
    case 0:
      return;
    case 1:
      std::memcpy(to, from, 1);
      return;
    case 2:
      std::memcpy(to, from, 2);
      return;
    case 4:
      std::memcpy(to, from, 4);
      return;
    case 8:
      std::memcpy(to, from, 8);
      return;
    default:
      std::memcpy(to, from, static_cast<size_t>(n));
  }
}

// The byte buffer of every wire write and read, owned by the caller. Writing: size is the
// capacity. Reading: size is the number of valid bytes (the data is not written).
struct GameNetBuffer_t {
  int32_t m_iLogChannel;  // the network log channel of the side; also picks the replicated fields
  uint8_t* m_pData;
  int32_t m_iSize;
  int32_t m_iPosition;

  // False, with nothing written, when n bytes do not fit after the position.
  bool WriteBytes(int32_t n, const void* source) {
    if (n < 0 || int64_t{m_iPosition} + n > m_iSize) return false;
    GameNetCopy(m_pData + m_iPosition, source, n);
    m_iPosition += n;
    return true;
  }
  // False, with nothing read, when fewer than n bytes are left.
  bool ReadBytes(int32_t n, void* destination) {
    if (n < 0 || int64_t{m_iPosition} + n > m_iSize) return false;
    GameNetCopy(destination, m_pData + m_iPosition, n);
    m_iPosition += n;
    return true;
  }
  int32_t BytesLeft() const { return m_iSize - m_iPosition; }
};

// A buffer over bytes to read.
inline GameNetBuffer_t GameNetReadBuffer(int32_t logChannel, const void* data, int32_t size) {
  // Reading never writes through the pointer.
  return {logChannel, static_cast<uint8_t*>(const_cast<void*>(data)), size, 0};
}
// A buffer over a capacity to write into.
inline GameNetBuffer_t GameNetWriteBuffer(int32_t logChannel, void* data, int32_t capacity) {
  return {logChannel, static_cast<uint8_t*>(data), capacity, 0};
}

class GameNetType_c {
 public:
  constexpr GameNetType_c(int32_t minimumSize, int32_t maximumSize)
      : m_iMinimumSize(minimumSize), m_iMaximumSize(maximumSize) {}
  virtual ~GameNetType_c() = default;
  GameNetType_c(const GameNetType_c&) = delete;
  GameNetType_c& operator=(const GameNetType_c&) = delete;

  // Encodes the value of the declared size at the buffer's position. A failed write may leave the
  // position advanced; the caller drops the whole message.
  virtual bool Write(const void* value, int32_t size, GameNetBuffer_t* buffer) = 0;
  // Decodes one value into the memory of the declared size.
  virtual bool Read(void* value, int32_t size, GameNetBuffer_t* buffer) = 0;

  // A value of the declared size may use the type.
  bool AcceptsSize(int32_t size) const { return size >= m_iMinimumSize && size <= m_iMaximumSize; }
  int32_t GetMinimumSize() const { return m_iMinimumSize; }
  int32_t GetMaximumSize() const { return m_iMaximumSize; }

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

 protected:
  int32_t m_iMinimumSize;
  int32_t m_iMaximumSize;
};

// i32 in one to five bytes: 00-7F 0..127; C0-FF -64..-1; 8x 12 bits, 9x 20 bits, Ax 28 bits
// (two's complement, most significant first, the first byte's low four bits on top); B0 and four
// bytes. The writer takes the two-byte form only for -2048..1023; the reader takes any form.
class GameNetType_int32_c : public GameNetType_c {
 public:
  // The wire form of a value into bytes (room for five); gives the number of bytes.
  static int32_t Encode(int32_t value, uint8_t* bytes) {
    const uint32_t u = static_cast<uint32_t>(value);
    if (value >= -64 && value <= 127) {
      bytes[0] = static_cast<uint8_t>(u);
      return 1;
    }
    int32_t count;
    if (value >= -2048 && value <= 1023) {
      bytes[0] = static_cast<uint8_t>(0x80 | ((u >> 8) & 0x0F));
      count = 2;
    } else if (value >= -524288 && value <= 524287) {
      bytes[0] = static_cast<uint8_t>(0x90 | ((u >> 16) & 0x0F));
      count = 3;
    } else if (value >= -134217728 && value <= 134217727) {
      bytes[0] = static_cast<uint8_t>(0xA0 | ((u >> 24) & 0x0F));
      count = 4;
    } else {
      bytes[0] = 0xB0;
      count = 5;
    }
    // The bytes after the first: the value's low (count - 1) bytes, most significant first.
    for (int32_t i = 1; i < count; ++i) bytes[i] = static_cast<uint8_t>(u >> (8 * (count - 1 - i)));
    return count;
  }
  // As Encode, into a destination with room for eight bytes: the form in one store, of eight
  // bytes for the longer forms (those past the form are scratch for the next value); gives the
  // count. Branches tell the form, as the reader's do: foreseen, they cost less than working
  // the count out.
  static int32_t EncodeWide(int32_t value, uint8_t* bytes) {
    const uint32_t u = static_cast<uint32_t>(value);
    if (u + 64u <= 191u) {
      bytes[0] = static_cast<uint8_t>(u);
      return 1;
    }
    if (u + 2048u <= 3071u) return PutForm<2>(u, bytes);
    if (u + 524288u <= 1048575u) return PutForm<3>(u, bytes);
    if (u + 134217728u <= 268435455u) return PutForm<4>(u, bytes);
    return PutForm<5>(u, bytes);
  }
  // As DecodeBytes, from at least eight readable bytes (the value's form may be shorter): one
  // eight-byte load. The form is told by branches, not by a table: the next value's position then
  // waits on no load when the forms are foreseen.
  static int32_t DecodeWide(const uint8_t* in, int32_t* value) {
    uint64_t wire;
    std::memcpy(&wire, in, sizeof(wire));
    const uint8_t first = static_cast<uint8_t>(wire);
    if (first < 0x80 || first >= 0xC0) {
      *value = static_cast<int8_t>(first);
      return 1;
    }
    if (first < 0x90) return TakeForm<2>(wire, value);
    if (first < 0xA0) return TakeForm<3>(wire, value);
    if (first < 0xB0) return TakeForm<4>(wire, value);
    if (first == 0xB0) return TakeForm<5>(wire, value);
    return 0;
  }
  // One value in any of the forms from the bytes before end; the bytes it took, 0 (the value
  // unset) on a bad first byte or too few bytes.
  static int32_t DecodeBytes(const uint8_t* in, const uint8_t* end, int32_t* value) {
    if (in >= end) return 0;
    const uint8_t first = in[0];
    if (first < 0x80 || first >= 0xC0) {
      *value = first < 0x80 ? first : first - 256;
      return 1;
    }
    if (first > 0xB0) return 0;
    // 8x: one more byte, 9x: two, Ax: three, B0: four.
    const int32_t more = ((first >> 4) & 0x03) + 1;
    if (end - in < 1 + more) return 0;
    uint32_t u = first == 0xB0 ? 0u : first & 0x0Fu;
    for (int32_t i = 1; i <= more; ++i) u = (u << 8) | in[i];
    if (first == 0xB0) {
      *value = static_cast<int32_t>(u);
    } else {
      const int32_t shift = 32 - (4 + 8 * more);
      *value = static_cast<int32_t>(u << shift) >> shift;
    }
    return 1 + more;
  }
  // The same from the buffer's position, which moves past the value; false, nothing moved, when
  // it cannot be read.
  static bool Decode(GameNetBuffer_t* buffer, int32_t* value) {
    const int32_t taken = buffer->m_iPosition >= buffer->m_iSize
                              ? 0
                              : DecodeBytes(buffer->m_pData + buffer->m_iPosition,
                                            buffer->m_pData + buffer->m_iSize, value);
    buffer->m_iPosition += taken;
    return taken > 0;
  }

  constexpr GameNetType_int32_c() : GameNetType_c(4, 4) {}
  bool Write(const void* value, int32_t size, GameNetBuffer_t* buffer) override;
  bool Read(void* value, int32_t size, GameNetBuffer_t* buffer) override;

 private:
  // By the form's byte count 1..5: its first byte's prefix placed above the value bits, and the
  // value bits it keeps: 8, 12, 20, 28, 32.
  static constexpr uint64_t kFormPrefix[6] = {0, 0, 0x8000, 0x900000, 0xA0000000, 0xB000000000};
  static constexpr uint64_t kFormMask[6] = {0, 0xFF, 0xFFF, 0xFFFFF, 0xFFFFFFF, 0xFFFFFFFF};
  // The form of count bytes, most significant first, in the first count of eight bytes.
  template <int32_t count>
  static int32_t PutForm(uint32_t u, uint8_t* bytes) {
    const uint64_t form = kFormPrefix[count] | (u & kFormMask[count]);
    const uint64_t wire = __builtin_bswap64(form << (64 - 8 * count));
    std::memcpy(bytes, &wire, sizeof(wire));
    return count;
  }
  // The value of a form of count bytes from the first eight bytes read least significant first:
  // its bytes most significant first, the value bits sign extended.
  template <int32_t count>
  static int32_t TakeForm(uint64_t wire, int32_t* value) {
    constexpr int32_t unused = count == 5 ? 32 : 64 - (4 + 8 * (count - 1));
    const uint64_t form = __builtin_bswap64(wire) >> (64 - 8 * count);
    *value = static_cast<int32_t>(static_cast<int64_t>(form << unused) >> unused);
    return count;
  }
};

// The value's bytes unchanged, least significant first; one class per width.
class GameNetTypeRaw_c : public GameNetType_c {
 public:
  constexpr explicit GameNetTypeRaw_c(int32_t width) : GameNetType_c(width, width) {}
  bool Write(const void* value, int32_t size, GameNetBuffer_t* buffer) override;
  bool Read(void* value, int32_t size, GameNetBuffer_t* buffer) override;
};

class GameNetType_BYTE_c : public GameNetTypeRaw_c {
 public:
  constexpr GameNetType_BYTE_c() : GameNetTypeRaw_c(1) {}
};
class GameNetType_WORD_c : public GameNetTypeRaw_c {
 public:
  constexpr GameNetType_WORD_c() : GameNetTypeRaw_c(2) {}
};
class GameNetTypeDWORD_c : public GameNetTypeRaw_c {
 public:
  constexpr GameNetTypeDWORD_c() : GameNetTypeRaw_c(4) {}
};
// The four bytes of the IEEE single.
class GameNetType_float_c : public GameNetTypeDWORD_c {};
class GameNetType_double_c : public GameNetTypeRaw_c {
 public:
  constexpr GameNetType_double_c() : GameNetTypeRaw_c(8) {}
};
// x, y, z as three floats.
class GameNetTypeVector3slow_c : public GameNetTypeRaw_c {
 public:
  constexpr GameNetTypeVector3slow_c() : GameNetTypeRaw_c(12) {}
};

// One byte, 1 for any non-zero value; reading takes only 0 and 1. Message fields of this type go
// into the message's bit field instead.
class GameNetType_bool_c : public GameNetType_c {
 public:
  constexpr GameNetType_bool_c() : GameNetType_c(1, 1) {}
  bool Write(const void* value, int32_t size, GameNetBuffer_t* buffer) override;
  bool Read(void* value, int32_t size, GameNetBuffer_t* buffer) override;
};

// A terminated text in N bytes (the declared size): a length byte L < N, then L characters. The
// text is measured within its N bytes, so an unterminated buffer fails. Reading refuses bytes
// below 0x20; 0x80-0xFF pass.
class GameNetTypeString_c : public GameNetType_c {
 public:
  constexpr GameNetTypeString_c() : GameNetType_c(1, 256) {}
  bool Write(const void* value, int32_t size, GameNetBuffer_t* buffer) override;
  bool Read(void* value, int32_t size, GameNetBuffer_t* buffer) override;
};

// The password record (Sha1Digest_c's layout: 20 value bytes, then a presence byte): the presence
// byte 0 or 1, then the 20 bytes only when it is 1. Reading 0 zeroes all 21 bytes.
class GameNetTypePassword_t : public GameNetType_c {
 public:
  static constexpr int32_t kSize = 21;
  constexpr GameNetTypePassword_t() : GameNetType_c(kSize, kSize) {}
  bool Write(const void* value, int32_t size, GameNetBuffer_t* buffer) override;
  bool Read(void* value, int32_t size, GameNetBuffer_t* buffer) override;
};

// A script event: a name of 32 bytes as a string, then an i32 argument as a variable-length integer.
struct GameNetEvent_t {
  char m_szName[32];
  int32_t m_iArgument;
};

class GameNetTypeEvent_c : public GameNetType_c {
 public:
  constexpr GameNetTypeEvent_c() : GameNetType_c(sizeof(GameNetEvent_t), sizeof(GameNetEvent_t)) {}
  bool Write(const void* value, int32_t size, GameNetBuffer_t* buffer) override;
  bool Read(void* value, int32_t size, GameNetBuffer_t* buffer) override;
};

// A u32 index below a bound, written as one byte (the bound is 25 for note ids, 6 for stats and 11
// for character classes); values at or above the bound fail both ways.
class GameNetTypeIndex_c : public GameNetType_c {
 public:
  constexpr explicit GameNetTypeIndex_c(uint32_t bound) : GameNetType_c(4, 4), m_uBound(bound) {}
  bool Write(const void* value, int32_t size, GameNetBuffer_t* buffer) override;
  bool Read(void* value, int32_t size, GameNetBuffer_t* buffer) override;

 private:
  uint32_t m_uBound;
};

class GameNetTypeNote_c : public GameNetTypeIndex_c {
 public:
  constexpr GameNetTypeNote_c() : GameNetTypeIndex_c(25) {}
};
class GameNetTypeCharacterStats_c : public GameNetTypeIndex_c {
 public:
  constexpr GameNetTypeCharacterStats_c() : GameNetTypeIndex_c(6) {}
};
class GameNetTypeCharacterClass_c : public GameNetTypeIndex_c {
 public:
  constexpr GameNetTypeCharacterClass_c() : GameNetTypeIndex_c(11) {}
};

// A u32 subclass index in two bytes; only 0 is written and read.
class GameNetTypeCharacterSubclass_c : public GameNetType_c {
 public:
  constexpr GameNetTypeCharacterSubclass_c() : GameNetType_c(4, 4) {}
  bool Write(const void* value, int32_t size, GameNetBuffer_t* buffer) override;
  bool Read(void* value, int32_t size, GameNetBuffer_t* buffer) override;
};

// The shared message field kinds.
extern GameNetType_c* const g_pGameNetType_int32;
extern GameNetType_c* const g_pGameNetType_BYTE;
extern GameNetType_c* const g_pGameNetType_WORD;
extern GameNetType_c* const g_pGameNetTypeDWORD;
extern GameNetType_c* const g_pGameNetType_float;
extern GameNetType_c* const g_pGameNetType_double;
extern GameNetType_c* const g_pGameNetTypeVector3slow;
extern GameNetType_c* const g_pGameNetType_bool;
extern GameNetType_c* const g_pGameNetTypeString;
extern GameNetType_c* const g_pGameNetTypePassword;
extern GameNetType_c* const g_pGameNetTypeEvent;
extern GameNetType_c* const g_pGameNetTypeNote;
extern GameNetType_c* const g_pGameNetTypeCharacterStats;
extern GameNetType_c* const g_pGameNetTypeCharacterClass;
extern GameNetType_c* const g_pGameNetTypeCharacterSubclass;

// The configured kinds of the replicated state values.

// An i32 in 0..maximum, in the fewest low bytes that hold the maximum (1 up to 127, 2 up to
// 32767, 3 up to 8388607, else 4). The writer sends the low bytes as they are; the reader
// rebuilds the value without sign extension and checks the range.
class GameNetTypeVarInt_c : public GameNetType_c {
 public:
  explicit GameNetTypeVarInt_c(int32_t maximum);
  bool Write(const void* value, int32_t size, GameNetBuffer_t* buffer) override;
  bool Read(void* value, int32_t size, GameNetBuffer_t* buffer) override;
  int32_t GetByteCount() const { return m_iByteCount; }

 private:
  int32_t m_iMinimum = 0;
  int32_t m_iMaximum;
  int32_t m_iByteCount;
};

// count i32 values in minimum..maximum as a bit stream of (value - minimum), each in the bit width
// of the range: 0 bits for minimum = maximum, 32 for a range of 2^31 or more.
class GameNetTypeIntArray_c : public GameNetType_c {
 public:
  GameNetTypeIntArray_c(int32_t count, int32_t minimum, int32_t maximum);
  bool Write(const void* value, int32_t size, GameNetBuffer_t* buffer) override;
  bool Read(void* value, int32_t size, GameNetBuffer_t* buffer) override;
  int32_t GetBitWidth() const { return m_iBitWidth; }

 private:
  int32_t m_iCount;
  int32_t m_iMinimum;
  int32_t m_iMaximum;
  int32_t m_iBitWidth;
};

// count booleans (one byte each in memory) as one bit each.
class GameNetTypeBoolArray_c : public GameNetType_c {
 public:
  explicit GameNetTypeBoolArray_c(int32_t count);
  bool Write(const void* value, int32_t size, GameNetBuffer_t* buffer) override;
  bool Read(void* value, int32_t size, GameNetBuffer_t* buffer) override;

 private:
  int32_t m_iCount;
};

// count floats in minimum..maximum. With a positive step whose level count L fits an i32, each
// value travels as its level 0..L through an integer array (the quantizer); the writer never
// picks a level that would decode above the maximum, so what it accepts reads back. Without a
// quantizer the floats travel raw and only the reader checks the range.
class GameNetTypeFloatArray_c : public GameNetType_c {
 public:
  GameNetTypeFloatArray_c(int32_t count, float minimum, float maximum, float step);
  ~GameNetTypeFloatArray_c() override;
  bool Write(const void* value, int32_t size, GameNetBuffer_t* buffer) override;
  bool Read(void* value, int32_t size, GameNetBuffer_t* buffer) override;
  bool HasQuantizer() const { return m_pQuantizer != nullptr; }

 private:
  float Decode(int32_t level) const;

  int32_t m_iCount;
  float m_fMinimum;
  float m_fMaximum;
  float m_fStep;
  GameNetTypeIntArray_c* m_pQuantizer = nullptr;
  int32_t* m_piScratch = nullptr;  // the levels of one write or read
  int32_t m_iTopLevel = 0;         // the highest level that decodes within the range
};

// The text of a note id: "OK", "Connection closed", ... up to 24, else "NoteId=%d".
String256_c GameNetNoteText(uint32_t noteId);
