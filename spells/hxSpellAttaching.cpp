// hxSpellAttaching.cpp -- the client's attaching, stunning, transforming, healing and raising
// spell types.
#include "spells/hxSpellAttaching.h"

#include "characters/NPC.h"
#include "rpg/rpgCharacterInfo.h"
#include "spells/SpellInfoTransformation.h"
#include "spells/hxAttachedCast.h"

namespace {
const rpgCharacterInfo_c* RpgOf(NPC_c* character) {
  return character ? dynamic_cast<const rpgCharacterInfo_c*>(character->m_pRpgData) : nullptr;
}

bool Wounded(NPC_c* target) {
  const rpgCharacterInfo_c* rpg = RpgOf(target);
  return rpg && rpg->GetMaxHealth() > rpg->GetHealth();
}
}  // namespace

hxAttachedCast_c* hxSpell_CastEffectsOnly_c::Touched(hxAttachedCast_c* effect, hxCast_c* cast,
                                                     NPC_c* character) {
  PlayTouchEffects(cast, character);
  return effect;
}

hxAttachedCast_c* hxSpell_HoldBase_c::CreateAttachedCast(hxCast_c* cast, NPC_c* character) {
  return Touched(new hxAC_Hold_c(cast, character), cast, character);
}

hxAttachedCast_c* hxSpell_NoActionBase_c::CreateAttachedCast(hxCast_c* cast, NPC_c* character) {
  // The effect raises the cast block as it is made (a read one too) and lowers it as it ends.
  return Touched(new hxAC_CastsBlock_c(cast, character), cast, character);
}

hxAttachedCast_c* hxSpell_Earth_Entangle_c::CreateAttachedCast(hxCast_c* cast, NPC_c* character) {
  // The effect stops the character as it is made and lets it go as it ends.
  return Touched(new hxAC_Stop_c(cast, character), cast, character);
}

hxAttachedCast_c* hxSpell_StunBase_c::CreateAttachedCast(hxCast_c* cast, NPC_c* character) {
  hxAttachedCast_c* effect =
      m_bKnockdown ? new hxAC_Knockdown_c(cast, character) : new hxAC_Stun_c(cast, character);
  if (character) character->RequestHitReaction(false);
  return effect;
}

hxAttachedCast_c* hxSpell_TransmutateBase_c::CreateAttachedCast(hxCast_c* cast, NPC_c*) {
  const auto* form = dynamic_cast<const rpgSpellInfoTransformation_c*>(m_pInfo);
  return new hxAC_Transmutate_c(cast, form ? form->m_szFormName.Get() : "");
}

bool hxSpell_SkillCat_Heal_c::IsUsableOn(NPC_c*, NPC_c* target) const { return Wounded(target); }

bool hxSpell_EvaHealBase_c::IsUsableOn(NPC_c*, NPC_c* target) const {
  return Wounded(target) || (target && target->CarriesCast(kPoisonSpellPage << 16 | kPoisonSpellIndex));
}

bool hxSpell_Tel_Resurect_c::IsUsableOn(NPC_c* caster, NPC_c* target) const {
  const rpgCharacterInfo_c* rpg = RpgOf(target);
  if (!rpg) return false;
  const rpgCharacterInfo_c* casterRpg = RpgOf(caster);
  if (target != caster && casterRpg && RpgIsEnemy(rpg, casterRpg)) return false;
  return !(rpg->GetHealth() > 0.0f);
}
