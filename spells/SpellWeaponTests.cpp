// SpellWeaponTests.cpp -- the weapon and shield tests of the strikes and shots.
#include "spells/SpellWeaponTests.h"

#include "characters/NPC.h"
#include "objects/hxItem.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgVocabulary.h"

namespace {
constexpr int32_t kWeaponSlot = 1;             // EQUIP_SLOT_WEAPON
constexpr int32_t kShieldSlot = 2;             // EQUIP_SLOT_SHIELD
constexpr uint32_t kShieldClass = 0x20000000;  // AC_SHIELD

// The character's row of "characters.csv": the one its role-playing data keeps, else the one its
// create message named.
bool IsBeast(const NPC_c* character) {
  const auto* rules = dynamic_cast<const rpgCharacterInfo_c*>(character->m_pRpgData);
  const RpgCharacterRecord_t* record = rules && rules->m_pCharacterRecord
                                           ? rules->m_pCharacterRecord
                                           : RpgCharacterRecordAt(character->m_iRecord);
  return record && record->m_iStrategy == RPG_STRATEGY_BEAST;
}
}  // namespace

bool CharacterWornItem(const NPC_c* character, int32_t slot, const hxItem_c** item) {
  if (item) *item = nullptr;
  if (!character) return false;
  for (const CharacterInventoryEntry_t& entry : character->m_aInventory) {
    // -1 is "not worn", whose bits would read as every slot.
    if (!entry.m_pItem || entry.m_iValue < 0 || !(entry.m_iValue & slot)) continue;
    if (item) *item = dynamic_cast<const hxItem_c*>(entry.m_pItem);
    return true;
  }
  return false;
}

uint32_t CharacterWornClasses(const NPC_c* character, int32_t slot) {
  const hxItem_c* item = nullptr;
  if (!CharacterWornItem(character, slot, &item) || !item || !item->m_pClass) return 0;
  return item->m_pClass->m_uClass;
}

bool CasterWeaponFits(const NPC_c* caster, uint32_t requiredClasses, bool beastsPass) {
  if (!caster) return false;
  if (beastsPass && IsBeast(caster)) return true;
  if (requiredClasses == 0) return true;
  return (CharacterWornClasses(caster, kWeaponSlot) & requiredClasses) != 0;
}

bool CasterHoldsShield(const NPC_c* caster) {
  return caster && CharacterWornClasses(caster, kShieldSlot) == kShieldClass;
}
