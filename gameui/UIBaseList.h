// UIBaseList.h -- the base of the windows that show a list of entries to pick from (the profile
// list, the save and load screens): the header, the list with up to three columns that scroll and
// select with it, the slider and the scroll buttons; the select, delete, back and cancel buttons,
// a double click on the list and Page Up/Page Down become calls of the hooks a derived window
// implements.
//
// Its layout must hold "header", "header_hl", "list", "slider", "btn_scroll_up" and
// "btn_scroll_down" (a missing one is fatal); "btn_scroll_up_hl" and "btn_scroll_down_hl" may be
// there. An empty window (media without the layout) has none of them and shows no rows. Showing
// the window refills it and selects the first row. Main thread only.
#pragma once
#include <cstdint>

#include "gameui/MessageBox.h"  // ShowInfoBox, the lists' notice
#include "gameui/UIFrame.h"
#include "ui/FrameTextList.h"

class FrameText_c;
class FrameSlider_c;

namespace mq {

enum UIBaseListClose_t : int32_t {
  LIST_CLOSE_BACK = 0,    // back or cancel
  LIST_CLOSE_SELECT = 1,  // after a confirmed select
  LIST_CLOSE_DELETE = 2,  // after a confirmed delete
};

class UIBaseList_c : public UIFrame_i {
 public:
  explicit UIBaseList_c(const char* layout);
  UIBaseList_c(UIFrameEmpty_t, const char* layout);

  // "btn_back"/"btn_cancel": Close(0) and hidden when it agrees; "btn_select" and "btn_delete":
  // the selected row confirmed, then Close(1) or Close(2); the scroll buttons scroll.
  bool OnCommand(const char* objectName) override;
  bool OnDoubleClick(const char* objectName) override;
  // The scroll part advances; a new selection of the list selects the same row in the columns
  // and is told to OnSelectionChanged; a new scroll position of the list moves the columns.
  void Update(double dt) override;
  // Escape and Enter as every frame; Page Up (201) and Page Down (209) scroll a page.
  bool OnKey(uint8_t key, bool down, uint32_t modifiers) override;
  // Economical resources first, then RefreshList.
  void OnShow() override;

  // BeginFill, the list and columns emptied, Fill, everything scrolled to the top with row 0
  // selected, OnSelectionChanged(-1, 0).
  void RefreshList();
  // The select caption: the text of "btn_select" and of "text_select_hl".
  void SetSelectText(const char* text);

  // The hooks.
  virtual void BeginFill() {}
  virtual void Fill() {}
  virtual bool ConfirmSelect(int32_t row, const char* text, int32_t data) { return false; }
  virtual bool ConfirmDelete(int32_t row, const char* text, int32_t data) { return false; }
  virtual void OnDeleteNothing() { OnNothingSelected(); }
  virtual void OnSelectNothing() { OnNothingSelected(); }
  virtual void OnNothingSelected() {}
  virtual void OnSelectionChanged(int32_t previous, int32_t row) {}
  // Reason 0 back or cancel, 1 after a select, 2 after a delete; true hides the window.
  virtual bool Close(int32_t reason) = 0;

  // The list's selected row, or -1.
  int32_t SelectedRow() const { return m_pList ? m_pList->GetSelected() : -1; }

  FrameListScroller_t m_Scroller;
  FrameText_c* m_pHeader = nullptr;
  FrameText_c* m_pHeaderHl = nullptr;
  FrameTextList_c* m_pList = nullptr;
  FrameSlider_c* m_pSlider = nullptr;
  int32_t m_iSelection = -1;
  float m_fScroll = 0.0f;
  FrameTextList_c* m_apColumns[3] = {};

 private:
  void Select();
  void Delete();
};

}  // namespace mq
