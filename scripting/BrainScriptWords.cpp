// BrainScriptWords.cpp -- the library "Brain": the words brain scripts define brain prototypes and
// brain sets with, and their few run-time operations on characters.
//
// Each word finds its client script system and its definition record, checks its arguments
// against the forms it accepts (no others) and the record, and answers, or reports its message
// through the system and answers false; no word raises a script error. A refusal leaves the record
// as it was. Characters cross as bare addresses and count only while they are live characters of
// the client (core/ScriptCharacters.h) not taken from the world: anything else is "no
// character", never read through.
#include "scripting/BrainScriptWords.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>

#include "ai/Brain.h"
#include "ai/BrainFuzzy.h"
#include "ai/BrainOneByOne.h"
#include "ai/BrainRegistry.h"
#include "ai/BrainScripted.h"
#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "core/FloatToInt.h"
#include "core/ScriptCharacters.h"
#include "core/Report.h"
#include "objects/PlaceTags.h"
#include "scripting/ClientScriptSystem.h"

namespace {
constexpr size_t kNameLength = 31;
// How far from the character "SelectPlaceInRange" looks for the tag's points.
constexpr float kPlaceRange = 64.0f;

int Answer(lua_State* state, bool ok) {
  lua_pushboolean(state, ok ? 1 : 0);
  return 1;
}

ClientScriptSystem_c* System(lua_State* state) { return ClientScriptSystemFind(state); }

ai::DefinitionState_t* Definition(lua_State* state) {
  ClientScriptSystem_c* system = System(state);
  return system ? &system->m_Definition : nullptr;
}

int Fail(lua_State* state, const char* message) {
  if (ClientScriptSystem_c* system = System(state)) system->ReportError("%s", message);
  return Answer(state, false);
}

bool IsString(lua_State* state, int index) { return lua_type(state, index) == LUA_TSTRING; }
bool IsBoolean(lua_State* state, int index) { return lua_type(state, index) == LUA_TBOOLEAN; }
bool IsNumber(lua_State* state, int index) { return lua_type(state, index) == LUA_TNUMBER; }
bool IsHandle(lua_State* state, int index) { return lua_type(state, index) == LUA_TLIGHTUSERDATA; }
bool Flag(lua_State* state, int index) { return lua_toboolean(state, index) != 0; }

// A live character of the client, not taken from the world; null otherwise.
NPC_c* InWorld(NPC_c* character) { return character && !character->m_bRemoved ? character : nullptr; }

// The character of the handle at the index, or null.
NPC_c* Character(lua_State* state, int index) { return InWorld(ScriptClientCharacterAt(state, index)); }

// --- Defining brains -------------------------------------------------------------------------

int BrainStartFuzzy(lua_State* state) {
  ai::DefinitionState_t* definition = Definition(state);
  const int count = lua_gettop(state);
  if (!definition || count < 1 || count > 2 || !IsString(state, 1) || (count == 2 && !IsBoolean(state, 2)) ||
      definition->m_pBrain || definition->m_pFuzzy)
    return Fail(state, "Brain_StartFuzzy error");
  // A brain the AI pools and the heap cannot hold is refused: answering true would let the
  // script go on defining into a brain that does not exist.
  auto* brain = new (std::nothrow) ai::BrainFuzzy_c(lua_tostring(state, 1), count == 2 && Flag(state, 2));
  if (!brain) return Fail(state, "Brain_StartFuzzy error");
  definition->m_pBrain = definition->m_pFuzzy = brain;
  return Answer(state, true);
}

int BrainStartScripted(lua_State* state) {
  ai::DefinitionState_t* definition = Definition(state);
  const int count = lua_gettop(state);
  if (!definition || count < 1 || count > 2 || !IsString(state, 1) || (count == 2 && !IsString(state, 2)) ||
      definition->m_pBrain)
    return Fail(state, "Brain_StartScripted error");
  if (count == 1) {
    if (definition->m_pOneByOne) return Fail(state, "Brain_StartScripted error");
    auto* brain = new (std::nothrow) ai::BrainOneByOne_c(lua_tostring(state, 1));
    if (!brain) return Fail(state, "Brain_StartScripted error");
    definition->m_pBrain = definition->m_pOneByOne = brain;
    return Answer(state, true);
  }
  if (definition->m_pScripted) return Fail(state, "Brain_StartScripted error");
  auto* brain = new (std::nothrow) ai::BrainScripted_c(lua_tostring(state, 1), lua_tostring(state, 2));
  if (!brain) return Fail(state, "Brain_StartScripted error");
  definition->m_pBrain = definition->m_pScripted = brain;
  return Answer(state, true);
}

int BrainState(lua_State* state) {
  ai::DefinitionState_t* definition = Definition(state);
  if (!definition || lua_gettop(state) != 1 || !IsString(state, 1) || !definition->m_pBrain ||
      !definition->m_pBehavior)
    return Fail(state, "Brain_State error");
  const char* name = lua_tostring(state, 1);
  if (std::strlen(name) > kNameLength) System(state)->ReportError("Brain_State : '%s' is too long", name);
  ai::Behavior_c* behavior = definition->m_pBehavior;
  definition->m_pBehavior = nullptr;
  behavior->m_szDisplayName = name;
  // A 33rd behaviour is refused as the behaviour's own "End" refuses it: it goes, and no
  // behaviour is being defined.
  if (!BrainAddBehavior(definition->m_pBrain, behavior)) {
    delete behavior;
    return Fail(state, "Brain_State error");
  }
  return Answer(state, true);
}

int BrainSwitchDelay(lua_State* state) {
  ai::DefinitionState_t* definition = Definition(state);
  if (!definition || lua_gettop(state) != 1 || !IsNumber(state, 1) || !definition->m_pFuzzy)
    return Fail(state, "Brain_SwitchDelay error");
  static_cast<ai::BrainFuzzy_c*>(definition->m_pFuzzy)->m_fBrainSwitchDelay =
      LuaNumberToFloat(lua_tonumber(state, 1));
  return Answer(state, true);
}

int BrainPrefetch(lua_State* state) {
  ai::DefinitionState_t* definition = Definition(state);
  const int count = lua_gettop(state);
  if (!definition || count < 1 || !IsString(state, 1)) return Fail(state, "Brain_Prefetch error");
  const char* name = lua_tostring(state, 1);
  const bool clear = count < 2 || Flag(state, 2);
  ai::BrainSet_c* set = BrainSetFind(name);
  if (set && clear) BrainSetClear(set);
  if (!set) set = BrainSetAdd(name);
  if (!set) return Fail(state, "Brain_Prefetch error");
  definition->m_pSet = set;
  return Answer(state, true);
}

int BrainEnd(lua_State* state) {
  ai::DefinitionState_t* definition = Definition(state);
  if (!definition || lua_gettop(state) != 0 || !definition->m_pSet || !definition->m_pBrain ||
      definition->m_pBehavior)
    return Fail(state, "Brain_End error");
  ai::BrainSet_c* set = definition->m_pSet;
  if (set->m_iCount >= ai::kBrainSetBrains) {
    Warning("Too many brains in prefetch '%s'", set->m_szName.Get());
    return Fail(state, "Brain_End error");
  }
  set->Add(definition->m_pBrain);
  definition->m_pBrain = definition->m_pFuzzy = definition->m_pOneByOne = definition->m_pScripted = nullptr;
  return Answer(state, true);
}

// --- The brain's event brains ----------------------------------------------------------------

// A word that names one event brain of the brain being defined.
template <String_T<32> ai::Brain_c::*Field>
int SetEventBrain(lua_State* state, const char* message) {
  ai::DefinitionState_t* definition = Definition(state);
  if (!definition || lua_gettop(state) != 1 || !IsString(state, 1) || !definition->m_pBrain)
    return Fail(state, message);
  static_cast<ai::Brain_c*>(definition->m_pBrain)->*Field = lua_tostring(state, 1);
  return Answer(state, true);
}

int BrainInterruptOnCast(lua_State* state) {
  return SetEventBrain<&ai::Brain_c::m_szCastBrain>(state, "Brain_InterruptOnCast error");
}
int BrainInterruptOnHit(lua_State* state) {
  return SetEventBrain<&ai::Brain_c::m_szHitBrain>(state, "Brain_InterruptOnHit error");
}
int BrainInterruptOnEnemy(lua_State* state) {
  return SetEventBrain<&ai::Brain_c::m_szEnemyBrain>(state, "Brain_InterruptOnEnemy error");
}
int BrainInterruptOnContainerHit(lua_State* state) {
  return SetEventBrain<&ai::Brain_c::m_szContainerHitBrain>(state, "Brain_InterruptOnContainerHit error");
}
int BrainInterruptOnCry(lua_State* state) {
  return SetEventBrain<&ai::Brain_c::m_szCryBrain>(state, "Brain_InterruptOnCry error");
}
int BrainInterruptOnCombat(lua_State* state) {
  return SetEventBrain<&ai::Brain_c::m_szCombatBrain>(state, "Brain_InterruptOnCombat error");
}
int BrainInterruptOnClick(lua_State* state) {
  return SetEventBrain<&ai::Brain_c::m_szClickBrain>(state, "Brain_InterruptOnClick error");
}
int BrainInterruptOnTalk(lua_State* state) {
  return SetEventBrain<&ai::Brain_c::m_szTalkBrain>(state, "Brain_InterruptOnTalk error");
}

int BrainInterruptOnHandler(lua_State* state) {
  ai::DefinitionState_t* definition = Definition(state);
  if (!definition || lua_gettop(state) != 2 || !IsString(state, 1) || !IsString(state, 2) ||
      !definition->m_pBrain)
    return Fail(state, "Brain_InterruptOnHandler error");
  ai::Brain_c* brain = definition->m_pBrain;
  brain->m_szHandlerBrain = lua_tostring(state, 1);
  brain->m_szHandlerItem = lua_tostring(state, 2);
  return Answer(state, true);
}

// "InterruptTo" and "InterruptSenseTo": one brain for every interrupting event, the return brain
// only when one is given.
int InterruptTo(lua_State* state, bool senseGates, const char* message) {
  ai::DefinitionState_t* definition = Definition(state);
  const int count = lua_gettop(state);
  if (!definition || count < 1 || count > 2 || !IsString(state, 1) || (count == 2 && !IsString(state, 2)) ||
      !definition->m_pBrain)
    return Fail(state, message);
  ai::Brain_c* brain = definition->m_pBrain;
  if (count == 2) brain->m_szReturnBrain = lua_tostring(state, 2);
  const char* name = lua_tostring(state, 1);
  for (String_T<32> ai::Brain_c::*field :
       {&ai::Brain_c::m_szCastBrain, &ai::Brain_c::m_szHitBrain, &ai::Brain_c::m_szContainerHitBrain,
        &ai::Brain_c::m_szCombatBrain, &ai::Brain_c::m_szCryBrain, &ai::Brain_c::m_szEnemyBrain,
        &ai::Brain_c::m_szClickBrain, &ai::Brain_c::m_szTalkBrain})
    brain->*field = name;
  if (senseGates) brain->m_bSenseGateAny = brain->m_bSenseGateCry = brain->m_bSenseGateCombat = 1;
  return Answer(state, true);
}

int BrainInterruptTo(lua_State* state) { return InterruptTo(state, false, "Brain_InterruptTo error"); }
int BrainInterruptSenseTo(lua_State* state) {
  return InterruptTo(state, true, "Brain_InterruptSenseTo error");
}

// --- Characters ------------------------------------------------------------------------------

// "SelectPlace" and "SelectPlaceInRange": a point of the tag for the named brain of the
// character, or for every brain when none is named or none has that name.
int SelectPlace(lua_State* state, bool near, const char* prefix, const char* refusal) {
  const int count = lua_gettop(state);
  char message[128];
  if (count < 2 || count > 3 || !IsHandle(state, 1) || !IsString(state, 2) ||
      (count == 3 && !IsString(state, 3))) {
    std::snprintf(message, sizeof message, "%s: args error", prefix);
    return Fail(state, message);
  }
  NPC_c* character = Character(state, 1);
  if (!character) {
    std::snprintf(message, sizeof message, "%s: no character", prefix);
    return Fail(state, message);
  }
  PlaceTagPick_t place;
  place.m_szName = lua_tostring(state, 2);
  const bool found =
      character->m_iBrainCount > 0 && (near ? PlaceTagGetNear(lua_tostring(state, 2), kPlaceRange,
                                                              character->GetScenePosition(), &place.m_Current)
                                            : PlaceTagGetRandom(lua_tostring(state, 2), &place.m_Current));
  if (!found) {
    std::snprintf(message, sizeof message, "%s: %s error", prefix, refusal);
    return Fail(state, message);
  }
  ai::Brain_c* named = count == 3 ? CharacterFindBrain(character, lua_tostring(state, 3)) : nullptr;
  if (named) {
    named->SetPlace(&character->m_AIContext, &place);
  } else {
    for (int32_t i = 0; i < character->m_iBrainCount; ++i)
      if (character->m_apBrains[i]) character->m_apBrains[i]->SetPlace(&character->m_AIContext, &place);
  }
  return Answer(state, true);
}

int BrainSelectPlace(lua_State* state) {
  return SelectPlace(state, false, "LUA_SelectPlace", "Script_ConcretePlace");
}
int BrainSelectPlaceInRange(lua_State* state) {
  return SelectPlace(state, true, "LUA_SelectPlaceInVisionRange", "Script_ConcretePlaceInVisionRange");
}

int BrainPop(lua_State* state) {
  const int count = lua_gettop(state);
  // A count that is no finite number would read as the most negative integer, which pops the
  // whole stack: it is refused as a wrong argument.
  if (count < 1 || count > 2 || !IsHandle(state, 1) || (count == 2 && !IsNumber(state, 2)))
    return Fail(state, "LUA_Pop: args error");
  const int32_t pops = count == 2 ? FloatToInt(LuaNumberToFloat(lua_tonumber(state, 2))) : 1;
  if (pops == INT32_MIN) return Fail(state, "LUA_Pop: args error");
  NPC_c* character = Character(state, 1);
  if (!character) return Fail(state, "LUA_Pop: no character");
  character->PopBrains(pops);
  return Answer(state, true);
}

int BrainPush(lua_State* state) {
  if (lua_gettop(state) != 2 || !IsHandle(state, 1) || !IsString(state, 2))
    return Fail(state, "LUA_Push: args error");
  NPC_c* character = Character(state, 1);
  if (!character) return Fail(state, "LUA_Push: no character");
  character->PushBrainByName(lua_tostring(state, 2));
  return Answer(state, true);
}

int BrainIdToNum(lua_State* state) {
  if (lua_gettop(state) != 1 || !IsHandle(state, 1))
    return Fail(state, "ClientScriptSystem_c::Brain_IdToNum: args error");
  NPC_c* character = Character(state, 1);
  lua_pushnumber(state, character ? NPC_c::IdOf(character) : -1);
  return 1;
}

int BrainNumToId(lua_State* state) {
  if (lua_gettop(state) != 1 || !IsNumber(state, 1))
    return Fail(state, "ClientScriptSystem_c::Brain_NumToId: args error");
  const int32_t id = FloatToInt(LuaNumberToFloat(lua_tonumber(state, 1)));
  auto* found =
      id < 0 ? nullptr : static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, static_cast<uint32_t>(id)));
  NPC_c* character = InWorld(found);
  if (!character) return Fail(state, "ClientScriptSystem_c::Brain_NumToId: no such character");
  lua_pushlightuserdata(state, character);
  return 1;
}

// The character the script runs for: the record's, else the one whose event or script is being
// handled.
NPC_c* CurrentCharacter(lua_State* state) {
  ClientScriptSystem_c* system = System(state);
  if (!system) return nullptr;
  NPC_c* current =
      system->m_Definition.m_pCharacter ? system->m_Definition.m_pCharacter : system->m_pEventInitiator;
  return ScriptCharacterIsLive(SCRIPT_CHARACTERS_CLIENT, current) ? InWorld(current) : nullptr;
}

// A character in its own brain step (a Lua term called from its brain) gets no new brains: the
// running brain would be deleted under its own step.
bool InBrainStep(const NPC_c* character) { return character->m_iBrainSteps > 0; }

int BrainLoad(lua_State* state) {
  ai::DefinitionState_t* definition = Definition(state);
  const int count = lua_gettop(state);
  // The first form names the set first, the second the character.
  const int first = count >= 1 && IsHandle(state, 1) ? 2 : 1;
  if (!definition || count < first || count > first + 2 || !IsString(state, first) ||
      (count >= first + 1 && !IsBoolean(state, first + 1)) ||
      (count >= first + 2 && !IsBoolean(state, first + 2)))
    return Answer(state, false);
  NPC_c* character = first == 2 ? Character(state, 1) : CurrentCharacter(state);
  ai::BrainSet_c* set = BrainSetFind(lua_tostring(state, first));
  if (!character || !set || InBrainStep(character)) return Answer(state, false);
  const bool replace = count < first + 1 || Flag(state, first + 1);
  const bool merge = count >= first + 2 && Flag(state, first + 2);
  character->SetBrains(set->m_apPrototypes, set->m_iCount, replace, merge);
  return Answer(state, true);
}

int BrainLoadDefault(lua_State* state) {
  ai::DefinitionState_t* definition = Definition(state);
  const int count = lua_gettop(state);
  const int first = count >= 1 && IsHandle(state, 1) ? 2 : 1;
  // Up to three booleans after the optional character; a last extra one is read and ignored.
  bool formOk = definition && count - first + 1 <= 3;
  for (int i = first; formOk && i <= count; ++i) formOk = IsBoolean(state, i);
  if (!formOk) return Fail(state, "Brain_LoadDefault : args error");
  NPC_c* character = first == 2 ? Character(state, 1) : CurrentCharacter(state);
  if (!character) return Fail(state, "Brain_LoadDefault : no character");
  if (InBrainStep(character)) return Answer(state, false);
  const bool replace = count < first || Flag(state, first);
  const bool merge = count >= first + 1 && Flag(state, first + 1);
  CharacterLoadDefaultBrains(character, replace, merge);
  return Answer(state, true);
}
}  // namespace

const luaL_Reg g_BrainScriptWords[] = {
    {"StartFuzzy", BrainStartFuzzy},
    {"StartScripted", BrainStartScripted},
    {"State", BrainState},
    {"SwitchDelay", BrainSwitchDelay},
    {"SelectPlace", BrainSelectPlace},
    {"SelectPlaceInRange", BrainSelectPlaceInRange},
    {"Pop", BrainPop},
    {"Push", BrainPush},
    {"IdToNum", BrainIdToNum},
    {"NumToId", BrainNumToId},
    {"Prefetch", BrainPrefetch},
    {"Load", BrainLoad},
    {"LoadDefault", BrainLoadDefault},
    {"InterruptOnCast", BrainInterruptOnCast},
    {"InterruptOnHit", BrainInterruptOnHit},
    {"InterruptOnEnemy", BrainInterruptOnEnemy},
    {"InterruptOnHandler", BrainInterruptOnHandler},
    {"InterruptOnContainerHit", BrainInterruptOnContainerHit},
    {"InterruptOnCry", BrainInterruptOnCry},
    {"InterruptOnCombat", BrainInterruptOnCombat},
    {"InterruptOnClick", BrainInterruptOnClick},
    {"InterruptOnTalk", BrainInterruptOnTalk},
    {"InterruptSenseTo", BrainInterruptSenseTo},
    {"InterruptTo", BrainInterruptTo},
    {"End", BrainEnd},
    {nullptr, nullptr},
};
