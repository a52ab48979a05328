// CharacterSight.cpp -- whether a character stands in the sight of the one whose senses ask, and
// whether it sees what it casts at.
#include "characters/CharacterSight.h"

#include "characters/NPC.h"
#include "characters/SenseCache.h"

bool SelfSeenTest(NPC_c* character, AIContext* context) {
  NPC_c* observer = context ? context->m_pOwner : nullptr;
  return character && observer && character->CharacterLineClear(observer);
}

bool CastSightCheck(NPC_c* character, const CastTarget_t& target, AIContext*) {
  if (!character) return false;
  if (target.m_iKind == 1) {
    if (!target.m_pCharacter) return false;
    D3DXVECTOR4 centre;
    target.m_pCharacter->GetCenter(&centre);
    centre.w = 1.0f;
    return character->LineToTargetClear(target.m_pCharacter, centre, 0.4f);
  }
  return target.m_iKind != 0 || character->ViewClear(target.m_vPoint);
}
