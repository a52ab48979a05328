// rpgCharacterDamage.cpp -- the road of a hit on a server character: the cast's damage range and
// roll, defence, resistances, the modifier passes, the miss shown, and the direct damage taken from
// health with the survival cut, the clients told and the "hit" event.
#include <algorithm>
#include <cstdio>

#include "core/MathUtil.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "net/GameNetOrderMessages.h"
#include "net/GameServer.h"
#include "net/NetLog.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterItemPasses.h"
#include "rpg/SpellPages.h"
#include "rpg/rpgCharacterTable.h"
#include "spells/CharacterPasses.h"
#include "spells/rpgCast.h"
#include "spells/rpgSpell.h"
#include "spells/rpgSpellInfo.h"

namespace {
constexpr float kFullDefence = 135.0f;  // PHYSICAL_DEFENSE that stops 90 per cent
// The physical cut grows in step with defence up to this percentage: 67.5 defence takes off 45 per
// cent, and anything from 135 up still lets a tenth of the blow through.
constexpr float kMostDefence = 90.0f;
// The critical rating is divided by 300 before this cap, so a rating above 63 (63 / 300 = 0.21)
// gains nothing.
constexpr float kMostCriticalChance = 0.21f;
// Put into m_fSurvivalTimer when the survival cut is used. While that timer is above zero
// DamageDirect grants no second cut; Die sets it back to zero.
constexpr float kSurvivalSeconds = 300.0f;

// The characteristic that resists each damage channel; none for the physical one.
constexpr int32_t kResisting[kRpgDamageTypes] = {-1,
                                                 RPG_RESIST_MAGIC,
                                                 RPG_RESIST_AIR,
                                                 RPG_RESIST_EARTH,
                                                 RPG_RESIST_FIRE,
                                                 RPG_RESIST_WATER,
                                                 RPG_RESIST_POISON};

// Leaves the flags and m_iMiss alone, so a caller can mark a miss first and empty the amounts
// afterwards.
void ClearValues(rpgDamageRecord_t* record) {
  for (auto& channel : record->m_aChannels) channel.m_fValue = 0.0f;
}

// Makes a record ready for accumulation. Of the flags it drops just the two low bits, the critical
// mark (1) and the survival mark (2); other bits stay as they were.
void Clear(rpgDamageRecord_t* record) {
  for (auto& channel : record->m_aChannels) {
    channel.m_fValue = 0.0f;
    channel.m_uFlags &= ~3u;
  }
  record->m_iMiss = 0;
}

// The test is written as a negation so that a NaN, which fails every comparison, also becomes zero
// and cannot reach the health sum.
void RaiseToZero(rpgDamageRecord_t* record) {
  for (auto& channel : record->m_aChannels)
    if (!(channel.m_fValue >= 0.0f)) channel.m_fValue = 0.0f;
}

// Adds the channels as they stand. A negative one would offset the others, which is why records go
// through RaiseToZero before their total matters.
float Total(const rpgDamageRecord_t& record) {
  float total = 0.0f;
  for (const auto& channel : record.m_aChannels) total += channel.m_fValue;
  return total;
}

// Draws from the generator shared by the character rules and moves its state on, so adding,
// removing or reordering rolls changes the results of later ones.
float Roll(float low, float high) { return RandomLcgFloatRange(g_CharacterRandom.State(), low, high); }

rpgCharacter_c* CasterOf(const rpgCast_c* cast) { return cast ? cast->m_pCaster : nullptr; }

// -1 stands for nobody, both in the messages to clients and in m_iLastAttacker, where Die reads it
// as a death without a killer.
int32_t IdOf(rpgCharacter_c* character) {
  return character ? static_cast<int32_t>(character->m_uNetworkId) : -1;
}

// The range of the cast, the caster's part only when there is a caster.
bool CastDamageRange(rpgCharacter_c* caster, rpgDamageRecord_t* min, rpgDamageRecord_t* max,
                     rpgCast_c* cast) {
  // Cleared before the tests, so a missing cast or spell leaves an empty range behind the false
  // result.
  Clear(min);
  Clear(max);
  if (!cast || !cast->m_pSpell) return false;
  rpgDamageRange_t range{caster, min, max, cast};
  if (!cast->m_pSpell->ComputeDamage(caster, CharacterTimeOfDay(caster), cast->m_fLevel, range)) return false;
  if (!caster) return true;
  const rpgSpellInfo_c* info = cast->m_pSpell->m_pInfo;
  if (info && info->m_Record.m_bMagicAttack) {
    min->m_aChannels[RPG_MAGIC_DAMAGE].m_fValue += caster->m_afCharacteristics[RPG_MAGIC_DAMAGE_MIN];
    max->m_aChannels[RPG_MAGIC_DAMAGE].m_fValue += caster->m_afCharacteristics[RPG_MAGIC_DAMAGE_MAX];
  }
  rpgDamageRecord_t bonusMin, bonusMax;
  // The bonus passes are shown the range with the spell's own damage and the magic attack part in
  // it, but before the bonuses and the record's modifier are applied.
  rpgCharacter_c::CollectAttackBonus(caster, *min, *max, &bonusMin, &bonusMax, cast);
  const RpgCharacterRecord_t* record = caster->m_pCharacterRecord;
  for (int32_t i = 0; i < kRpgDamageTypes; ++i) {
    auto& low = min->m_aChannels[i].m_fValue;
    auto& high = max->m_aChannels[i].m_fValue;
    low += bonusMin.m_aChannels[i].m_fValue;
    high += bonusMax.m_aChannels[i].m_fValue;
    const float modifier = !record                    ? 0.0f
                           : i == RPG_PHYSICAL_DAMAGE ? record->m_fPAtkModifier
                                                      : record->m_fMAtkModifier;
    // The modifier is a fraction and works on the sum of base and bonus: a low end of 10 with a
    // bonus of 5 and a modifier of 0.2 becomes 18, not 17.
    if (modifier != 0.0f) {
      low += low * modifier;
      high += high * modifier;
    }
  }
  return true;
}

// Adds to the record instead of overwriting it, so the caller must pass a cleared one. Each
// channel is rolled on its own between its two ends. When there is no range the record stays
// untouched and no roll is spent.
bool RollDamage(rpgCharacter_c* caster, rpgDamageRecord_t* record, rpgCharacter_c* target, rpgCast_c* cast) {
  rpgDamageRecord_t min, max;
  if (!CastDamageRange(caster, &min, &max, cast)) return false;
  for (int32_t i = 0; i < kRpgDamageTypes; ++i)
    record->m_aChannels[i].m_fValue += Roll(min.m_aChannels[i].m_fValue, max.m_aChannels[i].m_fValue);
  // The cast and its spell need no test here, since CastDamageRange returns true only when both
  // exist.
  cast->m_pSpell->OnDamageRolled(cast, target, *record);
  return true;
}
}  // namespace

bool rpgCharacter_c::GetCastDamageRange(rpgDamageRecord_t* min, rpgDamageRecord_t* max, rpgCast_c* cast) {
  return CastDamageRange(this, min, max, cast);
}

// Same contract as RollDamage: amounts are added to the record, and negative results are not yet
// raised to zero.
bool rpgCharacter_c::RollCastDamage(rpgDamageRecord_t* record, rpgCharacter_c* target, rpgCast_c* cast) {
  return RollDamage(this, record, target, cast);
}

// Gathers what the caster's attached casts and passive spells add to an attack, then the worn
// items for a weapon attack. The results are additions to the range in min and max, not a new
// range, and come back as zeros when there is no caster.
void rpgCharacter_c::CollectAttackBonus(rpgCharacter_c* caster, const rpgDamageRecord_t& min,
                                        const rpgDamageRecord_t& max, rpgDamageRecord_t* bonusMin,
                                        rpgDamageRecord_t* bonusMax, rpgCast_c* cast) {
  Clear(bonusMin);
  Clear(bonusMax);
  if (!caster) return;
  rpgAttackBonus_t bonus{bonusMin, bonusMax, &min, &max, cast};
  const int32_t timeOfDay = CharacterTimeOfDay(caster);
  bool ok = AttachedCastPass(caster, [&](rpgSpell_c* spell, rpgCast_c* effect) {
    return spell->AttachedAttackBonus(effect, bonus);
  });
  // The pass stands to the left of "&& ok" so that it runs even when the attached casts have
  // already failed.
  ok = PassiveSpellPass(caster, kSpellInfoPassive,
                        [&](rpgSpell_c* spell, float level) {
                          return spell->PassiveAttackBonus(level, timeOfDay, bonus);
                        }) &&
       ok;
  // One failing pass throws away the whole bonus, including what the other pass collected, and the
  // worn items are not asked either.
  if (!ok) {
    Clear(bonusMin);
    Clear(bonusMax);
    return;
  }
  // A weapon attack (a spell of the weapon page) takes the damage values of the worn items.
  if (cast && cast->m_pSpell && cast->m_pSpell->m_pInfo &&
      cast->m_pSpell->m_pInfo->m_iPage == SPELL_PAGE_WEAPON)
    RpgEquippedItemsAddAttackDamage(caster, bonusMin, bonusMax);
}

// Called on the victim, with the attacker taken from the cast. Unlike ComputeWeaponHitDamage it
// rolls no critical hit, so a hostile spell does not get the critical multiplier here.
bool rpgCharacter_c::ComputeHostileDamage(rpgCast_c* cast, rpgDamageRecord_t* record) {
  if (!cast) return false;
  if (!RollDamage(CasterOf(cast), record, this, cast)) return false;
  RaiseToZero(record);
  return true;
}

// Called on the victim. False means the spell does not concern this character: same team, its own
// cast, not an enemy, or not a hostile spell. True means the hit was processed, even if it missed,
// was vetoed or found the character dead, because the result of ApplyDamageRecord is not passed
// on.
bool rpgCharacter_c::ApplyHostileSpell(rpgCast_c* cast) {
  if (!cast || !cast->m_pSpell || !cast->m_pSpell->m_pInfo) return false;
  // A cast without a caster (a trap's) passes every test that would read one.
  if (rpgCharacter_c* caster = CasterOf(cast)) {
    // Team -1 means no team, so two characters without one are not taken for allies here and go on
    // to the enemy test.
    if (caster->GetTeam() != -1 && caster->GetTeam() == GetTeam()) return false;
    if (caster == this) return false;
    if (!RpgIsEnemy(caster, this)) return false;
  }
  if (!(cast->m_pSpell->m_pInfo->m_uFlags & kSpellInfoHostile)) return false;
  rpgDamageRecord_t record;
  Clear(&record);
  // A failed roll is not dropped. It continues as an empty record with miss 1, so
  // ApplyDamageRecord can show the miss at the caster.
  if (!ComputeHostileDamage(cast, &record)) {
    record.m_iMiss = 1;
    ClearValues(&record);
  }
  ApplyDamageRecord(record, cast);
  return true;
}

// Called on the attacker, with the victim as a parameter, the reverse of ComputeHostileDamage. It
// fills the record but takes no health; the record must come in cleared.
bool rpgCharacter_c::ComputeWeaponHitDamage(rpgCharacter_c* target, rpgCast_c* cast,
                                            rpgDamageRecord_t* record) {
  if (!target || !cast) return false;
  if (!RollDamage(this, record, target, cast)) return false;
  // A rating of 30 gives a chance of 0.1, a rating of 90 gives 0.3 and is held at 0.21, and a
  // negative rating counts as 0.
  const float chance = std::clamp(m_afCharacteristics[RPG_CRITICAL_RATE] / 300.0f, 0.0f, kMostCriticalChance);
  const float roll = Roll(0.0f, 1.0f);
  if (chance >= roll) {
    // Only the physical channel is multiplied and marked. The mark travels with the record and
    // reaches the clients in DamageDirect's message.
    record->m_aChannels[RPG_PHYSICAL_DAMAGE].m_fValue *= m_afCharacteristics[RPG_CRITICAL_MULTIPLIER];
    record->m_aChannels[RPG_PHYSICAL_DAMAGE].m_uFlags |= 1u;
  }
  RaiseToZero(record);
  return true;
}

// Called on the victim. Its own spells give a low and a high end per channel, and a roll between
// them is added to the incoming record.
void rpgCharacter_c::CollectDefenceAdds(rpgCast_c* cast, rpgDamageRecord_t* record) {
  float addMin[kRpgDamageTypes] = {};
  float addMax[kRpgDamageTypes] = {};
  rpgDefenceAdds_t adds{addMin, addMax, record, cast};
  bool ok = AttachedCastPass(
      this, [&](rpgSpell_c* spell, rpgCast_c* effect) { return spell->AttachedDefenceAdds(effect, adds); });
  ok = PassiveSpellPass(
           this, kSpellInfoPassive,
           [&](rpgSpell_c* spell, float level) { return spell->PassiveDefenceAdds(level, adds); }) &&
       ok;
  if (!ok) {
    std::fill(std::begin(addMin), std::end(addMin), 0.0f);
    std::fill(std::begin(addMax), std::end(addMax), 0.0f);
  }
  // The roll is made even for channels whose ends are both zero, so a hit spends the same number
  // of draws here whether or not a spell added anything.
  for (int32_t i = 0; i < kRpgDamageTypes; ++i) record->m_aChannels[i].m_fValue += Roll(addMin[i], addMax[i]);
}

// Fills one percentage per channel from the victim's spells. FinishDamage reads a negative entry
// as extra damage; if either pass fails all entries are zero.
void rpgCharacter_c::CollectVulnerability(rpgCast_c* cast, float* vulnerability) {
  std::fill(vulnerability, vulnerability + kRpgDamageTypes, 0.0f);
  bool ok = AttachedCastPass(this, [&](rpgSpell_c* spell, rpgCast_c* effect) {
    return spell->AttachedVulnerability(effect, this, vulnerability, cast);
  });
  ok = PassiveSpellPass(this, kSpellInfoPassive,
                        [&](rpgSpell_c* spell, float level) {
                          return spell->PassiveVulnerability(level, this, vulnerability, cast);
                        }) &&
       ok;
  if (!ok) std::fill(vulnerability, vulnerability + kRpgDamageTypes, 0.0f);
}

// Last stage before health is touched: absorption or vulnerability, the miss mark, the victim's
// vetoes, then the notice to the caster's spells. False means a spell of the victim refused the
// hit.
bool rpgCharacter_c::FinishDamage(rpgCast_c* cast, const float* vulnerability, rpgDamageRecord_t* record) {
  float absorbed[kRpgDamageTypes] = {};
  bool ok = AttachedCastPass(this, [&](rpgSpell_c* spell, rpgCast_c* effect) {
    return spell->AttachedAbsorb(effect, this, absorbed);
  });
  ok = PassiveSpellPass(
           this, kSpellInfoPassive,
           [&](rpgSpell_c* spell, float level) { return spell->PassiveAbsorb(level, this, absorbed); }) &&
       ok;
  if (!ok) std::fill(std::begin(absorbed), std::end(absorbed), 0.0f);
  for (int32_t i = 0; i < kRpgDamageTypes; ++i) {
    float& value = record->m_aChannels[i].m_fValue;
    // Absorption is a fraction and applies only when the channel's vulnerability is not negative:
    // 40 damage with 0.25 absorbed becomes 30.
    if (vulnerability[i] >= 0.0f) {
      value = (1.0f - absorbed[i]) * value;
      // A scratch that gets through is still a point of damage.
      if (value > 0.0f && value < 1.0f) value = 1.0f;
    } else {
      // Here the minus sign turns the negative entry into an increase, and absorption is left out:
      // -50 makes 40 damage 60.
      value = (1.0f - vulnerability[i] / 100.0f) * value;
    }
  }
  bool allZero = true;
  for (const auto& channel : record->m_aChannels)
    if (channel.m_fValue != 0.0f) allZero = false;
  // Miss 2 marks a hit that was reduced to nothing. An earlier miss 1 is kept, because it decides
  // at whom the miss is shown.
  if (allZero && record->m_iMiss == 0) record->m_iMiss = 2;
  RaiseToZero(record);
  // Both veto passes are run before either result is looked at, so the passive spells are asked
  // even when an attached cast has refused. They see the amounts after absorption.
  const bool attached = AttachedCastPass(this, [&](rpgSpell_c* spell, rpgCast_c* effect) {
    return spell->AttachedHitVeto(effect, cast, this, *record);
  });
  const bool passive = PassiveSpellPass(this, kSpellInfoPassive, [&](rpgSpell_c* spell, float level) {
    return spell->PassiveHitVeto(level, cast, this, *record);
  });
  if (!attached || !passive) return false;
  if (rpgCharacter_c* caster = CasterOf(cast)) {
    // The results are ignored: the caster's spells are informed of the hit but cannot stop it.
    AttachedCastPass(caster, [&](rpgSpell_c* spell, rpgCast_c* effect) {
      return spell->AttachedDamageDealt(effect, cast, this, *record);
    });
    PassiveSpellPass(caster, kSpellInfoPassive, [&](rpgSpell_c* spell, float level) {
      return spell->PassiveDamageDealt(level, cast, this, *record);
    });
  }
  return true;
}

// Takes the raw record through the victim's defences in a fixed order: defence, resistances, added
// damage, vulnerability or absorption. The caller's record is changed in place. False means the
// victim was already dead, the hit was vetoed, or DamageDirect refused it.
bool rpgCharacter_c::ApplyDamageRecord(rpgDamageRecord_t& record, rpgCast_c* cast) {
  if (!IsAlive()) return false;
  rpgCharacter_c* caster = CasterOf(cast);
  if (caster && caster->m_pCharacterRecord) SeeCharacter(caster->m_pCharacterRecord->m_iRow);
  auto& physical = record.m_aChannels[RPG_PHYSICAL_DAMAGE].m_fValue;
  if (physical > 0.0f) {
    const float reduction =
        LerpClamped(m_afCharacteristics[RPG_PHYSICAL_DEFENSE], 0.0f, kFullDefence, 0.0f, kMostDefence);
    physical -= physical * reduction / 100.0f;
  }
  for (int32_t i = 0; i < kRpgDamageTypes; ++i) {
    if (kResisting[i] < 0) continue;
    float& value = record.m_aChannels[i].m_fValue;
    // A resistance of 25 turns 40 damage into 30. Above 100 the result goes negative, and a
    // negative resistance raises the damage.
    value -= m_afCharacteristics[kResisting[i]] * value / 100.0f;
  }
  // Done before the defence adds, so that an over-resisted channel does not eat up the damage they
  // bring.
  RaiseToZero(&record);
  CollectDefenceAdds(cast, &record);
  float vulnerability[kRpgDamageTypes];
  CollectVulnerability(cast, vulnerability);
  const bool ok = FinishDamage(cast, vulnerability, &record);
  // Told before the veto result is acted on, so a refused hit that carries a miss mark is still
  // shown.
  if (record.m_iMiss != 0 && m_pServer) {
    // Miss 1 appears at the caster, any other at the victim. Without a caster, miss 1 gives -1 and
    // nothing is sent.
    const int32_t shown = record.m_iMiss == 1 ? IdOf(caster) : IdOf(this);
    if (shown != -1) {
      const NetMsgObjectPair_t miss = {NET_MSG_SHOW_MISS, shown, record.m_iMiss};
      m_pServer->SendMessageToAll(&miss, GAME_CLIENT_IN_GAME, m_iWorld, -1);
    }
  }
  if (!ok) return false;
  // A summoned creature's kills are its summoner's, or nobody's once the summoner is gone.
  rpgCharacter_c* killer = caster;
  if (caster && caster->m_uSummoner != 0xFFFFFFFFu)
    killer =
        m_pServer ? dynamic_cast<rpgCharacter_c*>(m_pServer->FindCharacter(caster->m_uSummoner)) : nullptr;
  // Reached even with an empty record: the attacker is still remembered and the "hit" event still
  // fires.
  const bool result = DamageDirect(record, killer, true);
  // Gets the reduced record, but not the survival cut, which DamageDirect makes on its own copy.
  if (cast) rpgCast_c::OnDamageDone(cast, record, this);
  return result;
}

// Takes the amounts as final, with no defence applied. It tells the clients, lowers health, fires
// the "hit" event and starts the death. The protect argument allows the survival cut.
bool rpgCharacter_c::DamageDirect(const rpgDamageRecord_t& damage, rpgCharacter_c* killer, bool protect) {
  if (!IsAlive()) return false;
  rpgDamageRecord_t record = damage;
  // Only a game in play takes damage (running, or the state after it that still plays).
  if (!m_pServer || (m_pServer->m_iGameState != 1 && m_pServer->m_iGameState != 2)) return false;
  NetLogPrintf(NET_LOG_SERVER, 1, "rpgCharacter_c::DamageDirect: damage to %i", IdOf(this));
  // With 30 health, a hit of 25 in one channel and 20 in a later one totals 45, so the first
  // becomes 29 and the second 0. The cut needs a player character whose survival timer has run
  // out.
  if (protect && m_bPartyCharacter && !(m_fSurvivalTimer > 0.0f) && Total(record) >= m_fHealth) {
    // The blow that would kill a player character leaves it one point of health, once a while.
    bool cut = false;
    for (auto& channel : record.m_aChannels) {
      if (cut) {
        channel.m_fValue = 0.0f;
        channel.m_uFlags = 0;
      } else if (channel.m_fValue > 0.0f) {
        // At one point of health or less the blow is reduced to nothing, so no damage message goes
        // out for it and health is left alone.
        channel.m_fValue = m_fHealth > 1.0f ? m_fHealth - 1.0f : 0.0f;
        channel.m_uFlags |= 2u;
        cut = true;
      }
    }
    m_fSurvivalTimer = kSurvivalSeconds;
  }
  for (int32_t i = 0; i < kRpgDamageTypes; ++i) {
    const auto& channel = record.m_aChannels[i];
    if (!(channel.m_fValue > 0.0f)) continue;
    const NetMsgDamageInstant_t told = {NET_MSG_DAMAGE_INSTANT,
                                        IdOf(this),
                                        IdOf(killer),
                                        i,
                                        channel.m_fValue,
                                        static_cast<uint8_t>(channel.m_uFlags & 1u),
                                        static_cast<uint8_t>((channel.m_uFlags >> 1) & 1u)};
    m_pServer->SendMessageToAll(&told, GAME_CLIENT_IN_GAME, m_iWorld, -1);
  }
  const float total = Total(record);
  if (total > 0.0f) ReduceHealth(total);
  m_iLastAttacker = IdOf(killer);
  // The event may deal damage of its own, even kill: the character dies once for this life.
  const uint32_t life = m_uLife;
  // The event and Die may let go of this character; the reference keeps it valid until the last
  // member has been read.
  AddRef();
  const float maximum = GetMaxHealth();
  const float share = maximum > 0.0f ? m_fHealth / maximum * 100.0f : 0.0f;
  // Cut down to a whole number: 45 of 120 health is 37.5 and is reported as 37. Health below zero
  // or a maximum of zero gives 0.
  const int32_t percent = share > 0.0f ? static_cast<int32_t>(std::min(share, 100.0f)) : 0;
  const int32_t slot = killer && killer->m_bPartyCharacter ? killer->m_iOwner : -1;
  char event[96];
  std::snprintf(event, sizeof(event), "%s_hit", m_szName.Get());
  m_pServer->FireEvent(event, nullptr, percent, slot);
  // Die raises m_uLife, so if the event already killed this character the numbers differ and it is
  // not killed twice, even if it was reset and lives again.
  if (!IsAlive() && m_uLife == life) Die();
  Release();
  return true;
}
