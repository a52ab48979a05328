// SpellInfoSteampunk.cpp -- the constructors and the table of the steampunk skills.
#include "spells/SpellInfoSteampunk.h"

#include <iterator>

MORQUIST_SPELLS_STEAMPUNK(MORQUIST_SPELL_INFO_DEFINE)

namespace {
constexpr SpellInfoRow_t kRows[] = {MORQUIST_SPELLS_STEAMPUNK(MORQUIST_SPELL_INFO_ROW)};
}  // namespace

const SpellInfoPage_t kSpellInfoPageSteampunk = {6, kRows, static_cast<int32_t>(std::size(kRows))};
