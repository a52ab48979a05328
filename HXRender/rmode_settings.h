// rmode_settings.h -- the render layer's settings and the safe-mode defaults.
//
// The "r_" settings live in g_EngineSettings, bound to their console variables by the
// configuration module; the "-safemode" and "-autodetect" switches in g_CommandLineSwitches.
#pragma once
#include "core/ModuleQrnConfig.h"

// The "-safemode" settings: preset 1024 by 768 full-screen, mode 0, no shadow maps, gamma 1,
// picmip 2, no clouds, path "ps11", no anti-aliasing, no water; the low-memory switch cleared.
void RenderApplySafeModeDefaults();
