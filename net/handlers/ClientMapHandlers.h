// ClientMapHandlers.h -- the client's map road handlers and what they ask of the game's loading.
//
// Building a level is the game flow's and the level builder's: the hooks start the map loading
// with the user interface, or run a level script and build the level without it (each false on
// failure), and find a portal's record. By default they are the game's (game/MapLoading.h): the
// map loading loads the script's map through the game, a level script runs as the one argument of
// "exec" when the file exists, and the build step has nothing more to do. Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"

// A record of the portal table: its name, and the centre of its box on the current map.
struct ClientPortal_t {
  char m_szName[64];
  uint8_t m_bHasBox;
  float m_afCentre[3];
};

struct ClientMapHooks_t {
  bool (*m_pfnStartMapLoading)(const char* levelScript);
  bool (*m_pfnRunLevelScript)(const char* levelScript);
  bool (*m_pfnBuildLevel)();
  // The portal record of the id; false when none has it.
  bool (*m_pfnFindPortal)(int32_t id, ClientPortal_t* portal);
};
extern ClientMapHooks_t g_ClientMapHooks;

// "<map>.ls", the whole cut to 255 characters.
String256_c ClientLevelScriptName(const char* mapName);
void ClientRegisterMapHandlers();
