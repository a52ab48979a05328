// rpgSpellInfo.cpp -- a spell's values by level and time of day, its description text, its
// parameter and bonus values, and the installed spell-information getter.
#include "spells/rpgSpellInfo.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "rpg/RpgBonuses.h"
#include "rpg/SpellPages.h"
#include "spells/SpellTables.h"

namespace {
// Null until a side installs its getter; until then each lookup gives null.
SpellInfoGetter_t g_pfnSpellInfoGetter = nullptr;

// A whole number of the value with its fraction cut off, kept within the int range (NaN is 0).
int32_t CutClamped(double value) {
  // NaN is the one value unequal to itself. It and the values beyond the range must be caught
  // before the cast, which is undefined for them in C++.
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// Half away from zero, kept within the int range (NaN is 0).
int32_t RoundClamped(double value) { return CutClamped(value >= 0.0 ? value + 0.5 : value - 0.5); }

// The sum is taken in 64 bits because signed 32-bit overflow is undefined. INT32_MAX plus 5 stays
// INT32_MAX instead of turning negative.
int32_t SaturatingAdd(int32_t a, int32_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum);
}

// Appends to a text of at most kSpellDescriptionLength characters.
class DescriptionWriter_c {
 public:
  // The buffer must hold kSpellDescriptionLength + 1 characters, 4096 in all, as the closing zero
  // comes on top of the text.
  explicit DescriptionWriter_c(char* out) : m_pOut(out) { m_pOut[0] = 0; }
  void Append(const char* text, size_t length) {
    // The length is kept at or below the limit, so this unsigned subtraction cannot wrap. Text
    // that does not fit is cut, not refused.
    const size_t room = static_cast<size_t>(kSpellDescriptionLength) - m_uLength;
    if (length > room) length = room;
    std::memcpy(m_pOut + m_uLength, text, length);
    m_uLength += length;
    m_pOut[m_uLength] = 0;
  }
  void Append(const char* text) { Append(text, std::strlen(text)); }
  bool Full() const { return m_uLength >= static_cast<size_t>(kSpellDescriptionLength); }

 private:
  char* m_pOut;
  size_t m_uLength = 0;
};
}  // namespace

#define SPELL_TYPE_NAME(type) \
  { #type, type }
// The entries stand in the order of the enum, so an entry's position equals its number. A kind
// added to the enum needs its entry here, else the last entry is left with a null name.
const rpgSpellTypeName_t kRpgSpellTypeNames[SPELL_TYPE_COUNT] = {
    SPELL_TYPE_NAME(SPELL_TYPE_CONTACT),
    SPELL_TYPE_NAME(SPELL_TYPE_HORIZONTAL_ATTACK),
    SPELL_TYPE_NAME(SPELL_TYPE_VERTICAL_ATTACK),
    SPELL_TYPE_NAME(SPELL_TYPE_INSTANT_ATTACK),
    SPELL_TYPE_NAME(SPELL_TYPE_CURSES),
    SPELL_TYPE_NAME(SPELL_TYPE_DEAD_BODIES),
    SPELL_TYPE_NAME(SPELL_TYPE_SUMMON),
    SPELL_TYPE_NAME(SPELL_TYPE_SUMMON_ON_DEAD_BODIES),
    SPELL_TYPE_NAME(SPELL_TYPE_SHIELD),
    SPELL_TYPE_NAME(SPELL_TYPE_BLESS),
    SPELL_TYPE_NAME(SPELL_TYPE_ANTISUMMON),
    SPELL_TYPE_NAME(SPELL_TYPE_ANTIUNDEAD),
    SPELL_TYPE_NAME(SPELL_TYPE_PENTAGRAMS),
    SPELL_TYPE_NAME(SPELL_TYPE_MISCELANEOUS),
    SPELL_TYPE_NAME(SPELL_TYPE_HEAL),
    SPELL_TYPE_NAME(SPELL_TYPE_OTHER),
};
#undef SPELL_TYPE_NAME

// Unlike Construct, this leaves the effect group as it was and hands the record the tech name as
// given, without lower-casing it.
void rpgSpellInfo_c::Setup(int32_t kind, int32_t page, int32_t index, uint32_t flags, const char* groupName,
                           const char* techName, CsvReader_c* table) {
  m_iKind = kind;
  m_iPage = page;
  m_iIndex = index;
  m_uFlags = flags;
  m_szName = techName ? techName : "";
  m_szName.ToLower();
  m_Record.SetNames(groupName, techName);
  m_Record.Load(table);
}

void rpgSpellInfo_c::Construct(int32_t page, int32_t index, const char* techName, int32_t kind,
                               uint32_t flags, int32_t group) {
  m_iKind = kind;
  m_iPage = page;
  m_iIndex = index;
  m_uFlags = 0;
  m_szName = techName ? techName : "";
  m_szName.ToLower();
  m_iEffectGroup = -1;
  // The record gets the lower-cased copy, so a null tech name reaches it as an empty one.
  m_Record.SetNames(SpellPageLabel(page), m_szName.Get());
  m_Record.Load();
  m_uFlags |= flags;
  m_iEffectGroup = group;
}

float rpgSpellInfo_c::ManaCoef(int32_t timeOfDay) const {
  // A time of day out of range is neutral: costs and effects keep their record values.
  if (timeOfDay < 0 || timeOfDay >= kTimesOfDay) return 1.0f;
  return SpellStateManaCoef(SpellPageState(m_iPage, timeOfDay));
}

float rpgSpellInfo_c::EffectCoef(int32_t timeOfDay) const {
  if (timeOfDay < 0 || timeOfDay >= kTimesOfDay) return 1.0f;
  return SpellStateEffectCoef(SpellPageState(m_iPage, timeOfDay));
}

// Mana has a coefficient of its own, apart from the one for effects. A cost of 40 at 1.5 becomes
// 60.
float rpgSpellInfo_c::GetManaCost(float level, int32_t timeOfDay) const {
  return m_Record.GetManaCost(level) * ManaCoef(timeOfDay);
}

float rpgSpellInfo_c::GetInstantDamage(int32_t type, float level, int32_t timeOfDay) const {
  return m_Record.GetInstantDamage(type, level) * EffectCoef(timeOfDay);
}

float rpgSpellInfo_c::GetDelayedDamage(float level, int32_t timeOfDay) const {
  return m_Record.GetDelayedDamage(level) * EffectCoef(timeOfDay);
}

// Plain text is copied through, while each tag takes the next entry of the record's tag lists. The
// format must therefore carry its tags in the order of those lists, or the numbers land on the
// wrong tags. The output needs room for 4096 characters.
char* rpgSpellInfo_c::FormatDescription(char* out, int32_t timeOfDay, float level, const char* format) const {
  if (!out) return out;
  DescriptionWriter_c writer(out);
  if (!format) return out;
  // Places in the record's three lists: getters without an index, getters with one, and the flags
  // the two kinds share.
  int32_t plain = 0, dotted = 0, flag = 0;
  const char* position = format;
  while (*position && !writer.Full()) {
    if (*position != '%') {
      const char* next = std::strchr(position, '%');
      const size_t length = next ? static_cast<size_t>(next - position) : std::strlen(position);
      writer.Append(position, length);
      position += length;
      continue;
    }
    const char* nameStart = position + 1;
    const char* close = std::strpbrk(nameStart, "~!%");
    if (close == nameStart || !*nameStart) {
      // Two percent signs, or one before a closing character, stand for a percent sign.
      writer.Append("%");
      // After a lone percent sign at the very end, close is null, so the position moves onto the
      // closing zero and the loop ends.
      position = *nameStart ? close + 1 : nameStart;
      continue;
    }
    // An unclosed tag runs to the end and shows nothing.
    if (!close) break;
    // A percent sign that closes a tag also opens the next one and must not be skipped: "%a%b~"
    // holds the tags a and b.
    const char* next = *close == '%' ? close : close + 1;
    String256_c name;
    const size_t length = static_cast<size_t>(close - nameStart);
    std::memcpy(name.GetBuffer(), nameStart, length < 255 ? length : 255);
    name.GetBuffer()[length < 255 ? length : 255] = 0;
    name.ToLower();
    // The position moves on before any of the skips below, so a tag that shows nothing cannot hold
    // up the loop.
    position = next;
    char number[64];
    // This tag shows the effect coefficient in per cent and takes nothing from the lists. The
    // value is cut, not rounded: 1.25 shows 125, but a float 0.9 lies just under its value and
    // shows 89.
    if (!std::strchr(name.Get(), '.') && StartsWith(name.Get(), "efficacy")) {
      std::snprintf(number, sizeof(number), "%i",
                    CutClamped(static_cast<double>(EffectCoef(timeOfDay)) * 100.0));
      writer.Append(number);
      continue;
    }
    // The tag takes from the record's lists only what the scan of a format gave it, so that a tag
    // that names nothing does not take the value of the tag after it.
    const rpgSpellTable_c::DescriptionTag_t tag = rpgSpellTable_c::DescriptionTagOf(name.Get());
    double value = 0.0;
    if (tag.m_pfnDotted) {
      // Both lists are checked before the place moves, as a getter is of use only with its index.
      if (dotted >= m_Record.m_DottedTags.Count() || dotted >= m_Record.m_DottedIndices.Count()) continue;
      const rpgSpellTable_c::DottedGetter_t getter = m_Record.m_DottedTags[dotted];
      const int32_t index = m_Record.m_DottedIndices[dotted++];
      // Only these groups follow the time of day; other dotted tags show the record's value
      // unscaled.
      const bool effect = StartsWith(name.Get(), "instant_damage.") || StartsWith(name.Get(), "primary.") ||
                          StartsWith(name.Get(), "secondary.") || StartsWith(name.Get(), "secondary2.");
      // The sign is dropped, so a stored -15 reads as 15 and the wording around the tag has to
      // tell a loss from a gain.
      value = std::fabs(static_cast<double>((m_Record.*getter)(index, level))) *
              (effect ? EffectCoef(timeOfDay) : 1.0f);
    } else if (tag.m_pfnPlain) {
      if (plain >= m_Record.m_PlainTags.Count()) continue;
      const rpgSpellTable_c::PlainGetter_t getter = m_Record.m_PlainTags[plain++];
      float coef = 1.0f;
      // The cost follows the mana coefficient, delayed damage and duration the effect coefficient,
      // and a one-letter name its own parameter coefficient. Other plain tags stay unscaled.
      if (std::strcmp(name.Get(), "mp_cost") == 0)
        coef = ManaCoef(timeOfDay);
      else if (std::strcmp(name.Get(), "delayed_damage") == 0 || std::strcmp(name.Get(), "duration") == 0)
        coef = EffectCoef(timeOfDay);
      else if (name.Length() == 1)
        coef = GetParamCoef(name.Get()[0], timeOfDay);
      value = std::fabs(static_cast<double>((m_Record.*getter)(level))) * coef;
    } else {
      continue;
    }
    // One flag for each tag that took a getter.
    if (flag >= m_Record.m_TagFlags.Count()) continue;
    // The flag picks the form: 12.75 shows as 12 when it is set and as 12.75 when it is not.
    if (m_Record.m_TagFlags[flag++])
      std::snprintf(number, sizeof(number), "%i", CutClamped(value));
    else
      std::snprintf(number, sizeof(number), "%.2f", value);
    writer.Append(number);
  }
  return out;
}

// The effect coefficient is not applied here. A parameter changes with the time of day only where
// a spell's class overrides GetParamCoef.
float rpgSpellInfo_c::GetParam(char letter, float level, int32_t timeOfDay) const {
  return GetParamCoef(letter, timeOfDay) * m_Record.GetFloat(letter, level);
}

float rpgSpellInfo_c::GetAttributeBonus(int32_t attribute, int32_t timeOfDay, float level) const {
  return m_Record.GetPrimary(attribute, level) * EffectCoef(timeOfDay);
}

bool rpgSpellInfo_c::AddAttributeBonuses(int32_t timeOfDay, float level,
                                         rpgAttributeBonuses_t* bonuses) const {
  if (!bonuses) return true;
  for (int32_t attribute = 0; attribute < kRpgBaseStats; ++attribute) {
    // Rounding comes after the coefficient: a bonus of 5 at 1.5 gives 7.5 and adds 8, and -7.5
    // adds -8.
    const int32_t bonus = RoundClamped(GetAttributeBonus(attribute, timeOfDay, level));
    // The bonuses are added to what the caller's structure already holds, so several spells can be
    // summed in it; clearing it first is the caller's task.
    bonuses->m_aiAttributes[attribute] = SaturatingAdd(bonuses->m_aiAttributes[attribute], bonus);
  }
  return true;
}

float rpgSpellInfo_c::GetCharacteristicBonus(int32_t characteristic, int32_t timeOfDay, float level) const {
  return m_Record.GetSecondary(characteristic, level) * EffectCoef(timeOfDay);
}

int32_t rpgSpellInfo_c::GetCharacteristicIntBonus(int32_t characteristic, int32_t timeOfDay,
                                                  float level) const {
  // The pair is read straight from the record's array below, so the index has to be checked here.
  if (characteristic < 0 || characteristic >= kRpgCharacteristics) return 0;
  // The cut comes before the coefficient, and the order matters: 7.9 at 1.5 becomes 7 x 1.5 = 10.5
  // and gives 11, while scaling first would give 12.
  const double whole =
      std::trunc(static_cast<double>(LevelPairAt(m_Record.m_aSecondary2[characteristic], level)));
  return RoundClamped(whole * EffectCoef(timeOfDay));
}

bool rpgSpellInfo_c::AddCharacteristicBonuses(int32_t timeOfDay, float level,
                                              rpgCharacteristicBonuses_t* bonuses) const {
  if (!bonuses) return true;
  for (int32_t characteristic = 0; characteristic < kRpgCharacteristics; ++characteristic) {
    // The float bonus is added unrounded; only the integer one is rounded and kept within its
    // range.
    bonuses->m_afValues[characteristic] += GetCharacteristicBonus(characteristic, timeOfDay, level);
    bonuses->m_aiValues[characteristic] = SaturatingAdd(
        bonuses->m_aiValues[characteristic], GetCharacteristicIntBonus(characteristic, timeOfDay, level));
  }
  return true;
}

void SpellInfoInstallGetter(SpellInfoGetter_t getter) { g_pfnSpellInfoGetter = getter; }

const rpgSpellInfo_c* SpellInfoGet(int32_t page, int32_t index) {
  // The place is checked first, so the installed getter is not asked about one outside the pages.
  if (!g_pfnSpellInfoGetter || !SpellPlaceValid(page, index)) return nullptr;
  return g_pfnSpellInfoGetter(page, index);
}

const rpgSpellInfo_c* SpellInfoFindByName(const char* name) {
  if (!name) return nullptr;
  String256_c lower(name);
  // Setup and Construct store names in lower case, so lowering the searched one makes the exact
  // comparison ignore case.
  lower.ToLower();
  for (int32_t page = 0; page < kSpellPageCount; ++page)
    for (int32_t index = 0; index < g_spellCountPerPage[page]; ++index) {
      const rpgSpellInfo_c* info = SpellInfoGet(page, index);
      // Places without information are passed over. When two spells share a name, the lower page
      // wins, then the lower index.
      if (info && std::strcmp(info->m_szName.Get(), lower.Get()) == 0) return info;
    }
  return nullptr;
}
