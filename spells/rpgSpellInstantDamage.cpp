// rpgSpellInstantDamage.cpp -- the spells that strike at once, and which spells they are.
#include "spells/rpgSpellInstantDamage.h"

#include <cstring>

#include "rpg/rpgCharacter.h"
#include "spells/rpgCast.h"
#include "spells/rpgSpellInfo.h"

bool rpgSpell_Instant_Damage_c::Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) {
  if (!target) return true;
  rpgCharacter_c* caster = cast ? cast->m_pCaster : nullptr;
  if (target == caster) return false;
  if (caster && !RpgIsEnemy(caster, target)) return false;
  // Held over the hit: it may kill the target and its world let it go.
  target->AddRef();
  target->ApplyHostileSpell(cast);
  target->Release();
  return true;
}

namespace {
// The spells that strike their target at once.
constexpr const char* kInstantDamageSpells[] = {"water_whip", "victor_water_whip", "fire_flame_strike",
                                                "air_lighting_bolt"};
}  // namespace

rpgSpell_c* MakeServerSpellBehaviour(rpgSpellInfo_c* info) {
  if (info)
    for (const char* name : kInstantDamageSpells)
      if (std::strcmp(info->m_szName.Get(), name) == 0) return new rpgSpell_Instant_Damage_c(info);
  return new rpgSpell_c(info);
}
