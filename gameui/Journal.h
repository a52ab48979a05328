// Journal.h -- the journal window: the main hero's quests in three tabs (open, finished, and open
// quests that can be pursued on the current map), its current tab and the selection each tab
// keeps.
//
// The window lives with the play screen, which shows and hides it. Until its frames exist it
// keeps its tab, its selections and whether it is shown, and counts its rebuilds. Main thread
// only.
#pragma once
#include <cstdint>

enum UIJournalTab_t : int32_t {
  JOURNAL_TAB_OPEN = 0,
  JOURNAL_TAB_FINISHED = 1,  // completed and failed quests
  JOURNAL_TAB_LOCAL = 2,
  JOURNAL_TABS = 3,
};

class UIJournal_c {
 public:
  // False when the tab is the current one (or no tab); otherwise the current tab's selection is
  // remembered, the tab becomes current and the lists are rebuilt.
  bool SwitchTab(int32_t tab);
  // Shows the window, brought to the front or not, or hides it; the current tab's selection is
  // remembered on hiding.
  void Show(bool toFront);
  void Hide();

  int32_t m_iTab = JOURNAL_TAB_OPEN;
  int32_t m_aiTabSelection[JOURNAL_TABS] = {-1, -1, -1};
  int32_t m_iSelection = -1;  // the value of the selected line
  bool m_bShown = false;
  bool m_bInFront = false;
  int32_t m_iRebuilds = 0;
};
