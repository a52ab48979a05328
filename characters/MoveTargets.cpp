// MoveTargets.cpp -- keeping targets inside the land, turning toward directions, contact and
// reach distances, and the current movement speed.
#include "characters/MoveTargets.h"

#include <algorithm>
#include <cmath>

#include "characters/CharacterLinks.h"
#include "characters/NPC.h"
#include "collision/BoundingVolumes.h"
#include "core/LandGrid.h"
#include "scene/ColWorld.h"
#include "scene/Pers.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneWorld.h"

namespace {
// Radians to degrees as the turn measures them.
constexpr float kDegreesPerRadian = 57.2957763671875f;
// The shortest whole-turn time that still turns over time, and the largest angle turned at once.
constexpr float kTimedTurnMinimum = 0.01f;
constexpr float kTurnAtOnceDegrees = 1.0f;
// The smallest margin kept from the land's edge.
constexpr float kWorldMargin = 2.0f;

// Null for a null character or one without a Pers_c, so each caller needs a fallback.
const PersPhysic_t* PhysicOf(NPC_c* character) {
  Pers_c* pers = character ? character->GetPers() : nullptr;
  return pers ? pers->GetPhysic() : nullptr;
}

float ClampAxis(float v, float margin, float size) {
  // On land too narrow for both margins the middle is used, because std::clamp must not get a
  // lower bound above the upper one. Size 3 with margin 2 gives 1.5; size 64 gives the range 2 to
  // 62.
  if (size < 2.0f * margin) return size * 0.5f;
  return std::clamp(v, margin, size - margin);
}

// The range of the given spell, else the selected one, else the weapon's; false without a spell.
bool SpellRangeFor(int32_t page, int32_t index, NPC_c* caster, float* range) {
  if (page < 0 || index < 0) {
    page = caster->m_aiSelectedSpell[0], index = caster->m_aiSelectedSpell[1];
    // The weapon is asked only when no spell is selected, and the link may be unset. Its indices
    // are checked once more below before they are used.
    if ((page < 0 || index < 0) &&
        !(g_CharacterLinks.m_pfnWeaponSpell && g_CharacterLinks.m_pfnWeaponSpell(caster, &page, &index)))
      return false;
    if (page < 0 || index < 0) return false;
  }
  // Missing character data or a missing link gives range 0 but still counts as having a spell.
  const float value = caster->m_pRpgData && g_CharacterLinks.m_pfnSpellRange
                          ? g_CharacterLinks.m_pfnSpellRange(caster, page, index)
                          : 0.0f;
  *range = std::isfinite(value) && value > 0.0f ? value : 0.0f;
  return true;
}
}  // namespace

D3DXVECTOR4 HorizontalUnit(const D3DXVECTOR4& v) {
  const float lengthSq = v.x * v.x + v.z * v.z;
  // Too short a vector has no usable direction and gives +x. Written as a negated comparison so
  // that a NaN length ends here too.
  if (!(lengthSq > 0.0001f)) return D3DXVECTOR4(1.0f, 0.0f, 0.0f, 0.0f);
  const float length = std::sqrt(lengthSq);
  return D3DXVECTOR4(v.x / length, 0.0f, v.z / length, 0.0f);
}

D3DXVECTOR4 ClampToWorld(NPC_c* character, const D3DXVECTOR4& point) {
  // Without land there are no bounds to clamp to, and the point is returned unchanged.
  if (!g_ppLandGridRows || g_iLandGridRowLength <= 0 || g_iLandGridRowCount <= 0) return point;
  const PersPhysic_t* physic = PhysicOf(character);
  const float margin = physic ? physic->GetCollisionRadius() : kWorldMargin;
  D3DXVECTOR4 out = point;
  out.x = ClampAxis(point.x, margin, static_cast<float>(g_iLandGridRowLength));
  out.z = ClampAxis(point.z, margin, static_cast<float>(g_iLandGridRowCount));
  return out;
}

bool TurnCharacterTowards(NPC_c* character, const D3DXVECTOR4& direction, float fullTurnTime, int32_t kind) {
  // True means that the caller has no turn to wait for, which includes a character that cannot
  // turn or is busy with a turn of higher priority.
  if (!character->IsLiving() || !character->CanTurn() || character->m_iTurnPriority > kind) return true;
  const D3DXVECTOR4 d = HorizontalUnit(direction);
  // The turn priority is written only for characters that are not managed by the network.
  const bool simulated = !character->m_bNetworkManaged;
  if (fullTurnTime >= kTimedTurnMinimum && std::isfinite(fullTurnTime)) {
    D3DXVECTOR4 facing;
    character->GetDirection(&facing);
    const D3DXVECTOR4 f = HorizontalUnit(facing);
    // Rounding can push the product of two unit vectors just past 1, where acos would give NaN.
    const float a = std::acos(std::clamp(f.x * d.x + f.z * d.z, -1.0f, 1.0f)) * kDegreesPerRadian;
    if (a > kTurnAtOnceDegrees) {
      // The time is the angle's share of a full turn: 90 degrees at 2 seconds a turn take 0.5
      // seconds.
      character->TurnTo(d, static_cast<double>(a) * fullTurnTime / 360.0);
      if (simulated) character->m_iTurnPriority = kind;
      return false;
    }
  }
  character->TurnTo(d, 0.0);
  // The turn is finished, so its priority is dropped and turns of lower kinds are accepted again.
  if (simulated && character->m_iTurnPriority <= kind) character->m_iTurnPriority = 0;
  return true;
}

bool TurnCharacterTowardsAtRate(NPC_c* character, const D3DXVECTOR4& direction) {
  const PersPhysic_t* physic = PhysicOf(character);
  // The speed is in full turns per unit of time: 2 gives a full turn in 0.5 and a quarter turn in
  // 0.125.
  const float speed = physic ? physic->m_fRotationFastSpeed : 0.0f;
  // A rate that is no positive number would give no time or a negative one: turn at once.
  const float fullTurnTime = speed > 0.0f && std::isfinite(speed) ? 1.0f / speed : 0.0f;
  return TurnCharacterTowards(character, direction, fullTurnTime, kTurnKindMove);
}

bool TurnCharacterTowardsCharacter(NPC_c* character, NPC_c* other, const D3DXVECTOR4& direction) {
  return other == character || TurnCharacterTowardsAtRate(character, direction);
}

bool TurnCharacterTowardsIn(NPC_c* character, NPC_c* other, const D3DXVECTOR4& direction, float seconds) {
  return other == character || TurnCharacterTowards(character, direction, seconds, kTurnKindMove);
}

bool CharacterFacesWithin(NPC_c* observer, NPC_c* other, float angle) {
  if (observer == other) return true;
  const D3DXVECTOR4& a = *observer->GetPosition();
  const D3DXVECTOR4& b = *other->GetPosition();
  // At one spot there is no direction to turn from: it faces the other.
  if (!((b.x - a.x) * (b.x - a.x) + (b.z - a.z) * (b.z - a.z) > kFacingSameSpot)) return true;
  D3DXVECTOR4 facing;
  observer->GetDirection(&facing);
  const D3DXVECTOR4 f = HorizontalUnit(facing);
  const D3DXVECTOR4 d = HorizontalUnit(D3DXVECTOR4(b.x - a.x, 0.0f, b.z - a.z, 0.0f));
  // Compares cosines, which fall as the angle grows, so the angle is in radians and measured to
  // either side of the facing. For 0.5 the limit is about 0.88: straight ahead gives 1 and passes,
  // directly sideways gives 0 and fails.
  return f.x * d.x + f.z * d.z >= std::cos(angle);
}

bool CharacterLineOfSight(NPC_c* from, NPC_c* to, float height, float offset) {
  if (!from || !to) return false;
  auto* world = static_cast<ColWorld_c*>(g_pCurrentColWorld);
  // With no collision world nothing can block the view.
  if (!world) return true;
  const D3DXVECTOR4& a = *from->GetPosition();
  const D3DXVECTOR4& b = *to->GetPosition();
  const D3DXVECTOR4 start(a.x, a.y + height, a.z, 1.0f);
  // The offset raises or lowers only the far end of the line.
  const D3DXVECTOR4 end(b.x, b.y + height + offset, b.z, 1.0f);
  ColFilter_t filter;
  QueryFilterInit(&filter);
  // Characters never hide one another: the "actor" class is left out.
  const SceneObjectClass_c* actors = g_SceneObjectClasses.FindClass("actor");
  filter.classMask = actors ? ~actors->m_uMask : ~0u;
  ColHit_t hit = {};
  return !ColRayCast(world, &hit, &filter, &start, &end);
}

float CharacterBodyRadius(NPC_c* character) {
  int count = 0;
  const BoundingSphere_t* spheres = character->GetCollisionSpheres(&count);
  float radius = 0.0f;
  // The largest sphere stands for the whole body; a character without spheres has radius 0.
  for (int i = 0; spheres && i < count; ++i) radius = std::max(radius, spheres[i].radius);
  return radius;
}

float ContactDistance(NPC_c* a, NPC_c* b) {
  if (a == b) return 0.0f;
  // Leaves a gap of 0.1 between the bodies: radii 0.5 and 0.4 give 1.0.
  return CharacterBodyRadius(a) + CharacterBodyRadius(b) + 0.1f;
}

float AttackReach(int32_t page, int32_t index, NPC_c* attacker, NPC_c* target) {
  if (attacker == target) return 0.0f;
  const float contact = ContactDistance(attacker, target);
  float range = 0.0f;
  if (!SpellRangeFor(page, index, attacker, &range)) return contact;
  float reach = contact + range;
  if (target->m_bMoving) {
    const D3DXVECTOR4& a = *attacker->GetPosition();
    const D3DXVECTOR4& b = *target->GetPosition();
    D3DXVECTOR4 heading;
    target->GetTargetDirection(&heading);
    // A positive product means the target is moving away, so the attacker must come nearer:
    // contact 1 and range 4 give 4 instead of 5.
    if ((b.x - a.x) * heading.x + (b.z - a.z) * heading.z > 0.0f) reach *= 0.8f;
  }
  // The shortened reach may not fall below contact, where the bodies already touch: contact 1 with
  // range 0 would give 0.8.
  return std::max(contact, reach);
}

float ObjectReach(NPC_c* character, SceneObject_c* object, bool withSpell) {
  const PersPhysic_t* physic = PhysicOf(character);
  float reach = (physic ? physic->m_fCollisionRadius : 0.0f) + 0.05f;
  float range = 0.0f;
  // The negative indices ask for the selected spell, else the weapon's. Without either the reach
  // stays as it is.
  if (withSpell && SpellRangeFor(-1, -1, character, &range)) reach += range;
  if (const BoundingBox_t* box = object ? object->m_pBox : nullptr) {
    // Half the box's diagonal is added, whatever side the character comes from: a box of 2 x 1 x 2
    // has a diagonal of 3 and adds 1.5.
    const float dx = box->max.x - box->min.x, dy = box->max.y - box->min.y, dz = box->max.z - box->min.z;
    // An empty box (its maximum below its minimum) adds nothing.
    if (dx >= 0.0f && dy >= 0.0f && dz >= 0.0f) reach += 0.5f * std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  return reach;
}

float CurrentMoveSpeed(NPC_c* character) {
  const PersPhysic_t* physic = PhysicOf(character);
  if (!physic) return 0.0f;
  // The switch chooses running over walking. The factors then multiply: a base speed of 2 with
  // speed factor 1.5 and scale 0.5 gives 1.5.
  const float speed = character->m_bCharacterSwitch ? physic->m_fRunGameSpeed : physic->m_fWalkGameSpeed;
  return speed * character->GetSpeedFactor() * character->GetScale();
}
