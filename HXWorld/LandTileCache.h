// LandTileCache.h -- the landscape tile vertex cache: the 17 x 17 vertices of every tile's land
// patch, built once per tile and map in a few large shared vertex buffers, and the tile index
// buffers of the four levels of detail.
//
// The cache has one entry per tile of the largest level world (2048), laid out in order over
// vertex buffers of at most 52309 vertices (181 tiles); an entry is dirty after start and after
// every invalidation (map load, world clear) and is rebuilt on its first draw. Entry index =
// tile z x (world tile columns) + tile x. The world module creates the cache at its start and
// releases it at its stop. Main thread only.
#pragma once
#include <cstdint>

class RenderIndexBuffer_c;
class RenderVertexBuffer_c;
struct LandCell_t;

// One landscape vertex (built-in vertex format 12).
struct LandVertex_t {
  uint16_t m_uX;           // land cell column in the world
  int16_t m_iHeight;       // sixteenths of a unit
  uint16_t m_uZ;           // land cell row
  uint16_t m_uOne;         // always 1
  uint32_t m_uNormal;      // A 0, R G B the normal's x y z as (n x 0.5 + 0.5) x 255
  uint32_t m_uWeights012;  // R G B the weights of layers 0, 1, 2; A 0
  uint32_t m_uWeights345;  // R G B the weights of layers 3, 4, 5; A 0
};
static_assert(sizeof(LandVertex_t) == 20, "the landscape vertex is 20 bytes");

struct LandTileCacheEntry_t {
  RenderVertexBuffer_c* m_pVertexBuffer;
  uint32_t m_uFirstVertex;
  uint8_t m_bDirty;
};

constexpr int kLandTileCacheEntries = 2048;
constexpr int kLandTileVertices = 17 * 17;
constexpr int kLandTileBufferVertices = 52309;  // 181 tiles
constexpr int kLandTileLevels = 4;
// The window of cells a tile's vertices are made from: one cell around the tile, one more east
// and north for the last normals.
constexpr int kLandGatherStride = 19;

// Lays the entries out over their vertex buffers and makes the list and strip index buffers of
// each level, in that order. The entries start dirty.
void LandTileCacheInit();
// Every entry dirty; the vertex buffers and the index buffers released.
void LandTileCacheRelease();
void LandTileCacheInvalidate();
// The entry when it is clean, else null (also for an index outside the cache).
LandTileCacheEntry_t* LandTileCacheGet(int32_t index);
// Clears the dirty mark and returns the entry; null outside the cache.
LandTileCacheEntry_t* LandTileCacheAcquire(int32_t index);
LandVertex_t* LandTileLock(LandTileCacheEntry_t* entry);
void LandTileUnlock(LandTileCacheEntry_t* entry);
// The entry of tile (x, z) of the current level world, filled from its cells; null without a
// world or for a tile outside it.
LandTileCacheEntry_t* LandTileRebuild(int32_t tileX, int32_t tileZ);
// The 289 vertices of tile (x, z) of the current level world. Without border mirroring the
// vertices' x and z stop at the world's last cell.
void LandTileFillVertices(LandVertex_t* vertices, int32_t tileX, int32_t tileZ, bool mirrorBorders);
// Cells (x0 .. x0 + 18, z0 .. z0 + 18) of the current level world into out (19 per row, zeroed
// first), the weights of each tile's layers moved to the target layers of the same texture
// (summed, at most 255). Cells of negative tiles stay zero; the tile column east of the world
// copies the world's last column, its first column the height 3 h1 - h2 over 2 of the two cells
// before it (held to 16 bits), and the tile row north of the world likewise.
void LandCellsGather(int32_t x0, int32_t z0, LandCell_t* out, const int32_t* targetLayers);

// The strip or the list buffer of a level (0..3), and the number of indices it holds.
RenderIndexBuffer_c* LandTileIndexBuffer(int level, bool strip);
int LandTileIndexCount(int level, bool strip);
// The indices of a level into out (room for LandTileIndexCount); returns their number.
int LandTileIndexList(int level, uint16_t* out);
int LandTileIndexStrip(int level, uint16_t* out);
