// RpgSpellLinks.h -- what the role-playing data reads of the spell information, which the spell
// layer above defines: a spell's information by place, its flags and place, its mana cost and its
// delay at a level, whether a character may learn it, its access level, a spell by its name, the
// modifier passes of a server character over its learned passive spells and attached effects, and
// whether a server character may learn a level of a spell now.
//
// Each entry starts as a recording stand-in that counts its calls in g_RpgSpellLinkCalls and
// answers as for a spell that does not exist (null, 0, the place -1, -1); the game's start puts
// the spell layer's getters there. Main thread only.
#pragma once
#include <cstdint>

#include "rpg/rpgVocabulary.h"

class rpgSpellInfo_c;
class rpgCharacterInfo_c;
class rpgCharacter_c;
class rpgServerItem_c;
struct rpgDamageRecord_t;

// The information flag of a spell that can be cast.
constexpr uint32_t kRpgSpellCastable = 4;

// The modifier passes that a server character's recompute, experience and weapon rules run over
// the hooks of its spells: each walks the character's learned passive spells (every spell of the
// server table with a learned level above 0 whose information has the pass's flag, pages 0..15
// then indexes in order, each hook given its learned level) and its attached effects (binding
// order, stopping at the first hook that answers false); the other collections are the caller's.
// The answer is true only when every hook called answered true, so an empty collection answers
// true.
enum RpgCharacterPass_t : int32_t {
  // Passive (flag 0x800) then attached: m_piLevelAttributes in, m_aiAdded (display units) grown.
  RPG_PASS_ATTRIBUTES = 0,
  // Passive (flag 0x800, with the time of day) then attached: m_pfBase in, m_pfFlat and
  // m_piPercent grown.
  RPG_PASS_CHARACTERISTICS = 1,
  // Attached only: m_fSpeedTerm changed.
  RPG_PASS_MOVEMENT = 2,
  // Passive (flag 0x800, with the time of day) only: m_iPercent grown.
  RPG_PASS_EXPERIENCE_BONUS = 3,
  // Passive (flag 0x8) with m_pWeapon, then attached only when every passive hook answered true:
  // m_iBonus grown.
  RPG_PASS_WEAPON_BONUS = 4,
  // Passive (flag 0x800) only: the trader perks, m_fTradeOwn (the character's own side of a trade
  // price in per cent) and m_fTradeOther grown.
  RPG_PASS_TRADE = 5,
  // One equipped item's characteristics set (m_pItem): the passive (flag 0x800, with the time of
  // day) masteries that fit the item adjust it, then the attached effects; false from a hook is a
  // veto that drops the item's whole contribution.
  RPG_PASS_ITEM_CHARACTERISTICS = 6,
};
constexpr int32_t kRpgCharacterPasses = 7;
// The information flags that select the learned spells of a pass.
constexpr uint32_t kRpgSpellPassive = 0x800;
constexpr uint32_t kRpgSpellWeaponBonus = 0x8;

// The characteristics set of one equipped item that the item pass hands the masteries and the
// item buffs: the class of the item it belongs to, and per characteristic a float value and two
// integer values.
struct rpgItemCharacteristics_t {
  uint32_t m_uItemClass = 0;
  float m_afValues[kRpgCharacteristics] = {};
  int32_t m_aiFirst[kRpgCharacteristics] = {};
  int32_t m_aiSecond[kRpgCharacteristics] = {};
};

// The accumulators one pass hands every hook; a pass reads and writes only its own fields.
struct RpgCharacterPassArgs_t {
  int32_t m_iTimeOfDay = 2;  // 0..5, 2 without a game server
  // Attributes: the six level attributes (stat order) and what the hooks add to them.
  const int32_t* m_piLevelAttributes = nullptr;
  int32_t m_aiAdded[6] = {};
  // Characteristics: the 23 base characteristics, then the flat and per-cent changes (23 each).
  const float* m_pfBase = nullptr;
  float* m_pfFlat = nullptr;
  int32_t* m_piPercent = nullptr;
  // Movement: the speed term -1..1.
  float m_fSpeedTerm = 0.0f;
  // Experience: the bonus in per cent.
  int32_t m_iPercent = 0;
  // Weapon bonus: the weapon and the bonus.
  rpgServerItem_c* m_pWeapon = nullptr;
  int32_t m_iBonus = 0;
  // Trade: the character's own percentage of a price and the other value of its perks.
  float m_fTradeOwn = 0.0f;
  float m_fTradeOther = 0.0f;
  // Item characteristics: the set of the item being summed.
  rpgItemCharacteristics_t* m_pItem = nullptr;
};

struct RpgSpellLinks_t {
  const rpgSpellInfo_c* (*m_pfnFind)(int32_t page, int32_t index);
  uint32_t (*m_pfnFlags)(const rpgSpellInfo_c* info);
  void (*m_pfnPlace)(const rpgSpellInfo_c* info, int32_t* page, int32_t* index);
  float (*m_pfnManaCost)(const rpgSpellInfo_c* info, float level, int32_t timeOfDay);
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
  // The recompute's pass of the kind over the character's spells (see RpgCharacterPass_t); the
  // stand-in counts and answers true, as for a character without spells or effects.
  bool (*m_pfnCharacterPass)(rpgCharacter_c* character, RpgCharacterPass_t pass,
                             RpgCharacterPassArgs_t* args);
  // The damage range of the character's selected attack spell at the time of day, through a
  // temporary cast of it; false (the records untouched) without such a spell or when it deals no
  // damage. The stand-in counts and answers false.
  bool (*m_pfnAttackDamageRange)(rpgCharacter_c* character, int32_t timeOfDay, rpgDamageRecord_t* min,
                                 rpgDamageRecord_t* max);
  // Whether the server character may learn a level of the spell now (its spell book, level, points,
  // the spell's requirements and the perk offer, rpgCharacter_c::CanLearnSpell); the learnable marks
  // follow it. The stand-in counts and answers false.
  bool (*m_pfnCanLearnSpell)(rpgCharacter_c* character, int32_t page, int32_t index);
};

extern RpgSpellLinks_t g_RpgSpellLinks;
// The calls the stand-ins took.
extern int32_t g_RpgSpellLinkCalls;
// Puts the recording stand-ins back (the tests').
void RpgSpellLinksReset();
