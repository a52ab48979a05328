// RpgSpellLinks.h -- what the role-playing data reads of the spell information, which the spell
// layer above defines: a spell's information by place, its flags and place, its mana cost and its
// delay at a level, whether a character may learn it, its access level, and a spell by its name.
//
// Each entry starts as a recording stand-in that counts its calls in g_RpgSpellLinkCalls and
// answers as for a spell that does not exist (null, 0, the place -1, -1); the game's start puts
// the spell layer's getters there. Main thread only.
#pragma once
#include <cstdint>

class rpgSpellInfo_c;
class rpgCharacterInfo_c;
class rpgCharacter_c;

// The information flag of a spell that can be cast.
constexpr uint32_t kRpgSpellCastable = 4;

struct RpgSpellLinks_t {
  const rpgSpellInfo_c* (*m_pfnFind)(int32_t page, int32_t index);
  uint32_t (*m_pfnFlags)(const rpgSpellInfo_c* info);
  void (*m_pfnPlace)(const rpgSpellInfo_c* info, int32_t* page, int32_t* index);
  float (*m_pfnManaCost)(const rpgSpellInfo_c* info, float level);
  // The spell's "delay" pair at the level.
  float (*m_pfnDelay)(const rpgSpellInfo_c* info, float level);
  // The spell's stat, skill and hidden-spell requirements against the character's.
  bool (*m_pfnCanLearn)(const rpgSpellInfo_c* info, const rpgCharacterInfo_c* character);
  // The record's "lvl_access": the level from which a perk is offered.
  int32_t (*m_pfnAccessLevel)(const rpgSpellInfo_c* info);
  // The spell whose information carries the name (in any case), or null.
  const rpgSpellInfo_c* (*m_pfnFindByName)(const char* name);
  // The server character's death (its drops, corpse, events and countdown); the stand-in only
  // counts.
  void (*m_pfnDie)(rpgCharacter_c* victim);
  // Each attached effect bound to the character takes a new id and is announced again (a map
  // generated anew); the stand-in only counts.
  void (*m_pfnReissueAttachedCasts)(rpgCharacter_c* character);
};

extern RpgSpellLinks_t g_RpgSpellLinks;
// The calls the stand-ins took.
extern int32_t g_RpgSpellLinkCalls;
// Puts the recording stand-ins back (the tests').
void RpgSpellLinksReset();
