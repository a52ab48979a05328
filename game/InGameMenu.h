// InGameMenu.h -- the windows of a running game that the interface's module makes as it starts:
// the in-game menu (save, load, options, leave the game, quit), which is the play screen's
// exit-game panel, and the game-over window.
//
// Both live from InGameWindowsCreate to the frames module's stop, which deletes them with every
// window; the getters are null otherwise. Main thread only.
#pragma once
#include <cstdint>

#include "gameui/MessageBox.h"
#include "gameui/UIFrame.h"

class FrameText_c;

enum ExitKind_t : int32_t {
  EXIT_TO_MENU = 0,
  EXIT_PROGRAM = 1,
};

class UIIngameMenu_c : public UIFrame_i, public MessageBoxListener_i {
 public:
  using UIFrame_i::UIFrame_i;
  ~UIIngameMenu_c() override;
  // The in-game background shows behind it, and goes with it.
  void OnShow() override;
  void OnHide() override;
  // "btn_cancel" closes the open panel; "btn_save", "btn_load" and "btn_options" open their
  // window while the menu itself is the open panel; "btn_exit" and "btn_exit_to_windows" ask
  // first; "btn_quide" does nothing.
  bool OnCommand(const char* objectName) override;
  // Yes to leaving: the busy cursor, then the program closes or the game is left for the menus.
  void OnAnswerYes() override;
  void OnAnswerNo() override {}

  int32_t m_iExitKind = EXIT_TO_MENU;
};

class UIGameOver_c : public UIFrame_i {
 public:
  explicit UIGameOver_c(const char* layout);
  UIGameOver_c(UIFrameEmpty_t, const char* layout) : UIFrame_i(UIFrameEmpty_t{}, layout) {}
  ~UIGameOver_c() override;
  // "game_over_succeeded" when the game was won, else "game_over_failed".
  void OnShow() override;

  FrameText_c* m_pText = nullptr;  // "gameover_text"
};

// Makes both windows (from "mqingame_main.ui" and "mq_game_over.ui", empty ones of those names on
// media without them); the interface module's start calls it through its link.
void InGameWindowsCreate();
UIIngameMenu_c* GetInGameMenu();
// From the in-game menu over the play screen (state 1), its window of the state opens in its
// place: the options (2), the load list (7) or the save list (8); nothing from any other state.
void InGameMenuOpen(int32_t state);
UIGameOver_c* GetGameOverWindow();

// Asks the yes/no question "exit_game_header" with the text of the key, answered to the menu,
// which keeps the kind.
void AskExitConfirmation(UIIngameMenu_c* menu, int32_t kind, const char* textKey);
