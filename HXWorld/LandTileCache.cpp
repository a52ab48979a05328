// LandTileCache.cpp -- the landscape tile vertex cache and the tile index buffers.
#include "HXWorld/LandTileCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "HXRender/rmode_buffers.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/WorldMirror.h"
#include "core/LandGrid.h"
#include "core/PointerArray.h"

namespace {

// Keeps the landscape tiles' vertices in shared buffers and makes the index buffers that join them
// into triangles. LandTileRebuild marks an entry clean, locks its run of vertices and has them
// filled from a window of cells that reaches past the tile, so edge vertices see their neighbours'
// heights and weights. Invalidation only marks entries dirty, after which LandTileCacheGet
// withholds them until they are acquired again. Indices count from a tile's own first vertex, so
// one pair of index buffers per level fits every tile.
constexpr int kCells = TesselWorld_c::kTileSize;  // 16
constexpr int kSide = kCells + 1;                 // 17 vertices along a side

LandTileCacheEntry_t g_aEntries[kLandTileCacheEntries];
PtrArray_T<RenderVertexBuffer_c> g_VertexBuffers;
RenderIndexBuffer_c* g_apIndexBuffers[kLandTileLevels][2] = {};  // [level][strip]

// 16, 8, 4 and 2 quads for levels 0 to 3.
int QuadsPerSide(int level) { return kCells >> level; }

RenderIndexBuffer_c* MakeIndexBuffer(int level, bool strip) {
  const int count = LandTileIndexCount(level, strip);
  RenderIndexBuffer_c* buffer = RenderCreateIndexBuffer(count, false);
  auto* indices = static_cast<uint16_t*>(buffer->Lock(0, count, 0));
  if (indices) {
    if (strip)
      LandTileIndexStrip(level, indices);
    else
      LandTileIndexList(level, indices);
    buffer->Unlock();
  }
  return buffer;
}

uint32_t ClampByte(float v) {
  // Truncated, then held to 0..255; NaN becomes 0.
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<uint32_t>(v);
}

int16_t ClampHeight(int32_t h) { return static_cast<int16_t>(std::clamp<int32_t>(h, INT16_MIN, INT16_MAX)); }

// The layer map of a patch onto the target layers: source slot i goes to the target slot of the
// same texture id, or nowhere (-1).
void LayerMap(const TesselLandObject_c* patch, const int32_t* targetLayers, int32_t* map) {
  for (int i = 0; i < TesselLandObject_c::kLayers; ++i) {
    map[i] = -1;
    // An empty slot must be skipped here, or its -1 would match an empty target slot.
    if (patch->m_aiTextures[i] == -1) continue;
    for (int k = 0; k < TesselLandObject_c::kLayers; ++k)
      if (targetLayers[k] == patch->m_aiTextures[i]) {
        map[i] = k;
        break;
      }
  }
}

void AddWeights(const LandCell_t& source, const int32_t* map, LandCell_t* target) {
  for (int i = 0; i < TesselLandObject_c::kLayers; ++i) {
    if (map[i] < 0) continue;
    // Added as int so that 200 + 100 is held at 255 instead of wrapping to 44.
    const int sum = target->m_aWeights[map[i]] + source.m_aWeights[i];
    target->m_aWeights[map[i]] = static_cast<uint8_t>(std::min(sum, 255));
  }
}

D3DXVECTOR3 Unit(const D3DXVECTOR3& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // A vector of length 0 comes back unchanged, which avoids a division by 0.
  return length > 0.0f ? D3DXVECTOR3(v.x / length, v.y / length, v.z / length) : v;
}

D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return D3DXVECTOR3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

uint32_t Pack(uint32_t r, uint32_t g, uint32_t b) { return r << 16 | g << 8 | b; }

}  // namespace

void LandTileCacheInit() {
  RenderVertexBuffer_c* buffer = nullptr;
  // Starting as if a buffer were full makes the first pass create one.
  int used = kLandTileBufferVertices;
  for (int i = 0; i < kLandTileCacheEntries; ++i) {
    if (used + kLandTileVertices > kLandTileBufferVertices) {
      const int tilesPerBuffer = kLandTileBufferVertices / kLandTileVertices;
      // The last buffer is cut to what is left: 11 buffers of 181 tiles hold 1991 entries, and the
      // twelfth holds the remaining 57.
      const int tiles = std::min(tilesPerBuffer, kLandTileCacheEntries - i);
      buffer = RenderCreateVertexBuffer(tiles * kLandTileVertices, sizeof(LandVertex_t), 0, false, false);
      g_VertexBuffers.Push(buffer);
      used = 0;
    }
    g_aEntries[i] = {buffer, static_cast<uint32_t>(used), 1};
    used += kLandTileVertices;
  }
  for (int level = 0; level < kLandTileLevels; ++level) {
    g_apIndexBuffers[level][0] = MakeIndexBuffer(level, false);
    g_apIndexBuffers[level][1] = MakeIndexBuffer(level, true);
  }
}

void LandTileCacheRelease() {
  // Dirty entries are not handed out by LandTileCacheGet, so none is returned after its buffer is
  // gone.
  LandTileCacheInvalidate();
  for (int i = 0; i < g_VertexBuffers.Count(); ++i) RenderObjectRelease(g_VertexBuffers[i]);
  g_VertexBuffers.Free();
  for (LandTileCacheEntry_t& entry : g_aEntries) entry.m_pVertexBuffer = nullptr;
  for (auto& level : g_apIndexBuffers)
    for (RenderIndexBuffer_c*& buffer : level) {
      RenderObjectRelease(buffer);
      buffer = nullptr;
    }
}

void LandTileCacheInvalidate() {
  for (LandTileCacheEntry_t& entry : g_aEntries) entry.m_bDirty = 1;
}

LandTileCacheEntry_t* LandTileCacheGet(int32_t index) {
  if (index < 0 || index >= kLandTileCacheEntries) return nullptr;
  LandTileCacheEntry_t* entry = &g_aEntries[index];
  return entry->m_bDirty ? nullptr : entry;
}

LandTileCacheEntry_t* LandTileCacheAcquire(int32_t index) {
  if (index < 0 || index >= kLandTileCacheEntries) return nullptr;
  // The mark is cleared before any vertex is written; the caller has to fill the entry.
  g_aEntries[index].m_bDirty = 0;
  return &g_aEntries[index];
}

LandVertex_t* LandTileLock(LandTileCacheEntry_t* entry) {
  if (!entry || !entry->m_pVertexBuffer) return nullptr;
  return static_cast<LandVertex_t*>(
      entry->m_pVertexBuffer->Lock(static_cast<int>(entry->m_uFirstVertex), kLandTileVertices, 0));
}

void LandTileUnlock(LandTileCacheEntry_t* entry) {
  if (entry && entry->m_pVertexBuffer) entry->m_pVertexBuffer->Unlock();
}

LandTileCacheEntry_t* LandTileRebuild(int32_t tileX, int32_t tileZ) {
  TesselWorld_c* world = g_pTesselWorld;
  if (!world) return nullptr;
  const int32_t nx = world->m_aiGridSize[0];
  const int32_t nz = world->m_aiGridSize[2];
  if (tileX < 0 || tileZ < 0 || tileX >= nx || tileZ >= nz) return nullptr;
  // In a world 32 tiles wide, tile (5, 2) has index 2 x 32 + 5 = 69. An index past the cache gives
  // a null entry, which LandTileLock answers with null.
  LandTileCacheEntry_t* entry = LandTileCacheAcquire(tileZ * nx + tileX);
  LandVertex_t* vertices = LandTileLock(entry);
  if (!vertices) return entry;
  LandTileFillVertices(vertices, tileX, tileZ, g_bWorldMirrorBorders);
  LandTileUnlock(entry);
  return entry;
}

void LandCellsGather(int32_t x0, int32_t z0, LandCell_t* out, const int32_t* targetLayers) {
  constexpr int n = kLandGatherStride;
  std::memset(out, 0, sizeof(LandCell_t) * n * n);
  TesselWorld_c* world = g_pTesselWorld;
  if (!world) return;
  const int32_t nx = world->m_aiGridSize[0];
  const int32_t nz = world->m_aiGridSize[2];
  const int32_t width = nx * kCells;  // world cells along x
  const int32_t depth = nz * kCells;  // along z
  // The shift rounds down: for tile 0 the window starts at -1, giving tile -1 raised to 0, and
  // ends at 17, giving tile 1.
  const int32_t tx0 = std::max(0, x0 >> 4), tx1 = std::min(nx, (x0 + n - 1) >> 4);
  const int32_t tz0 = std::max(0, z0 >> 4), tz1 = std::min(nz, (z0 + n - 1) >> 4);
  // The world's own cells, tile by tile, with each tile's layers mapped.
  for (int32_t tz = tz0; tz <= tz1 && tz < nz; ++tz)
    for (int32_t tx = tx0; tx <= tx1 && tx < nx; ++tx) {
      TesselLandObject_c* patch = world->GetLandObjectAt(tx, tz);
      if (!patch) continue;
      int32_t map[TesselLandObject_c::kLayers];
      // Patches order their textures independently, so slot numbers mean nothing across patches
      // and weights must be moved by texture id.
      LayerMap(patch, targetLayers, map);
      // The bounds are the overlap of the window with this tile, in world cells.
      for (int32_t cz = std::max(z0, tz * kCells); cz < std::min(z0 + n, (tz + 1) * kCells); ++cz)
        for (int32_t cx = std::max(x0, tx * kCells); cx < std::min(x0 + n, (tx + 1) * kCells); ++cx) {
          const LandCell_t* cell = LandGridCell(cx, cz);
          if (!cell) continue;
          LandCell_t* target = &out[(cz - z0) * n + (cx - x0)];
          target->m_iHeight = cell->m_iHeight;
          AddWeights(*cell, map, target);
        }
      world->ReleaseLandObject(patch, false);
    }
  // The tile column east of the world and the tile row north of it continue the world's last
  // column and row; their first column or row leans on along the slope of the two before it.
  auto at = [&](int32_t cx, int32_t cz) -> LandCell_t* {
    if (cx < x0 || cz < z0 || cx >= x0 + n || cz >= z0 + n) return nullptr;
    return &out[(cz - z0) * n + (cx - x0)];
  };
  auto rawHeight = [&](int32_t cx, int32_t cz) -> int32_t {
    const LandCell_t* cell = LandGridCell(std::clamp(cx, 0, width - 1), std::clamp(cz, 0, depth - 1));
    return cell ? cell->m_iHeight : 0;
  };
  auto extendedHeight = [&](int32_t cx, int32_t cz) -> int32_t {
    // Along x first, then along z, from the world's cells.
    auto alongX = [&](int32_t z) -> int32_t {
      if (cx == width && width >= 2)
        return ClampHeight((3 * rawHeight(width - 1, z) - rawHeight(width - 2, z)) / 2);
      return rawHeight(cx, z);
    };
    // At the outer corner both rows are first extended along x, then the results along z.
    if (cz == depth && depth >= 2) return ClampHeight((3 * alongX(depth - 1) - alongX(depth - 2)) / 2);
    return alongX(cz);
  };
  for (int32_t cz = std::max(0, z0); cz < z0 + n; ++cz)
    for (int32_t cx = std::max(0, x0); cx < x0 + n; ++cx) {
      // Cells inside the world were filled by the first pass; adding their weights again would
      // double them.
      if (cx < width && cz < depth) continue;
      if (cx >= width + kCells || cz >= depth + kCells) continue;
      LandCell_t* target = at(cx, cz);
      // The nearest cell inside the world supplies the weights, mapped through its own patch.
      const int32_t sx = std::min(cx, width - 1), sz = std::min(cz, depth - 1);
      TesselLandObject_c* patch = world->GetLandObjectAt(sx >> 4, sz >> 4);
      if (patch) {
        int32_t map[TesselLandObject_c::kLayers];
        LayerMap(patch, targetLayers, map);
        if (const LandCell_t* cell = LandGridCell(sx, sz)) AddWeights(*cell, map, target);
        world->ReleaseLandObject(patch, false);
      }
      target->m_iHeight = static_cast<int16_t>(extendedHeight(cx, cz));
    }
}

void LandTileFillVertices(LandVertex_t* vertices, int32_t tileX, int32_t tileZ, bool mirrorBorders) {
  TesselWorld_c* world = g_pTesselWorld;
  if (!world) return;
  TesselLandObject_c* patch = world->GetLandObjectAt(tileX, tileZ);
  if (!patch) return;
  int32_t layers[TesselLandObject_c::kLayers];
  // The layers are copied because the patch is given back before the cells are gathered.
  std::memcpy(layers, patch->m_aiTextures, sizeof layers);
  world->ReleaseLandObject(patch, false);

  constexpr int n = kLandGatherStride;
  LandCell_t cells[n * n];
  // The window starts one cell before the tile on both axes, so vertex (r, c) is cell (r + 1, c +
  // 1). Vertex (16, 16) then needs index 18 for its far neighbours, the last one in the window.
  LandCellsGather(tileX * kCells - 1, tileZ * kCells - 1, cells, layers);
  const int32_t lastX = world->m_aiGridSize[0] * kCells - 1;
  const int32_t lastZ = world->m_aiGridSize[2] * kCells - 1;
  auto height = [&](int r, int c) { return cells[r * n + c].m_iHeight / 16.0f; };
  for (int r = 0; r < kSide; ++r)
    for (int c = 0; c < kSide; ++c) {
      LandVertex_t& v = vertices[r * kSide + c];
      const LandCell_t& cell = cells[(r + 1) * n + (c + 1)];
      int32_t x = tileX * kCells + c, z = tileZ * kCells + r;
      if (!mirrorBorders) {
        // Applies to the last tile's 17th column: in a world 8 tiles wide, x = 128 becomes 127.
        // The height still comes from the extended cell.
        x = std::min(x, lastX);
        z = std::min(z, lastZ);
      }
      v.m_uX = static_cast<uint16_t>(x);
      v.m_iHeight = cell.m_iHeight;
      v.m_uZ = static_cast<uint16_t>(z);
      v.m_uOne = 1;

      float w[TesselLandObject_c::kLayers];
      float sum = 0.0f;
      for (int k = 0; k < TesselLandObject_c::kLayers; ++k) {
        // Weight stored under an empty slot is ignored and does not count in the sum.
        w[k] = layers[k] == -1 ? 0.0f : cell.m_aWeights[k] / 255.0f;
        sum += w[k];
      }
      // Scales the weights to a sum of 1: two layers of 255 become 0.5 each and are stored as 127
      // after truncation. A cell without weight stays all 0.
      if (sum != 0.0f)
        for (float& weight : w) weight /= sum;
      v.m_uWeights012 = Pack(ClampByte(w[0] * 255.0f), ClampByte(w[1] * 255.0f), ClampByte(w[2] * 255.0f));
      v.m_uWeights345 = Pack(ClampByte(w[3] * 255.0f), ClampByte(w[4] * 255.0f), ClampByte(w[5] * 255.0f));

      // The four edges from the centre to the neighbours north, east, south and west, each made
      // unit; the sum of the crosses of neighbouring edges, turned to point up.
      const float h = height(r + 1, c + 1);
      const D3DXVECTOR3 edges[4] = {Unit(D3DXVECTOR3(0.0f, height(r, c + 1) - h, -1.0f)),
                                    Unit(D3DXVECTOR3(1.0f, height(r + 1, c + 2) - h, 0.0f)),
                                    Unit(D3DXVECTOR3(0.0f, height(r + 2, c + 1) - h, 1.0f)),
                                    Unit(D3DXVECTOR3(-1.0f, height(r + 1, c) - h, 0.0f))};
      D3DXVECTOR3 normal(0.0f, 0.0f, 0.0f);
      for (int e = 0; e < 4; ++e) {
        // Taken in this order the crosses point down on level ground, adding up to (0, -4, 0). The
        // turn below makes that (0, 4, 0), which is stored as 127, 255, 127.
        const D3DXVECTOR3 cross = Cross(edges[e], edges[(e + 1) % 4]);
        normal.x += cross.x;
        normal.y += cross.y;
        normal.z += cross.z;
      }
      if (normal.y < 0.0f) normal = D3DXVECTOR3(-normal.x, -normal.y, -normal.z);
      normal = Unit(normal);
      v.m_uNormal =
          Pack(ClampByte((normal.x * 0.5f + 0.5f) * 255.0f), ClampByte((normal.y * 0.5f + 0.5f) * 255.0f),
               ClampByte((normal.z * 0.5f + 0.5f) * 255.0f));
    }
}

RenderIndexBuffer_c* LandTileIndexBuffer(int level, bool strip) {
  if (level < 0 || level >= kLandTileLevels) return nullptr;
  return g_apIndexBuffers[level][strip ? 1 : 0];
}

int LandTileIndexCount(int level, bool strip) {
  const int n = QuadsPerSide(level);
  // Each strip row has 2n indices for its quads and 6 to close it. Level 0 gives 16 x 38 = 608
  // against 1536 for the list; level 3 gives 20 against 24.
  return strip ? (n + 3) * n * 2 : n * n * 6;
}

int LandTileIndexList(int level, uint16_t* out) {
  const int s = 1 << level, n = QuadsPerSide(level);
  int k = 0;
  for (int c = 0; c < n; ++c)
    for (int r = 0; r < n; ++r) {
      // Vertices are numbered 17 to a row at every level, and coarser levels skip some. At level
      // 1, quad r = 1, c = 1 has a = 36, b = 38, d = 70 and the last corner 72.
      const int a = r * s * kSide + c * s, b = a + s, d = a + kSide * s;
      for (int index : {a, b, d, b, d, d + s}) out[k++] = static_cast<uint16_t>(index);
    }
  return k;
}

int LandTileIndexStrip(int level, uint16_t* out) {
  const int s = 1 << level, n = QuadsPerSide(level);
  int k = 0;
  for (int r = 0; r < n; ++r) {
    const int t = r * s * kSide, u = t + kSide * s;
    // Pairs each upper vertex with the lower one a step further along, which leaves out the
    // triangle at the row's lower left.
    for (int c = 0; c < n; ++c) {
      out[k++] = static_cast<uint16_t>(t + c * s);
      out[k++] = static_cast<uint16_t>(u + s + c * s);
    }
    // Closes the row at its upper right, returns to the start through triangles without area and
    // adds the triangle left out. At level 3 the first row is 0, 144, 8, 152, then 16, 16, 0, 0,
    // 144, 136. The next row begins with 136 again, and that repeat joins the rows without drawing
    // anything between them.
    for (int index : {t + n * s, t + n * s, t, t, u + s, u}) out[k++] = static_cast<uint16_t>(index);
  }
  return k;
}
