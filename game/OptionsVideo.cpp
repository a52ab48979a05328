// OptionsVideo.cpp -- the video options screen: the display mode, shadows, texture quality and
// filtering, anti-aliasing and gamma, which previews while the screen is open.
#include <algorithm>
#include <cstring>

#include "HXParticles/ModuleParticles.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_display.h"
#include "HXRender/rmode_gamma.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen.h"
#include "HXWorld/RenderOptions.h"
#include "core/ModuleQrnConfig.h"
#include "game/Application.h"
#include "game/OptionsScreens.h"
#include "game/MenuFrameSet.h"
#include "game/PlayerProfiles.h"
#include "gameui/MessageBox.h"
#include "gameui/VideoOptions.h"
#include "ui/FrameButtons.h"
#include "ui/FrameTextWidgets.h"
#include "ui/UIMousePointer.h"

namespace {
constexpr const char* kLayout = "mqmenu_options_video.ui";
constexpr int32_t kCursorBusy = 11;
constexpr int32_t kCursorNormal = 0;
constexpr int32_t kTexQualitySteps = 2;  // picmip 0 .. 2 shown as quality 2 .. 0
constexpr float kFsaaSamples = 2.0f;
// The value "r_fsaa" takes for anti-aliasing: the device's start makes 2 its multisampled mode.
constexpr int32_t kFsaaOn = 2;

// A box missing from the layout counts as unticked.
bool Checked(const FrameCheckBox_c* box) { return box && box->IsChecked(); }
void SetChecked(FrameCheckBox_c* box, bool on) {
  if (box) box->SetChecked(on);
}

// The index of "r_screen_resolution" among the modes: one outside them shows the running mode,
// else the first.
int32_t ResolutionIndex(const RenderVideoModeArray_t& modes) {
  // A stored index is used only if it falls inside the current list. With 8 modes, a stored 12
  // goes on to the search by size below.
  const int32_t index = g_EngineSettings.m_iRScreenResolution;
  if (index >= 0 && index < modes.Count()) return index;
  // Only width and height are compared, and the first match wins.
  if (const RenderVideoMode_t* current = RenderGetCurrentModeRecord())
    for (int32_t i = 0; i < modes.Count(); ++i)
      if (modes[i].m_iWidth == current->m_iWidth && modes[i].m_iHeight == current->m_iHeight) return i;
  return 0;
}
}  // namespace

UIOptionsVideo_c::UIOptionsVideo_c() : UIFrame_i(kLayout) { Bind(); }

UIOptionsVideo_c::UIOptionsVideo_c(UIFrameEmpty_t) : UIFrame_i(UIFrameEmpty_t{}, kLayout) { Bind(); }

// Finds the widgets only. The values, and the list of resolutions with them, are filled in by
// OnShow.
void UIOptionsVideo_c::Bind() {
  m_p4Sampled = FindWidget<FrameCheckBox_c>("4_sampled_shadows");
  m_pFullscreen = FindWidget<FrameCheckBox_c>("fullscreen_check");
  m_pAntialiasing = FindWidget<FrameCheckBox_c>("antialiasing_check");
  m_Gamma.Init(this, "gamma");
  OptionsValueControlInit(&m_Resolution, this, "resolution");
  OptionsValueControlInit(&m_Shadowmap, this, "shadowmap");
  OptionsValueControlInit(&m_TexQuality, this, "texquality");
  OptionsValueControlInit(&m_TexFiltering, this, "texfiltering");
}

void UIOptionsVideo_c::OnShow() {
  UIFrame_i::OnShow();
  const EngineSettings_t& s = g_EngineSettings;
  RenderVideoModeArray_t modes;
  RenderEnumVideoModes(&modes);
  if (m_Resolution.m_pTrigger) {
    // Emptied first, since the window is reused and each show would otherwise add the whole list
    // again. The texts go in by mode order, so the trigger's index is also the index that
    // "r_screen_resolution" stores.
    m_Resolution.m_pTrigger->ClearStates();
    for (int32_t i = 0; i < modes.Count(); ++i) {
      String_T<32> text;
      text.Format("%d x %d", modes[i].m_iWidth, modes[i].m_iHeight);
      m_Resolution.m_pTrigger->AddState(text.Get());
    }
  }
  // Must follow the filling of the list, because the index is clamped to the number of texts
  // present.
  OptionsValueControlSet(&m_Resolution, ResolutionIndex(modes));
  // Position 0 means no shadow maps and the sizes follow it, so size 1 stands at position 2.
  // Accept takes the 1 off again.
  OptionsValueControlSet(&m_Shadowmap, s.m_bRShadowmap ? s.m_iRShadowmapSize + 1 : 0);
  SetChecked(m_p4Sampled, s.m_bRShadowmap4sample != 0);
  // Remembered so that Accept rebuilds the buffers only when the choice differs from this.
  m_bFsaaAtOpening = s.m_iRFsaa > 0;
  SetChecked(m_pAntialiasing, m_bFsaaAtOpening);
  SetChecked(m_pFullscreen, s.m_bRFullscreen != 0);
  m_Gamma.Set(s.m_fRGamma);
  // Taken from the slider and not from the setting, so that the first Update sees no change and
  // leaves the ramp alone.
  m_fGammaApplied = m_fGammaAtOpening = m_Gamma.Get();
  OptionsValueControlSet(&m_TexFiltering, s.m_iRFilter);
  // The scale is turned round, as a lower picmip means finer textures: picmip 0 shows as 2, and a
  // stored 3 would give -1 and is held at 0.
  OptionsValueControlSet(&m_TexQuality, std::clamp(kTexQualitySteps - s.m_iRPicmip, 0, kTexQualitySteps));
}

// Hiding leads back to the options menu from here, so neither Accept nor Cancel shows it.
void UIOptionsVideo_c::OnHide() {
  UIFrame_i::OnHide();
  ShowOptionsMenu();
}

void UIOptionsVideo_c::Update(double) {
  const float gamma = m_Gamma.Get();
  // The ramp is set only when the slider has moved, not on every frame. The setting itself waits
  // for Accept.
  if (gamma != m_fGammaApplied) {
    RenderSetGammaRamp(true, gamma, 0.0f, 0.0f, 0.0f);
    m_fGammaApplied = gamma;
  }
  for (OptionsValueControl* control : {&m_Resolution, &m_Shadowmap, &m_TexQuality, &m_TexFiltering})
    OptionsValueControlSync(control);
  if (m_Gamma.m_pValue) {
    String_T<32> text;
    text.Format("%.2f", gamma);
    m_Gamma.m_pValue->SetText(text.Get());
  }
}

bool UIOptionsVideo_c::OnCommand(const char* command) {
  if (m_Gamma.m_Scroller.OnSliderCommand(command)) return true;
  for (OptionsValueControl* control : {&m_Resolution, &m_Shadowmap, &m_TexQuality, &m_TexFiltering})
    if (OptionsValueControlCommand(control, command)) return true;
  // Accept and Cancel hide the window themselves, each at its own point in its sequence.
  if (std::strcmp(command, "btn_ok") == 0) {
    Accept();
    return true;
  }
  if (std::strcmp(command, "btn_cancel") == 0) {
    Cancel();
    return true;
  }
  return false;
}

// Works in a fixed order: compare the choices with the old settings, store them, change the
// buffers, hide, apply, save, and report last.
void UIOptionsVideo_c::Accept() {
  EngineSettings_t& s = g_EngineSettings;
  MouseCursorSelect(kCursorBusy);
  const int32_t resolution = OptionsValueControlIndex(&m_Resolution);
  const bool fullscreen = Checked(m_pFullscreen);
  // Compared before the settings are overwritten below; afterwards the two sides would always be
  // equal.
  const bool modeChanged = resolution != s.m_iRScreenResolution || fullscreen != (s.m_bRFullscreen != 0);

  const int32_t shadow = OptionsValueControlIndex(&m_Shadowmap);
  // The landscape's shadows have no control of their own here and are switched together with the
  // others.
  s.m_bRShadowmap = s.m_bRShadowmapLandscape = shadow > 0 ? 1 : 0;
  s.m_iRShadowmapSize = shadow > 0 ? shadow - 1 : 0;

  s.m_bRShadowmap4sample = Checked(m_p4Sampled) ? 1 : 0;
  s.m_iRScreenResolution = resolution;
  s.m_fRGamma = m_Gamma.Get();
  s.m_bRFullscreen = fullscreen ? 1 : 0;
  s.m_iRFilter = OptionsValueControlIndex(&m_TexFiltering);
  // The reverse of the sum in OnShow: quality 2 gives picmip 0, quality 0 gives picmip 2.
  const int32_t picmip =
      std::clamp(kTexQualitySteps - OptionsValueControlIndex(&m_TexQuality), 0, kTexQualitySteps);
  // Has to be worked out before the next line stores the new value.
  const bool picmipChanged = picmip != s.m_iRPicmip;
  s.m_iRPicmip = picmip;

  bool fsaaFailed = false;
  if (Checked(m_pAntialiasing)) {
    s.m_iRFsaa = kFsaaOn;
    s.m_fRFsaaHSample = s.m_fRFsaaVSample = kFsaaSamples;
  } else {
    s.m_iRFsaa = 0;
  }
  const bool fsaa = s.m_iRFsaa > 0;
  if (fsaa != m_bFsaaAtOpening) {
    // A device that cannot make the anti-aliasing depth buffer keeps the plain buffers: the box
    // goes off with the setting, and the player is told below.
    if (!RenderUpdateFSAAZBuffer(fsaa) && fsaa) {
      fsaaFailed = true;
      // Cleared before the settings are saved further down, so the profile does not keep a mode
      // the device refused.
      s.m_iRFsaa = 0;
      SetChecked(m_pAntialiasing, false);
      // A second call, now with false, goes back to the plain depth buffer after the failed
      // attempt.
      RenderUpdateFSAAZBuffer(false);
    }
    // Runs after a success and after a failure alike, so the screen is bound again to the buffers
    // that now exist, with the flags it already had.
    ScreenSetBuffers(ScreenGetBufferFlags());
  }

  // The settings are complete by now; hiding brings up the options menu before the longer work of
  // applying them.
  Show(false, false);
  RenderApplyOptions();
  ApplyShadowMapSize();
  // A new resolution or window mode always resets the video mode. A new texture quality alone does
  // so only when full screen in a running game.
  if (modeChanged)
    ApplyVideoMode();
  else if (picmipChanged && s.m_bRFullscreen && AppIsInGame())
    ApplyVideoMode();
  // The particles are freed before their rendering is set up again, and only when the texture
  // quality changed.
  if (picmipChanged) {
    ParticleFreeAll();
    ParticleRenderInit();
  }
  mq::SaveCurrentProfileSettings();
  MouseCursorSelect(kCursorNormal);
  // The notices come last, when this window is gone and the normal cursor is back.
  if (fsaaFailed) ShowInfoBox("fsaa_error", "fsaa_not_enabled");
  if (RenderGetLowMemNotice()) {
    ShowInfoBox("vmem_low_title", "vmem_low_text");
    // Cleared once shown, so the same notice does not return at the next OK.
    RenderClearLowMemNotice();
  }
}

void UIOptionsVideo_c::Cancel() {
  // Undoes the preview. Gamma is the only thing this screen changes before OK, and "r_gamma" still
  // holds its old value.
  RenderSetGammaRamp(true, m_fGammaAtOpening, 0.0f, 0.0f, 0.0f);
  // Keeps the remembered value equal to what the ramp now has.
  m_fGammaApplied = m_fGammaAtOpening;
  RenderApplyOptions();
  Show(false, false);
}
