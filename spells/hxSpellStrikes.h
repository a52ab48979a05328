// hxSpellStrikes.h -- the melee strikes on the client: the claws, smashes and weapon skills of the
// totems and the fighter, and the fighter's shield bash. Each shows itself as the area spells do
// (cast effects on the caster, touch effects on the target and on the living enemies around the
// caster); the server decides who is hit. What they add is the test of what the caster wears.
//
// Main thread only.
#pragma once
#include "spells/SpellInfoBear.h"
#include "spells/SpellInfoCat.h"
#include "spells/SpellInfoFighter.h"
#include "spells/SpellInfoWolf.h"
#include "spells/hxSpellAreas.h"

class NPC_c;

// The weapon test of a strike over the spell's required item classes, beasts let through.
bool StrikeWeaponFits(const hxSpell_c* spell, const NPC_c* caster);

// A strike needs a worn weapon that shares a class with the spell's required item classes, unless
// that mask is 0 or the caster is a beast; no caster may strike. The target is not looked at.
template <typename Info_t>
class hxSpell_Bash_c : public hxSpell_AreaTouchBase_c {
 public:
  explicit hxSpell_Bash_c(rpgSpellInfo_c* info) : hxSpell_AreaTouchBase_c(info) {}
  bool IsUsableOn(NPC_c* caster, NPC_c* target) const override { return StrikeWeaponFits(this, caster); }
};

// The shield bash needs a worn shield whose classes are AC_SHIELD alone, whatever the spell's
// required item classes.
class hxSpell_SkillFighter_BashAndKnockBack_c : public hxSpell_Bash_c<rpgSpellInfo_fighter_shield_bash_c> {
 public:
  explicit hxSpell_SkillFighter_BashAndKnockBack_c(rpgSpellInfo_c* info) : hxSpell_Bash_c(info) {}
  bool IsUsableOn(NPC_c* caster, NPC_c* target) const override;
};
