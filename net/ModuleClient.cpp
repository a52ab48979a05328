// ModuleClient.cpp -- the client module.
#include "net/ModuleClient.h"

#include "core/CallbackLists.h"
#include "core/Clock.h"
#include "core/LinkList.h"
#include "core/ModuleConsole.h"
#include "net/GameClient.h"
#include "net/ModuleClientData.h"
#include "net/ModuleCrypt.h"
#include "net/ModuleGameNet.h"
#include "net/ModuleNetwork.h"
#include "net/NetLink.h"
#include "net/NetServerSearch.h"

// Drives the one game client and the server searches from the module's update and idle turns.
// Three links, null until another layer sets them, let this layer call handlers, a scheduler and a
// rules module it does not include. Update and Idle reach the client through WithClient, which
// does nothing while there is none, and Clear is the teardown shared by Init, Release and
// Shutdown.
void (*g_pfnClientRegisterHandlers)() = nullptr;
void (*g_pfnClientRegisterAIScheduler)() = nullptr;
Module_c* (*g_pfnClientRulesModule)() = nullptr;

// The link in the one list of links, which the game's start is checked against.
namespace {
const Link_c kLinks[] = {
    LINK_ENTRY(g_pfnClientRegisterHandlers),
    LINK_ENTRY(g_pfnClientRegisterAIScheduler),
    LINK_ENTRY(g_pfnClientRulesModule),
};
}  // namespace

namespace {
ModuleClient_c g_ModuleClient;

// The window's activation: deactivation pauses, activation resumes.
void OnActivate(bool active) {
  if (g_pGameClient) g_pGameClient->RequestPause(active);
}

// Runs the step with a reference held on the client.
template <typename Step_t>
void WithClient(Step_t step) {
  // The pointer is copied because the step may change g_pGameClient; AddRef and Release must act
  // on the same object.
  GameClient_c* client = g_pGameClient;
  if (!client) return;
  client->AddRef();
  step(client);
  client->Release();
}
}  // namespace

ModuleClient_c* GetModuleClient() { return &g_ModuleClient; }

void ModuleClient_c::Clear() {
  // Gives up one reference, not the object itself: when this happens inside a WithClient step, the
  // client lives on until that step has returned.
  if (g_pGameClient) g_pGameClient->Release();
  g_pGameClient = nullptr;
  NetworkStop();
}

bool ModuleClient_c::Init() {
  Clear();
  if (g_pfnClientRegisterHandlers) g_pfnClientRegisterHandlers();
  if (g_pfnClientRegisterAIScheduler) g_pfnClientRegisterAIScheduler();
  g_ActivateCallbacks.Add(OnActivate);
  return Module_c::Init();
}

void ModuleClient_c::Shutdown() {
  // The list holds plain pointers, so the searches are deleted before the list's own memory is
  // freed.
  for (NetServerSearch_c* search : m_Searches) delete search;
  m_Searches.Free();
  Clear();
  g_ActivateCallbacks.Unregister(OnActivate);
  Module_c::Shutdown();
}

void ModuleClient_c::Update(double seconds) {
  WithClient([seconds](GameClient_c* client) {
    client->Pump();
    client->Update(seconds);
  });
}

void ModuleClient_c::Idle() {
  // One clock reading serves all searches of this turn.
  const double now = TimeGetSeconds();
  for (NetServerSearch_c* search : m_Searches) search->Pump(now);
  WithClient([](GameClient_c* client) { client->Pump(); });
}

void ModuleClient_c::AddServerSearch(NetServerSearch_c* search) {
  // Null is turned away here because Idle calls Pump on each entry without a test.
  if (search) m_Searches.Push(search);
}

Module_c** ModuleClient_c::GetDependencies() {
  // Built on every call: the rules module comes first once the game has installed its link.
  static Module_c* s_dependencies[8];
  // Seven candidates and the closing null fill the eight slots exactly; a further dependency needs
  // a larger array.
  Module_c* const all[] = {g_pfnClientRulesModule ? g_pfnClientRulesModule() : nullptr,
                           GetModuleCrypt(),
                           GetModuleTimer(),
                           GetModuleConsole(),
                           GetModuleNetwork(),
                           GetModuleGameNet(),
                           GetModuleClientData()};
  int count = 0;
  for (Module_c* module : all)
    if (module) s_dependencies[count++] = module;
  s_dependencies[count] = nullptr;
  return s_dependencies;
}
