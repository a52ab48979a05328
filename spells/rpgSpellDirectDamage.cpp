// rpgSpellDirectDamage.cpp -- the spells that strike at once and the area spells, and their
// member table.
#include "spells/rpgSpellDirectDamage.h"

#include <iterator>

#include "collision/BoundingVolumes.h"
#include "core/NamedRandomGenerators.h"
#include "rpg/rpgCharacter.h"
#include "spells/SpellInfoAir.h"
#include "spells/SpellInfoCrow.h"
#include "spells/SpellInfoFire.h"
#include "spells/SpellInfoTel.h"
#include "spells/SpellInfoVictor.h"
#include "spells/SpellInfoWater.h"
#include "spells/rpgCast.h"
#include "spells/rpgSecondaryEffects.h"
#include "spells/rpgSpellInfo.h"

namespace {
rpgCharacter_c* CasterOf(const rpgCast_c* cast) { return cast ? cast->m_pCaster : nullptr; }

// Whether the cast's caster is hostile to the character; a cast without a caster is.
bool IsEnemyOfCaster(const rpgCast_c* cast, rpgCharacter_c* character) {
  rpgCharacter_c* caster = CasterOf(cast);
  return !caster || RpgIsEnemy(caster, character);
}

// A target the killing and share-of-health blows may take: an enemy other than the caster.
bool IsVictim(const rpgCast_c* cast, rpgCharacter_c* target) {
  return cast && target && target != CasterOf(cast) && IsEnemyOfCaster(cast, target);
}

float CastParam(const rpgSpell_c* spell, const rpgCast_c* cast, char letter) {
  return spell->GetParam(letter, cast->m_fLevel, cast->m_iTimeOfDay);
}

// Physical damage of the amount straight to the target in the caster's name.
void DamageDirectly(rpgCast_c* cast, rpgCharacter_c* target, float amount, bool protect) {
  rpgDamageRecord_t record;
  record.m_aChannels[RPG_PHYSICAL_DAMAGE].m_fValue = amount;
  // Held over the damage: it may kill the target and its world let it go.
  target->AddRef();
  target->DamageDirect(record, CasterOf(cast), protect);
  target->Release();
}
}  // namespace

bool rpgInstantDamageSpell_c::Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) {
  if (!target) return true;
  if (target == CasterOf(cast)) return false;
  if (!IsEnemyOfCaster(cast, target)) return false;
  target->AddRef();
  target->ApplyHostileSpell(cast);
  target->Release();
  return true;
}

bool rpgInstantDeathSpell_c::Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) {
  if (!IsVictim(cast, target)) return true;
  if (RpgChance(g_ServerSpellRandom, CastParam(this, cast, 'A')))
    DamageDirectly(cast, target, target->GetHealth() + 1.0f, false);
  return true;
}

bool rpgSpell_Tel_Mass_Teleport_c::Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) {
  if (IsVictim(cast, target))
    DamageDirectly(cast, target, target->GetHealth() * CastParam(this, cast, 'A') / 100.0f, true);
  return true;
}

void rpgDrainLifeSpell_c::OnDamageDone(const rpgDamageRecord_t& record, rpgCast_c* cast, rpgCharacter_c*) {
  rpgCharacter_c* caster = CasterOf(cast);
  if (!caster) return;
  float sum = 0.0f;
  for (const auto& channel : record.m_aChannels) sum += channel.m_fValue;
  caster->Heal(sum * CastParam(this, cast, 'A'));
}

bool rpgAreaDamageSpell_c::Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) {
  if (!cast) return true;
  rpgCharacter_c* caster = CasterOf(cast);
  const D3DXVECTOR4 centre =
      caster ? caster->GetPosition()
             : D3DXVECTOR4(cast->m_vPosition.x, cast->m_vPosition.y, cast->m_vPosition.z, 1.0f);
  const float radius = m_pInfo ? m_pInfo->GetRadius(rpgCast_c::LevelIfSpell(cast, this)) : 0.0f;
  const BoundingSphere_t sphere(D3DXVECTOR4(centre.x, centre.y, centre.z, 1.0f), radius);
  // The walk holds each character while it is struck: a hit may kill it and its world let it go.
  rpgCast_c::ForEachCharacterInSphere(
      sphere, cast,
      [](rpgCharacter_c* character, rpgCast_c* each, void* self) {
        static_cast<rpgAreaDamageSpell_c*>(self)->Strike(each, character);
      },
      this);
  return true;
}

void rpgAreaDamageSpell_c::Strike(rpgCast_c* cast, rpgCharacter_c* character) {
  if (character == CasterOf(cast) || !IsEnemyOfCaster(cast, character)) return;
  character->ApplyHostileSpell(cast);
}

void rpgAreaEffectSpell_c::Strike(rpgCast_c* cast, rpgCharacter_c* character) {
  if (character == CasterOf(cast) || !IsEnemyOfCaster(cast, character) || !character->IsAlive()) return;
  character->ApplyHostileSpell(cast);
  if (character->IsAlive() && RpgChance(g_ServerSpellRandom, CastParam(this, cast, 'A')))
    AddEffect(cast, character);
}

void rpgSpell_Victor_Storm_c::AddEffect(rpgCast_c* cast, rpgCharacter_c* character) {
  RpgCastFreeze(cast, character, CastParam(this, cast, 'B'), CastParam(this, cast, 'C'));
}

void rpgSpell_Victor_SealOfCremate_c::AddEffect(rpgCast_c* cast, rpgCharacter_c* character) {
  RpgCastTimedEffect(cast, character, kRpgEffectStun, CastParam(this, cast, 'B'));
}

void rpgSpell_Victor_BurningWind_c::AddEffect(rpgCast_c* cast, rpgCharacter_c* character) {
  RpgCastTimedEffect(cast, character, kRpgEffectKnockdown, CastParam(this, cast, 'B'));
}

namespace {
constexpr ServerSpellMake_t kDirectDamageMembers[] = {
    &ServerSpellMake_T<rpgSpell_Instant_Damage_c<rpgSpellInfo_water_whip_c>>,
    &ServerSpellMake_T<rpgSpell_Instant_Damage_c<rpgSpellInfo_victor_water_whip_c>>,
    &ServerSpellMake_T<rpgSpell_Instant_Damage_c<rpgSpellInfo_fire_flame_strike_c>>,
    &ServerSpellMake_T<rpgSpell_Instant_Damage_c<rpgSpellInfo_air_lighting_bolt_c>>,
    &ServerSpellMake_T<rpgSpell_Instant_Death_c<rpgSpellInfo_tel_fatal_touch_c>>,
    &ServerSpellMake_T<rpgSpell_Instant_Death_c<rpgSpellInfo_crow_death_c>>,
    ServerSpellMember_T<rpgSpell_Tel_Mass_Teleport_c, rpgSpellInfo_tel_mass_teleport_c>,
    ServerSpellMember_T<rpgSpell_SkillCrow_Demi_c, rpgSpellInfo_crow_demi_c>,
    &ServerSpellMake_T<rpgSpell_SkillCrow_DrainLife_c<rpgSpellInfo_crow_drain_life_c>>,
    &ServerSpellMake_T<rpgSpell_SkillCrow_DrainLife_c<rpgSpellInfo_victor_totem_drain_life_c>>,
    &ServerSpellMake_T<rpgSpell_AreaInstantDamage_c<rpgSpellInfo_fire_sun_burst_c>>,
    &ServerSpellMake_T<rpgSpell_AreaInstantDamage_c<rpgSpellInfo_victor_fire_sun_burst_c>>,
    &ServerSpellMake_T<rpgSpell_AreaInstantDamage_c<rpgSpellInfo_tel_shout_of_destruction_c>>,
    ServerSpellMember_T<rpgSpell_Victor_Hydroblast_c, rpgSpellInfo_victor_hydroblast_c>,
    ServerSpellMember_T<rpgSpell_Victor_Storm_c, rpgSpellInfo_victor_storm_c>,
    ServerSpellMember_T<rpgSpell_Victor_SealOfCremate_c, rpgSpellInfo_victor_seal_of_cremate_c>,
    ServerSpellMember_T<rpgSpell_Victor_BurningWind_c, rpgSpellInfo_victor_burning_wind_c>,
};
}  // namespace

const ServerSpellMemberTable_t kServerSpellMembersDirectDamage = {
    kDirectDamageMembers, static_cast<int32_t>(std::size(kDirectDamageMembers))};
