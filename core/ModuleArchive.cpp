// ModuleArchive.cpp -- the archive module's static object, start and shutdown.
#include "core/ModuleArchive.h"

#include "core/FileArchive.h"
#include "core/ModuleFile.h"
#include "core/StaticInit.h"

namespace {
// Mounts the archives at start, after the file module it depends on, and detaches them at
// shutdown.
STATIC_INIT(STATIC_INIT_ARCHIVE) ModuleArchive_c g_ModuleArchive;
}  // namespace

Module_c* GetModuleArchive() { return &g_ModuleArchive; }

Module_c** ModuleArchive_c::GetDependencies() {
  static Module_c* dependencies[] = {GetModuleFile(), nullptr};
  return dependencies;
}

bool ModuleArchive_c::Init() {
  ArchiveMountAll();
  return Module_c::Init();
}

void ModuleArchive_c::Shutdown() {
  // Modules stop in reverse start order, so the file module is still started here.
  ArchiveDetachAll();
  Module_c::Shutdown();
}
