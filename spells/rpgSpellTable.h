// rpgSpellTable.h -- one spell's record of "spells.csv": its texts, animations, target, what
// learning it requires, its values at levels 1 and 20, its lettered parameters, the getters its
// description's tags name and its effect names.
//
// A record reads its row, by its tech name, from the spell table's one reader (SpellTableReader);
// reading again replaces everything read before. The record owns its lists. Main thread only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"
#include "core/String.h"
#include "rpg/rpgVocabulary.h"

class CsvReader_c;
class rpgCharacterInfo_c;

// A value at level 1 and at level 20.
struct rpgLevelPair_t {
  float m_fLevel1 = 0.0f;
  float m_fLevel20 = 0.0f;
};
// a + (level - 1)(b - a) / 19, kept between a and b: a below level 1, b above level 20.
float LevelPairAt(const rpgLevelPair_t& pair, float level);

enum rpgCastAnimation_t : int32_t {
  RPG_CAST_ANIMATION_ATTACK = 0,
  RPG_CAST_ANIMATION_ANIM_CAST = 1,
  RPG_CAST_ANIMATION_COLLAPSE = 2,
  RPG_CAST_ANIMATION_STRIKE = 3,
  RPG_CAST_ANIMATION_PENTAGRAM = 4,
};

// The effect columns in the order of the record's effect lists.
enum rpgSpellEffectList_t : int32_t {
  SPELL_EFFECTS_SBOR = 0,
  SPELL_EFFECTS_DOP = 1,
  SPELL_EFFECTS_OBJECT = 2,
  SPELL_EFFECTS_CAST = 3,
  SPELL_EFFECTS_PROJECTILE = 4,
  SPELL_EFFECTS_TOUCH = 5,
  SPELL_EFFECTS_BUFF = 6,
  SPELL_EFFECT_LISTS,
};

class rpgSpellTable_c {
 public:
  using PlainGetter_t = float (rpgSpellTable_c::*)(float level) const;
  using DottedGetter_t = float (rpgSpellTable_c::*)(int32_t index, float level) const;

  // What a description tag takes from the record's tag lists: nothing, a plain getter, or a
  // dotted getter with its index.
  struct DescriptionTag_t {
    PlainGetter_t m_pfnPlain = nullptr;
    DottedGetter_t m_pfnDotted = nullptr;
    int32_t m_iIndex = -1;
  };
  // The tag of the lower-case name: "primary.str" and its kin are dotted (a suffix naming nothing
  // takes nothing), "mp_cost", "a" ... "e" and their kin plain; "efficacy", "instant_damage" and
  // every other name take nothing.
  static DescriptionTag_t DescriptionTagOf(const char* name);

  // The defaults; nothing read.
  rpgSpellTable_c();
  // Both names copied lower-cased, then the row read from the spell table's reader.
  rpgSpellTable_c(const char* groupName, const char* techName);
  virtual ~rpgSpellTable_c();
  rpgSpellTable_c(const rpgSpellTable_c&) = delete;
  rpgSpellTable_c& operator=(const rpgSpellTable_c&) = delete;

  // Copies and lower-cases the names (255 and 63 characters).
  void SetNames(const char* groupName, const char* techName);
  // Every field of the row back to its default and every list emptied, then the row of the tech
  // name read from the reader (SpellTableReader's without one). A missing row keeps the defaults;
  // a required column that fails to read ends the reading, keeping what was read. True when the
  // whole row was read.
  bool Load();
  bool Load(CsvReader_c* table);

  // The pairs at the level.
  float ScaleByLevel(float level) const { return LevelPairAt(m_Radius, level); }
  float GetRange(float level) const { return LevelPairAt(m_Range, level); }
  float GetDuration(float level) const { return LevelPairAt(m_Duration, level); }
  float GetManaCost(float level) const { return LevelPairAt(m_ManaCost, level); }
  float GetDelayedDamage(float level) const { return LevelPairAt(m_DelayedDamage, level); }
  float GetDelay(float level) const { return LevelPairAt(m_Delay, level); }
  float GetVelocity(float level) const { return LevelPairAt(m_Velocity, level); }
  float GetChanceActivating(float level) const { return LevelPairAt(m_ChanceActivating, level); }
  float GetPhysicalDamageItemRelative(float level) const { return LevelPairAt(m_PhysicalDamageItem, level); }
  // By base stat, characteristic or damage type; 0 outside its range. The secondary2 and
  // secondary item values are rounded to whole numbers, halves away from zero.
  float GetPrimary(int32_t stat, float level) const;
  float GetSecondary(int32_t characteristic, float level) const;
  float GetSecondary2(int32_t characteristic, float level) const;
  float GetSecondaryItem(int32_t characteristic, float level) const;
  float GetInstantDamage(int32_t type, float level) const;
  // The lettered parameter ('A' the first) at the level; a letter the record lacks warns
  // "[ rpgSpellTable_c::GetFloat ] invalid param index %<letter> for <tech name>" and gives 1.0.
  float GetFloat(char letter, float level) const;
  float GetA(float level) const { return GetFloat('A', level); }
  float GetB(float level) const { return GetFloat('B', level); }
  float GetC(float level) const { return GetFloat('C', level); }
  float GetD(float level) const { return GetFloat('D', level); }
  float GetE(float level) const { return GetFloat('E', level); }

  // No required base stat above the character's (compared as written), no required skill above
  // its learned level, and a hidden spell opened to it. False without a character.
  bool CanLearn(const rpgCharacterInfo_c* character) const;

  // Appends the description format's tags to the tag lists: a getter for each tag that names a
  // value, a flag for each tag closed by "~" (1) or "!" (0); "%%" is no tag. An unclosed tag
  // warns "[spells.csv] Bad description format '<format>': close the tag '<tag>'".
  void ScanDescriptionFormat();

  String256_c m_szGroupName;
  String64_c m_szTechName;
  String256_c m_szLitName;
  String4096_c m_szDescription;
  String4096_c m_szDescriptionFormat;
  String4096_c m_szTooltipFormat;
  int32_t m_iCastAnimation = RPG_CAST_ANIMATION_STRIKE;
  int32_t m_iAltAnimation = -1;
  uint32_t m_uAltAnimationTag = 0;
  uint8_t m_bHideWeapon = 0;
  uint8_t m_bMagicAttack = 0;
  int32_t m_iAttachIcon = -1;
  int32_t m_iTarget = 0;
  uint32_t m_uRequiredItemClasses = 0;
  String256_c m_szSummonName;
  int32_t m_iAccessLevel = 0;
  int32_t m_aiRequiredStats[kRpgBaseStats] = {};  // by RpgStat_t
  GrowArray_T<String64_c, 3> m_RequiredSkills;
  GrowArray_T<int32_t, 3> m_RequiredSkillLevels;
  uint8_t m_bHidden = 0;
  uint32_t m_uClasses = 0;
  rpgLevelPair_t m_aPrimary[kRpgBaseStats];
  rpgLevelPair_t m_aSecondary[kRpgCharacteristics];
  rpgLevelPair_t m_aSecondary2[kRpgCharacteristics];
  rpgLevelPair_t m_aSecondaryItem[kRpgCharacteristics];
  rpgLevelPair_t m_PhysicalDamageItem;
  rpgLevelPair_t m_ManaCost;
  rpgLevelPair_t m_Delay;
  rpgLevelPair_t m_Velocity;
  rpgLevelPair_t m_Radius;
  rpgLevelPair_t m_Range;
  rpgLevelPair_t m_Duration;
  rpgLevelPair_t m_ChanceActivating;
  rpgLevelPair_t m_aInstantDamage[kRpgDamageTypes];
  int32_t m_iDelayedDamageType = -1;
  rpgLevelPair_t m_DelayedDamage;
  GrowArray_T<rpgLevelPair_t, 3> m_Params;  // 'A' first
  GrowArray_T<PlainGetter_t, 16> m_PlainTags;
  GrowArray_T<uint8_t, 16> m_TagFlags;  // 1 for a tag closed by "~", 0 for "!"
  GrowArray_T<DottedGetter_t, 16> m_DottedTags;
  GrowArray_T<int32_t, 16> m_DottedIndices;
  GrowArray_T<String256_c, 5> m_aEffects[SPELL_EFFECT_LISTS];

 private:
  void Reset();
  bool ReadRow(CsvReader_c* table);
};
