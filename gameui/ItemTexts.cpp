// ItemTexts.cpp -- the item and stat texts of the tooltips.
#include "gameui/ItemTexts.h"

#include <algorithm>
#include <cmath>

#include "core/MathUtil.h"
#include "gameui/Localize.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgVocabulary.h"
#include "spells/hxSpell.h"

namespace {

// The base stat each required stat reads (the required stats' own order is not the stats').
constexpr int32_t kRequiredStatAttribute[6] = {RPG_STAT_INT, RPG_STAT_CON, RPG_STAT_STR,
                                               RPG_STAT_DEX, RPG_STAT_PER, RPG_STAT_LUC};

// Both formatters stop early for these classes, so potions get no requirement, bonus or damage
// lines.
bool IsPotion(const rpgItemClass_t* item) { return item->m_uClass == IC_LIFE || item->m_uClass == IC_MANA; }

// Both of the two lowest slot bits have to be set: slots 3 or 7 pass, 1 or 2 do not.
bool IsTwoHanded(const rpgItemClass_t* item) { return (ItemEquipSlots(item) & 3u) == 3u; }

bool HeldInWeaponHand(const rpgItemClass_t* item) { return (ItemEquipSlots(item) & 1u) != 0; }

// Appends the entry to the list, "\n" between entries.
template <int N>
void AddEntry(String_T<N>* list, const char* entry) {
  if (!list->IsEmpty()) list->Append("\n");
  list->Append(entry);
}

String256_c Localized(const char* prefix, const char* word) {
  String256_c key(prefix);
  key.Append(word);
  // The joined key is lower-cased as a whole, so the interface texts need lower-case keys: prefix
  // "stat_" and a word "Abc" look up "stat_abc".
  return LocalizeUIText(key.ToLower().Get());
}

// The item's colour prefix and name. The record's name and description are shown as the table
// writes them: they are texts, not keys of the interface's texts.
String256_c ColouredName(const rpgItemClass_t* item) {
  String256_c line;
  // The top byte of the colour is dropped and ff written at the end instead: 0x80FF8000 becomes
  // "^#ff8000ff" before the name.
  line.Format("^#%02x%02x%02xff%s", (item->m_uColor >> 16) & 0xFFu, (item->m_uColor >> 8) & 0xFFu,
              item->m_uColor & 0xFFu, item->m_szDisplayName.Get());
  return line;
}

// The damage and attack speed lines.
template <typename Add_t>
void DamageLines(const rpgItemClass_t* item, Add_t add) {
  String256_c line;
  if (item->m_iPhysicalDamageMin != 0 || item->m_iPhysicalDamageMax != 0) {
    line.Format("^000%s: %d - %d", LocalizeUIText("item_phys_dmg").Get(), item->m_iPhysicalDamageMin,
                item->m_iPhysicalDamageMax);
    add(line);
  }
  const float magicMin = item->m_afCharacteristicBonus[RPG_MAGIC_DAMAGE_MIN];
  const float magicMax = item->m_afCharacteristicBonus[RPG_MAGIC_DAMAGE_MAX];
  if (magicMin != 0.0f || magicMax != 0.0f) {
    line.Format("^000%s: %d - %d", LocalizeUIText("item_magic_dmg").Get(), FloatToInt(magicMin),
                FloatToInt(magicMax));
    add(line);
  }
  const String256_c speed = FormatAttackSpeed(item);
  if (!speed.IsEmpty()) {
    line.Format("^000%s: %s", LocalizeUIText("item_attack_speed").Get(), speed.Get());
    add(line);
  }
}

// The critical line of a multiplier rounded to whole percents, none for 0.
template <typename Add_t>
void CriticalLine(const rpgItemClass_t* item, Add_t add) {
  // Rounding comes before the test for 0: 0.25 gives 25%, while 0.004 rounds to 0 and leaves no
  // line.
  const int32_t critical = RoundToInt(item->m_afCharacteristicBonus[RPG_CRITICAL_MULTIPLIER] * 100.0f);
  if (critical == 0) return;
  String256_c line;
  line.Format("^000%s: %d%%", StatDisplayName(RPG_CRITICAL_MULTIPLIER).Get(), critical);
  add(line);
}

}  // namespace

void UITooltipText_c::SetText(const char* text) {
  m_szText.Clear();
  if (text) m_szText.Assign(text);
}

void UITooltipText_c::AppendLine(const char* line) {
  // The first line replaces the empty text without a break in front; an empty first line therefore
  // leaves the next one to start the text.
  if (m_szText.IsEmpty()) {
    if (line) m_szText.Assign(line);
    return;
  }
  m_szText.Append("\n");
  m_szText.Append(line);
}

String64_c FormatFloatShort(float value) {
  String64_c text;
  // Whole values lose their decimals and others keep one: 3.0 gives "3", 2.5 gives "2.5" and 2.04
  // gives "2.0".
  const float whole = std::trunc(value);
  text.Format(whole == value ? "%.0f" : "%.1f", static_cast<double>(value));
  return text;
}

String256_c FormatSignedInt(const char* name, int32_t value) {
  String256_c text;
  // %d brings its own minus sign, so only the first format adds a plus: 5 ends in "+5 ", -3 in "-3
  // ", and 0 takes the plus form.
  text.Format(value >= 0 ? "^030%s +%d " : "^900%s %d ", name, value);
  return text;
}

String256_c FormatSignedFloat(const char* name, float value) {
  String256_c text;
  text.Format(value >= 0.0f ? "^030%s +%s " : "^900%s %s ", name, FormatFloatShort(value).Get());
  return text;
}

String256_c RequiredStatDisplayName(int32_t stat) {
  if (stat < RPG_REQUIRED_STAT_INT || stat > RPG_REQUIRED_STAT_LEVEL) return String256_c("");
  return Localized("stat_", RpgRequiredStatToText(stat));
}

String256_c AttributeDisplayName(int32_t attribute) {
  if (attribute < 0 || attribute >= kRpgBaseStats) return String256_c("");
  return Localized("stat_", RpgStatToStr(attribute));
}

String256_c StatDisplayName(int32_t characteristic) {
  if (characteristic < 0 || characteristic >= kRpgCharacteristics) return String256_c("");
  return Localized("stat_", RpgCharacteristicToStr(characteristic));
}

String256_c DamageTypeDisplayName(int32_t type) {
  if (type < 0 || type >= kRpgDamageTypes) return String256_c("");
  return Localized("damage_", RpgDamageTypeToText(type));
}

String256_c FormatAttackSpeed(const rpgItemClass_t* item) {
  // 0 stands for no speed; the empty text makes DamageLines leave the line out.
  if (!item || item->m_fAttackSpeed == 0.0f) return String256_c("");
  const rpgSpellInfo_c* attack = SpellGetInfo(1, 1);
  if (!attack) return String256_c("");
  // The difference to the level 1 delay of spell 1, 1, so a smaller value means faster. With a
  // delay of 2.0, an item at 1.2 gives -0.8 and reads fast; exactly -1.0 is still fast, 0 and 0.5
  // are normal and 1.5 is slow.
  const float d = item->m_fAttackSpeed - attack->m_Record.m_Delay.m_fLevel1;
  const char* word = d < -1.0f   ? "speed_very_fast"
                     : d < 0.0f  ? "speed_fast"
                     : d <= 0.5f ? "speed_normal"
                     : d <= 1.5f ? "speed_slow"
                                 : "speed_very_slow";
  return LocalizeUIText(word);
}

String512_c FormatStatRequirements(const rpgCharacterInfo_c* character, const rpgItemClass_t* item) {
  String512_c list;
  if (!item) return list;
  // The count comes from the item record, so it is held to the array's size before it bounds the
  // loop.
  const int32_t count = std::clamp(item->m_iRequirements, 0, kItemRequirements);
  for (int32_t i = 0; i < count; ++i) {
    const rpgItemRequirement_t& requirement = item->m_aRequirements[i];
    // Has to come before the lookup below, which uses the stat as an array index.
    if (requirement.m_iStat < RPG_REQUIRED_STAT_INT || requirement.m_iStat > RPG_REQUIRED_STAT_LEVEL) continue;
    int32_t shown = requirement.m_iValue;
    // Without a character each requirement reads as unmet.
    bool met = false;
    // The level has no entry in kRequiredStatAttribute and is compared undivided.
    if (requirement.m_iStat == RPG_REQUIRED_STAT_LEVEL) {
      met = character && character->GetLevel() >= static_cast<float>(requirement.m_iValue);
    } else {
      // Both sides are divided by 4 before the comparison, so the colour agrees with the numbers
      // shown: a requirement of 42 is shown as 10, and a stat of 41 also gives 10 and meets it.
      shown = requirement.m_iValue / 4;
      met = character && character->m_aiStats[kRequiredStatAttribute[requirement.m_iStat]] / 4 >= shown;
    }
    String256_c entry;
    entry.Format(met ? "^030%s: %d " : "^900%s: %d ", RequiredStatDisplayName(requirement.m_iStat).Get(), shown);
    AddEntry(&list, entry);
  }
  return list;
}

String512_c FormatSpellRequirements(const rpgCharacterInfo_c* character, const rpgItemClass_t* item) {
  String512_c list;
  if (!item) return list;
  const int32_t count = std::clamp(item->m_iSkills, 0, kItemNamedValues);
  for (int32_t i = 0; i < count; ++i) {
    const rpgItemNamedValue_t& required = item->m_aSkills[i];
    const hxSpell_c* spell = SpellFindByName(required.m_szName);
    if (!spell) continue;
    const rpgSpellInfo_c* info = spell->m_pInfo;
    // Without a character the level is 0, so a requirement above 0 reads as unmet. Unlike the
    // stats, both sides are compared undivided.
    const float level = character ? character->GetSpellLevel(info->m_iPage, info->m_iIndex) : 0.0f;
    // The spell's display name as its table writes it, as the spell book shows it.
    String256_c entry;
    entry.Format(level >= static_cast<float>(required.m_iValue) ? "^030%s: %d " : "^900%s: %d ",
                 info->m_Record.m_szLitName.Get(), required.m_iValue);
    AddEntry(&list, entry);
  }
  return list;
}

String512_c FormatAttributeBonuses(const rpgItemClass_t* item) {
  String512_c list;
  if (!item) return list;
  for (int32_t i = 0; i < kRpgBaseStats; ++i)
    if (item->m_aiStatBonus[i] != 0) AddEntry(&list, FormatSignedInt(AttributeDisplayName(i), item->m_aiStatBonus[i]));
  return list;
}

String512_c FormatStatBonuses(const rpgItemClass_t* item) {
  String512_c list;
  if (!item) return list;
  for (int32_t i = 0; i < kRpgCharacteristics; ++i) {
    // Defence, magic damage, evasion and the critical multiplier have lines of their own.
    if (i == RPG_PHYSICAL_DEFENSE || i == RPG_MAGIC_DAMAGE_MIN || i == RPG_MAGIC_DAMAGE_MAX || i == RPG_EVASION ||
        i == RPG_CRITICAL_MULTIPLIER)
      continue;
    // The values skipped above are written by DamageLines, CriticalLine and the defence lines of
    // FormatItemTooltip; a characteristic taken off that list would appear twice in the tooltip.
    const float value = item->m_afCharacteristicBonus[i];
    if (value != 0.0f) AddEntry(&list, FormatSignedFloat(StatDisplayName(i), value));
  }
  return list;
}

String512_c FormatDamageBonuses(const rpgItemClass_t* item) {
  String512_c list;
  if (!item) return list;
  const int32_t count = std::clamp(item->m_iDamageTypes, 0, kRpgDamageTypes);
  for (int32_t i = 0; i < count; ++i) {
    // The requirement type is reused here: m_iStat holds the damage type and m_iValue its bonus.
    const rpgItemRequirement_t& bonus = item->m_aDamageTypes[i];
    if (bonus.m_iValue == 0 || bonus.m_iStat < 0 || bonus.m_iStat >= kRpgDamageTypes) continue;
    AddEntry(&list, FormatSignedInt(DamageTypeDisplayName(bonus.m_iStat), bonus.m_iValue));
  }
  return list;
}

String4096_c FormatItemDescription(const rpgItemClass_t* item, const char* bracket, const char* extra) {
  String4096_c text;
  if (!item) return text;
  auto add = [&text](const char* line) { AddEntry(&text, line); };
  String256_c line = ColouredName(item);
  String4096_c first(line);
  // The bracket joins the name on the first line. Null leaves it out, while an empty string would
  // still print " []".
  if (bracket) {
    line.Format(" [%s]", bracket);
    first.Append(line);
  }
  add(first);
  const String256_c description(item->m_szDescription.Get());
  if (!description.IsEmpty()) add(String256_c("^000").Concat(description));
  if (IsPotion(item)) return text;
  // Below the potion return, so a potion never shows the extra text.
  if (extra && *extra) add(String4096_c("^000").Concat(extra));
  // Built before the heading is written, so that it appears only when one of the lists has an
  // entry.
  const String512_c lists[3] = {FormatAttributeBonuses(item), FormatStatBonuses(item), FormatDamageBonuses(item)};
  if (!lists[0].IsEmpty() || !lists[1].IsEmpty() || !lists[2].IsEmpty()) {
    add(String256_c("^000").Concat(LocalizeUIText("item_modifications")));
    for (const String512_c& list : lists)
      if (!list.IsEmpty()) add(list);
  }
  DamageLines(item, add);
  CriticalLine(item, add);
  return text;
}

// Writes name, description and weight, then for other items than potions the requirements,
// bonuses, damage and critical lines. The old text is cleared first, so a null item leaves it
// empty; character may be null, text may not.
void FormatItemTooltip(const rpgItemClass_t* item, const rpgCharacterInfo_c* character, UITooltipText_c* text) {
  text->SetText(nullptr);
  if (!item) return;
  auto add = [text](const char* line) { text->AppendLine(line); };
  String256_c line;
  add(ColouredName(item));
  const String256_c description(item->m_szDescription.Get());
  if (!description.IsEmpty()) add(String256_c("^000").Concat(description));
  line.Format("^000%s: %.1f", LocalizeUIText("item_weight").Get(), static_cast<double>(item->m_fWeight));
  add(line);
  if (IsPotion(item)) return;

  const bool requirements = item->m_iRequirements > 0 || item->m_iSkills > 0;
  const bool twoHanded = IsTwoHanded(item);
  // A two-handed item gets the heading even without requirements, since its two-handed line stands
  // beneath it.
  if (requirements || twoHanded) add(String256_c("^000").Concat(LocalizeUIText("item_requirements")));
  if (twoHanded) add(String256_c("^030").Concat(LocalizeUIText("item_two_handed")));
  if (requirements) {
    const String512_c stats = FormatStatRequirements(character, item);
    if (!stats.IsEmpty()) add(String1024_c("^030").Concat(stats));
    const String512_c spells = FormatSpellRequirements(character, item);
    if (!spells.IsEmpty()) add(String1024_c("^030").Concat(spells));
  }

  bool heading = false;
  // Either a bonus list or the defence lines may come first, so the heading is written by
  // whichever needs it first, and once at most.
  auto headingOnce = [&heading, &add]() {
    if (heading) return;
    heading = true;
    add(String256_c("^000").Concat(LocalizeUIText("item_modifications")));
  };
  const String512_c lists[3] = {FormatAttributeBonuses(item), FormatStatBonuses(item), FormatDamageBonuses(item)};
  for (const String512_c& list : lists) {
    if (list.IsEmpty()) continue;
    headingOnce();
    add(list);
  }
  auto defenceLines = [&]() {
    const float defence = item->m_afCharacteristicBonus[RPG_PHYSICAL_DEFENSE];
    if (defence != 0.0f) {
      headingOnce();
      add(String256_c("^000").Concat(FormatSignedInt(StatDisplayName(RPG_PHYSICAL_DEFENSE), FloatToInt(defence))));
    }
    if (item->m_fEvasion != 0.0f) {
      headingOnce();
      // FormatSignedInt ends in a space, so an evasion of 5 reads "+5 %".
      add(String256_c("^000")
              .Concat(FormatSignedInt(StatDisplayName(RPG_EVASION), FloatToInt(item->m_fEvasion)))
              .Concat("%"));
    }
  };
  // This test and its opposite at the end run the defence lines exactly once: before the damage
  // for items held in the weapon hand, after the critical line for others.
  if (HeldInWeaponHand(item)) defenceLines();
  DamageLines(item, add);
  CriticalLine(item, add);
  if (!HeldInWeaponHand(item)) defenceLines();
}
