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
  } else if (type == g_pGameNetType_BYTE || type == g_pGameNetType_WORD || type == g_pGameNetTypeDWORD ||
             type == g_pGameNetType_float || type == g_pGameNetType_double ||
             type == g_pGameNetTypeVector3slow) {
    field.m_eCode = GAMENET_FIELD_RAW;
    field.m_uRawBytes = static_cast<uint8_t>(type->GetMaximumSize());
  }
  m_Fields.Push(field);
}

void GameNetMsgHandler_c::AddArray(GameNetType_c* type, size_t offset, size_t countOffset,
                                   size_t maximumCount) {
  m_Arrays.Push({type, static_cast<int32_t>(offset), static_cast<int32_t>(countOffset),
                 static_cast<int32_t>(maximumCount)});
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

bool GameNetMsgHandler_c::Write(const void* value, int32_t size, GameNetBuffer_t* buffer) {
  if (!AcceptsSize(size)) return false;
  const uint8_t* record = static_cast<const uint8_t*>(value);
  GameNetBitWriter_c bits(buffer);
  for (int32_t offset : m_BooleanOffsets)
    if (!bits.Put(record[offset] != 0, 1)) return false;
  if (!bits.Finish()) return false;
  for (const GameNetField_t& field : m_Fields) {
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
  GameNetBitReader_c bits(buffer);
  for (int32_t offset : m_BooleanOffsets) {
    uint32_t bit;
    if (!bits.Get(1, &bit)) return false;
    record[offset] = static_cast<uint8_t>(bit);
  }
  if (!bits.Finish()) return false;
  for (const GameNetField_t& field : m_Fields) {
    uint8_t* member = record + field.m_iOffset;
    switch (field.m_eCode) {
      case GAMENET_FIELD_BOOLEAN:
        continue;
      case GAMENET_FIELD_INT32: {
        int32_t v;
        if (!GameNetType_int32_c::Decode(buffer, &v)) return false;
        std::memcpy(member, &v, sizeof(v));
        continue;
      }
      case GAMENET_FIELD_RAW:
        if (!buffer->ReadBytes(field.m_uRawBytes, member)) return false;
        continue;
      case GAMENET_FIELD_REFUSED:
        return false;
      case GAMENET_FIELD_TYPED:
        if (!field.m_pType->Read(member, field.m_iSize, buffer)) return false;
        continue;
    }
  }
  for (const GameNetArray_t& array : m_Arrays) {
    const int32_t count = LoadCount(record, array.m_iCountOffset);
    if (count < 0 || count > array.m_iMaximumCount) return false;
    const int32_t stride = array.m_pType->GetMaximumSize();
    for (int32_t k = 0; k < count; ++k)
      if (!array.m_pType->Read(record + array.m_iOffset + k * stride, stride, buffer)) return false;
  }
  return true;
}
