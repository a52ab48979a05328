// ChooseAction.h -- the choice frame ("mqdialog.ui"): a list of lines "action_list" with its
// slider "slider" and its scroll buttons "btn_up" and "btn_down" (each with its highlight
// "btn_function_up_hl", "btn_function_down_hl"), all required. A click on a line chooses it and
// closes the frame; "btn_cancel" (Escape) or a left press beside every object of the frame
// cancels and closes it. Main thread only.
#pragma once
#include <cstdint>

#include "gameui/UIFrame.h"
#include "ui/FrameTextList.h"

enum ChooseActionResult_e : int32_t {
  CHOOSE_ACTION_CHOSEN = 0,
  CHOOSE_ACTION_CANCELLED = 1,
  CHOOSE_ACTION_OPEN = 2,
};

class FrameChooseAction_c : public UIFrame_i {
 public:
  explicit FrameChooseAction_c(const char* layout);
  ~FrameChooseAction_c() override;

  // "action_list": the list's selected line is chosen (nothing without one) and the frame hides;
  // "btn_cancel" cancels; the scroll buttons scroll the list.
  bool OnCommand(const char* objectName) override;
  // A left press that hits no shown object of the frame cancels.
  void OnMouseDown(bool consumed) override;
  // The buttons and the slider follow the list.
  void Update(double dt) override;
  // An economical frame loads its resources; nothing chosen, the frame open, the list empty.
  void OnShow() override;

  FrameTextList_c* m_pActions = nullptr;
  FrameListScroller_t m_Scroller;
  int32_t m_iResult = CHOOSE_ACTION_OPEN;
  int32_t m_iChosen = -1;

 protected:
  void Cancel();
};
