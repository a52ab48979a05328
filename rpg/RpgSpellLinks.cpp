// RpgSpellLinks.cpp -- the spell links and their recording stand-ins.
#include "rpg/RpgSpellLinks.h"

#include "core/LinkList.h"

int32_t g_RpgSpellLinkCalls = 0;

namespace {
const rpgSpellInfo_c* StandInFind(int32_t, int32_t) {
  ++g_RpgSpellLinkCalls;
  return nullptr;
}
uint32_t StandInFlags(const rpgSpellInfo_c*) {
  ++g_RpgSpellLinkCalls;
  return 0;
}
// Writes through both pointers unconditionally, so the caller must pass valid ones.
void StandInPlace(const rpgSpellInfo_c*, int32_t* page, int32_t* index) {
  ++g_RpgSpellLinkCalls;
  *page = -1;
  *index = -1;
}
float StandInManaCost(const rpgSpellInfo_c*, float, int32_t) {
  ++g_RpgSpellLinkCalls;
  return 0.0f;
}
float StandInDelay(const rpgSpellInfo_c*, float) {
  ++g_RpgSpellLinkCalls;
  return 0.0f;
}
bool StandInCanLearn(const rpgSpellInfo_c*, const rpgCharacterInfo_c*) {
  ++g_RpgSpellLinkCalls;
  return false;
}
int32_t StandInAccessLevel(const rpgSpellInfo_c*) {
  ++g_RpgSpellLinkCalls;
  return 0;
}
const rpgSpellInfo_c* StandInFindByName(const char*) {
  ++g_RpgSpellLinkCalls;
  return nullptr;
}
void StandInDie(rpgCharacter_c*) { ++g_RpgSpellLinkCalls; }
void StandInReissueAttachedCasts(rpgCharacter_c*) { ++g_RpgSpellLinkCalls; }
// True means that no hook objected. False would read as a veto in the item pass and drop the
// item's contribution.
bool StandInCharacterPass(rpgCharacter_c*, RpgCharacterPass_t, RpgCharacterPassArgs_t*) {
  ++g_RpgSpellLinkCalls;
  return true;
}
// Leaves both damage records unwritten, so the caller must look at the result before using them.
bool StandInAttackDamageRange(rpgCharacter_c*, int32_t, rpgDamageRecord_t*, rpgDamageRecord_t*) {
  ++g_RpgSpellLinkCalls;
  return false;
}
bool StandInCanLearnSpell(rpgCharacter_c*, int32_t, int32_t) {
  ++g_RpgSpellLinkCalls;
  return false;
}
}  // namespace

// Filled by position, so the order must follow the fields of RpgSpellLinks_t. Function addresses
// are constants, so the table is ready before any dynamic initialization runs.
RpgSpellLinks_t g_RpgSpellLinks = {StandInFind,          StandInFlags,
                                   StandInPlace,         StandInManaCost,
                                   StandInDelay,         StandInCanLearn,
                                   StandInAccessLevel,   StandInFindByName,
                                   StandInDie,           StandInReissueAttachedCasts,
                                   StandInCharacterPass, StandInAttackDamageRange,
                                   StandInCanLearnSpell};

// Restores the functions but leaves g_RpgSpellLinkCalls as it is; a caller that counts from zero
// has to clear it.
void RpgSpellLinksReset() {
  g_RpgSpellLinks = {StandInFind,          StandInFlags,
                     StandInPlace,         StandInManaCost,
                     StandInDelay,         StandInCanLearn,
                     StandInAccessLevel,   StandInFindByName,
                     StandInDie,           StandInReissueAttachedCasts,
                     StandInCharacterPass, StandInAttackDamageRange,
                     StandInCanLearnSpell};
}

namespace {
const Link_c kLinks[] = {
    LINK_ENTRY_OVER(g_RpgSpellLinks.m_pfnFind, StandInFind),
    LINK_ENTRY_OVER(g_RpgSpellLinks.m_pfnFlags, StandInFlags),
    LINK_ENTRY_OVER(g_RpgSpellLinks.m_pfnPlace, StandInPlace),
    LINK_ENTRY_OVER(g_RpgSpellLinks.m_pfnManaCost, StandInManaCost),
    LINK_ENTRY_OVER(g_RpgSpellLinks.m_pfnDelay, StandInDelay),
    LINK_ENTRY_OVER(g_RpgSpellLinks.m_pfnCanLearn, StandInCanLearn),
    LINK_ENTRY_OVER(g_RpgSpellLinks.m_pfnAccessLevel, StandInAccessLevel),
    LINK_ENTRY_OVER(g_RpgSpellLinks.m_pfnFindByName, StandInFindByName),
    LINK_ENTRY_OVER(g_RpgSpellLinks.m_pfnDie, StandInDie),
    LINK_ENTRY_OVER(g_RpgSpellLinks.m_pfnReissueAttachedCasts, StandInReissueAttachedCasts),
    LINK_ENTRY_OVER(g_RpgSpellLinks.m_pfnCharacterPass, StandInCharacterPass),
    LINK_ENTRY_OVER(g_RpgSpellLinks.m_pfnAttackDamageRange, StandInAttackDamageRange),
    LINK_ENTRY_OVER(g_RpgSpellLinks.m_pfnCanLearnSpell, StandInCanLearnSpell),
};
}  // namespace
