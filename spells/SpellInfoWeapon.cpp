// SpellInfoWeapon.cpp -- the constructors and the table of the weapon attacks.
#include "spells/SpellInfoWeapon.h"

#include <iterator>

MORQUIST_SPELLS_WEAPON(MORQUIST_SPELL_INFO_DEFINE)

namespace {
constexpr SpellInfoRow_t kRows[] = {MORQUIST_SPELLS_WEAPON(MORQUIST_SPELL_INFO_ROW)};
}  // namespace

const SpellInfoPage_t kSpellInfoPageWeapon = {5, kRows, static_cast<int32_t>(std::size(kRows))};
