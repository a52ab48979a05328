// hxSpell.cpp -- the spell table's pages and the spells' delays by level.
#include "spells/hxSpell.h"

#include "core/MathUtil.h"
#include "rpg/RpgSpellLinks.h"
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

float rpgSpellTable_c::DelayAtLevel(const rpgSpellTableRecord_t& record, float level) {
  return LerpClamped(level, 1.0f, 20.0f, record.m_fDelay1, record.m_fDelay20);
}

#define SPELL_TYPE_NAME(type) \
  { #type, type }
const rpgSpellTypeName_t kRpgSpellTypeNames[SPELL_TYPE_COUNT] = {
    SPELL_TYPE_NAME(SPELL_TYPE_CONTACT),
    SPELL_TYPE_NAME(SPELL_TYPE_HORIZONTAL_ATTACK),
    SPELL_TYPE_NAME(SPELL_TYPE_VERTICAL_ATTACK),
    SPELL_TYPE_NAME(SPELL_TYPE_INSTANT_ATTACK),
    SPELL_TYPE_NAME(SPELL_TYPE_CURSES),
    SPELL_TYPE_NAME(SPELL_TYPE_DEAD_BODIES),
    SPELL_TYPE_NAME(SPELL_TYPE_SUMMON),
    SPELL_TYPE_NAME(SPELL_TYPE_SUMMON_ON_DEAD_BODIES),
    SPELL_TYPE_NAME(SPELL_TYPE_SHIELD),
    SPELL_TYPE_NAME(SPELL_TYPE_BLESS),
    SPELL_TYPE_NAME(SPELL_TYPE_ANTISUMMON),
    SPELL_TYPE_NAME(SPELL_TYPE_ANTIUNDEAD),
    SPELL_TYPE_NAME(SPELL_TYPE_PENTAGRAMS),
    SPELL_TYPE_NAME(SPELL_TYPE_MISCELANEOUS),
    SPELL_TYPE_NAME(SPELL_TYPE_HEAL),
    SPELL_TYPE_NAME(SPELL_TYPE_OTHER),
};
#undef SPELL_TYPE_NAME

void RpgSpellLinksInstall() {
  g_RpgSpellLinks.m_pfnFind = [](int32_t page, int32_t index) -> const rpgSpellInfo_c* {
    const hxSpell_c* spell = SpellTableGet(page, index);
    return spell ? &spell->m_Info : nullptr;
  };
  g_RpgSpellLinks.m_pfnFlags = [](const rpgSpellInfo_c* info) { return info->m_uFlags; };
  g_RpgSpellLinks.m_pfnPlace = [](const rpgSpellInfo_c* info, int32_t* page, int32_t* index) {
    *page = info->m_iPage;
    *index = info->m_iIndex;
  };
  g_RpgSpellLinks.m_pfnManaCost = [](const rpgSpellInfo_c*, float) { return 0.0f; };
  g_RpgSpellLinks.m_pfnDelay = [](const rpgSpellInfo_c* info, float level) {
    return rpgSpellTable_c::DelayAtLevel(info->m_Record, level);
  };
}
