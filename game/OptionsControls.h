// OptionsControls.h -- the controls screen: the 38 game actions with the key or mouse button of
// each one's first binding, rebound through a small capture window, the defaults restored, and the
// bindings written to the current profile's "game.pad" on OK.
//
// The bindings change in the live key table at once (the game uses them as soon as the screen
// closes); Cancel rebinds, from the snapshot taken when the screen opened, only the actions that
// were bound then. The screen owns its capture window. Main thread only.
#pragma once
#include <cstdint>

#include "characters/KeyBindings.h"
#include "core/PointerArray.h"
#include "gameui/MessageBox.h"
#include "gameui/UIFrame.h"
#include "ui/FrameTextList.h"

class UIOptionsControls_c;

// The capture window: the next key or the first or second mouse button is proposed as the
// selected action's binding.
class UIOptionsControlsKeyPress_c : public UIFrame_i {
 public:
  UIOptionsControlsKeyPress_c(UIOptionsControls_c* owner, const char* layout);
  UIOptionsControlsKeyPress_c(UIOptionsControls_c* owner, UIFrameEmpty_t, const char* layout);
  // Tells its owner that it is gone.
  ~UIOptionsControlsKeyPress_c() override;
  void OnShow() override;
  // A key press proposes its key; Escape proposes nothing (ends the capture).
  bool OnKey(uint8_t key, bool down, uint32_t modifiers) override;
  // A press of the first or second mouse button proposes the lowest button the mouse holds down,
  // when that is the first or the second.
  void OnInputBegin(int mouseCode) override;

  UIOptionsControls_c* m_pOwner = nullptr;
};

// The first binding of an action when the screen opened.
struct ControlsSnapshot_t {
  int32_t m_iCode;  // -1: unbound
  uint8_t m_bKeyboard;
};

class UIOptionsControls_c : public UIFrame_i, public MessageBoxListener_i {
 public:
  static constexpr int32_t kNoAction = kGameActionCount;

  UIOptionsControls_c();
  explicit UIOptionsControls_c(UIFrameEmpty_t);
  ~UIOptionsControls_c() override;
  bool OnCommand(const char* command) override;
  bool OnDoubleClick(const char* object) override;
  // Takes the snapshot and fills the binding list.
  void OnShow() override;
  // The selected action's highlight, the scroller, the binding list kept at the action list's line.
  void Update(double dt) override;

  // The capture window's proposal (key 0 and button -1: nothing); the taken check includes the
  // action being edited.
  void Propose(uint32_t key, int32_t button);
  // The answer to "key_already_defined" for the pending capture.
  void AnswerTaken(bool yes);
  void OnAnswerYes() override { AnswerTaken(true); }
  void OnAnswerNo() override { AnswerTaken(false); }
  // Empties both lists' selection and fills the binding list; no action stays selected.
  void RefillBindings();
  // Whether the first binding of some action is that key (button -1) or mouse button.
  static bool IsTaken(uint32_t key, int32_t button);

  FrameListScroller_t m_Scroller;
  FrameTextList_c* m_pActions = nullptr;
  FrameTextList_c* m_pBindings = nullptr;
  FrameObject_c* m_apButtons[3] = {};  // default, OK, Cancel
  UIOptionsControlsKeyPress_c* m_pCapture = nullptr;
  int32_t m_iSelectedAction = kNoAction;
  // The marks "highlight_01", "highlight_02", ... of the visible lines.
  GrowArray_T<FrameObject_c*, 32> m_Highlights;
  ControlsSnapshot_t m_aSnapshot[kGameActionCount] = {};
  int32_t m_iSnapshotCount = 0;
  // The capture waiting for the answer of the question.
  uint32_t m_uPendingKey = 0;
  int32_t m_iPendingButton = -1;

 private:
  void Bind();
  // The lists and buttons take input again, or stop.
  void SetControlsActive(bool on);
  void Apply(uint32_t key, int32_t button);
  void EndCapture();
};
