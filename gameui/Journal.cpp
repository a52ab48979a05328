// Journal.cpp -- the journal window's tabs.
#include "gameui/Journal.h"

bool UIJournal_c::SwitchTab(int32_t tab) {
  if (tab == m_iTab || tab < 0 || tab >= JOURNAL_TABS) return false;
  m_aiTabSelection[m_iTab] = m_iSelection;
  m_iTab = tab;
  m_iSelection = m_aiTabSelection[tab];
  ++m_iRebuilds;
  return true;
}

void UIJournal_c::Show(bool toFront) {
  if (!m_bShown) ++m_iRebuilds;
  m_bShown = true;
  m_bInFront = toFront;
}

void UIJournal_c::Hide() {
  if (!m_bShown) return;
  m_aiTabSelection[m_iTab] = m_iSelection;
  m_bShown = false;
  m_bInFront = false;
}
