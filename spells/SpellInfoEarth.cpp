// SpellInfoEarth.cpp -- the constructors and the table of the earth school.
#include "spells/SpellInfoEarth.h"

#include <iterator>

MORQUIST_SPELLS_EARTH(MORQUIST_SPELL_INFO_DEFINE)

namespace {
constexpr SpellInfoRow_t kRows[] = {MORQUIST_SPELLS_EARTH(MORQUIST_SPELL_INFO_ROW)};
}  // namespace

const SpellInfoPage_t kSpellInfoPageEarth = {3, kRows, static_cast<int32_t>(std::size(kRows))};
