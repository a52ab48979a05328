// ClientDialogManager.h -- the client's dialogue manager: it links the running dialogues with
// their characters, their brains, the game client's dialogue flag and the game server.
//
// It hears each dialogue's begin, end and decision request from the dialogue base, tells the
// talker and the listener (those the client knows), raises and lowers the dialogue flag, sends
// the end and the decision to the server, and hands the server's answer to the running dialogue.
// It also keeps a record of what it heard. Main thread only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"
#include "core/String.h"
#include "scripting/DialogManager.h"

enum DialogEvent_e : int32_t {
  DIALOG_EVENT_BEGIN = 0,
  DIALOG_EVENT_STEP = 1,
  DIALOG_EVENT_END = 2,
};

struct DialogEvent_t {
  int32_t m_iKind;  // DialogEvent_e
  String_T<256> m_szName;
  int32_t m_iResult;  // the end's result; 0 for the others
};

// The status of a dialogue's decision request that asks the server for an answer.
constexpr int32_t kDialogDecisionPending = 2;

class ClientDialogManager_c : public DialogManager_c {
 public:
  // Started: the talker's dialogue begin, the listener's running brain hears of it, the game
  // client's dialogue flag is set.
  void OnBegin(Dialog_t* entry) override;
  // Finished: the same with the dialogue end, then NET_MSG_DIALOG_FINISHED with the result goes
  // to the server (also when the client knows neither character), and the flag is cleared.
  void OnEnd(Dialog_t* entry, int32_t result) override;
  // A step: when the dialogue's decision request is pending (status 2) and its state is a
  // decision, NET_MSG_DIALOG_DECISION with the state's script goes to the server; a pending
  // request then returns to 0, so each is sent once.
  void OnStep(Dialog_t* entry) override;
  // The server's answer to a decision request: 0 is no, 1 yes, any other value ends the dialogue.
  void OnDecision(int32_t answer);

  // The events from the oldest; at most 1024 are kept, then the oldest goes.
  GrowArray_T<DialogEvent_t, 16> m_Events;

 private:
  void Record(int32_t kind, const Dialog_t* entry, int32_t result);
};
