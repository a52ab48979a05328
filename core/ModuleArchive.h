// ModuleArchive.h -- the archive module: mounts the ".pk" archives after the file module's walk.
#pragma once
#include "core/Module.h"

class ModuleArchive_c : public Module_c {
 public:
  ModuleArchive_c() : Module_c("ModuleArchive_c") {}
  bool Init() override;
  // Deletes the archives' entries and closes the archives.
  void Shutdown() override;
  Module_c** GetDependencies() override;
};

Module_c* GetModuleArchive();
