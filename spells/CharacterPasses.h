// CharacterPasses.h -- the modifier passes of a server character that its damage rules run: over
// its learned passive spells and over the attached effects bound to it.
//
// A pass hands each element's hook the same accumulators; its answer is true only when every hook
// answered true. The passive pass asks every learned spell of the server table whose information
// has the flag (each given its learned level); the attached pass walks the character's bindings
// from the head and stops at the first false. Main thread only.
#pragma once
#include <cstdint>

#include "net/GameServer.h"
#include "objects/rpgCastIntersects.h"
#include "rpg/RpgSpellLinks.h"
#include "rpg/SpellPages.h"
#include "rpg/rpgCharacter.h"
#include "spells/ServerSpellTable.h"
#include "spells/rpgAttachedCast.h"
#include "spells/rpgCast.h"
#include "spells/rpgSpell.h"
#include "spells/rpgSpellInfo.h"

// The game server's time of day for the character: 2 without a world or a server.
inline int32_t CharacterTimeOfDay(const rpgCharacter_c* character) {
  if (!character || !character->m_pServer || !character->m_pWorld) return 2;
  return character->m_pServer->m_Clock.GetTimeOfDay();
}

// hook(spell, learned level) -> bool, for every learned spell with the flag.
template <typename Hook_t>
bool PassiveSpellPass(const rpgCharacter_c* character, uint32_t flag, Hook_t&& hook) {
  bool all = true;
  for (int32_t page = 0; page < kSpellPageCount; ++page)
    for (int32_t index = 0; index < g_spellCountPerPage[page]; ++index) {
      rpgSpell_c* spell = ServerSpellGet(page, index);
      if (!spell || !spell->m_pInfo || !(spell->m_pInfo->m_uFlags & flag)) continue;
      const float level = character->GetSpellLevel(page, index);
      if (!(level > 0.0f)) continue;
      if (!hook(spell, level)) all = false;
    }
  return all;
}

// hook(spell, effect's cast) -> bool, for the effects bound to the character in binding order.
// The next binding is taken before the hook runs, so a hook that ends its own effect does not
// cut the walk short.
template <typename Hook_t>
bool AttachedCastPass(const rpgCharacter_c* character, Hook_t&& hook) {
  if (!character) return true;
  for (rpgCastIntersect_t* at = character->m_pCastIntersects; at;) {
    rpgCastIntersect_t* next = at->m_pNextCharacter;
    rpgAttachedCast_c* effect = at->m_pAttached;
    rpgCast_c* cast = effect ? effect->m_pCast : nullptr;
    if (cast && cast->m_pSpell && !hook(cast->m_pSpell, cast)) return false;
    at = next;
  }
  return true;
}

// The recompute's passes over the character's spells (the spell links' m_pfnCharacterPass):
// rpgCharacterPasses.cpp.
bool CharacterRecalcPass(rpgCharacter_c* character, RpgCharacterPass_t pass, RpgCharacterPassArgs_t* args);
// The damage range of the character's selected attack (the spell links' m_pfnAttackDamageRange).
bool CharacterAttackDamageRange(rpgCharacter_c* character, int32_t timeOfDay, rpgDamageRecord_t* min,
                                rpgDamageRecord_t* max);
