// ClientDialogManager.cpp -- the record of the client's dialogue events and the server's decisions.
#include "scripting/ClientDialogManager.h"

#include "scripting/DialogStates.h"

namespace {
constexpr int kKeptEvents = 1024;
}  // namespace

void ClientDialogManager_c::Record(int32_t kind, const Dialog_t* entry, int32_t result) {
  if (m_Events.Count() >= kKeptEvents) m_Events.RemoveAt(0);
  m_Events.Push({kind, entry->m_szName, result});
}

void ClientDialogManager_c::OnBegin(Dialog_t* entry) { Record(DIALOG_EVENT_BEGIN, entry, 0); }
void ClientDialogManager_c::OnEnd(Dialog_t* entry, int32_t result) {
  Record(DIALOG_EVENT_END, entry, result);
}
void ClientDialogManager_c::OnStep(Dialog_t* entry) { Record(DIALOG_EVENT_STEP, entry, 0); }

void ClientDialogManager_c::OnDecision(int32_t answer) {
  SetDecisionRequest(answer == 0 ? DIALOG_REQUEST_NO : answer == 1 ? DIALOG_REQUEST_YES : DIALOG_REQUEST_END);
}
