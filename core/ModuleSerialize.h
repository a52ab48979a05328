// ModuleSerialize.h -- the serialization module: owns the lifetime of the factory and object lists.
#pragma once
#include "core/Module.h"

class ModuleSerialize_c : public Module_c {
 public:
  ModuleSerialize_c() : Module_c("ModuleSerialize_c") {}
  // Empties the pointer-id table.
  bool Init() override;
  // Frees the registered-object list and the factory list's nodes.
  void Shutdown() override;
  Module_c** GetDependencies() override;
};

Module_c* GetModuleSerialize();
