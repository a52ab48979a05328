// SpellInfoSkill.cpp -- the constructors and the table of the skill page.
#include "spells/SpellInfoSkill.h"

#include <iterator>

MORQUIST_SPELLS_SKILL(MORQUIST_SPELL_INFO_DEFINE)

namespace {
constexpr SpellInfoRow_t kRows[] = {MORQUIST_SPELLS_SKILL(MORQUIST_SPELL_INFO_ROW)};
}  // namespace

const SpellInfoPage_t kSpellInfoPageSkill = {0, kRows, static_cast<int32_t>(std::size(kRows))};
