// DialogManager.h -- the client's dialogues: the dialogues queued to play, the first of them
// running with its decision state, and the tables that name dialogues and filling dialogues by
// index.
//
// The dialogues' own playing (lines, cameras, answers) comes with the dialogue system: the queue
// keeps what was asked. Main thread only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"
#include "core/String.h"

// The decision state of a running dialogue.
enum DialogDecisionState_t : int32_t {
  DIALOG_DECISION_WAITING = 0,
  DIALOG_DECISION_NONE = 1,  // the server had no result
  DIALOG_DECISION_TRUE = 3,
  DIALOG_DECISION_FALSE = 4,
};

struct Dialog_t {
  String64_c m_szName;
  int32_t m_iFirst;  // -1: none
  int32_t m_iSecond;
  int32_t m_iDecision;
};

class DialogManager_c {
 public:
  // Queues the dialogue of the name between the two characters.
  void PlayDialog(int32_t second, int32_t first, const char* name);
  // The running dialogue, or null.
  Dialog_t* GetRunning() { return m_Queue.Count() ? &m_Queue[0] : nullptr; }
  // Destroys every dialogue.
  void Clear() { m_Queue.Free(); }

  GrowArray_T<Dialog_t, 4> m_Queue;
};

// The dialogue-name table of 4096 entries {index, name}; false when it is full.
constexpr int32_t kDialogNames = 4096;
bool DialogNameAdd(int32_t index, const char* name);
// The name of the index, or null (-1 and indexes not in the table).
const char* DialogNameFind(int32_t index);
// The filling dialogues (filling_dialogs.csv) by their index.
void FillingDialogAdd(int32_t index, const char* name);
const char* FillingDialogFind(int32_t index);
void DialogTablesClear();
