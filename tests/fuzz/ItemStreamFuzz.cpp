// ItemStreamFuzz.cpp -- fuzz target: items' role-playing data read in their saved form over the
// fixture item tables, damage refused.
//
// Whatever is read, an item's record is null or a record of the tables (a name the tables lack
// leaves none), its name reads, its count spends within its bounds, and it is freed once.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/Serializer.h"
#include "rpg/rpgItemInfo.h"
#include "rpg/rpgItemTable.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/fuzz/FuzzStreamRead.h"
#include "tools/ItemStreamFiles.h"

namespace {
void Walk(rpgItemInfo_c* item) {
  if (item->m_pClass && ItemTableFind(item->m_pClass->m_szName.Get()) != item->m_pClass) std::abort();
  (void)item->GetReplicateName();
  const int32_t count = item->m_iCount;
  if (item->SpendCount(count + 1)) std::abort();
  if (!item->SpendCount(count) || item->m_iCount != 0) std::abort();
  (void)item->WasItemChanged();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool installed = false;
  if (!installed) {
    FuzzStreamReadInstall();
    ItemStreamFixtureTables();
    installed = true;
  }
  auto* file = new FuzzInputFile_c("fuzz.items", data, size);
  auto* items = new std::vector<rpgItemInfo_c*>;
  bool read = false;
  // A read cut short by a fatal error keeps what it made (noted, not leaks) and its table.
  const bool whole = FuzzStreamReadCaught([&] { read = ItemStreamRead(file, items); });
  delete file;
  if (!whole) {
    SerializerReset();
    delete items;
    return 0;
  }
  if (read)
    for (rpgItemInfo_c* item : *items) Walk(item);
  for (rpgItemInfo_c* item : *items) delete item;
  delete items;
  return 0;
}
