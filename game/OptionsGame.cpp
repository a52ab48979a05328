// OptionsGame.cpp -- the game options screen: mouse speed, the healing limit, the highlight, the
// hints, the automatic saves and the automatic pauses, and the pause's notice texts.
#include <algorithm>
#include <cstring>

#include "characters/Party.h"
#include "characters/Player.h"
#include "core/ModuleQrnConfig.h"
#include "game/Application.h"
#include "game/MenuFrameSet.h"
#include "game/OptionsScreens.h"
#include "game/PlayerProfiles.h"
#include "gameui/Localize.h"
#include "gameui/PlayScreen.h"
#include "ui/FrameButtons.h"
#include "ui/FrameTextWidgets.h"

namespace {
constexpr const char* kLayout = "mqmenu_options_game.ui";
constexpr float kHealthLimitStep = 1.0f;

// One row ties a check box's widget name to the settings byte it edits. The member pointer lets
// OnShow and Accept handle every box in one loop instead of naming each variable twice.
struct GameCheck_t {
  const char* m_pszWidget;
  uint8_t EngineSettings_t::*m_pVariable;
};
// A row's index is also the box's index in m_apChecks, so Bind, OnShow and Accept agree on which
// box belongs to which variable. A new option needs a row here and a larger kCheckCount.
constexpr GameCheck_t kChecks[UIOptionsGame_c::kCheckCount] = {
    {"hints_check", &EngineSettings_t::m_bClUiTooltips},
    {"guide_check", &EngineSettings_t::m_bClGameGuide},
    {"autosave_check", &EngineSettings_t::m_bClAutoSave},
    {"showdamage_check", &EngineSettings_t::m_bClLifeBoxes},
    {"showitems_check", &EngineSettings_t::m_bClAlwaysSeeItems},
    {"hidehelmet_check", &EngineSettings_t::m_bClHideHelmet},
    {"seetarget_check", &EngineSettings_t::m_bClPauseSeetarget},
    {"targetdone_check", &EngineSettings_t::m_bClPauseTargetdone},
    {"needhelphp_check", &EngineSettings_t::m_bClPauseNeedhelphp},
    {"needhelpmp_check", &EngineSettings_t::m_bClPauseNeedhelpmp},
    {"persdie_check", &EngineSettings_t::m_bClPausePersdie},
    {"persdamaged_check", &EngineSettings_t::m_bClPausePersdamaged},
    {"outofammo_check", &EngineSettings_t::m_bClPauseOutofammo},
};

// The pause reasons 1 .. 8 by the key of their text; the titles are the game screen's widgets.
constexpr const char* kPauseTexts[] = {"seetarget_title",   "targetdone_title", "needhelphp_title",
                                       "autopause_need_hp", "needhelpmp_title", "persdie_title",
                                       "persdamaged_title", "outofammo_title"};

// A threshold title reads its layout text followed by " < n%" (n = threshold x 100 in 0 .. 100).
void AddThreshold(UIFrame_i* frame, const char* name, float threshold) {
  // The suffix is appended to whatever the title reads now, so a second call on the same title
  // would give it two suffixes. Bind runs once per window and is the only caller.
  FrameText_c* title = frame->FindWidget<FrameText_c>(name);
  if (!title) return;
  // The product is clamped first and then cut to a whole number: a threshold of 0.25 gives " <
  // 25%", and 1.5 is held at 100.
  const int percent = static_cast<int>(std::clamp(threshold * 100.0f, 0.0f, 100.0f));
  String_T<1024> text(title->GetText());
  String_T<32> suffix;
  // The doubled percent sign prints a single one.
  suffix.Format(" < %d%%", percent);
  text.Append(suffix.Get());
  title->SetText(text.Get());
}

// Null while there is no menu frame set, or when the frame at that place is missing or of another
// class; the caller then falls back to the text table.
UIOptionsGame_c* GameScreen() {
  MenuFrameSet_c* menus = GetMenuFrameSet();
  return menus ? dynamic_cast<UIOptionsGame_c*>(menus->Frame(MENU_OPTIONS_GAME)) : nullptr;
}
}  // namespace

UIOptionsGame_c::UIOptionsGame_c() : UIFrame_i(kLayout) { Bind(); }

UIOptionsGame_c::UIOptionsGame_c(UIFrameEmpty_t) : UIFrame_i(UIFrameEmpty_t{}, kLayout) { Bind(); }

// Both constructors end here, so the widget pointers are set before anything else uses them.
// Values are not read here but in OnShow; the exception is the two thresholds, which are written
// into the titles.
void UIOptionsGame_c::Bind() {
  m_MouseSens.Init(this, "mousesens");
  m_HealthLimit.Init(this, "healthlimit");
  // Set after Init, which prepares the scroller; an earlier value could be lost there. The healing
  // limit moves in whole units, as its text shows no fraction.
  m_HealthLimit.m_Scroller.m_fStep = kHealthLimitStep;
  OptionsValueControlInit(&m_ZHighlight, this, "zhighlight");
  // A box the layout lacks stays null here, and the loops in OnShow and Accept pass over it.
  for (int32_t i = 0; i < kCheckCount; ++i)
    m_apChecks[i] = FindWidget<FrameCheckBox_c>(kChecks[i].m_pszWidget);
  const EngineSettings_t& s = g_EngineSettings;
  // Each threshold has two titles, the plain one and the "_hl" one, and both must read the same
  // number.
  for (const char* name : {"needhelphp_title", "needhelphp_title_hl"})
    AddThreshold(this, name, s.m_fClPauseHelphpThreshold);
  for (const char* name : {"needhelpmp_title", "needhelpmp_title_hl"})
    AddThreshold(this, name, s.m_fClPauseHelpmpThreshold);
}

// Loads the widgets from the settings on every show, so edits dropped by an earlier Cancel do not
// reappear.
void UIOptionsGame_c::OnShow() {
  UIFrame_i::OnShow();
  const EngineSettings_t& s = g_EngineSettings;
  m_MouseSens.Set(s.m_fClMouseSens);
  m_HealthLimit.Set(s.m_fClHealHealthLimit);
  OptionsValueControlSet(&m_ZHighlight, s.m_iClZhighlight);
  for (int32_t i = 0; i < kCheckCount; ++i)
    if (m_apChecks[i]) m_apChecks[i]->SetChecked(s.*kChecks[i].m_pVariable != 0);
}

// Only the display is refreshed here; the settings stay untouched until Accept. The texts are
// rebuilt from the sliders each time, so they follow both dragging and the buttons.
void UIOptionsGame_c::Update(double) {
  if (m_MouseSens.m_pValue) {
    String_T<32> text;
    text.Format("%.2f", m_MouseSens.Get());
    m_MouseSens.m_pValue->SetText(text.Get());
  }
  if (m_HealthLimit.m_pValue) {
    String_T<32> text;
    // The cast drops the fraction for display only: a slider at 49.9 reads "49", while Accept
    // stores 49.9.
    text.Format("%d", static_cast<int>(m_HealthLimit.Get()));
    m_HealthLimit.m_pValue->SetText(text.Get());
  }
  OptionsValueControlSync(&m_ZHighlight);
}

// The sliders and the stepped control get the command first; then only the two closing buttons are
// known. False tells the caller that the command was not for this screen.
bool UIOptionsGame_c::OnCommand(const char* command) {
  if (m_MouseSens.m_Scroller.OnSliderCommand(command) || m_HealthLimit.m_Scroller.OnSliderCommand(command) ||
      OptionsValueControlCommand(&m_ZHighlight, command))
    return true;
  const bool ok = std::strcmp(command, "btn_ok") == 0;
  if (!ok && std::strcmp(command, "btn_cancel") != 0) return false;
  // The settings are written while the screen is still up. Cancel needs no undo, because nothing
  // here changes a setting before this call.
  if (ok) Accept();
  Show(false, false);
  // This class has no OnHide of its own, so the way back to the options menu is taken explicitly.
  ShowOptionsMenu();
  return true;
}

void UIOptionsGame_c::Accept() {
  EngineSettings_t& s = g_EngineSettings;
  s.m_fClMouseSens = m_MouseSens.Get();
  s.m_fClHealHealthLimit = m_HealthLimit.Get();
  s.m_iClZhighlight = OptionsValueControlIndex(&m_ZHighlight);
  // A missing box leaves its variable as it was instead of clearing it.
  for (int32_t i = 0; i < kCheckCount; ++i)
    if (m_apChecks[i]) s.*kChecks[i].m_pVariable = m_apChecks[i]->IsChecked() ? 1 : 0;
  // The party shows or hides its helmets as "cl_hide_helmet" now says.
  for (int32_t i = 0; i < PartyCount(); ++i)
    if (Player_c* member = dynamic_cast<Player_c*>(PartyMember(i))) member->RefreshEquipmentParts();
  // Saved after all the variables are written, so the profile gets the complete new set.
  mq::SaveCurrentProfileSettings();
  // Outside a running game the call is skipped and the new values simply wait in the settings.
  if (AppIsInGame()) ApplyPlayerCameraSettings();
}

// Looks the reason up in two places: first the title on the game screen, then the localized text
// under the same key.
String_T<1024> OptionsGameAutoPauseText(int32_t reason) {
  String_T<1024> text;
  // Reasons count from 1 and the table from 0, so reason 5 reads entry 4, "needhelpmp_title". The
  // upper bound comes from the table's size and grows with it; 0, negative and too large reasons
  // return the empty text.
  if (reason < 1 || reason > static_cast<int32_t>(sizeof(kPauseTexts) / sizeof(kPauseTexts[0]))) return text;
  const char* key = kPauseTexts[reason - 1];
  // The titles carry the game screen's threshold suffix; without the screen, the text table's.
  if (UIOptionsGame_c* screen = GameScreen())
    if (FrameText_c* title = screen->FindWidget<FrameText_c>(key)) return text.Assign(title->GetText());
  return text.Assign(LocalizeUIText(key).Get());
}
