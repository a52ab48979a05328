// StateMachineTemplate.h -- a state machine whose states are operations of the object that owns
// it: the current state is a member function taking the frame time, or none.
//
// The owner derives from StateMachine_T<Owner_t>, sets the state it enters and runs the current
// one once per frame. Main thread only.
#pragma once

template <typename Owner_t>
class StateMachine_T {
 public:
  using State_t = void (Owner_t::*)(double dt);

  State_t GetState() const { return m_pState; }

 protected:
  void SetState(State_t state) { m_pState = state; }
  // The current state's operation on the owner; nothing without a state.
  void RunState(Owner_t* owner, double dt) {
    if (m_pState) (owner->*m_pState)(dt);
  }

 private:
  State_t m_pState = nullptr;
};
