// SpellInfoWater.cpp -- the constructors and the table of the water spells.
#include "spells/SpellInfoWater.h"

#include <iterator>

MORQUIST_SPELLS_WATER(MORQUIST_SPELL_INFO_DEFINE)

namespace {
constexpr SpellInfoRow_t kRows[] = {MORQUIST_SPELLS_WATER(MORQUIST_SPELL_INFO_ROW)};
}  // namespace

const SpellInfoPage_t kSpellInfoPageWater = {1, kRows, static_cast<int32_t>(std::size(kRows))};
