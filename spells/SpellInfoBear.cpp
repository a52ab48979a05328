// SpellInfoBear.cpp -- the constructors and the table of the bear school.
#include "spells/SpellInfoBear.h"

#include <iterator>

MORQUIST_SPELLS_BEAR(MORQUIST_SPELL_INFO_DEFINE)

namespace {
constexpr SpellInfoRow_t kRows[] = {MORQUIST_SPELLS_BEAR(MORQUIST_SPELL_INFO_ROW)};
}  // namespace

const SpellInfoPage_t kSpellInfoPageBear = {8, kRows, static_cast<int32_t>(std::size(kRows))};
