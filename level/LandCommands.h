// LandCommands.h -- the level script's command family: the 106 "landscape_" commands, registered in
// their table order when the land module starts, and the helpers they share.
//
// Each command sets a setting (the land description, the presets, the pending mesh modifiers, the
// pass order, the world's weather, clouds and lighting), creates one land effect (set up from its
// arguments, appended to the effect list, the last effect from now on) or modifies the last effect.
// The console checks the arguments against the signatures first. Main thread only.
#pragma once
#include <cstdint>

#include "net/GameNetMapMessages.h"

class ConArgs_c;

// The commands in table order; a name already registered keeps its command ("landscape_water",
// "landscape_lighting" and "landscape_lighting_key" are the world's and the lighting's own).
void LandCommandsRegister();

// Origin groups are numbered 1 to 32.
constexpr int32_t kLandOriginGroups = 32;

// Preset slot = its name (argument 0) and sixteen numbers (arguments 1 to 16).
void LandPresetSet(int slot, const ConArgs_c& args);

// The map properties the pass order sends to the game server: the map's size, the water level +
// 1024, whether a water file is set (not empty, not "(no file)") and the server script's base name.
NetMsgMapProperties_t LandMapProperties();

// False, with a warning naming the command and argument, when a number argument is not finite.
bool LandArgumentsFinite(const ConArgs_c& args, const char* command);
