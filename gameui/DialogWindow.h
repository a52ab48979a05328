// DialogWindow.h -- the dialogue window: a panel with the text list of what was said and the
// choice list of numbered answers, which the dialogues reach through DialogWindow_i.
//
// It stands in for the game interface's dialogue window. The interface module makes one at its
// start and installs it as g_pDialogWindow; the frames module deletes it with the other frames.
// Main thread only.
#pragma once
#include <cstdint>

#include "scripting/DialogManager.h"
#include "ui/Frame.h"

class FrameFilledRect_c;
class FrameTextList_c;

class UIDialogWindow_c : public Frame_c, public DialogWindow_i {
 public:
  // The window in the named font, hidden, laid out over the lower part of the screen.
  explicit UIDialogWindow_c(const char* font);
  ~UIDialogWindow_c() override;

  void Show(bool visible) override;
  bool IsShown() const override { return IsVisible(); }
  void AddText(const char* line) override;
  void ClearChoices() override;
  void AddChoice(const char* line) override;
  int32_t GetChoiceSelected() const override;
  void SetChoiceSelected(int32_t index) override;
  int32_t GetChoiceMode() const override { return m_iChoiceMode; }
  void SetChoiceMode(int32_t mode) override { m_iChoiceMode = mode; }
  // Escape ("btn_cancel") closes the window: the running choice ends the dialogue.
  bool OnCommand(const char* objectName) override;
  // The scene behind the talk darkens to half (the background fader to 128 over 0.5 s) with the
  // window above it; closing the window clears the fader at once.
  void OnShow() override;
  void OnHide() override;

  FrameFilledRect_c* m_pPanel = nullptr;
  FrameTextList_c* m_pText = nullptr;
  FrameTextList_c* m_pChoices = nullptr;

 private:
  int32_t m_iChoiceMode = DIALOG_CHOICE_WAITING;
};

// Makes the window and installs it as the dialogues' window (the interface module's start).
UIDialogWindow_c* UIDialogWindowCreate(const char* font);
