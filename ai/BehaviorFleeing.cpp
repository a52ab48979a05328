// BehaviorFleeing.cpp -- running from an enemy and guarding the summoner, and the words that make
// those behaviours.
#include "ai/BehaviorFleeing.h"

#include <cmath>

#include "ai/Behavior.h"
#include "ai/BehaviorMoves.h"
#include "ai/BehaviorWords.h"
#include "ai/CharacterGeometry.h"
#include "characters/MoveController.h"
#include "characters/NPC.h"

namespace ai {
namespace {
// True even without an owner, so that Start and Stop can return it directly as their own answer.
bool StopWalk(AIContext* context) {
  if (NPC_c* owner = BehaviorOwner(context)) MoveCtlStop(&owner->m_MoveCtl);
  return true;
}
}  // namespace

bool BehaviorRunaway_c::Start(AIContext* context) {
  // Without an enemy there is nothing to run from, and the run is refused before the walk under
  // way is touched.
  if (!SelectedOrNearestEnemy(context) || !BehaviorOwner(context)) return false;
  // The first leg of the flight is ordered by the first update.
  return StopWalk(context);
}

bool BehaviorRunaway_c::Stop(AIContext* context) { return StopWalk(context); }

bool BehaviorRunaway_c::Update(double, AIContext* context) {
  NPC_c* enemy = SelectedOrNearestEnemy(context);
  NPC_c* owner = BehaviorOwner(context);
  if (!enemy || !owner) return true;
  // A leg is walked to its end before anything else is decided. Passing the wanted distance in
  // mid-leg does not end the run; that is noticed once the walk is idle.
  if (!MoveIdle(owner)) return false;
  const D3DXVECTOR4& from = *enemy->GetPosition();
  // Reaching the distance exactly is enough: with 15, an enemy 15 away ends the run and one 14.9
  // away starts another leg. Height counts in this distance.
  if (m_fDistance <= Distance3(*owner->GetPosition(), from)) {
    MoveCtlStop(&owner->m_MoveCtl);
    return true;
  }
  if (!MoveCtlGoAway(&owner->m_MoveCtl, from, m_fDistance)) {
    // The straight flight cannot be planned: a random point on the circle round the enemy.
    const D3DXVECTOR4 way = RandomHorizontalDirection();
    // The random point may lie on the enemy's far side. The order's result is not looked at: if no
    // walk comes of it, the next update finds the owner idle and tries again with a new direction.
    MoveCtlGoTo(&owner->m_MoveCtl, D3DXVECTOR4(from.x + m_fDistance * way.x, from.y + m_fDistance * way.y,
                                               from.z + m_fDistance * way.z, 1.0f));
  }
  return false;
}

void BehaviorRunaway_c::SelectDefaultTarget(AIContext* context) { SelectTargetsByDefault(context); }

bool BehaviorRunFromCharacter_c::Start(AIContext* context) {
  NPC_c* enemy = SelectedOrNearestEnemy(context);
  NPC_c* owner = BehaviorOwner(context);
  if (!enemy || !owner) return false;
  const D3DXVECTOR4& at = *owner->GetPosition();
  const D3DXVECTOR4& from = *enemy->GetPosition();
  // Points from the enemy to the owner, so adding it to the owner's position leads away. The dash
  // is factor times distance squared: with factor 0.5 and an enemy 4 away, the scale is 2 and the
  // dash 8 long; 8 away, it is 32. At distance 0 the goal is the owner's own place.
  const D3DXVECTOR4 v(at.x - from.x, at.y - from.y, at.z - from.z, 0.0f);
  // v scaled by factor x |v|: the farther the enemy already is, the longer the dash.
  const float scale = m_fFactor * std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // The old walk is dropped before the dash is ordered. This is the only order of the run; Update
  // just waits for it to end.
  MoveCtlStop(&owner->m_MoveCtl);
  MoveCtlGoTo(&owner->m_MoveCtl,
              D3DXVECTOR4(at.x + scale * v.x, at.y + scale * v.y, at.z + scale * v.z, 1.0f));
  return true;
}

bool BehaviorRunFromCharacter_c::Stop(AIContext* context) { return StopWalk(context); }

bool BehaviorRunFromCharacter_c::Update(double, AIContext* context) {
  // Losing the enemy finishes the run at once, even in mid-dash.
  if (!SelectedOrNearestEnemy(context)) return true;
  return MoveIdle(BehaviorOwner(context));
}

void BehaviorRunFromCharacter_c::SelectDefaultTarget(AIContext* context) { SelectTargetsByDefault(context); }

bool BehaviorStayBetweenParentAndEnemy_c::Start(AIContext* context) {
  // Parent and enemy are both needed to place the guard point. The enemy is taken straight from
  // the context, so a selected character plays no part here.
  NPC_c* parent = ContextParent(context);
  NPC_c* enemy = context ? context->m_pEnemy : nullptr;
  NPC_c* owner = BehaviorOwner(context);
  if (!parent || !enemy || !owner) return false;
  MoveCtlGoTo(&owner->m_MoveCtl, CharacterMidpoint(parent, enemy));
  return true;
}

bool BehaviorStayBetweenParentAndEnemy_c::Update(double, AIContext* context) {
  NPC_c* parent = ContextParent(context);
  NPC_c* enemy = context ? context->m_pEnemy : nullptr;
  NPC_c* owner = BehaviorOwner(context);
  if (!parent || !enemy || !owner) return true;
  // The guard point lies at height 0, so the own height counts in the distance.
  const D3DXVECTOR4 middle = CharacterMidpoint(parent, enemy);
  // Example with distance 5: an owner at height 3 and 4 away on the ground is exactly 5 from the
  // point, and is done.
  if (Distance3(*owner->GetPosition(), middle) <= m_fDistance) return true;
  // The midpoint is worked out on each update, but a new order waits until the last walk is over.
  // The guard thus follows a moving pair leg by leg, without replanning each time.
  if (MoveIdle(owner)) MoveCtlGoTo(&owner->m_MoveCtl, middle);
  // Asked anew after the order: an owner still idle got no walk from it, and the run finishes
  // instead of trying again.
  return MoveIdle(owner);
}

void BehaviorStayBetweenParentAndEnemy_c::SelectDefaultTarget(AIContext* context) {
  // Start needs a parent as well as an enemy, so both are looked for.
  SelectParentByDefault(context);
  if (context) context->SenseFindTargets();
}
}  // namespace ai

namespace {
using namespace ai::words;

int BehaviorRunaway(lua_State* state) {
  const int count = Count(state);
  ai::DefinitionState_t* definition = Open(state);
  if (!definition) return Fail(state, "Behavior_Runaway: error");
  float distance = 15.0f;
  bool walk = false;
  // Bad arguments are reported but do not fail the word: the behaviour is still made, with
  // distance 15 and no walking, and the answer is true. One bad argument discards both, so (20, 5)
  // gives 15 and not 20.
  if (count > 2 || (count >= 1 && !IsFinite(state, 1)) || (count == 2 && !IsBoolean(state, 2))) {
    Report(state, "Behavior_Runaway: invalid params");
  } else {
    if (count >= 1) distance = Number(state, 1);
    walk = count == 2 && Flag(state, 2);
  }
  Define(definition, new ai::BehaviorRunaway_c(distance), walk ? 1 : 0);
  return Answer(state, true);
}

int BehaviorRunFromCharacter(lua_State* state) {
  const int count = Count(state);
  ai::DefinitionState_t* definition = Open(state);
  if (!definition) return Fail(state, "Behavior_RunFromCharacter: error");
  // Here a bad argument does fail the word, and nothing is defined.
  if (count > 1 || (count == 1 && !IsFinite(state, 1)))
    return Fail(state, "Behavior_RunFromCharacter: invalid params");
  Define(definition, new ai::BehaviorRunFromCharacter_c(count == 1 ? Number(state, 1) : 15.0f), -1);
  return Answer(state, true);
}

int BehaviorStayBetweenParentAndEnemy(lua_State* state) {
  const int count = Count(state);
  ai::DefinitionState_t* definition = Open(state);
  // The distance has no default and must be given. Only the flag may be left out, which counts as
  // false.
  if (!definition || count < 1 || count > 2 || !IsFinite(state, 1) || (count == 2 && !IsBoolean(state, 2)))
    return Fail(state, "Behavior_StayBetweenParentAndEnemy error");
  Define(definition, new ai::BehaviorStayBetweenParentAndEnemy_c(Number(state, 1)),
         count == 2 && Flag(state, 2) ? 1 : 0);
  return Answer(state, true);
}
}  // namespace

const luaL_Reg g_BehaviorFleeingWords[] = {
    {"Runaway", BehaviorRunaway},
    {"RunFromCharacter", BehaviorRunFromCharacter},
    {"StayBetweenParentAndEnemy", BehaviorStayBetweenParentAndEnemy},
    {nullptr, nullptr},
};
