// ModuleRpg.h -- the module that owns the game's rules tables: at its start it reads the spell
// table, the character table and the item tables of the media, and at its end frees them.
//
// A table that cannot be opened stays empty and the start still succeeds. The tables live from
// the module's start to its shutdown; the game's client and server read them. Main thread only.
#pragma once
#include "core/Module.h"

class ModuleRpg_c : public Module_c {
 public:
  constexpr ModuleRpg_c() : Module_c("ModuleRpg_c") {}
  // "spells.csv", "characters.csv", then "item_classes.csv", "item_subclasses.csv" and
  // "items.csv"; then the base.
  bool Init() override;
  // Frees the tables, then the base.
  void Shutdown() override;
  // The file and configuration modules.
  Module_c** GetDependencies() override;
};

ModuleRpg_c* GetModuleRpg();
