// SceneVisibleSet.cpp -- gathering the tiles and objects a view sees.
#include "scene/SceneVisibleSet.h"

#include "collision/BoundingVolumes.h"
#include "collision/ViewFrustum.h"
#include "core/Report.h"
#include "scene/SceneFrame.h"
#include "scene/SceneObject.h"
#include "scene/SceneSpotlitObject.h"
#include "scene/SceneWorld.h"

namespace {

uint32_t g_uFrame = 0;

// Tiles whose lists are walked side by side, and the objects each keeps before the rest of its
// list follows alone.
constexpr int kLanes = 16;
constexpr int kLaneRoom = 64;
// Where a spotlit object keeps its gather stamp, from its start: learned from the objects met, for
// asking for that cache line ahead (a guess costs nothing).
ptrdiff_t g_iStampOffset = 0;

float SquaredDistanceToBox(const D3DXVECTOR4& p, const BoundingBox_t& box) {
  float sum = 0.0f;
  const float c[3] = {p.x, p.y, p.z}, lo[3] = {box.min.x, box.min.y, box.min.z},
              hi[3] = {box.max.x, box.max.y, box.max.z};
  for (int i = 0; i < 3; ++i) {
    const float gap = c[i] < lo[i] ? lo[i] - c[i] : (c[i] > hi[i] ? c[i] - hi[i] : 0.0f);
    sum += gap * gap;
  }
  return sum;
}

// Whether an object of a tile crossing the volume is seen.
bool Passes(const SceneCameraInfo_t& info, const SceneObject_c& object, float radiusSquared,
            const BoundingBox_t* restrict) {
  if (const BoundingBox_t* box = object.m_pBox) {
    if (BoxOutsideFrustum(info.m_ViewVolume, *box)) return false;
    if (info.m_bDistanceCull && SquaredDistanceToBox(info.m_CullSphere.centre, *box) > radiusSquared)
      return false;
    return !restrict || BoxesOverlap(*box, * restrict);
  }
  const BoundingSphere_t* sphere = object.m_pSphere;
  if (!sphere || info.m_ViewVolume.SphereOutside(*sphere)) return false;
  GeomContact_t contact;
  return !restrict || SphereIntersectsBox(&contact, sphere, restrict);
}

}  // namespace

bool BoxesOverlap(const BoundingBox_t& a, const BoundingBox_t& b) {
  return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y &&
         a.min.z <= b.max.z && a.max.z >= b.min.z;
}

uint32_t VisibleSetGetFrame() { return g_uFrame; }

void VisibleSetGather(SceneCameraInfo_t* info, uint32_t classMask, SceneObjectArray_t* out,
                      const BoundingBox_t* restrict) {
  info->m_iVisibleTileCount = 0;
  const uint32_t frame = ++g_uFrame;
  const float radiusSquared = info->m_CullSphere.radius * info->m_CullSphere.radius;
  SceneTile_c* chain = g_pSceneWorld ? g_pSceneWorld->GatherVisibleTiles(info->m_ViewVolume) : nullptr;
  bool full = false;
  for (SceneTile_c* tile = chain; tile; tile = tile->m_pNextVisible) {
    tile->m_uVisitStamp = frame;
    if (!info->AddTile(tile)) full = true;
  }
  if (full)
    Warning("VisibleSetGather: the view sees more than %d tiles; the others are not recorded",
            SceneCameraInfo_t::kMaxTiles);
  if (!classMask) return;

  for (int c = 0; c < SceneWorld_c::kClassCount; ++c) {
    if (!(classMask & (1u << c))) continue;
    info->m_aiClassRange[c][0] = out->Count();
    // Takes one object of a tile of the given visibility.
    const auto take = [&](SceneObject_c* object, bool inside) {
      SceneSpotlitObject_c* spotlit = object->GetSpotlit();
      if (!spotlit || spotlit->m_uGatherStamp == frame) return;
      g_iStampOffset =
          reinterpret_cast<const char*>(&spotlit->m_uGatherStamp) - reinterpret_cast<const char*>(object);
      spotlit->m_uGatherStamp = frame;
      if (!inside) {
        if (!restrict) object->m_uFlags &= ~SCENE_OBJECT_NOTIFY_NOW;
        if (!Passes(*info, *object, radiusSquared, restrict)) return;
      }
      out->Push(object);
      if (!restrict) object->m_uFlags |= SCENE_OBJECT_NOTIFY_NOW;
    };
    for (SceneTile_c* tile = chain; tile;) {
      // The lists of up to kLanes tiles are walked in turns, each turn asking for the next entry
      // and the object of each lane, so that their cache misses overlap; the tiles' objects are
      // then taken tile by tile in the chain's order, as one walk after the other would.
      SceneTile_c* lanes[kLanes];
      SceneTileEntry_t* cursors[kLanes];
      SceneObject_c* found[kLanes][kLaneRoom];
      int counts[kLanes];
      int laneCount = 0;
      for (; tile && laneCount < kLanes; tile = tile->m_pNextVisible, ++laneCount) {
        lanes[laneCount] = tile;
        cursors[laneCount] = tile->FirstEntry(c);
        counts[laneCount] = 0;
      }
      for (bool more = true; more;) {
        more = false;
        for (int l = 0; l < laneCount; ++l) {
          SceneTileEntry_t* entry = cursors[l];
          if (!entry || counts[l] == kLaneRoom) continue;
          SceneObject_c* object = entry->m_pObject;
          const char* bytes = reinterpret_cast<const char*>(object);
          __builtin_prefetch(bytes);
          __builtin_prefetch(bytes + 64);
          __builtin_prefetch(bytes + g_iStampOffset);
          found[l][counts[l]++] = object;
          cursors[l] = SceneTile_c::NextEntry(entry);
          __builtin_prefetch(cursors[l]);
          more = true;
        }
      }
      for (int l = 0; l < laneCount; ++l) {
        const bool inside = lanes[l]->m_iVisibility == SCENE_TILE_INSIDE;
        for (int i = 0; i < counts[l]; ++i) take(found[l][i], inside);
        // What a lane had no room for follows at once.
        for (SceneTileEntry_t* entry = cursors[l]; entry; entry = SceneTile_c::NextEntry(entry))
          take(entry->m_pObject, inside);
      }
    }
    info->m_aiClassRange[c][1] = out->Count();
  }
  out->Push(nullptr);
}
