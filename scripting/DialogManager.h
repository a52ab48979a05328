// DialogManager.h -- the client's dialogues: the dialogues queued to play, played one after
// another from their ".dmb" state machines into the dialogue window. The tables that name
// dialogues by index are the dialogue list (rpg/DialogList.h) and the filling dialogues
// (net/FillingDialogs.h).
//
// The manager owns the queue and every loaded machine; the window lies above, in the game
// interface, and is reached through DialogWindow_i (g_pDialogWindow, installed by the interface
// module's start). The owner (the client's dialogue manager, derived from DialogManager_c) hears
// each begin, step and end, and answers decision requests. Hooks may queue or clear dialogues:
// Update keeps no entry across a hook. Main thread only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"
#include "core/String.h"

class DialogInstance_c;

// What the choice list's window tells of the player.
enum DialogChoiceMode_e : int32_t {
  DIALOG_CHOICE_CLICKED = 0,  // a line was clicked: the selected index is the answer
  DIALOG_CHOICE_CLOSED = 1,   // the window was closed: the dialogue ends
  DIALOG_CHOICE_WAITING = 2,
};

// The dialogue window: a text list of what was said and a choice list of numbered lines.
class DialogWindow_i {
 public:
  virtual ~DialogWindow_i() = default;
  virtual void Show(bool visible) = 0;
  virtual bool IsShown() const = 0;
  // Appends a line to the text list, scrolls it to its end and updates its scroll bar.
  virtual void AddText(const char* line) = 0;
  virtual void ClearChoices() = 0;
  virtual void AddChoice(const char* line) = 0;
  virtual int32_t GetChoiceSelected() const = 0;
  virtual void SetChoiceSelected(int32_t index) = 0;
  virtual int32_t GetChoiceMode() const = 0;
  virtual void SetChoiceMode(int32_t mode) = 0;
};

// The window the dialogues write into; null until the interface module starts.
extern DialogWindow_i* g_pDialogWindow;

// A queued dialogue.
struct Dialog_t {
  String_T<256> m_szName;        // the file name without ".dmb"
  DialogInstance_c* m_pMachine;  // owned; null until loaded, and for a file that cannot be read
  int32_t m_iFirst;              // -1: none
  int32_t m_iSecond;
  uint32_t m_uSerial;  // tells an entry from the one a hook put in its place
  bool m_bBegun;
  bool m_bShown;  // the window was shown for it
};

class DialogManager_c {
 public:
  DialogManager_c() = default;
  DialogManager_c(const DialogManager_c&) = delete;
  DialogManager_c& operator=(const DialogManager_c&) = delete;
  // Destroys every loaded machine and frees the queue.
  virtual ~DialogManager_c();
  // The owner's hooks: a dialogue begins, moved on, or ended with its result (-1 for a file that
  // cannot be read). The end of one and the begin of the next between the same two characters
  // are not announced.
  virtual void OnBegin(Dialog_t* entry) {}
  virtual void OnEnd(Dialog_t* entry, int32_t result) {}
  virtual void OnStep(Dialog_t* entry) {}

  // Queues the dialogue of the name between the two characters.
  void PlayDialog(int32_t second, int32_t first, const char* name);
  // Once a frame: loads and begins the first dialogue, counts its start delay down (at most
  // 0.033 s a frame) and then runs one step; a dialogue that ends makes room for the next, which
  // begins in the same frame.
  void Update(double dt);
  // The running dialogue, or null.
  Dialog_t* GetRunning() { return m_Queue.Count() ? &m_Queue[0] : nullptr; }
  // The running dialogue's decision request (0 without one).
  int32_t GetDecisionRequest() const;
  // Answers the running dialogue's decision request; false without a loaded one.
  bool SetDecisionRequest(int32_t request);
  // Destroys every dialogue.
  void Clear();

  GrowArray_T<Dialog_t, 8> m_Queue;
  bool m_bSameParticipants = false;
  // The engine clock and the frame's key events; tests replace them.
  double (*m_pfnNow)() = nullptr;
  const uint16_t* (*m_pfnKeyEvents)() = nullptr;

 private:
  bool IsFirst(uint32_t serial) const { return m_Queue.Count() && m_Queue[0].m_uSerial == serial; }

  uint32_t m_uNextSerial = 0;
  bool m_bUpdating = false;
};

// The name the player answers with in dialogues: the party member of the name, by its own name
// when it has one, else its record's; empty when no member has that name.
const char* DialogPlayerName(const char* member);
