// GameNetDataStateArray.cpp -- the marks of a replicated array and how a delta names its elements.
#include "core/Serialize.h"
#include "net/GameNetDataState.h"

GameNetDataStateArray_c::GameNetDataStateArray_c(int32_t count)
    : m_MarkType(count),
      m_CountType(count),
      m_iCount(count),
      m_pMarks(static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(count)))) {
  // The marks must start at zero: a stray one would make an element count as known when nothing
  // was stored.
  ClearDelta();
}

GameNetDataStateArray_c::GameNetDataStateArray_c(int32_t count, uint8_t* marks)
    : m_MarkType(count), m_CountType(count), m_iCount(count), m_pMarks(marks), m_bOwnsStorage(false) {
  ClearDelta();
}

GameNetDataStateArray_c::~GameNetDataStateArray_c() {
  if (m_bOwnsStorage) MemFree(m_pMarks);
}

void GameNetDataStateArray_c::ClearDelta() {
  std::memset(m_pMarks, 0, static_cast<size_t>(m_iCount));
  m_iDirty = 0;
}

void GameNetDataStateArray_c::MarkAll() {
  std::memset(m_pMarks, 1, static_cast<size_t>(m_iCount));
  m_iDirty = m_iCount;
}

bool GameNetDataStateArray_c::UsesIndices(int32_t dirty) const {
  // Ties go to the bits. With a one-byte count and 100 elements the bits take 13 bytes, so 12
  // dirty elements go by index and 13 as bits. The product is 64-bit so that it cannot overflow.
  return int64_t{m_CountType.GetByteCount()} * dirty < (int64_t{m_iCount} + 7) / 8;
}

bool GameNetDataStateArray_c::WriteMarks(GameNetBuffer_t* buffer) {
  // The count goes first because the reader feeds it to UsesIndices to learn which form follows.
  if (!m_CountType.Write(&m_iDirty, 4, buffer)) return false;
  if (!UsesIndices(m_iDirty)) return m_MarkType.Write(m_pMarks, m_iCount, buffer);
  for (int32_t i = 0; i < m_iCount; ++i)
    if (m_pMarks[i] && !m_CountType.Write(&i, 4, buffer)) return false;
  return true;
}

bool GameNetDataStateArray_c::ReadMarks(GameNetBuffer_t* buffer) {
  int32_t dirty;
  if (!m_CountType.Read(&dirty, 4, buffer) || dirty < 1) return false;
  if (UsesIndices(dirty)) {
    std::memset(m_pMarks, 0, static_cast<size_t>(m_iCount));
    for (int32_t k = 0; k < dirty; ++k) {
      int32_t index;
      // An index equal to n is refused before it can touch the marks, and a repeated one because
      // it would leave fewer marks than values to hand out.
      if (!m_CountType.Read(&index, 4, buffer) || index >= m_iCount || m_pMarks[index]) return false;
      m_pMarks[index] = 1;
    }
  } else {
    if (!m_MarkType.Read(m_pMarks, m_iCount, buffer)) return false;
    int32_t marked = 0;
    for (int32_t i = 0; i < m_iCount; ++i) marked += m_pMarks[i];
    if (marked != dirty) return false;
  }
  // Set only on success. After a failure the marks may be half written and disagree with the old
  // count, so the caller has to call ClearDelta.
  m_iDirty = dirty;
  return true;
}

bool GameNetDataStateArray_c::SerializeMarks(Serializeable_c* stream) {
  if (!stream->Transfer(m_pMarks, static_cast<uint32_t>(m_iCount))) return false;
  // The dirty count is not in the stream, so reading derives it from the marks.
  if (stream->IsReading()) {
    m_iDirty = 0;
    for (int32_t i = 0; i < m_iCount; ++i) {
      m_pMarks[i] = m_pMarks[i] ? 1 : 0;
      m_iDirty += m_pMarks[i];
    }
  }
  return true;
}
