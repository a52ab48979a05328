// ModuleLand.h -- the land module: it owns the level-building state of a map from the program's
// start to its stop: the level commands and their tables, the generator's seeds and the angle table
// of the level's regions; its stop lets go of the level's world, place tags and navigation grid.
#pragma once
#include "core/Module.h"

class ModuleLand_c : public Module_c {
 public:
  constexpr ModuleLand_c() : Module_c("ModuleLand_c") {}
  bool Init() override;
  void Shutdown() override;
  Module_c** GetDependencies() override;
};

ModuleLand_c* GetModuleLand();
