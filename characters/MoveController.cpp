// MoveController.cpp -- the movement controller: orders, the frame's steering along the route,
// halts, the second legs through buildings, giving way and following.
#include "characters/MoveController.h"

#include <algorithm>
#include <cmath>

#include "HXWorld/TesselBuildingInfo.h"
#include "characters/CharacterClasses.h"
#include "characters/CharacterFootprint.h"
#include "characters/GridPathSearch.h"
#include "characters/MoveRoute.h"
#include "characters/MoveTargets.h"
#include "characters/NPC.h"
#include "characters/NavGrid.h"
#include "characters/Party.h"
#include "characters/RandomChance.h"
#include "characters/UserInput.h"
#include "collision/BoundingVolumes.h"
#include "core/CurrentWorld.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "input/ScreenPick.h"
#include "scene/ColWorld.h"
#include "scene/Pers.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneWorld.h"

namespace {
// The longest frame the controller steps, and how little motion per second counts as stuck for
// how long.
constexpr double kMaxStep = 0.1;
constexpr double kStuckMotion = 0.2;
constexpr double kStuckTime = 1.0;
// The steering smoother: its smoothing time and its fixed step.
constexpr float kSmoothTime = 1.0f;
constexpr float kSmoothStep = 0.05f;
// A waypoint this near is passed.
constexpr float kWaypointPass = 0.25f;
// Search budgets: a party member's grows with the distance, others have a fixed one.
constexpr int32_t kPartyBudgetMinimum = 12;
constexpr int32_t kOtherBudget = 2000;
// Entry retries after a failed transit leg, and the entries tried.
constexpr int32_t kEntryRetries = 2;
constexpr int32_t kEntryCandidates = 3;
// The angle of a side-step, the agreement of two headings that counts as walking the same way,
// and how far a follow target moves before the follower re-plans.
constexpr float kSideStepRadians = 0.78539816f;
constexpr float kSameWay = 0.5f;
constexpr float kFollowReplan = 0.1f;
// How far ahead the body is pushed when it looks for a character in its way.
constexpr float kPushAhead = 0.5f;
// The follow position that makes the next AI movement step move.
constexpr float kFollowFar = 1024.0f;
// The turn priorities a stop clears.
constexpr int32_t kStopTurnPriority = 5;

D3DXVECTOR4 Sub(const D3DXVECTOR4& a, const D3DXVECTOR4& b) {
  return D3DXVECTOR4(a.x - b.x, a.y - b.y, a.z - b.z, 0.0f);
}
float Length3(const D3DXVECTOR4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
float Dot3(const D3DXVECTOR4& a, const D3DXVECTOR4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3DXVECTOR4 Zero() { return D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f); }

void Hold(SceneObject_c** slot, SceneObject_c* object) {
  if (*slot == object) return;
  if (object) object->AddRef();
  if (*slot) (*slot)->Release();
  *slot = object;
}

// Where an object stands: a character's position, else its transform's translation.
D3DXVECTOR4 ObjectPosition(SceneObject_c* object) {
  if (NPC_c* character = dynamic_cast<NPC_c*>(object)) return *character->GetPosition();
  const D3DXMATRIX& m = object->GetTransform();
  return D3DXVECTOR4(m._41, m._42, m._43, 1.0f);
}

float RotationFastSpeed(NPC_c* character) {
  Pers_c* pers = character->GetPers();
  return pers ? pers->GetPhysic()->m_fRotationFastSpeed : 0.0f;
}

// The character stops moving; a turn of the controller's kind or lower is forgotten.
void StopOwner(MoveController_t* ctl) {
  NPC_c* owner = ctl->m_pOwner;
  owner->EndMoving();
  owner->m_vMotion = Zero();
  if (!owner->m_bNetworkManaged && owner->CanTurn() && owner->m_iTurnPriority <= kStopTurnPriority)
    owner->m_iTurnPriority = 0;
}

// The order ends where it is: a side-step resumes the goal it put aside.
void Halt(MoveController_t* ctl) {
  if (ctl->Has(MOVECTL_SIDE_STEP)) {
    // The bit is cleared first: an order is refused while it is set.
    ctl->m_uFlags &= ~MOVECTL_SIDE_STEP;
    MoveCtlGoTo(ctl, ctl->m_vPendingGoal);
    return;
  }
  ctl->m_uFlags &= ~MOVECTL_YIELDING;
  StopOwner(ctl);
  ctl->m_uFlags |= MOVECTL_IDLE;
  ctl->m_vLastPosition = Zero();
  ctl->m_iCurrentWaypoint = -1;
}

// The entry of the building by another of its first three unoccupied entries after a failed
// transit leg into it.
void RetryEntry(MoveController_t* ctl, const D3DXVECTOR4& legEnd) {
  TesselBuildingInfo_c* building = ctl->m_pBuilding;
  ++ctl->m_iRetryCount;
  int32_t chosen = -1;
  if (ctl->m_iRetryCount < kEntryRetries && building && (building->GetWaypointFlagUnion() & 1)) {
    const int32_t nearest = building->FindNearestFlaggedWaypoint(1, true, legEnd);
    // Among the first three, the retry count-th of those other than the nearest (the one the
    // failed leg led to), wherever the nearest stands among them.
    int32_t seen = 0, others = 0;
    for (int32_t i = 0; i < building->m_iFlaggedCount && seen < kEntryCandidates; ++i) {
      const int32_t index = building->m_auFlagged[i];
      const BuildingWaypoint_t* waypoint = building->GetWaypoint(index);
      if (!waypoint || !(waypoint->m_uFlags & 1) || waypoint->m_iBlockCount > 0) continue;
      ++seen;
      if (index == nearest || ++others != ctl->m_iRetryCount) continue;
      chosen = index;
      break;
    }
  }
  if (chosen < 0) {
    ctl->m_iRetryCount = 0;
    return;
  }
  const BuildingWaypoint_t* waypoint = building->GetWaypoint(chosen);
  ctl->m_vGoal = ctl->m_vTransitGoal;
  MoveCtlEnterBuilding(
      ctl, D3DXVECTOR4(waypoint->m_vPosition.x, waypoint->m_vPosition.y, waypoint->m_vPosition.z, 1.0f));
}

// One frame along the route: steer toward the current waypoint and pass it when near or behind.
void FollowRoute(MoveController_t* ctl) {
  if (ctl->m_iCurrentWaypoint >= ctl->m_iRouteCount) {
    ctl->m_iCurrentWaypoint = -1;
    return;
  }
  NPC_c* owner = ctl->m_pOwner;
  D3DXVECTOR4 p = ClampToWorld(owner, *owner->GetPosition());
  D3DXVECTOR4 w = ClampToWorld(owner, ctl->m_avRoute[ctl->m_iCurrentWaypoint]);
  p.y = 0.0f, w.y = 0.0f;
  const D3DXVECTOR4& r = ctl->m_vRememberedWaypoint;
  if (w.x != r.x || w.y != r.y || w.z != r.z) {
    ctl->m_vRememberedWaypoint = w;
    ctl->m_vApproachDirection = Sub(w, p);
  }
  // A critically damped step from p toward w.
  const float omega = 2.0f / kSmoothTime;
  const float x = omega * kSmoothStep;
  const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const D3DXVECTOR4 c = Sub(p, w);
  D3DXVECTOR4& v = ctl->m_vSteeringVelocity;
  const D3DXVECTOR4 t((v.x + omega * c.x) * kSmoothStep, (v.y + omega * c.y) * kSmoothStep,
                      (v.z + omega * c.z) * kSmoothStep, 0.0f);
  v = D3DXVECTOR4((v.x - omega * t.x) * k, (v.y - omega * t.y) * k, (v.z - omega * t.z) * k, 0.0f);
  const D3DXVECTOR4 point(w.x + (c.x + t.x) * k, w.y + (c.y + t.y) * k, w.z + (c.z + t.z) * k, 1.0f);

  const D3DXVECTOR4 toPoint = Sub(point, p);
  const float rate = RotationFastSpeed(owner);
  const float fullTurn = rate > 0.0f && std::isfinite(rate) ? 1.0f / rate : 0.0f;
  float speed = CurrentMoveSpeed(owner);
  if (!TurnCharacterTowards(owner, toPoint, fullTurn, kTurnKindMove)) {
    // On a sharp bend the character slows down to the speed its turn allows.
    D3DXVECTOR4 facing;
    owner->GetDirection(&facing);
    const D3DXVECTOR4 f = HorizontalUnit(facing), d = HorizontalUnit(toPoint);
    const float a = std::acos(std::clamp(f.x * d.x + f.z * d.z, -1.0f, 1.0f)) * 57.2957763671875f;
    if (a > 0.0f) speed = std::min(speed, rate * Length3(toPoint) * 360.0f / a);
  }
  if (!(speed > 0.0f)) speed = 0.0f;
  D3DXVECTOR4 facing;
  owner->GetDirection(&facing);
  const D3DXVECTOR4 f = HorizontalUnit(facing);
  owner->m_vMotion = D3DXVECTOR4(f.x * speed, 0.0f, f.z * speed, 0.0f);

  const D3DXVECTOR4 ahead = Sub(w, p);
  if (Length3(ahead) <= kWaypointPass || Dot3(ctl->m_vApproachDirection, ahead) < 0.0f)
    ++ctl->m_iCurrentWaypoint;
}

// The characters other than the owner whose bodies overlap the owner's body placed at the point.
int32_t OverlappingCharacters(NPC_c* owner, const D3DXVECTOR4& at, NPC_c** out, int32_t max) {
  SceneWorld_c* world = g_pSceneWorld;
  const SceneObjectClass_c* actors = g_SceneObjectClasses.FindClass("actor");
  if (!world || !actors || !world->GetTileIndex()) return 0;
  const float reach = CharacterBodyRadius(owner);
  SceneObject_c* found[32];
  const int32_t count =
      world->FindObjectsInSphere(BoundingSphere_t(at, reach + 4.0f), found, 32, actors->m_uMask);
  int32_t n = 0;
  for (int32_t i = 0; i < count && n < max; ++i) {
    NPC_c* other = dynamic_cast<NPC_c*>(found[i]);
    if (!other || other == owner || !other->IsLiving()) continue;
    const D3DXVECTOR4& o = *other->GetPosition();
    const float dx = o.x - at.x, dz = o.z - at.z;
    const float touch = reach + CharacterBodyRadius(other);
    if (dx * dx + dz * dz < touch * touch) out[n++] = other;
  }
  return n;
}

// The fixed order of two characters: by network id, so that runs repeat.
bool Before(NPC_c* a, NPC_c* b) { return a->m_uNetworkId < b->m_uNetworkId; }

D3DXVECTOR4 Heading(NPC_c* character) {
  D3DXVECTOR4 d;
  character->GetTargetDirection(&d);
  return HorizontalUnit(d);
}

// The moving owner bumped into another going the same way: the one that gives way side-steps.
bool GiveWayWhileMoving(MoveController_t* ctl) {
  NPC_c* owner = ctl->m_pOwner;
  const D3DXVECTOR4 heading = Heading(owner);
  const D3DXVECTOR4& at = *owner->GetPosition();
  const D3DXVECTOR4 ahead(at.x + heading.x * kPushAhead, at.y, at.z + heading.z * kPushAhead, 1.0f);
  NPC_c* others[8];
  const int32_t count = OverlappingCharacters(owner, ahead, others, 8);
  for (int32_t i = 0; i < count; ++i) {
    NPC_c* other = others[i];
    if (Dot3(heading, Heading(other)) <= kSameWay) continue;
    NPC_c* y = CharacterRightOfWay(owner, other);
    MoveController_t* yc = &y->m_MoveCtl;
    if (yc->Has(MOVECTL_IDLE) || yc->Has(MOVECTL_SIDE_STEP)) continue;
    NPC_c* past = y == owner ? other : owner;
    yc->m_vPendingGoal = yc->Has(MOVECTL_TRANSIT)         ? yc->m_vTransitGoal
                         : yc->Has(MOVECTL_REGION_CHANGE) ? yc->m_vFinalGoal
                                                          : yc->m_vGoal;
    const float angle = RandomChance(g_PathRand, 0.5f) ? kSideStepRadians : -kSideStepRadians;
    const D3DXVECTOR4 h = Heading(y);
    const float cs = std::cos(angle), sn = std::sin(angle), reach = ContactDistance(y, past);
    const D3DXVECTOR4 side((h.x * cs - h.z * sn) * reach, 0.0f, (h.x * sn + h.z * cs) * reach, 0.0f);
    const D3DXVECTOR4& yat = *y->GetPosition();
    if (MoveCtlGoTo(yc, D3DXVECTOR4(yat.x + side.x, yat.y, yat.z + side.z, 1.0f))) {
      yc->m_uFlags |= MOVECTL_SIDE_STEP;
    } else {
      MoveCtlGoTo(yc, yc->m_vPendingGoal);
      yc->m_uFlags &= ~MOVECTL_SIDE_STEP;
      yc->m_vPendingGoal = Zero();
    }
    if (y == owner) return true;
  }
  return false;
}

// The idle owner stands in the way of a moving character: the one of the lower priority number
// moves aside.
bool MoveAsideWhileIdle(MoveController_t* ctl) {
  NPC_c* owner = ctl->m_pOwner;
  NPC_c* others[8];
  const int32_t count = OverlappingCharacters(owner, *owner->GetPosition(), others, 8);
  for (int32_t i = 0; i < count; ++i) {
    NPC_c* other = others[i];
    if (!other->m_bMoving) continue;
    const int32_t po = ctl->m_iPriority, pt = other->m_MoveCtl.m_iPriority;
    NPC_c* m = po != pt ? (po < pt ? owner : other) : (Before(owner, other) ? owner : other);
    MoveController_t* mc = &m->m_MoveCtl;
    NPC_c* past = m == owner ? other : owner;
    if (mc->Has(MOVECTL_YIELDING) || !mc->Has(MOVECTL_IDLE) || !m->HasNoPush()) {
      if (m == owner) return true;
      continue;
    }
    const D3DXVECTOR4& mat = *m->GetPosition();
    const D3DXVECTOR4 a = HorizontalUnit(Sub(mat, *past->GetPosition()));
    D3DXVECTOR4 heading;
    m->GetTargetDirection(&heading);
    const float reach = ContactDistance(m, past);
    bool moved = false;
    D3DXVECTOR4 u;
    if (MoveAsideDirection(a, heading, &u))
      moved = MoveCtlGoTo(mc, D3DXVECTOR4(mat.x + u.x * reach, mat.y, mat.z + u.z * reach, 1.0f));
    if (!moved) {
      const float r = RandomLcgFloatRange(g_PathRand.State(), 0.0f, 6.2831855f);
      moved =
          MoveCtlGoTo(mc, D3DXVECTOR4(mat.x + std::cos(r) * reach, mat.y, mat.z + std::sin(r) * reach, 1.0f));
    }
    if (moved) mc->m_uFlags |= MOVECTL_YIELDING;
    if (m == owner) return true;
  }
  return false;
}
}  // namespace

void MoveCtlInit(MoveController_t* ctl, NPC_c* owner) {
  *ctl = MoveController_t();
  ctl->m_pOwner = owner;
  ctl->m_vGoal = *owner->GetPosition();
}

int32_t CharacterDefaultPathPriority(NPC_c* character) {
  if (character->m_MoveCtl.IsPartyMember()) return kMovePriorityParty;
  return (character->m_AnimCaps & NPC_ANIM_CAN_MOVE) ? kMovePriorityWalker : kMovePriorityStill;
}

void MoveCtlSetPartyMember(MoveController_t* ctl, bool member) {
  if (member) {
    ctl->m_uFlags |= MOVECTL_PARTY;
    ctl->m_iPriority = kMovePriorityParty;
  } else {
    ctl->m_uFlags &= ~MOVECTL_PARTY;
    ctl->m_iPriority =
        (ctl->m_pOwner->m_AnimCaps & NPC_ANIM_CAN_MOVE) ? kMovePriorityWalker : kMovePriorityStill;
  }
}

void MoveCtlRegister(MoveController_t* ctl) {
  NPC_c* owner = ctl->m_pOwner;
  MoveCtlSetPartyMember(ctl, dynamic_cast<Player_c*>(owner) && PartyIndexOf(owner) >= 0);
}

bool MoveCtlGoTo(MoveController_t* ctl, const D3DXVECTOR4& goal) {
  NPC_c* owner = ctl->m_pOwner;
  const D3DXVECTOR4& at = *owner->GetPosition();
  if (ctl->IsPartyMember()) {
    const float d = Length3(Sub(goal, at));
    const int32_t steps = std::isfinite(d) && d < 1.0e6f ? 3 * static_cast<int32_t>(d) : kOtherBudget;
    g_iGridSearchBudget = 4 * std::max(kPartyBudgetMinimum, steps);
  } else {
    g_iGridSearchBudget = kOtherBudget;
  }
  if (ctl->Has(MOVECTL_YIELDING) || ctl->Has(MOVECTL_SIDE_STEP)) return false;
  NavGridMarkCharacter(owner, 0);
  ctl->m_dStuckTime = 0.0;
  ctl->m_iRetryCount = 0;
  ctl->m_uFlags &= ~(MOVECTL_TRANSIT | MOVECTL_REGION_CHANGE | MOVECTL_IDLE);
  ctl->m_vPickOrigin = Zero();
  ScreenPickRay_t ray;
  if (ctl->IsPartyMember() && GetPickRay(&ray)) ctl->m_vPickOrigin = ray.m_Origin;
  const bool routed = MoveCtlRoute(ctl, ClampToWorld(owner, goal), true);
  if (routed && MoveDistance(*owner->GetPosition(), ctl->m_vGoal) > ctl->m_fArrivalDistance)
    owner->BeginMoving();
  return routed;
}

bool MoveCtlGoToObject(MoveController_t* ctl, SceneObject_c* object) {
  if (!object) return false;
  NPC_c* character = dynamic_cast<NPC_c*>(object);
  const uint8_t was = character ? SetCollisionDisabled(character, 1) : 0;
  const D3DXVECTOR4 at = ObjectPosition(object);
  const D3DXVECTOR4 goal(at.x + ctl->m_vFollowOffset.x, at.y + ctl->m_vFollowOffset.y,
                         at.z + ctl->m_vFollowOffset.z, 1.0f);
  const bool routed =
      MoveCtlGoTo(ctl, ctl->m_pFollowTarget == object ? goal : D3DXVECTOR4(at.x, at.y, at.z, 1.0f));
  if (character) SetCollisionDisabled(character, was);
  return routed;
}

bool MoveCtlGoAway(MoveController_t* ctl, const D3DXVECTOR4& point, float distance) {
  const D3DXVECTOR4& at = *ctl->m_pOwner->GetPosition();
  const D3DXVECTOR4 u = HorizontalUnit(Sub(at, point));
  return MoveCtlGoTo(ctl, D3DXVECTOR4(at.x + u.x * distance, at.y, at.z + u.z * distance, 1.0f));
}

void MoveCtlFollow(MoveController_t* ctl, SceneObject_c* target, float distance, const D3DXVECTOR4& offset) {
  Hold(&ctl->m_pFollowTarget, target);
  ctl->m_fFollowDistance = distance;
  ctl->m_vFollowOffset = offset;
  if (!target) return;
  const D3DXVECTOR4 at = ObjectPosition(target);
  const D3DXVECTOR4 p =
      GroundPoint(ctl, D3DXVECTOR4(at.x + offset.x, at.y + offset.y, at.z + offset.z, 1.0f));
  if (MoveDistance(*ctl->m_pOwner->GetPosition(), p) > distance)
    ctl->m_vFollowLastPosition = D3DXVECTOR4(at.x + kFollowFar, at.y + kFollowFar, at.z + kFollowFar, 1.0f);
  else
    ctl->m_vFollowLastPosition = p;
}

void MoveCtlStop(MoveController_t* ctl) {
  ctl->m_dStuckTime = 0.0;
  ctl->m_iRetryCount = 0;
  ctl->m_uFlags &= ~(MOVECTL_TRANSIT | MOVECTL_REGION_CHANGE | MOVECTL_YIELDING | MOVECTL_SIDE_STEP);
  ctl->m_uFlags |= MOVECTL_IDLE;
  ctl->m_vLastPosition = ctl->m_vTransitGoal = ctl->m_vFinalGoal = ctl->m_vPendingGoal = Zero();
  ctl->m_vLastGoodGoal = ctl->m_vSteeringVelocity = Zero();
  SceneObject_c* building = ctl->m_pBuilding;
  ctl->m_pBuilding = nullptr;
  if (building) building->Release();
  Hold(&ctl->m_pFollowTarget, nullptr);
  StopOwner(ctl);
  ctl->m_vGoal = *ctl->m_pOwner->GetPosition();
  ctl->m_iCurrentWaypoint = -1;
}

void MoveCtlRelease(MoveController_t* ctl) {
  if (!ctl->m_pOwner) return;
  MoveCtlStop(ctl);
}

void MoveCtlUpdate(MoveController_t* ctl, double dt) {
  if (ctl->m_bPaused) return;
  dt = dt > 0.0 ? std::min(dt, kMaxStep) : 0.0;
  if (ctl->Has(MOVECTL_IDLE)) {
    Halt(ctl);
    return;
  }
  NPC_c* owner = ctl->m_pOwner;
  const D3DXVECTOR4 at = *owner->GetPosition();
  const float d = MoveDistance(at, ctl->m_vGoal);
  if (owner->m_iTurnPriority == 0) {
    if (Length3(Sub(at, ctl->m_vLastPosition)) < kStuckMotion * dt) ctl->m_dStuckTime += dt;
  } else {
    ctl->m_dStuckTime = 0.0;
  }
  ctl->m_vLastPosition = at;
  if (ctl->m_dStuckTime > kStuckTime) {
    Halt(ctl);
    return;
  }
  if (d >= ctl->m_fArrivalDistance && ctl->m_iCurrentWaypoint >= 0) {
    FollowRoute(ctl);
    return;
  }
  if (ctl->Has(MOVECTL_TRANSIT)) {
    ctl->m_uFlags &= ~MOVECTL_TRANSIT;
    ctl->m_vGoal = ctl->m_vTransitGoal;
    if (!MoveCtlRoute(ctl, ctl->m_vTransitGoal, false) && ctl->m_bEntering) RetryEntry(ctl, at);
    return;
  }
  if (ctl->Has(MOVECTL_REGION_CHANGE)) {
    ctl->m_uFlags &= ~MOVECTL_REGION_CHANGE;
    ctl->m_vGoal = ctl->m_vFinalGoal;
    MoveCtlRoute(ctl, ctl->m_vFinalGoal, false);
    return;
  }
  Halt(ctl);
}

void MoveCtlReplan(MoveController_t* ctl) {
  NPC_c* owner = ctl->m_pOwner;
  if (owner->m_bMoving) {
    if (GiveWayWhileMoving(ctl)) return;
  } else if (MoveAsideWhileIdle(ctl)) {
    return;
  }
  SceneObject_c* target = ctl->m_pFollowTarget;
  if (!target || ctl->Has(MOVECTL_YIELDING)) return;
  const D3DXVECTOR4 at = ObjectPosition(target);
  const D3DXVECTOR4& o = ctl->m_vFollowOffset;
  const D3DXVECTOR4 p = GroundPoint(ctl, D3DXVECTOR4(at.x + o.x, at.y + o.y, at.z + o.z, 1.0f));
  const float d = MoveDistance(*owner->GetPosition(), p);
  if (d <= ctl->m_fFollowDistance || !(Length3(Sub(p, ctl->m_vFollowLastPosition)) > kFollowReplan * d))
    return;
  ctl->m_vFollowLastPosition = p;
  if (o.x == 0.0f && o.y == 0.0f && o.z == 0.0f)
    MoveCtlGoToObject(ctl, target);
  else
    MoveCtlGoTo(ctl, p);
}

bool MoveAsideDirection(const D3DXVECTOR4& away, const D3DXVECTOR4& heading, D3DXVECTOR4* out) {
  const D3DXVECTOR4 sum(2.0f * away.x + heading.x, 0.0f, 2.0f * away.z + heading.z, 0.0f);
  // A sum of (almost) nothing has no direction: the caller takes a random one instead.
  if (!(sum.x * sum.x + sum.z * sum.z > 0.0001f)) return false;
  *out = HorizontalUnit(sum);
  return true;
}

NPC_c* CharacterRightOfWay(NPC_c* a, NPC_c* b) {
  const int32_t pa = a->m_MoveCtl.m_iPriority, pb = b->m_MoveCtl.m_iPriority;
  if (pa != pb) return pa < pb ? a : b;
  const float sa = CurrentMoveSpeed(a), sb = CurrentMoveSpeed(b);
  if (std::fabs(sa - sb) >= 0.01f) return sa < sb ? a : b;
  return Before(a, b) ? a : b;
}

bool CharacterAreaFree(NPC_c* character, const D3DXVECTOR4& point) {
  Pers_c* pers = character->GetPers();
  const float width = pers ? pers->GetPhysic()->m_fBodyWidth : 1.0f;
  int32_t x, y;
  if (!NavGridWorldToCell(point.x, point.z, &x, &y)) return false;
  return GridAreaFree(x, y, width * kNavCellsPerLandCell);
}

bool BoxAreaFree(const D3DXVECTOR4& min, const D3DXVECTOR4& max) {
  int32_t x, y;
  if (!NavGridWorldToCell((min.x + max.x) * 0.5f, (min.z + max.z) * 0.5f, &x, &y)) return false;
  const float side = std::max(max.x - min.x, max.z - min.z);
  return GridAreaFree(x, y, side * kNavCellsPerLandCell);
}
