// PortalTableFuzz.cpp -- fuzz target: any "portals.csv" read into the portal table.
//
// Every record the table keeps has a lower-case name within its buffer and is found again by
// that name and by its id; the table's walk meets each record once.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/FileTable.h"
#include "characters/PortalTable.h"
#include "tests/fuzz/FuzzInputFile.h"

namespace {
FuzzMediaFile_c* Input() {
  static FuzzMediaFile_c file("portals.csv");
  static const bool inserted = FileHashInsert(&file);
  if (!inserted) std::abort();
  return &file;
}

void CheckName(const char* text, size_t capacity) {
  const void* end = std::memchr(text, 0, capacity);
  if (!end) std::abort();
  for (const char* c = text; c != end; ++c)
    if (std::isupper(static_cast<unsigned char>(*c))) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > UINT32_MAX) return 0;
  Input()->Set(data, size);
  PortalTableLoad("portals.csv");
  int32_t walked = 0;
  for (const PortalRecord_t* record = PortalInfoNext(nullptr); record; record = PortalInfoNext(record)) {
    CheckName(record->m_szName, sizeof(record->m_szName));
    CheckName(record->m_szPortalName, sizeof(record->m_szPortalName));
    CheckName(record->m_szMapName, sizeof(record->m_szMapName));
    if (PortalInfoFind(record->m_szName) != record || PortalInfoFindById(record->m_iIndex) != record)
      std::abort();
    if (++walked > 4096) std::abort();
  }
  PortalTableFree();
  return 0;
}
