// ModuleRpg.h -- the role-playing module: it owns the game's data tables. At its start it reads
// the map table, opens the spell table, reads the character tables, the portal and quest tables,
// the dialogue list, the filling dialogues, the item tables and the talk schemes of the media; at
// its end it frees them.
//
// A table that cannot be opened stays empty and the start still succeeds. Each table puts its
// reload on the table-reload list once and takes it off at the shutdown. The tables live from the
// module's start to its shutdown; the game's client and server read them. Main thread only.
#pragma once
#include "core/Module.h"

class ModuleRpg_c : public Module_c {
 public:
  constexpr ModuleRpg_c() : Module_c("ModuleRpg_c") {}
  // "maps.csv", "spells.csv" (opened), "characters.csv", "character_quest.csv", "portals.csv",
  // the quest tables, the "dialogs_" tables, the "filling_dialogs" tables, then
  // "item_classes.csv", "item_subclasses.csv", "items.csv", the statistics' fields and last the
  // talk tables; then the base.
  bool Init() override;
  // Frees the tables, then the base.
  void Shutdown() override;
  // The file and configuration modules.
  Module_c** GetDependencies() override;
};

ModuleRpg_c* GetModuleRpg();
