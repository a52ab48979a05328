// OptionsValueControl.h -- the stepped control of the options screens: a text trigger that shows
// one of its n texts, a slider standing at index / (n - 1) and two buttons that step the slider by
// 1 / n + 0.001, kept in step once a frame.
//
// The control only points at its frame's objects (any may be missing in a layout); the frame owns
// them. Main thread only.
#pragma once
#include <cstdint>

#include "ui/FrameTextList.h"

class Frame_c;
class FrameSlider_c;
class FrameTextTrigger_c;

struct OptionsValueControl {
  char m_szName[32] = "";
  FrameSlider_c* m_pSlider = nullptr;
  FrameListScroller_t m_Scroller;
  FrameTextTrigger_c* m_pTrigger = nullptr;
  float m_fLastSlider = 0.0f;
};

// Binds "<name>_value", "<name>_slider", "<name>_up" and "<name>_down" of the frame.
void OptionsValueControlInit(OptionsValueControl* control, Frame_c* frame, const char* name);
// The trigger's texts: n.
int32_t OptionsValueControlCount(const OptionsValueControl* control);
// Shows the index, clamped to the texts (a control of one text stands at 0), and places the
// slider and the buttons' step by the count.
void OptionsValueControlSet(OptionsValueControl* control, int32_t index);
// The index shown; 0 without a trigger.
int32_t OptionsValueControlIndex(const OptionsValueControl* control);
// Once a frame: a slider that moved picks the index (rounded half away from zero) and snaps to it;
// otherwise the slider follows the trigger (a click on the trigger moves it). Nothing while n is 0.
void OptionsValueControlSync(OptionsValueControl* control);
// The up and down buttons step the slider; true when the command was one of them.
bool OptionsValueControlCommand(OptionsValueControl* control, const char* command);
