// ModuleRpgServer.h -- the game server's rules module: at its start it builds the server spell
// table, loads the item generation script and reads the characters' collision sizes; at its end it
// frees them again.
//
// The server module starts after it (the game's start names it through g_pfnServerRulesModule).
// The tables live from the start to the shutdown. Main thread only.
#pragma once
#include "core/Module.h"

class ModuleRpgServer_c : public Module_c {
 public:
  constexpr ModuleRpgServer_c() : Module_c("ModuleRpgServer_c") {}
  // In this order: the server spell table, the item generator with "item_generation.lua"
  // (ItemGeneratorStart: the old one deleted), the character geometry table read from
  // "characters_geometry.bin"; then the base.
  bool Init() override;
  // Frees the character geometry table, deletes the item generator and every server
  // behaviour with its information; then the base.
  void Shutdown() override;
  // The log module.
  Module_c** GetDependencies() override;
};

ModuleRpgServer_c* GetModuleRpgServer();
