// DialogFileFuzz.cpp -- fuzz target: a ".dmb" dialogue file read with damage refused, then run.
//
// Every input ends in a machine whose states, successors and initial state are all its own, or in
// no machine with nothing left behind. A machine that is read is played for a few hundred steps
// into a window that keeps nothing, its keys and decisions taken from the input's own bytes.
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/Serializer.h"
#include "core/StateMachine.h"
#include "scripting/DialogManager.h"
#include "scripting/DialogStates.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/fuzz/FuzzStreamRead.h"

namespace {
class NullWindow_c : public DialogWindow_i {
 public:
  void Show(bool visible) override { m_bShown = visible; }
  bool IsShown() const override { return m_bShown; }
  void AddText(const char* line) override { Check(line); }
  void ClearChoices() override { m_iChoices = 0; }
  void AddChoice(const char* line) override {
    Check(line);
    ++m_iChoices;
  }
  int32_t GetChoiceSelected() const override { return m_iSelected; }
  void SetChoiceSelected(int32_t index) override { m_iSelected = index; }
  int32_t GetChoiceMode() const override { return m_iMode; }
  void SetChoiceMode(int32_t mode) override { m_iMode = mode; }

  bool m_bShown = false;
  int32_t m_iChoices = 0;
  int32_t m_iSelected = -1;
  int32_t m_iMode = DIALOG_CHOICE_WAITING;

 private:
  // Lines stay within the window's 4096 bytes.
  static void Check(const char* line) {
    if (!line || std::memchr(line, 0, 4096) == nullptr) std::abort();
  }
};

const uint8_t* g_pData = nullptr;
size_t g_uSize = 0;
size_t g_uStep = 0;
double g_dNow = 0.0;
uint16_t g_aKeys[2] = {};

double Now() { return g_dNow; }
const uint16_t* Keys() {
  g_aKeys[0] = g_uSize ? static_cast<uint16_t>(g_pData[g_uStep % g_uSize] % 12) : 0;
  return g_aKeys;
}

bool IsOwn(const StateMachine_c* machine, const StateMachineState_c* state) {
  return !state || machine->FindState(state) >= 0;
}

void CheckOwnership(const StateMachine_c* machine) {
  if (!IsOwn(machine, machine->GetInitialState()) || !machine->GetInitialState()) std::abort();
  for (int i = 0; i < machine->GetStateCount(); ++i) {
    StateMachineState_c* state = machine->GetState(i);
    if (auto* process = dynamic_cast<GenericProcessState_c*>(state)) {
      if (!IsOwn(machine, process->m_pNext)) std::abort();
    } else if (auto* decision = dynamic_cast<GenericDecisionState_c*>(state)) {
      if (!IsOwn(machine, decision->m_pFirst) || !IsOwn(machine, decision->m_pSecond)) std::abort();
    } else if (auto* choice = dynamic_cast<GenericSwitchState_c*>(state)) {
      for (StateMachineState_c* next : choice->m_Successors)
        if (!IsOwn(machine, next)) std::abort();
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool installed = false;
  if (!installed) {
    FuzzStreamReadInstall();
    installed = true;
  }
  auto* file = new FuzzInputFile_c("fuzz.dmb", data, size);
  StateMachine_c* machine = nullptr;
  FuzzStreamReadArm();
  if (setjmp(g_FuzzStreamReturn) == 0) {
    machine = DialogMachineReadFile(file);
  } else {
    // A fatal error the reader is meant to give: what it made would have ended with the process.
    FuzzStreamReadKeepNoted();
    SerializerReset();
  }
  g_bFuzzStreamArmed = false;
  delete file;
  if (!machine) return 0;
  CheckOwnership(machine);

  NullWindow_c window;
  DialogInstance_c run(machine);
  run.m_pWindow = &window;
  run.m_pfnNow = Now;
  run.m_pfnKeyEvents = Keys;
  run.SetCurrentState(machine->GetInitialState());
  g_pData = data;
  g_uSize = size;
  g_dNow = 0.0;
  for (g_uStep = 0; g_uStep < 300; ++g_uStep) {
    g_dNow += 0.05;
    const uint8_t byte = size ? data[(g_uStep * 7) % size] : 0;
    window.m_iMode = byte % 3;
    window.m_iSelected = static_cast<int8_t>(byte) / 16;
    if (run.m_iDecision == DIALOG_REQUEST_ASK) run.m_iDecision = byte % 5;
    if (!run.Update(0.05)) break;
  }
  return 0;
}
