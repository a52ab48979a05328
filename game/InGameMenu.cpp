// InGameMenu.cpp -- the in-game menu and the game-over window.
#include "game/InGameMenu.h"

#include <cstring>

#include "core/FileSystem.h"
#include "core/WinEntry.h"
#include "game/AppPhase.h"
#include "game/Application.h"
#include "game/MenuFrameSet.h"
#include "game/PlayScreenPanels.h"
#include "gameui/Localize.h"
#include "gameui/PlayScreen.h"
#include "ui/FrameTextWidgets.h"
#include "ui/UIMousePointer.h"

namespace {
// Turns the in-game menu's button names into actions and picks the game-over text. Save, load and
// options go through OpenFromMenu, which swaps the menu for another window only while the play
// screen is in its exit-game state. The two exit buttons store an exit kind and ask first;
// OnAnswerYes acts on that kind later. Two file-level pointers hold the windows, and the
// destructors clear them so that the getters do not hand out a deleted window.
constexpr const char* kMenuLayout = "mqingame_main.ui";
constexpr const char* kGameOverLayout = "mq_game_over.ui";
constexpr int32_t kCursorBusy = 11;

UIIngameMenu_c* g_pInGameMenu = nullptr;
UIGameOver_c* g_pGameOver = nullptr;

bool Is(const char* name, const char* command) { return std::strcmp(name, command) == 0; }

// Opens a window of the menu frame set over the play screen in place of the in-game menu.
void OpenFromMenu(UIIngameMenu_c* menu, int32_t index, int32_t state) {
  UIPlayScreen_c* screen = GetPlayScreen();
  // Checked before anything is hidden, so a request made in another state leaves the menu as it
  // is.
  if (!screen || screen->m_iWindowState != PLAYSCREEN_EXIT_GAME) return;
  menu->Show(false, false);
  if (MenuFrameSet_c* menus = GetMenuFrameSet()) {
    screen->PrepareFullWindow();
    if (index == MENU_OPTIONS)
      ShowOptionsMenu();
    else
      menus->Show(index, true);
  }
  // Reached even without a menu frame set; the menu is then hidden and no window opens in its
  // place.
  PlayScreenHome(screen, state);
}
}  // namespace

void InGameMenuOpen(int32_t state) {
  const int32_t index = state == PLAYSCREEN_OPTIONS ? MENU_OPTIONS
                        : state == PLAYSCREEN_LOAD  ? MENU_LOAD
                        : state == PLAYSCREEN_SAVE  ? MENU_SAVE
                                                    : -1;
  if (UIIngameMenu_c* menu = GetInGameMenu(); menu && index >= 0) OpenFromMenu(menu, index, state);
}

UIIngameMenu_c::~UIIngameMenu_c() {
  // Cleared only when it names this window, so destroying another instance leaves the current one
  // reachable.
  if (g_pInGameMenu == this) g_pInGameMenu = nullptr;
}

void UIIngameMenu_c::OnShow() {
  UIFrame_i::OnShow();
  if (MenuFrameSet_c* menus = GetMenuFrameSet()) menus->Show(MENU_INGAME_BACKGROUND, true);
  BringToFront();
}

void UIIngameMenu_c::OnHide() {
  if (MenuFrameSet_c* menus = GetMenuFrameSet()) menus->Show(MENU_INGAME_BACKGROUND, false);
  UIFrame_i::OnHide();
}

bool UIIngameMenu_c::OnCommand(const char* name) {
  if (Is(name, "btn_cancel")) {
    ClosePanelAndGoHome();
  } else if (Is(name, "btn_save")) {
    OpenFromMenu(this, MENU_SAVE, PLAYSCREEN_SAVE);
  } else if (Is(name, "btn_load")) {
    OpenFromMenu(this, MENU_LOAD, PLAYSCREEN_LOAD);
  } else if (Is(name, "btn_options")) {
    OpenFromMenu(this, MENU_OPTIONS, PLAYSCREEN_OPTIONS);
  } else if (Is(name, "btn_exit")) {
    AskExitConfirmation(this, EXIT_TO_MENU, "exit_game_text");
  } else if (Is(name, "btn_exit_to_windows")) {
    AskExitConfirmation(this, EXIT_PROGRAM, "exit_windows_text");
  } else if (!Is(name, "btn_quide")) {  // the guide button of this menu is spelled so
    // An unknown name is reported as not handled, while the guide button falls through to true and
    // counts as handled.
    return false;
  }
  return true;
}

void UIIngameMenu_c::OnAnswerYes() {
  MouseCursorSelect(kCursorBusy);
  // A quit is only requested, and the panel and the game stay as they are. The way to the menus
  // closes the panel first, then leaves the game, then enters menu mode.
  if (m_iExitKind == EXIT_PROGRAM) {
    AppRequestQuit();
    return;
  }
  CloseOpenPanel();
  if (VantorApplication_c* application = GetApplication()) application->LeaveGame();
  EnterMenuMode(true);
}

void AskExitConfirmation(UIIngameMenu_c* menu, int32_t kind, const char* textKey) {
  // Stored before the box is shown, because the answer comes back through the listener without
  // saying which question it belongs to.
  menu->m_iExitKind = kind;
  MessageBoxRegisterListener(menu);
  ShowMessageBox(LocalizeUIText("exit_game_header").Get(), LocalizeUIText(textKey).Get(),
                 MessageBoxAnswerToListener, MESSAGEBOX_YES_NO);
}

UIGameOver_c::UIGameOver_c(const char* layout) : UIFrame_i(layout) {
  // Null when the object is missing or of another type; OnShow then sets no text.
  m_pText = dynamic_cast<FrameText_c*>(FindObject("gameover_text", false));
}

UIGameOver_c::~UIGameOver_c() {
  if (g_pGameOver == this) g_pGameOver = nullptr;
}

void UIGameOver_c::OnShow() {
  UIFrame_i::OnShow();
  const VantorApplication_c* application = GetApplication();
  const bool won = application && application->m_bGameWon;
  if (m_pText) m_pText->SetText(LocalizeUIText(won ? "game_over_succeeded" : "game_over_failed").Get());
}

void InGameWindowsCreate() {
  // Makes a repeated call replace the windows. Each destructor nulls its pointer before the new
  // window is assigned.
  delete g_pInGameMenu;
  delete g_pGameOver;
  g_pInGameMenu = FileExists(kMenuLayout) ? new UIIngameMenu_c(kMenuLayout)
                                          : new UIIngameMenu_c(UIFrameEmpty_t{}, kMenuLayout);
  g_pGameOver = FileExists(kGameOverLayout) ? new UIGameOver_c(kGameOverLayout)
                                            : new UIGameOver_c(UIFrameEmpty_t{}, kGameOverLayout);
}

UIIngameMenu_c* GetInGameMenu() { return g_pInGameMenu; }
UIGameOver_c* GetGameOverWindow() { return g_pGameOver; }
