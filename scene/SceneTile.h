// SceneTile.h -- a tile of the scene world, the entries that file objects in tiles, and the hash
// index that finds a tile by its grid position.
//
// An object overlapping n tiles has n entries, one per tile. Each entry sits in two lists at
// once: the object's entry chain (object next and previous) and its tile's list for the object's
// class (the tile link, which also chains the free entries of the world's pool). Tiles are made
// and destroyed by the derived worlds (SceneWorld_c::NewTile and DeleteTile); the index owns only
// its slot array. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "collision/BoundingVolumes.h"
#include "core/LinkedList.h"

class SceneObject_c;
class SceneTile_c;
class Serializeable_c;
class Serializer_c;

// The tile-list link of an entry: next, and the back-link to the previous link's next field (or
// to the tile's list head).
using SceneTileLink_t = QLink_T<8>;

struct SceneTileEntry_t {
  SceneTileEntry_t* m_pObjectNext;
  SceneTileEntry_t* m_pObjectPrev;
  SceneTileLink_t m_TileLink;
  SceneObject_c* m_pObject;
  SceneTile_c* m_pTile;
};

// The entry whose tile link this is.
inline SceneTileEntry_t* SceneTileEntryFromLink(SceneTileLink_t* link) {
  return reinterpret_cast<SceneTileEntry_t*>(reinterpret_cast<char*>(link) -
                                             offsetof(SceneTileEntry_t, m_TileLink));
}

// What GatherVisibleTiles found of a tile.
enum SceneTileVisibility_t : int32_t {
  SCENE_TILE_CULLED = 0,
  SCENE_TILE_INSIDE = 1,    // wholly inside the view volume: its objects need no test
  SCENE_TILE_CROSSING = 2,  // crossing the volume's boundary
};

class SceneTile_c {
 public:
  static constexpr int kClassCount = 32;

  // The grid position; no bounds, not visible, no users, empty lists.
  SceneTile_c(int32_t x, int32_t y, int32_t z);
  virtual ~SceneTile_c() = default;
  // The factory registered under "SceneTile_c".
  virtual Serializer_c* GetSerializer();

  // The stored tile (visit stamp, use count, bounds valid, bounds), filling the tile the field
  // points to: its world makes it first.
  static void Serialize(Serializeable_c& stream, SceneTile_c*& tile);

  // The first entry of a class's list in this tile, or null.
  SceneTileEntry_t* FirstEntry(int classIndex) const {
    return m_apEntries[classIndex] ? SceneTileEntryFromLink(m_apEntries[classIndex]) : nullptr;
  }
  // The entry after this one in the same class list, or null.
  static SceneTileEntry_t* NextEntry(const SceneTileEntry_t* entry) {
    return entry->m_TileLink.m_pNext
               ? SceneTileEntryFromLink(static_cast<SceneTileLink_t*>(entry->m_TileLink.m_pNext))
               : nullptr;
  }

  BoundingBox_t m_Bounds;  // meaningful only while m_bBoundsValid is set
  int32_t m_aiPosition[3];
  uint32_t m_uVisitStamp = 0;  // the last visible-set gathering that took this tile
  SceneTile_c* m_pNextVisible = nullptr;
  int32_t m_iVisibility = SCENE_TILE_CULLED;
  int32_t m_iUseCount = 0;  // a tile in use is never deleted
  SceneTileLink_t* m_apEntries[kClassCount] = {};
  uint8_t m_bBoundsValid = 0;
};

// Lowers the tile's use count; with invalidate, its bounds are to be recomputed. Returns the tile.
SceneTile_c* SceneTileRelease(SceneTile_c* tile, bool invalidate);

struct SceneTileIndexSlot_t {
  SceneTile_c* m_pTile;
  uint8_t m_bDeleted;  // a tombstone: searches go on past it
};

// Open addressing by grid position: h = (z multiplier x z) XOR (y multiplier x y) XOR x in
// wrapping 32-bit arithmetic, probes h, h + step, ... masked to the slot count (a power of two;
// the odd step reaches every slot), at most slot-count probes.
struct SceneTileIndex_t {
  // All slots {null, 0}.
  SceneTileIndex_t(int32_t yMultiplier, int32_t zMultiplier, int32_t slotCount, int32_t step);
  ~SceneTileIndex_t();
  SceneTileIndex_t(const SceneTileIndex_t&) = delete;
  SceneTileIndex_t& operator=(const SceneTileIndex_t&) = delete;

  // The slot of the tile at the position, or null.
  SceneTileIndexSlot_t* Find(int32_t x, int32_t y, int32_t z) const;
  SceneTile_c* Get(int32_t x, int32_t y, int32_t z) const;
  // False when the tile is already in the index or no slot is free.
  bool Insert(SceneTile_c* tile);
  // False when the tile is not in the index. The slot keeps a tombstone unless the next slot of
  // its probe sequence is unused.
  bool Remove(SceneTile_c* tile);

  uint32_t Hash(int32_t x, int32_t y, int32_t z) const;

  static void* operator new(size_t size);
  static void operator delete(void* block);

  int32_t m_iYMultiplier;
  int32_t m_iZMultiplier;
  int32_t m_iSlotCount;
  int32_t m_iStep;
  SceneTileIndexSlot_t* m_pSlots;
};

// The live slots (a tile and no tombstone) of an index, in slot order.
struct SceneTileIndexIter_t {
  // Positions on the first live slot; not valid when there is none.
  void Begin(const SceneTileIndex_t* index);
  // Steps to the next live slot; whether one remains.
  bool Next();
  bool IsValid() const { return m_pIndex && m_iSlot < m_pIndex->m_iSlotCount; }
  // The current tile, null for an unset or finished iterator.
  SceneTile_c* Tile() const { return IsValid() ? m_pIndex->m_pSlots[m_iSlot].m_pTile : nullptr; }

  const SceneTileIndex_t* m_pIndex = nullptr;
  int32_t m_iSlot = 0;
};
