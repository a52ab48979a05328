// rpgCharacterItemPasses.cpp -- the equipped items' part of a character's modifier passes and the
// inventory's weight.
#include "rpg/rpgCharacterItemPasses.h"

#include <cmath>

#include "rpg/RpgSpellLinks.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgServerItem.h"
#include "rpg/rpgVocabulary.h"

namespace {
// The one filter the three equipment passes share: null for an empty slot, an item not worn or one
// that does not count. A record it returns is never null inside, since RpgEquippedItemCounts
// refuses an item without one. The slot is not range-checked here; the callers' loops keep it
// below kInventorySlots.
const rpgItemClass_t* EquippedRecord(const rpgCharacterItems_c* items, int32_t slot) {
  const rpgServerItem_c* item = items->m_apInventory[slot];
  if (!item || !items->m_auEquipBits[slot] || !RpgEquippedItemCounts(items, item)) return nullptr;
  return item->m_pClass;
}
}  // namespace

bool RpgEquippedItemCounts(const rpgCharacterItems_c* items, const rpgServerItem_c* item) {
  if (!item || !item->m_pClass) return false;
  // The whole slot mask is compared, so an item that also fits another slot counts without a look
  // at the weapon.
  if (ItemEquipSlots(item->m_pClass) != kRpgEquipAmmunition) return true;
  const rpgServerItem_c* weapon = items ? items->FindItemWithEquipBit(kRpgEquipWeapon) : nullptr;
  // The test against 0 keeps a weapon that names no ammunition from matching ammunition whose own
  // class is 0.
  return weapon && weapon->m_pClass && weapon->m_pClass->m_uAmmunitionClass != 0 &&
         weapon->m_pClass->m_uAmmunitionClass == item->m_pClass->m_uClass;
}

void RpgEquippedItemsAddAttributes(const rpgCharacterItems_c* items, const int32_t*, int32_t* added) {
  if (!items) return;
  for (int32_t slot = 0; slot < kInventorySlots; ++slot)
    if (const rpgItemClass_t* record = EquippedRecord(items, slot))
      for (int32_t stat = 0; stat < kRpgBaseStats; ++stat) added[stat] += record->m_aiStatBonus[stat];
}

void RpgEquippedItemsAddCharacteristics(rpgCharacter_c* wearer, int32_t timeOfDay, float* flat,
                                        int32_t* percent) {
  if (!wearer) return;
  for (int32_t slot = 0; slot < kInventorySlots; ++slot) {
    const rpgItemClass_t* record = EquippedRecord(wearer, slot);
    if (!record) continue;
    // A fresh copy for each item: the pass may change these values, while the record is only read.
    rpgItemCharacteristics_t set;
    set.m_uItemClass = record->m_uClass;
    for (int32_t i = 0; i < kRpgCharacteristics; ++i) set.m_afValues[i] = record->m_afCharacteristicBonus[i];
    RpgCharacterPassArgs_t pass;
    pass.m_iTimeOfDay = timeOfDay;
    pass.m_pItem = &set;
    if (!g_RpgSpellLinks.m_pfnCharacterPass(wearer, RPG_PASS_ITEM_CHARACTERISTICS, &pass)) continue;
    for (int32_t i = 0; i < kRpgCharacteristics; ++i) {
      const float base = record->m_afCharacteristicBonus[i];
      // The per cent is taken of the record's value, not of the adjusted one: a bonus of 20 that
      // the pass raised to 25, with 10 in m_aiFirst, gives 25 + 20 x 10 / 100 = 27.
      const float value = set.m_afValues[i] + base * static_cast<float>(set.m_aiFirst[i]) / 100.0f;
      // A hook's value that is no number would spoil the character's characteristic for good.
      if (std::isfinite(value)) flat[i] += value;
      // Joins the sum even when the flat value above was refused.
      percent[i] += set.m_aiSecond[i];
    }
  }
}

void RpgEquippedItemsAddAttackDamage(const rpgCharacterItems_c* items, rpgDamageRecord_t* min,
                                     rpgDamageRecord_t* max) {
  if (!items || !min || !max) return;
  for (int32_t slot = 0; slot < kInventorySlots; ++slot) {
    const rpgItemClass_t* record = EquippedRecord(items, slot);
    if (!record) continue;
    for (int32_t i = 0; i < record->m_iDamageTypes && i < 7; ++i) {
      const int32_t channel = record->m_aDamageTypes[i].m_iStat;
      // The channel indexes m_aChannels, so an entry outside it is skipped and the item's other
      // entries still count.
      if (channel < 0 || channel >= kRpgDamageTypes) continue;
      const float value = static_cast<float>(record->m_aDamageTypes[i].m_iValue);
      // Equal additions keep the spread: 5 to 9 with an entry of 3 becomes 8 to 12.
      min->m_aChannels[channel].m_fValue += value;
      max->m_aChannels[channel].m_fValue += value;
    }
  }
}

float RpgInventoryWeight(const rpgCharacterItems_c& items) {
  float weight = 0.0f;
  for (const rpgServerItem_c* item : items.m_apInventory) {
    if (!item || !item->m_pClass) continue;
    // A stack of 40 at weight 0.5 adds 20; an item that does not stack weighs once, whatever its
    // m_iCount.
    const float count = item->m_pClass->m_bStackable ? static_cast<float>(item->m_iCount) : 1.0f;
    weight += item->m_pClass->m_fWeight * count;
  }
  return weight;
}
