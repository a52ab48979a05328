// SpellInfoAir.cpp -- the constructors and the table of the air spells.
#include "spells/SpellInfoAir.h"

#include <iterator>

MORQUIST_SPELLS_AIR(MORQUIST_SPELL_INFO_DEFINE)

namespace {
constexpr SpellInfoRow_t kRows[] = {MORQUIST_SPELLS_AIR(MORQUIST_SPELL_INFO_ROW)};
}  // namespace

const SpellInfoPage_t kSpellInfoPageAir = {2, kRows, static_cast<int32_t>(std::size(kRows))};
