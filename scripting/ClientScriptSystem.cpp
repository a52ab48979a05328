// ClientScriptSystem.cpp -- the client's script system.
#include "scripting/ClientScriptSystem.h"

#include "net/GameNetScriptMessages.h"
#include "scripting/ScriptEventMessage.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "ai/BehaviorBase.h"
#include "ai/BehaviorAttackBySpell.h"
#include "ai/BehaviorCombat.h"
#include "ai/BehaviorDirectedCasts.h"
#include "ai/BehaviorFleeing.h"
#include "ai/BehaviorFollowing.h"
#include "ai/BehaviorPentagrams.h"
#include "ai/BehaviorHomepoint.h"
#include "ai/BehaviorLook.h"
#include "ai/BehaviorMovingAttacks.h"
#include "ai/BehaviorRequests.h"
#include "ai/BehaviorSpellKinds.h"
#include "ai/BehaviorSummoning.h"
#include "ai/BehaviorTalk.h"
#include "ai/BehaviorTeleport.h"
#include "ai/BehaviorTimedSpells.h"
#include "ai/BehaviorWaiting.h"
#include "ai/BehaviorWalking.h"
#include "ai/PerceptionCondition.h"
#include "ai/PerceptionCrowd.h"
#include "ai/PerceptionDistance.h"
#include "ai/PerceptionEvent.h"
#include "ai/PerceptionFilter.h"
#include "ai/PerceptionIdentity.h"
#include "ai/PerceptionInterrupt.h"
#include "ai/PerceptionLua.h"
#include "ai/PerceptionMemory.h"
#include "ai/PerceptionState.h"
#include "ai/Brain.h"
#include "ai/BrainRegistry.h"
#include "characters/NPC.h"
#include "core/EventHandler.h"
#include "core/LinkList.h"
#include "core/LuaMetaTable.h"
#include "core/LuaStateMachine.h"
#include "spells/hxSpell.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomGenerator.h"
#include "core/RandomLcg.h"
#include "net/GameClient.h"
#include "net/NetLog.h"
#include "scripting/BrainScriptWords.h"
#include "scripting/ShowWords.h"

// Ties the client's Lua state to the game: construction fills the script libraries, and the
// overrides then pass what scripts ask for to the game client or to function-pointer hooks. Events
// part ways in RaiseEvent, which either runs the handlers on the spot or has GenerateEvent pack
// and send a message. The initiator kept in the system links an event's handling to
// StartDefaultBrainAfterInit, which must run afterwards because it consumes that pointer. The
// lookups at the end lead from a Lua state back to the system and its definition record. Where a
// hook or the game client is absent, the request is dropped.
void (*g_pfnClientScriptMapChange)(const char* mapName, const char* portalName) = nullptr;

namespace {
const Link_c kLinks[] = {
    LINK_ENTRY(g_pfnClientScriptMapChange),
};
}  // namespace

// Without a state machine the constructor leaves early: the object exists, but no script word or
// spell kind is registered. One library's words are spread over several tables, each handed over
// under the same library name.
ClientScriptSystem_c::ClientScriptSystem_c() {
  LuaStateMachine_c* machine = GetStateMachine();
  if (!machine) return;
  machine->RegisterLibrary("Show", g_ShowActorWords);
  machine->RegisterLibrary("Show", g_ShowSceneWords);
  machine->RegisterLibrary("Show", g_ShowCameraWords);
  machine->RegisterLibrary("Brain", g_BrainScriptWords);
  machine->RegisterLibrary("Behavior", g_BehaviorFieldWords);
  machine->RegisterLibrary("Behavior", g_BehaviorWalkingWords);
  machine->RegisterLibrary("Behavior", g_BehaviorFollowingWords);
  machine->RegisterLibrary("Behavior", g_BehaviorFleeingWords);
  machine->RegisterLibrary("Behavior", g_BehaviorTeleportWords);
  machine->RegisterLibrary("Behavior", g_BehaviorWaitingWords);
  machine->RegisterLibrary("Behavior", g_BehaviorCombatWords);
  machine->RegisterLibrary("Behavior", g_BehaviorSpellKindWords);
  machine->RegisterLibrary("Behavior", g_BehaviorAttackBySpellWords);
  machine->RegisterLibrary("Behavior", g_BehaviorMovingAttackWords);
  machine->RegisterLibrary("Behavior", g_BehaviorSummoningWords);
  machine->RegisterLibrary("Behavior", g_BehaviorDirectedCastWords);
  machine->RegisterLibrary("Behavior", g_BehaviorPentagramWords);
  machine->RegisterLibrary("Behavior", g_BehaviorTalkWords);
  machine->RegisterLibrary("Behavior", g_BehaviorRequestWords);
  machine->RegisterLibrary("Behavior", g_BehaviorHomepointWords);
  machine->RegisterLibrary("Behavior", g_BehaviorTimedSpellWords);
  machine->RegisterLibrary("Behavior", g_BehaviorLookWords);
  machine->RegisterLibrary("Perception", g_PerceptionTermWords);
  machine->RegisterLibrary("Perception", g_PerceptionLuaWords);
  machine->RegisterLibrary("Perception", g_PerceptionDistanceWords);
  machine->RegisterLibrary("Perception", g_PerceptionIdentityWords);
  machine->RegisterLibrary("Perception", g_PerceptionConditionWords);
  machine->RegisterLibrary("Perception", g_PerceptionMemoryWords);
  machine->RegisterLibrary("Perception", g_PerceptionInterruptWords);
  machine->RegisterLibrary("Perception", g_PerceptionEventWords);
  machine->RegisterLibrary("Perception", g_PerceptionCrowdWords);
  machine->RegisterLibrary("Perception", g_PerceptionStateWords);
  machine->RegisterLibrary("Perception", g_PerceptionFilterWords);
  // Each spell kind becomes an integer global, so scripts can pass the bare name where a word
  // expects the number.
  if (LuaMetaTable_c* globals = machine->GetGlobals())
    for (const rpgSpellTypeName_t& kind : kRpgSpellTypeNames) globals->SetInt(kind.m_pszName, kind.m_eType);
}

// Deleting null does nothing, so a system with no open definition needs no test. Both objects
// belong to the record while it points at them: code that takes one over must clear its pointer
// first, or it would be freed twice.
ClientScriptSystem_c::~ClientScriptSystem_c() {
  delete m_Definition.m_pBehavior;
  delete m_Definition.m_pBrain;
  m_Definition = {};
}

void ClientScriptSystem_c::Log(const char* format, ...) {
  char text[1025];
  va_list args;
  va_start(args, format);
  // vsnprintf cuts long text to fit and still terminates it. The result is then logged as a %s
  // argument, so a percent sign in it is not read as a format a second time.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  NetLogPrintf(1, 1, "--- Lua log begin\n%s\n--- Lua log end", text);
}

void ClientScriptSystem_c::OnLog(const char* text) {
  if (text && g_GameClientHooks.m_pfnShowLogText) g_GameClientHooks.m_pfnShowLogText(text);
}

// Timed scripts run first, so a dialogue one of them queues can begin in the same frame.
void ClientScriptSystem_c::Update(double seconds) {
  ScriptSystem_c::Update(seconds);
  m_Dialogs.Update(seconds);
}

// Each draw advances the shared generator's state, so an added or dropped call shifts the later
// draws of everything else that uses it.
float ClientScriptSystem_c::GetRandom(float low, float high) {
  return RandomLcgFloatRange(g_ClientRandomNumberGenerator.State(), low, high);
}

void ClientScriptSystem_c::ShowText(const char* text) {
  if (text && g_GameClientHooks.m_pfnShowText) g_GameClientHooks.m_pfnShowText(text);
}

void ClientScriptSystem_c::DigThePlayer(const char* name) {
  if (g_pGameClient) g_pGameClient->Dig(name);
}

void ClientScriptSystem_c::DigUpThePlayer(const char* name, const char* text, float x, float y, float z) {
  const float position[3] = {x, y, z};
  if (g_pGameClient) g_pGameClient->DigOut(name, position);
}

void ClientScriptSystem_c::Rest() {
  if (g_pGameClient) g_pGameClient->Rest();
}

// Null names are replaced by empty strings, so the hook gets two valid strings from here.
void ClientScriptSystem_c::MapChange(const char* mapName, const char* portalName) {
  if (g_pfnClientScriptMapChange)
    g_pfnClientScriptMapChange(mapName ? mapName : "", portalName ? portalName : "");
}

bool ClientScriptSystem_c::GenerateEvent(const char* name, const LuaFuncArgs_c* arguments) {
  NetMsgScriptEvent_t message;
  if (!ScriptEventPack(name, arguments, SCRIPT_CHARACTERS_CLIENT, "ClientScriptSystem_c::GenerateEvent",
                       &message))
    return false;
  // Packing comes first, so arguments that cannot be packed fail the same way with or without a
  // game client.
  if (!g_pGameClient) return false;
  g_pGameClient->SendMessage(&message);
  // True means the message was handed to the game client, not that the server has run the event.
  return true;
}

bool ClientScriptSystem_c::RaiseEvent(const char* name, const LuaFuncArgs_c* arguments) {
  if (!name) return false;
  const size_t length = std::strlen(name);
  constexpr size_t kAppear = sizeof("_appear") - 1;
  // The length test keeps the offset from falling before the start of the name. "Orc_appear" has
  // 10 characters and the suffix 7, so the comparison starts at offset 3 and matches.
  if (length >= kAppear && std::strcmp(name + length - kAppear, "_appear") == 0)
    return HandleEvent(ScriptEventMake(name, kScriptEventKind), arguments);
  return GenerateEvent(name, arguments);
}

void StartDefaultBrainAfterInit(const char* eventName, ClientScriptSystem_c* scripts) {
  if (!scripts) return;
  NPC_c* initiator = scripts->m_pEventInitiator;
  // Cleared before the tests below, so no early return leaves a pointer to a character that may be
  // gone by the next event.
  scripts->m_pEventInitiator = nullptr;
  const size_t length = eventName ? std::strlen(eventName) : 0;
  // A bare "_init" has exactly 5 characters and is refused, as it names no character; "Orc_init"
  // has 8 and is compared from offset 3.
  if (length <= 5 || std::strcmp(eventName + length - 5, "_init") != 0) return;
  if (!initiator || initiator->m_iBrainCount > 0) return;
  const char* special = initiator->m_szCustomName.Get();
  // Only one of the two names is tried: a character whose special name has no brain set goes
  // straight on to GetPersName, without a look at m_szName.
  ai::BrainSet_c* set = BrainSetFind(special[0] ? special : initiator->m_szName.Get());
  if (!set) set = BrainSetFind(initiator->GetPersName());
  if (!set) return;
  initiator->SetBrains(set->m_apPrototypes, set->m_iCount, true, false);
}

// The caller owns the new system and may delete it through the base pointer, since the destructor
// is virtual.
ScriptSystem_c* ClientScriptSystemCreate() { return new ClientScriptSystem_c; }

ClientScriptSystem_c* ClientScriptSystemFind(lua_State* state) {
  // The cast yields null both when no system is found and when the one found is of another kind.
  return dynamic_cast<ClientScriptSystem_c*>(ScriptSystemFind(state));
}

// The pointer leads into the system itself: it must not be deleted, and it is valid only while
// that system lives.
ai::DefinitionState_t* ClientScriptDefinitionState(lua_State* state) {
  ClientScriptSystem_c* scripts = ClientScriptSystemFind(state);
  return scripts ? &scripts->m_Definition : nullptr;
}
