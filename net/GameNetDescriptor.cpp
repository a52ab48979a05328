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
  m_Fields.Push({type, static_cast<int32_t>(offset), static_cast<int32_t>(size)});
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
  for (const GameNetField_t& field : m_Fields)
    if (field.m_pType == g_pGameNetType_bool && !bits.Put(record[field.m_iOffset] != 0, 1)) return false;
  if (!bits.Finish()) return false;
  for (const GameNetField_t& field : m_Fields) {
    if (field.m_pType == g_pGameNetType_bool) continue;
    if (!field.m_pType->AcceptsSize(field.m_iSize)) return false;
    if (!field.m_pType->Write(record + field.m_iOffset, field.m_iSize, buffer)) return false;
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
  for (const GameNetField_t& field : m_Fields) {
    if (field.m_pType != g_pGameNetType_bool) continue;
    uint32_t bit;
    if (!bits.Get(1, &bit)) return false;
    record[field.m_iOffset] = static_cast<uint8_t>(bit);
  }
  if (!bits.Finish()) return false;
  for (const GameNetField_t& field : m_Fields) {
    if (field.m_pType == g_pGameNetType_bool) continue;
    if (!field.m_pType->Read(record + field.m_iOffset, field.m_iSize, buffer)) return false;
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
