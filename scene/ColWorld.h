// ColWorld.h -- the collision world: a second tile container beside a map's scene world, holding
// one collision object for every scene object that takes part in collision, and its four queries
// (segment casts, swept spheres, box tests and sphere overlaps).
//
// Every query walks the tiles its bounds touch (z, then y, then x innermost) and hands each
// tile's class lists, class index 0 to 31, to the collision classes of the filter, which test
// their objects and keep their own best candidate; the query keeps the best over all classes
// and tiles, the first of equal ones. A query stamp raised at the start of every query lets each
// object be tested once although it lies in several tiles. Collision classes live in their own
// registry, paired with a scene class by its index. The map's world creates its collision world
// and makes it current with itself (g_pCurrentColWorld); scene objects add their collision
// objects to the current one. Main thread only: queries must not nest, and a class operation
// never starts another query.
#pragma once
#include <cfloat>
#include <cstdint>

#include "collision/BoundingVolumes.h"
#include "scene/SceneCategory.h"
#include "scene/SceneObject.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneWorld.h"

class ColMesh_t;
class ColObject_c;
struct ColMeshCandidate_t;
struct ColSurface_t;

// The filter of every query and class operation.
struct ColFilter_t {
  uint32_t classMask;         // bit i selects collision class index i
  uint32_t partMask;          // collision-mesh parts to test, unless partsFromMesh
  SceneCategory_t* category;  // meshes named in it are skipped by box tests; null for none
  uint8_t partsFromMesh;      // the part mask from each object's enabled mesh parts
  uint32_t includeMask;       // an object is tested only when its flags share a bit with this
  uint32_t excludeMask;       // ... and skipped when they share one with this
};

// The defaults every caller starts from: all classes, parts 0xFFFFFF9F, no category, parts from
// the filter, include mask 0xFFFF801F, exclude mask 0x1000. Callers then replace the class mask.
void QueryFilterInit(ColFilter_t* filter);

// What a segment cast or a sphere sweep found.
struct alignas(16) ColHit_t {
  D3DXVECTOR4 point;     // on the surface (for a sweep too, not the sphere's centre)
  D3DXVECTOR4 normal;    // unit
  SceneObject_c* owner;  // the source of the collision object hit (a scene or land object)
  ColObject_c* object;
  const ColMesh_t* mesh;  // when a collision-mesh triangle was hit
  uint16_t triangle;      // its index in the mesh's triangle array, 0xFFFF when none
};

// What a sphere overlap found: the push that moves the sphere out, and the object pushed
// against (set by the mesh classes; null for land and gravity objects).
struct alignas(16) ColPush_t {
  D3DXVECTOR4 push;
  ColObject_c* object;
};

// The nearest of the candidates offered, by distance from the origin; the first of equal ones.
struct alignas(16) ColNearestHit_t {
  D3DXVECTOR4 origin;
  float bestDistance;
  ColHit_t hit;

  void Begin(const D3DXVECTOR4& start, const D3DXVECTOR4& end);
  void Offer(const ColHit_t& candidate);
  // False while nothing was offered; else the kept hit copied out.
  bool Result(ColHit_t* out) const;
};

// A box turned and moved: the box in its own frame, the matrix that takes it to the world (a
// turn and a move, at most a uniform scale), its inverse and the world box around it.
struct alignas(16) ColTurnedBox_t {
  BoundingBox_t box;
  D3DXMATRIX toWorld;
  D3DXMATRIX toBox;
  BoundingBox_t bounds;
};

// False, nothing set, for a box that is empty or no number or a matrix that is no number or has
// no inverse.
bool ColTurnedBoxSet(ColTurnedBox_t* out, const BoundingBox_t& box, const D3DXMATRIX& toWorld);

// The collision object of a scene object: its class is the collision class of the source's scene
// class index. It holds a reference on its source for its whole life.
class ColObject_c : public SceneObject_c {
 public:
  ColObject_c(SceneObject_c* source, uint32_t flags);
  ~ColObject_c() override;

  // The four surface values of the contact kind (ColSurfaceSettings.h): the "default" table.
  virtual const ColSurface_t* GetSurfaceSettings(uint32_t kind);

  SceneObject_c* m_pSource;
  uint32_t m_uQueryStamp = 0xFFFFFFFFu;  // the last query that visited the object
  uint32_t m_uColFlags;                  // against the filter's include and exclude masks
  uint8_t m_bDisabled = 0;               // non-zero hides the object from every query
};

// The first entry of one tile's list of a class; the class operations walk it with
// SceneTile_c::NextEntry.
using ColTileList_t = SceneTileEntry_t;

class ColObjectClass_c : public SceneObjectClass_c {
 public:
  // Registered in the collision registry at the index of the named scene class (fatal when there
  // is none).
  ColObjectClass_c(const char* name, const char* sceneClassName);

  // Each returns whether it found something; the candidate is in m_Hit (or the push record).
  virtual bool RayTest(ColTileList_t* list, const ColFilter_t* filter, const D3DXVECTOR4* start,
                       const D3DXVECTOR4* end) = 0;
  virtual bool SweepSphere(ColTileList_t* list, const ColFilter_t* filter, const BoundingSphere_t* sphere,
                           const D3DXVECTOR4* motion) = 0;
  virtual bool TestBox(ColTileList_t* list, const ColFilter_t* filter, const BoundingBox_t* box) = 0;
  // The turned box's overlap; unless a class knows better, its world box's (TestBox).
  virtual bool TestTurnedBox(ColTileList_t* list, const ColFilter_t* filter, const ColTurnedBox_t* box);
  virtual bool TestSphere(ColTileList_t* list, const ColFilter_t* filter, const BoundingSphere_t* sphere,
                          ColPush_t* push) = 0;

  // Point (0, 0, 0, 0), normal (0, 0, 1, 1), no owner, object or mesh, triangle 0xFFFF.
  void ResetHit();
  // The reset, bestDistance FLT_MAX and the origin: the start of a segment or sweep operation.
  void BeginHit(const D3DXVECTOR4& origin);
  // Both stamp the object and keep the candidate when it lies strictly nearer the origin than
  // the kept one; the mesh form also keeps the mesh and the candidate's triangle.
  void OfferHit(const GeomContact_t& candidate, ColObject_c* object);
  void OfferMeshHit(const ColMeshCandidate_t& candidate, ColObject_c* object, const ColMesh_t* mesh);
  // The checks every operation makes of an object, in order: already visited by this query (else
  // stamped), disabled, sharing a bit with the exclude mask, sharing none with the include mask.
  static bool Admits(ColObject_c* object, const ColFilter_t* filter);

  alignas(16) D3DXVECTOR4 m_vOrigin{0.0f, 0.0f, 0.0f, 0.0f};
  float m_fBestDistance = FLT_MAX;
  ColHit_t m_Hit;
};

// The collision world: the scene world's tiles from a pool of 32,768 held in the object, lowest
// free index first.
class ColWorld_c : public SceneWorld_c {
 public:
  static constexpr int32_t kTilePoolSize = 32768;
  static constexpr int32_t kTileIndexStep = 1057;

  ColWorld_c(int32_t tileX, int32_t tileY, int32_t tileZ, int32_t entryCapacity);
  ~ColWorld_c() override;

  // A pool tile at the position; null when the pool is exhausted.
  SceneTile_c* NewTile(int32_t x, int32_t y, int32_t z) override;
  void DeleteTile(SceneTile_c* tile) override;
  // Frees every tile, then an index of 32,768 slots probed in steps of 1057.
  void BuildTileIndex() override;
  // The base removal; always true.
  bool DeleteObject(SceneObject_c* object) override;

  // Without a push record, whether the sphere overlaps any selected object (the first ends it);
  // with one, the longest push-out over all overlapped objects, true and written when longer
  // than 0.
  static bool OverlapSphere(ColWorld_c* world, ColPush_t* push, const ColFilter_t* filter,
                            const BoundingSphere_t* sphere);

  int32_t GetTilesInUse() const { return m_iTilesInUse; }

 private:
  struct PoolLink_t {
    PoolLink_t* next;
    PoolLink_t* prev;
  };
  SceneTile_c* TileAt(int32_t index) { return reinterpret_cast<SceneTile_c*>(m_aTileStorage[index]); }

  alignas(SceneTile_c) unsigned char m_aTileStorage[kTilePoolSize][sizeof(SceneTile_c)];
  PoolLink_t m_aLinks[kTilePoolSize];
  PoolLink_t* m_pFreeTiles = nullptr;
  PoolLink_t* m_pUsedTiles = nullptr;
  int32_t m_iTilesInUse = 0;
};

// The nearest contact of the segment with the filter's objects. On entry the hit's owner, object
// and mesh are cleared; only a hit fills the rest.
bool ColRayCast(ColWorld_c* world, ColHit_t* hit, const ColFilter_t* filter, const D3DXVECTOR4* start,
                const D3DXVECTOR4* end);
// The first contact of the sphere moved by the motion: the point on the surface and its normal
// (the centre at contact is point + radius x normal). Owner, object and mesh cleared on entry.
bool ColSweepSphere(ColWorld_c* world, ColHit_t* hit, const ColFilter_t* filter,
                    const BoundingSphere_t* sphere, const D3DXVECTOR4* motion);
// Whether any selected object of the current collision world overlaps the box; the owner (when
// asked for) is cleared on entry and set to the first found's. The filter's category becomes the
// first scene category holding `name` (none for a null name or one in no category).
bool ColTestBox(SceneObject_c** owner, const ColFilter_t* filter, const BoundingBox_t* box, const char* name);
// As ColTestBox for a turned box, in the current collision world, without a category.
bool ColTestTurnedBox(SceneObject_c** owner, const ColFilter_t* filter, const ColTurnedBox_t* box);
// True when start or end lies in the tile's box, or the line from start enters the box no
// farther from start than end.
bool ColSegmentTouchesTile(const SceneTile_c* tile, const D3DXVECTOR4* start, const D3DXVECTOR4* end);

// Whether the boxes are apart on an axis (boxes that touch are not).
inline bool ColBoxesApart(const BoundingBox_t& a, const BoundingBox_t& b) {
  return a.max.x < b.min.x || a.max.y < b.min.y || a.max.z < b.min.z || a.min.x > b.max.x ||
         a.min.y > b.max.y || a.min.z > b.max.z;
}

// Sets the collision-disabled byte of a spotlit object and its collision proxy's (the movement
// queries skip disabled proxies); returns the old byte. Nothing is set for an object that is not
// spotlit, and the answer is then 0.
uint8_t SetCollisionDisabled(SceneObject_c* object, uint8_t disabled);

// The collision class registry and the query stamp.
extern ObjectClassRegistrator_c g_ColObjectClasses;
extern uint32_t g_uColQueryStamp;
