// ClientScriptSystem.cpp -- the client's script system.
#include "scripting/ClientScriptSystem.h"

#include "net/GameNetScriptMessages.h"
#include "scripting/ScriptEventMessage.h"

#include <cstdarg>
#include <cstring>

#include "ai/BehaviorBase.h"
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
#include "scripting/ScriptLog.h"

void (*g_pfnClientScriptMapChange)(const char* mapName, const char* portalName) = nullptr;

namespace {
const Link_c kLinks[] = {
    LINK_ENTRY(g_pfnClientScriptMapChange),
};
}  // namespace

ClientScriptSystem_c::~ClientScriptSystem_c() {
  delete m_Definition.m_pBehavior;
  m_Definition.m_pBehavior = nullptr;
}

void ClientScriptSystem_c::Log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  ScriptLogWarningV(format, args);
  va_end(args);
}

void ClientScriptSystem_c::Update(double seconds) {
  ScriptSystem_c::Update(seconds);
  m_Dialogs.Update(seconds);
}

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

void ClientScriptSystem_c::MapChange(const char* mapName, const char* portalName) {
  if (g_pfnClientScriptMapChange)
    g_pfnClientScriptMapChange(mapName ? mapName : "", portalName ? portalName : "");
}

bool ClientScriptSystem_c::GenerateEvent(const char* name, const LuaFuncArgs_c* arguments) {
  NetMsgScriptEvent_t message;
  if (!ScriptEventPack(name, arguments, SCRIPT_CHARACTERS_CLIENT, "ClientScriptSystem_c::GenerateEvent",
                       &message))
    return false;
  if (!g_pGameClient) return false;
  g_pGameClient->SendMessage(&message);
  return true;
}

bool ClientScriptSystem_c::RaiseEvent(const char* name, const LuaFuncArgs_c* arguments) {
  if (!name) return false;
  const size_t length = std::strlen(name);
  constexpr size_t kAppear = sizeof("_appear") - 1;
  if (length >= kAppear && std::strcmp(name + length - kAppear, "_appear") == 0)
    return HandleEvent(ScriptEventMake(name, kScriptEventKind), arguments);
  return GenerateEvent(name, arguments);
}

void ClientScriptSystem_c::StartDefaultBrainAfterInit(NPC_c* character) {
  if (!character || character->m_iBrainDepth < 1) return;
  const char* top = ActiveBrainName(character);
  const size_t length = std::strlen(top);
  if (!character->HasActiveBrain() || length < 5 || std::strcmp(top + length - 5, "_init") != 0) return;
  character->PopBrains(1);
  character->StopActiveBrain();
  character->ActivateTopBrain();
  ++character->m_iBrainsStarted;
}

ScriptSystem_c* ClientScriptSystemCreate() {
  auto* scripts = new ClientScriptSystem_c;
  if (LuaStateMachine_c* machine = scripts->GetStateMachine()) {
    machine->RegisterLibrary("Perception", g_PerceptionTermWords);
    machine->RegisterLibrary("Behavior", g_BehaviorFieldWords);
  }
  // The spell kinds, by the names the AI scripts use.
  if (LuaStateMachine_c* machine = scripts->GetStateMachine(); machine && machine->GetGlobals())
    for (const rpgSpellTypeName_t& kind : kRpgSpellTypeNames)
      machine->GetGlobals()->SetInt(kind.m_pszName, kind.m_eType);
  return scripts;
}

ai::DefinitionState_t* ClientScriptDefinitionState(lua_State* state) {
  auto* scripts = dynamic_cast<ClientScriptSystem_c*>(ScriptSystemFind(state));
  return scripts ? &scripts->m_Definition : nullptr;
}
