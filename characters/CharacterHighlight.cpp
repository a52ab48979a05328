// CharacterHighlight.cpp -- the hover highlight of the character under the mouse cursor.
#include "characters/CharacterHighlight.h"

#include "characters/NPC.h"
#include "characters/Party.h"
#include "characters/CharacterLinks.h"

// Derives one ARGB highlight from a character's opacity, life and hostility to the active party
// member, and stores it on that character. The three globals are defined here for other code;
// neither function reads them.
uint32_t g_uControlsHoverColour = 0;
NPC_c* g_pControlsHoveredCharacter = nullptr;
SceneObject_c* g_pControlsHoveredObject = nullptr;

uint32_t HoverHighlightColour(NPC_c* character) {
  // Written as a negated test so that a NaN alpha also gives no highlight.
  if (!character || !(*character->GetAlpha() >= 1.0f)) return 0;
  if (!character->IsLiving()) return kHoverHighlightDead;
  NPC_c* active = PartyGetActiveCharacter();
  if (!active) return 0;
  const bool hostile = g_CharacterLinks.m_pfnRpgIsEnemy &&
                       g_CharacterLinks.m_pfnRpgIsEnemy(character->m_iAlignment, active->m_iAlignment);
  return hostile ? kHoverHighlightHostile : kHoverHighlightOther;
}

void UpdateHoverHighlight(NPC_c* character) {
  if (character) character->m_uHighlightColour = HoverHighlightColour(character);
}
