// SpellInfoFire.cpp -- the constructors and the table of the fire spells.
#include "spells/SpellInfoFire.h"

#include <iterator>

MORQUIST_SPELLS_FIRE(MORQUIST_SPELL_INFO_DEFINE)

namespace {
constexpr SpellInfoRow_t kRows[] = {MORQUIST_SPELLS_FIRE(MORQUIST_SPELL_INFO_ROW)};
}  // namespace

const SpellInfoPage_t kSpellInfoPageFire = {4, kRows, static_cast<int32_t>(std::size(kRows))};
