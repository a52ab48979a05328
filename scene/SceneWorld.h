// SceneWorld.h -- the scene world: every placed object of a map in one intrusive list per class
// and filed in a sparse grid of tiles, and the spatial queries over them.
//
// An object overlapping n tiles is filed n times, through entries of a pool sized at
// construction; tiles exist only where objects are, made on first use by the derived world
// (NewTile) and given back (DeleteTile) when an unfiling leaves them empty and unused. A hash
// index finds a tile by its grid position. A world keeps the reference its objects are added
// with and drops it when it removes them. The base frees its entry pool and index; each derived
// world frees its tiles (FreeTiles) in its own destructor. The query stamp is one counter for all
// worlds, so one query must not start another while it walks. Main thread only.
#pragma once
#include <cstdint>
#include <cstdio>

#include "core/LinkedList.h"
#include "core/Memory.h"
#include "scene/SceneTile.h"

class SceneObject_c;
class Serializeable_c;
struct BoundingBox_t;
struct BoundingSphere_t;
struct TileRange_t;
struct ViewFrustum_t;

class SceneWorld_c : public ComObject_c {
 public:
  static constexpr int kClassCount = 32;
  // The index holds at most this many slots per axis, so no grid axis may be longer.
  static constexpr int32_t kMaxGridAxis = 256;

  // Tiles of the given size in world units along x, y and z, and a pool of capacity entries;
  // no grid, no index and no lists until Init.
  SceneWorld_c(int32_t tileX, int32_t tileY, int32_t tileZ, int32_t capacity);
  ~SceneWorld_c() override;

  // Sets the grid size, forgets the class lists (the objects are not touched: callers remove
  // them first), frees every tile, resets and re-chains the entry pool and sizes a new index.
  // A size below 1 or above kMaxGridAxis on any axis is fatal.
  virtual void Init(int32_t nx, int32_t ny, int32_t nz);
  // Links the object at the head of its class's list and files it; the world keeps the caller's
  // reference. An object without a class index in 0..31 is not added.
  virtual void AddObject(SceneObject_c* object);
  // Deletes the head object of each class list through DeleteObject until the list is empty; a
  // head that DeleteObject refuses is removed all the same.
  virtual void RemoveAllObjects();
  // A tile constructed at the position, or null when none can be had.
  virtual SceneTile_c* NewTile(int32_t x, int32_t y, int32_t z) = 0;
  // Destroys a tile that NewTile made.
  virtual void DeleteTile(SceneTile_c* tile) = 0;
  // Frees every tile and sizes a new index for the grid.
  virtual void BuildTileIndex();
  // No users and no entries.
  virtual bool IsTileEmpty(SceneTile_c* tile);
  // Takes the object out of the world for good; false when it was not there to take.
  virtual bool DeleteObject(SceneObject_c* object) = 0;
  // Entries available = capacity, entries in use = 0; the pool is not re-chained.
  virtual void ResetEntryPool();
  // The world as VRML97 text: the header, then per class "#CLASS n" and every object's own
  // export (reference and restrict passed on). Always true.
  virtual bool ExportVRML(FILE* file, SceneObject_c* reference, bool restrict);
  // Unfiles and files the object again when its tile range changed; otherwise invalidates the
  // bounds of the tiles it now reaches beyond.
  virtual void MoveObject(SceneObject_c* object);
  // Unfiles the object, unlinks it from its class list and drops the world's reference.
  virtual void RemoveObject(SceneObject_c* object);

  // The tile at the position with one more user and valid bounds; null when there is none.
  SceneTile_c* AcquireTile(int32_t x, int32_t y, int32_t z);
  // Every existing tile acquired once (z, then y, then x); the sum of the use counts after.
  int32_t AcquireAllTiles();
  // Makes the tile's bounds valid: the merged boxes (spheres first) of the objects of classes
  // that count toward tile bounds, clipped to the tile's column (y from 0 to 2048).
  void ActivateTile(SceneTile_c* tile);
  const SceneTileIndex_t* GetTileIndex() const { return m_pTileIndex; }
  // Deletes every tile of the index through DeleteTile, then the index itself.
  void FreeTiles();

  // At most max distinct objects of the masked classes (bit 1 << class index) that meet the
  // sphere; their count.
  int32_t FindObjectsInSphere(const BoundingSphere_t& sphere, SceneObject_c** out, int32_t max,
                              uint32_t classMask);

  // The same for a view volume: objects with a box pass unless all eight corners lie on or
  // outside one plane; objects with only a sphere unless it lies wholly outside one plane. The
  // tiles walked are those of the box around the volume rebuilt from its own matrix.
  int32_t FindObjectsInFrustum(const ViewFrustum_t& frustum, SceneObject_c** out, int32_t max,
                               uint32_t classMask);
  // The existing tiles under the volume's box whose bounds it sees, chained through
  // m_pNextVisible in reverse visiting order, each with its visibility (inside or crossing); null
  // when it sees none. Use counts are not touched.
  SceneTile_c* GatherVisibleTiles(const ViewFrustum_t& frustum);

  // The inclusive tile range of a sphere (floor(c -/+ r) per axis) or a box (floor(min) and
  // floor(max - 0.0001), the last raised to the first), divided by the tile size toward zero;
  // not clamped to the grid.
  void SphereToTileRange(const BoundingSphere_t* sphere, TileRange_t* range) const;
  void BoxToTileRange(const BoundingBox_t* box, TileRange_t* range) const;

  // Clamps a range to the grid (empty when nothing of it is inside).
  void ClampToGrid(TileRange_t* range) const;

  SceneTileEntry_t* m_pEntryPool;
  SceneTileLink_t* m_pFreeEntries = nullptr;
  QLink_T<0>* m_apClassLists[kClassCount] = {};
  SceneTileIndex_t* m_pTileIndex = nullptr;
  int32_t m_aiTileSize[3];
  int32_t m_aiGridSize[3] = {};
  int32_t m_iEntryCapacity;
  int32_t m_iEntriesInUse = 0;
  int32_t m_iPeakEntriesInUse = 0;
  int32_t m_iEntriesAvailable = 0;
  // Kept by the light world for its own link pool.
  int32_t m_iLightEntriesInUse = 0;
  int32_t m_iPeakLightEntriesInUse = 0;
  int32_t m_iLightEntryCapacity = 0;
  uint8_t m_bInitialised = 0;

 protected:
  // Files the object in every tile of its range; a full pool, a tile that cannot be had or a
  // full index stops the filing with one warning.
  void FileObject(SceneObject_c* object);
  void UnfileObject(SceneObject_c* object);
};

// The stored scene world part of a world that exists: its reference count (read into nothing),
// its tiles in index slot order, then per class the objects from the last of the list to the
// first, each added to the world as it is read. Grid positions outside the grid or twice, more
// tiles than the grid has, counts beyond the bytes left and objects that are not of their list's
// class are the stream's error.
Serializeable_c& operator<<(Serializeable_c& stream, SceneWorld_c*& world);

// The index extent of a grid axis: 256 above 128, else the smallest power of two not below it.
int32_t SceneTileIndexExtent(int32_t gridSize);

// The current scene world, or null.
extern SceneWorld_c* g_pSceneWorld;
// The current collision world (the map world's), or null.
extern SceneWorld_c* g_pCurrentColWorld;

// Whether, for some plane of the volume, all eight corners of the box (w = 1) lie on or behind it.
bool BoxOutsideFrustum(const ViewFrustum_t& frustum, const BoundingBox_t& box);
