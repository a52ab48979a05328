// DialogStates.h -- the states of a dialogue's state machine and one run of it: phrases, choices,
// decisions and the end with a result, each stored under its class name in ".dmb" files.
//
// A dialogue file holds one StateMachine_c whose array owns every state; successors are
// references into that array. A DialogInstance_c runs it for the dialogue manager, which gives it
// the window, the clock and the key events its states read. Main thread only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"
#include "core/StateMachine.h"
#include "core/String.h"

class DialogWindow_i;
class File_c;

// The phrase's speaker colour, its line's, and an answer's.
#define DIALOG_SPEAKER_COLOR "^#7B120AFF"
#define DIALOG_LINE_COLOR "^#000000FF"
#define DIALOG_ANSWER_COLOR "^#573F00FF"

// The decision request the machine carries between its decision state and the owner.
enum DialogDecisionRequest_e : int32_t {
  DIALOG_REQUEST_END = 1,  // no answer: the dialogue ends
  DIALOG_REQUEST_ASK = 2,  // the state waits for the owner to have the decision evaluated
  DIALOG_REQUEST_YES = 3,
  DIALOG_REQUEST_NO = 4,
};

// One run of a dialogue: the decision request and the result beside the instance's own state.
class DialogInstance_c : public StateMachineInstance_c {
 public:
  explicit DialogInstance_c(StateMachine_c* machine) : StateMachineInstance_c(machine) {}

  int32_t m_iDecision = 0;
  int32_t m_iResult = -1;
  // Where the states write and read; set by the manager before each step.
  DialogWindow_i* m_pWindow = nullptr;
  double (*m_pfnNow)() = nullptr;
  const uint16_t* (*m_pfnKeyEvents)() = nullptr;
  // The player's name in answers, taken at the run's first answer.
  String_T<256> m_szPlayerName;
  bool m_bPlayerNameTaken = false;
};

class DialogPhraseState_c : public GenericProcessState_c {
 public:
  // The first call writes the line and stays; later ones move on when the time is up or key code 1
  // was released.
  StateMachineState_c* Execute(StateMachineInstance_c* instance) override;
  void Reset() override { m_bStarted = false; }
  Serializer_c* GetSerializer() override;

  char m_szText[4096] = {};
  char m_szSound[64] = {};  // carried, never played
  bool m_bStarted = false;
  double m_dEndTime = 0.0;
};

class DialogChoiceState_c : public GenericSwitchState_c {
 public:
  // The first call offers the numbered lines; later ones take a number key or the window's click
  // and go to the chosen successor (null for an index without one), or end when it was closed.
  StateMachineState_c* Execute(StateMachineInstance_c* instance) override;
  void Reset() override { m_bShown = false; }
  bool IsValid() const override { return m_Choices.Count() == m_Successors.Count(); }
  Serializer_c* GetSerializer() override;

  GrowArray_T<String_T<4096>, 8> m_Choices;
  bool m_bShown = false;
};

class DialogDecisionState_c : public GenericDecisionState_c {
 public:
  // Asks (request 2) and waits: 3 goes to the yes state (m_pFirst), 4 to the no state (m_pSecond),
  // 1 ends the dialogue.
  StateMachineState_c* Execute(StateMachineInstance_c* instance) override;
  void Reset() override { m_bWaiting = false; }
  Serializer_c* GetSerializer() override;

  char m_szScript[256] = {};
  bool m_bWaiting = false;
};

class DialogTerminateState_c : public GenericProcessState_c {
 public:
  // The last state of a run writes its result.
  StateMachineState_c* Execute(StateMachineInstance_c* instance) override;
  Serializer_c* GetSerializer() override;

  int32_t m_iResult = -1;
};

// The version word of ".dmb" files.
constexpr uint32_t kDialogFileVersion = 0x00010000;

// Reads a dialogue machine from a stream (after its registry block), with damage refused by the
// caller: null when the stream failed, or the machine names a successor or an initial state that
// is not one of its own states, or holds a state of another kind. Nothing read is left behind.
StateMachine_c* DialogMachineRead(Serializeable_c& stream);
// Reads a dialogue file (its version word, the registry block, the machine), taking over the
// caller's reference on the file; null for a file that is null or cannot be read.
StateMachine_c* DialogMachineReadFile(File_c* file);
// Loads "<name>.dmb" through the file table; null when it cannot be opened or read.
StateMachine_c* DialogMachineLoad(const char* name);
// Writes the machine's registry block and the machine (the tools' writer).
bool DialogMachineWrite(Serializeable_c& stream, StateMachine_c* machine);
