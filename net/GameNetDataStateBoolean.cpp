// GameNetDataStateBoolean.cpp -- the replicated state of one boolean.
#include "core/Serialize.h"
#include "net/GameNetDataState.h"

void GameNetDataStateBoolean_c::CreateAbsolute(const void* src) {
  m_bValue = *static_cast<const uint8_t*>(src);
  m_bMark = 1;
}

void GameNetDataStateBoolean_c::CreateDelta(const void* src) {
  const uint8_t value = *static_cast<const uint8_t*>(src);
  if (m_bMark && m_bValue == value) {
    m_bMark = 0;
    return;
  }
  m_bValue = value;
  m_bMark = 1;
}

bool GameNetDataStateBoolean_c::WasChanged(const void* src) {
  return !m_bMark || m_bValue != *static_cast<const uint8_t*>(src);
}

void GameNetDataStateBoolean_c::Apply(void* dst) {
  if (m_bMark) *static_cast<uint8_t*>(dst) = m_bValue;
}

bool GameNetDataStateBoolean_c::WriteDelta(GameNetBuffer_t* buffer) {
  return g_pGameNetType_bool->Write(&m_bValue, 1, buffer);
}

bool GameNetDataStateBoolean_c::ReadDelta(GameNetBuffer_t* buffer) {
  const bool read = g_pGameNetType_bool->Read(&m_bValue, 1, buffer);
  m_bMark = read ? 1 : 0;
  return read;
}

bool GameNetDataStateBoolean_c::Serialize(Serializeable_c* stream) {
  return stream->Transfer(&m_bMark, 1) && stream->Transfer(&m_bValue, 1);
}
