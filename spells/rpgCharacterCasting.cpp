// rpgCharacterCasting.cpp -- a server character's casts: the cast without costs, the begun cast
// with its checks and costs, the ammunition a spell needs, attaching effects, the weapon's hit roll
// and the rules of learning. Defined beside the spell behaviours, which they run.
#include <algorithm>
#include <cmath>

#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "net/GameNetSpellMessages.h"
#include "net/GameServer.h"
#include "objects/ServerWorld.h"
#include "rpg/RpgSpellLinks.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"
#include "objects/rpgCastIntersects.h"
#include "spells/ServerSpellTable.h"
#include "spells/rpgAttachedCast.h"
#include "spells/rpgCast.h"
#include "spells/rpgSpell.h"
#include "spells/rpgSpellInfo.h"

namespace {
// A spell whose cost hook is asked while the character has learned it.
constexpr uint32_t kSpellFlagPassiveCost = 0x800;
constexpr int32_t kGameStarted = 1, kGameUnderWay = 2;
// The clients told of attached effects: those in game.
constexpr int32_t kInGameClients = GAME_CLIENT_PLAYING | GAME_CLIENT_PAUSED;
// The hostile flag of a spell.
constexpr uint32_t kSpellFlagHostile = 0x2;

bool SamePlace(const rpgSpellInfo_c* a, const rpgSpellInfo_c* b) {
  return a && b && a->m_iPage == b->m_iPage && a->m_iIndex == b->m_iIndex;
}

const rpgSpellInfo_c* InfoOf(const rpgCast_c* cast) {
  return cast && cast->m_pSpell ? cast->m_pSpell->m_pInfo : nullptr;
}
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
  for (rpgCastIntersect_t* record = m_pCastIntersects; record;) {
    rpgCastIntersect_t* next = record->m_pNextCharacter;
    if (record->m_pAttached && !record->m_pAttached->ModifyCastCost(asked)) return false;
    record = next;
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

  // Each effect on the caster may stop the cast; the walk takes the next binding first, as a hook
  // may end its own effect.
  AddRef();
  bool proceed = true;
  for (rpgCastIntersect_t* record = m_pCastIntersects; record && proceed;) {
    rpgCastIntersect_t* next = record->m_pNextCharacter;
    if (record->m_pAttached) proceed = record->m_pAttached->CheckCast(cast);
    record = next;
  }
  if (proceed) cast->Perform(target, point);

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

rpgAttachedCast_c* rpgCharacter_c::AttachCast(rpgCast_c* cast) {
  const rpgSpellInfo_c* info = InfoOf(cast);
  if (!info || !m_pWorld) return nullptr;
  // The first effect of the same spell, or of the same effect group, gives way.
  for (rpgCastIntersect_t* record = m_pCastIntersects; record; record = record->m_pNextCharacter) {
    rpgAttachedCast_c* old = record->m_pAttached;
    const rpgSpellInfo_c* oldInfo = old ? InfoOf(old->m_pCast) : nullptr;
    if (!oldInfo) continue;
    if (SamePlace(oldInfo, info) ||
        (info->m_iEffectGroup != -1 && oldInfo->m_iEffectGroup == info->m_iEffectGroup)) {
      old->AddRef();
      old->Destroy();
      old->Release();
      break;
    }
  }
  rpgAttachedCast_c* effect = cast->m_pSpell->CreateAttachedCast(cast, this);
  if (!effect) return nullptr;
  effect->Begin(cast);
  // Without a free binding record the effect cannot touch the character: it ends at once.
  if (!effect->Bind(this)) {
    effect->Destroy();
    effect->Release();
    return nullptr;
  }
  m_pWorld->AddObject(static_cast<ServerObject_c*>(effect));
  RpgCastNotifyClient(cast, this, RPG_CAST_ATTACHED, GetPosition());
  if (m_pServer) {
    const NetMsgAttachedCastCharacter_t attached = {NET_MSG_ATTACHEDCAST_ATTACHED, effect->m_iNetworkId,
                                                    static_cast<int32_t>(GetNetworkId())};
    m_pServer->SendMessageToAll(&attached, kInGameClients, -1, -1);
  }
  return effect;
}

void rpgCharacter_c::DestroyAttachedCasts() {
  AddRef();
  for (rpgCastIntersect_t* record = m_pCastIntersects; record;) {
    rpgCastIntersect_t* next = record->m_pNextCharacter;
    if (rpgAttachedCast_c* effect = record->m_pAttached) {
      effect->AddRef();
      effect->Destroy();
      effect->Release();
    }
    // Ending one effect may unbind others; the walk starts again from the head then.
    next = m_pCastIntersects == record ? next : m_pCastIntersects;
    record = next;
  }
  Release();
}

void rpgCharacter_c::ReissueAttachedCasts() {
  if (!m_pServer) return;
  for (rpgCastIntersect_t* record = m_pCastIntersects; record; record = record->m_pNextCharacter) {
    rpgAttachedCast_c* effect = record->m_pAttached;
    if (!effect) continue;
    if (effect->m_iNetworkId >= 0)
      ReleaseNetId(m_pServer->m_AttachedCasts, static_cast<uint32_t>(effect->m_iNetworkId));
    effect->m_iNetworkId =
        static_cast<int32_t>(AssignNetId(m_pServer->m_AttachedCasts, static_cast<void*>(effect)));
    if (effect->m_pCast) RpgCastNotifyClient(effect->m_pCast, this, RPG_CAST_ATTACHED, GetPosition());
    if (m_bPendingAnnounce) continue;
    const NetMsgAttachedCastCharacter_t attached = {NET_MSG_ATTACHEDCAST_ATTACHED, effect->m_iNetworkId,
                                                    static_cast<int32_t>(GetNetworkId())};
    m_pServer->SendMessageToAll(&attached, kInGameClients, -1, -1);
  }
}

bool rpgCharacter_c::ApplyWeaponHit(rpgCharacter_c* target, rpgCast_c* cast) {
  const rpgSpellInfo_c* info = InfoOf(cast);
  rpgCharacter_c* caster = cast ? cast->m_pCaster : nullptr;
  if (!target || !info || !caster) return false;
  if (caster->m_iTeamEntry != -1 && caster->m_iTeamEntry == target->m_iTeamEntry) return false;
  if (target == caster || !RpgIsEnemy(caster, target) || !(info->m_uFlags & kSpellFlagHostile)) return false;
  const float chance =
      WeaponHitChance(caster->m_afCharacteristics[RPG_ACCURACY], target->m_afCharacteristics[RPG_EVASION]);
  const bool hit = RandomLcgFloatRange(g_CharacterRandom.State(), 0.0f, 1.0f) <= chance;
  rpgDamageRecord_t damage;
  const bool rolled = hit && caster->RollCastDamage(&damage, target, cast);
  if (!rolled) damage.m_iMiss = 1;
  // Held over the application: the hit may kill the target and its world let it go.
  target->AddRef();
  const bool applied = target->ApplyDamageRecord(damage, cast);
  target->Release();
  return rolled && applied;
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

bool rpgCharacter_c::MemorizeSpell(int32_t page, int32_t index, bool raise) {
  if (!m_bHasSpellBook || !SpellBookHolds(page, index)) return false;
  if (raise ? !CanLearnSpell(page, index) || *m_SpellBook.FindPoints(SpellPagePointKind(page)) < 1
            : !(m_SpellBook.Level(page, index) >= 1.0f) ||
                  !(m_SpellBook.Level(page, index) - 1.0f >= GrantedSpellLevel(page, index)))
    return false;
  if (!ChangeSpellLevel(page, index, raise)) return false;
  UpdateLearnableMarks();
  return true;
}
