// ModuleGame.cpp -- the game module and the game it owns.
#include "game/ModuleGame.h"

#include "HXWorld/ModuleTessel.h"
#include "game/Game.h"
#include "game/ModuleGameMisc.h"
#include "net/ModuleClient.h"

namespace {
// Ties the game's life to its module: the game is created before the base class's Init and
// destroyed after its Shutdown, so it exists the whole time the module is started.
ModuleGame_c g_ModuleGame;
}  // namespace

ModuleGame_c* GetModuleGame() { return &g_ModuleGame; }

Module_c** ModuleGame_c::GetDependencies() {
  static Module_c* dependencies[] = {GetModuleTessel(), GetModuleClient(), GetModuleGameMisc(), nullptr};
  return dependencies;
}

bool ModuleGame_c::Init() {
  GameCreate();
  return Module_c::Init();
}

void ModuleGame_c::Shutdown() {
  Module_c::Shutdown();
  GameDestroy();
}
