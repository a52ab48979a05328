// ModuleRpgServer.cpp -- the start and the shutdown of the server's rules.
#include "spells/ModuleRpgServer.h"

#include "core/ModuleLog.h"
#include "rpg/CharacterGeometryTable.h"
#include "rpg/rpgItemGenerate.h"
#include "spells/ServerSpellTable.h"

namespace {
ModuleRpgServer_c g_ModuleRpgServer;
}  // namespace

ModuleRpgServer_c* GetModuleRpgServer() { return &g_ModuleRpgServer; }

bool ModuleRpgServer_c::Init() {
  SpellServerRegisterAll();
  // A media without the script generates nothing; the start goes on.
  ItemGeneratorStart();
  CharacterGeometryTableCreate();
  LoadCharactersGeometry("characters_geometry.bin");
  return Module_c::Init();
}

void ModuleRpgServer_c::Shutdown() {
  CharacterGeometryTableFree();
  ItemGeneratorStop();
  ServerSpellTableDelete();
  Module_c::Shutdown();
}

Module_c** ModuleRpgServer_c::GetDependencies() {
  static Module_c* dependencies[] = {GetModuleLog(), nullptr};
  return dependencies;
}
