// ItemTexts.h -- the texts of items and stats that the tooltips, belts and portraits show: the
// coloured stat, bonus and requirement lists, the short item description and the item tooltip's
// text.
//
// Texts use the frame markup: "^000" plain, "^030" met requirements and positive values, "^900"
// unmet ones and negative values, "^#RRGGBBAA" the item's own colour for its name. Names come from
// the localisation table (a missing key is empty). Every text is cut at its buffer: lists at 511
// characters, the tooltip at 1023, the description at 4095. Stateless; main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"

struct rpgItemClass_t;
class rpgCharacterInfo_c;

using String512_c = String_T<512>;

// A tooltip's text: lines joined by "\n", at most 1023 characters in all.
class UITooltipText_c {
 public:
  // Copies the text (null empties it).
  void SetText(const char* text);
  // The line becomes the text when it is empty (null leaves it empty), else "\n" and the line are
  // appended.
  void AppendLine(const char* line);
  const char* Get() const { return m_szText.Get(); }
  bool IsEmpty() const { return m_szText.IsEmpty(); }

 private:
  String1024_c m_szText;
};

// "%.0f" when the value is whole, else "%.1f".
String64_c FormatFloatShort(float value);
// "^030<name> +<value> " for a value of 0 or more, else "^900<name> <value> ".
String256_c FormatSignedInt(const char* name, int32_t value);
String256_c FormatSignedFloat(const char* name, float value);

// The localised names: "stat_" and the lower-cased word after the last "_" of the required stat
// (INT ... LEVEL), "stat_" and the lower-cased base stat (STR ... LUC), "stat_" and the whole
// lower-cased characteristic (MAX_HP ... RESIST_MAGIC), "damage_" and the lower-cased word after
// the last "_" of the damage type. An id outside its table gives an empty name.
String256_c RequiredStatDisplayName(int32_t stat);
String256_c AttributeDisplayName(int32_t attribute);
String256_c StatDisplayName(int32_t characteristic);
String256_c DamageTypeDisplayName(int32_t type);

// The localised word of the item's attack speed against the plain attack's time (the delay at
// level 1 of the spell at page 1, index 1): "speed_very_fast" below -1, "speed_fast" below 0,
// "speed_normal" up to 0.5, "speed_slow" up to 1.5, else "speed_very_slow". Empty for a speed of
// 0 and without that spell.
String256_c FormatAttackSpeed(const rpgItemClass_t* item);

// The lists: entries ending in a blank, joined by "\n". Requirements compare with the character
// (none meets nothing): a level as stored against its level, a stat in whole points against its
// stat of the same name. Entries of an id outside its name table are left out.
String512_c FormatStatRequirements(const rpgCharacterInfo_c* character, const rpgItemClass_t* item);
String512_c FormatSpellRequirements(const rpgCharacterInfo_c* character, const rpgItemClass_t* item);
String512_c FormatAttributeBonuses(const rpgItemClass_t* item);
String512_c FormatStatBonuses(const rpgItemClass_t* item);
String512_c FormatDamageBonuses(const rpgItemClass_t* item);

// The item's name (with " [bracket]" when given), its description and, but for potions, the extra
// line, its bonuses, damage, attack speed and critical lines; no weight, requirement, defence or
// evasion line. Null item: empty.
String4096_c FormatItemDescription(const rpgItemClass_t* item, const char* bracket, const char* extra);

// The item tooltip's lines for the character: name, description, weight; then, but for potions,
// requirements, bonuses, defence and evasion (before the damage for items of the weapon hand,
// after the critical line otherwise), damage, attack speed and the critical line.
void FormatItemTooltip(const rpgItemClass_t* item, const rpgCharacterInfo_c* character, UITooltipText_c* text);
