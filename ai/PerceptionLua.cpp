// PerceptionLua.cpp -- the Lua call of the Lua terms, the Lua priority and the variable term.
#include "ai/PerceptionLua.h"

#include <cmath>

#include "ai/AILinks.h"
#include "ai/ClientVariables.h"
#include "characters/NPC.h"
#include "characters/SenseCache.h"
#include "core/LuaStateMachine.h"
#include "core/ScriptCharacters.h"
#include "core/ScriptSystem.h"

namespace {
// Runs a global Lua function over what the owner senses and turns the answer into a priority from
// 0 to 1; a simpler term reads a client variable. SelectTarget has the context compute its picks,
// then Evaluate makes the call, for which PushSenses copies those picks into a new table. The Lua
// state is looked up at each call, and a missing link leaves the result at 0.
lua_State* ClientState() {
  ScriptSystem_c* scripts = g_AILinks.m_pfnClientScripts ? g_AILinks.m_pfnClientScripts() : nullptr;
  LuaStateMachine_c* machine = scripts ? scripts->GetStateMachine() : nullptr;
  return machine ? machine->GetState() : nullptr;
}

// Expects the table on top of the stack. The pushed value moves it to -2, and lua_setfield pops
// that value again. A null character leaves the key out, so the script reads nil.
void SetCharacter(lua_State* state, const char* key, NPC_c* character) {
  if (!character) return;
  lua_pushlightuserdata(state, character);
  lua_setfield(state, -2, key);
}

// The table the function gets: the owner, the context's picks, the flags and the actors.
void PushSenses(lua_State* state, const AIContext& context) {
  lua_newtable(state);
  SetCharacter(state, "this_id", context.m_pOwner);
  SetCharacter(state, "enemy", context.m_pEnemy);
  SetCharacter(state, "parent", context.m_pParent);
  SetCharacter(state, "enemy_player", context.m_pEnemyPlayer);
  SetCharacter(state, "enemy_summon", context.m_pEnemySummon);
  SetCharacter(state, "enemy_undead", context.m_pEnemyUndead);
  SetCharacter(state, "friendly_player", context.m_pFriendlyPlayer);
  SetCharacter(state, "friendly_summon", context.m_pFriendlySummon);
  SetCharacter(state, "deadbody", context.m_pDeadBody);
  if ((context.m_Computed2 & SENSE2_CUSTOM) && context.m_pCustom) {
    lua_pushlightuserdata(state, context.m_pCustom);
    lua_setfield(state, -2, "custom");
  }
  if (context.m_bVisibleByPlayers) {
    lua_pushboolean(state, 1);
    lua_setfield(state, -2, "visible_by_players");
  }
  lua_pushnumber(state, context.m_fFriendsWeight);
  lua_setfield(state, -2, "friends_croud_weight");
  // Counts apart from i so that null actors leave no hole: A, null, B become entries 1 and 2, and
  // ipairs reaches both.
  int index = 1;
  for (int32_t i = 0; i < context.m_iActorCount && i < kSenseActors; ++i) {
    if (!context.m_apActors[i]) continue;
    lua_pushlightuserdata(state, context.m_apActors[i]);
    lua_rawseti(state, -2, index++);
  }
}
}  // namespace

namespace ai {
PerceptionLuaBase_c::~PerceptionLuaBase_c() { DropCharacter(); }

void PerceptionLuaBase_c::DropCharacter() {
  // Clearing the pointer after the release keeps a second drop, such as the destructor's, from
  // releasing twice.
  if (m_pResultCharacter) m_pResultCharacter->Release();
  m_pResultCharacter = nullptr;
}

void PerceptionLuaBase_c::Call(AIContext* context) {
  // Cleared first, so that the early returns below leave 0 and no character instead of the
  // previous answer.
  m_fResult = 0.0f;
  DropCharacter();
  lua_State* state = ClientState();
  if (!state || !context) return;
  const int top = lua_gettop(state);
  lua_getglobal(state, m_szFunction.Get());
  if (lua_type(state, -1) != LUA_TFUNCTION) {
    lua_settop(state, top);
    return;
  }
  PushSenses(state, *context);
  // Takes the function and table off the stack and leaves one value, either the answer or the
  // error text. An error skips the switch, so the result stays 0.
  if (lua_pcall(state, 1, 1, 0) == 0) {
    switch (lua_type(state, -1)) {
      case LUA_TBOOLEAN:
        m_fResult = lua_toboolean(state, -1) ? 1.0f : 0.0f;
        break;
      case LUA_TNUMBER:
        m_fResult = LuaNumberToFloat(lua_tonumber(state, -1));
        break;
      case LUA_TLIGHTUSERDATA:
        // Only a live character of the client counts; any other address is never read.
        if (NPC_c* character = ScriptClientCharacterAt(state, -1); character && !character->m_bRemoved) {
          // Balanced by the Release in DropCharacter. A character answer leaves m_fResult at 0.
          character->AddRef();
          m_pResultCharacter = character;
        }
        break;
      default:
        break;
    }
  }
  // Drops the answer or error text, so repeated calls do not grow the client's stack.
  lua_settop(state, top);
  // Not a number reads 0.
  m_fResult = m_fResult > 1.0f ? 1.0f : m_fResult >= 0.0f ? m_fResult : 0.0f;
}

void PerceptionLuaPrepare(AIContext* context) {
  if (!context) return;
  context->SenseFindTargets();
  context->SenseGatherActors();
  context->SenseCheckVisibleByPlayers();
  context->SenseFindParent();
}

void PerceptionLuaPriority_c::SelectTarget(AIContext* context) { PerceptionLuaPrepare(context); }

float PerceptionLuaPriority_c::Evaluate(AIContext* context) {
  Call(context);
  return m_fResult;
}

float PerceptionVariable_c::Evaluate(AIContext*) {
  const ClientVariable_t* variable = ClientVariableFind(m_szName.Get());
  return variable ? variable->m_fValue : 0.0f;
}
}  // namespace ai
