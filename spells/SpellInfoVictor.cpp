// SpellInfoVictor.cpp -- the constructors and the table of the victor spells.
#include "spells/SpellInfoVictor.h"

#include <iterator>

MORQUIST_SPELLS_VICTOR(MORQUIST_SPELL_INFO_DEFINE)

namespace {
constexpr SpellInfoRow_t kRows[] = {MORQUIST_SPELLS_VICTOR(MORQUIST_SPELL_INFO_ROW)};
}  // namespace

const SpellInfoPage_t kSpellInfoPageVictor = {14, kRows, static_cast<int32_t>(std::size(kRows))};
