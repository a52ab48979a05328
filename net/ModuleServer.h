// ModuleServer.h -- the server module: the lobby and the game servers, their handlers, the frame
// and idle steps that drive them, and the console commands that inspect them.
//
// Init registers the lobby's handlers and, through the hook the game's handler layer sets, the
// game server's; Clear (also the start of every game) deletes every server and stops the link.
// Update runs each game server's frame in single play (at most 1/30 s); Idle steps the lobby and
// reads the game servers' packets, and outside single play also runs their frames and removes a
// game server a minute after its last client left. Main thread only.
#pragma once
#include "core/Module.h"

class ModuleServer_c : public Module_c {
 public:
  constexpr ModuleServer_c() : Module_c("ModuleServer_c") {}
  // Deletes the lobby and every game server, then stops the link.
  void Clear();
  bool Init() override;
  void Shutdown() override;
  void Update(double seconds) override;
  void Idle() override;
  Module_c** GetDependencies() override;
};

ModuleServer_c* GetModuleServer();
// Set once by the layer of the game server's handlers; the module's start calls it.
void ServerSetRegisterHandlersHook(void (*hook)());
// The server's rules module (spell behaviours, item generation, character geometry), which the
// game's start names here: the server module starts after it.
extern Module_c* (*g_pfnServerRulesModule)();
