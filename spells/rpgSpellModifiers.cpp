// rpgSpellModifiers.cpp -- the modifier steps of the spells that change numbers and the operations
// of their behaviours that are more than a step.
#include "spells/rpgSpellModifiers.h"

#include <climits>
#include <cmath>

#include "collision/BoundingVolumes.h"
#include "rpg/RpgBonuses.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgItemTable.h"
#include "spells/rpgCast.h"
#include "spells/rpgSpellInfo.h"

namespace {
// The place of the electro weapon, whose casts the electric generator charges.
constexpr int32_t kElectroPage = 5;
// An index picks a spell only together with its page, so PassiveAttackBonus compares both numbers.
constexpr int32_t kElectroIndex = 11;

// The item classes that are no bits: life, mana, money and their kin.
bool IsBitlessItemClass(uint32_t itemClass) { return itemClass >= 0x40000001u && itemClass <= 0x40000006u; }

int32_t Add(int32_t a, int32_t b) { return RpgSaturatingAdd(a, b); }

// Sums the channels above zero only, so a negative channel does not lower the total: 30, -10 and 5
// give 35. A NaN channel fails the comparison and is left out too.
float Total(const rpgDamageRecord_t& record) {
  float total = 0.0f;
  for (const auto& channel : record.m_aChannels)
    if (channel.m_fValue > 0.0f) total += channel.m_fValue;
  return total;
}

// Straight-line distance over x, y and z; w takes no part.
float Distance(const D3DXVECTOR4& a, const D3DXVECTOR4& b) {
  const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
  return std::sqrt(x * x + y * y + z * z);
}
}  // namespace

// 2.9 gives 2 and -2.9 gives -2. NaN has to go first: it fails both limit tests and would reach
// the cast, which is undefined for it. The limits are compared as doubles because a float cannot
// hold INT32_MAX exactly.
int32_t SpellWholeNumber(float value) {
  if (std::isnan(value)) return 0;
  const double whole = std::trunc(static_cast<double>(value));
  if (whole >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  if (whole <= static_cast<double>(INT32_MIN)) return INT32_MIN;
  return static_cast<int32_t>(whole);
}

// The spell's bonuses are gathered in a local record and then added, so what earlier effects put
// into the accumulator stays. The caller's array must have room for kRpgBaseStats entries.
void SpellAddPrimary(const rpgSpellInfo_c* info, float level, int32_t timeOfDay, int32_t* added) {
  if (!info || !added) return;
  rpgAttributeBonuses_t bonuses;
  info->AddAttributeBonuses(timeOfDay, level, &bonuses);
  for (int32_t stat = 0; stat < kRpgBaseStats; ++stat)
    added[stat] = Add(added[stat], bonuses.m_aiAttributes[stat]);
}

// Both arrays need kRpgCharacteristics entries. If either is missing, neither is touched.
void SpellAddSecondary(const rpgSpellInfo_c* info, float level, int32_t timeOfDay, float* flat,
                       int32_t* percent) {
  if (!info || !flat || !percent) return;
  rpgCharacteristicBonuses_t bonuses;
  info->AddCharacteristicBonuses(timeOfDay, level, &bonuses);
  for (int32_t i = 0; i < kRpgCharacteristics; ++i) {
    flat[i] += bonuses.m_afValues[i];
    percent[i] = Add(percent[i], bonuses.m_aiValues[i]);
  }
}

// The order of the tests matters: a spell without required classes fits every item, even a bitless
// one. For the others the bitless classes must be refused before the mask, since their values do
// carry bits: 0x40000003 & 0x1 is not zero and would pass as a match. False for null information,
// which SpellAddItem and SpellAddItemDamage rely on before they read it.
bool SpellItemMatches(const rpgSpellInfo_c* info, uint32_t itemClass) {
  if (!info) return false;
  const uint32_t required = info->m_Record.m_uRequiredItemClasses;
  if (required == 0) return true;
  return !IsBitlessItemClass(itemClass) && (required & itemClass) != 0;
}

void SpellAddItem(const rpgSpellInfo_c* info, float level, int32_t timeOfDay,
                  rpgItemCharacteristics_t& item) {
  if (!SpellItemMatches(info, item.m_uItemClass)) return;
  for (int32_t i = 0; i < kRpgCharacteristics; ++i) {
    item.m_afValues[i] += info->GetCharacteristicBonus(i, timeOfDay, level);
    // This pair is read at the level alone, without the time of day, and is cut rather than
    // rounded: 7.8 adds 7.
    item.m_aiFirst[i] =
        Add(item.m_aiFirst[i], SpellWholeNumber(LevelPairAt(info->m_Record.m_aSecondaryItem[i], level)));
    item.m_aiSecond[i] = Add(item.m_aiSecond[i], info->GetCharacteristicIntBonus(i, timeOfDay, level));
  }
}

void SpellAddItemDamage(const rpgSpellInfo_c* info, float level, const rpgServerItem_c* weapon,
                        int32_t* bonus) {
  if (!bonus) return;
  // A missing weapon, or one without a class, counts as class 0, which shares no bit with any
  // mask. Only a spell without required classes still adds its damage then.
  const uint32_t itemClass = weapon && weapon->m_pClass ? weapon->m_pClass->m_uClass : 0u;
  if (!SpellItemMatches(info, itemClass)) return;
  *bonus = Add(*bonus, SpellWholeNumber(info->m_Record.GetPhysicalDamageItemRelative(level)));
}

float SpellEffectLevel(const rpgCast_c* cast, const rpgSpell_c* spell) {
  return rpgCast_c::LevelIfSpell(cast, spell);
}

// Without a cast the default time of day stands in, so callers need no null test of their own.
int32_t SpellEffectTimeOfDay(const rpgCast_c* cast) {
  return cast ? cast->m_iTimeOfDay : kRpgCastDefaultTimeOfDay;
}

bool SpellAttachToTarget(rpgCast_c* cast, rpgCharacter_c* target) {
  if (cast && target) target->AttachCast(cast);
  return true;
}

namespace {
// What AttachIfChosen needs besides the cast, handed through the untyped context pointer. It lives
// on the stack of SpellAreaAttach, so it is good only during that walk.
struct AreaAttach_t {
  rpgCharacter_c* m_pCaster;
  int32_t m_iKind;
};

// Called for each character the sphere walk finds. The caster is never null here, as
// SpellAreaAttach returns early without one. An owned-kind caster with a negative owner chooses
// nobody; otherwise all characters sharing that negative owner would count as its own. An unknown
// kind chooses nobody either.
void AttachIfChosen(rpgCharacter_c* character, rpgCast_c* cast, void* context) {
  const auto* area = static_cast<const AreaAttach_t*>(context);
  if (!character->IsAlive()) return;
  rpgCharacter_c* caster = area->m_pCaster;
  bool chosen = false;
  if (area->m_iKind == SPELL_AREA_ATTACH_ALIGNMENT)
    chosen = character->GetAlignment() == caster->GetAlignment();
  else if (area->m_iKind == SPELL_AREA_ATTACH_OWNED)
    chosen = caster->GetOwner() >= 0 && character->GetOwner() == caster->GetOwner() && !character->m_bDugIn;
  if (chosen) character->AttachCast(cast);
}
}  // namespace

bool SpellAreaAttach(rpgSpell_c* spell, rpgCast_c* cast, int32_t kind) {
  rpgCharacter_c* caster = cast ? cast->m_pCaster : nullptr;
  if (!caster || !spell || !spell->m_pInfo) return true;
  const float radius = spell->m_pInfo->GetRadius(rpgCast_c::LevelIfSpell(cast, spell));
  AreaAttach_t area{caster, kind};
  const BoundingSphere_t sphere(caster->GetPosition(), radius);
  rpgCast_c::ForEachCharacterInSphere(sphere, cast, AttachIfChosen, &area);
  return true;
}

// With neither target nor caster the target stays null and nothing is attached. A cast without a
// caster keeps whatever target it was given, as there is nobody to be an enemy of.
bool SpellItemBuffApply(rpgCast_c* cast, rpgCharacter_c* target) {
  if (!cast) return true;
  rpgCharacter_c* caster = cast->m_pCaster;
  // A buff is never wasted on an enemy: the caster keeps it.
  if (!target || (caster && target != caster && RpgIsEnemy(target, caster))) target = caster;
  return SpellAttachToTarget(cast, target);
}

// Two casts meet here: the boost's own cast gives the level and time of day for parameter A, while
// the cast in the range, the one dealing damage, gives the classes tested against the
// specialization.
bool rpgSpellCastDamageBoost_c::BoostCastDamage(rpgCast_c* cast, rpgDamageRange_t& range) {
  const rpgCast_c* damaging = range.m_pCast;
  const rpgSpellInfo_c* info = damaging && damaging->m_pSpell ? damaging->m_pSpell->m_pInfo : nullptr;
  if (!info || !(info->m_Record.m_uClasses & m_uSpecialization)) return true;
  const float percent = GetParam('A', SpellEffectLevel(cast, this), SpellEffectTimeOfDay(cast));
  for (int32_t type = 0; type < kRpgDamageTypes; ++type) {
    float& low = range.m_pMin->m_aChannels[type].m_fValue;
    float& high = range.m_pMax->m_aChannels[type].m_fValue;
    // The raise is taken from the current value, so boosts applied in turn to one range compound:
    // 100 with 20 per cent gives 120, and a further 10 per cent gives 132.
    low += low * percent / 100.0f;
    high += high * percent / 100.0f;
  }
  return true;
}

void SpellRefreshTransmutated(rpgCharacter_c* character, const rpgSpellInfo_c* info) {
  if (!character) return;
  character->RecalcCharacteristics();
  const int32_t page = info ? info->m_iPage : -1;
  const int32_t index = info ? info->m_iIndex : -1;
  // Both delays must be read before the SetAll calls below wipe them.
  const float remaining = character->m_SpellDelays.Get(page, index);
  const float full = character->m_FullDelays.Get(page, index);
  character->m_SpellDelays.SetAll(0.0f);
  character->m_FullDelays.SetAll(0.0f);
  // SetSpellDelay takes the index before the page, the reverse of Get above.
  character->SetSpellDelay(index, page, remaining, full);
  // The new shape starts whole.
  if (character->IsAlive()) character->ReduceHealth(-character->GetMaxHealth());
}

// Runs from OnAttachedDestroy, so the end of a shape change also clears the caster's other delays
// and heals it if it lives.
void SpellRefreshCasterOf(rpgCast_c* cast, const rpgSpellInfo_c* info) {
  if (cast && cast->m_pCaster) SpellRefreshTransmutated(cast->m_pCaster, info);
}

// Takes the hit as recorded and leaves the record unchanged. Example: a hit of 30 fire and 10 air
// totals 40; with parameter A at 25 the value is 10, and an attacker with 20 fire resistance burns
// for 10 - 2 = 8.
void SpellFlameArmorBurn(const rpgSpell_c* spell, rpgCast_c* cast, rpgCast_c* hitCast, rpgCharacter_c* wearer,
                         const rpgDamageRecord_t& record) {
  if (!spell || !spell->m_pInfo || !wearer || !hitCast || !hitCast->m_pSpell) return;
  rpgCharacter_c* attacker = hitCast->m_pCaster;
  // A wearer hit by its own cast does not burn itself.
  if (!attacker || attacker == wearer) return;
  const float level = SpellEffectLevel(cast, spell);
  if (Distance(attacker->GetPosition(), wearer->GetPosition()) > spell->m_pInfo->GetRange(level)) return;
  const float value = spell->GetParam('A', level, SpellEffectTimeOfDay(cast)) * Total(record) / 100.0f;
  // Written as a negated comparison so that NaN leaves here as well as zero and negative values.
  if (!(value > 0.0f)) return;
  rpgDamageRecord_t burn;
  burn.m_aChannels[RPG_FIRE_DAMAGE].m_fValue =
      value - value * attacker->m_afCharacteristics[RPG_RESIST_FIRE] / 100.0f;
  // The burn may kill the attacker, whose world then lets it go.
  attacker->AddRef();
  attacker->DamageDirect(burn, wearer, true);
  attacker->Release();
}

// The target and the point are ignored; the cast alone decides who gets the effect.
bool rpgSpell_Tel_ElementalResistance_c::Apply(rpgCast_c* cast, rpgCharacter_c* target,
                                               const D3DXVECTOR4& point) {
  rpgCast_c::AttachToParty(cast);
  return true;
}

// Any other cast, or none, leaves the bonus as it was and still returns true.
bool rpgSpell_Steampunk_ElectricGenerator_c::PassiveAttackBonus(float level, int32_t timeOfDay,
                                                                rpgAttackBonus_t& bonus) {
  const rpgCast_c* cast = bonus.m_pCast;
  const rpgSpellInfo_c* info = cast && cast->m_pSpell ? cast->m_pSpell->m_pInfo : nullptr;
  if (!info || info->m_iPage != kElectroPage || info->m_iIndex != kElectroIndex) return true;
  // The time of day is that of the weapon's cast, not the one handed in. The charge is a flat
  // amount put on both ends, so the spread stays: 10 to 14 with a charge of 5 becomes 15 to 19.
  const float charge = GetParam('A', level, cast->m_iTimeOfDay);
  bonus.m_pBonusMin->m_aChannels[RPG_AIR_DAMAGE].m_fValue += charge;
  bonus.m_pBonusMax->m_aChannels[RPG_AIR_DAMAGE].m_fValue += charge;
  return true;
}
