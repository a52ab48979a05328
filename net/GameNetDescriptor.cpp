// GameNetDescriptor.cpp -- packing and unpacking message records by their field lists.
#include "net/GameNetDescriptor.h"

#include <emmintrin.h>

#include <cstring>

#include "net/GameNetBits_local.h"

namespace {
int32_t LoadCount(const uint8_t* record, int32_t offset) {
  int32_t count;
  std::memcpy(&count, record + offset, sizeof(count));
  return count;
}

__m128i Load16(const uint8_t* from) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)); }

// The n bytes (Word's size up to twice it) as two moves of a Word, the second ending at n.
template <typename Word>
void CopyEnds(uint8_t* to, const uint8_t* from, int32_t n) {
  Word first, last;
  std::memcpy(&first, from, sizeof(Word));
  std::memcpy(&last, from + n - sizeof(Word), sizeof(Word));
  std::memcpy(to, &first, sizeof(Word));
  std::memcpy(to + n - sizeof(Word), &last, sizeof(Word));
}

// Copies n bytes (0..255) of a member between the record and the packet in a few moves of 16,
// 8, 4 or 2 bytes, the last overlapping the one before; no byte outside either range is touched.
// The widths vary from field to field, where a library call would cost more than the copy.
inline void CopyField(uint8_t* to, const uint8_t* from, int32_t n) {
  if (n >= 16) {
    for (int32_t i = 0; i + 16 < n; i += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), Load16(from + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + n - 16), Load16(from + n - 16));
  } else if (n >= 8) {
    CopyEnds<uint64_t>(to, from, n);
  } else if (n >= 4) {
    CopyEnds<uint32_t>(to, from, n);
  } else if (n >= 2) {
    CopyEnds<uint16_t>(to, from, n);
  } else if (n == 1) {
    to[0] = from[0];
  }
}

// The length of the text in the member's size bytes; size when none of them ends it.
int32_t MeasureText(const uint8_t* text, int32_t size) {
  const __m128i zero = _mm_setzero_si128();
  int32_t i = 0;
  for (; i + 16 <= size; i += 16) {
    const uint32_t ends = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(Load16(text + i), zero)));
    if (ends) return i + __builtin_ctz(ends);
  }
  if (i == size) return size;
  if (size >= 16) {
    // The last 16 bytes, of which those before i are known not to end the text.
    const int32_t from = size - 16;
    const uint32_t ends = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(Load16(text + from), zero))) >>
                          (i - from);
    return ends ? i + __builtin_ctz(ends) : size;
  }
  for (; i < size; ++i)
    if (!text[i]) return i;
  return size;
}

// True when one of eight bytes lies below 0x20: the borrow of the subtraction reaches a byte's top
// bit only when that byte or one before it is below, and the top bit of the byte itself is clear.
bool AnyControl8(uint64_t bytes) {
  return ((bytes - 0x2020202020202020u) & ~bytes & 0x8080808080808080u) != 0;
}

bool AnyControl16(const uint8_t* from) {
  const __m128i below = _mm_set1_epi8(0x1F);
  const __m128i bytes = Load16(from);
  return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, below), bytes)) != 0;
}

// True when one of the n bytes of a received text is a control character.
bool AnyControl(const uint8_t* text, int32_t n) {
  if (n >= 16) {
    for (int32_t i = 0; i + 16 < n; i += 16)
      if (AnyControl16(text + i)) return true;
    return AnyControl16(text + n - 16);
  }
  if (n >= 8) {
    uint64_t first, last;
    std::memcpy(&first, text, 8);
    std::memcpy(&last, text + n - 8, 8);
    return AnyControl8(first) || AnyControl8(last);
  }
  for (int32_t i = 0; i < n; ++i)
    if (text[i] < 0x20) return true;
  return false;
}

bool InsideRecord(int64_t offset, int64_t size, int32_t recordSize) {
  return offset >= 0 && size >= 0 && offset + size <= recordSize;
}
}  // namespace

GameNetMsgHandler_c::GameNetMsgHandler_c(int32_t recordSize, int32_t id, const char* name)
    : GameNetType_c(recordSize, recordSize), m_iId(id), m_pName(name) {}

void GameNetMsgHandler_c::AddField(GameNetType_c* type, size_t offset, size_t size) {
  GameNetField_t field{type, static_cast<int32_t>(offset), static_cast<int32_t>(size)};
  if (type == g_pGameNetType_bool) {
    field.m_eCode = GAMENET_FIELD_BOOLEAN;
    m_BooleanOffsets.Push(field.m_iOffset);
  } else if (type && !type->AcceptsSize(field.m_iSize)) {
    field.m_eCode = GAMENET_FIELD_REFUSED;
  } else if (type == g_pGameNetType_int32) {
    field.m_eCode = GAMENET_FIELD_INT32;
  } else if (type == g_pGameNetTypeString) {
    field.m_eCode = GAMENET_FIELD_STRING;
  } else if (type == g_pGameNetType_BYTE || type == g_pGameNetType_WORD || type == g_pGameNetTypeDWORD ||
             type == g_pGameNetType_float || type == g_pGameNetType_double ||
             type == g_pGameNetTypeVector3slow) {
    field.m_eCode = GAMENET_FIELD_RAW;
    field.m_uRawBytes = static_cast<uint8_t>(type->GetMaximumSize());
  }
  m_Fields.Push(field);
  if (field.m_eCode != GAMENET_FIELD_BOOLEAN) {
    GameNetField_t* last = m_Wire.Count() > 0 ? &m_Wire[m_Wire.Count() - 1] : nullptr;
    if (last && field.m_eCode == GAMENET_FIELD_RAW && last->m_eCode == GAMENET_FIELD_RAW &&
        last->m_iOffset + last->m_uRawBytes == field.m_iOffset && last->m_uRawBytes + field.m_uRawBytes <= 255)
      last->m_uRawBytes = static_cast<uint8_t>(last->m_uRawBytes + field.m_uRawBytes);
    else if (last && field.m_eCode == GAMENET_FIELD_INT32 && last->m_eCode == GAMENET_FIELD_INT32 &&
             int64_t{last->m_iOffset} + 4 * last->m_uCount == field.m_iOffset && last->m_uCount < 255)
      ++last->m_uCount;
    else
      m_Wire.Push(field);
  }
  switch (field.m_eCode) {
    case GAMENET_FIELD_BOOLEAN:
    case GAMENET_FIELD_REFUSED:
      break;
    case GAMENET_FIELD_INT32:
      m_iFieldWireBytes += 5;
      break;
    case GAMENET_FIELD_RAW:
      m_iFieldWireBytes += field.m_uRawBytes;
      break;
    case GAMENET_FIELD_STRING:
      m_iFieldWireBytes += field.m_iSize;  // the length byte and at most size - 1 characters
      break;
    case GAMENET_FIELD_TYPED:
      m_iWireBound = -1;
      break;
  }
  if (m_iWireBound >= 0) m_iWireBound = (m_BooleanOffsets.Count() + 7) / 8 + m_iFieldWireBytes;
}

void GameNetMsgHandler_c::AddArray(GameNetType_c* type, size_t offset, size_t countOffset,
                                   size_t maximumCount) {
  m_Arrays.Push({type, static_cast<int32_t>(offset), static_cast<int32_t>(countOffset),
                 static_cast<int32_t>(maximumCount)});
  m_iWireBound = -1;
}

bool GameNetMsgHandler_c::IsSound() const {
  const int32_t recordSize = GetRecordSize();
  if (recordSize < 4 || recordSize > kGameNetRecordAreaSize) return false;
  if (m_iId < 0 || m_iId >= kGameNetMessageIds || !m_pName) return false;
  for (int i = 0; i < m_Fields.Count(); ++i) {
    const GameNetField_t& field = m_Fields[i];
    if (!field.m_pType || !field.m_pType->AcceptsSize(field.m_iSize)) return false;
    if (field.m_iOffset < 4 || !InsideRecord(field.m_iOffset, field.m_iSize, recordSize)) return false;
  }
  for (int i = 0; i < m_Arrays.Count(); ++i) {
    const GameNetArray_t& array = m_Arrays[i];
    if (!array.m_pType || array.m_iMaximumCount < 0) return false;
    const int64_t extent = int64_t{array.m_iMaximumCount} * array.m_pType->GetMaximumSize();
    if (array.m_iOffset < 4 || !InsideRecord(array.m_iOffset, extent, recordSize)) return false;
    if (array.m_iCountOffset < 4 || !InsideRecord(array.m_iCountOffset, 4, recordSize)) return false;
  }
  return true;
}

// Every field writes straight at the position: the caller has made sure the whole bound and the
// scratch after it fit.
bool GameNetMsgHandler_c::WriteBounded(const uint8_t* record, GameNetBuffer_t* buffer) const {
  uint8_t* out = buffer->m_pData + buffer->m_iPosition;
  uint32_t bits = 0;
  int32_t filled = 0;
  for (int32_t offset : m_BooleanOffsets) {
    bits |= static_cast<uint32_t>(record[offset] != 0) << filled;
    if (++filled == 8) {
      *out++ = static_cast<uint8_t>(bits);
      bits = 0;
      filled = 0;
    }
  }
  if (filled > 0) *out++ = static_cast<uint8_t>(bits);
  for (const GameNetField_t& field : m_Wire) {
    const uint8_t* member = record + field.m_iOffset;
    switch (field.m_eCode) {
      case GAMENET_FIELD_BOOLEAN:
        continue;
      case GAMENET_FIELD_INT32:
        for (int32_t k = 0, count = field.m_uCount; k < count; ++k) {
          int32_t v;
          std::memcpy(&v, member + 4 * k, sizeof(v));
          out += GameNetType_int32_c::EncodeWide(v, out);
        }
        continue;
      case GAMENET_FIELD_RAW:
        CopyField(out, member, field.m_uRawBytes);
        out += field.m_uRawBytes;
        continue;
      case GAMENET_FIELD_STRING: {
        const int32_t length = MeasureText(member, field.m_iSize);
        if (length >= field.m_iSize) return false;
        *out++ = static_cast<uint8_t>(length);
        CopyField(out, member, length);
        out += length;
        continue;
      }
      case GAMENET_FIELD_REFUSED:
      case GAMENET_FIELD_TYPED:
        return false;
    }
  }
  buffer->m_iPosition = static_cast<int32_t>(out - buffer->m_pData);
  return true;
}

bool GameNetMsgHandler_c::Write(const void* value, int32_t size, GameNetBuffer_t* buffer) {
  return AcceptsSize(size) && WriteRecord(value, buffer);
}

bool GameNetMsgHandler_c::WriteChecked(const uint8_t* record, GameNetBuffer_t* buffer) const {
  GameNetBitWriter_c bits(buffer);
  for (int32_t offset : m_BooleanOffsets)
    if (!bits.Put(record[offset] != 0, 1)) return false;
  if (!bits.Finish()) return false;
  for (const GameNetField_t& field : m_Wire) {
    const uint8_t* member = record + field.m_iOffset;
    switch (field.m_eCode) {
      case GAMENET_FIELD_BOOLEAN:
        continue;
      case GAMENET_FIELD_INT32:
        for (int32_t k = 0; k < field.m_uCount; ++k) {
          int32_t v;
          std::memcpy(&v, member + 4 * k, sizeof(v));
          uint8_t bytes[5];
          if (!buffer->WriteBytes(GameNetType_int32_c::Encode(v, bytes), bytes)) return false;
        }
        continue;
      case GAMENET_FIELD_RAW:
        if (!buffer->WriteBytes(field.m_uRawBytes, member)) return false;
        continue;
      case GAMENET_FIELD_REFUSED:
        return false;
      case GAMENET_FIELD_STRING:
      case GAMENET_FIELD_TYPED:
        if (!field.m_pType->Write(member, field.m_iSize, buffer)) return false;
        continue;
    }
  }
  for (const GameNetArray_t& array : m_Arrays) {
    const int32_t count = LoadCount(record, array.m_iCountOffset);
    if (count < 0 || count > array.m_iMaximumCount) return false;
    const int32_t stride = array.m_pType->GetMaximumSize();
    for (int32_t k = 0; k < count; ++k)
      if (!array.m_pType->Write(record + array.m_iOffset + k * stride, stride, buffer)) return false;
  }
  return true;
}

bool GameNetMsgHandler_c::Read(void* value, int32_t size, GameNetBuffer_t* buffer) {
  return AcceptsSize(size) && ReadRecord(value, buffer);
}

bool GameNetMsgHandler_c::ReadRecord(void* value, GameNetBuffer_t* buffer) const {
  uint8_t* record = static_cast<uint8_t*>(value);
  // The cursor in locals: the record's bytes are written through a byte pointer, which would make
  // the buffer's members be read again after every field.
  const uint8_t* const data = buffer->m_pData;
  const uint8_t* in = data + buffer->m_iPosition;
  const uint8_t* const end = data + buffer->m_iSize;
  auto stop = [&]() {
    buffer->m_iPosition = static_cast<int32_t>(in - data);
    return false;
  };
  // The bit field at once: its bytes, least significant bit first, the last byte's spare bits 0.
  const int32_t flags = m_BooleanOffsets.Count();
  if (flags > 0) {
    const int32_t bytes = (flags + 7) / 8;
    if (end - in < bytes) return false;
    for (int32_t k = 0; k < flags; ++k) record[m_BooleanOffsets[k]] = static_cast<uint8_t>((in[k >> 3] >> (k & 7)) & 1u);
    if ((flags & 7) && (in[bytes - 1] >> (flags & 7)) != 0) return false;
    in += bytes;
  }
  for (const GameNetField_t& field : m_Wire) {
    uint8_t* member = record + field.m_iOffset;
    switch (field.m_eCode) {
      case GAMENET_FIELD_BOOLEAN:
        continue;
      case GAMENET_FIELD_INT32:
        for (int32_t k = 0, count = field.m_uCount; k < count; ++k) {
          int32_t v;
          // Eight bytes at once while the packet has them, the last few values byte by byte.
          const int32_t taken = end - in >= 8 ? GameNetType_int32_c::DecodeWide(in, &v)
                                              : GameNetType_int32_c::DecodeBytes(in, end, &v);
          if (taken == 0) return stop();
          std::memcpy(member + 4 * k, &v, sizeof(v));
          in += taken;
        }
        continue;
      case GAMENET_FIELD_RAW:
        if (end - in < field.m_uRawBytes) return stop();
        CopyField(member, in, field.m_uRawBytes);
        in += field.m_uRawBytes;
        continue;
      case GAMENET_FIELD_REFUSED:
        return stop();
      case GAMENET_FIELD_STRING: {
        // As the text type reads it: a length below the member's size, no control characters.
        if (in >= end) return stop();
        const int32_t length = in[0];
        if (length >= field.m_iSize || end - in - 1 < length) return stop();
        const uint8_t* text = in + 1;
        if (AnyControl(text, length)) return stop();
        CopyField(member, text, length);
        member[length] = 0;
        in += 1 + length;
        continue;
      }
      case GAMENET_FIELD_TYPED:
        buffer->m_iPosition = static_cast<int32_t>(in - data);
        if (!field.m_pType->Read(member, field.m_iSize, buffer)) return false;
        in = data + buffer->m_iPosition;
        continue;
    }
  }
  buffer->m_iPosition = static_cast<int32_t>(in - data);
  for (const GameNetArray_t& array : m_Arrays) {
    const int32_t count = LoadCount(record, array.m_iCountOffset);
    if (count < 0 || count > array.m_iMaximumCount) return false;
    const int32_t stride = array.m_pType->GetMaximumSize();
    for (int32_t k = 0; k < count; ++k)
      if (!array.m_pType->Read(record + array.m_iOffset + k * stride, stride, buffer)) return false;
  }
  return true;
}
