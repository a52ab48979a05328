// ModuleRandom.cpp -- the random module's static object and shutdown.
#include "core/ModuleRandom.h"

#include "core/ChainedListsRestore.h"
#include "core/RandomGenerator.h"
#include "core/StaticInit.h"

namespace {
STATIC_INIT(STATIC_INIT_RANDOM) ModuleRandom_c g_ModuleRandom;
}  // namespace

bool ModuleRandom_c::Init() {
  RandomGeneratorListRestore();
  return Module_c::Init();
}

void ModuleRandom_c::Shutdown() {
  Module_c::Shutdown();
  // Emptied only after the base shutdown, the reverse of Init, which refills the list before the
  // base start; keep the two orders mirrored.
  RandomGeneratorListClear();
}

Module_c* GetModuleRandom() { return &g_ModuleRandom; }
