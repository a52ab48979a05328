// SpellInfoSkill.h -- the information classes of the skill page (page 0), one per spell,
// in the page's registration order.
#pragma once
#include <cfloat>

#include "spells/SpellInfoClasses.h"

// Page, index, tech name, kind, flags, effect group, information class and its base.
// clang-format off
#define MORQUIST_SPELLS_SKILL(X) \
  X(0, 0, skill_teleport, 15, 0x2204, -1, rpgSpellInfo_Skill_Teleport_c, rpgSpellInfo_c)
// clang-format on

// The teleport skill reaches any point its cast names: its radius is the largest finite float at
// every level. The page's one class is declared here rather than by the list, for its override.
class rpgSpellInfo_Skill_Teleport_c : public rpgSpellInfo_c {
 public:
  rpgSpellInfo_Skill_Teleport_c();
  float GetRadius(float level) const override { return FLT_MAX; }
};

extern const SpellInfoPage_t kSpellInfoPageSkill;
