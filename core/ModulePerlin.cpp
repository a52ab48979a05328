// ModulePerlin.cpp -- start of the noise module.
#include "core/ModulePerlin.h"

#include "core/PerlinNoise.h"
#include "core/StaticInit.h"

// Builds the noise tables before the base call marks the module started; it names no dependencies.
STATIC_INIT(STATIC_INIT_PERLIN) ModulePerlin_c g_ModulePerlin;

Module_c* GetModulePerlin() { return &g_ModulePerlin; }

bool ModulePerlin_c::Init() {
  PerlinNoiseInitTables();
  return Module_c::Init();
}
