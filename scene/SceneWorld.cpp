// SceneWorld.cpp -- the world's construction, grid and index, class lists, filing and unfiling,
// tile ranges and the VRML export; the current worlds.
#include "scene/SceneWorld.h"

#include <cmath>
#include <initializer_list>

#include "collision/BoundingVolumes.h"
#include "core/FloatToInt.h"
#include "core/Report.h"
#include "scene/SceneObject.h"
#include "scene/SceneObjectClass.h"

// Files objects in a sparse grid of tiles and keeps them there as they move. Init must come first,
// as it builds the index and chains the free entries. AddObject links an object to its class list
// and files it, one pool entry per overlapped tile; MoveObject refiles it when its range changes,
// and RemoveObject undoes both steps. An entry's tile link serves either the free chain or one
// tile's class list. Tiles appear on first filing and go when their last entry leaves and nobody
// uses them.
SceneWorld_c* g_pSceneWorld = nullptr;
SceneWorld_c* g_pCurrentColWorld = nullptr;

namespace {

// Odd, so it shares no factor with the power-of-two slot counts built here and a probe sequence
// visits every slot; in a table of 512, a step of 16 would reach only 32.
constexpr int32_t kIndexStep = 15;

uint32_t ClassFlags(const SceneObject_c* object) {
  const SceneObjectClass_c* objectClass = object->GetClass();
  return objectClass ? objectClass->m_uFlags : 0;
}

// Floors to whole units, then tiles, truncating toward zero.
int32_t TileOf(float coordinate, int32_t tileSize) { return FloatToInt(std::floor(coordinate)) / tileSize; }

}  // namespace

// Halves from 128 while the half still covers the axis: 20 gives 128, 64, 32 and stops, as 16 is
// too short. Sizes of 1 or less end at 1.
int32_t SceneTileIndexExtent(int32_t gridSize) {
  if (gridSize > 128) return 256;
  int32_t extent = 128;
  while (extent / 2 >= gridSize && extent > 1) extent /= 2;
  return extent;
}

SceneWorld_c::SceneWorld_c(int32_t tileX, int32_t tileY, int32_t tileZ, int32_t capacity)
    : m_aiTileSize{tileX, tileY, tileZ}, m_iEntryCapacity(capacity > 0 ? capacity : 0) {
  m_pEntryPool = static_cast<SceneTileEntry_t*>(
      MemAlloc(static_cast<size_t>(m_iEntryCapacity) * sizeof(SceneTileEntry_t)));
}

SceneWorld_c::~SceneWorld_c() {
  // The tiles are the derived world's and are gone by now; the index record is the base's.
  delete m_pTileIndex;
  MemFree(m_pEntryPool);
}

void SceneWorld_c::Init(int32_t nx, int32_t ny, int32_t nz) {
  for (int32_t size : {nx, ny, nz})
    if (size < 1 || size > kMaxGridAxis)
      FatalError("SceneWorld_c::Init: a grid of %d x %d x %d tiles (each axis 1 to %d)", nx, ny, nz,
                 kMaxGridAxis);
  m_aiGridSize[0] = nx;
  m_aiGridSize[1] = ny;
  m_aiGridSize[2] = nz;
  for (QLink_T<0>*& head : m_apClassLists) head = nullptr;
  FreeTiles();
  ResetEntryPool();
  BuildTileIndex();
  m_pFreeEntries = nullptr;
  // Going backward with PushFront leaves entry 0 at the head, so a fresh pool is handed out in
  // ascending order.
  for (int32_t i = m_iEntryCapacity - 1; i >= 0; --i) {
    SceneTileEntry_t& entry = m_pEntryPool[i];
    entry.m_pObjectNext = nullptr;
    entry.m_pObjectPrev = nullptr;
    entry.m_pObject = nullptr;
    entry.m_pTile = nullptr;
    entry.m_TileLink.m_pNext = nullptr;
    entry.m_TileLink.m_ppBack = nullptr;
    entry.m_TileLink.PushFront(m_pFreeEntries);
  }
  m_bInitialised = 1;
}

void SceneWorld_c::ResetEntryPool() {
  m_iEntriesAvailable = m_iEntryCapacity;
  m_iEntriesInUse = 0;
}

void SceneWorld_c::BuildTileIndex() {
  FreeTiles();
  const int32_t slots = SceneTileIndexExtent(m_aiGridSize[0]) * SceneTileIndexExtent(m_aiGridSize[1]) *
                        SceneTileIndexExtent(m_aiGridSize[2]);
  // A product of power-of-two extents is itself one, as the index mask needs. A 16 x 4 x 8 grid
  // gets 512 slots and the multipliers y 128 and z 16; tile (3, 2, 5) hashes to 80 XOR 256 XOR 3 =
  // 339.
  m_pTileIndex = new SceneTileIndex_t(m_aiGridSize[0] * m_aiGridSize[2], m_aiGridSize[0], slots, kIndexStep);
}

void SceneWorld_c::FreeTiles() {
  if (!m_pTileIndex) return;
  SceneTileIndexIter_t it;
  // The slots keep their pointers to destroyed tiles during the walk. The iterator only tests them
  // for null, and the index is deleted right after.
  for (it.Begin(m_pTileIndex); it.IsValid(); it.Next()) DeleteTile(it.Tile());
  delete m_pTileIndex;
  m_pTileIndex = nullptr;
}

bool SceneWorld_c::IsTileEmpty(SceneTile_c* tile) {
  if (tile->m_iUseCount > 0) return false;
  for (const SceneTileLink_t* head : tile->m_apEntries)
    if (head) return false;
  return true;
}

void SceneWorld_c::AddObject(SceneObject_c* object) {
  const int index = object->GetClassIndex();
  if (index < 0 || index >= kClassCount) return;
  object->QLink_T<0>::PushFront(m_apClassLists[index]);
  FileObject(object);
}

void SceneWorld_c::RemoveObject(SceneObject_c* object) {
  UnfileObject(object);
  object->QLink_T<0>::Unlink();
  // Released last, since this may be the final reference and the two steps above still use the
  // object.
  object->Release();
}

void SceneWorld_c::RemoveAllObjects() {
  for (QLink_T<0>*& head : m_apClassLists) {
    while (head) {
      SceneObject_c* object = SceneObjectFromClassLink(head);
      // An object that its world already counts as removed (a game object may set the flag)
      // would stay at the head for ever.
      if (!DeleteObject(object)) SceneWorld_c::RemoveObject(object);
    }
  }
}

void SceneWorld_c::FileObject(SceneObject_c* object) {
  const uint32_t classFlags = ClassFlags(object);
  if (classFlags & SCENE_CLASS_NOT_FILED) return;
  object->UpdateTileRange(this);
  const TileRange_t& range = object->m_TileRange;
  if (range.m_bEmpty || !m_pTileIndex) return;
  const int classIndex = object->GetClassIndex();
  for (int32_t z = range.m_iMinZ; z <= range.m_iMaxZ; ++z) {
    for (int32_t y = range.m_iMinY; y <= range.m_iMaxY; ++y) {
      for (int32_t x = range.m_iMinX; x <= range.m_iMaxX; ++x) {
        // Tested before a tile is made, so an exhausted pool leaves no new tile without entries.
        // Entries filed so far stay in place on this and the later returns; UnfileObject takes
        // them back.
        if (!m_pFreeEntries) {
          Warning("SceneWorld_c::FileObject: all %d tile entries are in use", m_iEntryCapacity);
          return;
        }
        SceneTile_c* tile = m_pTileIndex->Get(x, y, z);
        if (!tile) {
          tile = NewTile(x, y, z);
          if (!tile) {
            Warning("SceneWorld_c::FileObject: no tile can be had at (%d, %d, %d)", x, y, z);
            return;
          }
          if (!m_pTileIndex->Insert(tile)) {
            DeleteTile(tile);
            Warning("SceneWorld_c::FileObject: the tile index has no slot for (%d, %d, %d)", x, y, z);
            return;
          }
        }
        ++m_iEntriesInUse;
        --m_iEntriesAvailable;
        if (m_iEntriesInUse > m_iPeakEntriesInUse) m_iPeakEntriesInUse = m_iEntriesInUse;

        SceneTileLink_t* link = m_pFreeEntries;
        // Unlinking the head moves m_pFreeEntries on to the next free entry through the back-link.
        link->Unlink();
        SceneTileEntry_t* entry = SceneTileEntryFromLink(link);
        entry->m_pObject = object;
        entry->m_pTile = tile;
        link->PushFront(tile->m_apEntries[classIndex]);
        entry->m_pObjectPrev = nullptr;
        entry->m_pObjectNext = object->m_pTileEntries;
        if (entry->m_pObjectNext) entry->m_pObjectNext->m_pObjectPrev = entry;
        object->m_pTileEntries = entry;
        if (!(classFlags & SCENE_CLASS_NO_TILE_BOUNDS)) tile->m_bBoundsValid = 0;
      }
    }
  }
}

void SceneWorld_c::UnfileObject(SceneObject_c* object) {
  const uint32_t classFlags = ClassFlags(object);
  if (classFlags & SCENE_CLASS_NOT_FILED) return;
  while (SceneTileEntry_t* entry = object->m_pTileEntries) {
    // Read before the entry is cleared, as the bounds flag and the empty test below still need it.
    SceneTile_c* tile = entry->m_pTile;
    object->m_pTileEntries = entry->m_pObjectNext;
    if (entry->m_pObjectNext) entry->m_pObjectNext->m_pObjectPrev = nullptr;
    entry->m_pObjectNext = nullptr;
    entry->m_pObjectPrev = nullptr;
    entry->m_pObject = nullptr;
    entry->m_pTile = nullptr;
    entry->m_TileLink.Unlink();
    entry->m_TileLink.PushFront(m_pFreeEntries);
    --m_iEntriesInUse;
    ++m_iEntriesAvailable;
    if (!(classFlags & SCENE_CLASS_NO_TILE_BOUNDS)) tile->m_bBoundsValid = 0;
    if (IsTileEmpty(tile)) {
      // Remove looks the slot up by the tile's position, so it must run while the tile still
      // exists.
      m_pTileIndex->Remove(tile);
      DeleteTile(tile);
    }
  }
}

void SceneWorld_c::MoveObject(SceneObject_c* object) {
  if (object->UpdateTileRange(this)) {
    UnfileObject(object);
    FileObject(object);
    return;
  }
  if (ClassFlags(object) & SCENE_CLASS_NO_TILE_BOUNDS) return;
  BoundingBox_t box;
  if (object->m_pBox) {
    box = *object->m_pBox;
  } else if (object->m_pSphere) {
    const BoundingSphere_t& s = *object->m_pSphere;
    const D3DXVECTOR4 r(s.radius, s.radius, s.radius, 0.0f);
    box = BoundingBox_t(s.centre - r, s.centre + r);
  } else {
    return;
  }
  for (SceneTileEntry_t* entry = object->m_pTileEntries; entry; entry = entry->m_pObjectNext) {
    SceneTile_c* tile = entry->m_pTile;
    if (!tile->m_bBoundsValid) continue;
    const int32_t* p = tile->m_aiPosition;
    const BoundingBox_t region(
        D3DXVECTOR4(float(p[0] * m_aiTileSize[0]), float(p[1] * m_aiTileSize[1]),
                    float(p[2] * m_aiTileSize[2]), 1.0f),
        D3DXVECTOR4(float((p[0] + 1) * m_aiTileSize[0]), float((p[1] + 1) * m_aiTileSize[1]),
                    float((p[2] + 1) * m_aiTileSize[2]), 1.0f));
    // Clipped first, so that the part of a large object in neighbouring tiles does not count
    // against this tile's bounds.
    BoundingBox_t clipped = box;
    BoxIntersectAxes(&clipped, &region, 7);
    const BoundingBox_t& bounds = tile->m_Bounds;
    // Only growth matters: an object moving inward leaves bounds that are larger than needed but
    // still enclose it. With a tile spanning x 200 to 300 and bounds from 210 to 280, a box from
    // 180 to 260 is clipped to 200 to 260, and 200 < 210 makes the bounds invalid.
    if (clipped.min.x < bounds.min.x || clipped.min.y < bounds.min.y || clipped.min.z < bounds.min.z ||
        clipped.max.x > bounds.max.x || clipped.max.y > bounds.max.y || clipped.max.z > bounds.max.z)
      tile->m_bBoundsValid = 0;
  }
}

void SceneWorld_c::SphereToTileRange(const BoundingSphere_t* sphere, TileRange_t* range) const {
  const D3DXVECTOR4& c = sphere->centre;
  const float r = sphere->radius;
  // With a tile size of 100, centre 95 and radius 10 give 85 and 105, so tiles 0 to 1. A
  // coordinate of -50 also lands in tile 0, because the division truncates.
  range->m_iMinX = TileOf(c.x - r, m_aiTileSize[0]);
  range->m_iMaxX = TileOf(c.x + r, m_aiTileSize[0]);
  range->m_iMinY = TileOf(c.y - r, m_aiTileSize[1]);
  range->m_iMaxY = TileOf(c.y + r, m_aiTileSize[1]);
  range->m_iMinZ = TileOf(c.z - r, m_aiTileSize[2]);
  range->m_iMaxZ = TileOf(c.z + r, m_aiTileSize[2]);
  range->m_bEmpty = 0;
}

void SceneWorld_c::BoxToTileRange(const BoundingBox_t* box, TileRange_t* range) const {
  auto axis = [](float lo, float hi, int32_t tileSize, int32_t& first, int32_t& last) {
    first = TileOf(lo, tileSize);
    // The upper face is pulled in so that a box ending on a tile border stays out of the next
    // tile: with size 100, 0 to 100 gives tile 0 only. A flat box at 100 gives first 1 and last 0,
    // which the next line raises to 1.
    last = TileOf(hi - 0.0001f, tileSize);
    if (last < first) last = first;
  };
  axis(box->min.x, box->max.x, m_aiTileSize[0], range->m_iMinX, range->m_iMaxX);
  axis(box->min.y, box->max.y, m_aiTileSize[1], range->m_iMinY, range->m_iMaxY);
  axis(box->min.z, box->max.z, m_aiTileSize[2], range->m_iMinZ, range->m_iMaxZ);
  range->m_bEmpty = 0;
}

void SceneWorld_c::ClampToGrid(TileRange_t* range) const {
  TileRangeClamp(range, m_aiGridSize[0] - 1, m_aiGridSize[1] - 1, m_aiGridSize[2] - 1);
}

bool SceneWorld_c::ExportVRML(FILE* file, SceneObject_c* reference, bool restrict) {
  std::fputs("#VRML V2.0 utf8\n", file);
  std::fputs("# Produced by The Skelder Engine VRML97 exporter, Version 1, Revision 0.01\n", file);
  std::fputs("\n", file);
  for (int c = 0; c < kClassCount; ++c) {
    std::fprintf(file, "#CLASS %i\n\n", c);
    // AddObject pushes at the front, so the latest added object of a class is written first.
    for (QLink_T<0>* link = m_apClassLists[c]; link; link = link->m_pNext)
      SceneObjectFromClassLink(link)->ExportVRML(file, reference, restrict);
  }
  return true;
}
