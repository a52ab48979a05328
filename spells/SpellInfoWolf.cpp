// SpellInfoWolf.cpp -- the constructors and the table of the wolf school.
#include "spells/SpellInfoWolf.h"

#include <iterator>

MORQUIST_SPELLS_WOLF(MORQUIST_SPELL_INFO_DEFINE)

namespace {
constexpr SpellInfoRow_t kRows[] = {MORQUIST_SPELLS_WOLF(MORQUIST_SPELL_INFO_ROW)};
}  // namespace

const SpellInfoPage_t kSpellInfoPageWolf = {9, kRows, static_cast<int32_t>(std::size(kRows))};
