// OptionsAudio.cpp -- the audio options screen: four volumes heard at once and the 3D sound switch,
// which takes effect at the next start.
#include <cstring>

#include "core/ModuleQrnConfig.h"
#include "core/WinEntry.h"
#include "game/MenuFrameSet.h"
#include "game/OptionsScreens.h"
#include "game/PlayerProfiles.h"
#include "sound/SoundMixer.h"
#include "ui/FrameButtons.h"
#include "ui/FrameTextWidgets.h"

namespace {
constexpr const char* kLayout = "mqmenu_options_audio.ui";
constexpr const char* kSliderNames[UIOptionsAudio_c::SLIDER_COUNT] = {"master", "music", "voice", "sfx"};

// "cl_swsound" is the software mixing of 3D sounds: the box asks for the hardware's.
bool SwSoundOfBox(const FrameCheckBox_c* box) { return !(box && box->IsChecked()); }

}  // namespace

UIOptionsAudio_c::UIOptionsAudio_c() : UIFrame_i(kLayout) { Bind(); }

UIOptionsAudio_c::UIOptionsAudio_c(UIFrameEmpty_t) : UIFrame_i(UIFrameEmpty_t{}, kLayout) { Bind(); }

void UIOptionsAudio_c::Bind() {
  m_p3DAudio = FindWidget<FrameCheckBox_c>("3daudio_check");
  for (int32_t i = 0; i < SLIDER_COUNT; ++i) m_aSliders[i].Init(this, kSliderNames[i]);
}

void UIOptionsAudio_c::OnShow() {
  UIFrame_i::OnShow();
  if (SoundMixer_c* mixer = GetSoundMixer()) {
    m_aSliders[SLIDER_MASTER].Set(mixer->GetMasterVolume());
    m_aSliders[SLIDER_MUSIC].Set(mixer->GetSlotVolume("music"));
    m_aSliders[SLIDER_VOICE].Set(mixer->GetSlotVolume("voice"));
    m_aSliders[SLIDER_SFX].Set(mixer->GetSlotVolume("effects_3d"));
  }
  if (m_p3DAudio) m_p3DAudio->SetChecked(!g_EngineSettings.m_bClSwsound);
}

void UIOptionsAudio_c::OnHide() {
  UIFrame_i::OnHide();
  ShowOptionsMenu();
}

void UIOptionsAudio_c::Update(double) {
  if (SoundMixer_c* mixer = GetSoundMixer()) {
    mixer->SetMasterVolume(m_aSliders[SLIDER_MASTER].Get());
    // The menus' music plays in its own slot: both follow the music slider.
    mixer->SetSlotVolume("music", m_aSliders[SLIDER_MUSIC].Get(), 0.0);
    mixer->SetSlotVolume("ui_music", m_aSliders[SLIDER_MUSIC].Get(), 0.0);
    mixer->SetSlotVolume("voice", m_aSliders[SLIDER_VOICE].Get(), 0.0);
    mixer->SetSlotVolume("effects_3d", m_aSliders[SLIDER_SFX].Get(), 0.0);
  }
  for (OptionsSliderGroup_t& group : m_aSliders) {
    if (!group.m_pValue) continue;
    String_T<32> text;
    text.Format("%d%%", static_cast<int>(group.Get() * 100.0f));
    group.m_pValue->SetText(text.Get());
  }
}

bool UIOptionsAudio_c::OnCommand(const char* command) {
  for (OptionsSliderGroup_t& group : m_aSliders)
    if (group.m_Scroller.OnSliderCommand(command)) return true;
  if (std::strcmp(command, "btn_ok") == 0) {
    g_EngineSettings.m_fClVolumeMaster = m_aSliders[SLIDER_MASTER].Get();
    g_EngineSettings.m_fClVolumeMusic = m_aSliders[SLIDER_MUSIC].Get();
    g_EngineSettings.m_fClVolumeVoice = m_aSliders[SLIDER_VOICE].Get();
    g_EngineSettings.m_fClVolumeEffects = m_aSliders[SLIDER_SFX].Get();
    if (SwSoundOfBox(m_p3DAudio) != (g_EngineSettings.m_bClSwsound != 0)) {
      // The switch needs a new start: the player is asked, and the screen stays meanwhile.
      OptionsAsk(this, "restart_title", "restart_text");
      return true;
    }
    mq::SaveCurrentProfileSettings();
    Show(false, false);
    return true;
  }
  if (std::strcmp(command, "btn_cancel") == 0) {
    // The mixer keeps what the sliders gave it; the variables keep their values.
    Show(false, false);
    return true;
  }
  return false;
}

void UIOptionsAudio_c::AnswerRestart(bool yes) {
  if (yes) {
    g_EngineSettings.m_bClSwsound = SwSoundOfBox(m_p3DAudio) ? 1 : 0;
    mq::SaveCurrentProfileSettings();
    AppRequestQuit();
    return;
  }
  mq::SaveCurrentProfileSettings();
  Show(false, false);
}
