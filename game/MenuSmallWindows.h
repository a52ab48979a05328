// MenuSmallWindows.h -- two small windows of the menu frame set: the front end's quit question
// (menu frame 7) and the difficulty choice before a new game (menu frame 20), which then asks
// whether to play the tutorial. Main thread only.
#pragma once
#include <cstdint>

#include "gameui/MessageBox.h"
#include "gameui/UIFrame.h"

class UIYesNo_c : public UIFrame_i {
 public:
  using UIFrame_i::UIFrame_i;
  // The players menu behind it takes no input while it shows.
  void OnShow() override;
  void OnHide() override;
  // "btn_ok" closes the program, "btn_cancel" hides the window.
  bool OnCommand(const char* objectName) override;
};

enum GameDifficulty_t : int32_t {
  DIFFICULTY_EASY = 0,
  DIFFICULTY_NORMAL = 1,
  DIFFICULTY_HARD = 2,
};

class UIGameLevel_c : public UIFrame_i, public MessageBoxListener_i {
 public:
  using UIFrame_i::UIFrame_i;
  // The menu background shows behind it.
  void OnShow() override;
  // "btn_easy", "btn_normal" and "btn_hard" keep the difficulty and ask about the tutorial;
  // "btn_cancel" goes back to the main menu.
  bool OnCommand(const char* objectName) override;
  void OnAnswerYes() override { ApplyChoice(true); }
  void OnAnswerNo() override { ApplyChoice(false); }
  // The window hides, the current profile takes the difficulty and the tutorial choice, and the
  // game's intro plays (its end starts the new game).
  void ApplyChoice(bool tutorial);

  int32_t m_iDifficulty = DIFFICULTY_NORMAL;
};
