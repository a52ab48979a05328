// BehaviorFollowing.cpp -- following and approaching another character, and the words that make
// those behaviours.
#include "ai/BehaviorFollowing.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "ai/Behavior.h"
#include "ai/BehaviorCasting.h"
#include "ai/BehaviorMoves.h"
#include "ai/BehaviorWords.h"
#include "characters/ApproachOrders.h"
#include "characters/MoveController.h"
#include "characters/MoveTargets.h"
#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "core/Report.h"
#include "core/Serialize.h"

namespace ai {
namespace {
// A follow widens the controller's arrival distance to its near distance plus reach, and the
// setting stays in the owner's controller afterwards. Every way out of a follow puts this value
// back, so that the next walk does not inherit the wide one.
constexpr float kArrivalAtRest = kMoveArrivalDistance;
// Set when a teleport is requested and counted down by the time step in Tick; until it reaches 0
// there is no further teleport and Stop answers false.
constexpr double kTeleportCooldown = 5.0;
// The approaches ask for a band from distance - 0.1 to distance, so this floor keeps the inner
// edge at 0.4 or more. A script that gives no distance passes 0 and ends up with 0.5.
constexpr float kMinimumApproach = 0.5f;
// A quarter turn in radians, for the left and right outflank points.
constexpr float kHalfPi = 1.5707964f;

// Changes to m_pFixedTarget go through this, so that the reference held follows the pointer;
// passing null lets the target go.
constexpr auto Hold = HoldCharacter;

// The controller stopped and the approach's target and offset forgotten.
void StopApproach(NPC_c* owner) {
  // Callers hand over BehaviorOwner's result unchecked, so a missing owner has to be harmless
  // here.
  if (!owner) return;
  MoveCtlStop(&owner->m_MoveCtl);
  owner->m_pApproachTarget = nullptr;
  owner->m_vApproachA = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
}

// Ignores a null owner, which OnBrainPushed relies on because it does not check for one.
void SetArrival(NPC_c* owner, float distance) {
  if (owner) owner->m_MoveCtl.m_fArrivalDistance = distance;
}

// Subtracts w as well, so two points with the same w give a direction whose w is 0.
D3DXVECTOR4 Sub(const D3DXVECTOR4& a, const D3DXVECTOR4& b) {
  return D3DXVECTOR4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}
}  // namespace

float FollowWeight(NPC_c* owner, NPC_c* target, float nearDistance, float farDistance, float reach) {
  if (!owner || !target) return 0.0f;
  // The reach comes off first, so the band is compared with what remains of the distance. With
  // near 2, far 4, reach 1 and the characters 4.5 apart, d is 3.5 and the middle 3, which gives (3
  // - 2) * 0.5 = 0.5.
  const float d = Distance3(*target->GetPosition(), *owner->GetPosition()) - reach;
  if (d < nearDistance || d > farDistance) return 1.0f;
  // A product, so the weight is 0 in the middle of the band and grows towards its edges.
  const float middle = (nearDistance + farDistance) * 0.5f;
  return (middle - nearDistance) * std::fabs(d - middle);
}

BehaviorFollowCharacter_c::BehaviorFollowCharacter_c(float nearDistance, float farDistance, double delay,
                                                     bool addReach)
    : Behavior_c("FollowCharacter"),
      m_fNear(nearDistance),
      m_fFar(farDistance),
      m_dDelay(delay),
      m_bAddReach(addReach) {}

// m_pFixedTarget is left out of the list on purpose: its default makes it null, so Hold below
// starts from an empty slot and takes a reference for the copy. Copying the pointer itself would
// leave two owners sharing one reference.
BehaviorFollowCharacter_c::BehaviorFollowCharacter_c(const BehaviorFollowCharacter_c& other)
    : Behavior_c(other),
      m_fNear(other.m_fNear),
      m_fFar(other.m_fFar),
      m_dDelay(other.m_dDelay),
      m_dDelayLeft(other.m_dDelayLeft),
      m_fReach(other.m_fReach),
      m_bAddReach(other.m_bAddReach) {
  Hold(m_pFixedTarget, other.m_pFixedTarget);
}

BehaviorFollowCharacter_c::~BehaviorFollowCharacter_c() { Hold(m_pFixedTarget, nullptr); }

// A target fixed by SetFollowCharacter or read from a stream wins over the selected one. Start,
// Update and GetWeight all ask here, so they agree on who is followed.
NPC_c* BehaviorFollowCharacter_c::Followed(AIContext* context) const {
  return m_pFixedTarget ? m_pFixedTarget : SelectedCharacter(context);
}

// Gives the controller both limits with the reach added, matching FollowWeight, which takes it off
// the distance: near 2, far 5 and reach 1 make an arrival distance of 3 and a follow distance of
// 6. Does nothing if either character is missing.
void BehaviorFollowCharacter_c::FollowNow(NPC_c* owner, NPC_c* target) {
  if (!owner || !target) return;
  SetArrival(owner, m_fNear + m_fReach);
  MoveCtlFollow(&owner->m_MoveCtl, target, m_fFar + m_fReach, D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f));
}

bool BehaviorFollowCharacter_c::Serialize(Serializeable_c* stream) {
  if (!Behavior_c::Serialize(stream)) return false;
  // The same variable serves both directions: it is filled with the present target's id for
  // writing, and replaced by the transfer when reading.
  int32_t id = m_pFixedTarget ? static_cast<int32_t>(m_pFixedTarget->GetNetworkId()) : -1;
  if (!stream->TransferValue(id)) return false;
  // Only a read changes the target. Hold then drops the reference to the former target and takes
  // one to the character found.
  if (stream->IsReading() && id != -1)
    Hold(m_pFixedTarget, static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, static_cast<uint32_t>(id))));
  return !stream->HasError();
}

// Only the arrival distance is restored here; the controller is not stopped. FollowNow sets the
// wide distance again when it next gives its order.
void BehaviorFollowCharacter_c::OnBrainPushed(AIContext* context, const CharacterBrainNotice_t&) {
  SetArrival(BehaviorOwner(context), kArrivalAtRest);
}

// Lets go of the fixed target when that very object leaves, so no pointer to it stays behind.
// Followed falls back to the selected character from then on.
void BehaviorFollowCharacter_c::OnObjectRemoved(SceneObject_c* object) {
  Behavior_c::OnObjectRemoved(object);
  if (object && object == m_pFixedTarget) Hold(m_pFixedTarget, nullptr);
}

// The new target is stored before the restart, because Start finds it through Followed. A null
// character removes the fixed target and hands the choice back to the selected one.
bool BehaviorFollowCharacter_c::SetFollowCharacter(AIContext* context, NPC_c* character) {
  Hold(m_pFixedTarget, character);
  if (m_bAddReach && character) m_fReach = AttackReach(-1, -1, BehaviorOwner(context), character);
  // The controller keeps following the former target until it gets a new order, so a running
  // follow is restarted, and its delay with it. Start's answer is not used: if nobody is left to
  // follow, the next Update finishes the behaviour.
  if (m_bRunning) {
    Stop(context);
    Start(context);
  }
  return true;
}

// Fails without a target or an owner. The reach is measured here rather than on each update, so it
// stays the same for the whole run unless SetFollowCharacter changes it.
bool BehaviorFollowCharacter_c::Start(AIContext* context) {
  NPC_c* target = Followed(context);
  NPC_c* owner = BehaviorOwner(context);
  if (!target || !owner) return false;
  if (m_bAddReach) m_fReach = AttackReach(-1, -1, owner, target);
  m_dDelayLeft = m_dDelay;
  // With no delay the order goes out at once; otherwise Update gives it when the countdown runs
  // out.
  if (m_dDelay == 0.0) FollowNow(owner, target);
  return true;
}

// Always agrees to stop. Besides halting the walk it undoes the arrival distance that FollowNow
// widened.
bool BehaviorFollowCharacter_c::Stop(AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  if (!owner) return true;
  SetArrival(owner, kArrivalAtRest);
  MoveCtlStop(&owner->m_MoveCtl);
  return true;
}

bool BehaviorFollowCharacter_c::Update(double dt, AIContext* context) {
  NPC_c* target = Followed(context);
  // Losing the target is the only thing that finishes this behaviour; being close enough does not.
  if (!target) return true;
  // The countdown gives its order once, on the update that takes it below 0, and then stays
  // negative so that this test fails. A delay of 0.5 with steps of 0.2 goes 0.3, 0.1, -0.1, so the
  // follow begins on the third update. From there the controller does the walking.
  if (m_dDelay > 0.0 && m_dDelayLeft >= 0.0) {
    m_dDelayLeft -= dt;
    if (m_dDelayLeft < 0.0) FollowNow(BehaviorOwner(context), target);
  }
  return false;
}

float BehaviorFollowCharacter_c::GetWeight(AIContext* context) {
  return FollowWeight(BehaviorOwner(context), Followed(context), m_fNear, m_fFar, m_fReach);
}

BehaviorFollowCharacterWithTeleport_c::BehaviorFollowCharacterWithTeleport_c(
    float nearDistance, float farDistance, float teleportDistance, bool addReach, float teleportOffset)
    : Behavior_c("FollowWithTeleport"),
      m_fNear(nearDistance),
      m_fFar(farDistance),
      m_fTeleportDistance(teleportDistance),
      m_bAddReach(addReach),
      m_fTeleportOffset(teleportOffset) {}

// Stops the current walk before ordering the follow, so it can also renew one that is already
// running. Neither pointer is checked here; Start and Update do that before calling.
void BehaviorFollowCharacterWithTeleport_c::Follow(NPC_c* owner, NPC_c* target) {
  SetArrival(owner, m_fNear + m_fReach);
  MoveCtlStop(&owner->m_MoveCtl);
  MoveCtlFollow(&owner->m_MoveCtl, target, m_fFar + m_fReach, D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f));
}

bool BehaviorFollowCharacterWithTeleport_c::LeaderSpot(NPC_c* owner, NPC_c* target, D3DXVECTOR4* out) const {
  // An offset of 0 stands for "as near as a normal follow gets". With an offset of 19, a follower
  // at x 0 and a target at x 40 on the same line, the spot is at x 21, on the follower's side.
  const float k = m_fTeleportOffset != 0.0f ? m_fTeleportOffset : m_fNear + m_fReach;
  const D3DXVECTOR4& there = *target->GetPosition();
  const D3DXVECTOR4 u = UnitOrX(Sub(there, *owner->GetPosition()));
  return FindFreeSpot(owner, there.x - k * u.x, there.z - k * u.z, 0.0f, out);
}

void BehaviorFollowCharacterWithTeleport_c::TeleportToLeader(NPC_c* owner, NPC_c* target) {
  D3DXVECTOR4 q;
  // The spot is looked for before anything is changed. Without one the walk goes on and the
  // cooldown stays 0, so the next Update may try again if the target is still too far away.
  if (!LeaderSpot(owner, target, &q)) return;
  SetArrival(owner, kArrivalAtRest);
  MoveCtlStop(&owner->m_MoveCtl);
  const D3DXVECTOR4& at = *owner->GetPosition();
  // The cast starts one unit above the owner's position and ends at the spot found.
  RequestTeleportNow(owner, D3DXVECTOR4(at.x, at.y + 1.0f, at.z, 1.0f), D3DXVECTOR4(q.x, q.y, q.z, 1.0f));
  m_dCooldown = kTeleportCooldown;
}

// Makes the next Update skip the teleport test and order the follow afresh. Clearing the cooldown
// also lets Stop succeed straight away.
void BehaviorFollowCharacterWithTeleport_c::OnMotionEventA(AIContext*, const CharacterBrainNotice_t&) {
  m_bRefollow = true;
  m_dCooldown = 0.0;
}

void BehaviorFollowCharacterWithTeleport_c::OnBrainPushed(AIContext* context, const CharacterBrainNotice_t&) {
  SetArrival(BehaviorOwner(context), kArrivalAtRest);
}

bool BehaviorFollowCharacterWithTeleport_c::Start(AIContext* context) {
  NPC_c* target = SelectedCharacter(context);
  NPC_c* owner = BehaviorOwner(context);
  if (!target || !owner) return false;
  if (m_bAddReach) m_fReach = AttackReach(-1, -1, owner, target);
  // A clone or an earlier run can leave these set; cleared, the new run may teleport from its
  // first update.
  m_bRefollow = false;
  m_dCooldown = 0.0;
  Follow(owner, target);
  return true;
}

bool BehaviorFollowCharacterWithTeleport_c::Stop(AIContext* context) {
  if (NPC_c* owner = BehaviorOwner(context)) {
    SetArrival(owner, kArrivalAtRest);
    MoveCtlStop(&owner->m_MoveCtl);
  }
  // The walk is halted and the arrival distance restored even when the answer is false.
  return m_dCooldown == 0.0;
}

bool BehaviorFollowCharacterWithTeleport_c::Update(double, AIContext* context) {
  NPC_c* target = SelectedCharacter(context);
  NPC_c* owner = BehaviorOwner(context);
  if (!target || !owner) return true;
  // A pending refollow comes first, so a motion event leads to a walking order and not to another
  // teleport in the same update.
  if (!m_bRefollow) {
    const float d = Distance3(*target->GetPosition(), *owner->GetPosition());
    // The comparison with exactly 0 works because Tick clamps the cooldown there. The distance is
    // the full one between the characters, without the reach taken off.
    if (d > m_fTeleportDistance && m_dCooldown == 0.0 && IsNotStunned(owner)) {
      TeleportToLeader(owner, target);
      return false;
    }
  }
  // An idle controller is no longer following, so the order is renewed. This also picks up the
  // walk after a teleport, which had stopped the controller.
  if (m_bRefollow || MoveIdle(owner)) {
    m_bRefollow = false;
    Follow(owner, target);
  }
  return false;
}

void BehaviorFollowCharacterWithTeleport_c::Tick(double dt, AIContext*) {
  // The clamp matters: 0.05 less a step of 0.1 would be -0.05, which never equals 0, and both Stop
  // and the teleport test wait for exactly 0.
  if (m_dCooldown > 0.0) m_dCooldown = std::max(0.0, m_dCooldown - dt);
}

float BehaviorFollowCharacterWithTeleport_c::GetWeight(AIContext* context) {
  return FollowWeight(BehaviorOwner(context), SelectedCharacter(context), m_fNear, m_fFar, m_fReach);
}

BehaviorGotoCharacterStraight_c::BehaviorGotoCharacterStraight_c(float distance)
    : Behavior_c("GotoCharacterStraight"), m_fDistance(std::max(distance, kMinimumApproach)) {}

// Only checks that there is someone to approach; the walking is ordered from Update.
bool BehaviorGotoCharacterStraight_c::Start(AIContext* context) {
  return SelectedOrNearestEnemy(context) != nullptr;
}

bool BehaviorGotoCharacterStraight_c::Stop(AIContext* context) {
  StopApproach(BehaviorOwner(context));
  return true;
}

// Looks the target up again each time, so the approach goes to whoever is selected or nearest now.
// Finishes when the approach reports arrival or no target is left.
bool BehaviorGotoCharacterStraight_c::Update(double, AIContext* context) {
  NPC_c* target = SelectedOrNearestEnemy(context);
  if (!target) return true;
  return ApproachForAttack(BehaviorOwner(context), target, D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f),
                           m_fDistance - 0.1f, m_fDistance);
}

void BehaviorGotoCharacterStraight_c::SelectDefaultTarget(AIContext* context) {
  SelectTargetsByDefault(context);
}

BehaviorGotoCharacterOutflank_c::BehaviorGotoCharacterOutflank_c(int32_t kind, float distance)
    : Behavior_c("GotoCharacterOutflank"),
      m_iOutflankKind(kind),
      m_fDistance(std::max(distance, kMinimumApproach)) {}

// Works out the offset from the target once, and Update reuses it for the whole run. The sides are
// taken from the line between owner and target at this moment, not from where the target faces.
bool BehaviorGotoCharacterOutflank_c::Start(AIContext* context) {
  NPC_c* target = SelectedOrNearestEnemy(context);
  NPC_c* owner = BehaviorOwner(context);
  if (!target || !owner) return false;
  const D3DXVECTOR4 v = Sub(*target->GetPosition(), *owner->GetPosition());
  // Points from the owner through the target and beyond. With the owner at x 0, the target at x 10
  // and a distance of 2, the offset is 2 along x and the goal is x 12.
  const D3DXVECTOR4 behind = UnitOrX(v) * m_fDistance;
  m_vOffset = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  switch (m_iOutflankKind) {
    case OUTFLANK_BEHIND:
      m_vOffset = behind;
      break;
    case OUTFLANK_LEFT:
      m_vOffset = TurnAboutY(behind, kHalfPi);
      break;
    case OUTFLANK_RIGHT:
      m_vOffset = TurnAboutY(behind, -kHalfPi);
      break;
    case OUTFLANK_RANDOM:
      m_vOffset = RandomHorizontalDirection() * m_fDistance;
      break;
    // An unknown kind leaves the offset at zero, so the behaviour still starts and walks straight
    // up to the target.
    default:
      Warning("Behavior GotoCharacterOutflank: invalid outflank type");
      break;
  }
  m_vOffset.w = 0.0f;
  return true;
}

bool BehaviorGotoCharacterOutflank_c::Stop(AIContext* context) {
  StopApproach(BehaviorOwner(context));
  // Update drops the weight to 0 when it finishes; without this the behaviour would stay at 0 for
  // its next turn.
  m_fCurrentWeight = 1.0f;
  return true;
}

bool BehaviorGotoCharacterOutflank_c::Update(double, AIContext* context) {
  NPC_c* target = SelectedOrNearestEnemy(context);
  // A vanished target ends the behaviour in the same way as arriving does: the weight goes to 0
  // and Update answers true.
  if (target &&
      !ApproachForAttack(BehaviorOwner(context), target, m_vOffset, m_fDistance - 0.1f, m_fDistance))
    return false;
  m_fCurrentWeight = 0.0f;
  return true;
}

void BehaviorGotoCharacterOutflank_c::SelectDefaultTarget(AIContext* context) {
  SelectTargetsByDefault(context);
}

BehaviorRunAroundCharacter_c::BehaviorRunAroundCharacter_c(float distance)
    : Behavior_c("RunAroundCharacter"), m_fDistance(std::max(distance, kMinimumApproach)) {}

bool BehaviorRunAroundCharacter_c::Start(AIContext* context) {
  if (!SelectedOrNearestEnemy(context)) return false;
  // The random direction is drawn once per run. Drawing it in Update would move the goal at every
  // step.
  m_vOffset = RandomHorizontalDirection() * m_fDistance;
  m_vOffset.w = 0.0f;
  return true;
}

bool BehaviorRunAroundCharacter_c::Stop(AIContext* context) {
  StandStill(BehaviorOwner(context));
  m_fCurrentWeight = 1.0f;
  return true;
}

bool BehaviorRunAroundCharacter_c::Update(double, AIContext* context) {
  NPC_c* target = SelectedOrNearestEnemy(context);
  NPC_c* owner = BehaviorOwner(context);
  // Without a target or an owner the weight falls to 0 and stays there until Stop restores it.
  if (!target || !owner) {
    m_fCurrentWeight = 0.0f;
    return true;
  }
  // The fixed offset is added to the target's present position, so the goal moves along with the
  // target.
  const D3DXVECTOR4& there = *target->GetPosition();
  return GoToPosition(owner,
                      D3DXVECTOR4(there.x + m_vOffset.x, there.y + m_vOffset.y, there.z + m_vOffset.z, 1.0f));
}

void BehaviorRunAroundCharacter_c::SelectDefaultTarget(AIContext* context) {
  SelectTargetsByDefault(context);
}

// Unlike the approaches to an enemy there is no minimum of 0.5, so the inner edge is clamped
// instead: a distance of 3 gives 2.9, and 0.05 gives 0.
BehaviorRunToParent_c::BehaviorRunToParent_c(float distance)
    : Behavior_c("RunToParent"), m_fDistance(distance), m_fNear(std::max(0.0f, distance - 0.1f)) {}

bool BehaviorRunToParent_c::Start(AIContext* context) { return ContextParent(context) != nullptr; }

bool BehaviorRunToParent_c::Stop(AIContext* context) {
  StopApproach(BehaviorOwner(context));
  return true;
}

// Asks for the summoner on each update and finishes at once when there is none any more.
bool BehaviorRunToParent_c::Update(double, AIContext* context) {
  NPC_c* parent = ContextParent(context);
  if (!parent) return true;
  return ApproachForAttack(BehaviorOwner(context), parent, D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f), m_fNear,
                           m_fDistance);
}

void BehaviorRunToParent_c::SelectDefaultTarget(AIContext* context) { SelectParentByDefault(context); }
}  // namespace ai

namespace {
using namespace ai::words;

// Takes near, far [, delay [, walk [, addReach]]]. Bad arguments are refused before anything is
// created, and each optional one is tested only if the count says it is there.
int BehaviorFollowCharacter(lua_State* state) {
  const int count = Count(state);
  ai::DefinitionState_t* definition = Open(state);
  if (!definition || count < 2 || count > 5 || !IsFinite(state, 1) || !IsFinite(state, 2) ||
      (count >= 3 && !IsFinite(state, 3)) || (count >= 4 && !IsBoolean(state, 4)) ||
      (count == 5 && !IsBoolean(state, 5)))
    return Fail(state, "Behavior_FollowCharacter error");
  const double delay = count >= 3 ? Number(state, 3) : 0.5;
  auto* behavior = new ai::BehaviorFollowCharacter_c(Number(state, 1), Number(state, 2), delay,
                                                     count == 5 && Flag(state, 5));
  Define(definition, behavior, count >= 4 && Flag(state, 4) ? 1 : 0);
  return Answer(state, true);
}

// near, far [, teleportDistance [, addReach [, teleportOffset [, walk]]]].
int BehaviorFollowCharacterWithTeleport(lua_State* state) {
  const int count = Count(state);
  ai::DefinitionState_t* definition = Open(state);
  if (!definition || count < 2 || count > 6 || !IsFinite(state, 1) || !IsFinite(state, 2) ||
      (count >= 3 && !IsFinite(state, 3)) || (count >= 4 && !IsBoolean(state, 4)) ||
      (count >= 5 && !IsFinite(state, 5)) || (count == 6 && !IsBoolean(state, 6)))
    return Fail(state, "Behavior_FollowCharacterWithTeleport error");
  const float teleportDistance = count >= 3 ? Number(state, 3) : 38.0f;
  const bool addReach = count >= 4 && Flag(state, 4);
  // The default puts the follower half the teleport distance short of the target, 19 for the
  // default of 38. An explicit 0 is different: LeaderSpot then uses the near distance and reach.
  const float offset = count >= 5 ? Number(state, 5) : teleportDistance * 0.5f;
  Define(definition,
         new ai::BehaviorFollowCharacterWithTeleport_c(Number(state, 1), Number(state, 2), teleportDistance,
                                                       addReach, offset),
         count == 6 && Flag(state, 6) ? 1 : 0);
  return Answer(state, true);
}

// Takes [distance [, walk]]. Only a missing definition is refused; wrong arguments are reported
// and the behaviour is still defined, with distance 0, which the constructor raises to 0.5, and
// without walking.
int BehaviorGotoCharacterStraight(lua_State* state) {
  const int count = Count(state);
  ai::DefinitionState_t* definition = Open(state);
  if (!definition) return Fail(state, "Behavior_GotoCharacterStraight: error");
  float distance = 0.0f;
  bool walk = false;
  if (count > 2 || (count >= 1 && !IsFinite(state, 1)) || (count == 2 && !IsBoolean(state, 2))) {
    Report(state, "Behavior_GotoCharacterStraight: invalid params");
  } else {
    distance = count >= 1 ? Number(state, 1) : 0.0f;
    walk = count == 2 && Flag(state, 2);
  }
  Define(definition, new ai::BehaviorGotoCharacterStraight_c(distance), walk ? 1 : 0);
  return Answer(state, true);
}

int BehaviorGotoCharacterOutflank(lua_State* state) {
  const int count = Count(state);
  ai::DefinitionState_t* definition = Open(state);
  if (!definition) return Fail(state, "Behavior_GotoCharacterOutflank: error");
  int32_t kind = ai::OUTFLANK_BEHIND;
  float distance = 0.0f;
  bool walk = false;
  // Takes [kind [, distance [, walk]]]. One wrong argument discards the whole list, so the
  // defaults apply to all three.
  if (count > 3 || (count >= 1 && !IsString(state, 1)) || (count >= 2 && !IsFinite(state, 2)) ||
      (count == 3 && !IsBoolean(state, 3))) {
    Report(state, "Behavior_GotoCharacterOutflank: invalid params");
  } else {
    if (count >= 1) {
      // The buffer starts zeroed and the copy leaves out its last byte, so the text is always
      // terminated. Lowering the case lets "Left" match "left".
      char text[32] = {};
      std::strncpy(text, lua_tostring(state, 1), sizeof text - 1);
      for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // The index found is used directly as the outflank kind, so the order must stay that of
      // BehaviorOutflank_t.
      static const char* const kKinds[] = {"behind", "left", "right", "random"};
      int32_t found = -1;
      for (int32_t i = 0; i < 4; ++i)
        if (std::strcmp(text, kKinds[i]) == 0) found = i;
      // An unknown word is reported and the kind stays "behind"; the distance and walk arguments
      // still count.
      if (found < 0 || std::strlen(lua_tostring(state, 1)) >= sizeof text)
        Report(state, "Behavior_GotoCharacterOutflank: invalid 1-st param");
      else
        kind = found;
    }
    distance = count >= 2 ? Number(state, 2) : 0.0f;
    walk = count == 3 && Flag(state, 3);
  }
  Define(definition, new ai::BehaviorGotoCharacterOutflank_c(kind, distance), walk ? 1 : 0);
  return Answer(state, true);
}

int BehaviorRunAroundCharacter(lua_State* state) {
  const int count = Count(state);
  ai::DefinitionState_t* definition = Open(state);
  if (!definition) return Fail(state, "Behavior_RunAroundCharacter: error");
  bool walk = false;
  // Takes distance [, walk]. A wrong list is reported but still defines the behaviour, always
  // without walking.
  if (count < 1 || count > 2 || !IsFinite(state, 1) || (count == 2 && !IsBoolean(state, 2)))
    Report(state, "Behavior_RunAroundCharacter: invalid params");
  else
    walk = count == 2 && Flag(state, 2);
  // A wrong list still reads the first argument as a number (0 when it is none).
  const float distance = count >= 1 && IsFinite(state, 1) ? Number(state, 1) : 0.0f;
  Define(definition, new ai::BehaviorRunAroundCharacter_c(distance), walk ? 1 : 0);
  return Answer(state, true);
}

// Takes distance [, walk] and, unlike the enemy approaches, refuses a wrong list without defining
// anything.
int BehaviorRunToParent(lua_State* state) {
  const int count = Count(state);
  ai::DefinitionState_t* definition = Open(state);
  if (!definition || count < 1 || count > 2 || !IsFinite(state, 1) || (count == 2 && !IsBoolean(state, 2)))
    return Fail(state, "Behavior_RunToParent error");
  Define(definition, new ai::BehaviorRunToParent_c(Number(state, 1)), count == 2 && Flag(state, 2) ? 1 : 0);
  return Answer(state, true);
}
}  // namespace

// Pairs each script name with its function. New words go before the null entry, which marks the
// end.
const luaL_Reg g_BehaviorFollowingWords[] = {
    {"FollowCharacter", BehaviorFollowCharacter},
    {"FollowCharacterWithTeleport", BehaviorFollowCharacterWithTeleport},
    {"GotoCharacterStraight", BehaviorGotoCharacterStraight},
    {"GotoCharacterOutflank", BehaviorGotoCharacterOutflank},
    {"RunAroundCharacter", BehaviorRunAroundCharacter},
    {"RunToParent", BehaviorRunToParent},
    {nullptr, nullptr},
};
