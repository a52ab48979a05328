// StateMachineSerializers.cpp -- the factories of machines, states and instances.
//
// A machine is its state count, each state as an owning pointer (its own factory writes and
// makes it), then the initial state (a reference to one of them, or null). An instance is its
// machine. Each body starts with its class name as a label.
#include "core/StateMachine.h"
#include "core/Serializer.h"
#include "core/StaticInit.h"

namespace {
// Every state pointer takes at least its id and a label.
constexpr uint32_t kMinStateBytes = 8;

void TransferMachine(Serializeable_c& stream, StateMachine_c*& machine) {
  stream.TransferLabel("StateMachine_c");
  uint32_t count = stream.IsReading() ? 0 : static_cast<uint32_t>(machine->GetStateCount());
  stream.TransferValue(count);
  if (stream.IsReading()) {
    if (!stream.CheckCount(count, kMinStateBytes)) return;
    for (uint32_t i = 0; i < count && !stream.HasError(); ++i) {
      StateMachineState_c* state = nullptr;
      SerializerTransferObject(stream, state);
      // A state of a class without a factory has set the stream's error; it is not kept. A state
      // listed again is the same object: the machine owns it once, and the list is damaged.
      if (state && machine->FindState(state) >= 0) {
        stream.SetError();
        continue;
      }
      if (state) machine->AddState(state);
    }
  } else {
    for (uint32_t i = 0; i < count; ++i) {
      StateMachineState_c* state = machine->GetState(static_cast<int>(i));
      SerializerTransferObject(stream, state);
    }
  }
  StateMachineState_c* initial = machine->GetInitialState();
  SerializerTransferObject(stream, initial);
  if (stream.IsReading()) machine->SetInitialState(initial);
}

void TransferState(Serializeable_c& stream, StateMachineState_c*& state) {
  StateMachineStateTransferBase(stream);
}

void TransferInstance(Serializeable_c& stream, StateMachineInstance_c*& instance) {
  stream.TransferLabel("StateMachineInstance_c");
  StateMachine_c* machine = instance->GetMachine();
  SerializerTransferObject(stream, machine);
  if (stream.IsReading()) instance->SetMachine(machine);
}

STATIC_INIT(STATIC_INIT_SERIALIZATION + 1)
SerializerInstance_c<StateMachine_c> g_StateMachineSerializer("StateMachine_c", TransferMachine);
STATIC_INIT(STATIC_INIT_SERIALIZATION + 1)
SerializerInstance_c<StateMachineState_c> g_StateMachineStateSerializer("StateMachineState_c", TransferState);
STATIC_INIT(STATIC_INIT_SERIALIZATION + 1)
SerializerInstance_c<StateMachineInstance_c> g_StateMachineInstanceSerializer("StateMachineInstance_c",
                                                                              TransferInstance);
}  // namespace

void StateMachineStateTransferBase(Serializeable_c& stream) { stream.TransferLabel("StateMachineState_c"); }

Serializer_c* StateMachine_c::GetSerializer() { return &g_StateMachineSerializer; }
Serializer_c* StateMachineState_c::GetSerializer() { return &g_StateMachineStateSerializer; }
Serializer_c* StateMachineInstance_c::GetSerializer() { return &g_StateMachineInstanceSerializer; }
