// ChooseAction.cpp -- the choice frame's list, its scroller and the player's answer.
#include "gameui/ChooseAction.h"

#include <cstring>

#include "input/ModuleInput.h"
#include "ui/FrameButtons.h"
#include "ui/FrameObject.h"

// Runs one choice from showing to answer. The constructor binds the list and its scroller and
// leaves the frame hidden; showing empties the list and sets the result to open, so lines have to
// be added after the show. A chosen line, the cancel button or an outside press then settles
// m_iResult and hides the frame.
FrameChooseAction_c::FrameChooseAction_c(const char* layout) : UIFrame_i(layout) {
  m_pActions = RequireWidget<FrameTextList_c>("action_list");
  m_Scroller.InitList();
  m_Scroller.SetSliderAndList(RequireWidget<FrameSlider_c>("slider"), m_pActions);
  m_Scroller.SetUpButtons(FindObject("btn_up", true), FindObject("btn_function_up_hl", true), nullptr);
  m_Scroller.SetDownButtons(FindObject("btn_down", true), FindObject("btn_function_down_hl", true), nullptr);
  Frame_c::Show(false, false);
}

FrameChooseAction_c::~FrameChooseAction_c() = default;

void FrameChooseAction_c::Cancel() {
  m_iResult = CHOOSE_ACTION_CANCELLED;
  // The result becomes cancelled even when the frame is already hidden.
  if (IsVisible()) Frame_c::Show(false, false);
}

bool FrameChooseAction_c::OnCommand(const char* objectName) {
  if (std::strcmp(objectName, "action_list") == 0) {
    const int32_t selected = m_pActions->GetSelected();
    // The command counts as handled, but without a selected line the frame stays open.
    if (selected < 0) return true;
    m_iChosen = selected;
    m_iResult = CHOOSE_ACTION_CHOSEN;
    Frame_c::Show(false, false);
    return true;
  }
  if (std::strcmp(objectName, "btn_cancel") == 0) {
    Cancel();
    return true;
  }
  return m_Scroller.OnListCommand(objectName);
}

void FrameChooseAction_c::OnMouseDown(bool consumed) {
  if (consumed || !g_pMouse) return;
  int32_t x = 0, y = 0;
  g_pMouse->GetCursorPos(&x, &y);
  for (FrameObject_c* object = GetFirstObject(); object; object = object->Next())
    if (object->IsShown() && object->HitTest(x, y)) return;
  Cancel();
}

void FrameChooseAction_c::Update(double dt) {
  (void)dt;
  m_Scroller.UpdateList();
}

void FrameChooseAction_c::OnShow() {
  UIFrame_i::OnShow();
  m_iChosen = -1;
  m_iResult = CHOOSE_ACTION_OPEN;
  m_pActions->Clear();
}
