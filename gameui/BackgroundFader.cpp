// BackgroundFader.cpp -- the full-screen background fader window.
#include "gameui/BackgroundFader.h"

#include "core/FileSystem.h"
#include "gameui/Tooltip.h"
#include "ui/FramePictures.h"

namespace {
// Darkens the screen with one filled rectangle whose alpha follows an integer fade. FadeTo sets
// the target and shows the window, Update steps the value and hides the window at 0, and
// BackgroundFaderCreate replaces the one current fader. The window also governs the item tooltips
// while shown: their state is saved on show and put back on hide.
constexpr const char* kLayout = "mqbackground_fader.ui";
constexpr const char* kRectName = "filledrect";
// Over a screen this dark the item tooltips are off.
constexpr int32_t kTooltipsBelow = 201;
UIBackgroundFader_c* g_pBackgroundFader = nullptr;
}  // namespace

void IntFaderStep(IntFader_t* fader, double dt) {
  if (!(fader->m_dTimeLeft > 0.0)) return;
  // The last step sets the target itself, which makes up for what truncation dropped: 0 to 255 in
  // 2 seconds has rate 127, and a step of 0.1 adds 12, not 12.7.
  if (!(dt < fader->m_dTimeLeft)) {
    fader->m_iValue = fader->m_iTarget;
    fader->m_dTimeLeft = 0.0;
    return;
  }
  fader->m_dTimeLeft -= dt;
  fader->m_iValue += static_cast<int32_t>(fader->m_iRate * dt);
}

UIBackgroundFader_c::UIBackgroundFader_c() : UIFrame_i(kLayout) { Bind(); }

UIBackgroundFader_c::UIBackgroundFader_c(UIFrameEmpty_t) : UIFrame_i(UIFrameEmpty_t{}, kLayout) { Bind(); }

UIBackgroundFader_c::~UIBackgroundFader_c() {
  // Deleting a fader that is not the current one must leave the pointer alone.
  if (g_pBackgroundFader == this) g_pBackgroundFader = nullptr;
}

void UIBackgroundFader_c::Bind() {
  m_pRect = FindWidget<FrameFilledRect_c>(kRectName);
  if (!m_pRect) {
    // Without its layout the fader still darkens the whole screen.
    m_pRect = new FrameFilledRect_c;
    m_pRect->SetName(kRectName);
    m_pRect->m_fX0 = 0.0f;
    m_pRect->m_fY0 = 0.0f;
    m_pRect->m_fW = 1.0f;
    m_pRect->m_fH = 1.0f;
    m_pRect->SetColor(0xFF000000u);
    AddObject(m_pRect, true);
  }
  m_pRect->SetAlpha(0);
}

void UIBackgroundFader_c::FadeTo(int32_t target, double time) {
  target = target < 0 ? 0 : (target > 255 ? 255 : target);
  m_Fader.m_iTarget = target;
  if (time > 0.0) {
    m_Fader.m_iRate = static_cast<int32_t>((target - m_Fader.m_iValue) / time);
    m_Fader.m_dTimeLeft = time;
  } else {
    m_Fader.m_iValue = target;
    m_Fader.m_dTimeLeft = 0.0;
  }
  if (m_pRect) m_pRect->SetAlpha(m_Fader.m_iValue);
  // A timed fade to 0 stays visible here and Update hides it at the end; with time 0 it hides at
  // once.
  if (target != 0) {
    if (!IsVisible()) Show(true, true);
  } else if (time == 0.0 && IsVisible()) {
    Show(false, false);
  }
}

void UIBackgroundFader_c::Update(double dt) {
  IntFaderStep(&m_Fader, dt);
  const int32_t value = m_Fader.m_iValue < 0 ? 0 : (m_Fader.m_iValue > 255 ? 255 : m_Fader.m_iValue);
  if (m_pRect) m_pRect->SetAlpha(value);
  // Tooltips that were off at show stay off; otherwise alpha 200 still has them and 201 does not.
  if (m_bSavedTooltips) UISetItemTooltips(value < kTooltipsBelow);
  if (value <= 0) Show(false, false);
}

void UIBackgroundFader_c::OnShow() {
  UIFrame_i::OnShow();
  m_bSavedTooltips = UIItemTooltipsOn();
}

void UIBackgroundFader_c::OnHide() {
  UISetItemTooltips(m_bSavedTooltips);
  UIFrame_i::OnHide();
}

void UIBackgroundFader_c::Reset() {
  m_Fader = {0, 0, 0, 0.0};
  if (m_pRect) m_pRect->SetAlpha(0);
  if (IsVisible()) Show(false, false);
}

UIBackgroundFader_c* BackgroundFaderCreate() {
  // The old fader goes first, so its destructor clears the pointer before the new one is stored.
  delete g_pBackgroundFader;
  UIBackgroundFader_c* fader =
      FileExists(kLayout) ? new UIBackgroundFader_c : new UIBackgroundFader_c(UIFrameEmpty_t{});
  g_pBackgroundFader = fader;
  fader->Reset();
  return fader;
}

UIBackgroundFader_c* GetBackgroundFader() { return g_pBackgroundFader; }
