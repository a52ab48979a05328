// ModuleRpgServer.cpp -- the start and the shutdown of the server's rules.
#include "spells/ModuleRpgServer.h"

#include "core/LuaFunctions.h"
#include "core/LuaStateMachine.h"
#include "core/ModuleLog.h"
#include "rpg/CharacterGeometryTable.h"
#include "spells/ServerSpellTable.h"

namespace {
ModuleRpgServer_c g_ModuleRpgServer;
}  // namespace

ModuleRpgServer_c* GetModuleRpgServer() { return &g_ModuleRpgServer; }

bool ModuleRpgServer_c::Init() {
  SpellServerRegisterAll();
  delete m_pItemGeneration;
  m_pItemGeneration = new LuaFunctions_c;
  m_pItemGeneration->GetStateMachine()->OpenLibraries();
  // A media without the script generates nothing; the start goes on.
  m_pItemGeneration->RunFile("item_generation.lua");
  CharacterGeometryTableCreate();
  LoadCharactersGeometry("characters_geometry.bin");
  return Module_c::Init();
}

void ModuleRpgServer_c::Shutdown() {
  CharacterGeometryTableFree();
  delete m_pItemGeneration;
  m_pItemGeneration = nullptr;
  ServerSpellTableDelete();
  Module_c::Shutdown();
}

Module_c** ModuleRpgServer_c::GetDependencies() {
  static Module_c* dependencies[] = {GetModuleLog(), nullptr};
  return dependencies;
}
