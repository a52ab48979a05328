// BehaviorWaiting.cpp -- waiting, sleeping and the user's command, and the words that make them.
#include "ai/BehaviorWaiting.h"

#include "ai/BehaviorMoves.h"
#include "ai/BehaviorWords.h"
#include "characters/ApproachOrders.h"
#include "characters/MoveController.h"
#include "characters/NPC.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"

namespace ai {
BehaviorWait_c::BehaviorWait_c(double duration, float wanderMin, float wanderMax, float stepMin,
                               float stepMax, bool avoidBuildings)
    : Behavior_c("Wait"),
      m_dDuration(duration),
      m_fWanderTimeMin(wanderMin),
      m_fWanderTimeMax(wanderMax),
      m_fStepMin(stepMin),
      m_fStepMax(stepMax),
      m_bAvoidBuildings(avoidBuildings) {}

bool BehaviorWait_c::Start(AIContext* context) {
  m_dElapsed = 0.0;
  // Equal bounds draw nothing, so a plain wait leaves the generator alone.
  m_dWanderTime = RandomLcgFloatRange(g_BehaviorRandom.State(), m_fWanderTimeMin, m_fWanderTimeMax);
  NPC_c* owner = BehaviorOwner(context);
  StandStill(owner);
  if (owner) owner->m_MoveCtl.m_bAllowBuildingRoutes = m_bAvoidBuildings ? 0 : 1;
  return true;
}

bool BehaviorWait_c::Stop(AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  if (owner) owner->m_MoveCtl.m_bAllowBuildingRoutes = 1;
  StandStill(owner);
  return true;
}

bool BehaviorWait_c::Update(double dt, AIContext* context) {
  m_dElapsed += dt;
  WanderStep(BehaviorOwner(context), m_dElapsed, m_dWanderTime, m_fStepMin, m_fStepMax, dt);
  return m_dElapsed >= m_dDuration;
}

void WanderStep(NPC_c* owner, double elapsed, double wanderTime, float stepMin, float stepMax, double dt) {
  if (!owner) return;
  if (MoveIdle(owner) && elapsed < wanderTime) {
    // A step of StepMin to StepMax within a third of pi either side of where it looks.
    const float angle = RandomLcgFloatRange(g_BehaviorRandom.State(), -kWanderTurn, kWanderTurn);
    D3DXVECTOR4 facing;
    owner->GetDirection(&facing);
    const D3DXVECTOR4 way = TurnAboutY(facing, angle);
    const float step = RandomLcgFloatRange(g_BehaviorRandom.State(), stepMin, stepMax);
    const D3DXVECTOR4& at = *owner->GetPosition();
    GoToPosition(owner, D3DXVECTOR4(at.x + step * way.x, at.y + step * way.y, at.z + step * way.z, 1.0f));
  }
  // The step under way when the wander time ends is cut off.
  if (!MoveIdle(owner) && wanderTime > 0.0 && wanderTime <= elapsed && elapsed <= wanderTime + 1.5 * dt)
    StandStill(owner);
}

bool BehaviorSleep_c::Start(AIContext* context) {
  StandStill(BehaviorOwner(context));
  return true;
}
}  // namespace ai

namespace {
using namespace ai::words;

int BehaviorWait(lua_State* state) {
  ai::DefinitionState_t* definition = Open(state);
  if (!definition || Count(state) != 1 || !IsFinite(state, 1)) return Fail(state, "Behavior_Wait error");
  Define(definition, new ai::BehaviorWait_c(Number(state, 1), 0.0f, 0.0f, 0.0f, 0.0f, false), 1);
  return Answer(state, true);
}

// duration [, walk [, avoidBuildings]]: a calm wait wanders for a third to two thirds of the
// duration and walks by default, an anxious one wanders all the time and runs by default.
int MakeWanderingWait(lua_State* state, const char* error, bool calm) {
  const int count = Count(state);
  ai::DefinitionState_t* definition = Open(state);
  if (!definition || count < 1 || count > 3 || !IsFinite(state, 1) || (count >= 2 && !IsBoolean(state, 2)) ||
      (count == 3 && !IsBoolean(state, 3)))
    return Fail(state, error);
  const float d = Number(state, 1);
  const bool walk = count >= 2 ? Flag(state, 2) : calm;
  const bool avoid = count == 3 && Flag(state, 3);
  const float wanderMin = calm ? d / 3.0f : d, wanderMax = calm ? 2.0f * d / 3.0f : d;
  Define(definition, new ai::BehaviorWait_c(d, wanderMin, wanderMax, 2.0f, 5.0f, avoid), walk ? 1 : 0);
  return Answer(state, true);
}

int BehaviorWaitCalm(lua_State* state) { return MakeWanderingWait(state, "Behavior_WaitCalm error", true); }
int BehaviorWaitAnxious(lua_State* state) {
  return MakeWanderingWait(state, "Behavior_WaitAnxious error", false);
}

int BehaviorSleep(lua_State* state) {
  ai::DefinitionState_t* definition = Open(state);
  if (!definition) return Fail(state, "Behavior_Sleep error");
  Define(definition, new ai::BehaviorSleep_c(), -1);
  return Answer(state, true);
}

int BehaviorUserCommand(lua_State* state) {
  ai::DefinitionState_t* definition = Open(state);
  if (!definition) return Fail(state, "Behavior_UserCommand error");
  Define(definition, new ai::BehaviorUserCommand_c(), -1);
  return Answer(state, true);
}
}  // namespace

const luaL_Reg g_BehaviorWaitingWords[] = {
    {"Wait", BehaviorWait},   {"WaitCalm", BehaviorWaitCalm},       {"WaitAnxious", BehaviorWaitAnxious},
    {"Sleep", BehaviorSleep}, {"UserCommand", BehaviorUserCommand}, {nullptr, nullptr},
};
