// SpellInfoFighter.cpp -- the constructors and the table of the fighter school.
#include "spells/SpellInfoFighter.h"

#include <iterator>

MORQUIST_SPELLS_FIGHTER(MORQUIST_SPELL_INFO_DEFINE)

namespace {
constexpr SpellInfoRow_t kRows[] = {MORQUIST_SPELLS_FIGHTER(MORQUIST_SPELL_INFO_ROW)};
}  // namespace

const SpellInfoPage_t kSpellInfoPageFighter = {11, kRows, static_cast<int32_t>(std::size(kRows))};
