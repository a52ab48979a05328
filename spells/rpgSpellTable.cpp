// rpgSpellTable.cpp -- reading a spell's row of "spells.csv", its values by level, its description
// tags and whether a character may learn it.
#include "spells/rpgSpellTable.h"

#include <cmath>
#include <cstring>

#include "core/CsvReader.h"
#include "core/MathUtil.h"
#include "core/Report.h"
#include "rpg/RpgNameConversions.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/TesselAnimStorage.h"
#include "spells/SpellTables.h"
#include "spells/rpgSpellInfo.h"

namespace {
// Line breaks separate words too, so a list may run over several lines inside one cell. A comma
// doesn't separate: it stays part of the word.
constexpr const char* kListSeparators = " \n\t\r";
// The order is that of the lists in m_aEffects, since ReadRow uses one index for both. A new list
// needs its column name at the matching place.
constexpr const char* kEffectColumns[SPELL_EFFECT_LISTS] = {
    "effect_sbor",       "effect_dop",   "effect_object", "effect_cast",
    "effect_projectile", "effect_touch", "effect_buff"};

// The next word of the cell from the position, or null at its end; the word is cut out in place.
const char* NextWord(char** position) {
  // With "fire  ice" the first call returns "fire" and leaves the position on the second space,
  // the next skips it and returns "ice", and the third returns null. A null result doesn't move
  // the position, so asking again gives null again.
  char* text = *position + std::strspn(*position, kListSeparators);
  if (!*text) return nullptr;
  char* end = text + std::strcspn(text, kListSeparators);
  // At the last word the position stays on the terminator; stepping over it would send the next
  // call past the end of the text.
  if (*end) *end++ = 0;
  *position = end;
  return text;
}

float ParseFloat(const char* word) {
  // A word that is no number reads as 0, and so does one too large for a float, which strtof turns
  // into infinity. The word still counts as a value, which keeps the lists in ReadPairList
  // aligned.
  const float value = std::strtof(word, nullptr);
  return std::isfinite(value) ? value : 0.0f;
}

// A pair from the columns "<name>1" and "<name>20"; false, the pair as it was, when either fails.
bool ReadPair(CsvReader_c* table, const char* name, rpgLevelPair_t* pair) {
  String256_c low, high;
  // For "mp_cost" the columns are "mp_cost1" and "mp_cost20".
  low.Format("%s%i", name, 1);
  high.Format("%s%i", name, 20);
  // Both values go into a local first, so a failure at the second column can't leave the caller's
  // pair half changed.
  rpgLevelPair_t read;
  if (!table->GetFloat(low.Get(), &read.m_fLevel1) || !table->GetFloat(high.Get(), &read.m_fLevel20))
    return false;
  *pair = read;
  return true;
}

// A keyed list of names with their level-1 and level-20 values ("<name>_value1", "<name>_value20"):
// each named entry of the array takes its pair. False when a column fails or the three lists
// differ in length (a name the parser rejects is skipped, its values are not).
bool ReadPairList(CsvReader_c* table, const char* column, bool (*parse)(const char*, int32_t*),
                  rpgLevelPair_t* pairs, int32_t count) {
  // The cells are copied because NextWord cuts them up in place. Two accepted names with "5 10" in
  // the value1 column and "50 100" in the value20 column give the first name {5, 50} and the
  // second {10, 100}.
  char names[1024] = "", low[1024] = "", high[1024] = "";
  String256_c lowColumn, highColumn;
  lowColumn.Format("%s%s%i", column, "_value", 1);
  highColumn.Format("%s%s%i", column, "_value", 20);
  if (!table->GetString(column, names, sizeof(names)) ||
      !table->GetString(lowColumn.Get(), low, sizeof(low)) ||
      !table->GetString(highColumn.Get(), high, sizeof(high)))
    return false;
  int32_t indices[256];
  float lows[256], highs[256];
  int32_t nameCount = 0, lowCount = 0, highCount = 0;
  char* position = names;
  while (const char* word = NextWord(&position)) {
    int32_t index = -1;
    // The range check on the index protects the write into the caller's array further down,
    // whatever the parser returned.
    if (parse(word, &index) && index >= 0 && index < count && nameCount < 256) indices[nameCount++] = index;
  }
  position = low;
  while (const char* word = NextWord(&position))
    if (lowCount < 256) lows[lowCount++] = ParseFloat(word);
  position = high;
  while (const char* word = NextWord(&position))
    if (highCount < 256) highs[highCount++] = ParseFloat(word);
  // Three names of which one is unknown, with three values each, end as 2 against 3 and fail;
  // otherwise the values after the unknown name would slide onto the wrong entries. Three empty
  // cells are 0 against 0 and succeed, leaving the array untouched.
  if (nameCount != lowCount || nameCount != highCount) return false;
  // Nothing is written before all three lists have passed. Of a name listed twice, the later pair
  // stays.
  for (int32_t i = 0; i < nameCount; ++i) pairs[indices[i]] = {lows[i], highs[i]};
  return true;
}

// The OR of a word list cell's values; false when the column fails.
bool ReadMask(CsvReader_c* table, const char* column, uint32_t (*parse)(const char*), uint32_t* mask) {
  // The bits are added to what the mask already holds, so the caller has to start from 0, as Reset
  // provides. An empty cell leaves the mask alone.
  char text[1024] = "";
  if (!table->GetString(column, text, sizeof(text))) return false;
  char* position = text;
  while (const char* word = NextWord(&position)) *mask |= parse(word);
  return true;
}

// Gives StrToSpecialization the unsigned result that ReadMask's parser must have.
uint32_t SpecializationBits(const char* word) { return static_cast<uint32_t>(StrToSpecialization(word)); }

struct PlainTagName_t {
  const char* m_pszName;
  rpgSpellTable_c::PlainGetter_t m_pfnGetter;
};
// The names are compared exactly, after ScanDescriptionFormat has lowered the tag, so an entry
// must be in lower case to be found.
const PlainTagName_t kPlainTags[] = {
    {"mp_cost", &rpgSpellTable_c::GetManaCost},
    {"delay", &rpgSpellTable_c::GetDelay},
    {"velocity", &rpgSpellTable_c::GetVelocity},
    {"range", &rpgSpellTable_c::GetRange},
    {"radius", &rpgSpellTable_c::ScaleByLevel},
    {"duration", &rpgSpellTable_c::GetDuration},
    {"chance_activating", &rpgSpellTable_c::GetChanceActivating},
    {"a", &rpgSpellTable_c::GetA},
    {"b", &rpgSpellTable_c::GetB},
    {"c", &rpgSpellTable_c::GetC},
    {"d", &rpgSpellTable_c::GetD},
    {"e", &rpgSpellTable_c::GetE},
    {"delayed_damage", &rpgSpellTable_c::GetDelayedDamage},
    {"physical_damage_item_relative", &rpgSpellTable_c::GetPhysicalDamageItemRelative},
};
}  // namespace

float LevelPairAt(const rpgLevelPair_t& pair, float level) {
  // Level 1 gives the first value, level 20 the second, with a straight line between: {10, 48}
  // rises by 2 a level and gives 18 at level 5. Levels outside 1 to 20 are held to the nearer end,
  // so level 0 gives 10 and level 25 gives 48.
  return LerpClamped(level, 1.0f, 20.0f, pair.m_fLevel1, pair.m_fLevel20);
}

rpgSpellTable_c::DescriptionTag_t rpgSpellTable_c::DescriptionTagOf(const char* name) {
  DescriptionTag_t tag;
  // A null or unknown name returns this tag as it is, with no getter set; ScanDescriptionFormat
  // then stores nothing for it.
  if (!name) return tag;
  const char* dot = std::strchr(name, '.');
  if (!dot) {
    for (const PlainTagName_t& plain : kPlainTags)
      if (std::strcmp(plain.m_pszName, name) == 0) tag.m_pfnPlain = plain.m_pfnGetter;
    return tag;
  }
  String256_c prefix;
  prefix.Assign(name);
  const size_t prefixLength = static_cast<size_t>(dot - name);
  // Cutting the copy at the dot leaves the prefix, while the suffix is read from the untouched
  // name. The length test keeps the write inside the 256-character buffer.
  if (prefixLength < 256) prefix.GetBuffer()[prefixLength] = 0;
  const char* suffix = dot + 1;
  int32_t index = -1;
  DottedGetter_t getter = nullptr;
  // The prefixes are compared whole, so "secondary2" and "secondary_item" can't be taken for
  // "secondary".
  if (std::strcmp(prefix.Get(), "primary") == 0) {
    if (RpgStrToStat(suffix, &index)) getter = &rpgSpellTable_c::GetPrimary;
  } else if (std::strcmp(prefix.Get(), "secondary") == 0) {
    if (RpgStrToCharacteristic(suffix, &index)) getter = &rpgSpellTable_c::GetSecondary;
  } else if (std::strcmp(prefix.Get(), "secondary2") == 0) {
    if (RpgStrToCharacteristic(suffix, &index)) getter = &rpgSpellTable_c::GetSecondary2;
  } else if (std::strcmp(prefix.Get(), "secondary_item") == 0) {
    if (RpgStrToCharacteristic(suffix, &index)) getter = &rpgSpellTable_c::GetSecondaryItem;
  } else if (std::strcmp(prefix.Get(), "instant_damage") == 0) {
    if (RpgStrToDamageType(suffix, &index)) getter = &rpgSpellTable_c::GetInstantDamage;
  }
  // The getter is set only when the suffix was recognised, so the starting index of -1 never
  // leaves here with a getter.
  if (getter) {
    tag.m_pfnDotted = getter;
    tag.m_iIndex = index;
  }
  return tag;
}

// Reads nothing: such an object needs SetNames and then Load before it holds a spell.
rpgSpellTable_c::rpgSpellTable_c() = default;

rpgSpellTable_c::rpgSpellTable_c(const char* groupName, const char* techName) {
  // The names come first because Load finds the row by the tech name. The result of Load is
  // dropped here, so a spell without a row is simply left with the values of Reset.
  SetNames(groupName, techName);
  Load();
}

// An array added to the class needs its Free here and its Empty in Reset.
rpgSpellTable_c::~rpgSpellTable_c() {
  m_RequiredSkills.Free();
  m_RequiredSkillLevels.Free();
  m_Params.Free();
  m_PlainTags.Free();
  m_TagFlags.Free();
  m_DottedTags.Free();
  m_DottedIndices.Free();
  for (auto& effects : m_aEffects) effects.Free();
}

void rpgSpellTable_c::SetNames(const char* groupName, const char* techName) {
  // A null name becomes empty. The lowered tech name is also what FindRow and, for hidden spells,
  // IsHiddenSpellOpen are given.
  m_szGroupName = groupName ? groupName : "";
  m_szGroupName.ToLower();
  m_szTechName = techName ? techName : "";
  m_szTechName.ToLower();
}

// The group and tech names are kept, since Load resets first and then searches by the tech name.
// The values set here are also the final ones for columns ReadRow treats as optional, so a changed
// default changes every spell that lacks the column.
void rpgSpellTable_c::Reset() {
  m_szLitName.Clear();
  m_szDescription.Clear();
  m_szDescriptionFormat.Clear();
  m_szTooltipFormat.Clear();
  m_iCastAnimation = RPG_CAST_ANIMATION_STRIKE;
  m_iAltAnimation = -1;
  m_uAltAnimationTag = 0;
  m_bHideWeapon = 0;
  m_bMagicAttack = 0;
  m_iAttachIcon = -1;
  m_iTarget = 0;
  m_uRequiredItemClasses = 0;
  m_szSummonName.Clear();
  m_iAccessLevel = 0;
  for (int32_t& stat : m_aiRequiredStats) stat = 0;
  m_RequiredSkills.Empty();
  m_RequiredSkillLevels.Empty();
  m_bHidden = 0;
  m_uClasses = 0;
  for (rpgLevelPair_t& pair : m_aPrimary) pair = {};
  for (rpgLevelPair_t& pair : m_aSecondary) pair = {};
  for (rpgLevelPair_t& pair : m_aSecondary2) pair = {};
  for (rpgLevelPair_t& pair : m_aSecondaryItem) pair = {};
  m_PhysicalDamageItem = m_ManaCost = m_Delay = m_Velocity = m_Radius = m_Range = m_Duration =
      m_ChanceActivating = {};
  for (rpgLevelPair_t& pair : m_aInstantDamage) pair = {};
  m_iDelayedDamageType = -1;
  m_DelayedDamage = {};
  // ReadRow only appends to these arrays. Without emptying them, a second Load would put the new
  // parameters behind the old ones, and 'A' would still find the old pair.
  m_Params.Empty();
  m_PlainTags.Empty();
  m_TagFlags.Empty();
  m_DottedTags.Empty();
  m_DottedIndices.Empty();
  for (auto& effects : m_aEffects) effects.Empty();
}

bool rpgSpellTable_c::Load() { return Load(SpellTableReader()); }

bool rpgSpellTable_c::Load(CsvReader_c* table) {
  Reset();
  // The row is looked for from the first one on, wherever the reader stands.
  if (!table || !table->FindRow(m_szTechName.Get())) return false;
  return ReadRow(table);
}

// A required column that fails ends the reading at once and keeps the fields read so far, so after
// false the object may be partly filled. "magic_attack", "attach_icon", "lvl_access", "hidden",
// the lettered parameters and the effect lists may be missing without failing the row.
bool rpgSpellTable_c::ReadRow(CsvReader_c* table) {
  // Texts.
  if (!table->GetString("spell_lit_name", m_szLitName.GetBuffer(), 256) ||
      !table->GetString("spell_description", m_szDescription.GetBuffer(), 4096) ||
      !table->GetString("description_format", m_szDescriptionFormat.GetBuffer(), 4096) ||
      !table->GetString("tooltip_format", m_szTooltipFormat.GetBuffer(), 4096))
    return false;
  // Animations, weapon, icon and target.
  char text[1024] = "";
  if (!table->GetString("cast_animation", text, sizeof(text))) return false;
  m_iCastAnimation = rpgCastAnimationFromString(text);
  if (!table->GetString("alt_animation", text, sizeof(text))) return false;
  m_iAltAnimation = rpgAltAnimationFromString(text);
  if (!table->GetString("alt_animation_tag", text, sizeof(text))) return false;
  // An empty cell means no tag and is not handed to the parser.
  m_uAltAnimationTag = *text ? AnimStateFromString(text) : 0;
  bool flag = false;
  if (!table->GetBool("hide_weapon", &flag)) return false;
  m_bHideWeapon = flag;
  flag = false;
  if (table->GetBool("magic_attack", &flag)) m_bMagicAttack = flag;
  if (table->GetString("attach_icon", text, sizeof(text)) && *text)
    m_iAttachIcon = rpgAttachIconFromString(text);
  if (!table->GetString("target", text, sizeof(text))) return false;
  m_iTarget = rpgStrToTarget(text);
  // What learning it takes.
  if (!ReadMask(table, "class_have", SpecializationBits, &m_uClasses)) return false;
  int32_t access = 0;
  if (table->GetInt("lvl_access", &access)) m_iAccessLevel = access;
  RpgNamedIntList_t skills{};
  // The list is split into two parallel arrays, a name and its level at the same index; CanLearn
  // relies on that pairing.
  const bool skillsRead = RpgKeyedListRead(table, "prerequisites_skills", RpgKeyAsText, &skills);
  for (int32_t i = 0; skillsRead && i < skills.Count(); ++i) {
    m_RequiredSkills.Push(skills.m_Names[i]);
    m_RequiredSkillLevels.Push(skills.m_Values[i]);
  }
  // The list is freed before the result is tested, so the failing path gives it back too. The same
  // order is kept for the stats below.
  skills.Free();
  if (!skillsRead) return false;
  flag = false;
  if (table->GetBool("hidden", &flag)) m_bHidden = flag;
  RpgStatList_t stats{};
  const bool statsRead = RpgKeyedListRead(table, "prerequisites_primary", RpgStrToStat, &stats);
  for (int32_t i = 0; statsRead && i < stats.Count(); ++i)
    if (stats.m_Names[i] >= 0 && stats.m_Names[i] < kRpgBaseStats)
      m_aiRequiredStats[stats.m_Names[i]] = stats.m_Values[i];
  stats.Free();
  if (!statsRead) return false;
  if (!ReadMask(table, "prerequisite_item_type", RpgStrToEquipClass, &m_uRequiredItemClasses)) return false;
  // Values by level.
  if (!ReadPair(table, "mp_cost", &m_ManaCost) || !ReadPair(table, "delay", &m_Delay) ||
      !ReadPair(table, "velocity", &m_Velocity) || !ReadPair(table, "range", &m_Range) ||
      !ReadPair(table, "radius", &m_Radius) || !ReadPair(table, "duration", &m_Duration) ||
      !ReadPair(table, "chance_activating", &m_ChanceActivating))
    return false;
  if (!ReadPairList(table, "instant_damage", RpgStrToDamageType, m_aInstantDamage, kRpgDamageTypes))
    return false;
  if (!table->GetString("delayed_damage_type", text, sizeof(text))) return false;
  // The damage columns are read, and required, only when the type is a known one. With an empty or
  // unknown type the index stays -1 and the pair zero, and the row still loads.
  int32_t delayedType = -1;
  if (*text && RpgStrToDamageType(text, &delayedType)) {
    m_iDelayedDamageType = delayedType;
    if (!ReadPair(table, "delayed_damage", &m_DelayedDamage)) return false;
  }
  if (!ReadPairList(table, "primary", RpgStrToStat, m_aPrimary, kRpgBaseStats) ||
      !ReadPairList(table, "secondary", RpgStrToCharacteristic, m_aSecondary, kRpgCharacteristics) ||
      !ReadPairList(table, "secondary2", RpgStrToCharacteristic, m_aSecondary2, kRpgCharacteristics) ||
      !ReadPairList(table, "secondary_item", RpgStrToCharacteristic, m_aSecondaryItem, kRpgCharacteristics))
    return false;
  if (!ReadPair(table, "physical_damage_item_relative", &m_PhysicalDamageItem)) return false;
  if (!table->GetString("summon_tech_name", m_szSummonName.GetBuffer(), 256)) return false;
  // Lettered parameters, 'A' on while both columns of the letter read; the letters end at 'Z'.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    String32_c column;
    column.Format("%c", letter);
    rpgLevelPair_t pair;
    // Stopping at the first gap keeps a letter's place equal to its distance from 'A', which
    // GetFloat counts on. If C were skipped and D still stored, asking for 'C' would return D's
    // values.
    if (!ReadPair(table, column.Get(), &pair)) break;
    m_Params.Push(pair);
  }
  // Needs the description format read above and must run once per Reset, as it appends its tags.
  ScanDescriptionFormat();
  // Effect names: split at single spaces, empty pieces skipped.
  for (int32_t list = 0; list < SPELL_EFFECT_LISTS; ++list) {
    char effects[1024] = "";
    // A missing effect column gives an empty list, not a failed row.
    if (!table->GetString(kEffectColumns[list], effects, sizeof(effects))) effects[0] = 0;
    const char* piece = effects;
    while (*piece) {
      // Unlike NextWord, this splits at spaces only, so a tab or line break stays inside the name.
      // With "a  b" the piece between the two spaces has length 0 and is passed over.
      const char* end = std::strchr(piece, ' ');
      const size_t length = end ? static_cast<size_t>(end - piece) : std::strlen(piece);
      if (length > 0) {
        String256_c name;
        // A name is cut to 255 characters to leave room for the terminator. The position still
        // moves on by the full length, so the cut-off rest doesn't turn into a name of its own.
        std::memcpy(name.GetBuffer(), piece, length < 255 ? length : 255);
        name.GetBuffer()[length < 255 ? length : 255] = 0;
        m_aEffects[list].Push(name);
      }
      piece += length;
      if (*piece == ' ') ++piece;
    }
  }
  return true;
}

// A tag is "%name" closed by "~" or "!". "Costs %mp_cost~, 5%%" stores flag 1 and the mana cost
// getter, and the "%%" is passed over as a plain percent sign. Plain and dotted tags go to
// separate arrays, each in text order.
void rpgSpellTable_c::ScanDescriptionFormat() {
  const char* format = m_szDescriptionFormat.Get();
  const char* position = format;
  while ((position = std::strchr(position, '%')) != nullptr) {
    if (position[1] == '%') {
      position += 2;
      continue;
    }
    const char* nameStart = position + 1;
    const char* close = std::strpbrk(nameStart, "~!%");
    if (!close) {
      Warning("[spells.csv] Bad description format '%s': close the tag '%s'", format, position);
      // Stepping past the "%" is what lets the loop end; otherwise the search would find the same
      // one again.
      ++position;
      continue;
    }
    // The flag is stored before the name is looked up, so an unknown name leaves a flag but no
    // getter. A tag closed by the "%" of the next one leaves no flag: "%a%b~" stores two getters
    // and a single flag, that of b.
    if (*close == '~') m_TagFlags.Push(1);
    if (*close == '!') m_TagFlags.Push(0);
    String256_c name;
    const size_t length = static_cast<size_t>(close - nameStart);
    std::memcpy(name.GetBuffer(), nameStart, length < 255 ? length : 255);
    name.GetBuffer()[length < 255 ? length : 255] = 0;
    // Tags may be written in any case; the names they are compared with are lower case.
    name.ToLower();
    const DescriptionTag_t tag = DescriptionTagOf(name.Get());
    if (tag.m_pfnPlain) m_PlainTags.Push(tag.m_pfnPlain);
    if (tag.m_pfnDotted) {
      m_DottedTags.Push(tag.m_pfnDotted);
      m_DottedIndices.Push(tag.m_iIndex);
    }
    // A "%" that ends a name opens the next tag.
    position = *close == '%' ? close : close + 1;
  }
}

// In this and the next four getters an index out of range gives 0, so a caller may pass -1 for
// "none".
float rpgSpellTable_c::GetPrimary(int32_t stat, float level) const {
  return stat >= 0 && stat < kRpgBaseStats ? LevelPairAt(m_aPrimary[stat], level) : 0.0f;
}

float rpgSpellTable_c::GetSecondary(int32_t characteristic, float level) const {
  return characteristic >= 0 && characteristic < kRpgCharacteristics
             ? LevelPairAt(m_aSecondary[characteristic], level)
             : 0.0f;
}

// Rounded to a whole number, halves away from zero: {1, 4} at level 10.5 is 2.5 and gives 3.
// GetSecondary keeps the fraction.
float rpgSpellTable_c::GetSecondary2(int32_t characteristic, float level) const {
  return characteristic >= 0 && characteristic < kRpgCharacteristics
             ? std::round(LevelPairAt(m_aSecondary2[characteristic], level))
             : 0.0f;
}

float rpgSpellTable_c::GetSecondaryItem(int32_t characteristic, float level) const {
  return characteristic >= 0 && characteristic < kRpgCharacteristics
             ? std::round(LevelPairAt(m_aSecondaryItem[characteristic], level))
             : 0.0f;
}

float rpgSpellTable_c::GetInstantDamage(int32_t type, float level) const {
  return type >= 0 && type < kRpgDamageTypes ? LevelPairAt(m_aInstantDamage[type], level) : 0.0f;
}

float rpgSpellTable_c::GetFloat(char letter, float level) const {
  // 'A' is the first stored pair and 'C' the third. A lower-case letter lands at 32 or above, past
  // the at most 26 pairs, and is reported as invalid.
  const int32_t index = static_cast<unsigned char>(letter) - 'A';
  if (index >= 0 && index < m_Params.Count()) return LevelPairAt(m_Params[index], level);
  Warning("[ rpgSpellTable_c::GetFloat ] invalid param index %%%c for %s", letter, m_szTechName.Get());
  // The fallback is 1, not the 0 of the other getters, so a product with a missing parameter is
  // left unchanged.
  return 1.0f;
}

// Decided by stats, then skills, then the hidden flag. The access level, the classes and the
// required item classes of the row take no part here.
bool rpgSpellTable_c::CanLearn(const rpgCharacterInfo_c* character) const {
  if (!character) return false;
  for (int32_t stat = 0; stat < kRpgBaseStats; ++stat)
    if (m_aiRequiredStats[stat] > character->m_aiStats[stat]) return false;
  // The shorter length bounds the loop, so neither array is read past its end.
  const int32_t skills = m_RequiredSkills.Count() < m_RequiredSkillLevels.Count()
                             ? m_RequiredSkills.Count()
                             : m_RequiredSkillLevels.Count();
  for (int32_t i = 0; i < skills; ++i) {
    // An empty name or a level below 1 asks for nothing.
    if (m_RequiredSkills[i].IsEmpty() || m_RequiredSkillLevels[i] < 1) continue;
    const rpgSpellInfo_c* skill = SpellInfoFindByName(m_RequiredSkills[i].Get());
    // The comparison is made in floats, so a learned level of 4.5 doesn't meet a requirement of 5.
    // A name that finds no spell is passed over.
    if (skill && static_cast<float>(m_RequiredSkillLevels[i]) >
                     character->GetSpellLevel(skill->m_iPage, skill->m_iIndex))
      return false;
  }
  // The hidden test comes last: opening a hidden spell doesn't excuse the character from its stats
  // and skills.
  if (!m_bHidden) return true;
  return character->IsHiddenSpellOpen(m_szTechName.Get());
}
