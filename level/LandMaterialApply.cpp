// LandMaterialApply.cpp -- the material appliers.
#include "level/LandMaterialApply.h"

#include <algorithm>
#include <cmath>

#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "level/LandMaterial.h"
#include "level/LandRegion.h"
#include "level/LandRoad.h"
#include "level/TileTexture.h"

namespace {

// Blends a source's cell values into the texture weights of the land, tile by tile. For each tile
// the rectangle touches, Apply gathers clamped values and their sum, reads the tile's slots, lets
// Combine choose and change a slot, writes the tile back and releases the patch. Region and road
// painting share this path and differ in rectangle, fade and the road flag of the material.
constexpr int32_t kTileCells = 16;
constexpr int32_t kTileBound = 512;

// Rounds down for negative values too, where plain division would round towards 0: -1 gives -1 and
// 17 gives 1. CeilDiv mirrors it, so 17 gives 2.
int64_t FloorDiv(int64_t v) { return v >= 0 ? v / kTileCells : -((-v + kTileCells - 1) / kTileCells); }
int64_t CeilDiv(int64_t v) { return -FloorDiv(-v); }

void Combine(fTileTexture_c& tile, int32_t mode, int32_t texture, const float* values, float coverage) {
  if (mode != 0 && mode != 1) return;
  int32_t slot = tile.FindTexture(texture);
  if (slot >= 0) {
    if (mode == 0)
      tile.AddToSlot(values, slot);
    else
      tile.RaiseSlotNormalised(values, slot);
    return;
  }
  slot = -1;
  // A texture the tile lacks must push another out: the one with the smallest total weight, and
  // only if the new coverage is strictly larger. On a tie the old texture stays.
  const float least = tile.FindMinWeight(&slot);
  // No slot matched the smallest total: the tile keeps its textures.
  if (slot < 0 || !(least < coverage)) return;
  tile.m_aiSlots[slot] = texture;
  if (mode == 0)
    tile.SetSlot(values, slot);
  else
    tile.SetSlotNormalised(values, slot);
}

void Apply(const LandMaterial_t& material, int32_t mode, LandMaterialSource_i& source, bool road) {
  const int32_t texture = LandMaterialSet(material, road);
  if (texture < 0 || !g_pTesselWorld) return;
  const LandCellRect_t r = road ? LandRoadCoverageRect() : LandRegionGetCurrentCellRect();
  const int64_t tilesX = std::min(g_pTesselWorld->m_aiGridSize[0], kTileBound);
  const int64_t tilesZ = std::min(g_pTesselWorld->m_aiGridSize[2], kTileBound);
  // Tiles partly inside count as well: rows 5 to 40 give tiles 0, 1 and 2. The clamp leaves an
  // empty range for a rectangle outside the grid.
  const int64_t tz0 = std::clamp<int64_t>(FloorDiv(r.z0), 0, tilesZ),
                tz1 = std::clamp<int64_t>(CeilDiv(r.z1), 0, tilesZ);
  const int64_t tx0 = std::clamp<int64_t>(FloorDiv(r.x0), 0, tilesX),
                tx1 = std::clamp<int64_t>(CeilDiv(r.x1), 0, tilesX);
  for (int64_t tz = tz0; tz < tz1; ++tz)
    for (int64_t tx = tx0; tx < tx1; ++tx) {
      float values[kTileTextureCells] = {};
      float coverage = 0.0f;
      const int32_t cx0 = static_cast<int32_t>(tx * kTileCells), cz0 = static_cast<int32_t>(tz * kTileCells);
      for (int32_t row = 0; row < kTileCells; ++row)
        for (int32_t col = 0; col < kTileCells; ++col) {
          const int32_t x = cx0 + col, z = cz0 + row;
          // Cells of the tile outside the rectangle keep the value 0.
          if (x < r.x0 || x >= r.x1 || z < r.z0 || z >= r.z1) continue;
          const float v = source.Value(x, z);
          // A value that is not a number paints nothing.
          const float clamped = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
          values[kTileCells * row + col] = clamped;
          coverage += clamped;
        }
      TesselLandObject_c* patch =
          g_pTesselWorld->GetLandObjectAt(static_cast<int32_t>(tx), static_cast<int32_t>(tz));
      // The values were asked for before this test, so a random source draws equally often whether
      // or not the patch exists.
      if (!patch) continue;
      fTileTexture_c tile;
      tile.Read(*patch);
      if (!road) {
        float fades[kTileTextureCells];
        // The fade is fetched for the whole tile from its first cell and uses the same row-by-row
        // layout as the values.
        LandRegion_c::GetFadeFloat(cx0, cz0, g_LandRegion.m_Texture, fades);
        for (int32_t i = 0; i < kTileTextureCells; ++i) values[i] *= fades[i];
      }
      Combine(tile, mode, texture, values, coverage);
      tile.Write(*patch);
      g_pTesselWorld->ReleaseLandObject(patch, false);
    }
}

}  // namespace

void LandRegionApplyMaterial(const LandMaterial_t& material, int32_t mode, LandMaterialSource_i& source) {
  Apply(material, mode, source, false);
}

void LandRoadApplyMaterial(const LandMaterial_t& material, int32_t mode, LandMaterialSource_i& source) {
  Apply(material, mode, source, true);
}
