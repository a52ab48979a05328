// BehaviorFieldWords.cpp -- the "Behavior" words that set fields of the behaviour being defined
// and close it into the brain being defined.
//
// Each word finds its script system and definition record, checks its arguments and the record,
// and answers true, or reports its message through the system and answers false. No word raises a
// script error. Names of 32 or more characters are reported as too long and cut to 31.
#include <cmath>
#include <cstring>

#include "ai/Behavior.h"
#include "ai/BehaviorBase.h"
#include "ai/DefinitionState.h"
#include "characters/MoveController.h"
#include "core/FloatToInt.h"
#include "core/ScriptSystem.h"

namespace {
constexpr size_t kNameLength = 31;

int Answer(lua_State* state, bool ok) {
  lua_pushboolean(state, ok ? 1 : 0);
  return 1;
}

void Report(lua_State* state, const char* format, const char* text) {
  if (ScriptSystem_c* system = ScriptSystemFind(state)) system->ReportError(format, text);
}

int Fail(lua_State* state, const char* message) {
  Report(state, "%s", message);
  return Answer(state, false);
}

bool IsNumber(lua_State* state, int index) { return lua_type(state, index) == LUA_TNUMBER; }
// Delays travel with the behaviour's replication, whose reader refuses what is no finite number.
bool IsFinite(lua_State* state, int index) {
  return IsNumber(state, index) && std::isfinite(LuaNumberToFloat(lua_tonumber(state, index)));
}
bool IsString(lua_State* state, int index) { return lua_type(state, index) == LUA_TSTRING; }
bool IsBoolean(lua_State* state, int index) { return lua_type(state, index) == LUA_TBOOLEAN; }
float Number(lua_State* state, int index) { return LuaNumberToFloat(lua_tonumber(state, index)); }

// The behaviour being defined, with a brain being defined; null otherwise.
ai::Behavior_c* Defined(lua_State* state) {
  ai::DefinitionState_t* definition = DefinitionStateOf(state);
  return definition && definition->m_pBrain ? definition->m_pBehavior : nullptr;
}

// Copies the name into the field, reporting one that has to be cut.
template <int N>
void CopyName(lua_State* state, String_T<N>& field, const char* name, const char* tooLong) {
  if (std::strlen(name) > kNameLength) Report(state, tooLong, name);
  field = name;
}

int BehaviorSwitchDelay(lua_State* state) {
  ai::Behavior_c* behavior = Defined(state);
  if (!behavior || lua_gettop(state) < 1 || !IsFinite(state, 1))
    return Fail(state, "Behavior_SwitchDelay error");
  behavior->m_fSwitchDelayMin = behavior->m_fSwitchDelayMax = Number(state, 1);
  if (lua_gettop(state) >= 2 && IsFinite(state, 2)) behavior->m_fSwitchDelayMax = Number(state, 2);
  return Answer(state, true);
}

int BehaviorWorkTimes(lua_State* state) {
  ai::Behavior_c* behavior = Defined(state);
  const int count = lua_gettop(state);
  if (!behavior || count < 1 || count > 3 || !IsNumber(state, 1) || (count >= 2 && !IsBoolean(state, 2)) ||
      (count == 3 && !IsNumber(state, 3)) || std::isnan(Number(state, 1)))
    return Fail(state, "Behavior_WorkTimes error");
  // Any count below 0 is never spent, as -1 is: it is stored as -1, the one value the stream
  // knows for unlimited uses. A count beyond the integers is the largest.
  const float uses = Number(state, 1);
  const int32_t whole = uses >= 2147483648.0f ? INT32_MAX : FloatToInt(uses);
  behavior->m_iUsesLeft = behavior->m_iMaxUses = whole < 0 ? -1 : whole;
  behavior->m_bRefillOnReset = count >= 2 && lua_toboolean(state, 2) ? 1 : 0;
  if (count == 3 && Number(state, 3) > 0.0f && std::isfinite(Number(state, 3))) {
    behavior->m_bRecharges = 1;
    behavior->m_dRechargeTime = Number(state, 3);
    behavior->m_dRechargeTimer = 0.0;
  }
  return Answer(state, true);
}

int BehaviorWalkState(lua_State* state) {
  ai::Behavior_c* behavior = Defined(state);
  if (!behavior || lua_gettop(state) != 1 || !IsBoolean(state, 1))
    return Fail(state, "Behavior_WalkState error");
  behavior->m_iWalkState = lua_toboolean(state, 1) ? 1 : 0;
  return Answer(state, true);
}

int BehaviorPathPriority(lua_State* state) {
  ai::Behavior_c* behavior = Defined(state);
  if (!behavior || lua_gettop(state) != 1 || !IsString(state, 1))
    return Fail(state, "Behavior_PathPriority error");
  // Exact names: any other (an upper-case "VIP" among them) leaves the priority as it is.
  static const struct {
    const char* m_pName;
    int32_t m_iPriority;
  } kNames[] = {{"vip", 4}, {"player", kMovePriorityParty}, {"skippable", 1}, {"nomove", kMovePriorityStill}};
  const char* name = lua_tostring(state, 1);
  for (const auto& each : kNames)
    if (std::strcmp(name, each.m_pName) == 0) behavior->m_iPathPriority = each.m_iPriority;
  return Answer(state, true);
}

int BehaviorProbability(lua_State* state) {
  ai::Behavior_c* behavior = Defined(state);
  if (!behavior || lua_gettop(state) != 1 || !IsNumber(state, 1))
    return Fail(state, "Behavior_Probability error");
  behavior->m_fProbability = Number(state, 1);
  return Answer(state, true);
}

int BehaviorInheritFrom(lua_State* state) {
  if (lua_gettop(state) != 2 || !IsString(state, 1) || !IsString(state, 2))
    return Fail(state, "Behavior_InheritFrom invalid params");
  ai::Behavior_c* behavior = Defined(state);
  if (!behavior) return Answer(state, false);
  CopyName(state, behavior->m_szInheritBrainName, lua_tostring(state, 1),
           "Behavior_InheritFrom : '%s' is too long");
  CopyName(state, behavior->m_szInheritBehaviorName, lua_tostring(state, 2),
           "Behavior_InheritFrom : '%s' is too long");
  return Answer(state, true);
}

int BehaviorEnd(lua_State* state) {
  ai::DefinitionState_t* definition = DefinitionStateOf(state);
  const int count = lua_gettop(state);
  if (!definition || !definition->m_pBrain || !definition->m_pBehavior || count > 1 ||
      (count == 1 && !IsString(state, 1)))
    return Fail(state, "Behavior_End error");
  ai::Behavior_c* behavior = definition->m_pBehavior;
  definition->m_pBehavior = nullptr;
  if (count == 1)
    CopyName(state, behavior->m_szDisplayName, lua_tostring(state, 1),
             "Behavior_End : name '%s' is too long");
  if (!BrainAddBehavior(definition->m_pBrain, behavior)) {
    // The brain is full: the behaviour goes, and no behaviour is being defined.
    delete behavior;
    return Fail(state, "Behavior_End error");
  }
  return Answer(state, true);
}
}  // namespace

const luaL_Reg g_BehaviorFieldWords[] = {
    {"SwitchDelay", BehaviorSwitchDelay},
    {"WorkTimes", BehaviorWorkTimes},
    {"WalkState", BehaviorWalkState},
    {"PathPriority", BehaviorPathPriority},
    {"Probability", BehaviorProbability},
    {"InheritFrom", BehaviorInheritFrom},
    {"End", BehaviorEnd},
    {nullptr, nullptr},
};
