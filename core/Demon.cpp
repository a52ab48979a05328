// Demon.cpp -- stepping, firing and ending timed scripts.
#include "core/Demon.h"

Demon_c::~Demon_c() {
  if (m_pManager) m_pManager->Unlink(this);
}

DemonManager_c::~DemonManager_c() {
  m_bUpdating = false;
  Clear();
}

void DemonManager_c::Add(Demon_c* demon) {
  if (!demon || demon->m_pManager) return;
  demon->m_pManager = this;
  demon->m_pPrev = nullptr;
  demon->m_pNext = m_pHead;
  if (m_pHead) m_pHead->m_pPrev = demon;
  m_pHead = demon;
}

void DemonManager_c::Unlink(Demon_c* demon) {
  if (demon->m_pManager != this) return;
  if (m_pWalkNext == demon) m_pWalkNext = demon->m_pNext;
  if (demon->m_pPrev)
    demon->m_pPrev->m_pNext = demon->m_pNext;
  else
    m_pHead = demon->m_pNext;
  if (demon->m_pNext) demon->m_pNext->m_pPrev = demon->m_pPrev;
  demon->m_pNext = nullptr;
  demon->m_pPrev = nullptr;
  demon->m_pManager = nullptr;
}

void DemonManager_c::Update(double seconds, ScriptSystem_c* system) {
  if (m_bUpdating) return;  // a demon's script does not step the demons again
  m_bUpdating = true;
  for (Demon_c* demon = m_pHead; demon; demon = m_pWalkNext) {
    m_pWalkNext = demon->m_pNext;
    if (demon->m_bEnded) continue;
    demon->m_dTimeLeft -= seconds < demon->m_dTimeLeft ? seconds : demon->m_dTimeLeft;
    if (demon->m_dTimeLeft > 0.0) continue;
    demon->m_dTimeLeft = demon->m_dPeriod;
    // A count already at 0 (from a save, or set by the game) ends the demon after this firing.
    if (demon->m_uCount != Demon_c::kForever && demon->m_uCount > 0) --demon->m_uCount;
    bool keep = demon->Fire(system);
    if (!keep || demon->m_uCount == 0) demon->m_bEnded = true;
  }
  m_pWalkNext = nullptr;
  m_bUpdating = false;
  DeleteEnded();
}

void DemonManager_c::Clear() {
  for (Demon_c* demon = m_pHead; demon; demon = demon->m_pNext) demon->m_bEnded = true;
  if (!m_bUpdating) DeleteEnded();
}

void DemonManager_c::DeleteEnded() {
  for (Demon_c* demon = m_pHead; demon;) {
    Demon_c* next = demon->m_pNext;
    if (demon->m_bEnded) {
      Unlink(demon);
      delete demon;
      next = m_pHead;  // a destructor may have changed the list: start again
    }
    demon = next;
  }
}

int DemonManager_c::GetCount() const {
  int count = 0;
  for (Demon_c* demon = m_pHead; demon; demon = demon->m_pNext) ++count;
  return count;
}
