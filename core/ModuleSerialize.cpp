// ModuleSerialize.cpp -- the serialization module's static object, start and shutdown.
#include "core/ModuleSerialize.h"

#include "core/ChainedListsRestore.h"
#include "core/ModuleFile.h"
#include "core/Serializer.h"
#include "core/StaticInit.h"

namespace {
STATIC_INIT(STATIC_INIT_SERIALIZATION) ModuleSerialize_c g_ModuleSerialize;
}  // namespace

Module_c* GetModuleSerialize() { return &g_ModuleSerialize; }

Module_c** ModuleSerialize_c::GetDependencies() {
  static Module_c* dependencies[] = {GetModuleFile(), nullptr};
  return dependencies;
}

bool ModuleSerialize_c::Init() {
  // A start after a shutdown finds the factories the shutdown took out of the list.
  SerializerListRestore();
  SerializerTableClear();
  return Module_c::Init();
}

void ModuleSerialize_c::Shutdown() {
  Module_c::Shutdown();
  SerializerRegisteredFree();
  SerializerListClear();
}
