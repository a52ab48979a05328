// ModulePers.h -- the character-setup module: the ".per" block commands, the catalogue of the
// setups in the media and the setup hash's lifetime.
//
// Its start registers the block commands with the definition-language module, catalogues every
// ".per" file of the file table (at most 768 names of 63 characters, sorted by unsigned bytes) and
// tracks changes of the media root; its shutdown empties the catalogue, the prefetch list and the
// setup hash. It starts after the file, console, definition-language and world modules; the world
// module lives above this layer and is handed over before the modules are added. Main thread only.
#pragma once
#include "core/Module.h"

constexpr int kPersMaxTotal = 768;
constexpr int kPersNameSize = 64;

class ModulePers_c : public Module_c {
 public:
  ModulePers_c();
  Module_c** GetDependencies() override;
  bool Init() override;
  void Shutdown() override;
};

ModulePers_c* GetModulePers();
// The world module the setups' module starts after.
void PersSetWorldModule(Module_c* module);

// Registers the seven block commands with the definition-language module (which owns them).
void PersRegisterCommands();
// Builds the catalogue from the file table, with its warnings.
void PersCatalogueBuild();
void PersCatalogueClear();
int PersCatalogueCount();
const char* PersCatalogueName(int index);
// The prefetch list, then every setup still in the hash, released; the hash emptied.
void PersReleaseAll();
