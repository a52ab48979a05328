// SceneWater.cpp -- the water's scene object: its box over the world and the tile bounds after a
// change of the water level.
#include "HXWorld/SceneWater.h"

#include "HXWorld/TesselWorld.h"
#include "HXWorld/Water_local.h"
#include "core/Serializer.h"
#include "scene/SceneTile.h"

// Keeps the water's box and the tile bounds in step with the water level. A level change raises a
// flag in g_Water; the next Update clears it, rebuilds the box and refreshes each tile.
extern SerializerInstance_c<SceneWater_c> g_SceneWaterSerializer;

SceneWater_c::SceneWater_c() : SceneSpotlitObject_c(g_SceneObjectClasses.GetClass("water")) {
  m_pBox = &m_Box;
  if (g_pTesselWorld) OnTransformChanged();
}

void SceneWater_c::OnTransformChanged() {
  const float h = WaterGetHeight();
  const TesselWorld_c* world = g_pTesselWorld;
  const float width = world ? float(world->m_aiGridSize[0] * TesselWorld_c::kTileSize) : 0.0f;
  const float depth = world ? float(world->m_aiGridSize[2] * TesselWorld_c::kTileSize) : 0.0f;
  // At level 5 the box runs from 4.9 to 5.1 in height. Without a world its width and depth are 0.
  m_Box = BoundingBox_t(D3DXVECTOR4(0.0f, h - 0.1f, 0.0f, 1.0f), D3DXVECTOR4(width, h + 0.1f, depth, 1.0f));
}

Serializer_c* SceneWater_c::GetSerializer() { return &g_SceneWaterSerializer; }

void SceneWater_c::Update(double) {
  if (!g_Water.m_bHeightChanged) return;
  // Cleared before the world test, so a change that arrives without a world is used up too.
  g_Water.m_bHeightChanged = 0;
  OnTransformChanged();
  TesselWorld_c* world = g_pTesselWorld;
  if (!world) return;
  for (int32_t x = 0; x < world->m_aiGridSize[0]; ++x)
    for (int32_t z = 0; z < world->m_aiGridSize[2]; ++z) {
      SceneTile_c* tile = world->AcquireTile(x, 0, z);
      if (!tile) continue;
      // The bounds are marked stale before the tile is activated, and the release balances the
      // acquire above.
      tile->m_bBoundsValid = 0;
      world->ActivateTile(tile);
      SceneTileRelease(tile, false);
    }
}

void SceneWater_c::Serialize(Serializeable_c& stream, SceneWater_c*& water) {
  stream.TransferLabel("SceneWater_c");
  // Reading into a null pointer creates the object, whose constructor places the box, since the
  // box itself is not stored.
  if (stream.IsReading() && !water) water = new SceneWater_c;
  SceneSpotlitObject_c::Serialize(stream, water);
}
