// StateMachine.h -- data-driven state machines that are stored with the program's binary streams.
//
// A StateMachine_c owns a set of states and names an initial one; a state decides, when it runs,
// which state comes next (null ends the run). A StateMachineInstance_c is one run of a machine:
// it owns the machine, keeps the current state, the running flag and the timing. The generic
// kinds fix the shape of the transitions (one successor, two, or a list); what a state does is
// left to concrete classes (the dialogue states). The instance's owner sets the current state
// when it starts a run, calls Update once per step and, while the instance is not running,
// Wait with the frame time. Main thread only.
#pragma once
#include <cstdint>

#include "core/Memory.h"
#include "core/PointerArray.h"

// Machines, states and instances are made and deleted through MemAlloc and MemFree.
#define STATE_MACHINE_ALLOCATION                                    \
  static void* operator new(size_t size) { return MemAlloc(size); } \
  static void operator delete(void* block) { MemFree(block); }

class Serializeable_c;
class Serializer_c;
class StateMachineInstance_c;

class StateMachineState_c {
 public:
  STATE_MACHINE_ALLOCATION
  StateMachineState_c() = default;
  StateMachineState_c(const StateMachineState_c&) = delete;
  StateMachineState_c& operator=(const StateMachineState_c&) = delete;
  // Frees the owned block, when there is one.
  virtual ~StateMachineState_c();

  // Runs the state for the instance; returns the state to go to, or null to end the run.
  virtual StateMachineState_c* Execute(StateMachineInstance_c* instance) = 0;
  // The second entry point; by default the same as Execute.
  virtual StateMachineState_c* Enter(StateMachineInstance_c* instance) { return Execute(instance); }
  // The kind's name (up to 31 characters).
  virtual const char* GetKind() const = 0;
  virtual void Reset() {}
  virtual bool IsValid() const { return true; }
  // The factory of the state's class; the base's is registered as "StateMachineState_c".
  virtual Serializer_c* GetSerializer();

  // A block from MemAlloc that concrete states may use; the state frees it.
  void SetBlock(void* block);
  void* GetBlock() const { return m_pBlock; }

 private:
  void* m_pBlock = nullptr;
};

// One successor.
class GenericProcessState_c : public StateMachineState_c {
 public:
  const char* GetKind() const override;
  StateMachineState_c* m_pNext = nullptr;
};

// Two successors.
class GenericDecisionState_c : public StateMachineState_c {
 public:
  const char* GetKind() const override;
  StateMachineState_c* m_pFirst = nullptr;
  StateMachineState_c* m_pSecond = nullptr;
};

// A list of successors.
class GenericSwitchState_c : public StateMachineState_c {
 public:
  const char* GetKind() const override;
  PtrArray_T<StateMachineState_c> m_Successors;
};

class StateMachine_c {
 public:
  STATE_MACHINE_ALLOCATION
  StateMachine_c() = default;
  StateMachine_c(const StateMachine_c&) = delete;
  StateMachine_c& operator=(const StateMachine_c&) = delete;
  // Deletes every state.
  virtual ~StateMachine_c();
  // The factory registered as "StateMachine_c".
  virtual Serializer_c* GetSerializer();

  // The machine takes the state over; returns its index.
  int AddState(StateMachineState_c* state) { return m_States.Push(state); }
  int GetStateCount() const { return m_States.Count(); }
  StateMachineState_c* GetState(int index) const { return m_States[index]; }
  int FindState(const StateMachineState_c* state) const;

  void SetInitialState(StateMachineState_c* state) { m_pInitialState = state; }
  StateMachineState_c* GetInitialState() const { return m_pInitialState; }

 private:
  PtrArray_T<StateMachineState_c> m_States;
  StateMachineState_c* m_pInitialState = nullptr;
};

class StateMachineInstance_c {
 public:
  STATE_MACHINE_ALLOCATION
  // The instance owns the machine (it may be null while a stream fills it in).
  explicit StateMachineInstance_c(StateMachine_c* machine = nullptr) : m_pMachine(machine) {}
  StateMachineInstance_c(const StateMachineInstance_c&) = delete;
  StateMachineInstance_c& operator=(const StateMachineInstance_c&) = delete;
  // Deletes the machine.
  virtual ~StateMachineInstance_c();

  // Resets every state of the machine in order and clears running.
  virtual void Reset();
  // The factory registered as "StateMachineInstance_c".
  virtual Serializer_c* GetSerializer();

  // Stores the time step; runs the current state and moves to the state it returns. Returns
  // whether the run goes on; without a current state, false (and not running).
  bool Update(double timeStep);
  // Lowers the wait time by the time step, by at most 0.033 s per call; true while time remains.
  bool Wait(double timeStep);

  StateMachine_c* GetMachine() const { return m_pMachine; }
  void SetMachine(StateMachine_c* machine);
  StateMachineState_c* GetCurrentState() const { return m_pCurrentState; }
  void SetCurrentState(StateMachineState_c* state) { m_pCurrentState = state; }
  StateMachineState_c* GetOtherState() const { return m_pOtherState; }
  void SetOtherState(StateMachineState_c* state) { m_pOtherState = state; }
  double GetTimeStep() const { return m_dTimeStep; }
  bool IsRunning() const { return m_bRunning; }
  int GetIndex() const { return m_iIndex; }
  void SetIndex(int index) { m_iIndex = index; }
  double GetWaitTime() const { return m_dWaitTime; }
  void SetWaitTime(double seconds) { m_dWaitTime = seconds; }

 private:
  StateMachine_c* m_pMachine;
  StateMachineState_c* m_pCurrentState = nullptr;
  StateMachineState_c* m_pOtherState = nullptr;
  double m_dTimeStep = 0.0;
  bool m_bRunning = false;
  int32_t m_iIndex = -1;
  double m_dWaitTime = 0.0;
};

// The generic part of a state's stored body (the label "StateMachineState_c"); concrete kinds
// transfer it before their own fields.
void StateMachineStateTransferBase(Serializeable_c& stream);
