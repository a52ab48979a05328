// ApproachOrders.cpp -- the behaviours' approach orders over the movement controller.
#include "characters/ApproachOrders.h"

#include <cmath>

#include "characters/MoveController.h"
#include "characters/MoveTargets.h"
#include "characters/NPC.h"
#include "characters/TurnRequests.h"

namespace {
// Facing within about 8 degrees counts as facing.
constexpr float kFacingCosine = 0.99f;
// Measured on the flat from the offset point, so a follower sent beside its target must stand
// almost on that point before it may stop.
constexpr float kOffsetReach = 0.04f;

float FlatDistance(const D3DXVECTOR4& a, const D3DXVECTOR4& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// An exact comparison on purpose of x, y and z, with w left out: the slightest shift of a goal
// makes it a new goal.
bool SamePoint(const D3DXVECTOR4& a, const D3DXVECTOR4& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

bool HasOffset(const D3DXVECTOR4& offset) { return offset.x != 0.0f || offset.y != 0.0f || offset.z != 0.0f; }

// Asks for the turn towards the point; whether the character faces it already.
bool TurnTowards(NPC_c* character, const D3DXVECTOR4& point) {
  // The height is dropped, so a point above or below counts by its bearing only. The facing is
  // taken as unit length, since only the length of the way is divided out below.
  const D3DXVECTOR4& at = *character->GetPosition();
  const D3DXVECTOR4 way(point.x - at.x, 0.0f, point.z - at.z, 0.0f);
  const float length = std::hypot(way.x, way.z);
  // Standing on the point leaves no bearing to turn to, and the division below would be by zero.
  if (!(length > 0.0f)) return true;
  D3DXVECTOR4 facing;
  character->GetDirection(&facing);
  // Facing (0, 0, 1) with the point 1 aside and 8 ahead gives 8 / 8.06 = 0.992, which is facing; 1
  // aside and 5 ahead gives 0.981, which asks for a turn.
  if ((facing.x * way.x + facing.z * way.z) / length >= kFacingCosine) return true;
  if (character->CanTurn()) RequestTurnTo(character, way);
  return false;
}

void StopMoving(NPC_c* character) {
  if (!character->m_MoveCtl.Has(MOVECTL_IDLE)) MoveCtlStop(&character->m_MoveCtl);
}
}  // namespace

bool GoToPosition(NPC_c* character, const D3DXVECTOR4& position) {
  if (!character || !character->HasNoPush()) return false;
  MoveController_t* ctl = &character->m_MoveCtl;
  // The answer here comes from the distance alone; whether the turn is finished does not count.
  if (!character->CanMove(true)) {
    if (character->CanTurn()) TurnTowards(character, position);
    return FlatDistance(*character->GetPosition(), position) <= ctl->m_fArrivalDistance;
  }
  // ClearApproach zeroes m_vApproachA, so the new goal is stored after it. Keeping the movement
  // there avoids a stop just before the controller gets its next route.
  if (!SamePoint(position, character->m_vApproachA)) {
    ClearApproach(character, true);
    character->m_vApproachA = position;
    return !MoveCtlGoTo(ctl, position);
  }
  // For an unchanged goal, a busy controller means under way and an idle one means arrived.
  // Forgetting the goal on arrival lets a later order for the same place start a route again.
  if (!ctl->Has(MOVECTL_IDLE)) return false;
  MoveCtlStop(ctl);
  ClearApproach(character, true);
  return true;
}

bool FollowCharacter(NPC_c* character, NPC_c* target, float nearDistance, float farDistance,
                     const D3DXVECTOR4& offset, bool turn) {
  if (character && character == target) return true;
  if (!character || !target || !character->HasNoPush()) return false;
  const D3DXVECTOR4& at = *character->GetPosition();
  const D3DXVECTOR4& there = *target->GetPosition();
  const float d = FlatDistance(at, there);
  const D3DXVECTOR4 point(there.x + offset.x, there.y + offset.y, there.z + offset.z, 1.0f);
  // Both distances must hold: with a near distance of 2 and an offset of (1, 0, 0), a character
  // 1.5 from the target but 0.5 from the offset point keeps moving.
  if (d <= nearDistance && (!HasOffset(offset) || FlatDistance(at, point) <= kOffsetReach)) {
    StopMoving(character);
    return !turn || TurnTowards(character, there);
  }
  if (d > farDistance && !character->CanMove(true)) return false;
  MoveController_t* ctl = &character->m_MoveCtl;
  const bool following =
      ctl->m_pFollowTarget == target && SamePoint(ctl->m_vFollowOffset, offset) && !ctl->Has(MOVECTL_IDLE);
  // With an offset the point itself is the goal: a follower kept the near distance from it would
  // stop short of it, for good.
  if (!following) MoveCtlFollow(ctl, target, HasOffset(offset) ? 0.0f : nearDistance, offset);
  // While following, m_vApproachA holds the offset and not a place in the world, unlike after
  // GoToPosition or ApproachObject.
  character->m_pApproachTarget = target;
  character->m_vApproachA = offset;
  return false;
}

bool ApproachCharacter(NPC_c* character, NPC_c* target, float minimum, float maximum, int32_t mode) {
  if (character && character == target) return true;
  if (!character || !target || !character->HasNoPush()) return false;
  const D3DXVECTOR4& there = *target->GetPosition();
  const float d = FlatDistance(*character->GetPosition(), there);
  MoveController_t* ctl = &character->m_MoveCtl;
  // With a band of 3 to 8, a distance of 10 follows, 2 steps away by 1, and 5 stops and turns. A
  // character that cannot walk falls through both tests and only turns, so it can be done outside
  // the band.
  if (d > maximum && character->CanMove(true)) {
    if (ctl->m_pFollowTarget != target || ctl->Has(MOVECTL_IDLE))
      MoveCtlFollow(ctl, target, maximum, D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f));
    character->m_pApproachTarget = target;
    return false;
  }
  if (d < minimum && character->CanMove(true)) {
    // The step's length is fixed when it is ordered, so a movement already under way is left to
    // end before another is given.
    if (ctl->Has(MOVECTL_IDLE)) MoveCtlGoAway(ctl, there, minimum - d);
    character->m_pApproachTarget = target;
    return false;
  }
  StopMoving(character);
  return TurnTowards(character, there);
}

void ClearApproach(NPC_c* character, bool keepMovement) {
  if (!character) return;
  // The stop is tied to an approach target; a plain route to a point has none, because
  // GoToPosition clears it.
  if (!keepMovement && character->m_pApproachTarget) MoveCtlStop(&character->m_MoveCtl);
  character->m_pApproachTarget = nullptr;
  character->m_vApproachA = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
}

bool ApproachObject(NPC_c* owner, SceneObject_c* object, float nearDistance, float farDistance, bool stopAtFar) {
  if (!owner || !object) return false;
  const D3DXMATRIX& m = object->GetTransform();
  // The fourth row of the matrix is its translation, the object's place in the world.
  const D3DXVECTOR4 at(m._41, m._42, m._43, 1.0f);
  const D3DXVECTOR4& from = *owner->GetPosition();
  MoveController_t* ctl = &owner->m_MoveCtl;
  if (std::hypot(at.x - from.x, at.z - from.z) <= (stopAtFar ? farDistance : nearDistance)) {
    if (!ctl->Has(MOVECTL_IDLE)) MoveCtlStop(ctl);
    return TurnCharacterTowardsAtRate(owner, D3DXVECTOR4(at.x - from.x, 0.0f, at.z - from.z, 0.0f));
  }
  // This comparison includes w: a stored place has w 1 and a cleared approach w 0, so even an
  // object at the origin counts as new after ClearApproach.
  if (owner->m_vApproachA != at || ctl->Has(MOVECTL_IDLE)) {
    owner->m_vApproachA = at;
    MoveCtlGoToObject(ctl, object);
  }
  return false;
}
