// ModuleServer.cpp -- the server module's start, frame, idle step, clear and console commands.
#include "net/ModuleServer.h"

#include <algorithm>
#include <limits>

#include "core/Clock.h"
#include "core/ConsoleCommand.h"
#include "core/LinkList.h"
#include "core/ModuleConsole.h"
#include "core/ModuleSerialize.h"
#include "core/Profiler.h"
#include "net/GameServer.h"
#include "net/GameServerChat.h"
#include "net/LobbyAccounts.h"
#include "net/LobbyServer.h"
#include "net/ModuleCrypt.h"
#include "net/ModuleGameNet.h"
#include "net/ModuleNetwork.h"
#include "net/NetLink.h"
#include "net/ServerList.h"

namespace {
ModuleServer_c g_ModuleServer;
// Null until ServerSetRegisterHandlersHook is called, so Init tests it before the call.
void (*g_pfnRegisterHandlers)() = nullptr;
}  // namespace
// Defined between two unnamed namespaces because the header declares it extern: inside either one
// it would be a different variable, private to this source.
Module_c* (*g_pfnServerRulesModule)() = nullptr;
namespace {

// The links in the one list of links, which the game's start is checked against.
const Link_c kLinks[] = {
    LINK_ENTRY(g_pfnRegisterHandlers),
    LINK_ENTRY(g_pfnServerRulesModule),
};

// Every caller tests the result for null before using it, as an id may have no server behind it.
GameServer_c* GameServerAt(int32_t id) { return static_cast<GameServer_c*>(GetGameServer(id)); }

class ConCmd_net_clients_list_c : public ConsoleCommand_c {
 public:
  ConCmd_net_clients_list_c() : ConsoleCommand_c("net_clients_list", "n") {
    m_pHelp = "[serverid] Prints list of all clients";
  }
  void Execute(const ConArgs_c& args, bool&) override {
    if (GameServer_c* server = GameServerAt(args.GetInt(0))) server->ListConnectedClients();
  }
};

class ConCmd_net_kick_out_c : public ConsoleCommand_c {
 public:
  ConCmd_net_kick_out_c() : ConsoleCommand_c("net_kick_out", "nn") {
    m_pHelp = "[serverid] [clientid] Kicks client out from game";
  }
  void Execute(const ConArgs_c& args, bool&) override {
    if (GameServer_c* server = GameServerAt(args.GetInt(0))) server->Logout(args.GetInt(1));
  }
};

ConCmd_net_clients_list_c g_ConCmdClientsList;
ConCmd_net_kick_out_c g_ConCmdKickOut;

// A game server without a logged-in client whose activity time is a minute past.
bool IsAbandoned(GameServer_c* server, double now) {
  // The limit itself counts: with an activity time of 100.0 the server is abandoned from 160.0 on,
  // provided nobody is logged in.
  return !server->IsClientLoggedIn(0) && now >= server->m_dActivityTime + 60.0;
}
}  // namespace

ModuleServer_c* GetModuleServer() { return &g_ModuleServer; }

void ServerSetRegisterHandlersHook(void (*hook)()) { g_pfnRegisterHandlers = hook; }

Module_c** ModuleServer_c::GetDependencies() {
  // Built on every call: the rules module joins once the game has installed its link.
  static Module_c* s_dependencies[8];
  // The seven candidates and the closing null just fill the eight entries of s_dependencies, so an
  // eighth module needs a larger array.
  Module_c* const all[] = {GetModuleCrypt(),    GetModuleConsole(),
                           GetModuleNetwork(),  GetModuleGameNet(),
                           GetModuleGameChat(), g_pfnServerRulesModule ? g_pfnServerRulesModule() : nullptr,
                           GetModuleSerialize()};
  int count = 0;
  for (Module_c* module : all)
    if (module) s_dependencies[count++] = module;
  // A null entry ends the list, so null candidates are left out above; one copied in the middle
  // would hide the modules after it.
  s_dependencies[count] = nullptr;
  return s_dependencies;
}

// The servers are deleted while the link still exists; only then is the link stopped.
void ModuleServer_c::Clear() {
  DeleteAllServers();
  NetworkStop();
}

// Clear runs before the handlers are registered, so the module starts with no server and no link.
bool ModuleServer_c::Init() {
  ConsoleCommand_c::Register(&g_ConCmdClientsList, true);
  ConsoleCommand_c::Register(&g_ConCmdKickOut, true);
  LobbyRegisterKeyCommand();
  Clear();
  if (g_pfnRegisterHandlers) g_pfnRegisterHandlers();
  LobbyRegisterMessageHandlers();
  return Module_c::Init();
}

void ModuleServer_c::Shutdown() {
  Clear();
  Module_c::Shutdown();
}

void ModuleServer_c::Update(double seconds) {
  ProfileBegin(0, 0);
  // A long frame is cut, not split: at 0.1 s the server advances by one world step and the rest of
  // the time is dropped.
  if (NetworkGetMode() == 1)
    for (int32_t id = 0; id < GetGameServerCount(); ++id)
      if (GameServer_c* server = GameServerAt(id)) server->Frame(std::min(seconds, kGameServerWorldStep));
  ProfileEnd(0);
}

// Walks the servers by id and skips ids without one. Outside single play each server gets the time
// since its own last frame, with no upper limit here, unlike in Update.
void ModuleServer_c::Idle() {
  ProfileBegin(1, 0);
  if (g_pLobbyServer) static_cast<LobbyServer_c*>(g_pLobbyServer)->Step();
  const bool single = NetworkGetMode() == 1;
  for (int32_t id = 0; id < GetGameServerCount(); ++id) {
    GameServer_c* server = GameServerAt(id);
    if (!server) continue;
    if (single) {
      // Only the packets are read here, because Update already runs the frame in single play.
      server->ReceiveLoop();
      continue;
    }
    const double now = TimeGetSeconds();
    double seconds = now - server->m_dLastFrameTime;
    // Frame thus gets a step above zero even when the clock has not moved since the last turn; the
    // negated test also catches a NaN.
    if (!(seconds > 0.0)) seconds = std::numeric_limits<double>::denorm_min();
    server->m_dLastFrameTime = now;
    server->Frame(seconds);
    // Last in the round, since the server pointer must not be used once the server is removed.
    if (IsAbandoned(server, now)) RemoveGameServer(id);
  }
  ProfileEnd(1);
}
