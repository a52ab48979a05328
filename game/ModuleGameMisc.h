// ModuleGameMisc.h -- the game's misc module: it prepares the client side of the game world at
// the start: the debug commands "debug_teleport" and "debug_spawn", the object id tables, the
// spells, the weapon trails' pool, the game's scene object classes and the collision classes that
// make four of them solid, the character events classes, the object class masks, the outline's
// look, the container effects ("container_effects.csv"), and the sound tables of maps, item
// subclasses and scattered meshes with the ambience controller until its stop; once every module
// has started, the functions that stored objects point at; its update drives the ambience. The
// world module's stop deletes the classes with its own.
#pragma once
#include "core/Module.h"

class ModuleGameMisc_c : public Module_c {
 public:
  constexpr ModuleGameMisc_c() : Module_c("ModuleGameMisc_c") {}
  bool Init() override;
  // Enters the stored functions (GameMiscRegisterStoredFunctions).
  void AfterAllStarted() override;
  void Shutdown() override;
  // The ambience's frame, at most 0.066 s long.
  void Update(double seconds) override;
  Module_c** GetDependencies() override;
};

// The map music table, a new ambience controller, the item and scatter sound tables, in that
// order; and their free in the other (the controller stopped first).
void GameSoundTablesLoad();
void GameSoundTablesFree();

// Enters the functions that stored objects point at in the serializer's registered list, so that
// a written pointer to one names it: the characters' clear-view test, which the watch and
// dialogue cameras' controllers hold as their obstruction query. (The follow point, the object's
// anchor raised by 1.5, is the world module's, registered at its start.)
void GameMiscRegisterStoredFunctions();

ModuleGameMisc_c* GetModuleGameMisc();
