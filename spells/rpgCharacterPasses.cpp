// rpgCharacterPasses.cpp -- the modifier passes a server character's recompute asks of its spells
// through the spell links: attributes, characteristics, an equipped item's characteristics,
// movement, experience and weapon bonus;
// and the damage range of its selected attack that its statistics show.
#include "rpg/RpgSpellLinks.h"
#include "spells/CharacterPasses.h"

// Chooses which spell hooks run for one step of the recompute; results gather in args. False means
// a spell hook failed the pass, and what was gathered until then stays in args for the caller to
// judge. A missing character or args, or an unlisted pass, counts as success.
bool CharacterRecalcPass(rpgCharacter_c* character, RpgCharacterPass_t pass, RpgCharacterPassArgs_t* args) {
  if (!character || !args) return true;
  RpgCharacterPassArgs_t& a = *args;
  switch (pass) {
    case RPG_PASS_ATTRIBUTES: {
      // Both results are stored before they are combined, so the attached casts run even when the
      // passive spells fail. The item and weapon passes below stop at the first failure instead.
      const bool passive = PassiveSpellPass(character, kRpgSpellPassive, [&](rpgSpell_c* spell, float level) {
        return spell->PassiveAttributes(level, a.m_iTimeOfDay, a.m_piLevelAttributes, a.m_aiAdded);
      });
      const bool attached = AttachedCastPass(character, [&](rpgSpell_c* spell, rpgCast_c* cast) {
        return spell->AttachedAttributes(cast, a.m_piLevelAttributes, a.m_aiAdded);
      });
      return passive && attached;
    }
    case RPG_PASS_CHARACTERISTICS: {
      const bool passive = PassiveSpellPass(character, kRpgSpellPassive, [&](rpgSpell_c* spell, float level) {
        return spell->PassiveCharacteristics(level, a.m_iTimeOfDay, a.m_pfBase, a.m_pfFlat, a.m_piPercent);
      });
      const bool attached = AttachedCastPass(character, [&](rpgSpell_c* spell, rpgCast_c* cast) {
        return spell->AttachedCharacteristics(cast, a.m_pfBase, a.m_pfFlat, a.m_piPercent);
      });
      return passive && attached;
    }
    case RPG_PASS_MOVEMENT:
      // Only attached casts affect movement; passive spells are not asked.
      return AttachedCastPass(character, [&](rpgSpell_c* spell, rpgCast_c* cast) {
        return spell->AttachedMovement(cast, &a.m_fSpeedTerm);
      });
    case RPG_PASS_EXPERIENCE_BONUS:
      // Experience, like trade below, is the reverse: only passive spells are asked, with the time
      // of day.
      return PassiveSpellPass(character, kRpgSpellPassive, [&](rpgSpell_c* spell, float level) {
        return spell->PassiveExperienceBonus(level, a.m_iTimeOfDay, &a.m_iPercent);
      });
    case RPG_PASS_TRADE:
      return PassiveSpellPass(character, kRpgSpellPassive, [&](rpgSpell_c* spell, float level) {
        return spell->ModifyTrade(level, a.m_iTimeOfDay, &a.m_fTradeOwn, &a.m_fTradeOther);
      });
    case RPG_PASS_ITEM_CHARACTERISTICS: {
      // With no item there is nothing to change, which is a success and not a failure.
      if (!a.m_pItem) return true;
      if (!PassiveSpellPass(character, kRpgSpellPassive, [&](rpgSpell_c* spell, float level) {
            return spell->AddMasteryItem(level, a.m_iTimeOfDay, *a.m_pItem);
          }))
        return false;
      return AttachedCastPass(character, [&](rpgSpell_c* spell, rpgCast_c* cast) {
        return spell->AddAttachedItem(cast, *a.m_pItem);
      });
    }
    case RPG_PASS_WEAPON_BONUS: {
      // Walks the passive spells under a different filter than the other passes, so a spell must
      // carry that mark to be asked here.
      if (!PassiveSpellPass(character, kRpgSpellWeaponBonus, [&](rpgSpell_c* spell, float level) {
            return spell->PassiveWeaponBonus(level, a.m_pWeapon, &a.m_iBonus);
          }))
        return false;
      return AttachedCastPass(character, [&](rpgSpell_c* spell, rpgCast_c* cast) {
        return spell->AttachedWeaponBonus(cast, a.m_pWeapon, &a.m_iBonus);
      });
    }
  }
  return true;
}

// Works out the range for display by building a temporary cast that is never performed. No damage
// is rolled, so asking for it does not disturb the combat rolls here.
bool CharacterAttackDamageRange(rpgCharacter_c* character, int32_t timeOfDay, rpgDamageRecord_t* min,
                                rpgDamageRecord_t* max) {
  if (!character || character->m_aiSelectedAttack[0] == -1 || character->m_aiSelectedAttack[1] == -1)
    return false;
  rpgSpell_c* spell = ServerSpellGet(character->m_aiSelectedAttack[0], character->m_aiSelectedAttack[1]);
  if (!spell) return false;
  auto* cast = new rpgCast_c(character->m_pWorld, false);
  cast->Setup(timeOfDay, spell, character);
  rpgDamageRecord_t low, high;
  // Collected in local records, so min and max keep their old contents when the range cannot be
  // computed.
  const bool ranged = character->GetCastDamageRange(&low, &high, cast);
  // Released before the result is tested, so both ways out give the cast back.
  cast->Release();
  if (!ranged) return false;
  *min = low;
  *max = high;
  return true;
}
