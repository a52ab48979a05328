// GameNetDataStateBoolean.cpp -- the replicated state of one boolean.
#include "core/Serialize.h"
#include "net/GameNetDataState.h"

void GameNetDataStateBoolean_c::CreateAbsolute(const void* src) {
  *m_pValue = *static_cast<const uint8_t*>(src);
  *m_pMark = 1;
}

void GameNetDataStateBoolean_c::CreateDelta(const void* src) {
  const uint8_t value = *static_cast<const uint8_t*>(src);
  // On entry the mark says the known value is valid; on exit it says the value belongs to the
  // delta. With 1 known and 1 in the source it is cleared, and a second call would set it again.
  if (*m_pMark && *m_pValue == value) {
    *m_pMark = 0;
    return;
  }
  *m_pValue = value;
  *m_pMark = 1;
}

bool GameNetDataStateBoolean_c::WasChanged(const void* src) {
  return !*m_pMark || *m_pValue != *static_cast<const uint8_t*>(src);
}

void GameNetDataStateBoolean_c::Apply(void* dst) {
  if (*m_pMark) *static_cast<uint8_t*>(dst) = *m_pValue;
}

bool GameNetDataStateBoolean_c::WriteDelta(GameNetBuffer_t* buffer) {
  return g_pGameNetType_bool->Write(m_pValue, 1, buffer);
}

bool GameNetDataStateBoolean_c::ReadDelta(GameNetBuffer_t* buffer) {
  // A failed read clears the mark, so Apply then leaves the destination alone.
  const bool read = g_pGameNetType_bool->Read(m_pValue, 1, buffer);
  *m_pMark = read ? 1 : 0;
  return read;
}

bool GameNetDataStateBoolean_c::Serialize(Serializeable_c* stream) {
  // Both bytes travel even when the mark is clear.
  return stream->Transfer(m_pMark, 1) && stream->Transfer(m_pValue, 1);
}
