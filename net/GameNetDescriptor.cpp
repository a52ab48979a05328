// GameNetDescriptor.cpp -- packing and unpacking message records by their field lists.
#include "net/GameNetDescriptor.h"

#include <cstring>

#include "net/GameNetBits_local.h"

namespace {
int32_t LoadCount(const uint8_t* record, int32_t offset) {
  int32_t count;
  std::memcpy(&count, record + offset, sizeof(count));
  return count;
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

// Every field writes straight at the position: the caller has made sure the whole bound fits.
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
      case GAMENET_FIELD_INT32: {
        int32_t v;
        std::memcpy(&v, member, sizeof(v));
        out += GameNetType_int32_c::Encode(v, out);
        continue;
      }
      case GAMENET_FIELD_RAW:
        GameNetCopy(out, member, field.m_uRawBytes);
        out += field.m_uRawBytes;
        continue;
      case GAMENET_FIELD_STRING: {
        const size_t length = strnlen(reinterpret_cast<const char*>(member), static_cast<size_t>(field.m_iSize));
        if (length >= static_cast<size_t>(field.m_iSize)) return false;
        *out++ = static_cast<uint8_t>(length);
        std::memcpy(out, member, length);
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
  if (!AcceptsSize(size)) return false;
  const uint8_t* record = static_cast<const uint8_t*>(value);
  if (m_iWireBound >= 0 && buffer->BytesLeft() >= m_iWireBound) return WriteBounded(record, buffer);
  GameNetBitWriter_c bits(buffer);
  for (int32_t offset : m_BooleanOffsets)
    if (!bits.Put(record[offset] != 0, 1)) return false;
  if (!bits.Finish()) return false;
  for (const GameNetField_t& field : m_Wire) {
    const uint8_t* member = record + field.m_iOffset;
    switch (field.m_eCode) {
      case GAMENET_FIELD_BOOLEAN:
        continue;
      case GAMENET_FIELD_INT32: {
        int32_t v;
        std::memcpy(&v, member, sizeof(v));
        uint8_t bytes[5];
        if (!buffer->WriteBytes(GameNetType_int32_c::Encode(v, bytes), bytes)) return false;
        continue;
      }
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
  if (!AcceptsSize(size)) return false;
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
      case GAMENET_FIELD_INT32: {
        int32_t v;
        const int32_t taken = GameNetType_int32_c::DecodeBytes(in, end, &v);
        if (taken == 0) return stop();
        std::memcpy(member, &v, sizeof(v));
        in += taken;
        continue;
      }
      case GAMENET_FIELD_RAW:
        if (end - in < field.m_uRawBytes) return stop();
        GameNetCopy(member, in, field.m_uRawBytes);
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
        for (int32_t i = 0; i < length; ++i)
          if (text[i] < 0x20) return stop();
        std::memcpy(member, text, static_cast<size_t>(length));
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
