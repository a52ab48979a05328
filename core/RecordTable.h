// RecordTable.h -- a string-keyed table of 4096 slots that owns its records and keeps every record
// it ever handed out alive until it shuts down.
//
// The rules tables are read at start and read again when their file is reported changed; callers
// keep pointers to records across such a reload (a portal entry of the current map, a journal
// entry). So a reload does not free the records it replaces: Retire moves them to a list that
// only Free empties, at the table's shutdown. A record whose key is present already, or that
// finds the table full, is freed at once (the first row of a key wins). Records come from
// MemAlloc; a table with extra blocks per record gives Free and Insert the function that releases
// them. Main thread only.
#pragma once
#include "core/HashTable.h"
#include "core/Memory.h"
#include "core/PointerArray.h"
#include "core/Report.h"

template <typename Record_t>
class RecordTable_T {
 public:
  using Hash_t = StringHash_T<4096, Record_t, NameSlots_e::NAME_HASH>;
  using Entry_t = typename Hash_t::Entry_t;
  using Release_t = void (*)(Record_t* record);

  constexpr RecordTable_T() = default;
  RecordTable_T(const RecordTable_T&) = delete;
  RecordTable_T& operator=(const RecordTable_T&) = delete;
  ~RecordTable_T() { Free(); }

  // A fresh record from MemAlloc, zero-filled.
  static Record_t* Make() {
    auto* record = static_cast<Record_t*>(MemAlloc(sizeof(Record_t)));
    std::memset(static_cast<void*>(record), 0, sizeof(Record_t));
    return record;
  }

  // Files the record under the key, which lives inside the record. False, the record released,
  // when the key is present (quietly: the first row wins) or the table is full (with a warning
  // naming the table).
  bool Insert(Record_t* record, const char* key, const char* tableName, Release_t release = nullptr) {
    const int result = m_Hash.Insert(record, key);
    if (result == HASH_INSERTED) return true;
    if (result == HASH_TABLE_FULL) Warning("%s: the table is full, row \"%s\" dropped", tableName, key);
    Destroy(record, release ? release : m_Release);
    return false;
  }

  Record_t* Find(const char* key) { return key ? m_Hash.Get(key) : nullptr; }

  // The used slots in ascending order: the first for null, then the one after the record's slot.
  Record_t* Next(const Record_t* previous, const char* previousKey) {
    Entry_t* entry = nullptr;
    if (previous) {
      entry = m_Hash.Find(previousKey);
      if (!entry || entry->m_pValue != previous) return nullptr;
      entry = m_Hash.Next(entry);
    } else {
      entry = m_Hash.First();
    }
    return entry ? entry->m_pValue : nullptr;
  }

  Entry_t* FirstEntry() { return m_Hash.First(); }
  Entry_t* NextEntry(Entry_t* entry) { return m_Hash.Next(entry); }

  // Empties the slots for a reload; the records stay alive on the retired list.
  void Retire() {
    for (Entry_t* entry = m_Hash.First(); entry; entry = m_Hash.Next(entry)) m_Retired.Push(entry->m_pValue);
    m_Hash.Clear();
  }

  // Frees every record, the retired ones too, and empties the table.
  void Free(Release_t release = nullptr) {
    if (release) m_Release = release;
    for (Entry_t* entry = m_Hash.First(); entry; entry = m_Hash.Next(entry))
      Destroy(entry->m_pValue, m_Release);
    m_Hash.Clear();
    for (Record_t* record : m_Retired) Destroy(record, m_Release);
    m_Retired.Free();
  }

  // The releaser Free uses for records freed later (the table's extra blocks).
  void SetRelease(Release_t release) { m_Release = release; }
  int RetiredCount() const { return m_Retired.Count(); }

 private:
  static void Destroy(Record_t* record, Release_t release) {
    if (!record) return;
    if (release) release(record);
    MemFree(record);
  }

  Hash_t m_Hash;
  GrowArray_T<Record_t*, 16> m_Retired;
  Release_t m_Release = nullptr;
};
