// rpgCharacterItemPasses.cpp -- the equipped items' part of a character's modifier passes and the
// inventory's weight.
#include "rpg/rpgCharacterItemPasses.h"

#include "rpg/rpgServerItem.h"
#include "rpg/rpgVocabulary.h"

namespace {
const rpgItemClass_t* EquippedRecord(const rpgCharacterItems_c* items, int32_t slot) {
  const rpgServerItem_c* item = items->m_apInventory[slot];
  return item && items->m_auEquipBits[slot] ? item->m_pClass : nullptr;
}
}  // namespace

void RpgEquippedItemsAddAttributes(const rpgCharacterItems_c* items, const int32_t*, int32_t* added) {
  if (!items) return;
  for (int32_t slot = 0; slot < kInventorySlots; ++slot)
    if (const rpgItemClass_t* record = EquippedRecord(items, slot))
      for (int32_t stat = 0; stat < kRpgBaseStats; ++stat) added[stat] += record->m_aiStatBonus[stat];
}

void RpgEquippedItemsAddCharacteristics(const rpgCharacterItems_c* items, const float*, float* flat,
                                        int32_t*) {
  if (!items) return;
  for (int32_t slot = 0; slot < kInventorySlots; ++slot)
    if (const rpgItemClass_t* record = EquippedRecord(items, slot))
      for (int32_t i = 0; i < kRpgCharacteristics; ++i) flat[i] += record->m_afCharacteristicBonus[i];
}

float RpgInventoryWeight(const rpgCharacterItems_c& items) {
  float weight = 0.0f;
  for (const rpgServerItem_c* item : items.m_apInventory) {
    if (!item || !item->m_pClass) continue;
    const float count = item->m_pClass->m_bStackable ? static_cast<float>(item->m_iCount) : 1.0f;
    weight += item->m_pClass->m_fWeight * count;
  }
  return weight;
}
