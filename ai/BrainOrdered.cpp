// BrainOrdered.cpp -- the running, stopping and streaming of the ordered brains' current state.
#include "ai/BrainOrdered.h"

#include <algorithm>

#include "core/Serialize.h"

namespace {
// Holds an ordered brain's place as an index and a done flag, and runs the behaviour the index
// points at. Index -1 (before the first) and an index equal to the count (past the last) both give
// no current behaviour. RunStep ends a state by raising the flag but never moves the index; a
// derived Think moves it and calls TryCurrent to start what it lands on.
const char* ShownName(const ai::Behavior_c* behavior) {
  return behavior->m_szDisplayName.Get()[0] ? behavior->m_szDisplayName.Get() : behavior->m_szName.Get();
}
}  // namespace

namespace ai {
Behavior_c* BrainOrdered_c::GetCurrent() const {
  return m_iIndex >= 0 && m_iIndex < m_iBehaviorCount ? m_apBehaviors[m_iIndex] : nullptr;
}

// A refusal leaves the index where it is, so the caller must move on itself.
bool BrainOrdered_c::TryCurrent(AIContext* context) {
  Behavior_c* current = GetCurrent();
  if (!current) return false;
  if (current->m_pParentBehavior) BehaviorPrepare(current->m_pParentBehavior, context);
  BehaviorPrepare(current, context);
  return BehaviorPriority(current, context) != 0.0f && BehaviorStart(current, context);
}

void BrainOrdered_c::Reset(AIContext* context) {
  // RunStep stops a state as it marks it done, so the flag keeps that state from being stopped
  // twice.
  if (Behavior_c* current = GetCurrent(); current && !m_bDone) BehaviorStop(current, context);
  m_bDone = 0;
  m_iIndex = -1;
}

bool BrainOrdered_c::RunStep(double dt, AIContext* context) {
  if (m_iIndex >= m_iBehaviorCount) return true;
  Behavior_c* current = GetCurrent();
  if (!current || m_bDone) return false;
  if (BehaviorPriority(current, context) <= 0.0f)
    m_bDone = 1;
  else
    m_bDone = BehaviorUpdate(current, dt, context) ? 1 : 0;
  if (m_bDone) {
    BehaviorStop(current, context);
    return false;
  }
  if (current->m_pParentBehavior) BehaviorTick(current->m_pParentBehavior, dt, context);
  BehaviorTick(current, dt, context);
  return false;
}

void BrainOrdered_c::Sense(AIContext* context) {
  Behavior_c* current = GetCurrent();
  if (!current) return;
  if (current->m_pParentBehavior) BehaviorPrepare(current->m_pParentBehavior, context);
  BehaviorPrepare(current, context);
}

void BrainOrdered_c::StackState(int32_t* value, bool restore) {
  if (!value) return;
  if (restore) {
    // The word comes with the stack from another client: kept within the list (or just past it).
    const int64_t index = int64_t(*value) - 1;
    // The stored word is the index plus one, so 0 means not started. With 3 behaviours, a stored 2
    // gives index 1; a stored 9 gives 8, held to 3, which RunStep reports as finished.
    m_iIndex = static_cast<int32_t>(std::clamp<int64_t>(index, -1, m_iBehaviorCount));
    m_bDone = 1;
  } else {
    *value = m_iIndex + 1;
  }
}

int32_t BrainOrdered_c::ListPriorities(AIContext* context, BrainPriority_t* list, int32_t capacity) {
  Behavior_c* current = GetCurrent();
  if (!current || !list || capacity <= 0) return 0;
  list[0] = {ShownName(current), BehaviorPriority(current, context)};
  return 1;
}

bool BrainOrdered_c::Serialize(Serializeable_c* stream) {
  if (!Brain_c::Serialize(stream)) return false;
  // Read into locals first, so a short or damaged stream leaves the position and the flag as they
  // were.
  int32_t index = m_iIndex;
  uint8_t done = m_bDone;
  if (!stream->TransferValue(index) || !stream->TransferValue(done)) return false;
  if (stream->IsReading()) {
    // Past the last behaviour means finished; anything outside -1..count is damage.
    if (index < -1 || index > m_iBehaviorCount) {
      stream->SetError();
      return false;
    }
    m_iIndex = index;
    m_bDone = done ? 1 : 0;
  }
  return !stream->HasError();
}
}  // namespace ai
