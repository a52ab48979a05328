// Journal.h -- the journal window: the main hero's quests in three tabs (open, finished, and open
// quests that can be pursued on the current map), its current tab and the selection each tab
// keeps, and the selected quest's description lines.
//
// The window lives with the play screen, which shows and hides it; it keeps its lines, tab,
// selections and whether it is shown, counts its rebuilds, and shows and hides the journal's
// frames (JournalWindow.h) where the media have them. The lists
// come from the journal of the party member "cl_character" names; an entry whose quest no row of
// "quest_names.csv" has any more is not listed. Main thread only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"
#include "core/String.h"

enum UIJournalTab_t : int32_t {
  JOURNAL_TAB_OPEN = 0,
  JOURNAL_TAB_FINISHED = 1,  // completed and failed quests
  JOURNAL_TAB_LOCAL = 2,
  JOURNAL_TABS = 3,
};

// The colours of a quest's line by its state.
constexpr uint32_t kJournalOpenMainColour = 0xFF7D190Au;
constexpr uint32_t kJournalOpenColour = 0xFF000000u;
constexpr uint32_t kJournalCompletedMainColour = 0xFF78463Cu;
constexpr uint32_t kJournalCompletedColour = 0xFF414141u;
constexpr uint32_t kJournalFailedColour = 0xFF967D6Eu;

// A line of the quest list: the quest's display text, its colour and its index as the line's value.
struct UIJournalLine_t {
  int32_t m_iQuest;
  uint32_t m_uColour;
  double m_dTime;
  String_T<128> m_szText;
};

class UIJournal_c {
 public:
  // False when the tab is the current one (or no tab); otherwise the current tab's selection is
  // remembered, the tab becomes current and the lists are rebuilt.
  bool SwitchTab(int32_t tab);
  // Shows the window, brought to the front or not, or hides it; the current tab's selection is
  // remembered on hiding. Showing a hidden window rebuilds its lists.
  void Show(bool toFront);
  void Hide();
  // The lists again: the current tab's quests (the finished ones latest first), the remembered
  // selection or else the first line, and the selected quest's description lines.
  void Rebuild();
  // The quest of that index becomes the selection, remembered for the tab, and its description
  // is read again.
  void Select(int32_t quest);

  int32_t m_iTab = JOURNAL_TAB_OPEN;
  int32_t m_aiTabSelection[JOURNAL_TABS] = {-1, -1, -1};
  int32_t m_iSelection = -1;  // the value of the selected line
  bool m_bShown = false;
  bool m_bInFront = false;
  int32_t m_iRebuilds = 0;
  GrowArray_T<UIJournalLine_t, 16> m_Lines;
  GrowArray_T<String_T<1024>, 8> m_Description;  // the selected quest's text, a line each

 private:
  void ReadDescription();
};
