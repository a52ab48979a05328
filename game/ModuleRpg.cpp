// ModuleRpg.cpp -- the rules tables' module.
#include "game/ModuleRpg.h"

#include "core/CsvReader.h"
#include "core/ModuleFile.h"
#include "core/ModuleQrnConfig.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgItemTable.h"
#include "spells/SpellRegistry.h"

namespace {
ModuleRpg_c g_ModuleRpg;
}  // namespace

ModuleRpg_c* GetModuleRpg() { return &g_ModuleRpg; }

bool ModuleRpg_c::Init() {
  CsvReader_c spells;
  SpellRegisterAll(spells.Open("spells.csv") ? &spells : nullptr);
  RpgCharacterTableLoad("characters.csv");
  ItemClassTableLoad("item_classes.csv");
  ItemSubclassTableLoad("item_subclasses.csv");
  ItemTableLoad("items.csv");
  return Module_c::Init();
}

void ModuleRpg_c::Shutdown() {
  ItemTablesFree();
  RpgCharacterTableFree();
  SpellDestroyAll();
  Module_c::Shutdown();
}

Module_c** ModuleRpg_c::GetDependencies() {
  static Module_c* dependencies[] = {GetModuleFile(), GetModuleQrnConfig(), nullptr};
  return dependencies;
}
