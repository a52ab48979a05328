// StateMachineTest.cpp -- running, deciding, waiting and resetting state machines.
#include <gtest/gtest.h>

#include <string>

#include "core/StateMachine.h"

namespace {
// Shared by the states of a machine, so the text shows the order in which they ran. SetUp empties
// it, as globals outlive a single test.
std::string g_trace;
int g_destroyed = 0;

// Runs a fixed number of times, then moves on to its successor.
class CountingState_c : public GenericProcessState_c {
 public:
  explicit CountingState_c(const char* name, int stays = 0) : m_pName(name), m_iStays(stays) {}
  ~CountingState_c() override { ++g_destroyed; }
  StateMachineState_c* Execute(StateMachineInstance_c* instance) override {
    g_trace += m_pName;
    // The count is compared before it is raised, so a state runs m_iStays + 1 times: with 2 it
    // returns itself at counts 0 and 1 and moves on at 2, giving "aaa".
    if (m_iRuns++ < m_iStays) return this;
    return m_pNext;
  }
  void Reset() override {
    g_trace += std::string("reset ") + m_pName + ";";
    // Without this a state that had run out its stays would move on at its first run after a
    // reset.
    m_iRuns = 0;
  }
  const char* m_pName;
  int m_iStays;
  int m_iRuns = 0;
};

// Takes its first successor while the instance's index is 0, else its second.
class ChoosingState_c : public GenericDecisionState_c {
 public:
  StateMachineState_c* Execute(StateMachineInstance_c* instance) override {
    g_trace += "?";
    // Any index but 0 takes the second way, including the -1 of an instance whose index was never
    // set.
    return instance->GetIndex() == 0 ? m_pFirst : m_pSecond;
  }
};

class StateMachineTest : public testing::Test {
 protected:
  void SetUp() override {
    g_trace.clear();
    g_destroyed = 0;
  }
};
}  // namespace

TEST_F(StateMachineTest, UpdateWithoutCurrentStateEndsTheRun) {
  StateMachineInstance_c instance(new StateMachine_c);
  EXPECT_FALSE(instance.Update(0.25));
  EXPECT_FALSE(instance.IsRunning());
  // The time step is kept even though there was no state to run.
  EXPECT_EQ(instance.GetTimeStep(), 0.25);
  EXPECT_EQ(instance.GetIndex(), -1);
  EXPECT_EQ(instance.GetOtherState(), nullptr);
}

TEST_F(StateMachineTest, RunsThroughItsStatesAndDecides) {
  auto* machine = new StateMachine_c;
  auto* a = new CountingState_c("a", 2);  // returns itself twice
  auto* choose = new ChoosingState_c;
  auto* yes = new CountingState_c("y");
  auto* no = new CountingState_c("n");
  for (StateMachineState_c* state :
       {static_cast<StateMachineState_c*>(a), static_cast<StateMachineState_c*>(choose),
        static_cast<StateMachineState_c*>(yes), static_cast<StateMachineState_c*>(no)})
    machine->AddState(state);
  a->m_pNext = choose;
  choose->m_pFirst = yes;
  choose->m_pSecond = no;
  machine->SetInitialState(a);

  StateMachineInstance_c instance(machine);
  instance.SetIndex(1);
  instance.SetCurrentState(machine->GetInitialState());
  int steps = 0;
  while (instance.Update(0.01)) {
    EXPECT_TRUE(instance.IsRunning());
    ++steps;
  }
  EXPECT_EQ(g_trace, "aaa?n");
  // Five states run, but the last returns its null successor, so that Update gives false and is
  // not counted.
  EXPECT_EQ(steps, 4);
  EXPECT_FALSE(instance.IsRunning());
  EXPECT_EQ(instance.GetCurrentState(), nullptr);

  // Reset reaches every state in array order and clears running.
  g_trace.clear();
  instance.SetCurrentState(a);
  instance.Update(0.01);
  instance.Reset();
  EXPECT_FALSE(instance.IsRunning());
  // The leading "a" comes from the single Update. The choosing state is missing because its class
  // does not override Reset with one that writes to the trace.
  EXPECT_EQ(g_trace, "areset a;reset y;reset n;");
}

TEST_F(StateMachineTest, InstanceOwnsTheMachineAndItsStates) {
  {
    // Allocated with new because the instance deletes the machine, and with it the states; the end
    // of the inner scope sets that off before the count is checked.
    auto* machine = new StateMachine_c;
    auto* state = new CountingState_c("s");
    state->SetBlock(MemAlloc(64));
    machine->AddState(state);
    machine->AddState(new CountingState_c("t"));
    StateMachineInstance_c instance(machine);
    EXPECT_EQ(machine->FindState(state), 0);
  }
  EXPECT_EQ(g_destroyed, 2);
}

TEST_F(StateMachineTest, WaitLowersBySingle033AtMost) {
  StateMachineInstance_c instance;
  instance.SetWaitTime(0.1);
  EXPECT_TRUE(instance.Wait(1.0));
  // The step of 1.0 is cut to 0.033f, leaving about 0.067. The smaller step of 0.01 then counts in
  // full, leaving 0.057; two more cut steps give 0.024 and then nothing, hence the final false.
  // The cast keeps the float's rounding.
  EXPECT_DOUBLE_EQ(instance.GetWaitTime(), 0.1 - static_cast<double>(0.033f));
  EXPECT_TRUE(instance.Wait(0.01));
  EXPECT_DOUBLE_EQ(instance.GetWaitTime(), 0.09 - static_cast<double>(0.033f));
  EXPECT_TRUE(instance.Wait(1.0));
  EXPECT_FALSE(instance.Wait(1.0));
}

TEST_F(StateMachineTest, GenericKindNames) {
  ChoosingState_c decision;
  CountingState_c process("p");
  struct Switch : GenericSwitchState_c {
    StateMachineState_c* Execute(StateMachineInstance_c*) override { return nullptr; }
  } choice;
  EXPECT_STREQ(process.GetKind(), "GenericProcess");
  EXPECT_STREQ(decision.GetKind(), "GenericDecision");
  EXPECT_STREQ(choice.GetKind(), "GenericSwitch");
  // The second entry point runs the state like the first.
  EXPECT_EQ(choice.Enter(nullptr), nullptr);
  EXPECT_TRUE(choice.IsValid());
}
