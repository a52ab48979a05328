// SpellInfoUnofficial.cpp -- the constructors and the table of the secondary effects and buffs of the
// unofficial page.
#include "spells/SpellInfoUnofficial.h"

#include <iterator>

MORQUIST_SPELLS_UNOFFICIAL(MORQUIST_SPELL_INFO_DEFINE)

namespace {
constexpr SpellInfoRow_t kRows[] = {MORQUIST_SPELLS_UNOFFICIAL(MORQUIST_SPELL_INFO_ROW)};
}  // namespace

const SpellInfoPage_t kSpellInfoPageUnofficial = {15, kRows, static_cast<int32_t>(std::size(kRows))};
