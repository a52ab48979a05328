// BehaviorTimedSpells.cpp -- the timed area-spell behaviours and their words.
#include "ai/BehaviorTimedSpells.h"

#include "ai/BehaviorCasting.h"
#include "ai/BehaviorMoves.h"
#include "ai/BehaviorWords.h"
#include "characters/CharacterRequests.h"
#include "characters/NPC.h"
#include "characters/SenseCache.h"

namespace ai {
// Runs the timed spell behaviours on a clock that only advances while the cast flag is set. Start
// clears the flag and the clock, an update adds the frame time, and the behaviour finishes once
// the elapsed time exceeds the duration. The script words at the end build each behaviour through
// one shared template.
bool BehaviorTimedSpell_c::Start(AIContext*) {
  m_dElapsed = 0.0;
  m_bCast = false;
  m_vCastPoint = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  return true;
}

bool BehaviorTimedSpell_c::Update(double dt, AIContext*) {
  if (m_bCast) m_dElapsed += dt;
  // The comparison is strict: a duration of -1 ends at once since -1 < 0, while a duration of 0
  // needs some counted time first.
  return m_dDuration < m_dElapsed;
}

void BehaviorPentagramLastBreath_c::SelectDefaultTarget(AIContext* context) {
  if (context && !SelectedCharacter(context)) context->SenseGatherActors();
}

bool BehaviorCircleOfLight_c::Update(double dt, AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  // The frame that casts adds no time of its own. With a negative duration the first update still
  // tries the cast before it returns true.
  if (m_bCast) {
    m_dElapsed += dt;
  } else if (owner && CanCastNow(SelectedSpell(owner), owner)) {
    // The outcome of the cast is not looked at: from here the clock runs, and no second cast
    // follows until Start clears the flag.
    m_bCast = true;
    const D3DXVECTOR4& at = *owner->GetPosition();
    m_vCastPoint = D3DXVECTOR4(at.x, at.y, at.z, 1.0f);
    CastSelectedSpell(owner, m_vCastPoint, nullptr);
  }
  return m_dDuration < m_dElapsed;
}
}  // namespace ai

namespace {
using namespace ai::words;

constexpr double kNoDuration = -1.0;

// [duration]: read only when it is the one argument and a number; anything else is the default.
template <typename T>
int MakeTimed(lua_State* state, const char* message) {
  ai::DefinitionState_t* definition = Open(state);
  if (!definition) return Fail(state, message);
  const double duration = Count(state) == 1 && IsFinite(state, 1) ? Number(state, 1) : kNoDuration;
  Define(definition, new T(duration), -1);
  return Answer(state, true);
}

int BehaviorPentagramLastBreath(lua_State* state) {
  return MakeTimed<ai::BehaviorPentagramLastBreath_c>(state, "Behavior_PentagramLastBreath: error");
}
int BehaviorWaterSphere(lua_State* state) {
  return MakeTimed<ai::BehaviorWaterSphere_c>(state, "Behavior_WaterSphere: error");
}
int BehaviorCircleOfLight(lua_State* state) {
  return MakeTimed<ai::BehaviorCircleOfLight_c>(state, "Behavior_CircleOfLight: error");
}
}  // namespace

const luaL_Reg g_BehaviorTimedSpellWords[] = {
    {"PentagramLastBreath", BehaviorPentagramLastBreath},
    {"WaterSphere", BehaviorWaterSphere},
    {"CircleOfLight", BehaviorCircleOfLight},
    {nullptr, nullptr},
};
