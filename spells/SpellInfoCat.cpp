// SpellInfoCat.cpp -- the constructors and the table of the cat school.
#include "spells/SpellInfoCat.h"

#include <iterator>

MORQUIST_SPELLS_CAT(MORQUIST_SPELL_INFO_DEFINE)

namespace {
constexpr SpellInfoRow_t kRows[] = {MORQUIST_SPELLS_CAT(MORQUIST_SPELL_INFO_ROW)};
}  // namespace

const SpellInfoPage_t kSpellInfoPageCat = {7, kRows, static_cast<int32_t>(std::size(kRows))};
