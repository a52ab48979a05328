// rpgAttachedCastKinds.cpp -- the kinds of the server's attached effects: the periodic hits of the
// stone rain, the quake and the storm, damage over time, and the toss.
#include <algorithm>
#include <cmath>

#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "net/GameNetOrderMessages.h"
#include "net/GameServer.h"
#include "rpg/rpgCharacter.h"
#include "spells/ServerSpellTable.h"
#include "spells/SpellInfoClasses.h"
#include "spells/rpgAttachedCast.h"
#include "spells/rpgCast.h"
#include "spells/rpgSpell.h"
#include "spells/rpgSpellInfo.h"

namespace {
bool IsDead(rpgCharacter_c* character) { return character->GetHealth() <= 0.0f; }
}  // namespace

// Works in two passes: the first collects at most 128 targets (32 * 4) from the bindings and holds
// them, the second hits them without touching the list, which a hit may change. A caller that
// passes an array owns one reference for each entry returned and must release it.
int32_t rpgAttachedCast_c::HostilePass(rpgCharacter_c** hit, int32_t max) {
  if (!m_pCast) return 0;
  rpgCharacter_c* caster = m_pCast->m_pCaster;
  // The targets are taken first, each held: a hit may kill, unbind or end anything.
  rpgCharacter_c* targets[kAttachedCastAreaQuery * 4];
  int32_t count = 0;
  for (rpgCastIntersect_t* record = m_pCastIntersects;
       record && count < static_cast<int32_t>(std::size(targets)); record = record->m_pNextAttached) {
    rpgCharacter_c* character = record->m_pCharacter;
    if (!character || character == caster || IsDead(character)) continue;
    // A cast without a caster hurts every living character it binds.
    if (caster && !RpgIsEnemy(caster, character)) continue;
    character->AddRef();
    targets[count++] = character;
  }
  int32_t taken = 0;
  for (int32_t i = 0; i < count; ++i) {
    rpgCharacter_c* character = targets[i];
    // An earlier hit may have killed this target or ended the effect, which releases its cast, so
    // both are tested again before each hit.
    if (m_pCast && !IsDead(character)) {
      character->ApplyHostileSpell(m_pCast);
      // The caller's reference is added before the pass drops its own. A character the hit has
      // just killed is reported too, so the caller has to test for death itself. With a null array
      // the hits still land, but the result is 0.
      if (hit && taken < max) {
        character->AddRef();
        hit[taken++] = character;
      }
    }
    character->Release();
  }
  return taken;
}

// The periodic kinds ----------------------------------------------------------------------------

void rpgAC_Periodic_c::OnTick(double) {
  // The countdown falls, so the time gone by is the recorded value minus what remains; 0 means
  // nothing is recorded yet. With a period of 1.0 and 10.0 left at the first tick, Act first runs
  // when less than 9.0 is left. If that is at 8.98, the next one comes below 7.98.
  if (m_dLastTime == 0.0) m_dLastTime = m_dRemaining;
  if (m_dLastTime - m_dRemaining > m_dPeriod) {
    m_dLastTime = m_dRemaining;
    Act();
  }
}

void rpgAC_Earth_StoneRain_c::Act() { HostilePass(nullptr, 0); }

void rpgAC_Earth_Quake_c::Act() {
  HostilePass(nullptr, 0);
  // The hits can end the effect, and an ended effect must not announce an action.
  if (m_bEnded) return;
  // The quake shakes at its caster; one without a caster at its own place.
  rpgCharacter_c* caster = m_pCast ? m_pCast->m_pCaster : nullptr;
  PerformAction(caster ? caster->GetPosition() : GetPosition(), caster);
}

void rpgAC_Victor_StormOfVengeance_c::Act() {
  // As large as the target array in HostilePass, so no character that was hit is dropped from the
  // result.
  rpgCharacter_c* hit[kAttachedCastAreaQuery * 4];
  const int32_t count = HostilePass(hit, static_cast<int32_t>(std::size(hit)));
  rpgCast_c* cast = m_pCast;
  // A produced cast may end this effect and release m_pCast, so the loop works on its own
  // reference. If the hits have already ended the effect, the cast is null here and the characters
  // are only released.
  if (cast) cast->AddRef();
  for (int32_t i = 0; i < count; ++i) {
    rpgCharacter_c* character = hit[i];
    if (cast && cast->m_pSpell && !IsDead(character)) StormChances(cast, character);
    character->Release();
  }
  if (cast) cast->Release();
}

// Makes separate rolls against one chance, so a character can suffer several of the results or
// none. 'A' is a percentage: 25 becomes 0.25, and a roll up to 0.25 succeeds.
void rpgAC_Victor_StormOfVengeance_c::StormChances(rpgCast_c* cast, rpgCharacter_c* character) {
  const rpgSpell_c* spell = cast->m_pSpell;
  const float level = cast->m_fLevel;
  const int32_t timeOfDay = cast->m_iTimeOfDay;
  const float chance = spell->GetParam('A', level, timeOfDay) * 0.01f;
  rpgCharacter_c* caster = cast->m_pCaster;
  const D3DXVECTOR4 from = caster ? caster->GetPosition() : GetPosition();
  const D3DXVECTOR4 at = character->GetPosition();
  // The push needs a caster to push away from.
  if (caster && RandomLcgFloatRange(g_ServerRandom.State(), 0.0f, 1.0f) <= chance) {
    const D3DXVECTOR4 push = RpgKnockbackVector(from, at, spell->GetParam('B', level, timeOfDay));
    const NetMsgKnockback_t knockback = {
        NET_MSG_KNOCKBACK, static_cast<int32_t>(character->GetNetworkId()), {push.x, push.y, push.z}};
    SendToWorld(&knockback, GAME_CLIENT_PLAYING | GAME_CLIENT_GENERATING);
  }
  if (RandomLcgFloatRange(g_ServerRandom.State(), 0.0f, 1.0f) <= chance) {
    rpgSpell_c* freeze = ServerSpellGet(15, 3);
    if (auto* info = freeze ? dynamic_cast<rpgSpellInfoInjectedMagnitude_c*>(freeze->m_pInfo) : nullptr) {
      // Duration and magnitude are written into the freeze spell's own info object, not into a
      // cast, so they must be set right before ProduceSubCast. A spell with another kind of info
      // is skipped.
      info->m_dInjectedDuration = spell->GetParam('E', level, timeOfDay);
      info->m_fInjectedMagnitude = spell->GetParam('C', level, timeOfDay);
      cast->ProduceSubCast(freeze, character, from, at);
    }
  }
  // The freeze was performed as a full cast of its own, so the character's health is looked at
  // again before the knock-down.
  if (IsDead(character)) return;
  if (RandomLcgFloatRange(g_ServerRandom.State(), 0.0f, 1.0f) <= chance) {
    rpgSpell_c* knockdown = ServerSpellGet(15, 1);
    if (auto* info = knockdown ? dynamic_cast<rpgSpellInfoInjected_c*>(knockdown->m_pInfo) : nullptr) {
      info->m_dInjectedDuration = spell->GetParam('D', level, timeOfDay);
      cast->ProduceSubCast(knockdown, character, from, at);
    }
  }
}

// Damage over time ------------------------------------------------------------------------------

void rpgAC_DOTBase_c::OnTick(double) {
  if (m_dLastTime == 0.0) {
    m_dLastTime = m_dRemaining;
    return;
  }
  // A full second must have passed: recorded at 10.0, the first hit comes once 9.0 or less is
  // left. The record then moves to the present value, so a late tick delays those after it.
  if (m_dLastTime - m_dRemaining < 1.0) return;
  m_dLastTime = m_dRemaining;
  rpgCharacter_c* character = GetFirstCharacter();
  if (!character) {
    Destroy();
    return;
  }
  // The hit may kill the character and drop its binding, so it is held until HitOnce is back.
  character->AddRef();
  HitOnce(character);
  character->Release();
}

void rpgAC_DOT_c::HitOnce(rpgCharacter_c* character) {
  if (!m_pCast || !m_pCast->m_pSpell || !m_pCast->m_pSpell->m_pInfo) return;
  const rpgSpellInfo_c* info = m_pCast->m_pSpell->m_pInfo;
  const int32_t channel = info->m_Record.m_iDelayedDamageType;
  // The channel indexes m_aChannels directly; a value outside the range means no damage, not a
  // write past the array.
  if (channel < 0 || channel >= kRpgDamageTypes) return;
  rpgDamageRecord_t record;
  record.m_aChannels[channel].m_fValue = info->GetDelayedDamage(m_pCast->m_fLevel, m_pCast->m_iTimeOfDay);
  character->ApplyDamageRecord(record, m_pCast);
}

void rpgAC_Unofficial_DOT_c::HitOnce(rpgCharacter_c* character) {
  auto* info = m_pCast && m_pCast->m_pSpell
                   ? dynamic_cast<rpgSpellInfoInjectedDamage_c*>(m_pCast->m_pSpell->m_pInfo)
                   : nullptr;
  if (!info) return;
  const int32_t channel = info->m_iInjectedChannel;
  if (channel < 0 || channel >= kRpgDamageTypes) return;
  rpgDamageRecord_t record;
  record.m_aChannels[channel].m_fValue = static_cast<float>(info->m_iInjectedAmount);
  character->ApplyDamageRecord(record, m_pCast);
}

// Takes a share of the present health that grows as the time runs out. With 100 health, a full
// duration of 10 and 4 seconds left, the damage is 100 * (1 - 0.4) = 60. The duration is read at
// level 1, so more time than that may be left; the ratio is then held at 1 and the damage is 0.
void rpgAC_Unofficial_Kill_c::HitOnce(rpgCharacter_c* character) {
  if (!m_pCast || !m_pCast->m_pSpell || !m_pCast->m_pSpell->m_pInfo) return;
  const float health = character->GetHealth();
  const double full = m_pCast->m_pSpell->m_pInfo->GetDuration(1.0f);
  // The whole health in the last second, and for a spell that lasts no time at all.
  const float damage = m_dRemaining < 1.0 || !(full > 0.0)
                           ? health
                           : static_cast<float>(health * (1.0 - std::min(1.0, m_dRemaining / full)));
  rpgDamageRecord_t record;
  record.m_aChannels[1].m_fValue = damage;
  character->DamageDirect(record, m_pCast->m_pCaster, false);
}

void rpgAC_Tosser_c::OnTick(double) {
  rpgCharacter_c* character = GetFirstCharacter();
  // The flag stays set while nobody is bound, so the toss waits for the first character.
  if (!m_bTossPending || !character) return;
  m_bTossPending = 0;
  PerformAction(character->GetPosition(), character);
}
