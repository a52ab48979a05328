// DialogStates.cpp -- what each dialogue state does when it runs, its stored form, and the reading
// of dialogue files with damage refused.
#include "scripting/DialogStates.h"

#include <cstring>
#include <unordered_set>
#include <vector>

#include "core/FileSystem.h"
#include "core/ModuleQrnConfig.h"
#include "core/Serializer.h"
#include "input/InputDeviceKeyboard.h"
#include "scripting/DialogManager.h"

namespace {
constexpr uint16_t kSkipKey = 1;         // key code 1 released
constexpr uint16_t kFirstNumberKey = 2;  // number keys 1 .. 9 released
constexpr uint16_t kLastNumberKey = 10;

DialogInstance_c* Dialog(StateMachineInstance_c* instance) {
  return static_cast<DialogInstance_c*>(instance);
}

double Now(const DialogInstance_c* dialog) { return dialog->m_pfnNow ? dialog->m_pfnNow() : 0.0; }

// The first key event of the frame with a value in the range, or 0.
uint16_t FirstKeyIn(const DialogInstance_c* dialog, uint16_t low, uint16_t high) {
  const uint16_t* events = dialog->m_pfnKeyEvents ? dialog->m_pfnKeyEvents() : nullptr;
  for (int i = 0; events && i < InputDeviceKeyboard_c::kMaxEvents && events[i]; ++i)
    if (events[i] >= low && events[i] <= high) return events[i];
  return 0;
}

// The name the player answers with: the member "cl_character" names, its own name when it has one.
const char* PlayerName(DialogInstance_c* dialog) {
  if (!dialog->m_bPlayerNameTaken) {
    dialog->m_bPlayerNameTaken = true;
    dialog->m_szPlayerName = DialogPlayerName(g_EngineSettings.m_szClCharacter);
  }
  return dialog->m_szPlayerName.Get();
}
}  // namespace

StateMachineState_c* DialogPhraseState_c::Execute(StateMachineInstance_c* instance) {
  DialogInstance_c* dialog = Dialog(instance);
  if (!m_bStarted) {
    m_bStarted = true;
    m_szText[sizeof(m_szText) - 1] = 0;
    const double show = g_EngineSettings.m_fClDialogShowTime;
    m_dEndTime = Now(dialog) + (show != 0.0 ? show : 0.075 * static_cast<double>(std::strlen(m_szText)));
    String_T<4096> line;
    if (const char* colon = std::strchr(m_szText, ':'))
      line.Format(DIALOG_SPEAKER_COLOR "%.*s:" DIALOG_LINE_COLOR "%s", static_cast<int>(colon - m_szText),
                  m_szText, colon + 1);
    else
      line.Format(DIALOG_LINE_COLOR "%s", m_szText);
    if (dialog->m_pWindow) dialog->m_pWindow->AddText(line.Get());
    return this;
  }
  const bool skipped = FirstKeyIn(dialog, kSkipKey, kSkipKey) != 0;
  if (!skipped && Now(dialog) < m_dEndTime) return this;
  Reset();
  return m_pNext;
}

StateMachineState_c* DialogChoiceState_c::Execute(StateMachineInstance_c* instance) {
  DialogInstance_c* dialog = Dialog(instance);
  DialogWindow_i* window = dialog->m_pWindow;
  if (!m_bShown) {
    m_bShown = true;
    if (window) {
      window->ClearChoices();
      window->SetChoiceSelected(-1);
      window->SetChoiceMode(DIALOG_CHOICE_WAITING);
      String_T<4096> line;
      for (int i = 0; i < m_Choices.Count(); ++i) {
        line.Format("%d. %s", i + 1, m_Choices[i].Get());
        window->AddChoice(line.Get());
      }
    }
    return this;
  }
  int chosen = -1;
  // A number past the last choice ends the key scan; the window may still have been clicked.
  if (const uint16_t key = FirstKeyIn(dialog, kFirstNumberKey, kLastNumberKey);
      key && key - kFirstNumberKey < m_Choices.Count())
    chosen = key - kFirstNumberKey;
  if (chosen < 0 && window) {
    switch (window->GetChoiceMode()) {
      case DIALOG_CHOICE_CLICKED: {
        // A click outside the lines is no answer.
        const int selected = window->GetChoiceSelected();
        if (selected >= 0 && selected < m_Choices.Count()) chosen = selected;
        break;
      }
      case DIALOG_CHOICE_CLOSED:
        m_bShown = false;
        return nullptr;
      default:
        break;
    }
  }
  if (chosen < 0) return this;
  String_T<4096> line;
  line.Format(DIALOG_SPEAKER_COLOR "%s: " DIALOG_ANSWER_COLOR "%s", PlayerName(dialog),
              m_Choices[chosen].Get());
  if (window) {
    window->AddText(line.Get());
    window->SetChoiceSelected(-1);
    window->SetChoiceMode(DIALOG_CHOICE_WAITING);
    window->ClearChoices();
  }
  // Shown again when the run comes back to it.
  m_bShown = false;
  return chosen < m_Successors.Count() ? m_Successors[chosen] : nullptr;
}

StateMachineState_c* DialogDecisionState_c::Execute(StateMachineInstance_c* instance) {
  DialogInstance_c* dialog = Dialog(instance);
  if (!m_bWaiting) {
    dialog->m_iDecision = DIALOG_REQUEST_ASK;
    m_bWaiting = true;
    return this;
  }
  switch (dialog->m_iDecision) {
    case DIALOG_REQUEST_END:
      m_bWaiting = false;
      return nullptr;
    case DIALOG_REQUEST_YES:
      m_bWaiting = false;
      return m_pFirst;
    case DIALOG_REQUEST_NO:
      m_bWaiting = false;
      return m_pSecond;
    default:
      return this;
  }
}

StateMachineState_c* DialogTerminateState_c::Execute(StateMachineInstance_c* instance) {
  if (!m_pNext) Dialog(instance)->m_iResult = m_iResult;
  return m_pNext;
}

namespace {
// The states a state leads to (null entries included).
void Successors(StateMachineState_c* state, std::vector<StateMachineState_c*>* out) {
  if (auto* process = dynamic_cast<GenericProcessState_c*>(state)) {
    out->push_back(process->m_pNext);
  } else if (auto* decision = dynamic_cast<GenericDecisionState_c*>(state)) {
    out->push_back(decision->m_pFirst);
    out->push_back(decision->m_pSecond);
  } else if (auto* choice = dynamic_cast<GenericSwitchState_c*>(state)) {
    for (StateMachineState_c* next : choice->m_Successors) out->push_back(next);
  }
}

bool IsDialogState(StateMachineState_c* state) {
  return dynamic_cast<DialogPhraseState_c*>(state) || dynamic_cast<DialogChoiceState_c*>(state) ||
         dynamic_cast<DialogDecisionState_c*>(state) || dynamic_cast<DialogTerminateState_c*>(state);
}
}  // namespace

StateMachine_c* DialogMachineRead(Serializeable_c& stream) {
  StateMachine_c* machine = nullptr;
  SerializerTransferObject(stream, machine);
  if (!machine) return nullptr;
  // Every state the read made is reached from the machine: its array, its initial state and the
  // successors of those. The array owns its states; anything else it reached is the file's damage
  // and is freed here, once.
  std::unordered_set<StateMachineState_c*> seen;
  std::vector<StateMachineState_c*> walk;
  for (int i = 0; i < machine->GetStateCount(); ++i) {
    seen.insert(machine->GetState(i));
    walk.push_back(machine->GetState(i));
  }
  std::vector<StateMachineState_c*> strays;
  StateMachineState_c* initial = machine->GetInitialState();
  if (initial && seen.insert(initial).second) {
    strays.push_back(initial);
    walk.push_back(initial);
  }
  bool sound = !stream.HasError() && initial != nullptr;
  std::vector<StateMachineState_c*> next;
  for (size_t i = 0; i < walk.size(); ++i) {
    StateMachineState_c* state = walk[i];
    if (!IsDialogState(state)) sound = false;
    next.clear();
    Successors(state, &next);
    for (StateMachineState_c* each : next) {
      if (!each || !seen.insert(each).second) continue;
      strays.push_back(each);
      walk.push_back(each);
    }
  }
  if (!strays.empty()) sound = false;
  for (StateMachineState_c* stray : strays) delete stray;
  if (!sound) {
    delete machine;
    return nullptr;
  }
  return machine;
}

StateMachine_c* DialogMachineReadFile(File_c* file) {
  if (!file) return nullptr;
  Readable_c stream(file, kDialogFileVersion);
  stream.SetRefusesDamage();
  StateMachine_c* machine = nullptr;
  if (stream.Open()) {
    SerializerTransferRegistry(stream, false);
    if (!stream.HasError()) machine = DialogMachineRead(stream);
  }
  stream.Close();
  // The ids of this read are references into no other stream.
  SerializerTableClear();
  return machine;
}

StateMachine_c* DialogMachineLoad(const char* name) {
  if (!name || !name[0]) return nullptr;
  String_T<256> fileName(name);
  fileName.Append(".dmb");
  return DialogMachineReadFile(FileOpen(fileName.Get()));
}

bool DialogMachineWrite(Serializeable_c& stream, StateMachine_c* machine) {
  SerializerTransferRegistry(stream, false);
  SerializerTransferObject(stream, machine);
  return !stream.HasError();
}
