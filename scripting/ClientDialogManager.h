// ClientDialogManager.h -- the client's dialogue manager as the script system holds it: what the
// dialogues told it, and the server's decisions handed to the running dialogue.
//
// It stands in for the owner that will inform the characters and the server: for now it keeps a
// record of every begin, step and end. Main thread only.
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

class ClientDialogManager_c : public DialogManager_c {
 public:
  void OnBegin(Dialog_t* entry) override;
  void OnEnd(Dialog_t* entry, int32_t result) override;
  void OnStep(Dialog_t* entry) override;
  // The server's answer to a decision request: 0 is no, 1 yes, any other value ends the dialogue.
  void OnDecision(int32_t answer);

  // The events from the oldest; at most 1024 are kept, then the oldest goes.
  GrowArray_T<DialogEvent_t, 16> m_Events;

 private:
  void Record(int32_t kind, const Dialog_t* entry, int32_t result);
};
