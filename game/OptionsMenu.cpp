// OptionsMenu.cpp -- the options menu, the slider groups of the screens and their boxes.
#include <cstdio>
#include <cstring>

#include "game/Application.h"
#include "game/MenuFrameSet.h"
#include "game/OptionsScreens.h"
#include "gameui/Localize.h"
#include "gameui/MessageBox.h"
#include "game/PlayScreenPanels.h"
#include "ui/FrameButtons.h"
#include "ui/FrameTextWidgets.h"

namespace {
// Pairs a button's command with the frame it opens, so another screen needs only another row in
// kTargets.
struct OptionsTarget_t {
  const char* m_pszCommand;
  int32_t m_iFrame;
};
constexpr OptionsTarget_t kTargets[] = {
    {"btn_audio_options", MENU_OPTIONS_AUDIO},
    {"btn_video_options", MENU_OPTIONS_VIDEO},
    {"btn_game_options", MENU_OPTIONS_GAME},
    {"btn_controls_options", MENU_OPTIONS_CONTROLS},
};

}  // namespace

UIOptions_c::UIOptions_c(const char* layout, bool inGame) : UIFrame_i(layout), m_bInGame(inGame ? 1 : 0) {}

UIOptions_c::UIOptions_c(UIFrameEmpty_t, const char* layout, bool inGame)
    : UIFrame_i(UIFrameEmpty_t{}, layout), m_bInGame(inGame ? 1 : 0) {}

// Depends on the flag alone, so OnHide hides the same background that OnShow brought up, even if
// the application's mode changed in between.
int32_t UIOptions_c::Background() const { return m_bInGame ? MENU_INGAME_BACKGROUND : MENU_BACKGROUND; }

// A command is matched first against the screens' buttons, then against the two closing ones. In
// both cases this menu hides before its successor is shown.
bool UIOptions_c::OnCommand(const char* command) {
  MenuFrameSet_c* menus = GetMenuFrameSet();
  for (const OptionsTarget_t& target : kTargets) {
    if (std::strcmp(command, target.m_pszCommand) != 0) continue;
    Show(false, false);
    if (menus) menus->Show(target.m_iFrame, true);
    return true;
  }
  // OK and Cancel do the same here, as the menu itself holds no settings to keep or drop.
  if (std::strcmp(command, "btn_ok") == 0 || std::strcmp(command, "btn_cancel") == 0) {
    Show(false, false);
    // In a running game the play screen decides what follows: PlayScreenListClosed brings the
    // in-game menu back. Otherwise the main menu is shown.
    if (AppIsInGame())
      PlayScreenListClosed();
    else if (menus)
      menus->Show(MENU_MAIN, true);
    return true;
  }
  return false;
}

void UIOptions_c::OnShow() {
  UIFrame_i::OnShow();
  // The background goes behind this window: it is shown where it stands in the list.
  if (MenuFrameSet_c* menus = GetMenuFrameSet())
    if (UIFrame_i* background = menus->Frame(Background())) background->Show(true, false);
}

void UIOptions_c::OnHide() {
  UIFrame_i::OnHide();
  if (MenuFrameSet_c* menus = GetMenuFrameSet()) menus->Show(Background(), false);
}

// Any of the four objects may be absent; the casts also give null for an object of another kind,
// and Get and Set allow for a null slider.
void OptionsSliderGroup_t::Init(UIFrame_i* frame, const char* name) {
  char full[64];
  // Each call overwrites the same buffer, so a result is used at once and the name is not kept.
  // For "gamma" the first lookup is "gamma_slider".
  auto find = [&](const char* suffix) {
    std::snprintf(full, sizeof(full), "%s%s", name, suffix);
    return frame->FindObject(full, false);
  };
  m_pSlider = dynamic_cast<FrameSlider_c*>(find("_slider"));
  m_pValue = dynamic_cast<FrameText_c*>(find("_value"));
  // The scroller is put into slider mode before it is given its buttons and slider, the same order
  // as in OptionsValueControlInit.
  m_Scroller.InitSlider();
  m_Scroller.SetUpButtons(find("_up"), nullptr, nullptr);
  m_Scroller.SetDownButtons(find("_down"), nullptr, nullptr);
  m_Scroller.SetSlider(m_pSlider);
}

// Reads the slider itself, so there is no second copy of the value to keep in step; 0 without a
// slider.
float OptionsSliderGroup_t::Get() const { return m_pSlider ? m_pSlider->GetValue() : 0.0f; }

void OptionsSliderGroup_t::Set(float value) {
  if (m_pSlider) m_pSlider->SetValue(value);
}

void OptionsAsk(MessageBoxListener_i* listener, const char* titleKey, const char* textKey) {
  // The listener is registered before the box appears, since the box passes its answer on through
  // MessageBoxAnswerToListener.
  MessageBoxRegisterListener(listener);
  ShowMessageBox(LocalizeUIText(titleKey).Get(), LocalizeUIText(textKey).Get(), MessageBoxAnswerToListener,
                 MESSAGEBOX_YES_NO);
}
