// DialogSerializers.cpp -- the stored form of each dialogue state: its class name as a label, the
// generic state part, then its successors and its own fields.
#include "core/Serializer.h"
#include "scripting/DialogStates.h"

namespace {
// Every stored pointer takes its id and a label; a stored text its length and terminator.
constexpr uint32_t kMinPointerBytes = 8;
constexpr uint32_t kMinStringBytes = 5;

void TransferPhrase(Serializeable_c& stream, DialogPhraseState_c*& state) {
  stream.TransferLabel("DialogPhraseState_c");
  StateMachineStateTransferBase(stream);
  SerializerTransferObject(stream, state->m_pNext);
  stream.TransferString(state->m_szText, sizeof(state->m_szText));
  stream.TransferString(state->m_szSound, sizeof(state->m_szSound));
}

void TransferChoice(Serializeable_c& stream, DialogChoiceState_c*& state) {
  stream.TransferLabel("DialogChoiceState_c");
  StateMachineStateTransferBase(stream);
  const bool reading = stream.IsReading();
  uint32_t successors = reading ? 0 : static_cast<uint32_t>(state->m_Successors.Count());
  stream.TransferValue(successors);
  if (reading && !stream.CheckCount(successors, kMinPointerBytes)) return;
  for (uint32_t i = 0; i < successors && !stream.HasError(); ++i) {
    StateMachineState_c* next = reading ? nullptr : state->m_Successors[static_cast<int>(i)];
    SerializerTransferObject(stream, next);
    // A failed read may still have made the object: it is kept where the machine's check finds it.
    if (reading) state->m_Successors.Push(next);
  }
  uint32_t choices = reading ? 0 : static_cast<uint32_t>(state->m_Choices.Count());
  stream.TransferValue(choices);
  if (reading && !stream.CheckCount(choices, kMinStringBytes)) return;
  for (uint32_t i = 0; i < choices && !stream.HasError(); ++i) {
    if (reading) state->m_Choices.Push(String_T<4096>());
    stream.TransferString(state->m_Choices[static_cast<int>(i)]);
  }
}

void TransferDecision(Serializeable_c& stream, DialogDecisionState_c*& state) {
  stream.TransferLabel("DialogDecisionState_c");
  StateMachineStateTransferBase(stream);
  SerializerTransferObject(stream, state->m_pFirst);
  SerializerTransferObject(stream, state->m_pSecond);
  stream.TransferString(state->m_szScript, sizeof(state->m_szScript));
}

void TransferTerminate(Serializeable_c& stream, DialogTerminateState_c*& state) {
  stream.TransferLabel("DialogTerminateState_c");
  StateMachineStateTransferBase(stream);
  SerializerTransferObject(stream, state->m_pNext);
  stream.TransferValue(state->m_iResult);
}

// Like the scene's factories these take no place in the static order: nothing reads a dialogue
// before the program runs.
SerializerInstance_c<DialogPhraseState_c> g_DialogPhraseStateSerializer("DialogPhraseState_c",
                                                                        TransferPhrase);
SerializerInstance_c<DialogChoiceState_c> g_DialogChoiceStateSerializer("DialogChoiceState_c",
                                                                        TransferChoice);
SerializerInstance_c<DialogDecisionState_c> g_DialogDecisionStateSerializer("DialogDecisionState_c",
                                                                            TransferDecision);
SerializerInstance_c<DialogTerminateState_c> g_DialogTerminateStateSerializer("DialogTerminateState_c",
                                                                              TransferTerminate);

}  // namespace

Serializer_c* DialogPhraseState_c::GetSerializer() { return &g_DialogPhraseStateSerializer; }
Serializer_c* DialogChoiceState_c::GetSerializer() { return &g_DialogChoiceStateSerializer; }
Serializer_c* DialogDecisionState_c::GetSerializer() { return &g_DialogDecisionStateSerializer; }
Serializer_c* DialogTerminateState_c::GetSerializer() { return &g_DialogTerminateStateSerializer; }
