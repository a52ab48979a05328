// SpellInfoPerk.cpp -- the constructors and the table of the perks.
#include "spells/SpellInfoPerk.h"

#include <iterator>

MORQUIST_SPELLS_PERK(MORQUIST_SPELL_INFO_DEFINE)

namespace {
constexpr SpellInfoRow_t kRows[] = {MORQUIST_SPELLS_PERK(MORQUIST_SPELL_INFO_ROW)};
}  // namespace

const SpellInfoPage_t kSpellInfoPagePerk = {12, kRows, static_cast<int32_t>(std::size(kRows))};
