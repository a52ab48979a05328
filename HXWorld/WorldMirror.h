// WorldMirror.h -- the border mirror table: copies of the first two tile rows of each border of
// the world reflected about its edge, so the land seems to go on. Rebuilt every frame that asks
// for it; the landscape, the water and the shadow fitting draw from it. Main thread only.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

class SceneTile_c;
class SceneWorld_c;
struct SceneCameraInfo_t;

// One mirrored copy of a border tile: a vertex (x, y, z) of the tile is drawn at
// (x * sx + ox, y, z * sz + oz).
struct WorldMirrorInstance_t {
  D3DXVECTOR4 m_vScale;   // sx, 1, sz, 1
  D3DXVECTOR4 m_vOffset;  // ox, 0, oz, 1
  SceneTile_c* m_pTile;
};

constexpr int kWorldMirrorInstances = 272;

extern bool g_bWorldMirrorBorders;
extern WorldMirrorInstance_t g_aWorldMirror[kWorldMirrorInstances];
extern int32_t g_iWorldMirrorCount;

// Adds the copies of the world's border tiles that the camera's view volume may see: the corners
// and edges of the first ring, then, when the world is at least 2 tiles each way, the second
// ring. Copies past the table's room are left out.
void WorldMirrorTilesCollect(SceneCameraInfo_t* camera, SceneWorld_c* world);
// The copy of tile (x, z) by the mask: 1, 2, 4, 8 reflect it about its west, east, south or north
// side; 0x10, 0x20, 0x40, 0x80 reflect it about the west or south side and move it 2 tiles
// further west, east, south or north. Nothing when the tile does not exist, the moved box lies
// wholly behind a plane of the view volume or the table is full.
void WorldMirrorTileAdd(SceneCameraInfo_t* camera, SceneWorld_c* world, int32_t x, int32_t z, uint32_t mask);
