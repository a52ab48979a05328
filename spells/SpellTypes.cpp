// SpellTypes.cpp -- the spells that have a client type of their own, by place.
#include "spells/SpellTypes.h"

#include <iterator>

#include "spells/hxSpell.h"

namespace {
// One row per spell whose client type is not the plain one; a place may stand once. The schools'
// types add their rows here.
const SpellTypeRow_t kSpellTypeRows[] = {
    {-1, -1, nullptr},  // no place: never matches
};
}  // namespace

hxSpell_c* SpellTypeMake(rpgSpellInfo_c* info) {
  if (!info) return nullptr;
  for (const SpellTypeRow_t& row : kSpellTypeRows)
    if (row.m_pfnMake && row.m_iPage == info->m_iPage && row.m_iIndex == info->m_iIndex)
      return row.m_pfnMake(info);
  return new hxSpell_c(info);
}
