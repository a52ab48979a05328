// OptionsScreens.h -- the options windows of the menu frame set: the options menu (one over the
// menu background, one over the in-game background) that leads to the audio, video and game
// screens, and the game screen's texts for the automatic pause.
//
// Each screen reads its console variables every time it shows and writes them only on OK, then
// saves the current profile's settings; Cancel leaves the variables as they were. The audio and
// video screens preview while open (volumes and gamma at once). Every widget is looked up by name
// once, when the window is made; a layout without one leaves that part of the screen out. Hiding
// the audio or the video screen, for whatever reason, shows the options menu of the running mode.
// Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "game/OptionsValueControl.h"
#include "gameui/MessageBox.h"
#include "gameui/UIFrame.h"
#include "ui/FrameTextList.h"

class FrameCheckBox_c;
class FrameSlider_c;
class FrameText_c;

// The options menu; the in-game one is the one whose flag is set.
class UIOptions_c : public UIFrame_i {
 public:
  UIOptions_c(const char* layout, bool inGame);
  UIOptions_c(UIFrameEmpty_t, const char* layout, bool inGame);
  bool OnCommand(const char* command) override;
  // Its background (the in-game one or the menu's) shows and hides with it.
  void OnShow() override;
  void OnHide() override;

  uint8_t m_bInGame = 0;

 private:
  int32_t Background() const;
};

// A slider with its value text and its up and down buttons.
struct OptionsSliderGroup_t {
  FrameSlider_c* m_pSlider = nullptr;
  FrameText_c* m_pValue = nullptr;
  FrameListScroller_t m_Scroller;

  // Binds "<name>_slider", "<name>_value", "<name>_up" and "<name>_down"; the buttons step 0.1.
  void Init(UIFrame_i* frame, const char* name);
  float Get() const;
  void Set(float value);
};

class UIOptionsAudio_c : public UIFrame_i, public MessageBoxListener_i {
 public:
  enum Slider_e { SLIDER_MASTER, SLIDER_MUSIC, SLIDER_VOICE, SLIDER_SFX, SLIDER_COUNT };

  UIOptionsAudio_c();
  explicit UIOptionsAudio_c(UIFrameEmpty_t);
  bool OnCommand(const char* command) override;
  // The sliders take the mixer's volumes; the box is ticked when "cl_swsound" is off.
  void OnShow() override;
  void OnHide() override;
  // The mixer follows the sliders at once; the value texts show them in per cent.
  void Update(double dt) override;
  // The restart question's answers.
  void AnswerRestart(bool yes);
  void OnAnswerYes() override { AnswerRestart(true); }
  void OnAnswerNo() override { AnswerRestart(false); }

  FrameCheckBox_c* m_p3DAudio = nullptr;
  OptionsSliderGroup_t m_aSliders[SLIDER_COUNT];

 private:
  void Bind();
};

class UIOptionsVideo_c : public UIFrame_i {
 public:
  UIOptionsVideo_c();
  explicit UIOptionsVideo_c(UIFrameEmpty_t);
  bool OnCommand(const char* command) override;
  void OnShow() override;
  void OnHide() override;
  // The gamma previews; the stepped controls keep in step.
  void Update(double dt) override;

  FrameCheckBox_c* m_p4Sampled = nullptr;
  FrameCheckBox_c* m_pFullscreen = nullptr;
  FrameCheckBox_c* m_pAntialiasing = nullptr;
  OptionsSliderGroup_t m_Gamma;
  OptionsValueControl m_Resolution;
  OptionsValueControl m_Shadowmap;
  OptionsValueControl m_TexQuality;
  OptionsValueControl m_TexFiltering;
  float m_fGammaApplied = 1.0f;  // the last value the ramp took
  float m_fGammaAtOpening = 1.0f;
  bool m_bFsaaAtOpening = false;

 private:
  void Bind();
  void Accept();
  void Cancel();
};

class UIOptionsGame_c : public UIFrame_i {
 public:
  static constexpr int32_t kCheckCount = 13;

  UIOptionsGame_c();
  explicit UIOptionsGame_c(UIFrameEmpty_t);
  bool OnCommand(const char* command) override;
  void OnShow() override;
  // The two value texts and the stepped control.
  void Update(double dt) override;

  OptionsSliderGroup_t m_MouseSens;
  OptionsSliderGroup_t m_HealthLimit;
  OptionsValueControl m_ZHighlight;
  FrameCheckBox_c* m_apChecks[kCheckCount] = {};

 private:
  void Bind();
  void Accept();
};

// The notice text of an automatic pause's reason (1 .. 8), at most 1023 characters; empty for any
// other reason.
String_T<1024> OptionsGameAutoPauseText(int32_t reason);

// The options screens' yes/no question (modal, in front) by its texts' keys, answered to the
// listener.
void OptionsAsk(MessageBoxListener_i* listener, const char* titleKey, const char* textKey);
