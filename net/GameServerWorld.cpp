// GameServerWorld.cpp -- the plain world of the game server and the factory that makes worlds.
#include "net/GameServerWorld.h"

#include "net/GameNetMapMessages.h"
#include "net/GameServer.h"
#include "net/NetLog.h"

namespace {
// Makes the game server's worlds and gives the plain world its grid, bounds test and fog reply.
// GameServerCreateWorld uses the factory when one is set and otherwise builds a GameServerWorld_c,
// so the factory has to be set before the first world that needs it. InitGrid fixes the tile
// counts that HoldsPoint measures against and sizes the fog that SendFogOfWar hands out.
GameServerWorldFactory_t g_pWorldFactory = nullptr;
}  // namespace

GameServerWorld_c::GameServerWorld_c(const char* mapName, uint32_t seed, int32_t eventNamespace,
                                     int32_t creator)
    : m_szMapName(mapName), m_uSeed(seed), m_iEventNamespace(eventNamespace), m_iCreator(creator) {}

GameServerWorld_c::~GameServerWorld_c() {
  // The world owns these objects; their interface hides its destructor, so Release is the way to
  // give them up.
  for (GameServerWorldObject_i* object : m_Objects) object->Release();
}

bool GameServerWorld_c::InitGrid(int32_t tilesX, int32_t maxTiles, int32_t tilesZ) {
  // Each axis is bounded before the product is formed. A grid of 8 by 8 needs maxTiles of at least
  // 64; a refusal leaves the old grid and fog as they were.
  if (tilesX < 1 || tilesZ < 1 || tilesX > kServerWorldMaxTilesPerAxis ||
      tilesZ > kServerWorldMaxTilesPerAxis || tilesX * tilesZ > maxTiles || maxTiles > kServerWorldMaxTiles)
    return false;
  m_iTilesX = tilesX;
  m_iTilesZ = tilesZ;
  // Sixteen fog cells a tile each way: 4 by 3 tiles give 64 by 48 cells.
  m_WarFog.Resize(tilesX * 16, tilesZ * 16);
  return true;
}

bool GameServerWorld_c::HoldsPoint(float x, float y, float z) const {
  constexpr float kLargest = static_cast<float>(kServerWorldMaxTilesPerAxis * kServerWorldTileSize);
  // An axis without tiles takes the largest map size as its bound, so a world whose grid was not
  // set still refuses far-off points.
  const float width = m_iTilesX > 0 ? static_cast<float>(m_iTilesX * kServerWorldTileSize) : kLargest;
  const float depth = m_iTilesZ > 0 ? static_cast<float>(m_iTilesZ * kServerWorldTileSize) : kLargest;
  // Written so that NaN fails every comparison.
  return x >= 0.0f && x <= width && z >= 0.0f && z <= depth && y >= -kLargest && y <= kLargest;
}

bool GameServerWorld_c::SendFogOfWar(GameServer_c* server, int32_t slot) {
  if (m_WarFog.m_iWidth <= 0 || m_WarFog.m_iHeight <= 0 || m_WarFog.m_Bits.empty()) return false;
  // The response carries only its id, so the fog must be in the shared copy before the message
  // goes out.
  SharedWarFog() = m_WarFog;
  const uint32_t response = NET_MSG_WAR_FOG_RESPONSE;
  server->SendMessageToClient(GAME_CLIENT_IN_GAME, &response, slot);
  return true;
}

// The server has one client, and it is the one asking: there is nobody else to stop or start.
void GameServerWorld_c::StopOtherClients(GameServer_c*, int32_t) {
  NetLogPrintf(NET_LOG_SERVER, 2, "World %s: Stopt all other clients", GetMapName());
}

void GameServerWorld_c::StartOtherClients(GameServer_c*) {
  NetLogPrintf(NET_LOG_SERVER, 2, "World %s: Start all other clients that were stopped", GetMapName());
}

void GameServerSetWorldFactory(GameServerWorldFactory_t factory) { g_pWorldFactory = factory; }

GameServerWorld_c* GameServerCreateWorld(const char* mapName, uint32_t seed, int32_t eventNamespace,
                                         int32_t creator) {
  if (g_pWorldFactory) return g_pWorldFactory(mapName, seed, eventNamespace, creator);
  return new GameServerWorld_c(mapName, seed, eventNamespace, creator);
}
