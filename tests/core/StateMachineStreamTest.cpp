// StateMachineStreamTest.cpp -- machines and instances written to a stream and read back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/FileSystem.h"
#include "core/Serializer.h"
#include "core/StateMachine.h"
#include "tests/TestSupport.h"

namespace {
// A concrete state kind with a successor and a number, stored as the dialogue states are: its
// class name as a label, the generic part, its successor, its own field.
class StepState_c : public GenericProcessState_c {
 public:
  StateMachineState_c* Execute(StateMachineInstance_c* instance) override { return m_pNext; }
  Serializer_c* GetSerializer() override;
  int32_t m_iValue = 0;
};

void TransferStep(Serializeable_c& stream, StepState_c*& state) {
  stream.TransferLabel("StepState_c");
  StateMachineStateTransferBase(stream);
  SerializerTransferObject(stream, state->m_pNext);
  stream.TransferValue(state->m_iValue);
}

SerializerInstance_c<StepState_c> g_StepSerializer("StepState_c", TransferStep);
Serializer_c* StepState_c::GetSerializer() { return &g_StepSerializer; }

// Writes the instance to a file and reads it back as a new one.
StateMachineInstance_c* RoundTrip(StateMachineInstance_c* instance, const char* name) {
  std::string path = test::ScratchDir() + "/" + name;
  {
    Writeable_c writer(path.c_str(), 0x00010000);
    EXPECT_TRUE(writer.Open());
    SerializerTransferRegistry(writer, false);
    SerializerTransferObject(writer, instance);
    EXPECT_FALSE(writer.HasError());
    EXPECT_TRUE(writer.Close());
  }
  EXPECT_TRUE(FileRegister(path.c_str()));
  Readable_c reader(FileOpen(name), 0x00010000);
  EXPECT_TRUE(reader.Open());
  SerializerTransferRegistry(reader, false);
  StateMachineInstance_c* read = nullptr;
  SerializerTransferObject(reader, read);
  EXPECT_FALSE(reader.HasError());
  reader.Close();
  return read;
}
}  // namespace

TEST(StateMachineStreamTest, FactoriesAreRegisteredByClassName) {
  for (const char* name : {"StateMachine_c", "StateMachineState_c", "StateMachineInstance_c"})
    EXPECT_NE(SerializerFind(name), nullptr) << name;
}

TEST(StateMachineStreamTest, MachineAndStatesTravelWithTheirInstance) {
  auto* machine = new StateMachine_c;
  StepState_c* states[3];
  for (int i = 0; i < 3; ++i) {
    states[i] = new StepState_c;
    states[i]->m_iValue = 10 * (i + 1);
    machine->AddState(states[i]);
  }
  // The successors point back into the machine, in any order.
  states[0]->m_pNext = states[2];
  states[2]->m_pNext = states[1];
  machine->SetInitialState(states[0]);
  StateMachineInstance_c instance(machine);
  instance.SetCurrentState(states[1]);

  StateMachineInstance_c* read = RoundTrip(&instance, "machine.sm");
  ASSERT_NE(read, nullptr);
  StateMachine_c* copy = read->GetMachine();
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->GetStateCount(), 3);
  auto* first = static_cast<StepState_c*>(copy->GetState(0));
  EXPECT_EQ(copy->GetInitialState(), first);
  EXPECT_EQ(first->m_iValue, 10);
  EXPECT_EQ(first->m_pNext, copy->GetState(2));
  EXPECT_EQ(static_cast<StepState_c*>(copy->GetState(2))->m_pNext, copy->GetState(1));
  EXPECT_EQ(static_cast<StepState_c*>(copy->GetState(1))->m_iValue, 20);
  // A read instance starts fresh: no current state, not running, index -1.
  EXPECT_EQ(read->GetCurrentState(), nullptr);
  EXPECT_FALSE(read->IsRunning());
  EXPECT_EQ(read->GetIndex(), -1);
  // And it runs: initial, then the third, then the second, then the end.
  read->SetCurrentState(copy->GetInitialState());
  int steps = 0;
  while (read->Update(0.1)) ++steps;
  EXPECT_EQ(steps, 2);
  delete read;
}

TEST(StateMachineStreamTest, MachineWithoutInitialStateReadsBackWithNone) {
  auto* machine = new StateMachine_c;
  machine->AddState(new StepState_c);
  StateMachineInstance_c instance(machine);
  StateMachineInstance_c* read = RoundTrip(&instance, "noinitial.sm");
  ASSERT_NE(read, nullptr);
  ASSERT_NE(read->GetMachine(), nullptr);
  EXPECT_EQ(read->GetMachine()->GetStateCount(), 1);
  EXPECT_EQ(read->GetMachine()->GetInitialState(), nullptr);
  delete read;
}

// A state listed twice in the machine's list would be owned, and deleted, twice.
TEST(StateMachineStreamTest, AStateListedTwiceIsTheStreamsError) {
  auto* machine = new StateMachine_c;
  auto* first = new StepState_c;
  auto* second = new StepState_c;
  first->m_iValue = 0x11111111;
  second->m_iValue = 0x22222222;
  machine->AddState(first);
  machine->AddState(second);
  StateMachineInstance_c instance(machine);
  const std::string path = test::ScratchDir() + "/twice.sm";
  {
    Writeable_c writer(path.c_str(), 0x00010000);
    ASSERT_TRUE(writer.Open());
    SerializerTransferRegistry(writer, false);
    StateMachineInstance_c* written = &instance;
    SerializerTransferObject(writer, written);
    ASSERT_TRUE(writer.Close());
  }
  // The second entry becomes a second reference to the first state: its id, "just a pointer".
  std::string bytes = test::ReadFile(path);
  const uint32_t endLabel = LabelHash("composite object end");
  auto recordEnd = [&](uint32_t value) {
    std::string tail(8, '\0');
    std::memcpy(&tail[0], &value, 4);
    std::memcpy(&tail[4], &endLabel, 4);
    const size_t at = bytes.find(tail);
    EXPECT_NE(at, std::string::npos);
    return at + 8;
  };
  const size_t firstEnd = recordEnd(0x11111111), secondEnd = recordEnd(0x22222222);
  const size_t name = bytes.find("StepState_c");
  ASSERT_NE(name, std::string::npos);
  const std::string firstId = bytes.substr(name - 12, 4);
  const uint32_t pointerLabel = LabelHash("just a pointer");
  bytes.replace(firstEnd, secondEnd - firstEnd,
                firstId + std::string(reinterpret_cast<const char*>(&pointerLabel), 4));
  ASSERT_TRUE(test::WriteFile(path, bytes));

  ASSERT_TRUE(FileRegister(path.c_str()));
  Readable_c reader(FileOpen("twice.sm"), 0x00010000);
  ASSERT_TRUE(reader.Open());
  SerializerTransferRegistry(reader, false);
  StateMachineInstance_c* read = nullptr;
  SerializerTransferObject(reader, read);
  EXPECT_TRUE(reader.HasError());
  reader.Close();
  if (read && read->GetMachine()) {
    EXPECT_EQ(read->GetMachine()->GetStateCount(), 1);
  }
  delete read;  // each state once
  SerializerReset();
}
