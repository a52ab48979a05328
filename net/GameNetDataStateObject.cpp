// GameNetDataStateObject.cpp -- field tables, the states of replicated objects, their deltas and
// the steps of the send cycle.
#include "net/GameNetDataStateObject.h"

#include <cstring>

#include "core/Report.h"
#include "core/Serialize.h"
#include "net/NetLog.h"

// Declared noreturn in the header, which lets the bool WasChanged override of
// GameNetDataStateObject_T call it without returning a value.
void GameNetDataStateFailNoType(const char* operation) {
  FatalError("GameNetDataStateObject_T::%s(): No object type", operation);
}

GameNetDataTracker_c::~GameNetDataTracker_c() { ClearEntries(); }

bool GameNetDataTracker_c::Push(GameNetDataClass_c* descriptor, uint32_t offset) {
  if (m_Entries.Count() >= kGameNetDataMaxFields) {
    // Many entries can point to the one shared boolean descriptor, so a table must not delete it.
    if (descriptor != GameNetDataClassBoolean_c::GetShared()) delete descriptor;
    return false;
  }
  m_Entries.Push({descriptor, offset, m_uCurrentFlags});
  return true;
}

void GameNetDataTracker_c::ClearEntries() {
  for (Entry_t& entry : m_Entries)
    if (entry.m_pDescriptor != GameNetDataClassBoolean_c::GetShared()) delete entry.m_pDescriptor;
  m_Entries.Free();
}

GameNetDataStateObject_c::~GameNetDataStateObject_c() { ClearStates(); }

void GameNetDataStateObject_c::ClearStates() {
  ForgetChanges();
  // States are deleted before the block, since their marks and known values may lie inside it.
  for (GameNetDataState_c* state : m_States) delete state;
  m_States.Free();
  MemFree(m_pBlock);
  m_pBlock = nullptr;
  m_iBlockElements = 0;
  m_bAllStates = false;
}

GameNetDataState_c* GameNetDataStateObject_c::GetState(int32_t index) const {
  ForgetChanges();
  return index >= 0 && index < m_States.Count() ? m_States[index] : nullptr;
}

GameNetDataState_c* GameNetDataStateObject_c::CreateMissingState(int32_t index, bool* made) {
  *made = false;
  while (m_States.Count() <= index) m_States.Push(nullptr);
  if (!m_States[index]) {
    // The block is sized once, from the table as it stands when the first state is made. A null
    // block means not yet made, so an empty table still gets one byte.
    if (!m_pBlock) {
      m_iBlockElements = m_pTable->GetElementCount();
      // Four bytes of value and one of mark per element: ten elements take 50 bytes, with values
      // at 0 to 39 and marks from 40. A field whose first element is 3 has its values at byte 12
      // and its marks at 43.
      const size_t bytes = 5 * static_cast<size_t>(m_iBlockElements);
      m_pBlock = static_cast<uint8_t*>(MemAlloc(bytes > 0 ? bytes : 1));
      std::memset(m_pBlock, 0, bytes);
    }
    const GameNetDataFieldPlan_t& plan = m_pTable->GetPlan()[index];
    GameNetDataClass_c* descriptor = m_pTable->GetEntry(index).m_pDescriptor;
    // The block cannot be enlarged for a later field, because existing states hold pointers into
    // it; such a field allocates its own storage.
    if (plan.m_iFirst + plan.m_iCount <= m_iBlockElements)
      m_States[index] =
          descriptor->CreateStateOver(m_pBlock + 4 * static_cast<size_t>(m_iBlockElements) + plan.m_iFirst,
                                      m_pBlock + 4 * static_cast<size_t>(plan.m_iFirst));
    else
      m_States[index] = descriptor->CreateState();
    *made = m_States[index] != nullptr;
  }
  return m_States[index];
}

void GameNetDataStateObject_c::ClearDelta() {
  ForgetChanges();
  for (GameNetDataState_c* state : m_States)
    if (state) state->ClearDelta();
}

bool GameNetDataStateObject_c::IsClean() {
  for (GameNetDataState_c* state : m_States)
    if (state && !state->IsClean()) return false;
  return true;
}

// Counts fields, not elements: an array with five changed elements adds one.
int32_t GameNetDataStateObject_c::CountDirty() {
  int32_t dirty = 0;
  for (GameNetDataState_c* state : m_States)
    if (state && !state->IsClean()) ++dirty;
  return dirty;
}

void GameNetDataStateObject_c::CreateAbsolute(const void* src) {
  ForgetChanges();
  bool made;
  for (int32_t i = 0; i < m_pTable->GetCount(); ++i)
    if (GameNetDataState_c* state = MakeState(i, &made)) state->CreateAbsolute(Member(src, i));
}

void GameNetDataStateObject_c::Take(const void* object, int32_t index, TakeStep_t existing) {
  TakeMember(Member(object, index), index, existing);
}

void GameNetDataStateObject_c::TakeMember(const void* member, int32_t index, TakeStep_t existing) {
  bool made;
  GameNetDataState_c* state = MakeState(index, &made);
  if (!state) return;
  // A state just made has no known values to compare with, so it takes the whole member; the
  // caller's step is only for states that existed before.
  if (made)
    state->CreateAbsolute(member);
  else
    (state->*existing)(member);
}

void GameNetDataStateObject_c::CreateDelta(const void* src) {
  ForgetChanges();
  for (int32_t i = 0; i < m_pTable->GetCount(); ++i) Take(src, i, &GameNetDataState_c::CreateDelta);
}

void GameNetDataStateObject_c::CreateValid(const void* src) {
  ForgetChanges();
  for (int32_t i = 0; i < m_pTable->GetCount(); ++i) Take(src, i, &GameNetDataState_c::CreateValid);
}

bool GameNetDataStateObject_c::WasChanged(const void* src) {
  // Tested first because the state array may be shorter than the table, and the loop indexes it up
  // to the table's count.
  if (m_pTable->GetCount() > m_States.Count()) return true;
  for (int32_t i = 0; i < m_pTable->GetCount(); ++i)
    if (!m_States[i] || m_States[i]->WasChanged(Member(src, i))) return true;
  return false;
}

void GameNetDataStateObject_c::Apply(void* dst) {
  const int32_t changesOffset = m_pTable->GetChangesOffset();
  GameNetDataChanges_c* changes =
      changesOffset >= 0 ? reinterpret_cast<GameNetDataChanges_c*>(static_cast<uint8_t*>(dst) + changesOffset)
                         : nullptr;
  for (int32_t i = 0; i < m_States.Count() && i < m_pTable->GetCount(); ++i)
    if (m_States[i] && !m_States[i]->IsClean()) {
      m_States[i]->Apply(static_cast<uint8_t*>(dst) + m_pTable->GetEntry(i).m_uOffset);
      // The state writes the member without its setter, so the mark is set here; otherwise the
      // object's own send cycle could pass the field by.
      if (changes) changes->Mark(i);
    }
}

bool GameNetDataStateObject_c::WriteDelta(GameNetBuffer_t* buffer) {
  const uint32_t mask = GameNetDataWriteMask(buffer->m_iLogChannel);
  const int32_t fields = m_States.Count() < m_pTable->GetCount() ? m_States.Count() : m_pTable->GetCount();
  uint8_t written[kGameNetDataMaxFields];
  uint8_t count = 0;
  // The indices are gathered before anything is written because the count precedes the fields. If
  // fields 0, 3 and 7 are dirty on channel 2 and field 3 has only the client write flag, the bytes
  // are 2, 0, delta, 7, delta.
  for (int32_t i = 0; i < fields; ++i)
    if ((m_pTable->GetEntry(i).m_uFlags & mask) && m_States[i] && !m_States[i]->IsClean())
      written[count++] = static_cast<uint8_t>(i);
  // The count and the indices are single bytes.
  if (!buffer->WriteBytes(1, &count)) return false;
  for (int32_t k = 0; k < count; ++k)
    if (!buffer->WriteBytes(1, &written[k]) || !m_States[written[k]]->WriteDelta(buffer)) return false;
  return true;
}

bool GameNetDataStateObject_c::ReadDelta(GameNetBuffer_t* buffer) {
  ClearDelta();  // forgets the changes too
  const uint32_t mask = GameNetDataReadMask(buffer->m_iLogChannel);
  uint8_t count;
  if (!buffer->ReadBytes(1, &count)) return false;
  for (int32_t k = 0; k < count; ++k) {
    uint8_t index;
    bool made;
    GameNetDataState_c* state = nullptr;
    // The index comes from the buffer, so it is checked against the table before MakeState uses it
    // to reach the plan and the entry. Any failure also clears the fields already read, so no
    // partial delta remains to be applied.
    const bool read = buffer->ReadBytes(1, &index) && index < m_pTable->GetCount() &&
                      (state = MakeState(index, &made)) != nullptr && state->ReadDelta(buffer);
    if (!read) {
      ClearDelta();
      return false;
    }
    // The delta had to be read to reach the next field; clearing it afterwards keeps Apply from
    // writing it.
    if (!(m_pTable->GetEntry(index).m_uFlags & mask)) state->ClearDelta();
  }
  return true;
}

bool GameNetDataStateObject_c::Serialize(Serializeable_c* stream) {
  ForgetChanges();
  if (stream->IsReading()) ClearDelta();
  uint8_t count = static_cast<uint8_t>(m_States.Count());
  if (!stream->Transfer(&count, 1)) return false;
  if (stream->IsReading() && count > m_pTable->GetCount()) {
    stream->SetError();
    return false;
  }
  bool made;
  for (int32_t i = 0; i < count && i < m_pTable->GetCount(); ++i) {
    // Missing states are made when writing too, since the count already promises a stored form for
    // each slot. A stream with fewer states than the table leaves the remaining fields clean.
    GameNetDataState_c* state = MakeState(i, &made);
    if (!state || !state->Serialize(stream)) return false;
  }
  return true;
}

void GameNetDataStateObject_c::CollectChanges(const void* object, bool full) {
  ForgetChanges();
  // Holds the adjusted copy of one field at a time; it must outlive the TakeMember call that reads
  // it.
  GrowArray_T<uint32_t, 64> ranged;
  for (int32_t i = 0; i < m_pTable->GetCount(); ++i) {
    if (!full && !(m_pTable->GetEntry(i).m_uFlags & GAMENET_DATA_VOLATILE)) {
      // CopyFrom left this field marked as known, and WriteDelta would send those marks as changes
      // unless they were cleared.
      if (GameNetDataState_c* state = GetState(i)) state->ClearDelta();
      continue;
    }
    // The values as a commit takes them.
    TakeMember(RangedMember(object, i, &ranged, NET_LOG_GENERAL), i, &GameNetDataState_c::CreateDelta);
  }
}

void GameNetDataStateObject_c::Commit(const void* object, bool full) {
  if (CanSendCycle()) {
    // Without a buffer the cycle commits the values and writes no delta.
    SendCycle(object, full, nullptr, nullptr);
    return;
  }
  ForgetChanges();
  GrowArray_T<uint32_t, 64> ranged;
  // Fields passed over keep their old known values, so a later full cycle still finds their
  // differences.
  for (int32_t i = 0; i < m_pTable->GetCount(); ++i)
    if (full || (m_pTable->GetEntry(i).m_uFlags & GAMENET_DATA_VOLATILE))
      TakeMember(RangedMember(object, i, &ranged, NET_LOG_GENERAL), i, &GameNetDataState_c::CreateValid);
}

bool GameNetDataStateObject_c::CopyFrom(GameNetDataStateObject_c* source) {
  // Reading back into the source would begin by clearing the very delta being copied.
  if (source == this) return true;
  ForgetChanges();
  uint8_t scratch[kGameNetDataCopySize];
  GameNetBuffer_t out = GameNetWriteBuffer(0, scratch, sizeof(scratch));
  // A delta that does not fit fails here, before any state of this object is touched.
  if (!source->WriteDelta(&out)) return false;
  GameNetBuffer_t in = GameNetReadBuffer(0, scratch, out.m_iPosition);
  // On channel 0 a field needs a write flag (mask 3) to be sent and an accept flag (mask 12) to be
  // kept. One with flags 1 is written, read and then cleared, so a following CollectChanges has no
  // known value for it and takes it as changed. Bytes left over after the last field make the copy
  // fail.
  return ReadDelta(&in) && in.m_iPosition == in.m_iSize;
}
