// JournalWindow.cpp -- the journal's window over the play screen's journal.
#include "gameui/JournalWindow.h"

#include <cstring>

#include "core/FileSystem.h"
#include "core/Report.h"
#include "gameui/ModuleUI.h"
#include "gameui/PlayScreen.h"
#include "ui/FrameButtons.h"
#include "ui/FramePictures.h"

// Carries the play screen's journal into the frames and the player's choices back to it. The
// journal owns the lines, tab and selection; the frames hold copies. Present fills them and notes
// the journal's rebuild count, and Update calls it again when that count has moved on. m_iSeen is
// the row already dealt with, so Update passes a different selected row to Select. The journal is
// fetched anew through the play screen for each call and may be null.
void (*g_pfnPlayScreenClosePanel)() = nullptr;

namespace {
constexpr const char* kLayout = "mqjournal.ui";
UIJournalWindow_c* g_pJournalWindow = nullptr;

bool Is(const char* name, const char* command) { return std::strcmp(name, command) == 0; }

UIJournal_c* Journal() {
  UIPlayScreen_c* screen = GetPlayScreen();
  return screen ? &screen->m_Journal : nullptr;
}

// The row of "names" whose value is the quest, or -1.
int32_t RowOf(const FrameTextList_c* names, int32_t quest) {
  if (quest < 0) return -1;
  for (int32_t row = 0; row < names->GetLineCount(); ++row)
    if (names->GetLineValue(row) == quest) return row;
  return -1;
}

void SetShown(FrameObject_c* object, bool shown) { object->SetFlag(FRAME_HIDDEN, !shown); }
}  // namespace

UIJournalWindow_c::UIJournalWindow_c(const char* layout) : UIPlayerUse_t(layout) {
  m_bFollowsActive = true;
  m_pNames = RequireWidget<FrameTextList_c>("names");
  m_pDescription = RequireWidget<FrameTextList_c>("description");
  m_pMarker = RequireWidget<FramePicture_c>("cur_quest");
  m_apTabHighlights[JOURNAL_TAB_OPEN] = RequireWidget<FramePicture_c>("btn_open_hl");
  m_apTabHighlights[JOURNAL_TAB_FINISHED] = RequireWidget<FramePicture_c>("btn_done_hl");
  m_apTabHighlights[JOURNAL_TAB_LOCAL] = RequireWidget<FramePicture_c>("btn_local_hl");
  // Both lists are wired the same way, so the table pairs each scroller with its list and object
  // names. It copies m_pNames and m_pDescription, which must be filled before it.
  struct {
    FrameListScroller_t* m_pScroller;
    FrameTextList_c* m_pList;
    const char *m_pszSlider, *m_pszUp, *m_pszUpHl, *m_pszDown, *m_pszDownHl;
  } const scrollers[] = {
      {&m_NamesScroller, m_pNames, "names_slider", "btn_names_up", "btn_names_up_hl", "btn_names_down",
       "btn_names_down_hl"},
      {&m_DescriptionScroller, m_pDescription, "desc_slider", "btn_desc_up", "btn_desc_up_hl", "btn_desc_down",
       "btn_desc_down_hl"},
  };
  for (const auto& s : scrollers) {
    s.m_pScroller->InitList();
    s.m_pScroller->SetSliderAndList(RequireWidget<FrameSlider_c>(s.m_pszSlider), s.m_pList);
    s.m_pScroller->SetUpButtons(FindObject(s.m_pszUp, true), FindObject(s.m_pszUpHl, true), nullptr);
    s.m_pScroller->SetDownButtons(FindObject(s.m_pszDown, true), FindObject(s.m_pszDownHl, true), nullptr);
  }
}

UIJournalWindow_c::~UIJournalWindow_c() {
  if (g_pJournalWindow == this) g_pJournalWindow = nullptr;
}

void UIJournalWindow_c::Present() {
  UIJournal_c* journal = Journal();
  if (!journal) return;
  m_pNames->Clear();
  for (const UIJournalLine_t& line : journal->m_Lines)
    m_pNames->AddLine(line.m_szText.Get(), line.m_iQuest, line.m_uColour);
  const int32_t row = RowOf(m_pNames, journal->m_iSelection);
  m_pNames->SetSelected(row, true);
  // Marks the row as dealt with; otherwise the next Update would take it for a new choice and call
  // Select for it.
  m_iSeen = row;
  m_pDescription->Clear();
  for (const String_T<1024>& line : journal->m_Description) m_pDescription->AddLine(line.Get(), 0, 0);
  m_pDescription->SetScrollFraction(0.0f);
  for (int32_t tab = 0; tab < JOURNAL_TABS; ++tab) SetShown(m_apTabHighlights[tab], tab == journal->m_iTab);
  m_iPresented = journal->m_iRebuilds;
}

bool UIJournalWindow_c::OnCommand(const char* name) {
  if (m_NamesScroller.OnListCommand(name) || m_DescriptionScroller.OnListCommand(name)) return true;
  UIJournal_c* journal = Journal();
  if (!journal) return false;
  static constexpr struct {
    const char* m_pszButton;
    int32_t m_iTab;
  } kTabs[] = {{"btn_open", JOURNAL_TAB_OPEN}, {"btn_done", JOURNAL_TAB_FINISHED}, {"btn_local", JOURNAL_TAB_LOCAL}};
  for (const auto& tab : kTabs)
    if (Is(name, tab.m_pszButton)) {
      if (!journal->SwitchTab(tab.m_iTab)) return false;
      Present();
      return true;
    }
  if (Is(name, "btn_close") || Is(name, "btn_cancel")) {
    if (g_pfnPlayScreenClosePanel) g_pfnPlayScreenClosePanel();
    return true;
  }
  if (Is(name, "names")) {
    // A click on empty space keeps the selection.
    if (m_pNames->GetSelected() < 0) m_pNames->SetSelected(RowOf(m_pNames, journal->m_iSelection), true);
    m_iSeen = m_pNames->GetSelected();
    return true;
  }
  return false;
}

void UIJournalWindow_c::Update(double dt) {
  UIPlayerUse_t::Update(dt);
  UIJournal_c* journal = Journal();
  if (!journal) return;
  // Comes before the row is read, as a rebuild can move the selected quest to another row or drop
  // it.
  if (journal->m_iRebuilds != m_iPresented) Present();
  m_NamesScroller.UpdateList();
  m_DescriptionScroller.UpdateList();

  // The marker stands beside the selected line while the line is in view.
  const int32_t row = m_pNames->GetSelected();
  const int32_t first = m_pNames->GetFirstVisible();
  // With first row 4 and 5 visible, rows 4 to 8 count as in view and row 9 does not.
  const bool inView = row >= 0 && row >= first && row < first + m_pNames->GetVisibleCount();
  SetShown(m_pMarker, inView);
  // Centres the marker on the line: a list at 100, a line top of 40, a line height of 20 and a
  // marker 12 high give 100 + 40 + 10 - 6 = 144.
  if (inView)
    m_pMarker->SetPosition(m_pMarker->m_fX0, m_pNames->m_fY0 + m_pNames->GetLineTop(row) +
                                                 m_pNames->GetLineHeight(row) / 2.0f - m_pMarker->m_fH / 2.0f);

  if (row == m_iSeen) return;
  if (row < 0) {
    m_pNames->SetSelected(RowOf(m_pNames, journal->m_iSelection), true);
  } else {
    journal->Select(m_pNames->GetLineValue(row));
    // Select does not raise m_iRebuilds, so Present will not run for it and the description is
    // refilled here.
    m_pDescription->Clear();
    for (const String_T<1024>& line : journal->m_Description) m_pDescription->AddLine(line.Get(), 0, 0);
    m_pDescription->SetScrollFraction(0.0f);
  }
  m_iSeen = m_pNames->GetSelected();
}

void UIJournalWindow_c::OnShow() {
  UIPlayerUse_t::OnShow();
  UIJournal_c* journal = Journal();
  if (!GetPlayer() || !journal) {
    Show(false, false);
    return;
  }
  // Holds when the window was shown without UIJournal_c::Show, which rebuilds and sets the flag
  // first; the lines may then be out of date.
  if (!journal->m_bShown) {
    journal->Rebuild();
    journal->m_bShown = true;
  }
  Present();
  UISetJournalChanged(false);
}

void UIJournalWindow_c::OnHide() {
  UIPlayerUse_t::OnHide();
  // When UIJournal_c::Hide is what hid the window, its flag is already down and this call returns
  // at once. When the window was hidden directly, this brings the journal into line.
  if (UIJournal_c* journal = Journal()) journal->Hide();
}

UIJournalWindow_c* GetJournalWindow() { return g_pJournalWindow; }

void JournalWindowCreate() {
  // Null first, so that GetJournalWindow reports no window when the layout is missing.
  g_pJournalWindow = nullptr;
  if (!FileExists(kLayout)) return;
  g_pJournalWindow = new UIJournalWindow_c(kLayout);
}
