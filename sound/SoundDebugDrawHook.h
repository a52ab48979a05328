// SoundDebugDrawHook.h -- how the sound module names the debug-draw module among its
// dependencies: that module lives in a layer above this one, which fills the hook in.
#pragma once
#include "core/Module.h"

// The debug-draw module's accessor; null until the layer that owns it sets it, and then the
// sound module starts without it.
using SoundModuleGetter_t = Module_c* (*)();
void SoundSetDebugDrawModuleGetter(SoundModuleGetter_t getter);
