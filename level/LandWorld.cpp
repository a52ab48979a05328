// LandWorld.cpp -- the level's world.
#include "level/LandWorld.h"

#include "HXWorld/TesselWorld.h"
#include "characters/NavGrid.h"
#include "level/LevelBuild.h"

namespace {
// The level world by its serial: the current world holds the reference, and a world made at the
// address of a freed level world is not the level's.
uint32_t g_uLevelWorldSerial = 0;
bool g_bLoading = false;
LandRecord_t g_Record;
}  // namespace

bool LandWorldSizeValid(int32_t width, int32_t height) {
  return width > 0 && height > 0 &&
         TesselWorld_c::IsGridSizeValid(width / TesselWorld_c::kTileSize, height / TesselWorld_c::kTileSize);
}

void LandWorldCreate() {
  const LandDescription_t& land = g_LevelBuild;
  if (!LandWorldSizeValid(land.m_iWidth, land.m_iHeight) || land.m_iDivisorX < 1 || land.m_iDivisorZ < 1)
    return;
  SetCurrentTesselWorld(nullptr, false);
  auto* world =
      new TesselWorld_c(land.m_iWidth / TesselWorld_c::kTileSize, land.m_iHeight / TesselWorld_c::kTileSize);
  // The land collides from the start: what the level places is tested against it.
  SetCurrentTesselWorld(world, true);
  world->Release();
  g_uLevelWorldSerial = world->GetSerial();
  NavGridCreate(land.m_iWidth, land.m_iHeight);
  g_bLoading = true;
  g_Record = {land.m_iWidth, land.m_iHeight, land.m_iWidth / land.m_iDivisorX,
              land.m_iHeight / land.m_iDivisorZ};
}

bool LandWorldIsLevels() { return g_pTesselWorld && g_pTesselWorld->GetSerial() == g_uLevelWorldSerial; }
bool LandWorldIsLoading() { return g_bLoading && LandWorldIsLevels(); }
void LandWorldSetLoading(bool loading) { g_bLoading = loading; }
const LandRecord_t& LandWorldRecord() { return g_Record; }
