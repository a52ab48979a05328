// rpgCharacterCasting.cpp -- a server character's casts: the cast without costs, the begun cast
// with its checks and costs, the ammunition a spell needs and the rules of learning. Defined beside
// the spell behaviours, which they run.
#include <algorithm>
#include <cmath>

#include "net/GameServer.h"
#include "objects/ServerWorld.h"
#include "rpg/RpgSpellLinks.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"
#include "spells/ServerSpellTable.h"
#include "spells/rpgCast.h"
#include "spells/rpgSpell.h"
#include "spells/rpgSpellInfo.h"

namespace {
// A spell whose cost hook is asked while the character has learned it.
constexpr uint32_t kSpellFlagPassiveCost = 0x800;
constexpr int32_t kGameStarted = 1, kGameUnderWay = 2;
}  // namespace

bool rpgCharacter_c::CastSpell(rpgSpell_c* spell, rpgCharacter_c* target, bool forced,
                               const D3DXVECTOR4& position, const D3DXVECTOR4& point) {
  if (!spell || !spell->m_pInfo) return false;
  float level = 1.0f;
  if (!forced) {
    if (!m_bHasSpellBook) return false;
    level = GetSpellLevel(spell->m_pInfo->m_iPage, spell->m_pInfo->m_iIndex);
    if (!(level > 0.0f)) return false;
  }
  auto* cast = new rpgCast_c(m_pWorld, false);
  cast->Setup(rpgCast_c::TimeOfDayOf(m_pWorld), spell, this);
  cast->m_vPosition = D3DXVECTOR3(position.x, position.y, position.z);
  cast->m_fLevel = level;
  const bool performed = cast->Perform(target, point);
  cast->Release();
  return performed;
}

bool rpgCharacter_c::BeginCast(rpgSpell_c* spell, rpgCharacter_c* target, const D3DXVECTOR4& position,
                               const D3DXVECTOR4& point) {
  if (!m_pServer || (m_pServer->m_iGameState != kGameStarted && m_pServer->m_iGameState != kGameUnderWay))
    return false;
  const rpgSpellInfo_c* info = spell ? spell->m_pInfo : nullptr;
  if (!m_bHasSpellBook || !info || !(info->m_uFlags & kRpgSpellCastable)) return false;
  const int32_t page = info->m_iPage, index = info->m_iIndex;
  if (!IsSpellReady(page, index)) return false;
  const float level = GetSpellLevel(page, index);
  if (!(level > 0.0f)) return false;
  const int32_t timeOfDay = rpgCast_c::TimeOfDayOf(m_pWorld);

  // The cost, as the learned passive spells and then the attached effects change it; any of them
  // may forbid the cast.
  float cost = info->GetManaCost(level, timeOfDay);
  rpgManaCost_t asked = {this, info, cost, &cost};
  for (int32_t p = 0; p < kSpellPageCount; ++p)
    for (int32_t i = 0; i < g_spellCountPerPage[p]; ++i) {
      const float learned = GetSpellLevel(p, i);
      rpgSpell_c* passive = learned > 0.0f ? ServerSpellGet(p, i) : nullptr;
      if (passive && passive->m_pInfo && (passive->m_pInfo->m_uFlags & kSpellFlagPassiveCost) &&
          !passive->PassiveManaCost(learned, asked))
        return false;
    }
  if (!(cost <= m_fMana)) return false;

  // Ammunition and the weapon's own charges. The weapon is asked before any ammunition is used, so
  // that a cast its weapon refuses leaves the ammunition as it was.
  const float thrown = info->GetThrownWeaponFactor();
  if (!CanUseWeaponCharges(thrown) || !UseAmmunition(info->GetRangedWeaponFactor()) ||
      !UseWeaponCharges(thrown))
    return false;

  auto* cast = new rpgCast_c(m_pWorld, false);
  cast->Setup(timeOfDay, spell, this);
  cast->m_fLevel = level;
  const float delay = RpgCastDelay(info, nullptr, this, level);
  SetSpellDelay(index, page, delay, delay);
  cast->m_fDelay = delay;
  ReduceMana(cost);
  cast->m_vPosition = D3DXVECTOR3(position.x, position.y, position.z);
  cast->m_iParentPage = cast->m_iParentIndex = -1;

  AddRef();
  cast->Perform(target, point);

  // Used-up ammunition, then a used-up weapon, leave the inventory after the cast.
  GameServer_c* server = m_pServer;
  for (const uint32_t bit : {kRpgEquipAmmunition, kRpgEquipWeapon}) {
    rpgServerItem_c* item = FindItemWithEquipBit(bit);
    if (item && item->m_iCount <= 0 && server) DestroyItem(server, item);
  }
  cast->Release();
  Release();
  return true;
}

bool rpgCharacter_c::HasAmmunitionFor(const rpgSpellInfo_c* info) {
  if (!info || !(info->GetRangedWeaponFactor() > 0.0f)) return true;
  const rpgServerItem_c* weapon = FindItemWithEquipBit(kRpgEquipWeapon);
  const uint32_t needed = weapon && weapon->m_pClass ? weapon->m_pClass->m_uAmmunitionClass : 0;
  if (!needed) return true;
  const rpgServerItem_c* ammunition = FindItemWithEquipBit(kRpgEquipAmmunition);
  return ammunition && ammunition->m_pClass && ammunition->m_pClass->m_uClass == needed;
}

bool rpgCharacter_c::MeetsStatRequirement(int32_t requirement, float minimum) {
  if (m_iClass != RPG_CLASS_HERO && m_iClass != RPG_CLASS_STORYHERO) return true;
  if (requirement == -1) return true;
  if (requirement >= 0 && requirement < kRpgStats)
    return static_cast<float>(m_aiStats[requirement]) >= minimum;
  if (requirement == kRpgStats) return m_fLevel >= minimum;
  return false;
}

bool rpgCharacter_c::CanLearnSpell(int32_t page, int32_t index) {
  if (!m_bHasSpellBook || !SpellBookHolds(page, index)) return false;
  const float learned = m_SpellBook.Level(page, index);
  if (!(learned < (page == SPELL_PAGE_PERK ? 1.0f : 20.0f))) return false;
  rpgSpell_c* spell = ServerSpellGet(page, index);
  const rpgSpellInfo_c* info = spell ? spell->m_pInfo : nullptr;
  if (!info) return false;
  if (static_cast<float>(static_cast<int32_t>(learned) + info->m_Record.m_iAccessLevel - 2) > m_fLevel)
    return false;
  const int32_t skillPoints = m_SpellBook.m_aiPoints[0], perkPoints = m_SpellBook.m_aiPoints[2];
  if (page == SPELL_PAGE_SKILL && (skillPoints < 1 || perkPoints < 1)) return false;
  if (page == SPELL_PAGE_PERK && perkPoints < 1) return false;
  if (!info->CanLearn(this)) return false;
  return page != SPELL_PAGE_PERK || m_SpellBook.IsPerkOffered(index);
}
