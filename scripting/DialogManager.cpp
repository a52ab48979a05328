// DialogManager.cpp -- the client's dialogue queue, its playing frame by frame, and the dialogue
// tables.
#include "scripting/DialogManager.h"

#include "characters/NPC.h"
#include "characters/Party.h"
#include "core/Clock.h"
#include "core/LinkList.h"
#include "input/InputDeviceKeyboard.h"
#include "input/ModuleInput.h"
#include "scripting/DialogStates.h"

DialogWindow_i* g_pDialogWindow = nullptr;

namespace {
// The window the interface module's start installs, in the one list of links that the game's start
// is checked against.
const Link_c kLinks[] = {LINK_ENTRY(g_pDialogWindow)};

const uint16_t* KeyboardEvents() { return g_pKeyboard ? g_pKeyboard->GetKeyEvents() : nullptr; }
}  // namespace

DialogManager_c::~DialogManager_c() { Clear(); }

void DialogManager_c::PlayDialog(int32_t second, int32_t first, const char* name) {
  m_Queue.Push({String_T<256>(name ? name : ""), nullptr, first, second, m_uNextSerial++, false, false});
}

void DialogManager_c::Clear() {
  // The queue is emptied before any machine goes, so a state's exit hook finds nothing half freed.
  GrowArray_T<DialogInstance_c*, 8> machines;
  if (m_Queue.Count() && m_Queue[0].m_bShown && g_pDialogWindow) g_pDialogWindow->Show(false);
  for (const Dialog_t& entry : m_Queue)
    if (entry.m_pMachine) machines.Push(entry.m_pMachine);
  m_Queue.Free();
  m_bSameParticipants = false;
  for (DialogInstance_c* machine : machines) delete machine;
}

int32_t DialogManager_c::GetDecisionRequest() const {
  return m_Queue.Count() && m_Queue[0].m_pMachine ? m_Queue[0].m_pMachine->m_iDecision : 0;
}

bool DialogManager_c::SetDecisionRequest(int32_t request) {
  if (!m_Queue.Count() || !m_Queue[0].m_pMachine) return false;
  m_Queue[0].m_pMachine->m_iDecision = request;
  return true;
}

void DialogManager_c::Update(double dt) {
  // A hook that updates the manager again does nothing.
  if (m_bUpdating) return;
  m_bUpdating = true;
  while (m_Queue.Count()) {
    const uint32_t serial = m_Queue[0].m_uSerial;
    if (!m_Queue[0].m_bBegun) {
      Dialog_t& entry = m_Queue[0];
      entry.m_bBegun = true;
      if (StateMachine_c* machine = DialogMachineLoad(entry.m_szName.Get())) {
        entry.m_pMachine = new DialogInstance_c(machine);
        entry.m_pMachine->SetCurrentState(machine->GetInitialState());
        entry.m_pMachine->SetWaitTime(1.0);
      }
      const bool announce = !m_bSameParticipants;
      m_bSameParticipants = false;
      if (announce) {
        OnBegin(&entry);
        if (!IsFirst(serial)) continue;
      }
    }
    DialogInstance_c* run = m_Queue[0].m_pMachine;
    if (run) {
      run->m_pWindow = g_pDialogWindow;
      run->m_pfnNow = m_pfnNow ? m_pfnNow : TimeGetSeconds;
      run->m_pfnKeyEvents = m_pfnKeyEvents ? m_pfnKeyEvents : KeyboardEvents;
      if (!run->IsRunning()) {
        if (run->Wait(dt)) break;
        if (!m_Queue[0].m_bShown && g_pDialogWindow) g_pDialogWindow->Show(true);
        m_Queue[0].m_bShown = true;
      }
      if (run->Update(dt)) {
        OnStep(&m_Queue[0]);
        break;
      }
    }
    // The dialogue has ended: it leaves the queue before its owner hears of it.
    Dialog_t ended = m_Queue[0];
    m_Queue.RemoveAt(0);
    m_bSameParticipants =
        m_Queue.Count() && m_Queue[0].m_iFirst == ended.m_iFirst && m_Queue[0].m_iSecond == ended.m_iSecond;
    if (ended.m_bShown && g_pDialogWindow) g_pDialogWindow->Show(false);
    if (!m_bSameParticipants) OnEnd(&ended, run ? run->m_iResult : -1);
    delete run;
  }
  m_bUpdating = false;
}

const char* DialogPlayerName(const char* member) {
  const NPC_c* character = PartyFindByName(member);
  return character ? character->MarksName() : "";
}
