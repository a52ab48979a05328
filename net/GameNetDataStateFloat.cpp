// GameNetDataStateFloat.cpp -- the replicated state of n floats in a range, sent when they move
// by their step.
#include <cmath>

#include "core/Serialize.h"
#include "net/GameNetDataState.h"

namespace {
float Load(const void* values, int32_t index) {
  float value;
  std::memcpy(&value, static_cast<const uint8_t*>(values) + 4 * index, 4);
  return value;
}
}  // namespace

GameNetDataStateFloat_c::GameNetDataStateFloat_c(int32_t count, float minimum, float maximum, float step)
    : GameNetDataStateArray_c(count),
      m_fMinimum(minimum),
      m_fMaximum(maximum),
      m_fStep(step),
      m_pfKnown(static_cast<float*>(MemAlloc(4 * static_cast<size_t>(count)))),
      m_pfPacked(static_cast<float*>(MemAlloc(4 * static_cast<size_t>(count)))) {
  std::memset(m_pfKnown, 0, 4 * static_cast<size_t>(count));
}

GameNetDataStateFloat_c::GameNetDataStateFloat_c(int32_t count, float minimum, float maximum, float step,
                                                 uint8_t* marks, float* known)
    : GameNetDataStateArray_c(count, marks),
      m_fMinimum(minimum),
      m_fMaximum(maximum),
      m_fStep(step),
      m_pfKnown(known),
      m_pfPacked(static_cast<float*>(MemAlloc(4 * static_cast<size_t>(count)))) {
  std::memset(m_pfKnown, 0, 4 * static_cast<size_t>(count));
}

GameNetDataStateFloat_c::~GameNetDataStateFloat_c() {
  // The packed buffer is allocated in both constructors, so only the known values depend on who
  // owns the storage.
  if (m_bOwnsStorage) MemFree(m_pfKnown);
  MemFree(m_pfPacked);
}

bool GameNetDataStateFloat_c::Unchanged(float known, float value) const {
  if (!(m_fStep > 0.0f)) return known == value;
  const float difference = known - value;
  // Both bounds are strict: with step 0.5 and 10 known, 10.25 is unchanged and 10.5 is changed. A
  // NaN fails the tests and so counts as changed.
  return -m_fStep < difference && difference < m_fStep;
}

bool GameNetDataStateFloat_c::InRange(float value) const {
  return std::isfinite(value) && value >= m_fMinimum && value <= m_fMaximum;
}

void GameNetDataStateFloat_c::CreateAbsolute(const void* src) {
  std::memcpy(m_pfKnown, src, 4 * static_cast<size_t>(m_iCount));
  std::memcpy(m_pfPacked, src, 4 * static_cast<size_t>(m_iCount));
  MarkAll();
}

void GameNetDataStateFloat_c::CreateDelta(const void* src) {
  // Doubles as the write position in the packed buffer, so it restarts at zero.
  m_iDirty = 0;
  for (int32_t i = 0; i < m_iCount; ++i) {
    const float value = Load(src, i);
    if (m_pMarks[i] && Unchanged(m_pfKnown[i], value)) {
      m_pMarks[i] = 0;
      continue;
    }
    m_pfKnown[i] = value;
    m_pfPacked[m_iDirty++] = value;
    m_pMarks[i] = 1;
  }
}

void GameNetDataStateFloat_c::CreateValid(const void* src) {
  for (int32_t i = 0; i < m_iCount; ++i) {
    const float value = Load(src, i);
    // Keeping the old value lets small moves add up. With step 0.5 and 10 known, 10.3 leaves 10 in
    // place and a later 10.6 counts as changed; storing 10.3 would leave a difference of 0.3 and
    // hide the drift.
    if (!m_pMarks[i] || !Unchanged(m_pfKnown[i], value)) m_pfKnown[i] = value;
  }
  std::memcpy(m_pfPacked, m_pfKnown, 4 * static_cast<size_t>(m_iCount));
  MarkAll();
}

bool GameNetDataStateFloat_c::WasChanged(const void* src) {
  for (int32_t i = 0; i < m_iCount; ++i)
    if (!m_pMarks[i] || !Unchanged(m_pfKnown[i], Load(src, i))) return true;
  return false;
}

void GameNetDataStateFloat_c::Apply(void* dst) {
  for (int32_t i = 0; i < m_iCount; ++i)
    if (m_pMarks[i]) std::memcpy(static_cast<uint8_t*>(dst) + 4 * i, &m_pfKnown[i], 4);
}

bool GameNetDataStateFloat_c::WriteDelta(GameNetBuffer_t* buffer) {
  if (m_iCount == 1) return InRange(m_pfKnown[0]) && g_pGameNetType_float->Write(m_pfKnown, 4, buffer);
  // Gathered anew because MarkAll changes the marks without touching the packed buffer. Marks 0,
  // 1, 0, 1 put the known values of elements 1 and 3 at places 0 and 1.
  for (int32_t i = 0, k = 0; i < m_iCount; ++i)
    if (m_pMarks[i]) m_pfPacked[k++] = m_pfKnown[i];
  // Tested before anything is written, so a refused value leaves the buffer as it was.
  for (int32_t k = 0; k < m_iDirty; ++k)
    if (!InRange(m_pfPacked[k])) return false;
  if (!WriteMarks(buffer)) return false;
  GameNetTypeFloatArray_c values(m_iDirty, m_fMinimum, m_fMaximum, m_fStep);
  return values.Write(m_pfPacked, 4 * m_iDirty, buffer);
}

bool GameNetDataStateFloat_c::ReadDelta(GameNetBuffer_t* buffer) {
  if (m_iCount == 1) {
    float value;
    // Read into a local, so a refused value does not replace the known one.
    if (!g_pGameNetType_float->Read(&value, 4, buffer) || !InRange(value)) {
      ClearDelta();
      return false;
    }
    m_pfKnown[0] = value;
    m_pMarks[0] = 1;
    m_iDirty = 1;
    return true;
  }
  bool read = ReadMarks(buffer);
  if (read) {
    GameNetTypeFloatArray_c values(m_iDirty, m_fMinimum, m_fMaximum, m_fStep);
    read = values.Read(m_pfPacked, 4 * m_iDirty, buffer);
    for (int32_t k = 0; read && k < m_iDirty; ++k) read = InRange(m_pfPacked[k]);
  }
  // ReadMarks may have stopped halfway; clearing brings the marks and the dirty count back in
  // step. The known values are still untouched, since the read went to the packed buffer.
  if (!read) {
    ClearDelta();
    return false;
  }
  for (int32_t i = 0, k = 0; i < m_iCount; ++i)
    if (m_pMarks[i]) m_pfKnown[i] = m_pfPacked[k++];
  return true;
}

bool GameNetDataStateFloat_c::Serialize(Serializeable_c* stream) {
  // All n known values travel, marked or not, so the length depends only on n: 3 elements take 3 +
  // 12 = 15 bytes.
  if (!SerializeMarks(stream) || !stream->Transfer(m_pfKnown, 4 * static_cast<uint32_t>(m_iCount)))
    return false;
  if (stream->IsReading())
    for (int32_t i = 0, k = 0; i < m_iCount; ++i) {
      // A stored value outside the range is not taken as known: the next send writes it anew.
      if (m_pMarks[i] && !InRange(m_pfKnown[i])) {
        // Mark and count drop together, because WriteDelta sizes the values by the count and
        // gathers them by the marks.
        m_pMarks[i] = 0;
        --m_iDirty;
      }
      if (m_pMarks[i]) m_pfPacked[k++] = m_pfKnown[i];
    }
  return true;
}
