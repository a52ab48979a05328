// ModuleRpg.cpp -- the role-playing module: the game's data tables from start to shutdown.
#include "game/ModuleRpg.h"

#include "characters/PortalTable.h"
#include "core/ModuleFile.h"
#include "core/ModuleQrnConfig.h"
#include "net/FillingDialogs.h"
#include "net/MapInfoTable.h"
#include "rpg/CharacterQuestTable.h"
#include "rpg/DialogList.h"
#include "rpg/ItemMeshPreload.h"
#include "rpg/MeshParts.h"
#include "rpg/QuestTables.h"
#include "rpg/TalkSchemes.h"
#include "rpg/RpgExpTables.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterStatsInfo.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgItemTable.h"
#include "spells/SpellRegistry.h"

namespace {
ModuleRpg_c g_ModuleRpg;
}  // namespace

ModuleRpg_c* GetModuleRpg() { return &g_ModuleRpg; }

bool ModuleRpg_c::Init() {
  MapInfoTableLoad("maps.csv");
  // The spells are registered from it by the misc module, which starts after this one; the
  // pages' time-of-day states and their coefficients are read with it.
  SpellTablesOpen();
  // The replicated fields of the delays and of the role-playing data, before any replicate.
  RpgSpellDelaysRegisterReplication();
  RpgCharacterInfoRegisterReplication();
  RpgCharacterTableLoad("characters.csv");
  CharacterQuestTableLoad();
  PortalTableLoad("portals.csv");
  QuestTablesLoad();
  DialogListLoad();
  FillingDialogsLoad();
  ItemClassTableLoad("item_classes.csv");
  ItemSubclassTableLoad("item_subclasses.csv");
  ItemTableLoad("items.csv");
  MeshPartsLoad("meshparts.rpg");
  DropsTableLoad("drops.csv");
  rpgCharacterStatsInfoRegister();
  // Last: the talk schemes refer to the map, character and filling-dialogue records, and their
  // reload must run after those tables' reloads.
  TalkTablesInit();
  return Module_c::Init();
}

void ModuleRpg_c::Shutdown() {
  TalkTablesFree();
  DialogListFree();
  QuestTablesFree();
  PortalTableFree();
  MeshPartsFree();
  ReleasePreloadedItemMeshes();
  ItemTablesFree();
  CharacterQuestTableFree();
  RpgCharacterTableFree();
  SpellTableClose();
  FillingDialogsFree();
  MapInfoTableFree();
  RpgExpTablesFree();
  Module_c::Shutdown();
}

Module_c** ModuleRpg_c::GetDependencies() {
  static Module_c* dependencies[] = {GetModuleFile(), GetModuleQrnConfig(), nullptr};
  return dependencies;
}
