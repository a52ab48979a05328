// ClientDialogManager.cpp -- the client's dialogues told to their characters and the server.
#include "scripting/ClientDialogManager.h"

#include <cstring>

#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "net/GameClient.h"
#include "net/GameNetScriptMessages.h"
#include "scripting/DialogStates.h"

namespace {
constexpr int kKeptEvents = 1024;

// The live character of the id, or null (-1, unknown, or taken from the world).
NPC_c* FindCharacter(int32_t id) {
  // Tested before the cast, which would turn -1 into the id 4294967295.
  if (id < 0) return nullptr;
  auto* character = static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, static_cast<uint32_t>(id)));
  return character && !character->m_bRemoved ? character : nullptr;
}

// A dialogue carries its listener first and its talker second.
NPC_c* Talker(const Dialog_t* entry) { return FindCharacter(entry->m_iSecond); }
NPC_c* Listener(const Dialog_t* entry) { return FindCharacter(entry->m_iFirst); }

void SetDialogFlag(bool running) {
  if (g_pGameClient) g_pGameClient->m_bDialogRunning = running ? 1 : 0;
}

void TellListener(NPC_c* listener, CharacterBrainEvent_t event, const char* dialog) {
  // The listener is null when its id finds no character or one taken from the world; the dialogue
  // goes on without the notice.
  if (!listener) return;
  CharacterBrainNotice_t notice;
  notice.m_pszText = dialog;
  listener->NotifyRunningBrain(event, notice);
}
}  // namespace

void ClientDialogManager_c::Record(int32_t kind, const Dialog_t* entry, int32_t result) {
  // Dropping the oldest before the push keeps the list at 1024 entries or fewer.
  if (m_Events.Count() >= kKeptEvents) m_Events.RemoveAt(0);
  m_Events.Push({kind, entry->m_szName, result});
}

void ClientDialogManager_c::OnBegin(Dialog_t* entry) {
  Record(DIALOG_EVENT_BEGIN, entry, 0);
  NPC_c* talker = Talker(entry);
  NPC_c* listener = Listener(entry);
  if (talker) talker->OnDialogBegin(entry->m_szName.Get());
  // When both ids find the same character, it has already heard through OnDialogBegin and gets no
  // second notice. Two unknown characters also compare equal, as both are null.
  if (listener != talker) TellListener(listener, BRAIN_EVENT_DIALOG_BEGIN, entry->m_szName.Get());
  SetDialogFlag(true);
}

void ClientDialogManager_c::OnEnd(Dialog_t* entry, int32_t result) {
  Record(DIALOG_EVENT_END, entry, result);
  NPC_c* talker = Talker(entry);
  NPC_c* listener = Listener(entry);
  if (talker) talker->OnDialogEnd(entry->m_szName.Get());
  if (listener != talker) TellListener(listener, BRAIN_EVENT_DIALOG_END, entry->m_szName.Get());
  // The server raises the dialogue's end event whether or not this client knows the characters.
  if (g_pGameClient) {
    NetMsgDialogFinished_t finished = {};
    finished.m_uId = NET_MSG_DIALOG_FINISHED;
    finished.m_iCharacter = entry->m_iSecond;
    finished.m_iAlternative = entry->m_iFirst;
    // A name longer than the field is cut to fit and still ends with a zero.
    std::snprintf(finished.m_szDialog, sizeof finished.m_szDialog, "%s", entry->m_szName.Get());
    finished.m_iValue = result;
    g_pGameClient->SendMessage(&finished);
  }
  SetDialogFlag(false);
}

void ClientDialogManager_c::OnStep(Dialog_t* entry) {
  Record(DIALOG_EVENT_STEP, entry, 0);
  // Steps without a pending request stop here, already recorded but with the machine untouched.
  if (!entry->m_pMachine || entry->m_pMachine->m_iDecision != kDialogDecisionPending) return;
  // The cast gives null when the current state is no decision; nothing is sent then, yet the
  // request is still cleared below.
  const auto* decision = dynamic_cast<const DialogDecisionState_c*>(entry->m_pMachine->GetCurrentState());
  if (decision && g_pGameClient) {
    NetMsgDialogDecision_t ask = {};
    ask.m_uId = NET_MSG_DIALOG_DECISION;
    ask.m_iDecision = -1;
    // Copies as many bytes as the message field holds, whatever the script's length, so the last
    // byte is then set to 0 to end a text that fills it.
    std::memcpy(ask.m_szFunction, decision->m_szScript, sizeof ask.m_szFunction);
    ask.m_szFunction[sizeof ask.m_szFunction - 1] = 0;
    ask.m_iCharacter = entry->m_iSecond;
    ask.m_iAlternative = entry->m_iFirst;
    g_pGameClient->SendMessage(&ask);
  }
  // Reset even when no message went out; left at 2, the request would be handled again on the next
  // step.
  entry->m_pMachine->m_iDecision = 0;
}

void ClientDialogManager_c::OnDecision(int32_t answer) {
  // An answer of 0 gives no and 1 gives yes; 2 or -1 falls through to the end request.
  SetDecisionRequest(answer == 0 ? DIALOG_REQUEST_NO : answer == 1 ? DIALOG_REQUEST_YES : DIALOG_REQUEST_END);
}
