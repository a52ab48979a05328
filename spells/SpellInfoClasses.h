// SpellInfoClasses.h -- what every spell's own information class is made of: the row of its page's
// table (place, tech name, kind, flags, effect group and the class that makes it), the bases that
// give the operations some classes override, and the macros that declare, define and list the
// classes of one page.
//
// A page is a list macro in its own header, one line per spell in the page's registration order:
//   X(page, index, tech_name, kind, flags, group, rpgSpellInfo_tech_name_c, Base)
// expanded once into the class declarations (MORQUIST_SPELL_INFO_DECLARE), once into their
// constructors (MORQUIST_SPELL_INFO_DEFINE) and once into the page's rows (MORQUIST_SPELL_INFO_ROW),
// so a spell's constants are written in one place. Main thread only.
#pragma once
#include <cstdint>

#include "spells/rpgSpellInfo.h"

// One spell of a page's table.
struct SpellInfoRow_t {
  int32_t m_iIndex;
  const char* m_pszTechName;
  int32_t m_iKind;  // a rpgSpellType_t
  uint32_t m_uFlags;
  int32_t m_iGroup;                // -1 for none
  rpgSpellInfo_c* (*m_pfnMake)();  // a new object of the spell's information class
};

// One page's table, its rows in the page's registration order.
struct SpellInfoPage_t {
  int32_t m_iPage;
  const SpellInfoRow_t* m_pRows;
  int32_t m_iCount;
};

template <class Info>
rpgSpellInfo_c* SpellInfoMake_T() {
  return new Info;
}

// Parameter A, in either case, takes the effect coefficient of the page's state at the time of
// day; every other letter, and a time outside 0..5, 1.0.
class rpgSpellInfoCoefA_c : public rpgSpellInfo_c {
 public:
  float GetParamCoef(char letter, int32_t timeOfDay) const override;
};

// The same for parameters A, B and C.
class rpgSpellInfoCoefABC_c : public rpgSpellInfo_c {
 public:
  float GetParamCoef(char letter, int32_t timeOfDay) const override;
};

// A summoning spell: as many creatures as parameter B at the level, its fraction cut off, of the
// record's summon_tech_name.
class rpgSpellInfoSummon_c : public rpgSpellInfo_c {
 public:
  int32_t GetSummonCount(float level) const override;
  const char* GetSummonName() const override { return m_Record.m_szSummonName.Get(); }
};

// An effect twice as strong as its values.
class rpgSpellInfoDoubledEffect_c : public rpgSpellInfo_c {
 public:
  float GetEffectFactor(float level) const override { return 2.0f; }
};

// A secondary effect other spells and weapons cast on their victims: the server writes how long
// it lasts into the one shared information object just before each such cast, whatever the
// spell's level, and every cast overwrites it.
class rpgSpellInfoInjected_c : public rpgSpellInfo_c {
 public:
  float GetDuration(float level) const override { return static_cast<float>(m_dInjectedDuration); }

  double m_dInjectedDuration = 0.0;  // seconds
};

// A secondary effect that deals damage each tick: the amount and the channel are injected too.
class rpgSpellInfoInjectedDamage_c : public rpgSpellInfoInjected_c {
 public:
  int32_t m_iInjectedAmount = 0;   // damage per tick
  int32_t m_iInjectedChannel = 1;  // a damage channel, RpgDamageType_t
};

// A freezing secondary effect: how strongly it slows is injected too.
class rpgSpellInfoInjectedMagnitude_c : public rpgSpellInfoInjected_c {
 public:
  float m_fInjectedMagnitude = 0.0f;
};

#define MORQUIST_SPELL_INFO_DECLARE(page, index, tech, kind, flags, group, Class, Base) \
  class Class : public Base {                                                           \
   public:                                                                              \
    Class();                                                                            \
  };
#define MORQUIST_SPELL_INFO_DEFINE(page, index, tech, kind, flags, group, Class, Base) \
  Class::Class() { Construct(page, index, #tech, kind, flags, group); }
#define MORQUIST_SPELL_INFO_ROW(page, index, tech, kind, flags, group, Class, Base) \
  {index, #tech, kind, flags, group, &SpellInfoMake_T<Class>},

// The pages in the order they are registered: air, cat, bear, fighter, perks, wolf, earth, fire,
// crow, steampunk, skills, Tel, water, unofficial, weapon, victor.
extern const SpellInfoPage_t* const kSpellInfoPages[];
extern const int32_t kSpellInfoPageCount;
// The row of the spell at (page, index), or null.
const SpellInfoRow_t* SpellInfoRowAt(int32_t page, int32_t index);
