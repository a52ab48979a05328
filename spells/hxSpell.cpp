// hxSpell.cpp -- the spell table's pages and the spell links it fills.
#include "spells/hxSpell.h"

#include "core/MathUtil.h"
#include "rpg/RpgSpellLinks.h"
#include "rpg/rpgCharacter.h"
#include "spells/hxCast.h"

namespace {
hxSpell_c* g_apSpells[kSpellPages][kSpellsPerPage] = {};
}  // namespace

hxAttachedCast_c::hxAttachedCast_c(hxCast_c* cast) : m_pCast(cast) {
  if (m_pCast) m_pCast->AddRef();
}

hxAttachedCast_c::~hxAttachedCast_c() {
  if (m_pCast) m_pCast->Release();
}

hxSpell_c::hxSpell_c() : hxSpell_c(new rpgSpellInfo_c) {}

hxSpell_c::hxSpell_c(rpgSpellInfo_c* info) : m_pOwnedInfo(info), m_Info(*m_pOwnedInfo) {}

hxSpell_c* SpellTableGet(int32_t page, int32_t index) {
  if (page < 0 || page >= kSpellPages || index < 0 || index >= kSpellsPerPage) return nullptr;
  return g_apSpells[page][index];
}

bool SpellTableRegister(hxSpell_c* spell) {
  const int32_t page = spell->m_Info.m_iPage, index = spell->m_Info.m_iIndex;
  if (page < 0 || page >= kSpellPages || index < 0 || index >= kSpellsPerPage || g_apSpells[page][index])
    return false;
  g_apSpells[page][index] = spell;
  return true;
}

void SpellTableClear() {
  for (auto& page : g_apSpells)
    for (hxSpell_c*& spell : page) spell = nullptr;
}

const rpgSpellInfo_c* SpellTableInfoGet(int32_t page, int32_t index) {
  const hxSpell_c* spell = SpellTableGet(page, index);
  return spell ? &spell->m_Info : nullptr;
}

void RpgSpellLinksInstall() {
  SpellInfoInstallGetter(SpellTableInfoGet);
  g_RpgSpellLinks.m_pfnFind = SpellInfoGet;
  g_RpgSpellLinks.m_pfnFlags = [](const rpgSpellInfo_c* info) { return info->m_uFlags; };
  g_RpgSpellLinks.m_pfnPlace = [](const rpgSpellInfo_c* info, int32_t* page, int32_t* index) {
    *page = info->m_iPage;
    *index = info->m_iIndex;
  };
  g_RpgSpellLinks.m_pfnManaCost = [](const rpgSpellInfo_c* info, float level) {
    return info->m_Record.GetManaCost(level);
  };
  g_RpgSpellLinks.m_pfnDelay = [](const rpgSpellInfo_c* info, float level) {
    return info->m_Record.GetDelay(level);
  };
  g_RpgSpellLinks.m_pfnCanLearn = [](const rpgSpellInfo_c* info, const rpgCharacterInfo_c* character) {
    return info->CanLearn(character);
  };
  g_RpgSpellLinks.m_pfnAccessLevel = [](const rpgSpellInfo_c* info) { return info->m_Record.m_iAccessLevel; };
  g_RpgSpellLinks.m_pfnFindByName = SpellInfoFindByName;
  g_RpgSpellLinks.m_pfnDie = [](rpgCharacter_c* victim) { victim->Die(); };
  g_RpgSpellLinks.m_pfnReissueAttachedCasts = [](rpgCharacter_c* character) {
    character->ReissueAttachedCasts();
  };
}
