// hxSpellProjectiles.cpp -- the launch of the straight shots and the shots' weapon test.
#include "spells/hxSpellProjectiles.h"

#include "characters/NPC.h"
#include "core/CurrentWorld.h"
#include "spells/SpellWeaponTests.h"
#include "spells/hxCast.h"
#include "spells/hxSpellShots.h"

namespace {
// The attach point a straight shot leaves from.
constexpr int kShotAttach = 1;
}  // namespace

void hxSpell_StraightShot_c::Apply(hxCast_c* cast, NPC_c* target, const D3DXVECTOR4& point) {
  PlayCastEffects(cast);
  PlayTouchEffects(cast, target);
  if (!cast) return;
  hxProjectile_c* projectile = MakeProjectile();
  if (!projectile) return;
  // Only the client that manages the cast reports what its projectiles meet.
  projectile->m_bDestroySent = cast->m_bSecondFlag;
  NPC_c* caster = cast->m_pCaster;
  // A trap's shot leaves the cast position with no owner.
  D3DXVECTOR4 start(cast->m_Point.x, cast->m_Point.y, cast->m_Point.z, 1.0f);
  if (caster && !CharacterAttachPoint(caster, kShotAttach, &start)) start = ObjectAimPoint(caster, start);
  const D3DXVECTOR4 aim = ObjectAimPoint(target, point);
  // The owner first: a shot with nowhere to go takes its owner's facing (no NaN from a zero way).
  projectile->SetCaster(caster);
  projectile->m_fSpeed = m_pInfo->m_Record.GetVelocity(CastLevelFor(cast, this));
  projectile->Launch(start, D3DXVECTOR4(aim.x - start.x, aim.y - start.y, aim.z - start.z, 0.0f));
  projectile->m_dLife = m_fProjectileLife;
  projectile->m_iTargetKind = m_pInfo->m_Record.m_iTarget;
  projectile->SetVelocity(projectile->m_vVelocity);
  projectile->SetStart(start);
  WorldAddObject(projectile);
  if (!projectile->IsLinked()) projectile->Release();
}

bool ShotWeaponFits(const hxSpell_c* spell, const NPC_c* caster) {
  return spell && CasterWeaponFits(caster, spell->m_pInfo->m_Record.m_uRequiredItemClasses, false);
}
