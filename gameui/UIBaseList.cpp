// UIBaseList.cpp -- the list windows' base.
#include "gameui/UIBaseList.h"

#include <cstdio>
#include <cstring>

#include "core/Report.h"
#include "ui/FrameButtons.h"
#include "ui/FrameTextWidgets.h"

namespace mq {

namespace {
// Turns button names, double clicks and page keys into calls of a derived window's hooks, and
// keeps side columns in step with the main list. Update polls the list and compares its row and
// scroll position with the last ones seen, so changes are noticed there and not at the moment of
// the click. Select and delete follow one path: the selected row, a confirm hook, then Close,
// which decides whether the window hides. RefreshList resets the remembered state along with the
// contents.
constexpr uint8_t kKeyPageUp = 201;
constexpr uint8_t kKeyPageDown = 209;

bool Is(const char* name, const char* command) { return std::strcmp(name, command) == 0; }

// A column selects the list's row only when it has that row: a shorter column selects none
// rather than its last row.
void SelectInColumn(FrameTextList_c* column, int32_t row, bool scrollIntoView) {
  column->SetSelected(row < column->GetLineCount() ? row : -1, scrollIntoView);
}
}  // namespace

// The list and slider must be found before the scroller is wired to them. The two highlight
// objects are looked up as optional.
UIBaseList_c::UIBaseList_c(const char* layout) : UIFrame_i(layout) {
  m_pHeader = RequireWidget<FrameText_c>("header");
  m_pHeaderHl = RequireWidget<FrameText_c>("header_hl");
  m_pList = RequireWidget<FrameTextList_c>("list");
  m_pSlider = RequireWidget<FrameSlider_c>("slider");
  m_Scroller.InitList();
  m_Scroller.SetSliderAndList(m_pSlider, m_pList);
  m_Scroller.SetUpButtons(FindObject("btn_scroll_up", true), FindObject("btn_scroll_up_hl", false), nullptr);
  m_Scroller.SetDownButtons(FindObject("btn_scroll_down", true), FindObject("btn_scroll_down_hl", false),
                            nullptr);
}

// The widget pointers stay null here, which is why SelectedRow, Update and RefreshList test
// m_pList.
UIBaseList_c::UIBaseList_c(UIFrameEmpty_t, const char* layout) : UIFrame_i(UIFrameEmpty_t{}, layout) {}

bool UIBaseList_c::OnCommand(const char* name) {
  if (Is(name, "btn_back") || Is(name, "btn_cancel")) {
    if (Close(LIST_CLOSE_BACK)) Show(false, false);
    return true;
  }
  if (Is(name, "btn_select")) {
    Select();
    return true;
  }
  if (Is(name, "btn_delete")) {
    Delete();
    return true;
  }
  // Names that are not one of the buttons above go to the scroller, whose answer tells whether the
  // command was taken.
  return m_Scroller.OnListCommand(name);
}

// With no row selected the click is reported as not handled, and OnSelectNothing is not called,
// unlike for the select button.
bool UIBaseList_c::OnDoubleClick(const char* name) {
  if (!Is(name, "list") || SelectedRow() < 0) return false;
  Select();
  return true;
}

void UIBaseList_c::Select() {
  const int32_t row = SelectedRow();
  if (row < 0) {
    OnSelectNothing();
    return;
  }
  char text[256];
  // The hook gets a copy, cut to 255 characters, so the text stays usable even if the hook changes
  // the list.
  std::snprintf(text, sizeof(text), "%s", m_pList->GetLineText(row));
  // Close is asked only after the hook confirms; a refusal by either one leaves the window open.
  if (ConfirmSelect(row, text, m_pList->GetLineValue(row)) && Close(LIST_CLOSE_SELECT)) Show(false, false);
}

void UIBaseList_c::Delete() {
  const int32_t row = SelectedRow();
  if (row < 0) {
    OnDeleteNothing();
    return;
  }
  char text[256];
  std::snprintf(text, sizeof(text), "%s", m_pList->GetLineText(row));
  if (ConfirmDelete(row, text, m_pList->GetLineValue(row)) && Close(LIST_CLOSE_DELETE)) Show(false, false);
}

void UIBaseList_c::Update(double dt) {
  UIFrame_i::Update(dt);
  if (!m_pList) return;
  m_Scroller.UpdateList();
  const int32_t row = m_pList->GetSelected();
  // With row 5 selected in the list and a column of three lines, that column ends up with no
  // selection while m_iSelection becomes 5.
  if (row != m_iSelection) {
    for (FrameTextList_c* column : m_apColumns)
      if (column) SelectInColumn(column, row, false);
    const int32_t previous = m_iSelection;
    // Stored before the hook runs, so a hook that reads m_iSelection sees the new row; the old one
    // is passed as an argument.
    m_iSelection = row;
    OnSelectionChanged(previous, row);
  }
  const float scroll = m_pList->GetScrollFraction();
  if (scroll != m_fScroll) {
    for (FrameTextList_c* column : m_apColumns)
      if (column) column->SetScrollFraction(scroll);
    m_fScroll = scroll;
  }
}

bool UIBaseList_c::OnKey(uint8_t key, bool down, uint32_t modifiers) {
  // The page keys scroll whatever the base answers, and the result is the base's alone.
  const bool taken = UIFrame_i::OnKey(key, down, modifiers);
  if (down && key == kKeyPageUp) m_Scroller.PageUp();
  if (down && key == kKeyPageDown) m_Scroller.PageDown();
  return taken;
}

void UIBaseList_c::OnShow() {
  UIFrame_i::OnShow();
  RefreshList();
}

// BeginFill runs while the old lines are still there, and Fill runs on emptied lists. Null columns
// are skipped, so a window may use fewer than three.
void UIBaseList_c::RefreshList() {
  BeginFill();
  if (m_pList) m_pList->Clear();
  for (FrameTextList_c* column : m_apColumns)
    if (column) column->Clear();
  Fill();
  if (m_pList) {
    m_pList->SetScrollFraction(0.0f);
    m_pList->SetSelected(0, true);
  }
  for (FrameTextList_c* column : m_apColumns) {
    if (!column) continue;
    column->SetScrollFraction(0.0f);
    SelectInColumn(column, 0, true);
  }
  // Set to match the reset list, so the next Update does not announce the same row and scroll
  // position again.
  m_iSelection = 0;
  m_fScroll = 0.0f;
  // Row 0 is announced even when Fill added nothing, so a hook must check that the row exists
  // before using it.
  OnSelectionChanged(-1, 0);
}

// Either object may be absent or of another widget class; it is then left alone.
void UIBaseList_c::SetSelectText(const char* text) {
  if (auto* select = dynamic_cast<FrameText_c*>(FindObject("btn_select", false))) select->SetText(text);
  if (auto* highlight = dynamic_cast<FrameText_c*>(FindObject("text_select_hl", false)))
    highlight->SetText(text);
}

}  // namespace mq
