// ModuleSinCos.cpp -- start of the sine-table module.
#include "core/ModuleSinCos.h"

#include "core/SinCosTable.h"
#include "core/StaticInit.h"

STATIC_INIT(STATIC_INIT_SINE_TABLE) ModuleSinCos_c g_ModuleSinCos;

Module_c* GetModuleSinCos() { return &g_ModuleSinCos; }

bool ModuleSinCos_c::Init() {
  // The table is filled ahead of the base start, whose result is what the caller gets.
  SinCosTableInit();
  return Module_c::Init();
}
