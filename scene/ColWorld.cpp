// ColWorld.cpp -- the collision world's tile pool and index, and the frame of its four queries.
#include "scene/ColWorld.h"

#include <new>

#include "collision/GeomVector.h"
#include "collision/Intersection.h"
#include "scene/ColProfile.h"

// Stores tiles in a fixed pool and runs the collision queries over them. Each pool slot has a link
// of the same index, which moves between a free and a used list as NewTile and DeleteTile run. A
// query checks its input, builds a world box and gives WalkTiles a visitor; WalkTiles raises the
// query stamp, takes each tile in range and passes its class lists on. The visitor calls the class
// operation and reads the outcome from m_Hit or a push record, either ending the walk at the first
// find or comparing candidates to the end.
ColWorld_c::ColWorld_c(int32_t tileX, int32_t tileY, int32_t tileZ, int32_t entryCapacity)
    : SceneWorld_c(tileX, tileY, tileZ, entryCapacity) {
  // Every link on the free list in index order, so the lowest free tile comes first.
  for (int32_t i = 0; i < kTilePoolSize; ++i) {
    m_aLinks[i].prev = i > 0 ? &m_aLinks[i - 1] : nullptr;
    m_aLinks[i].next = i + 1 < kTilePoolSize ? &m_aLinks[i + 1] : nullptr;
  }
  m_pFreeTiles = &m_aLinks[0];
}

// The tiles live inside this object, so they have to go before its members do. In the base
// destructor a virtual call would no longer reach this class's DeleteTile.
ColWorld_c::~ColWorld_c() { FreeTiles(); }

// Takes the head of the free list and puts it at the head of the used list. The link's index in
// m_aLinks is also its storage slot, so link 5 yields the tile built in slot 5.
SceneTile_c* ColWorld_c::NewTile(int32_t x, int32_t y, int32_t z) {
  PoolLink_t* link = m_pFreeTiles;
  if (!link) return nullptr;
  m_pFreeTiles = link->next;
  if (m_pFreeTiles) m_pFreeTiles->prev = nullptr;
  link->prev = nullptr;
  link->next = m_pUsedTiles;
  if (m_pUsedTiles) m_pUsedTiles->prev = link;
  m_pUsedTiles = link;
  ++m_iTilesInUse;
  return new (TileAt(static_cast<int32_t>(link - m_aLinks))) SceneTile_c(x, y, z);
}

// The tile must come from this world's pool, because its slot is worked out from its address. The
// freed link goes to the front of the free list, so the next NewTile reuses that slot first.
void ColWorld_c::DeleteTile(SceneTile_c* tile) {
  const int32_t index =
      static_cast<int32_t>(reinterpret_cast<unsigned char(*)[sizeof(SceneTile_c)]>(tile) - m_aTileStorage);
  tile->~SceneTile_c();
  PoolLink_t* link = &m_aLinks[index];
  if (link->prev)
    link->prev->next = link->next;
  else
    m_pUsedTiles = link->next;
  if (link->next) link->next->prev = link->prev;
  link->prev = nullptr;
  link->next = m_pFreeTiles;
  if (m_pFreeTiles) m_pFreeTiles->prev = link;
  m_pFreeTiles = link;
  --m_iTilesInUse;
}

void ColWorld_c::BuildTileIndex() {
  FreeTiles();
  // The step 1057 is odd and the slot count a power of two, so repeated steps visit all 32,768
  // slots before coming back to the first.
  m_pTileIndex =
      new SceneTileIndex_t(m_aiGridSize[0] * m_aiGridSize[2], m_aiGridSize[0], kTilePoolSize, kTileIndexStep);
}

bool ColWorld_c::DeleteObject(SceneObject_c* object) {
  RemoveObject(object);
  return true;
}

bool ColSegmentTouchesTile(const SceneTile_c* tile, const D3DXVECTOR4* start, const D3DXVECTOR4* end) {
  const BoundingBox_t& box = tile->m_Bounds;
  if (PointInBox(start, &box) || PointInBox(end, &box)) return true;
  const GeomRay_t ray{*start, *end - *start};
  GeomContact_t entry;
  if (!RayBoxHit(&entry, &ray, &box)) return false;
  // The ray can meet the box beyond the segment's end, so the entry distance is checked against
  // the length. Squares suffice: for a segment of length 10 and an entry at 12, 144 > 100 and the
  // tile is skipped.
  return LengthSq3(entry.point - *start) <= LengthSq3(*end - *start);
}

namespace {

// The walk shared by the four queries: the tiles of the query box's range, z, then y, then x
// innermost, each taken for use while its class lists go to `visit` (tile, class, first entry),
// which returns true to end the walk.
template <typename Visit_t>
bool WalkTiles(ColWorld_c* world, const BoundingBox_t& bounds, uint32_t classMask, Visit_t visit) {
  TileRange_t range;
  world->BoxToTileRange(&bounds, &range);
  world->ClampToGrid(&range);
  if (range.m_bEmpty) return false;
  // Raised once per walk, before the first tile: raising it per tile would test an object again in
  // each tile it lies in, and not raising it would hide objects the previous query visited.
  ++g_uColQueryStamp;
  for (int32_t z = range.m_iMinZ; z <= range.m_iMaxZ; ++z)
    for (int32_t y = range.m_iMinY; y <= range.m_iMaxY; ++y)
      for (int32_t x = range.m_iMinX; x <= range.m_iMaxX; ++x) {
        SceneTile_c* tile = world->AcquireTile(x, y, z);
        if (!tile) continue;
        bool done = false;
        for (int index = 0; index < SceneTile_c::kClassCount && !done; ++index) {
          if (!(classMask & (1u << index))) continue;
          ColTileList_t* list = tile->FirstEntry(index);
          if (!list) continue;
          auto* objectClass = static_cast<ColObjectClass_c*>(g_ColObjectClasses.GetClassByIndex(index));
          // A class index with no registered collision class is passed over, even when the mask
          // selects it.
          if (objectClass) done = visit(tile, objectClass, list);
        }
        // The visitor's answer goes through `done` rather than an immediate return, so an acquired
        // tile is released before the walk ends.
        SceneTileRelease(tile, false);
        if (done) return true;
      }
  return false;
}

// Orders the corners per axis whichever way the segment runs: (5, 0, 0) and (2, 3, 0) give min (2,
// 0, 0) and max (5, 3, 0).
BoundingBox_t PointsBox(const D3DXVECTOR4& a, const D3DXVECTOR4& b) {
  BoundingBox_t box;
  BoxAddPoint(&box, a.x, a.y, a.z);
  BoxAddPoint(&box, b.x, b.y, b.z);
  return box;
}

// Point, normal and triangle keep their old contents, so callers may read them only after a
// successful query.
void ClearHitLinks(ColHit_t* hit) {
  hit->owner = nullptr;
  hit->object = nullptr;
  hit->mesh = nullptr;
}

}  // namespace

bool ColRayCast(ColWorld_c* world, ColHit_t* hit, const ColFilter_t* filter, const D3DXVECTOR4* start,
                const D3DXVECTOR4* end) {
  ColProfileScope_c profile;
  // Done before the argument checks, so a refused call also leaves no stale pointers from an
  // earlier hit.
  ClearHitLinks(hit);
  if (!world || !IsFinite3(*start) || !IsFinite3(*end) || LengthSq3(*end - *start) == 0.0f) return false;
  ColNearestHit_t nearest;
  nearest.Begin(*start, *end);
  // The visitor returns false even after a hit, because tiles come in grid order and not by
  // distance; a later tile can hold a nearer contact.
  WalkTiles(world, PointsBox(*start, *end), filter->classMask,
            [&](SceneTile_c* tile, ColObjectClass_c* objectClass, ColTileList_t* list) {
              if (!ColSegmentTouchesTile(tile, start, end)) return false;
              // Offer copies the hit at once, since m_Hit belongs to the class and its next
              // operation can overwrite it.
              if (objectClass->RayTest(list, filter, start, end)) nearest.Offer(objectClass->m_Hit);
              return false;
            });
  return nearest.Result(hit);
}

bool ColSweepSphere(ColWorld_c* world, ColHit_t* hit, const ColFilter_t* filter,
                    const BoundingSphere_t* sphere, const D3DXVECTOR4* motion) {
  ColProfileScope_c profile;
  ClearHitLinks(hit);
  if (!world || !IsFinite3(sphere->centre) || !std::isfinite(sphere->radius) || !IsFinite3(*motion) ||
      LengthSq3(*motion) == 0.0f)
    return false;
  // The box spans both end positions of the centre, then grows by the radius: centre x 0, motion
  // 10 and radius 2 cover x from -2 to 12.
  BoundingBox_t bounds = PointsBox(sphere->centre, sphere->centre + *motion);
  const D3DXVECTOR4 r(sphere->radius, sphere->radius, sphere->radius, 0.0f);
  bounds.min -= r;
  bounds.max += r;
  float best = FLT_MAX;
  WalkTiles(world, bounds, filter->classMask,
            [&](SceneTile_c* tile, ColObjectClass_c* objectClass, ColTileList_t* list) {
              if (ColBoxesApart(tile->m_Bounds, bounds)) return false;
              if (!objectClass->SweepSphere(list, filter, sphere, motion)) return false;
              const ColHit_t& candidate = objectClass->m_Hit;
              // Measures how far the centre travels, not how far away the surface point is. With
              // the centre at x 0, radius 2 and a wall at x 10 facing back, the centre stops at 8,
              // so the distance is 8.
              const float distance =
                  Length3(candidate.point + candidate.normal * sphere->radius - sphere->centre);
              if (distance < best) {
                best = distance;
                *hit = candidate;
              }
              return false;
            });
  return best != FLT_MAX;
}

bool ColTestBox(SceneObject_c** owner, const ColFilter_t* filter, const BoundingBox_t* box,
                const char* name) {
  if (owner) *owner = nullptr;
  ColWorld_c* world = static_cast<ColWorld_c*>(g_pCurrentColWorld);
  if (!world || !IsFinite3(box->min) || !IsFinite3(box->max)) return false;
  // The caller's filter is const and may be reused, so the category goes into a local copy.
  ColFilter_t named = *filter;
  named.category = SceneCategoryFind(name);
  return WalkTiles(world, *box, filter->classMask,
                   [&](SceneTile_c* tile, ColObjectClass_c* objectClass, ColTileList_t* list) {
                     if (ColBoxesApart(tile->m_Bounds, *box)) return false;
                     if (!objectClass->TestBox(list, &named, box)) return false;
                     if (owner) *owner = objectClass->m_Hit.owner;
                     // Ends the walk, so the owner reported is the first in walk order and not
                     // necessarily the nearest.
                     return true;
                   });
}

bool ColTestTurnedBox(SceneObject_c** owner, const ColFilter_t* filter, const ColTurnedBox_t* box) {
  if (owner) *owner = nullptr;
  ColWorld_c* world = static_cast<ColWorld_c*>(g_pCurrentColWorld);
  if (!world || !box) return false;
  ColFilter_t unnamed = *filter;
  unnamed.category = nullptr;
  // The world box only picks the tiles; the class operation gets the turned box itself and may
  // test it more closely.
  return WalkTiles(world, box->bounds, filter->classMask,
                   [&](SceneTile_c* tile, ColObjectClass_c* objectClass, ColTileList_t* list) {
                     if (ColBoxesApart(tile->m_Bounds, box->bounds)) return false;
                     if (!objectClass->TestTurnedBox(list, &unnamed, box)) return false;
                     if (owner) *owner = objectClass->m_Hit.owner;
                     return true;
                   });
}

bool ColWorld_c::OverlapSphere(ColWorld_c* world, ColPush_t* push, const ColFilter_t* filter,
                               const BoundingSphere_t* sphere) {
  ColProfileScope_c profile;
  if (!world || !IsFinite3(sphere->centre) || !std::isfinite(sphere->radius)) return false;
  const D3DXVECTOR4 r(sphere->radius, sphere->radius, sphere->radius, 0.0f);
  const BoundingBox_t bounds(sphere->centre - r, sphere->centre + r);
  ColPush_t best{D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f), nullptr};
  float longest = 0.0f;
  const bool any = WalkTiles(world, bounds, filter->classMask,
                             [&](SceneTile_c*, ColObjectClass_c* objectClass, ColTileList_t* list) {
                               // With no push record, the class's answer is returned as it is, and
                               // a true one stops the walk.
                               if (!push) return objectClass->TestSphere(list, filter, sphere, nullptr);
                               ColPush_t candidate{D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f), nullptr};
                               if (!objectClass->TestSphere(list, filter, sphere, &candidate)) return false;
                               const float length = Length3(candidate.push);
                               // Pushes are compared, not added: candidates of length 0.2 and 0.5
                               // leave only the 0.5 one. A single push may therefore not clear the
                               // sphere of all its neighbours.
                               if (length > longest) {
                                 longest = length;
                                 best = candidate;
                               }
                               return false;
                             });
  if (!push) return any;
  // An overlap whose push has zero length counts as none here, and the caller's record is left
  // unwritten.
  if (!(longest > 0.0f)) return false;
  *push = best;
  return true;
}
