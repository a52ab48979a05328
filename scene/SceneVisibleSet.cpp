// SceneVisibleSet.cpp -- gathering the tiles and objects a view sees.
#include "scene/SceneVisibleSet.h"

#include <xmmintrin.h>
#include <algorithm>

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

// The view volume's planes four at a time, one SSE lane per plane; the lanes past the last plane
// hold a plane nothing lies behind (0, 0, 0, 1).
struct PlaneQuads_t {
  __m128 m_A[3], m_B[3], m_C[3], m_D[3];
  int m_iQuads;
};

void MakePlaneQuads(const ViewFrustum_t& frustum, PlaneQuads_t* quads) {
  const int count = frustum.m_iPlaneCount < 0 ? 0 : std::min(frustum.m_iPlaneCount, VIEW_FRUSTUM_MAX_PLANES);
  quads->m_iQuads = (count + 3) / 4;
  for (int q = 0; q < quads->m_iQuads; ++q) {
    float lanes[4][4];
    for (int l = 0; l < 4; ++l) {
      const int p = 4 * q + l;
      for (int k = 0; k < 4; ++k) lanes[k][l] = p < count ? frustum.m_aPlanes[p][k] : (k == 3 ? 1.0f : 0.0f);
    }
    quads->m_A[q] = _mm_loadu_ps(lanes[0]);
    quads->m_B[q] = _mm_loadu_ps(lanes[1]);
    quads->m_C[q] = _mm_loadu_ps(lanes[2]);
    quads->m_D[q] = _mm_loadu_ps(lanes[3]);
  }
}

// BoxOutsideFrustum for four planes a step: the corner farthest in front of a plane takes, per
// axis, the larger of the plane's two products, and its distance, summed in the same order, is
// the largest of the eight corners' (rounding keeps order), so the box lies behind the plane
// exactly when that distance is not above 0. A product that is not a number leaves the plane
// uncrossed, as the corner it belongs to does there.
bool BoxOutsidePlaneQuads(const PlaneQuads_t& quads, const BoundingBox_t& box) {
  const __m128 minX = _mm_set1_ps(box.min.x), maxX = _mm_set1_ps(box.max.x);
  const __m128 minY = _mm_set1_ps(box.min.y), maxY = _mm_set1_ps(box.max.y);
  const __m128 minZ = _mm_set1_ps(box.min.z), maxZ = _mm_set1_ps(box.max.z);
  for (int q = 0; q < quads.m_iQuads; ++q) {
    const __m128 x0 = _mm_mul_ps(quads.m_A[q], minX), x1 = _mm_mul_ps(quads.m_A[q], maxX);
    const __m128 y0 = _mm_mul_ps(quads.m_B[q], minY), y1 = _mm_mul_ps(quads.m_B[q], maxY);
    const __m128 z0 = _mm_mul_ps(quads.m_C[q], minZ), z1 = _mm_mul_ps(quads.m_C[q], maxZ);
    const __m128 unordered =
        _mm_or_ps(_mm_or_ps(_mm_cmpunord_ps(x0, x1), _mm_cmpunord_ps(y0, y1)), _mm_cmpunord_ps(z0, z1));
    const __m128 farthest = _mm_add_ps(
        _mm_add_ps(_mm_add_ps(_mm_max_ps(x0, x1), _mm_max_ps(y0, y1)), _mm_max_ps(z0, z1)), quads.m_D[q]);
    if (_mm_movemask_ps(_mm_andnot_ps(unordered, _mm_cmple_ps(farthest, _mm_setzero_ps())))) return true;
  }
  return false;
}

// Whether an object of a tile crossing the volume is seen.
bool Passes(const SceneCameraInfo_t& info, const PlaneQuads_t& planes, const SceneObject_c& object,
            float radiusSquared, const BoundingBox_t* restrict) {
  if (const BoundingBox_t* box = object.m_pBox) {
    if (BoxOutsidePlaneQuads(planes, *box)) return false;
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
  PlaneQuads_t planes;
  MakePlaneQuads(info->m_ViewVolume, &planes);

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
        if (!Passes(*info, planes, *object, radiusSquared, restrict)) return;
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
