// ItemStreamFuzz.cpp -- fuzz target: items' role-playing data and a server character's saved
// inventory block read in their saved form over the fixture item tables, damage refused.
//
// Whatever is read, an item's record is null or a record of the tables (a name the tables lack
// leaves none), its name reads, its count spends within its bounds, and it is freed once. An
// inventory read whole holds distinct items in contiguous slots, a slot not worn has no place, and
// the weapon kind is the worn weapon's; a read that fails leaves the inventory empty as it was.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/Serializer.h"
#include "rpg/rpgItemInfo.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgServerItem.h"
#include "rpg/rpgVocabulary.h"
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

void WalkInventory(const rpgCharacterItems_c& inventory) {
  const int32_t count = inventory.GetCount();
  for (int32_t slot = 0; slot < kInventorySlots; ++slot) {
    rpgServerItem_c* item = inventory.m_apInventory[slot];
    if ((slot < count) != (item != nullptr)) std::abort();
    if (!item) continue;
    if (!inventory.m_auEquipBits[slot] && inventory.m_aiPlace[slot] != -1) std::abort();
    for (int32_t other = 0; other < slot; ++other)
      if (inventory.m_apInventory[other] == item) std::abort();
    Walk(item);
  }
  const rpgServerItem_c* weapon = inventory.FindItemWithEquipBit(kRpgEquipWeapon);
  const uint32_t weaponClass = weapon && weapon->m_pClass ? weapon->m_pClass->m_uClass : 0;
  if (inventory.m_iWeaponKind != WeaponKindFromItemClass(weaponClass)) std::abort();
  (void)inventory.HasAmmunition();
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
  auto* inventory = new rpgCharacterItems_c;
  bool read = false;
  // A read cut short by a fatal error keeps what it made (noted, not leaks) and its table.
  const bool whole = FuzzStreamReadCaught([&] { read = ItemStreamRead(file, items, inventory); });
  delete file;
  if (!whole) {
    SerializerReset();
    delete items;
    delete inventory;
    return 0;
  }
  if (read) {
    for (rpgItemInfo_c* item : *items) Walk(item);
    WalkInventory(*inventory);
  } else if (inventory->GetCount() != 0) {
    std::abort();  // a failed read leaves the old (empty) inventory
  }
  for (rpgItemInfo_c* item : *items) delete item;
  delete items;
  // The inventory's items are the rules' until this release.
  ServerItemsRelease(nullptr);
  delete inventory;
  return 0;
}
