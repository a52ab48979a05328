// WorldRayCast.cpp -- the nearest object box a segment meets, through the tiles the segment's box
// covers.
#include <cmath>

#include "HXWorld/TesselWorld.h"
#include "collision/Intersection.h"
#include "scene/ColWorld.h"
#include "scene/SceneFrame.h"
#include "scene/SceneSpotlitObject.h"

// Finds the nearest object box that a segment meets and reports it through the hit record. The
// segment's bounding box picks a range of tiles, and each of those the segment touches has its
// entries filtered by class and flags, then tested with a ray. Hits go to a nearest-hit collector,
// whose result is the return value. A shared visit stamp keeps an object listed in several tiles
// from being tested twice.
bool TesselWorld_c::RayCastObjects(const D3DXVECTOR4& start, const D3DXVECTOR4& end, ColHit_t* hit,
                                   const ColFilter_t& query) {
  hit->owner = nullptr;
  hit->object = nullptr;
  hit->mesh = nullptr;
  const D3DXVECTOR4 delta(end.x - start.x, end.y - start.y, end.z - start.z, 0.0f);
  const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
  // Refuses infinite or NaN coordinates and a zero length, which could not be divided by below.
  if (!std::isfinite(length) || !(length > 0.0f) || !m_pTileIndex) return false;
  BoundingBox_t span(
      D3DXVECTOR4(std::fmin(start.x, end.x), std::fmin(start.y, end.y), std::fmin(start.z, end.z), 1),
      D3DXVECTOR4(std::fmax(start.x, end.x), std::fmax(start.y, end.y), std::fmax(start.z, end.z), 1));
  TileRange_t range;
  BoxToTileRange(&span, &range);
  // The last valid index is the grid size less one, so a grid 8 tiles wide clamps to 0..7.
  TileRangeClamp(&range, m_aiGridSize[0] - 1, m_aiGridSize[1] - 1, m_aiGridSize[2] - 1);
  if (range.m_bEmpty) return false;

  ColNearestHit_t nearest;
  nearest.Begin(start, end);
  const uint32_t stamp = SceneAdvanceUpdateStamp();
  GeomRay_t ray;
  ray.origin = start;
  ray.direction = D3DXVECTOR4(delta.x / length, delta.y / length, delta.z / length, 0.0f);
  for (int32_t z = range.m_iMinZ; z <= range.m_iMaxZ; ++z) {
    for (int32_t y = range.m_iMinY; y <= range.m_iMaxY; ++y) {
      for (int32_t x = range.m_iMinX; x <= range.m_iMaxX; ++x) {
        SceneTile_c* tile = AcquireTile(x, y, z);
        if (!tile) continue;
        if (ColSegmentTouchesTile(tile, &start, &end)) {
          for (int c = 0; c < kClassCount; ++c) {
            if (!(query.classMask & (1u << c))) continue;
            for (SceneTileEntry_t* entry = tile->FirstEntry(c); entry;
                 entry = SceneTile_c::NextEntry(entry)) {
              SceneObject_c* object = entry->m_pObject;
              if (object->m_uVisitStamp == stamp) continue;
              // Stamped before the filters, so an object they reject is not looked at again in the
              // next tile either.
              object->m_uVisitStamp = stamp;
              const SceneSpotlitObject_c* spotlit = object->GetSpotlit();
              // An object without a spotlit part has type 0 and thus fails the include test. With
              // type 4, an include mask of 6 lets it through unless the exclude mask also holds 4.
              const uint32_t type = spotlit ? spotlit->m_uRenderFlags : 0;
              if ((spotlit && spotlit->m_bIgnore) || !object->m_pBox || (type & query.excludeMask) ||
                  !(type & query.includeMask))
                continue;
              GeomContact_t contact;
              if (!RayBoxHit(&contact, &ray, object->m_pBox)) continue;
              // The ray goes on past the segment's end; what lies beyond is not met.
              const D3DXVECTOR4 along(contact.point.x - start.x, contact.point.y - start.y,
                                      contact.point.z - start.z, 0.0f);
              // Squares are compared to avoid a root: for a length of 10, a contact 12 away gives
              // 144 > 100 and is dropped.
              if (along.x * along.x + along.y * along.y + along.z * along.z > length * length) continue;
              ColHit_t candidate = nearest.hit;
              candidate.point = contact.point;
              candidate.normal = contact.normal;
              candidate.owner = object;
              nearest.Offer(candidate);
            }
          }
        }
        // Pairs with AcquireTile for every tile obtained, touched or not.
        SceneTileRelease(tile, false);
      }
    }
  }
  return nearest.Result(hit);
}
