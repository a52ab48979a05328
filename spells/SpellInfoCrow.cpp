// SpellInfoCrow.cpp -- the constructors and the table of the crow skills.
#include "spells/SpellInfoCrow.h"

#include <iterator>

MORQUIST_SPELLS_CROW(MORQUIST_SPELL_INFO_DEFINE)

namespace {
constexpr SpellInfoRow_t kRows[] = {MORQUIST_SPELLS_CROW(MORQUIST_SPELL_INFO_ROW)};
}  // namespace

const SpellInfoPage_t kSpellInfoPageCrow = {10, kRows, static_cast<int32_t>(std::size(kRows))};
