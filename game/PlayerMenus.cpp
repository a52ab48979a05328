// PlayerMenus.cpp -- the players menu, the new-profile window and the profile's main menu.
#include "game/PlayerMenus.h"

#include <cctype>
#include <cstring>

#include "core/Clock.h"
#include "core/RandomGenerator.h"
#include "core/String.h"
#include "game/MenuChoices.h"
#include "game/MenuFrameSet.h"
#include "game/MenuMovies.h"
#include "game/OptionsScreens.h"
#include "game/PlayScreenPanels.h"
#include "game/PlayerProfiles.h"
#include "game/SaveSlots.h"
#include "gameui/Localize.h"
#include "gameui/MessageBox.h"
#include "gameui/PlayScreen.h"
#include "platform/dinput/DInputKeys.h"
#include "platform/win32/Win32Chars.h"
#include "ui/FrameTextInput.h"
#include "ui/FrameTextWidgets.h"

namespace mq {

namespace {
// Drives the front end's player windows: a command that changes window hides its own first and
// then shows the next one by its index in the menu frame set. The windows keep little state and
// ask the profiles module for the count and the names. A profile accepted in the new-profile
// window is already the current one when the main menu opens and reads it. The players menu and
// the main menu send the play screen to its menus state when shown, and they switch the shared
// background on when shown and off when hidden.
constexpr const char* kPlayersLayout = "mqmenu_players.ui";
constexpr const char* kCreateLayout = "mqmenu_createplayer.ui";
constexpr const char* kMainLayout = "mqmenu_main.ui";
constexpr double kMenuTransition = 0.4;
constexpr int32_t kPlayScreenMenus = 13;
// Both limits count characters without the terminating zero, so the buffers that use them are
// declared one longer.
constexpr size_t kInputChars = 1023;
constexpr size_t kNameChars = 255;

// Does nothing while there is no menu frame set, so a caller that has hidden its own window then
// shows no other.
void ShowFrame(int32_t index, bool show) {
  if (MenuFrameSet_c* menus = GetMenuFrameSet()) menus->Show(index, show);
}

// The menu background stands behind the window: shown where it is in the list.
void ShowBackground(bool show) {
  MenuFrameSet_c* menus = GetMenuFrameSet();
  UIFrame_i* background = menus ? menus->Frame(MENU_BACKGROUND) : nullptr;
  if (background) background->Show(show, false);
}

void Notice(const char* title, const char* text) { ShowMessageBox(title, text, nullptr, MESSAGEBOX_OK); }

void SetText(UIFrame_i* frame, const char* name, const char* text) {
  if (FrameText_c* widget = frame->FindWidget<FrameText_c>(name)) widget->SetText(text);
}

// An object that the layout lacks is passed over, so a layout may leave out a button or its
// highlighted twin.
void SetEnabled(UIFrame_i* frame, const char* name, bool enabled) {
  if (FrameObject_c* object = frame->FindObject(name, false)) object->SetEnabled(enabled);
}

// Gives the text input the same rule that Accept checks, so what can be typed and what is accepted
// cannot drift apart.
bool InputFilter(char c) { return ProfileNameCharAccepted(c); }
}  // namespace

bool ProfileNameCharAccepted(char c) { return IsCharAlphaNumericA(c) || c == '_' || c == ' '; }

// With the map as state 12, state 5 returns here and leaves its window alone, while 0, 13 and
// anything higher go on to the menus state.
void PlayScreenToMenus() {
  UIPlayScreen_c* screen = GetPlayScreen();
  if (!screen) return;
  const int32_t state = screen->m_iWindowState;
  if (state != PLAYSCREEN_GAME && state <= PLAYSCREEN_MAP) return;
  PlayScreenHome(screen, kPlayScreenMenus);
}

void ReseedNamedGenerators() {
  const uint64_t counter = ReadTimeStampCounter();
  // Folds the 64-bit counter to 32 bits. A high half of 2 and a low half of 5 give 7, so the first
  // generator gets 7 and the second 8. A node without a generator uses up no seed.
  uint32_t seed = static_cast<uint32_t>(counter) ^ static_cast<uint32_t>(counter >> 32);
  for (RandomGeneratorNode_t* node = RandomGeneratorList(); node; node = node->m_pNext)
    if (node->m_pGenerator) node->m_pGenerator->SetSeed(seed++);
}

PlayersProfilesAccessMixin::PlayersProfilesAccessMixin() : m_pProfiles(GetModulePlayerProfiles()) {}

int32_t PlayersProfilesAccessMixin::ProfileCount() const {
  return m_pProfiles ? static_cast<int32_t>(m_pProfiles->m_Profiles.size()) : 0;
}

UIMenuPlayers_c::UIMenuPlayers_c() : UIFrame_i(kPlayersLayout) {}

UIMenuPlayers_c::UIMenuPlayers_c(UIFrameEmpty_t) : UIFrame_i(UIFrameEmpty_t{}, kPlayersLayout) {}

bool UIMenuPlayers_c::OnCommand(const char* command) {
  if (std::strcmp(command, "btn_last_player") == 0) {
    // No profile has to be selected here: the button carries the name of the list's first profile,
    // which is the current one already.
    if (!m_bHasPlayers) return true;
    Show(false, false);
    ShowFrame(MENU_MAIN, true);
    return true;
  }
  if (std::strcmp(command, "btn_new_player") == 0) {
    // Runs while this window is still shown; the switch to the new-profile window follows it.
    RenderFramesFor(kMenuTransition);
    Show(false, false);
    ShowFrame(MENU_PLAYER_CREATE, true);
    return true;
  }
  if (std::strcmp(command, "btn_select_player") == 0) {
    // The flag dates from the last OnShow or Update, which is why the live count is asked again
    // below.
    if (!m_bHasPlayers) return true;
    if (ProfileCount() == 0) {
      // The list went empty since the last update: a new profile is the only way on.
      ShowInfoBox("msg_no_player_header", "msg_no_player_text");
      return OnCommand("btn_new_player");
    }
    Show(false, false);
    ShowFrame(MENU_PLAYER_SELECT, true);
    return true;
  }
  if (std::strcmp(command, "btn_exit") == 0) {
    // The question opens over the menu, which stays shown so that it is still there if the player
    // answers no.
    ShowFrame(MENU_YES_NO, true);
    return true;
  }
  return false;
}

void UIMenuPlayers_c::OnShow() {
  UIFrame_i::OnShow();
  PlayScreenToMenus();
  // Refreshed before the name is read, because front() on an empty list is undefined. Without a
  // profile the text stays empty and clears both the button and its highlight.
  m_bHasPlayers = ProfileCount() > 0;
  String_T<1024> text;
  if (m_bHasPlayers) {
    text = LocalizeUIText("enter_as_player").Get();
    text.Append(" ");
    text.Append(m_pProfiles->m_Profiles.front()->m_szName);
  }
  SetText(this, "btn_last_player", text.Get());
  SetText(this, "btn_last_player_hl", text.Get());
  // The background is shown before this window is brought to the front, so the window ends up
  // above it.
  ShowBackground(true);
  BringToFront();
}

void UIMenuPlayers_c::OnHide() {
  UIFrame_i::OnHide();
  ShowBackground(false);
}

void UIMenuPlayers_c::Update(double) { m_bHasPlayers = ProfileCount() > 0; }

UIMenuPlayerCreate_c::UIMenuPlayerCreate_c() : UIFrame_i(kCreateLayout) { Bind(); }

UIMenuPlayerCreate_c::UIMenuPlayerCreate_c(UIFrameEmpty_t) : UIFrame_i(UIFrameEmpty_t{}, kCreateLayout) {
  Bind();
}

// Called by both constructors. The input stays null when the layout has none, so its users test
// it.
void UIMenuPlayerCreate_c::Bind() {
  m_pName = FindWidget<FrameTextInput_c>("textinput_name");
  if (m_pName) m_pName->SetCharFilter(InputFilter, nullptr);
}

void UIMenuPlayerCreate_c::OnShow() {
  UIFrame_i::OnShow();
  const String256_c base = LocalizeUIText("new_profile_name");
  String256_c proposal;
  // Takes the lowest free number, gaps included: with Player1 and player3 in the list the proposal
  // is Player2, since the search ignores case. The list is finite, so the loop ends.
  for (int32_t n = 1;; ++n) {
    proposal.Format("%s%d", base.Get(), n);
    if (FindProfile(proposal.Get()) < 0) break;
  }
  if (m_pName) m_pName->SetText(proposal.Get());
  // Without a profile there is no menu worth going back to; OnCommand and OnKey hold to the same
  // rule for commands and for Escape.
  const bool any = ProfileCount() > 0;
  SetEnabled(this, "btn_no", any);
  SetEnabled(this, "btn_cancel", any);
}

bool UIMenuPlayerCreate_c::OnKey(uint8_t key, bool down, uint32_t modifiers) {
  // Swallows the key press alone; the release and other keys still reach the frame.
  if (down && key == DIK_ESCAPE && ProfileCount() == 0) return true;
  return UIFrame_i::OnKey(key, down, modifiers);
}

bool UIMenuPlayerCreate_c::OnCommand(const char* command) {
  if (std::strcmp(command, "btn_ok") == 0) {
    Accept();
    return true;
  }
  if (std::strcmp(command, "btn_cancel") == 0 || std::strcmp(command, "btn_no") == 0) {
    if (ProfileCount() == 0) return true;
    Show(false, false);
    ShowFrame(MENU_PLAYERS, true);
    return true;
  }
  return false;
}

// Trims the input, refuses a name already taken, checks the characters and creates the profile.
// Each refusal returns with the window still open and the trimmed text in the input, ready to be
// corrected.
void UIMenuPlayerCreate_c::Accept() {
  String_T<kInputChars + 1> input(m_pName ? m_pName->GetText() : "");
  // The casts to unsigned char matter: isspace is undefined for the negative values that a plain
  // char above 127 can have.
  const char* begin = input.Get();
  while (*begin && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
  size_t length = std::strlen(begin);
  while (length && std::isspace(static_cast<unsigned char>(begin[length - 1]))) --length;
  // As large as the input buffer, so the trimmed text and its zero fit whatever was typed.
  char trimmed[kInputChars + 1];
  std::memcpy(trimmed, begin, length);
  trimmed[length] = 0;
  if (m_pName) m_pName->SetText(trimmed);
  String_T<kNameChars + 1> name(trimmed);
  // The profile keeps the name's first letters only: the check asks for what would be stored, so
  // two names alike in those letters never share one folder (and one delete never takes both).
  String_T<kProfileNameChars + 1> stored(name.Get());
  // With 20 letters kept, two 25-letter names that differ only in the last five count as the same
  // name here.
  if (FindProfile(stored.Get()) >= 0) {
    ShowInfoBox("profile_name_exist_header", "profile_name_exist_text");
    return;
  }
  // An input of blanks alone is empty after the trim and fails here. The characters are checked
  // again because the filter belongs to the widget, which may be missing.
  bool valid = name.Get()[0] != 0;
  for (const char* p = name.Get(); *p && valid; ++p) valid = ProfileNameCharAccepted(*p);
  if (!valid || !CreateProfile(name.Get())) {
    ShowInfoBox("profile_invalid_name_header", "profile_invalid_name_text");
    return;
  }
  Show(false, false);
  ShowFrame(MENU_MAIN, true);
}

UIMenuPlayerMain_c::UIMenuPlayerMain_c() : UIFrame_i(kMainLayout) {}

UIMenuPlayerMain_c::UIMenuPlayerMain_c(UIFrameEmpty_t) : UIFrame_i(UIFrameEmpty_t{}, kMainLayout) {}

bool UIMenuPlayerMain_c::OnCommand(const char* command) {
  struct Target_t {
    const char* m_pszCommand;
    int32_t m_iFrame;
  };
  // The commands that do nothing but change window; those with a further step are handled one by
  // one below.
  static constexpr Target_t kTargets[] = {
      {"btn_newgame", MENU_LEVEL},
      {"btn_load", MENU_LOAD},
      {"btn_change_player", MENU_PLAYERS},
  };
  for (const Target_t& target : kTargets) {
    if (std::strcmp(command, target.m_pszCommand) != 0) continue;
    Show(false, false);
    ShowFrame(target.m_iFrame, true);
    return true;
  }
  if (std::strcmp(command, "btn_continue_back") == 0) {
    Show(false, false);
    ContinueGame();
    return true;
  }
  if (std::strcmp(command, "btn_options") == 0) {
    Show(false, false);
    ShowOptionsMenu();
    return true;
  }
  if (std::strcmp(command, "btn_guide") == 0) {
    Notice("Not implemented", "Game guide");
    return true;
  }
  if (std::strcmp(command, "btn_exit") == 0) {
    ShowFrame(MENU_YES_NO, true);
    return true;
  }
  if (std::strcmp(command, "btn_authors") == 0) {
    // The menu is not hidden for the credits, so no window has to be shown again after them.
    PlayCredits();
    return true;
  }
  ReseedNamedGenerators();
  return false;
}

void UIMenuPlayerMain_c::OnShow() {
  UIFrame_i::OnShow();
  PlayScreenToMenus();
  const char* name = GetCurrentProfile()->m_szName;
  SetText(this, "text_main_menu", name);
  SetText(this, "text_main_menu_hl", name);
  String256_c folder;
  // The folder is read only when it could be formed; an empty name from the search means that
  // there is no save to continue.
  const bool save = CurrentProfileFolder(&folder) && FindNewestSave(folder.Get()).Get()[0] != 0;
  for (const char* button : {"btn_continue", "btn_continue_back", "btn_continue_hl"})
    SetEnabled(this, button, save);
  SetEnabled(this, "btn_select_map", false);
  ShowBackground(true);
  BringToFront();
}

void UIMenuPlayerMain_c::OnHide() {
  UIFrame_i::OnHide();
  ShowBackground(false);
}

}  // namespace mq
