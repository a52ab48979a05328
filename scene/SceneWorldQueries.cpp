// SceneWorldQueries.cpp -- tile acquisition and lazy tile bounds, and the spatial queries.
#include <cfloat>
#include <cmath>

#include "collision/BoundingVolumes.h"
#include "collision/ViewFrustum.h"
#include "core/FloatToInt.h"
#include "scene/SceneFrame.h"
#include "scene/SceneObject.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneWorld.h"

namespace {

// Tile bounds reach from the ground to the top of every map, whatever a tile's height.
constexpr float kColumnTop = 2048.0f;

// A walk over the tiles of a range that holds each tile while its lists are read.
template <typename Visit_t>
int32_t WalkRange(SceneWorld_c& world, const TileRange_t& range, uint32_t classMask, int32_t max,
                  SceneObject_c** out, Visit_t&& passes) {
  // A fresh stamp marks the objects this walk has met. An object may have entries in several
  // tiles, and the stamp makes it count once.
  const uint32_t stamp = SceneAdvanceUpdateStamp();
  int32_t count = 0;
  const SceneTileIndex_t* index = world.GetTileIndex();
  // With max below 1 nothing may be written to out, so the walk ends before a tile is touched.
  // Past this point out needs room for max pointers.
  if (range.m_bEmpty || !index || max < 1) return 0;
  for (int32_t x = range.m_iMinX; x <= range.m_iMaxX; ++x) {
    for (int32_t y = range.m_iMinY; y <= range.m_iMaxY; ++y) {
      for (int32_t z = range.m_iMinZ; z <= range.m_iMaxZ; ++z) {
        SceneTile_c* tile = index->Get(x, y, z);
        if (!tile) continue;
        // The use count holds the tile while its lists are read. Every way out of the loops below
        // must lower it again, the early return included.
        ++tile->m_iUseCount;
        world.ActivateTile(tile);
        for (int c = 0; c < SceneWorld_c::kClassCount; ++c) {
          if (!(classMask & (1u << c))) continue;
          for (SceneTileEntry_t* entry = tile->FirstEntry(c); entry; entry = SceneTile_c::NextEntry(entry)) {
            SceneObject_c* object = entry->m_pObject;
            if (object->m_uVisitStamp == stamp) continue;
            // Stamped before the test, so an object that fails is not tested again from the next
            // tile that lists it.
            object->m_uVisitStamp = stamp;
            if (passes(object)) out[count++] = object;
            if (count >= max) {
              --tile->m_iUseCount;
              return count;
            }
          }
        }
        --tile->m_iUseCount;
      }
    }
  }
  return count;
}

// The eight corners of a box (w = 1).
void BoxCorners(const BoundingBox_t& box, D3DXVECTOR4* corners) {
  // The bits of k choose min or max for x, y and z: k = 5 (binary 101) gives max x, min y, max z.
  for (int k = 0; k < 8; ++k)
    corners[k] = D3DXVECTOR4(k & 1 ? box.max.x : box.min.x, k & 2 ? box.max.y : box.min.y,
                             k & 4 ? box.max.z : box.min.z, 1.0f);
}

// Callers use only the sign, so the plane's normal need not have unit length. Negative means
// behind the plane.
float PlaneDistance(const float* plane, const D3DXVECTOR4& p) {
  return plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3];
}

// A tile index along an axis from a coordinate: floor or ceil of coordinate / tile size in
// single precision, clamped to [0, count].
int32_t GatherIndex(float value, bool up, int32_t count) {
  // With tiles of 64, a box from x = 70 to 130 gives floor(1.09) = 1 and ceil(2.03) = 3. The
  // caller's loop includes both ends, so the range errs on the large side.
  const int32_t index = FloatToInt(up ? std::ceil(value) : std::floor(value));
  return index < 0 ? 0 : (index > count ? count : index);
}

}  // namespace

// Tests the eight corners against one plane at a time; a single plane with all of them behind it
// proves the box outside. The answer is cautious: a box beyond an edge of the frustum that is not
// wholly behind any one plane still counts as not outside.
bool BoxOutsideFrustum(const ViewFrustum_t& frustum, const BoundingBox_t& box) {
  for (int p = 0; p < frustum.m_iPlaneCount; ++p) {
    const float* plane = frustum.m_aPlanes[p];
    bool behind = true;
    for (int k = 0; k < 8 && behind; ++k) {
      const float x = k & 1 ? box.max.x : box.min.x, y = k & 2 ? box.max.y : box.min.y,
                  z = k & 4 ? box.max.z : box.min.z;
      // A corner exactly on the plane counts as behind here, while GatherVisibleTiles counts it as
      // in front. The inner loop stops at the first corner in front.
      behind = plane[0] * x + plane[1] * y + plane[2] * z + plane[3] <= 0.0f;
    }
    if (behind) return true;
  }
  return false;
}

// Gives null for a place without a tile. Otherwise the tile comes back with its use count raised
// and its bounds ready, and whoever called has to give that use back.
SceneTile_c* SceneWorld_c::AcquireTile(int32_t x, int32_t y, int32_t z) {
  SceneTile_c* tile = m_pTileIndex ? m_pTileIndex->Get(x, y, z) : nullptr;
  if (!tile) return nullptr;
  ++tile->m_iUseCount;
  ActivateTile(tile);
  return tile;
}

// Raises the use count of every tile in the grid by one. The result is the sum of the raised
// counts, not the number of tiles: two tiles that stood at 0 and 2 give 1 + 3 = 4.
int32_t SceneWorld_c::AcquireAllTiles() {
  int32_t sum = 0;
  if (!m_pTileIndex) return 0;
  for (int32_t z = 0; z < m_aiGridSize[2]; ++z)
    for (int32_t y = 0; y < m_aiGridSize[1]; ++y)
      for (int32_t x = 0; x < m_aiGridSize[0]; ++x)
        if (SceneTile_c* tile = AcquireTile(x, y, z)) sum += tile->m_iUseCount;
  return sum;
}

// Computes the bounds on first need and keeps them until m_bBoundsValid is cleared. Code that
// changes what a tile holds must clear that flag, or the old box stays in use.
void SceneWorld_c::ActivateTile(SceneTile_c* tile) {
  if (tile->m_bBoundsValid) return;
  BoundingBox_t& bounds = tile->m_Bounds;
  BoxSetEmpty(&bounds);
  for (int c = 0; c < kClassCount; ++c) {
    const SceneObjectClass_c* objectClass = g_SceneObjectClasses.GetClassByIndex(c);
    if (!objectClass || (objectClass->m_uFlags & SCENE_CLASS_NO_TILE_BOUNDS)) continue;
    for (SceneTileEntry_t* entry = tile->FirstEntry(c); entry; entry = SceneTile_c::NextEntry(entry)) {
      const SceneObject_c* object = entry->m_pObject;
      // The sphere is preferred when an object has both volumes; the Find queries below prefer the
      // box.
      if (object->m_pSphere) {
        BoundingBox_t around;
        BoxAddSphere(&around, object->m_pSphere);
        BoxMerge(&bounds, &around);
      } else if (object->m_pBox) {
        BoxMerge(&bounds, object->m_pBox);
      }
    }
  }
  // Objects may reach over the tile's edge, so the merged box is cut to the tile's own column.
  // Position 3 with a tile size of 64 gives x from 192 to 256.
  const int32_t* p = tile->m_aiPosition;
  const float x0 = float(p[0] * m_aiTileSize[0]), z0 = float(p[2] * m_aiTileSize[2]);
  const BoundingBox_t column(
      D3DXVECTOR4(x0, 0.0f, z0, 1.0f),
      D3DXVECTOR4(x0 + float(m_aiTileSize[0]), kColumnTop, z0 + float(m_aiTileSize[2]), 1.0f));
  BoxIntersectAxes(&bounds, &column, 7);
  bounds.min.w = bounds.max.w = 1.0f;
  tile->m_bBoundsValid = 1;
}

// The sphere picks the tiles, then each object in them is tested by its own box, or by its sphere
// when it has no box. An object with neither is never returned. The contact is filled by the tests
// and dropped.
int32_t SceneWorld_c::FindObjectsInSphere(const BoundingSphere_t& sphere, SceneObject_c** out, int32_t max,
                                          uint32_t classMask) {
  TileRange_t range;
  SphereToTileRange(&sphere, &range);
  ClampToGrid(&range);
  return WalkRange(*this, range, classMask, max, out, [&sphere](const SceneObject_c* object) {
    GeomContact_t contact;
    if (object->m_pBox) return SphereIntersectsBox(&contact, &sphere, object->m_pBox);
    if (object->m_pSphere) return SpheresOverlap(&contact, &sphere, object->m_pSphere);
    return false;
  });
}

int32_t SceneWorld_c::FindObjectsInFrustum(const ViewFrustum_t& frustum, SceneObject_c** out, int32_t max,
                                           uint32_t classMask) {
  ViewFrustum_t rebuilt;
  // The tile range comes from a frustum rebuilt from the matrix, while the objects are tested
  // against the planes as passed in. Matrix and planes must therefore describe the same view.
  rebuilt.Build(frustum.m_ViewProj);
  TileRange_t range;
  BoxToTileRange(&rebuilt.m_Box, &range);
  ClampToGrid(&range);
  return WalkRange(*this, range, classMask, max, out, [&frustum](const SceneObject_c* object) {
    if (object->m_pBox) return !BoxOutsideFrustum(frustum, *object->m_pBox);
    if (object->m_pSphere) return !frustum.SphereOutside(*object->m_pSphere);
    return false;
  });
}

// Sorts the tiles under the frustum's box into culled, crossing and inside, and links the last two
// kinds through m_pNextVisible. Use counts stay as they are. Tiles outside the index range keep
// the visibility of an earlier call, so only the returned list tells what is visible now.
SceneTile_c* SceneWorld_c::GatherVisibleTiles(const ViewFrustum_t& frustum) {
  if (!m_pTileIndex) return nullptr;
  const BoundingBox_t& box = frustum.m_Box;
  const float tileX = float(m_aiTileSize[0]), tileZ = float(m_aiTileSize[2]);
  const int32_t minX = GatherIndex(box.min.x / tileX, false, m_aiGridSize[0]);
  const int32_t maxX = GatherIndex(box.max.x / tileX, true, m_aiGridSize[0]);
  const int32_t minZ = GatherIndex(box.min.z / tileZ, false, m_aiGridSize[2]);
  const int32_t maxZ = GatherIndex(box.max.z / tileZ, true, m_aiGridSize[2]);
  SceneTile_c* head = nullptr;
  for (int32_t x = minX; x <= maxX; ++x) {
    for (int32_t y = 0; y < m_aiGridSize[1]; ++y) {
      for (int32_t z = minZ; z <= maxZ; ++z) {
        SceneTile_c* tile = m_pTileIndex->Get(x, y, z);
        if (!tile) continue;
        ActivateTile(tile);
        D3DXVECTOR4 corners[8];
        BoxCorners(tile->m_Bounds, corners);
        bool culled = false, crossing = false;
        for (int p = 0; p < frustum.m_iPlaneCount && !culled; ++p) {
          int behind = 0;
          for (const D3DXVECTOR4& corner : corners)
            behind += PlaneDistance(frustum.m_aPlanes[p], corner) < 0.0f;
          // All eight corners behind one plane cull the tile; fewer only mark it as crossing, and
          // the remaining planes can still cull it.
          culled = behind == 8;
          crossing = crossing || behind > 0;
        }
        if (culled) {
          tile->m_iVisibility = SCENE_TILE_CULLED;
          continue;
        }
        tile->m_iVisibility = crossing ? SCENE_TILE_CROSSING : SCENE_TILE_INSIDE;
        // Each tile goes in at the front, so the list runs in reverse order of the walk. A culled
        // tile keeps its old link, which must not be followed.
        tile->m_pNextVisible = head;
        head = tile;
      }
    }
  }
  return head;
}
