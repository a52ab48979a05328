// OptionsValueControl.cpp -- the stepped control of the options screens.
#include "game/OptionsValueControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ui/Frame.h"
#include "ui/FrameButtons.h"
#include "ui/FrameTextWidgets.h"

namespace {
// The slider's place of the index; a control of at most one text stands at 0 (no 0 / 0).
float SliderOf(int32_t index, int32_t count) {
  // With five texts, index 2 stands at 2 / 4 = 0.5 and the last index at 1.
  return count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
}

template <class T>
T* Find(Frame_c* frame, const char* name, const char* suffix) {
  // The control's name has at most 31 characters, so the name and its suffix fit with room to
  // spare.
  char full[64];
  std::snprintf(full, sizeof(full), "%s%s", name, suffix);
  return dynamic_cast<T*>(frame->FindObject(full, false));
}
}  // namespace

void OptionsValueControlInit(OptionsValueControl* control, Frame_c* frame, const char* name) {
  *control = OptionsValueControl();
  // A null name becomes empty and a long one is cut to 31 characters; the lookups below use this
  // stored copy.
  std::snprintf(control->m_szName, sizeof(control->m_szName), "%s", name ? name : "");
  control->m_Scroller.InitSlider();
  // Without a frame the control stays empty: its count is 0, so Set and Sync do nothing.
  if (!frame) return;
  control->m_pTrigger = Find<FrameTextTrigger_c>(frame, control->m_szName, "_value");
  control->m_pSlider = Find<FrameSlider_c>(frame, control->m_szName, "_slider");
  control->m_Scroller.SetUpButtons(Find<FrameObject_c>(frame, control->m_szName, "_up"), nullptr, nullptr);
  control->m_Scroller.SetDownButtons(Find<FrameObject_c>(frame, control->m_szName, "_down"), nullptr,
                                     nullptr);
  control->m_Scroller.SetSlider(control->m_pSlider);
  // Setting the trigger's own current index changes no text, but places the slider, the step and
  // m_fLastSlider to match it.
  OptionsValueControlSet(control, OptionsValueControlIndex(control));
}

int32_t OptionsValueControlCount(const OptionsValueControl* control) {
  return control->m_pTrigger ? control->m_pTrigger->GetStateCount() : 0;
}

void OptionsValueControlSet(OptionsValueControl* control, int32_t index) {
  const int32_t count = OptionsValueControlCount(control);
  if (count <= 0) return;
  index = std::clamp(index, 0, count - 1);
  control->m_pTrigger->SetState(index);
  // One step must carry the slider past the halfway point to the next index. With two texts it is
  // 0.501, which rounds to 1, and from 1 down it leaves 0.499, which rounds to 0.
  control->m_Scroller.m_fStep = 1.0f / static_cast<float>(count) + 0.001f;
  if (control->m_pSlider) {
    control->m_pSlider->SetValue(SliderOf(index, count));
    // Read back from the slider, because Sync compares exactly and must not take a value the
    // slider itself adjusted for a move by the player.
    control->m_fLastSlider = control->m_pSlider->GetValue();
  }
}

int32_t OptionsValueControlIndex(const OptionsValueControl* control) {
  return control->m_pTrigger ? control->m_pTrigger->GetState() : 0;
}

void OptionsValueControlSync(OptionsValueControl* control) {
  const int32_t count = OptionsValueControlCount(control);
  if (count <= 0) return;
  // Worked out again each time, as the number of texts can change after Init; the video screen
  // refills its resolutions on every show.
  control->m_Scroller.m_fStep = 1.0f / static_cast<float>(count) + 0.001f;
  FrameSlider_c* slider = control->m_pSlider;
  if (!slider) return;
  if (slider->GetValue() != control->m_fLastSlider) {
    const float scaled = slider->GetValue() * static_cast<float>(count - 1);
    // With five texts a slider dragged to 0.6 gives 2.4, so index 2, and then snaps to 0.5.
    const int32_t index = std::clamp(static_cast<int32_t>(std::round(scaled)), 0, count - 1);
    control->m_pTrigger->SetState(index);
    slider->SetValue(SliderOf(index, count));
  } else {
    slider->SetValue(SliderOf(std::clamp(OptionsValueControlIndex(control), 0, count - 1), count));
  }
  control->m_fLastSlider = slider->GetValue();
}

// Moves only the slider; the index follows at the next Sync.
bool OptionsValueControlCommand(OptionsValueControl* control, const char* command) {
  return control->m_Scroller.OnSliderCommand(command);
}
