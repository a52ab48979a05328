// StateMachine.cpp -- machines, instances and the generic state kinds.
#include "core/StateMachine.h"

#include "core/Memory.h"

namespace {
// The kind names live in 32-character buffers; each is filled once and never changes.
const char g_szGenericProcess[32] = "GenericProcess";
const char g_szGenericDecision[32] = "GenericDecision";
const char g_szGenericSwitch[32] = "GenericSwitch";
}  // namespace

StateMachineState_c::~StateMachineState_c() { MemFree(m_pBlock); }

void StateMachineState_c::SetBlock(void* block) {
  // Without this return, setting the block already held would free it and keep a pointer to freed
  // memory. Any other value, null included, frees the old block.
  if (block == m_pBlock) return;
  MemFree(m_pBlock);
  m_pBlock = block;
}

const char* GenericProcessState_c::GetKind() const { return g_szGenericProcess; }
const char* GenericDecisionState_c::GetKind() const { return g_szGenericDecision; }
const char* GenericSwitchState_c::GetKind() const { return g_szGenericSwitch; }

StateMachine_c::~StateMachine_c() {
  // The list alone decides ownership: m_pInitialState is not deleted, as it only refers to a
  // state.
  for (StateMachineState_c* state : m_States) delete state;
  m_States.Free();
}

int StateMachine_c::FindState(const StateMachineState_c* state) const {
  for (int i = 0; i < m_States.Count(); ++i)
    if (m_States[i] == state) return i;
  return -1;
}

StateMachineInstance_c::~StateMachineInstance_c() { delete m_pMachine; }

void StateMachineInstance_c::SetMachine(StateMachine_c* machine) {
  // The same guard as in SetBlock: the machine already owned must not be deleted and then kept.
  if (machine == m_pMachine) return;
  delete m_pMachine;
  m_pMachine = machine;
}

void StateMachineInstance_c::Reset() {
  if (m_pMachine)
    for (int i = 0; i < m_pMachine->GetStateCount(); ++i) m_pMachine->GetState(i)->Reset();
  m_bRunning = false;
}

bool StateMachineInstance_c::Update(double timeStep) {
  // Stored before Execute, so that the state can read it through GetTimeStep.
  m_dTimeStep = timeStep;
  if (!m_pCurrentState) {
    m_bRunning = false;
    return false;
  }
  // One state runs per call; the state it returns waits for the next Update. After a null return,
  // the next call takes the early exit above.
  m_pCurrentState = m_pCurrentState->Execute(this);
  m_bRunning = m_pCurrentState != nullptr;
  return m_bRunning;
}

bool StateMachineInstance_c::Wait(double timeStep) {
  // The cap is the single-precision 0.033, as the frame code has always used it.
  const double cap = static_cast<double>(0.033f);
  // With 0.1 s to wait and frames of 0.5 s, three calls return true and the fourth returns false.
  m_dWaitTime -= timeStep < cap ? timeStep : cap;
  return m_dWaitTime > 0.0;
}
