// rpgSpellInfo.h -- the constant description of one spell: its kind, place, flags, tech name and
// record, its values at a level and a time of day, its description text with the numbers filled
// in, its parameter and bonus values; the installed (page, index) getter of spell information and
// the search by tech name over it.
//
// Each side's spell table builds one information object per spell and installs its getter; the
// one built last stays installed. Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "spells/rpgSpellTable.h"

class rpgCharacterInfo_c;
struct rpgAttributeBonuses_t;
struct rpgCharacteristicBonuses_t;

// The information flag of spells that are switched on and off rather than cast.
constexpr uint32_t kSpellInfoSwitched = 0x1000;
constexpr uint32_t kSpellInfoHostile = 0x2;
constexpr uint32_t kSpellInfoCastable = 0x4;
constexpr uint32_t kSpellInfoPassive = 0x800;
// An effect of the spell carried to another map needs its caster alive.
constexpr uint32_t kSpellInfoNeedsCaster = 0x4000;

// The kinds of spells as the client's AI scripts see them (their SPELL_TYPE_* globals); the spell
// information classes give their kind by these numbers.
enum rpgSpellType_t : int32_t {
  SPELL_TYPE_CONTACT = 0,
  SPELL_TYPE_HORIZONTAL_ATTACK = 1,
  SPELL_TYPE_VERTICAL_ATTACK = 2,
  SPELL_TYPE_INSTANT_ATTACK = 3,
  SPELL_TYPE_CURSES = 4,
  SPELL_TYPE_DEAD_BODIES = 5,
  SPELL_TYPE_SUMMON = 6,
  SPELL_TYPE_SUMMON_ON_DEAD_BODIES = 7,
  SPELL_TYPE_SHIELD = 8,
  SPELL_TYPE_BLESS = 9,
  SPELL_TYPE_ANTISUMMON = 10,
  SPELL_TYPE_ANTIUNDEAD = 11,
  SPELL_TYPE_PENTAGRAMS = 12,
  SPELL_TYPE_MISCELANEOUS = 13,
  SPELL_TYPE_HEAL = 14,
  SPELL_TYPE_OTHER = 15,
  SPELL_TYPE_COUNT,
};

// The kinds by their script names, in number order.
struct rpgSpellTypeName_t {
  const char* m_pszName;
  rpgSpellType_t m_eType;
};
extern const rpgSpellTypeName_t kRpgSpellTypeNames[SPELL_TYPE_COUNT];

// The longest description FormatDescription writes, in characters.
constexpr int32_t kSpellDescriptionLength = 4095;

class rpgSpellInfo_c {
 public:
  // No spell: no place, an empty record.
  rpgSpellInfo_c() = default;
  virtual ~rpgSpellInfo_c() = default;
  rpgSpellInfo_c(const rpgSpellInfo_c&) = delete;
  rpgSpellInfo_c& operator=(const rpgSpellInfo_c&) = delete;

  // Takes the kind, place, flags and tech name (lower-cased) and reads the record, named with the
  // school label, from the table (SpellTableReader's in the game; without one the record keeps its
  // defaults).
  void Setup(int32_t kind, int32_t page, int32_t index, uint32_t flags, const char* groupName,
             const char* techName, CsvReader_c* table);
  // What every spell's own information class does on construction, in this order: kind, place and
  // flags 0; the tech name (63 characters) and no effect group; the record filed under the page's
  // school label (SpellPageLabel) read from SpellTableReader; then the flag mask OR-ed in and the
  // group set.
  void Construct(int32_t page, int32_t index, const char* techName, int32_t kind, uint32_t flags,
                 int32_t group);

  virtual float GetRadius(float level) const { return m_Record.ScaleByLevel(level); }
  virtual float GetRange(float level) const { return m_Record.GetRange(level); }
  virtual float GetEffectFactor(float level) const { return 1.0f; }
  // The coefficient of a lettered parameter's values at the time of day.
  virtual float GetParamCoef(char letter, int32_t timeOfDay) const { return 1.0f; }
  virtual float GetRangedWeaponFactor() const { return 0.0f; }
  virtual float GetThrownWeaponFactor() const { return 0.0f; }
  virtual int32_t GetSummonCount(float level) const { return 0; }
  virtual const char* GetSummonName() const { return ""; }
  virtual bool CanLearn(const rpgCharacterInfo_c* character) const { return m_Record.CanLearn(character); }
  virtual float GetDuration(float level) const { return m_Record.GetDuration(level); }
  virtual bool Allows(const void* first, const void* second) const { return true; }

  // The coefficients of the state the page is in at the time of day; 1.0 outside 0..5.
  float ManaCoef(int32_t timeOfDay) const;
  float EffectCoef(int32_t timeOfDay) const;
  float GetManaCost(float level, int32_t timeOfDay) const;
  float GetInstantDamage(int32_t type, float level, int32_t timeOfDay) const;
  float GetDelayedDamage(float level, int32_t timeOfDay) const;
  // The format with its tags replaced by the record's values (absolute, times each tag's
  // coefficient; "~" a whole number, "!" two decimals), at most 4095 characters; the output.
  // A tag that takes no getter, or finds none or no flag left, adds nothing.
  char* FormatDescription(char* out, int32_t timeOfDay, float level, const char* format) const;

  // The lettered parameter times its coefficient.
  float GetParam(char letter, float level, int32_t timeOfDay) const;
  // The primary pair of the base stat times the effect coefficient; 0 outside 0..5.
  float GetAttributeBonus(int32_t attribute, int32_t timeOfDay, float level) const;
  // Each of the six rounded half away from zero and added; true.
  bool AddAttributeBonuses(int32_t timeOfDay, float level, rpgAttributeBonuses_t* bonuses) const;
  // The secondary pair times the effect coefficient; 0 outside 0..22.
  float GetCharacteristicBonus(int32_t characteristic, int32_t timeOfDay, float level) const;
  // The secondary2 pair cut to a whole number, times the effect coefficient, rounded half away
  // from zero; 0 outside 0..22.
  int32_t GetCharacteristicIntBonus(int32_t characteristic, int32_t timeOfDay, float level) const;
  // Each of the 23 float and integer bonuses added; true.
  bool AddCharacteristicBonuses(int32_t timeOfDay, float level, rpgCharacteristicBonuses_t* bonuses) const;

  int32_t m_iKind = SPELL_TYPE_OTHER;
  int32_t m_iPage = -1;
  int32_t m_iIndex = -1;
  uint32_t m_uFlags = 0;  // kSpellInfoSwitched and the others of the spells table
  String64_c m_szName;    // the tech name, the spell's spells.csv key
  int32_t m_iEffectGroup = -1;
  rpgSpellTable_c m_Record;
};

// The installed getter: the information at (page, index) or null (-1, an empty slot, a place
// outside the pages).
using SpellInfoGetter_t = const rpgSpellInfo_c* (*)(int32_t page, int32_t index);
void SpellInfoInstallGetter(SpellInfoGetter_t getter);
const rpgSpellInfo_c* SpellInfoGet(int32_t page, int32_t index);
// The first information over every page whose tech name is the name lower-cased (255 characters).
const rpgSpellInfo_c* SpellInfoFindByName(const char* name);
