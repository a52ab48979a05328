// SpellTypes.cpp -- the spells that have a client type of their own, by place.
#include "spells/SpellTypes.h"

#include <iterator>

#include "spells/hxSpell.h"
#include "spells/hxSpellShots.h"

namespace {
// The rays by their two effect names.
#define MORQUIST_RAY_MAKER(Name, Info_t, First, Second) \
  hxSpell_c* Name(rpgSpellInfo_c* info) { return new hxSpell_Ray_c<Info_t>(info, First, Second); }
MORQUIST_RAY_MAKER(RayOfFrost, rpgSpellInfo_water_ray_of_frost_c, "MQ_RAY_OF_FROST_0", "MQ_RAY_OF_FROST_1")
MORQUIST_RAY_MAKER(PolarRay, rpgSpellInfo_water_polar_ray_c, "MQ_POLAR_RAY_0", "MQ_POLAR_RAY_0")
MORQUIST_RAY_MAKER(VictorRayOfFrost, rpgSpellInfo_victor_water_ray_of_frost_c, "MQ_RAY_OF_FROST_0",
                   "MQ_RAY_OF_FROST_1")
MORQUIST_RAY_MAKER(VictorPolarRay, rpgSpellInfo_victor_water_polar_ray_c, "MQ_POLAR_RAY_0", "MQ_POLAR_RAY_0")
#undef MORQUIST_RAY_MAKER

// One row per spell whose client type is not the plain one; a place may stand once. The schools'
// types add their rows here.
const SpellTypeRow_t kSpellTypeRows[] = {
    // Rays.
    {1, 1, RayOfFrost},
    {1, 12, PolarRay},
    {1, 14, VictorRayOfFrost},
    {1, 18, VictorPolarRay},
    {10, 2, &SpellTypeMake_T<hxSpell_SkillCrow_NegativeEnergyRay_c>},
    // Spheres that fly through their targets.
    {4, 4, &SpellTypeMake_T<hxSpell_Fire_FlamingSphere_c>},
    {2, 12, &SpellTypeMake_T<hxSpell_Air_WindLance_c<rpgSpellInfo_air_wind_lance_c>>},
    {2, 18, &SpellTypeMake_T<hxSpell_Air_WindLance_c<rpgSpellInfo_victor_air_wind_lance_c>>},
    // Projectiles that burst on their target.
    {4, 1,
     &SpellTypeMake_T<
         hxSpell_Projectile_SplashDamage_c<rpgSpellInfo_Fire_Splash_c, hxProjectileSplashDamage_c>>},
    {4, 8, &SpellTypeMake_T<hxSpell_Fire_Ball_c<rpgSpellInfo_fire_ball_c>>},
    {4, 16, &SpellTypeMake_T<hxSpell_Fire_Ball_c<rpgSpellInfo_victor_fire_ball_c>>},
};
}  // namespace

hxSpell_c* SpellTypeMake(rpgSpellInfo_c* info) {
  if (!info) return nullptr;
  for (const SpellTypeRow_t& row : kSpellTypeRows)
    if (row.m_pfnMake && row.m_iPage == info->m_iPage && row.m_iIndex == info->m_iIndex)
      return row.m_pfnMake(info);
  return new hxSpell_c(info);
}
