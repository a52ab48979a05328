// rpgSpellProjectiles.cpp -- the launch of the projectile spells, the weapon form of the damage and
// the projectile spells' member table.
#include "spells/rpgSpellProjectiles.h"

#include <iterator>

#include "objects/ServerWorld.h"
#include "rpg/rpgCharacter.h"
#include "spells/SpellInfoAir.h"
#include "spells/SpellInfoCrow.h"
#include "spells/SpellInfoEarth.h"
#include "spells/SpellInfoFighter.h"
#include "spells/SpellInfoFire.h"
#include "spells/SpellInfoTel.h"
#include "spells/SpellInfoVictor.h"
#include "spells/SpellInfoWater.h"
#include "spells/SpellInfoWeapon.h"
#include "spells/rpgAttachedCast.h"
#include "spells/rpgCast.h"
#include "spells/rpgProjectile.h"
#include "spells/rpgStunt.h"

// The launch shared by the projectile spells: it makes the projectile, places it, gives it the
// cast and hands it to the world. The target and the point are not read here, and the result is
// true even when a missing cast or world means that nothing is launched.
bool rpgProjectileSpell_c::Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) {
  ServerWorld_c* world = cast ? cast->m_pWorld : nullptr;
  if (!world) return true;
  // The virtual step: each spell class chooses its kind of projectile by overriding NewProjectile,
  // and the rest of the launch stays the same.
  rpgProjectile_c* projectile = NewProjectile(world->m_pServer);
  // The flight starts at the position stored in the cast, not at the caster's present one. Place
  // and cast are both set before AddObject, so the world never receives a half-prepared
  // projectile.
  projectile->PlaceAt(D3DXVECTOR4(cast->m_vPosition.x, cast->m_vPosition.y, cast->m_vPosition.z, 1.0f));
  projectile->SetCast(cast);
  // The world keeps the made reference.
  world->AddObject(static_cast<ServerObject_c*>(projectile));
  return true;
}

// The projectile is the plain damage one that many rows of the table below use; what sets this
// spell apart is ModifyClaimedLoss.
rpgProjectile_c* rpgSpell_Tel_ClaimThePast_c::NewProjectile(GameServer_c* server) const {
  return new rpgProjectile_Damage_c(server);
}
// Adds the spell's instant damage to a loss the caller has already begun, one entry per damage
// type, so the array needs kRpgDamageTypes entries. Outside a running world, or with a missing
// argument, the loss is left as it is.
bool rpgSpell_Tel_ClaimThePast_c::ModifyClaimedLoss(rpgCharacter_c* character, const GameServerWorld_c* object,
                                                    float* loss) {
  if (!character || !object || object->m_iState != SERVER_WORLD_RUNNING || !loss || !m_pInfo) return true;
  // No cast is at hand here, so the level is the one the character has for this spell, looked up
  // by page and index.
  const float level = character->GetSpellLevel(m_pInfo->m_iPage, m_pInfo->m_iIndex);
  for (int32_t type = 0; type < kRpgDamageTypes; ++type) {
    const float damage = m_pInfo->m_Record.GetInstantDamage(type, level);
    // Only positive damage counts, so this can raise a loss but never lower it: a loss of 5 with
    // damage 12 becomes 17, while damage of -3 leaves it at 5.
    if (damage > 0.0f) loss[type] += damage;
  }
  return true;
}
// This override and the two after it change only the class of projectile; placing, cast and
// ownership stay with Apply.
rpgProjectile_c* rpgSpell_Water_FreezingArrow_c::NewProjectile(GameServer_c* server) const {
  return new rpgProjectile_DamageAndFreeze_c(server);
}
rpgProjectile_c* rpgSpell_SkillFighter_StunShot::NewProjectile(GameServer_c* server) const {
  return new rpgProjectile_DamageAndStun_c(server);
}
rpgProjectile_c* rpgSpell_Air_BreathlessPain_c::NewProjectile(GameServer_c* server) const {
  return new rpgProjectile_Attach_c(server);
}

// Null without a cast, since the effect is built in the cast's world. The character is not used.
rpgAttachedCast_c* rpgSpell_Air_BreathlessPain_c::CreateAttachedCast(rpgCast_c* cast, rpgCharacter_c*) {
  if (!cast) return nullptr;
  auto* effect = new rpgAC_DOT_c(cast->m_pWorld);
  // Set before the effect is returned, so its time starts from zero for whoever receives it.
  effect->m_dLastTime = 0.0;
  return effect;
}

namespace {
// The address of the make function for one pair of information and projectile classes. Being a
// constant, it lets the table below be built at compile time, and a spell that differs only in its
// projectile needs no class of its own.
template <class Info, class Projectile>
constexpr ServerSpellMake_t kShot = &ServerSpellMake_T<rpgSpell_Projectile_Damage_c<Info, Projectile>>;

// The same for weapons, with a number passed on as a third template argument: 1 for the bow and
// the spear, 0 for the other rows.
template <class Info, class Projectile, int n>
constexpr ServerSpellMake_t kWeapon = &ServerSpellMake_T<rpgSpell_Weapon_Ranged_c<Info, Projectile, n>>;

// One row per spell. Use kShot where the projectile is the whole difference, kWeapon for the
// weapon forms, and ServerSpellMember_T where the spell has its own behaviour class, as the four
// with overrides above do. The information class in a row ties it to its spell, so no two rows
// should name the same one.
constexpr ServerSpellMake_t kProjectileMembers[] = {
    kShot<rpgSpellInfo_water_ray_of_frost_c, rpgStunt_Damage_c>,
    kShot<rpgSpellInfo_water_polar_ray_c, rpgStunt_Damage_c>,
    kShot<rpgSpellInfo_victor_water_ray_of_frost_c, rpgStunt_Damage_c>,
    kShot<rpgSpellInfo_victor_water_polar_ray_c, rpgStunt_Damage_c>,
    kShot<rpgSpellInfo_crow_negative_energy_ray_c, rpgStunt_Damage_c>,
    kShot<rpgSpellInfo_water_ice_shards_c, rpgProjectile_Damage_c>,
    kShot<rpgSpellInfo_Fire_Splash_c, rpgProjectile_Damage_c>,
    kShot<rpgSpellInfo_fire_searing_missles_c, rpgProjectile_Damage_c>,
    kShot<rpgSpellInfo_air_hurricane_c, rpgProjectile_Damage_c>,
    kShot<rpgSpellInfo_victor_air_hurricane_c, rpgProjectile_Damage_c>,
    kShot<rpgSpellInfo_earth_bludgeoning_rage_c, rpgProjectile_Damage_c>,
    kShot<rpgSpellInfo_victor_earth_bludgeoning_rage_c, rpgProjectile_Damage_c>,
    kShot<rpgSpellInfo_fighter_power_shot_c, rpgProjectile_Damage_c>,
    kShot<rpgSpellInfo_fire_ball_c, rpgProjectile_ExplosiveDamage_c>,
    kShot<rpgSpellInfo_victor_fire_ball_c, rpgProjectile_ExplosiveDamage_c>,
    kShot<rpgSpellInfo_fighter_burst_shot_c, rpgProjectile_ExplosiveDamage_c>,
    kShot<rpgSpellInfo_fire_flaming_sphere_c, rpgStunt_Rail_c>,
    kShot<rpgSpellInfo_air_wind_lance_c, rpgStunt_Rail_c>,
    kShot<rpgSpellInfo_victor_air_wind_lance_c, rpgStunt_Rail_c>,
    kShot<rpgSpellInfo_air_gust_of_wind_c, rpgProjectile_GustOfWind_c>,
    kShot<rpgSpellInfo_victor_air_gust_of_wind_c, rpgProjectile_GustOfWind_c>,
    kShot<rpgSpellInfo_tel_soul_eater_c, rpgProjectile_Tel_SoulEater_c>,
    ServerSpellMember_T<rpgSpell_Tel_ClaimThePast_c, rpgSpellInfo_tel_claim_the_past_c>,
    ServerSpellMember_T<rpgSpell_Water_FreezingArrow_c, rpgSpellInfo_water_freezing_arrow_c>,
    ServerSpellMember_T<rpgSpell_SkillFighter_StunShot, rpgSpellInfo_fighter_stun_shot_c>,
    ServerSpellMember_T<rpgSpell_Air_BreathlessPain_c, rpgSpellInfo_air_breathless_pain_c>,
    kWeapon<rpgSpellInfo_Weapon_Bow_c, rpgProjectileWeapon_Damage_c, 1>,
    kWeapon<rpgSpellInfo_Weapon_Spear_c, rpgProjectileWeapon_Damage_c, 1>,
    kWeapon<rpgSpellInfo_Weapon_Crossbow_c, rpgProjectileWeapon_Damage_c, 0>,
    kWeapon<rpgSpellInfo_Weapon_Firethrower_c, rpgProjectileWeapon_Damage_c, 0>,
    kWeapon<rpgSpellInfo_Weapon_GunLight_c, rpgProjectileWeaponBullet_Damage_c, 0>,
    kWeapon<rpgSpellInfo_Weapon_GunHeavy_c, rpgProjectileWeaponBullet_Damage_c, 0>,
    kWeapon<rpgSpellInfo_Weapon_Auto_c, rpgProjectileWeaponBullet_Damage_c, 0>,
    kWeapon<rpgSpellInfo_Weapon_Bombard_c, rpgProjectileWeapon_ExplosiveDamage_c, 0>,
    kWeapon<rpgSpellInfo_Weapon_Grenade_c, rpgProjectileWeapon_ExplosiveDamage_c, 0>,
};
}  // namespace

// The count is taken from the array, so a new row is included without further change. The table
// only points at the rows, which have static storage and so outlive every reader.
const ServerSpellMemberTable_t kServerSpellMembersProjectiles = {
    kProjectileMembers, static_cast<int32_t>(std::size(kProjectileMembers))};
