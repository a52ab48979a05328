// DialogWindow.h -- the dialogue window ("mqdialog.ui"): the choice frame's numbered answers
// "action_list" under a second, scrollable list "phrase_list" of what was said (its slider
// "phrase_slider", its buttons "btn_phrase_up" and "btn_phrase_down" with their highlights
// "btn_function_phrase_up_hl" and "btn_function_phrase_down_hl", all required), shown over the
// darkened scene. The dialogues reach it through DialogWindow_i: a click on an answer chooses it
// and the window stays open for the dialogue's next turn.
//
// The interface module makes one at its start and installs it as g_pDialogWindow; the frames
// module deletes it with the other frames. Main thread only.
#pragma once
#include <cstdint>

#include "gameui/ChooseAction.h"
#include "scripting/DialogManager.h"

class UIDialog_c : public FrameChooseAction_c, public DialogWindow_i {
 public:
  explicit UIDialog_c(const char* layout);
  ~UIDialog_c() override;

  void Show(bool visible) override;
  bool IsShown() const override { return IsVisible(); }
  // Appends a line to the phrase list and scrolls it to its end.
  void AddText(const char* line) override;
  void ClearChoices() override;
  void AddChoice(const char* line) override;
  // The chosen line (-1 none).
  int32_t GetChoiceSelected() const override { return m_iChosen; }
  void SetChoiceSelected(int32_t index) override;
  // The dialogue state: DialogChoiceMode_e (chosen, closed, waiting).
  int32_t GetChoiceMode() const override { return m_iResult; }
  void SetChoiceMode(int32_t mode) override { m_iResult = mode; }

  // "action_list": the list's selected line is chosen and the state becomes chosen, the window
  // staying open; the scroll buttons of both lists scroll them; "btn_cancel" (Escape) closes the
  // dialogue as the choice frame cancels.
  bool OnCommand(const char* objectName) override;
  void Update(double dt) override;
  // Nothing chosen, waiting, both lists empty, the normal pointer; the scene behind darkens to
  // half (the background fader to 128 over 0.5 s) under the window, brought to the front.
  void OnShow() override;
  // The fader goes at once; an economical window releases its resources.
  void OnHide() override;

  FrameTextList_c* m_pPhrases = nullptr;
  FrameListScroller_t m_PhraseScroller;
};

// Makes the window from "mqdialog.ui" and installs it as the dialogues' window (the interface
// module's start); null, and no window, on media without the layout.
UIDialog_c* UIDialogCreate();
