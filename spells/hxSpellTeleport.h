// hxSpellTeleport.h -- the teleport skill on the client: the caster moves at once to the point its
// cast names, a little above it.
//
// Main thread only.
#pragma once
#include "spells/SpellInfoSkill.h"
#include "spells/hxSpell.h"

class hxSpell_Skill_Teleport_c : public hxSpell_c {
 public:
  explicit hxSpell_Skill_Teleport_c(rpgSpellInfo_c* info) : hxSpell_c(info) {}
  // The cast and touch effects, then the caster teleports unforced to the point raised by 0.2:
  // only a living caster that may move goes (a stop holds it). A cast without a caster moves
  // nobody.
  void Apply(hxCast_c* cast, NPC_c* target, const D3DXVECTOR4& point) override;

  static constexpr float kLift = 0.2f;
};
