// TimeTracker.h -- a delay queue of data records: each entry waits its delay and then runs the
// record's action once.
//
// Entries stay in the order they were added. A record type gives `Fire()` (its action), and may
// give `Retain()` and `Release()`, run as an entry is added and as it is freed (fired, cleared or
// finished), so a record can hold a reference for as long as it waits. An action may add entries
// or clear the tracker while an update walks it: entries added during an update wait for the next
// one, and a clear ends the walk. Main thread only.
#pragma once
#include <cstdint>

// The record base for data that holds nothing.
struct TimeTrackerData_s {
  void Retain() {}
  void Release() {}
};

template <typename T>
class TimeTracker_T {
 public:
  struct Entry_s {
    double m_dDelay;
    T m_Data;
    uint8_t m_bRunWhilePaused;
    Entry_s* m_pNext;
    Entry_s* m_pPrev;
    uint32_t m_uSerial;  // the order of adding: an update leaves entries added during it
  };

  TimeTracker_T() = default;
  TimeTracker_T(const TimeTracker_T&) = delete;
  TimeTracker_T& operator=(const TimeTracker_T&) = delete;
  virtual ~TimeTracker_T() { TimeTracker_T::Clear(); }

  // Appends an entry at the tail.
  virtual void Add(const T& data, double delay, bool runWhilePaused) {
    auto* entry = new Entry_s{delay,   data,    static_cast<uint8_t>(runWhilePaused ? 1 : 0),
                              nullptr, m_pTail, m_uNextSerial++};
    entry->m_Data.Retain();
    if (m_pTail)
      m_pTail->m_pNext = entry;
    else
      m_pHead = entry;
    m_pTail = entry;
  }

  // Each entry in order: unless paused and it does not run while paused, its delay drops by dt;
  // at 0 or less it leaves the list, its action runs and it is freed.
  virtual void Update(double dt, bool paused) {
    // The entries of the walk have serials from the head's up to the next one's (counted from
    // the head's, so the order holds across the counter's wrap).
    const uint32_t end = m_uNextSerial;
    const uint32_t first = m_pHead ? m_pHead->m_uSerial : end;
    const uint32_t clears = m_uClears;
    for (Entry_s* entry = m_pHead; entry;) {
      Entry_s* next = entry->m_pNext;
      if (entry->m_uSerial - first >= end - first) break;
      if (paused && !entry->m_bRunWhilePaused) {
        entry = next;
        continue;
      }
      entry->m_dDelay -= dt;
      if (entry->m_dDelay > 0.0) {
        entry = next;
        continue;
      }
      Unlink(entry);
      entry->m_Data.Fire();
      entry->m_Data.Release();
      delete entry;
      // The action cleared the list: what the walk held is gone.
      if (m_uClears != clears) return;
      entry = next;
    }
  }

  // Frees every entry without its action.
  virtual void Clear() {
    ++m_uClears;
    Entry_s* entry = m_pHead;
    m_pHead = m_pTail = nullptr;
    FreeChain(entry);
  }

  // Runs every entry's action in list order, then clears. Entries the actions add are cleared
  // with the rest, unrun.
  virtual void Finish() {
    Entry_s* entry = m_pHead;
    m_pHead = m_pTail = nullptr;
    ++m_uClears;
    while (entry) {
      Entry_s* next = entry->m_pNext;
      entry->m_Data.Fire();
      entry->m_Data.Release();
      delete entry;
      entry = next;
    }
    Clear();
  }

  virtual bool IsEmpty() const { return m_pHead == nullptr; }

  int32_t Count() const {
    int32_t count = 0;
    for (const Entry_s* entry = m_pHead; entry; entry = entry->m_pNext) ++count;
    return count;
  }
  const Entry_s* Head() const { return m_pHead; }

 private:
  void Unlink(Entry_s* entry) {
    (entry->m_pPrev ? entry->m_pPrev->m_pNext : m_pHead) = entry->m_pNext;
    (entry->m_pNext ? entry->m_pNext->m_pPrev : m_pTail) = entry->m_pPrev;
    entry->m_pNext = entry->m_pPrev = nullptr;
  }

  static void FreeChain(Entry_s* entry) {
    while (entry) {
      Entry_s* next = entry->m_pNext;
      entry->m_Data.Release();
      delete entry;
      entry = next;
    }
  }

  Entry_s* m_pHead = nullptr;
  Entry_s* m_pTail = nullptr;
  uint32_t m_uNextSerial = 0;
  uint32_t m_uClears = 0;
};
