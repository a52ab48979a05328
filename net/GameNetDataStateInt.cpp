// GameNetDataStateInt.cpp -- the replicated state of n integers in a range.
#include "core/Serialize.h"
#include "net/GameNetDataState.h"

namespace {
// Copies the bytes rather than casting, so the caller's memory needs no int32_t alignment; index 2
// reads bytes 8 to 11.
int32_t Load(const void* values, int32_t index) {
  int32_t value;
  std::memcpy(&value, static_cast<const uint8_t*>(values) + 4 * index, 4);
  return value;
}
}  // namespace

GameNetDataStateInt_c::GameNetDataStateInt_c(int32_t count, int32_t minimum, int32_t maximum)
    : GameNetDataStateArray_c(count),
      m_iMinimum(minimum),
      m_iMaximum(maximum),
      m_piKnown(static_cast<int32_t*>(MemAlloc(4 * static_cast<size_t>(count)))),
      m_piPacked(static_cast<int32_t*>(MemAlloc(4 * static_cast<size_t>(count)))) {
  std::memset(m_piKnown, 0, 4 * static_cast<size_t>(count));
}

// Marks and known values live in the caller's storage here, so only the packed array is allocated;
// the known values are zeroed all the same.
GameNetDataStateInt_c::GameNetDataStateInt_c(int32_t count, int32_t minimum, int32_t maximum, uint8_t* marks,
                                             int32_t* known)
    : GameNetDataStateArray_c(count, marks),
      m_iMinimum(minimum),
      m_iMaximum(maximum),
      m_piKnown(known),
      m_piPacked(static_cast<int32_t*>(MemAlloc(4 * static_cast<size_t>(count)))) {
  std::memset(m_piKnown, 0, 4 * static_cast<size_t>(count));
}

GameNetDataStateInt_c::~GameNetDataStateInt_c() {
  // Storage handed in stays with its supplier, while the packed array belongs to this object under
  // either constructor.
  if (m_bOwnsStorage) MemFree(m_piKnown);
  MemFree(m_piPacked);
}

void GameNetDataStateInt_c::CreateAbsolute(const void* src) {
  std::memcpy(m_piKnown, src, 4 * static_cast<size_t>(m_iCount));
  std::memcpy(m_piPacked, src, 4 * static_cast<size_t>(m_iCount));
  MarkAll();
}

// The marks change meaning across the call: on entry a mark says the value is known, on return
// that it changed. With known {5, 7}, both marked, and source {5, 9}, the first mark is cleared, 9
// is stored and packed, and m_iDirty is 1.
void GameNetDataStateInt_c::CreateDelta(const void* src) {
  m_iDirty = 0;
  for (int32_t i = 0; i < m_iCount; ++i) {
    const int32_t value = Load(src, i);
    // An unmarked element counts as changed even when the values are equal, because its stored
    // value is not taken as known.
    if (m_pMarks[i] && m_piKnown[i] == value) {
      m_pMarks[i] = 0;
      continue;
    }
    m_piKnown[i] = value;
    m_piPacked[m_iDirty++] = value;
    m_pMarks[i] = 1;
  }
}

bool GameNetDataStateInt_c::WasChanged(const void* src) {
  for (int32_t i = 0; i < m_iCount; ++i)
    if (!m_pMarks[i] || m_piKnown[i] != Load(src, i)) return true;
  return false;
}

void GameNetDataStateInt_c::Apply(void* dst) {
  for (int32_t i = 0; i < m_iCount; ++i)
    if (m_pMarks[i]) std::memcpy(static_cast<uint8_t*>(dst) + 4 * i, &m_piKnown[i], 4);
}

bool GameNetDataStateInt_c::WriteDelta(GameNetBuffer_t* buffer) {
  // A single element travels as a plain int32 without marks, so its range is tested here instead
  // of by the array type.
  if (m_iCount == 1) return InRange(m_piKnown[0]) && g_pGameNetType_int32->Write(m_piKnown, 4, buffer);
  if (!WriteMarks(buffer)) return false;
  // Values follow the marks in element order: marks {1, 0, 1} over known {4, 5, 6} pack as {4, 6}.
  // The number of marks must equal m_iDirty, the length written next.
  for (int32_t i = 0, k = 0; i < m_iCount; ++i)
    if (m_pMarks[i]) m_piPacked[k++] = m_piKnown[i];
  GameNetTypeIntArray_c values(m_iDirty, m_iMinimum, m_iMaximum);
  return values.Write(m_piPacked, 4 * m_iDirty, buffer);
}

bool GameNetDataStateInt_c::ReadDelta(GameNetBuffer_t* buffer) {
  if (m_iCount == 1) {
    int32_t value;
    if (!g_pGameNetType_int32->Read(&value, 4, buffer) || !InRange(value)) {
      ClearDelta();
      return false;
    }
    m_piKnown[0] = value;
    m_pMarks[0] = 1;
    m_iDirty = 1;
    return true;
  }
  if (!ReadMarks(buffer)) {
    ClearDelta();
    return false;
  }
  // ReadMarks has to run first, as m_iDirty tells how many values follow. They go into the packed
  // array, so a failed read leaves no half-updated known values.
  GameNetTypeIntArray_c values(m_iDirty, m_iMinimum, m_iMaximum);
  if (!values.Read(m_piPacked, 4 * m_iDirty, buffer)) {
    ClearDelta();
    return false;
  }
  for (int32_t i = 0, k = 0; i < m_iCount; ++i)
    if (m_pMarks[i]) m_piKnown[i] = m_piPacked[k++];
  return true;
}

bool GameNetDataStateInt_c::Serialize(Serializeable_c* stream) {
  if (!SerializeMarks(stream) || !stream->Transfer(m_piKnown, 4 * static_cast<uint32_t>(m_iCount)))
    return false;
  if (stream->IsReading())
    for (int32_t i = 0, k = 0; i < m_iCount; ++i) {
      // A stored value outside the range is not taken as known: the next send writes it anew.
      if (m_pMarks[i] && !InRange(m_piKnown[i])) {
        // Mark and count drop together, so m_iDirty still matches the marks and the packed values:
        // with range 0 to 10, three marked values {3, 12, 4} leave two, packed as {3, 4}.
        m_pMarks[i] = 0;
        --m_iDirty;
      }
      if (m_pMarks[i]) m_piPacked[k++] = m_piKnown[i];
    }
  return true;
}
