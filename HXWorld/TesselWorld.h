// TesselWorld.h -- the level world: the scene world of one map with its land patches and the
// current-world pointers.
//
// The world's tiles are columns of 16 x 16 land cells (16 x 2047 x 16 units), one land patch
// (TesselLandObject_c) each, taken from a pool of 2048 slots; the global land grid holds the
// cells and each world holds one use of it. Exactly one level world is current at a time
// (SetCurrentTesselWorld), which holds one reference on it; the current-world pointers change
// only between frames. Main thread only.
#pragma once
#include <cstdint>

#include "HXWorld/TesselWeather.h"
#include "HXWorld/TileSlotPool.h"
#include "core/PointerArray.h"
#include "platform/d3dx/D3DXMath.h"
#include "scene/SceneLightWorld.h"

// The version of a stream that holds level worlds. Minor version 1 adds each landscape texture's
// road flag after its name; a stream of minor version 0 holds none and reads them as 0.
constexpr uint32_t kWorldStreamVersion = 0x00010001;
constexpr uint32_t kWorldStreamRoadMinor = 1;

class ColWorld_c;
struct ColFilter_t;
struct ColHit_t;
class SceneObject_c;
class SceneParticleSystem_c;
class Serializeable_c;
class Serializer_c;
class TesselLandObject_c;
class TesselLandscape_c;
struct TesselTextureObject_t;

// One land triangle: three corners (x, height, z, 1).
struct LandTriangle_t {
  D3DXVECTOR4 v[3];
};
using LandTriangleArray_t = GrowArray_T<LandTriangle_t, 1024>;

class TesselWorld_c : public SceneLightWorld_c {
 public:
  static constexpr int32_t kTileSize = 16;
  static constexpr int32_t kTileHeight = 2047;
  static constexpr int32_t kEntryCapacity = 180000;
  static constexpr int32_t kLinkCapacity = 20000;
  static constexpr int32_t kMaxTiles = TileSlotPool::kSlotCount;
  // Tiles along one axis at most: the collision grid has twice as many, at most 256.
  static constexpr int32_t kMaxTilesPerAxis = 128;
  // The collision world's tiles are cubes of 8 units holding up to 65536 entries.
  static constexpr int32_t kColTileSize = 8;
  static constexpr int32_t kColEntryCapacity = 65536;

  // A world of nx x nz tiles: the land grid of 16 nx x 16 nz cells (or a use of the grid there
  // is), one land patch per tile, and a collision world of 2 nx x 255 x 2 nz tiles. Sizes below
  // 1, above 2048 tiles or above 128 tiles along an axis (the collision grid's bound) are fatal.
  TesselWorld_c(int32_t nx, int32_t nz);
  // Every object goes, then the tiles; the grid loses this world's use.
  ~TesselWorld_c() override;

  // Removes all objects, sets the grid and makes the land patches again.
  void Init(int32_t nx, int32_t ny, int32_t nz) override;
  // The weather particles first, then every object (their collision entries first while a
  // collision world is current).
  void RemoveAllObjects() override;
  // Adds the object, then its collision entry unless the object has none.
  void AddObject(SceneObject_c* object) override;
  // A tile in a slot of the pool; null when all 2048 are in use.
  SceneTile_c* NewTile(int32_t x, int32_t y, int32_t z) override;
  void DeleteTile(SceneTile_c* tile) override;
  // Once per object: the light world's deletion.
  bool DeleteObject(SceneObject_c* object) override;

  // The factory registered under "TesselWorld_c".
  virtual Serializer_c* GetSerializer();
  // The stored level world: grid size, land grid, immediate land refresh, landscape, then the
  // light world part with the tiles and objects. Reading into a null field makes the world and
  // makes it current; a stream that fails leaves no world behind and none current.
  static void Serialize(Serializeable_c& stream, TesselWorld_c*& world);

  // Takes the object's collision entry away, then unlinks and removes it from the world.
  void UnlinkObject(SceneObject_c* object) override;
  // Refiles and relinks an object that moved (not one already removed).
  void UpdateObject(SceneObject_c* object) override;
  // The collision entries of every object; taken away only while this world's collision world
  // is the current one.
  void AddCollisionEntries();
  void RemoveCollisionEntries() override;

  // The land patch of tile (x, z), holding one use of the tile until ReleaseLandObject; null
  // outside the grid or where the tile has no patch (no use is kept then).
  TesselLandObject_c* GetLandObjectAt(int32_t x, int32_t z);
  // Gives the tile use back. With changed and immediate land refresh, the patch's box follows
  // its cells at once, the tile's bounds are invalidated and the patch is refiled.
  void ReleaseLandObject(TesselLandObject_c* patch, bool changed);
  // Clears immediate land refresh and brings every patch's box up to date with its cells.
  void RefreshLandObjects();

  // After the level is built: every tile's bounds made valid and its patch's edges stitched to
  // its neighbours (x outer); every "staticmesh" object boxed exactly by its vertices and refiled;
  // then every object's builder mark (0x40) and render flag 0x100 cleared.
  void FinishLoad();
  // The textures that the edge cells of tile (x, z)'s patch use go into the neighbours' slots,
  // neighbour by neighbour in a fixed order; a layer no neighbour slot can take is dropped.
  void StitchLandEdges(int32_t x, int32_t z);
  // For cell (i, j) of the patch: each layer present in the cell whose texture the neighbour
  // lacks takes the neighbour's first free slot, or, with none free, leaves the cell (a full
  // layer first makes all six full).
  static void ShareEdgeTextures(TesselLandObject_c* patch, TesselLandObject_c* neighbour, int32_t i,
                                int32_t j);

  // The land's triangles in the box: for every cell quad of the grid inside the rectangle from
  // floor (min) to ceil (max) on x and z, (x, z), (x + 1, z), (x + 1, z + 1) and then
  // (x + 1, z + 1), (x, z + 1), (x, z), tile by tile (z rows, x innermost), each kept when a corner
  // lies above min.y and one below max.y. Corners beyond the grid are at height 0. The array is
  // emptied first.
  void CollectLandTriangles(const D3DXVECTOR4& min, const D3DXVECTOR4& max, LandTriangleArray_t* out);

  // The nearest box the segment meets, of the filter's classes, among objects that are not
  // ignored, have a box, and whose render flags share a bit with the include mask and none with
  // the exclude mask. The hit's owner, object and mesh are cleared first; only a hit writes the
  // point and normal, and the object hit is the owner.
  bool RayCastObjects(const D3DXVECTOR4& start, const D3DXVECTOR4& end, ColHit_t* hit,
                      const ColFilter_t& query);

  // The record's effect, offset and fixed height replace the world's (after a reset); the
  // particles go first and, with create, come back from the new record.
  void SetWeather(const TesselWeather_t& weather, bool create);
  // The weather's particle object made from its effect, in view and enabled, in this world; none
  // for an effect that does not load (or none). The world's list holds it.
  void CreateWeatherParticles();
  void RemoveWeatherParticles();
  // Moves the weather particles to the camera position plus the offset, at offset.y + 1024 with
  // a fixed height, and files them there.
  void PlaceWeatherParticles(const D3DXVECTOR4& camera);

  // -1 for null, else the object's index in the landscape table (which owns it from now on).
  int32_t AddLandscapeTexture(TesselTextureObject_t* object);
  TesselTextureObject_t* GetLandscapeTexture(int32_t index) const;

  // Whether a grid of nx x nz tiles can be a level world.
  static bool IsGridSizeValid(int32_t nx, int32_t nz);
  // Each world made gets the next number: a world made where a freed one stood is another world.
  uint32_t GetSerial() const { return m_uSerial; }

  uint8_t m_bImmediateLandRefresh = 0;
  ColWorld_c* m_pColWorld;          // owned, one reference
  TesselLandscape_c* m_pLandscape;  // owned
  TesselWeather_t m_Weather;
  SceneParticleSystem_c* m_pWeatherParticles = nullptr;  // held by the world's list

 protected:
  void CreateLandObjects();

  TileSlotPool m_TilePool;
  int32_t m_iLandObjectClass;  // the class index of "landobject" when the world was made
  uint32_t m_uSerial;
};

// The current level world (one reference held), the same as scene code sees it, and its
// collision world; all null between maps.
extern TesselWorld_c* g_pTesselWorld;

// Makes the world current (null: none): the deferred releases are flushed, the new world is
// referenced before the old one gives up its collision entries and its reference; with finish,
// the new world's objects add their collision entries.
void SetCurrentTesselWorld(TesselWorld_c* world, bool finish);
// Empties the current world's landscape table.
void TesselWorldClearLandscape();

// Leaving a map: the deferred releases flushed, every object of the current world removed, the
// particle systems cleared, the clouds' texture dropped (their animation kept) and the landscape
// tile cache made dirty.
void TesselWorldClear();
// The landscape tile cache made dirty: every tile's vertices are built again before they are drawn.
void TesselWorldInvalidateTileCache();
// At shutdown every tile of the current world is acquired once, so that removing the objects
// deletes no tile one by one.
void TesselWorldPinAllTiles();
// The scene's time step of the tick (clamped to 1/30 s when asked), which the screen fade then
// moves by.
void TesselWorldSetFrameTime(double timeStep, bool clamp);
// The scene's update of the tick over every class.
void TesselWorldStepScene(bool paused);
