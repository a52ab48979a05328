// MenuSmallWindows.cpp -- the quit question and the difficulty choice.
#include "game/MenuSmallWindows.h"

#include <cstring>

#include "core/WinEntry.h"
#include "game/MenuFrameSet.h"
#include "game/MenuMovies.h"
#include "game/PlayerProfiles.h"
#include "gameui/Localize.h"

namespace {
// Handles two small windows by comparing the pressed button's name with fixed strings. The quit
// question turns the players menu off while it shows and on again when it hides. The difficulty
// choice keeps the level, asks about the tutorial in a message box, and writes both to the profile
// when the answer comes back through the listener.
bool Is(const char* name, const char* command) { return std::strcmp(name, command) == 0; }

void SetPlayersMenuActive(bool on) {
  MenuFrameSet_c* menus = GetMenuFrameSet();
  if (Frame_c* players = menus ? menus->Frame(MENU_PLAYERS) : nullptr) {
    players->SetActive(on);
    players->SetInputEnabled(on);
  }
}
}  // namespace

void UIYesNo_c::OnShow() {
  UIFrame_i::OnShow();
  SetPlayersMenuActive(false);
}

void UIYesNo_c::OnHide() {
  SetPlayersMenuActive(true);
  UIFrame_i::OnHide();
}

bool UIYesNo_c::OnCommand(const char* name) {
  if (Is(name, "btn_ok")) {
    AppRequestQuit();
    return true;
  }
  if (Is(name, "btn_cancel")) {
    Show(false, false);
    return true;
  }
  return false;
}

void UIGameLevel_c::OnShow() {
  UIFrame_i::OnShow();
  // Showing the background brings it to the front, so this window has to be raised again
  // afterwards.
  if (MenuFrameSet_c* menus = GetMenuFrameSet()) menus->Show(MENU_BACKGROUND, true);
  BringToFront();
}

bool UIGameLevel_c::OnCommand(const char* name) {
  static const char* const kButtons[] = {"btn_easy", "btn_normal", "btn_hard"};
  for (int32_t level = DIFFICULTY_EASY; level <= DIFFICULTY_HARD; ++level) {
    // The level is also the index into kButtons, so the names must follow the enum's order:
    // "btn_hard" gives 2.
    if (!Is(name, kButtons[level])) continue;
    m_iDifficulty = level;
    MessageBoxRegisterListener(this);
    ShowMessageBox(LocalizeUIText("menu_gamelevel_tutor_title").Get(),
                   LocalizeUIText("menu_gamelevel_tutor").Get(), MessageBoxAnswerToListener,
                   MESSAGEBOX_YES_NO);
    return true;
  }
  if (Is(name, "btn_cancel")) {
    Show(false, false);
    if (MenuFrameSet_c* menus = GetMenuFrameSet()) menus->Show(MENU_MAIN, true);
    return true;
  }
  return false;
}

void UIGameLevel_c::ApplyChoice(bool tutorial) {
  Show(false, false);
  // The current profile is the default one while no player profile exists.
  mq::PlayerBaseProfile_c* profile = mq::GetCurrentProfile();
  profile->m_uDifficulty = static_cast<uint32_t>(m_iDifficulty);
  profile->m_bTutorial = tutorial ? 1 : 0;
  // This comes last because a clip that ends at once can start the new game within this call, and
  // the profile must already hold the choices.
  PlayGameIntro();
}
