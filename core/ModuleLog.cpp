// ModuleLog.cpp -- the log module's static object.
#include "core/ModuleLog.h"

#include "core/StaticInit.h"

namespace {
STATIC_INIT(STATIC_INIT_LOG) ModuleLog_c g_ModuleLog;
}  // namespace

Module_c* GetModuleLog() { return &g_ModuleLog; }
