// BehaviorTeleport.cpp -- the teleport behaviours and the words that make them.
#include "ai/BehaviorTeleport.h"

#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselBuildingInfo.h"
#include "ai/Behavior.h"
#include "ai/BehaviorMoves.h"
#include "ai/BehaviorWords.h"
#include "characters/NPC.h"
#include "characters/SenseCache.h"
#include "core/NamedRandomGenerators.h"

namespace ai {
namespace {
// How far FindFreeSpot may spread around the point beside or behind an enemy; the random spot near
// a character passes the smaller kCharacterSpread instead.
constexpr float kNearSpread = 1.5f;
constexpr float kCharacterSpread = 0.1f;
constexpr double kTurnSeconds = 0.3;
}  // namespace

SceneObject_c* CharacterGroundObject(NPC_c* character) {
  if (!character) return nullptr;
  const D3DXVECTOR4& at = *character->GetPosition();
  SceneObject_c* hit = nullptr;
  // Tries a move one unit straight down just to learn what it hits; hit starts as null, so null
  // comes back when the move reports nothing.
  character->MoveWithCollision(D3DXVECTOR4(at.x, at.y - 1.0f, at.z, 1.0f), nullptr, &hit);
  return hit;
}

// The owner stands in as its own reference. Update finishes on a null reference, so even the node
// teleport, whose Destination ignores the argument, needs one here.
NPC_c* BehaviorTeleport_c::Reference(AIContext* context) const { return BehaviorOwner(context); }

// The turn is worked out from the arrival point in the notice's record when there is one,
// otherwise from the owner's current position. Height is left out: arriving at (2, 0, 3) with the
// other at (5, 7, 7) gives the direction (3, 0, 4).
void BehaviorTeleport_c::OnTeleported(AIContext* context, const CharacterBrainNotice_t& notice) {
  NPC_c* owner = BehaviorOwner(context);
  NPC_c* towards = TurnTowards(context);
  if (owner && towards) {
    const D3DXVECTOR4 arrived =
        notice.m_pRecord ? *static_cast<const D3DXVECTOR4*>(notice.m_pRecord) : *owner->GetPosition();
    const D3DXVECTOR4& there = *towards->GetPosition();
    owner->TurnTo(D3DXVECTOR4(there.x - arrived.x, 0.0f, there.z - arrived.z, 0.0f), kTurnSeconds);
  }
  // Set outside the condition, so a teleport with nobody to turn to still ends the behaviour.
  m_bTeleported = true;
}

// Without this reset, a behaviour started a second time would finish at its first update on the
// strength of the earlier teleport.
bool BehaviorTeleport_c::Start(AIContext*) {
  m_bTeleported = false;
  return true;
}

// True means finished, which covers a missing owner or reference as well as an arrival. Casting
// does not finish it: only OnTeleported sets the flag, and until then each update works out the
// destination afresh.
bool BehaviorTeleport_c::Update(double, AIContext* context) {
  if (m_bTeleported) return true;
  NPC_c* owner = BehaviorOwner(context);
  NPC_c* reference = Reference(context);
  if (!owner || !reference) return true;
  if (!CanTeleportNow(owner)) return false;
  D3DXVECTOR4 destination;
  // No spot found is not a failure; the next update tries again.
  if (!Destination(context, reference, &destination)) return false;
  // Makes it a point, whatever w the Destination override left.
  destination.w = 1.0f;
  RequestTeleport(owner, destination);
  return false;
}

void BehaviorTeleportToEnemy_c::SelectDefaultTarget(AIContext* context) { SelectTargetsByDefault(context); }

NPC_c* BehaviorTeleportToEnemy_c::Reference(AIContext* context) const {
  return SelectedOrNearestEnemy(context);
}

bool BehaviorTeleportToEnemy_c::Destination(AIContext* context, NPC_c* enemy, D3DXVECTOR4* out) {
  NPC_c* owner = BehaviorOwner(context);
  const D3DXVECTOR4& there = *enemy->GetPosition();
  const D3DXVECTOR4& at = *owner->GetPosition();
  // Points from the enemy to the owner, so the spot lies on the side the owner comes from. On
  // level ground, with the enemy at x 10, the owner at x 18 and a distance of 2, the spot is
  // sought around x 12.
  const D3DXVECTOR4 u = UnitOrX(D3DXVECTOR4(at.x - there.x, at.y - there.y, at.z - there.z, 0.0f));
  return FindFreeSpot(owner, there.x + m_fDistance * u.x, there.z + m_fDistance * u.z, kNearSpread, out);
}

NPC_c* BehaviorTeleportToEnemy_c::TurnTowards(AIContext*) {
  // The kept target, else the parent behaviour's.
  return dynamic_cast<NPC_c*>(GetTarget());
}

// Steps against the enemy's facing: an enemy at (5, 0, 5) facing (0, 0, 1) with a distance of 2
// gives x 5, z 3.
bool BehaviorTeleportToEnemyBack_c::Destination(AIContext* context, NPC_c* enemy, D3DXVECTOR4* out) {
  const D3DXVECTOR4& there = *enemy->GetPosition();
  D3DXVECTOR4 facing;
  enemy->GetDirection(&facing);
  return FindFreeSpot(BehaviorOwner(context), there.x - m_fDistance * facing.x,
                      there.z - m_fDistance * facing.z, kNearSpread, out);
}

void BehaviorTeleportToParent_c::SelectDefaultTarget(AIContext* context) { SelectParentByDefault(context); }

NPC_c* BehaviorTeleportToParent_c::Reference(AIContext* context) const { return ContextParent(context); }

// Takes the point on the owner's side of the parent directly, with no search for a free spot, so
// it never makes Update wait.
bool BehaviorTeleportToParent_c::Destination(AIContext* context, NPC_c* parent, D3DXVECTOR4* out) {
  const D3DXVECTOR4& there = *parent->GetPosition();
  const D3DXVECTOR4& at = *BehaviorOwner(context)->GetPosition();
  const D3DXVECTOR4 u = UnitOrX(D3DXVECTOR4(at.x - there.x, at.y - there.y, at.z - there.z, 0.0f));
  const float x = there.x + m_fDistance * u.x, z = there.z + m_fDistance * u.z;
  // On the ground there, whatever height the summoner stands at.
  *out = D3DXVECTOR4(x, LandGetHeight(x, z), z, 1.0f);
  return true;
}

NPC_c* BehaviorTeleportToParent_c::TurnTowards(AIContext* context) { return ContextParent(context); }

// The way is drawn anew at each call, so a retry after a failed search looks in another place. The
// reference is still the one TeleportToEnemy picks.
bool BehaviorTeleportToCharacterRandom_c::Destination(AIContext* context, NPC_c* character,
                                                      D3DXVECTOR4* out) {
  const D3DXVECTOR4& there = *character->GetPosition();
  const D3DXVECTOR4 way = RandomHorizontalDirection();
  return FindFreeSpot(BehaviorOwner(context), there.x + m_fDistance * way.x, there.z + m_fDistance * way.z,
                      kCharacterSpread, out);
}

// Here the distance is the spread of the search around the owner itself, not an offset from it.
bool BehaviorTeleportRandom_c::Destination(AIContext* context, NPC_c* owner, D3DXVECTOR4* out) {
  const D3DXVECTOR4& at = *owner->GetPosition();
  return FindFreeSpot(BehaviorOwner(context), at.x, at.z, m_fDistance, out);
}

// Picks the node once, so repeated casts aim at the same point. It replaces the base Start and
// must clear the flag itself; a refusal returns before either field changes.
bool BehaviorTeleportOnRandomNode_c::Start(AIContext* context) {
  const TesselBuildingInfo_c* building = GetObjectBuilding(CharacterGroundObject(BehaviorOwner(context)));
  if (!building) return false;
  const int32_t node = building->PickRandomWaypoint(g_BehaviorRandom.State(), true, false);
  const BuildingWaypoint_t* waypoint = node < 0 ? nullptr : building->GetWaypoint(node);
  if (!waypoint) return false;
  m_vNodePoint = waypoint->m_vPosition;
  m_bTeleported = false;
  return true;
}
}  // namespace ai

namespace {
using namespace ai::words;

// The words that take exactly one distance.
template <typename Behavior_T>
int MakeWithDistance(lua_State* state, const char* error) {
  // Behavior_T must be constructible from one number. The object is made only after every check
  // has passed, so a refused call leaves nothing to free.
  ai::DefinitionState_t* definition = Open(state);
  if (!definition || Count(state) != 1 || !IsFinite(state, 1)) return Fail(state, error);
  Define(definition, new Behavior_T(Number(state, 1)), -1);
  return Answer(state, true);
}

int BehaviorTeleportToEnemy(lua_State* state) {
  return MakeWithDistance<ai::BehaviorTeleportToEnemy_c>(state, "Behavior_TeleportToEnemy error");
}
int BehaviorTeleportToEnemyBack(lua_State* state) {
  return MakeWithDistance<ai::BehaviorTeleportToEnemyBack_c>(state, "Behavior_TeleportToEnemyBack error");
}
int BehaviorTeleportToParent(lua_State* state) {
  return MakeWithDistance<ai::BehaviorTeleportToParent_c>(state, "Behavior_TeleportToParent error");
}
int BehaviorTeleportToCharacterRandom(lua_State* state) {
  return MakeWithDistance<ai::BehaviorTeleportToCharacterRandom_c>(
      state, "Behavior_TeleportToCharacterRandom error");
}
int BehaviorTeleportRandom(lua_State* state) {
  return MakeWithDistance<ai::BehaviorTeleportRandom_c>(state, "Behavior_TeleportRandom error");
}
int BehaviorTeleportOnRandomNode(lua_State* state) {
  ai::DefinitionState_t* definition = Open(state);
  if (!definition || Count(state) != 0) return Fail(state, "Behavior_TeleportOnRandomNode error");
  Define(definition, new ai::BehaviorTeleportOnRandomNode_c(), -1);
  return Answer(state, true);
}
}  // namespace

// The word a script uses can differ from the behaviour's own name: "TeleportOnRandomNode" makes
// one named "TeleportOnNode".
const luaL_Reg g_BehaviorTeleportWords[] = {
    {"TeleportToEnemy", BehaviorTeleportToEnemy},
    {"TeleportToEnemyBack", BehaviorTeleportToEnemyBack},
    {"TeleportToParent", BehaviorTeleportToParent},
    {"TeleportToCharacterRandom", BehaviorTeleportToCharacterRandom},
    {"TeleportRandom", BehaviorTeleportRandom},
    {"TeleportOnRandomNode", BehaviorTeleportOnRandomNode},
    {nullptr, nullptr},
};
