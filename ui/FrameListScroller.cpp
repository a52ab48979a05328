// FrameListScroller.cpp -- the scroller that keeps a text list, its up and down buttons and its
// slider in step, or steps a bare slider.
#include <algorithm>

#include "ui/FrameButtons.h"
#include "ui/FrameTextList.h"

// The list's scroll fraction is the master value here, and button steps and page moves copy it to
// the slider at once. Only UpdateList carries a change the other way, from slider to list.
void FrameListScroller_t::SliderFollowsList() {
  if (m_pSlider && m_pList) m_pSlider->SetValue(m_pList->GetScrollFraction());
}

void FrameListScroller_t::UpdateList() {
  if (!m_pList) return;
  bool fits = m_pList->VisibleCount(0, true) == m_pList->GetLineCount();
  if (m_pSlider) m_pSlider->SetFlag(FRAME_HIDDEN, fits);
  // Arrows and slider are hidden together when every line fits.
  for (FrameObject_c* object : {m_apUp[0], m_apUp[1], m_apUp[2], m_apDown[0], m_apDown[1], m_apDown[2]})
    if (object) object->SetFlag(FRAME_HIDDEN, fits);
  float fraction = m_pList->GetScrollFraction();
  if (m_pSlider) {
    // The list has not moved since the last call but the slider has, so the list follows; if both
    // moved, the list wins.
    if (fraction == m_fLastFraction && m_pSlider->GetValue() != m_fStep)
      m_pList->SetScrollFraction(m_pSlider->GetValue());  // the player moved the slider
    else
      m_pSlider->SetValue(fraction);
    m_fStep = m_pSlider->GetValue();
  }
  // Read back after the change, so that the scroll just made does not count as a list move next
  // time.
  m_fLastFraction = m_pList->GetScrollFraction();
  m_bHeld = false;
}

bool FrameListScroller_t::OnListCommand(const char* name) {
  bool up = Names(m_apUp, name), down = Names(m_apDown, name);
  if (m_pList && !m_bHeld) {
    if (up) m_pList->ScrollUp();
    if (down) m_pList->ScrollDown();
    if (up || down) SliderFollowsList();
  }
  // Allows one step per UpdateList, which clears the hold.
  m_bHeld = up || down;
  return up || down;
}

bool FrameListScroller_t::OnSliderCommand(const char* name) {
  bool up = Names(m_apUp, name), down = Names(m_apDown, name);
  // Without a list m_fStep is the increment; UpdateList uses it for the last slider value.
  if (m_pSlider && up) m_pSlider->SetValue(m_pSlider->GetValue() + m_fStep);
  if (m_pSlider && down) m_pSlider->SetValue(m_pSlider->GetValue() - m_fStep);
  return up || down;
}

void FrameListScroller_t::PageUp() {
  if (!m_pList) return;
  m_pList->Refresh();
  int visible = m_pList->GetVisibleCount();
  m_pList->SetFirstVisible(
      std::clamp(m_pList->GetFirstVisible() - visible, 0, std::max(m_pList->GetLineCount() - visible, 0)));
  SliderFollowsList();
}

void FrameListScroller_t::PageDown() {
  if (!m_pList) return;
  m_pList->Refresh();
  int visible = m_pList->GetVisibleCount();
  m_pList->SetFirstVisible(
      std::clamp(m_pList->GetFirstVisible() + visible, 0, std::max(m_pList->GetLineCount() - visible, 0)));
  SliderFollowsList();
}
