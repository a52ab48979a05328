// hxSpellTeleport.cpp -- the teleport skill's Apply.
#include "spells/hxSpellTeleport.h"

#include <cmath>

#include "characters/NPC.h"
#include "spells/hxCast.h"

void hxSpell_Skill_Teleport_c::Apply(hxCast_c* cast, NPC_c* target, const D3DXVECTOR4& point) {
  PlayCastEffects(cast);
  PlayTouchEffects(cast, target);
  NPC_c* caster = cast ? cast->m_pCaster : nullptr;
  // The plain character moves at once whatever holds it, so the checks of an unforced teleport are
  // made here for every kind.
  if (!caster || !(caster->GetHealth() > 0.0f) || !caster->CanMove(true)) return;
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return;
  caster->Teleport(D3DXVECTOR4(point.x, point.y + kLift, point.z, 1.0f), false);
}
