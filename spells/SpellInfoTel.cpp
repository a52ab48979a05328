// SpellInfoTel.cpp -- the constructors and the table of the Tel school.
#include "spells/SpellInfoTel.h"

#include <iterator>

MORQUIST_SPELLS_TEL(MORQUIST_SPELL_INFO_DEFINE)

namespace {
constexpr SpellInfoRow_t kRows[] = {MORQUIST_SPELLS_TEL(MORQUIST_SPELL_INFO_ROW)};
}  // namespace

const SpellInfoPage_t kSpellInfoPageTel = {13, kRows, static_cast<int32_t>(std::size(kRows))};
