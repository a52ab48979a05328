// ModuleFile.h -- the file module: fills the file table at start-up and empties it at shutdown.
//
// Its start walks the media folder (or takes the table from the file-system cache), applying the
// exclusions and setting the add-on set aside, and starts the loader thread. Its shutdown stops
// the thread, rewrites the cache while one exists, and deletes every file and folder text.
#pragma once
#include "core/Module.h"

class ModuleFile_c : public Module_c {
 public:
  ModuleFile_c() : Module_c("ModuleFile_c") {}
  bool Init() override;
  void Shutdown() override;
  Module_c** GetDependencies() override;
};

Module_c* GetModuleFile();
