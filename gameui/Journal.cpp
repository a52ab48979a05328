// Journal.cpp -- the journal window's tabs and lists.
#include "gameui/Journal.h"

#include <cstring>

#include "characters/NPC.h"
#include "characters/Party.h"
#include "core/ModuleQrnConfig.h"
#include "gameui/JournalWindow.h"
#include "gameui/ModuleUI.h"
#include "objects/PlaceTags.h"
#include "rpg/QuestTables.h"
#include "rpg/rpgCharacterInfo.h"

namespace {
// Builds the quest list and description lines that the journal shows. Rebuild reads the main
// hero's journal afresh, keeps the entries that belong to the current tab, settles the selection
// and lets ReadDescription split that quest's text. m_aiTabSelection holds a selection for each
// tab; SwitchTab saves the old one before it changes the tab, since Rebuild looks up the current
// tab's entry. Show and Hide also drive the window, whose own handlers call back into the journal.
constexpr int32_t kOpened = 1;
constexpr int32_t kCompleted = 2;
constexpr int32_t kFailed = 3;

bool IsListed(int32_t tab, int32_t state) {
  return tab == JOURNAL_TAB_FINISHED ? state == kCompleted || state == kFailed : state == kOpened;
}

uint32_t ColourOf(const QuestName_t* quest, int32_t state) {
  if (state == kFailed) return kJournalFailedColour;
  if (state == kCompleted) return quest->m_bMainQuest ? kJournalCompletedMainColour : kJournalCompletedColour;
  return quest->m_bMainQuest ? kJournalOpenMainColour : kJournalOpenColour;
}

// Some party member holds a mark of one of the quest's place tags that is set and lies on the
// current map.
bool IsLocal(const QuestName_t* quest) {
  const QuestMark_t* tags = QuestMarkFind(quest->m_szName.Get());
  if (!tags) return false;
  for (int32_t i = 0; i < PartyCount(); ++i) {
    const rpgCharacterInfo_c* rpg = dynamic_cast<const rpgCharacterInfo_c*>(PartyMember(i)->m_pRpgData);
    if (!rpg || !rpg->m_pMarks) continue;
    for (const PlaceMark_t* mark : rpg->m_pMarks->m_Places) {
      if (!mark->m_uColour) continue;
      for (const String_T<32>& tag : tags->m_PlaceTags) {
        D3DXVECTOR4 point;
        // The point is thrown away: the call only tells whether the current map has a place of
        // that tag.
        if (std::strcmp(tag.Get(), mark->m_szName) == 0 && PlaceTagGetRandom(mark->m_szName, &point))
          return true;
      }
    }
  }
  return false;
}

// The place of a line by its time, the latest first; a line of the same time goes where it meets
// its equal.
int32_t LatestFirstPlace(const GrowArray_T<UIJournalLine_t, 16>& lines, double time) {
  // Halves the range of lines sorted by falling time. With times 9, 7, 3 and a new time 5, the
  // middle 7 is later, so low becomes 2; then 3 is earlier, so high becomes 2, and the line goes
  // between 7 and 3.
  int32_t low = 0, high = lines.Count();
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    if (time == lines[middle].m_dTime) return middle;
    if (time > lines[middle].m_dTime)
      high = middle;
    else
      low = middle + 1;
  }
  return low;
}

// The journal of the main hero ("cl_character"), or null.
QuestJournal_c* HeroJournal() {
  NPC_c* hero = PartyFindByName(g_EngineSettings.m_szClCharacter);
  const rpgCharacterInfo_c* rpg = hero ? dynamic_cast<const rpgCharacterInfo_c*>(hero->m_pRpgData) : nullptr;
  return rpg ? rpg->m_pJournal.get() : nullptr;
}

void Insert(GrowArray_T<UIJournalLine_t, 16>* lines, int32_t place, const UIJournalLine_t& line) {
  // The push only makes room. The lines from place on then move up one, starting at the end so
  // that none is overwritten before it is copied.
  lines->Push(line);
  for (int32_t i = lines->Count() - 1; i > place; --i) (*lines)[i] = (*lines)[i - 1];
  (*lines)[place] = line;
}
}  // namespace

bool UIJournal_c::SwitchTab(int32_t tab) {
  if (tab == m_iTab || tab < 0 || tab >= JOURNAL_TABS) return false;
  m_aiTabSelection[m_iTab] = m_iSelection;
  m_iTab = tab;
  m_iSelection = m_aiTabSelection[tab];
  Rebuild();
  return true;
}

void UIJournal_c::Show(bool toFront) {
  if (!m_bShown) Rebuild();
  // Set before the window is shown: its OnShow rebuilds a journal that is not marked as shown,
  // which would repeat the work just done.
  m_bShown = true;
  m_bInFront = toFront;
  UIJournalWindow_c* window = GetJournalWindow();
  if (window && !window->IsVisible()) window->Show(true, toFront);
}

void UIJournal_c::Hide() {
  if (!m_bShown) return;
  m_aiTabSelection[m_iTab] = m_iSelection;
  // Cleared before the window hides, because its OnHide calls Hide again; that second call then
  // ends at the first test.
  m_bShown = false;
  m_bInFront = false;
  UIJournalWindow_c* window = GetJournalWindow();
  if (window && window->IsVisible()) window->Show(false, false);
}

void UIJournal_c::Select(int32_t quest) {
  m_iSelection = quest;
  m_aiTabSelection[m_iTab] = quest;
  ReadDescription();
}

void UIJournal_c::Rebuild() {
  ++m_iRebuilds;
  m_Lines.Empty();
  QuestJournal_c* journal = HeroJournal();
  if (journal)
    for (const QuestJournalEntry_t* entry : journal->m_Entries) {
      const QuestName_t* quest = QuestJournalEntryQuest(entry);
      if (!quest || !IsListed(m_iTab, entry->m_iState) || (m_iTab == JOURNAL_TAB_LOCAL && !IsLocal(quest)))
        continue;
      const UIJournalLine_t line = {quest->m_iIndex, ColourOf(quest, entry->m_iState), entry->m_dTime,
                                    quest->m_szText};
      Insert(&m_Lines,
             m_iTab == JOURNAL_TAB_FINISHED ? LatestFirstPlace(m_Lines, line.m_dTime) : m_Lines.Count(),
             line);
    }

  // The remembered line, else the first.
  const UIJournalLine_t* selected = m_Lines.Count() ? &m_Lines[0] : nullptr;
  // Falling back to the first line does not change m_aiTabSelection here; SwitchTab, Hide or
  // Select stores the selection later.
  for (const UIJournalLine_t& line : m_Lines)
    if (line.m_iQuest == m_aiTabSelection[m_iTab]) selected = &line;
  m_iSelection = selected ? selected->m_iQuest : -1;
  ReadDescription();
}

void UIJournal_c::ReadDescription() {
  m_Description.Empty();
  if (m_iSelection < 0) return;
  QuestJournal_c* journal = HeroJournal();
  const QuestName_t* quest = QuestNameFindByIndex(m_iSelection);
  // On the open and the local tab the navigator's arrow points at the selected quest.
  if (quest && m_iTab != JOURNAL_TAB_FINISHED) UITrackQuest(quest->m_iIndex);
  const int32_t index = quest && journal ? QuestJournalFind(quest->m_szName.Get(), journal) : -1;
  char text[kQuestJournalTextSize];
  QuestJournalDescText(index < 0 ? nullptr : journal->m_Entries[index], text);
  // Cuts the text in place at each newline and drops blank lines: "A", an empty line and "B" give
  // two entries.
  for (char *line = text, *end; *line || line == text; line = end + 1) {
    end = std::strchr(line, '\n');
    if (end) *end = 0;
    if (*line) m_Description.Push(String_T<1024>(line));
    if (!end) break;
  }
}
