// rpgStunt.cpp -- the rules of the server's stunts.
#include "spells/rpgStunt.h"

#include "rpg/rpgCharacter.h"
#include "spells/rpgCast.h"

bool rpgStuntman_c::HitCharacter(rpgCharacter_c* target, const D3DXVECTOR4&) {
  // Once m_bEnded is set, a further hit applies no spell and does not reach Leave again.
  if (m_bEnded) return false;
  if (m_pCast && target) target->ApplyHostileSpell(m_pCast);
  Leave();
  return false;
}

void rpgStunt_Damage_c::ProduceCast(rpgCharacter_c* character, int32_t, const D3DXVECTOR4&,
                                    const D3DXVECTOR4&) {
  // Leave is not called here, so one stunt can harm several characters in turn; a health of
  // exactly 0 already counts as dead.
  if (m_pCast && character && character->GetHealth() > 0.0f) character->ApplyHostileSpell(m_pCast);
}

void rpgStunt_Rail_c::ProduceCast(rpgCharacter_c* character, int32_t, const D3DXVECTOR4&,
                                  const D3DXVECTOR4&) {
  if (m_pCast && character) character->ApplyHostileSpell(m_pCast);
}
