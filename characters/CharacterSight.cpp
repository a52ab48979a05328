// CharacterSight.cpp -- whether a character stands in the sight of the one whose senses ask.
#include "characters/CharacterSight.h"

#include "characters/NPC.h"
#include "characters/SenseCache.h"

bool SelfSeenTest(NPC_c* character, AIContext* context) {
  NPC_c* observer = context ? context->m_pOwner : nullptr;
  return character && observer && character->CharacterLineClear(observer);
}
