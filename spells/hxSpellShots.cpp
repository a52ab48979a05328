// hxSpellShots.cpp -- the ray, sphere and splash spell types of the client.
#include "spells/hxSpellShots.h"

#include <cmath>

#include "characters/NPC.h"
#include "collision/BoundingVolumes.h"
#include "core/CurrentWorld.h"
#include "scene/MeshInstance.h"
#include "scene/SceneMeshObject.h"
#include "spells/hxCast.h"
#include "spells/hxProjectile.h"
#include "spells/hxStunt.h"

namespace {
// The attach points the shots leave from: the ray's hand, the sphere's and the splash's.
constexpr int kRayAttach = 5;
constexpr int kSphereAttach = 2;
constexpr int kSplashAttach = 1;

// The vector from a to b over its x, y, z length (all four components divided); none when the
// points meet, which the projectiles then turn to their caster's facing.
D3DXVECTOR4 Direction(const D3DXVECTOR4& from, const D3DXVECTOR4& to) {
  // Worked through: from (0, 0, 0) to (3, 0, 4) the length is 5 and the result (0.6, 0, 0.8). The
  // w difference is divided as well but takes no part in the length.
  const D3DXVECTOR4 d(to.x - from.x, to.y - from.y, to.z - from.z, to.w - from.w);
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // Written as a negated test so that a NaN length, which fails every comparison, also gives the
  // zero vector; an overflowed length is caught by the second test.
  if (!(length > 0.0f) || !std::isfinite(length)) return D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  return D3DXVECTOR4(d.x / length, d.y / length, d.z / length, d.w / length);
}

// A flat box, with max equal to min on an axis, passes. A null box, an inverted one or one with a
// NaN corner does not.
bool BoxValid(const BoundingBox_t* box) {
  return box && box->max.x >= box->min.x && box->max.y >= box->min.y && box->max.z >= box->min.z;
}

// The character's world box: its body's, else the box it keeps; false without either.
bool WorldBox(NPC_c* character, BoundingBox_t* out) {
  // The qualified name calls SceneStaticMesh_c's own GetInstance, with no virtual dispatch to an
  // override in the character's class.
  if (MeshInstance_c* instance = character->SceneStaticMesh_c::GetInstance()) {
    *out = instance->GetBounds();
    // An invalid mesh box has already been written to out when the kept box is tried, so after a
    // false return out must not be read.
    if (BoxValid(out)) return true;
  }
  if (BoxValid(character->m_pBox)) {
    *out = *character->m_pBox;
    return true;
  }
  return false;
}
}  // namespace

D3DXVECTOR4 CharacterBoxCentre(NPC_c* character) {
  BoundingBox_t box;
  if (!WorldBox(character, &box)) return character->GetScenePosition();
  return D3DXVECTOR4((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f,
                     (box.min.z + box.max.z) * 0.5f, 1.0f);
}

// On failure out is left untouched, so a caller may preset it with a fallback. The position is
// read from the matrix's fourth row, where D3DX keeps the translation.
bool CharacterAttachPoint(NPC_c* character, int attach, D3DXVECTOR4* out) {
  MeshInstance_c* instance = character->SceneStaticMesh_c::GetInstance();
  const D3DXMATRIX* m = instance ? instance->GetAttachTransform(attach) : nullptr;
  if (!m) return false;
  *out = D3DXVECTOR4(m->_41, m->_42, m->_43, 1.0f);
  return true;
}

D3DXVECTOR4 ObjectAimPoint(NPC_c* target, const D3DXVECTOR4& point) {
  if (!target) return point;
  D3DXVECTOR4 aim = target->GetScenePosition();
  BoundingBox_t box;
  // Just the height of the box is used, not its place: a target at y 10 whose box runs from 10 to
  // 12 is aimed at y 11, above its own x and z.
  if (WorldBox(target, &box)) aim.y += (box.max.y - box.min.y) * 0.5f;
  aim.w = 1.0f;
  return aim;
}

// The types are compared by pointer. When a spell is applied for a cast of another spell, its
// velocity and radius are therefore taken at level 0.
float CastLevelFor(const hxCast_c* cast, const hxSpell_c* spell) {
  return cast && cast->m_pSpell == spell ? cast->m_fFirst : 0.0f;
}

void hxSpell_RayBase_c::Apply(hxCast_c* cast, NPC_c* target, const D3DXVECTOR4&) {
  PlayCastEffects(cast);
  PlayTouchEffects(cast, target);
  NPC_c* caster = cast ? cast->m_pCaster : nullptr;
  // A trap's ray, or one without a target, has no line to show.
  if (!caster || !target) return;
  auto* ray = new hxStunt_Ray_c(m_pInfo, m_pszFirst, m_pszSecond);
  D3DXVECTOR4 start;
  if (!CharacterAttachPoint(caster, kRayAttach, &start)) start = CharacterBoxCentre(caster);
  const D3DXVECTOR4 end = CharacterBoxCentre(target);
  // The ray strikes in its first frame's effects, so its line, flag and caster must all be set
  // before it enters the world. If start and end meet, the direction is zero and the ray falls
  // back to the facing of the caster set below.
  ray->SetRay(start, Direction(start, end));
  // With this flag set the ray still finds its end and draws its beam, but sends no message for
  // the characters it meets.
  ray->m_bDestroySent = cast->m_bSecondFlag;
  ray->SetCaster(caster);
  ray->PlaceAt(start);
  WorldAddObject(ray);
  // If the world did not link the ray, the reference from its creation is let go here, since
  // nothing else would do it.
  if (!ray->IsLinked()) ray->Release();
}

// The flight is aimed at the point; the target is used for the touch effects alone. The arrow is
// fully set up before it is added, because its first Update plays the trail, counts the life and
// moves it.
void hxSpell_ThroughDamageBase_c::Apply(hxCast_c* cast, NPC_c* target, const D3DXVECTOR4& point) {
  PlayCastEffects(cast);
  PlayTouchEffects(cast, target);
  if (!cast) return;
  auto* arrow = new hxProjectile_Weapon_Bow_c(m_pInfo);
  arrow->m_bDestroySent = cast->m_bSecondFlag;
  NPC_c* caster = cast->m_pCaster;
  arrow->SetCaster(caster);
  // A trap's sphere starts at the cast position.
  D3DXVECTOR4 start(cast->m_Point.x, cast->m_Point.y, cast->m_Point.z, 1.0f);
  // Without a caster the attach point is not asked for and the cast position stays.
  if (caster && !CharacterAttachPoint(caster, kSphereAttach, &start)) start = CharacterBoxCentre(caster);
  const float speed = m_pInfo->m_Record.GetVelocity(CastLevelFor(cast, this));
  D3DXVECTOR4 direction = Direction(start, point);
  // Comparing with exact zeros is enough here, because Direction returns literal zeros when it
  // finds no usable length.
  if (direction.x == 0.0f && direction.y == 0.0f && direction.z == 0.0f) {
    // No way to go: the caster's facing, else straight ahead.
    direction = D3DXVECTOR4(0.0f, 0.0f, 1.0f, 0.0f);
    if (caster) {
      // The third row of the transform is the character's forward axis; Direction brings it to
      // unit length in case the transform is scaled.
      const D3DXMATRIX& m = caster->GetTransform();
      const D3DXVECTOR4 facing = Direction(D3DXVECTOR4(0, 0, 0, 0), D3DXVECTOR4(m._31, m._32, m._33, 0.0f));
      if (facing.x != 0.0f || facing.y != 0.0f || facing.z != 0.0f) direction = facing;
    }
  }
  // The direction has unit length, so at speed 20 a direction of (0.6, 0, 0.8) becomes the
  // velocity (12, 0, 16).
  arrow->SetVelocity(D3DXVECTOR4(direction.x * speed, direction.y * speed, direction.z * speed, 0.0f));
  arrow->SetStart(start);
  arrow->m_dLife = m_fLifetime;
  WorldAddObject(arrow);
  if (!arrow->IsLinked()) arrow->Release();
}

void hxSpell_SplashBase_c::Apply(hxCast_c* cast, NPC_c* target, const D3DXVECTOR4& point) {
  PlayCastEffects(cast);
  PlayTouchEffects(cast, target);
  if (!cast) return;
  const bool noParent = cast->m_iFirst == -1 && cast->m_iSecond == -1;
  auto* projectile = new hxProjectileSplashDamage_c(m_pInfo);
  projectile->m_bDestroySent = cast->m_bSecondFlag;
  NPC_c* caster = cast->m_pCaster;
  projectile->SetCaster(caster);
  const hxSpell_c* castSpell = cast->m_pSpell;
  // The target kind comes from the spell that was cast, which may differ from this one; the radius
  // and the velocity below come from this spell.
  projectile->m_iTargetKind = castSpell ? castSpell->m_pInfo->m_Record.m_iTarget : 0;
  const float level = CastLevelFor(cast, this);
  projectile->m_fSplashRadius = m_pInfo->GetRadius(level);
  D3DXVECTOR4 start(cast->m_Point.x, cast->m_Point.y, cast->m_Point.z, 1.0f);
  if (noParent && caster) {
    D3DXVECTOR4 hand;
    // The hand is a separate variable so that the start remains the cast position when the attach
    // point is not found.
    if (CharacterAttachPoint(caster, kSplashAttach, &hand)) start = hand;
  }
  const D3DXVECTOR4 aim = ObjectAimPoint(target, point);
  projectile->m_fSpeed = m_pInfo->m_Record.GetVelocity(level);
  const D3DXVECTOR4 direction = Direction(start, aim);
  // The speed is handed over in m_fSpeed, so the direction passed here is not scaled by it.
  projectile->Launch(start, D3DXVECTOR4(direction.x, direction.y, direction.z, 0.0f));
  WorldAddObject(projectile);
  if (!projectile->IsLinked()) projectile->Release();
}
