// ClientMapHandlers.h -- the client's map road handlers and what they ask of the game's loading.
//
// Building a level is the game flow's and the level builder's: the hooks start the map loading
// with the user interface, or run a level script and build the level without it (each false on
// failure). By default they are the game's (game/MapLoading.h): the map loading loads the script's
// map through the game, a level script runs as the one argument of "exec" when the file exists,
// and the build step has nothing more to do. Main thread only.
#pragma once
#include "core/String.h"

struct ClientMapHooks_t {
  bool (*m_pfnStartMapLoading)(const char* levelScript);
  bool (*m_pfnRunLevelScript)(const char* levelScript);
  bool (*m_pfnBuildLevel)();
};
extern ClientMapHooks_t g_ClientMapHooks;

// "<map>.ls", the whole cut to 255 characters.
String256_c ClientLevelScriptName(const char* mapName);
void ClientRegisterMapHandlers();
