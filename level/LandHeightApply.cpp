// LandHeightApply.cpp -- the tile walk of the height appliers and their blends.
#include "level/LandHeightApply.h"

#include <algorithm>
#include <cmath>

#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "level/LandEffectArgs.h"
#include "level/LandRegion.h"

namespace {
// Writes a height shape into the land's cells, tile by tile, for the current region or for a
// road's rectangle. WalkTiles drives it: the shape's values go into S, the tile's present heights
// into H, a blend chosen by the caller leaves its result in S, and WriteHeights stores that,
// weakened by the cell's lock. The region versions weigh or mask the shape with the region's
// height fade, while the road version lets the shape accept or refuse cells instead.
constexpr float kLowest = -2048.0f;
constexpr float kHighest = 2047.9375f;

// One set of buffers serves the whole walk. S and H are refilled for a tile before its blend; F
// holds fade weights and is filled only by ApplyHeight, so other blends must not read it.
struct TileBuffers_t {
  float S[kLandTileBuffer];
  float H[kLandTileBuffer];
  float F[kLandTileBuffer];
};

// Fills S with the shape's values inside the rectangle, the neutral value (1024 but for adding)
// elsewhere; a shape that draws draws in this order.
template <typename Accept_t>
void FillValues(LandHeightShape_i& shape, int32_t mode, const LandCellRect_t& rect, int32_t x0, int32_t z0,
                float* S, Accept_t accept) {
  // Except when adding, shape values are centred on the offset, so a cell the shape does not cover
  // stands at that level. When adding, 0 leaves the old height as it is.
  const float neutral = mode != LAND_HEIGHT_ADD ? kLandHeightOffset : 0.0f;
  for (int32_t r = 0; r < kLandTileCells; ++r)
    for (int32_t c = 0; c < kLandTileCells; ++c) {
      const int32_t x = x0 + c, z = z0 + r;
      const bool inside = x >= rect.x0 && x <= rect.x1 && z >= rect.z0 && z <= rect.z1;
      // The order of the tests matters: accept is asked only inside the rectangle and HeightAt
      // only for accepted cells, so a drawing shape spends no draw elsewhere.
      S[r * kLandTileCells + c] = inside && accept(x, z) ? shape.HeightAt(x, z) : neutral;
    }
}

void ReadHeights(LandPatchRef_t& tile, int32_t x0, int32_t z0, float* H) {
  for (int32_t r = 0; r < kLandTileCells; ++r)
    for (int32_t c = 0; c < kLandTileCells; ++c)
      H[r * kLandTileCells + c] = tile.GetCellHeight(x0 + c, z0 + r);
}

// Each cell takes old * l + (1 - l) * S, l its lock over 255; the refresh is asked for the tile.
void WriteHeights(LandPatchRef_t& tile, int32_t x0, int32_t z0, const float* S) {
  for (int32_t r = 0; r < kLandTileCells; ++r)
    for (int32_t c = 0; c < kLandTileCells; ++c) {
      const int32_t x = x0 + c, z = z0 + r;
      // Lock 255 keeps the old height and 0 takes S whole. Lock 51 is 0.2, so old 1000 and S 1100
      // give 200 + 880 = 1080.
      const float lock = static_cast<float>(tile.GetCellByte(x, z)) / 255.0f;
      const float old = tile.GetCellHeight(x, z);
      const float v = old * lock + (1.0f - lock) * S[r * kLandTileCells + c];
      // The cell's clamp would store the lowest height for a NaN and for a value past the integer
      // range: such values keep the old height, and the rest saturate here.
      if (std::isnan(v)) continue;
      tile.SetCellHeight(x, z, std::clamp(v, kLowest, kHighest));
    }
  tile.m_bModified = 1;
}

// Walks the tiles the rectangle touches, row by row; combine blends S with H for each.
template <typename Fill_t, typename Combine_t>
void WalkTiles(const LandCellRect_t& rect, Fill_t fill, Combine_t combine) {
  if (!g_pTesselWorld || rect.x1 < rect.x0 || rect.z1 < rect.z0) return;
  const int32_t tilesX = g_pTesselWorld->m_aiGridSize[0], tilesZ = g_pTesselWorld->m_aiGridSize[2];
  // The limits cut the walk to the world's tiles, so a rectangle hanging over the edge never
  // selects a tile outside the grid.
  const int32_t tx0 = std::max(rect.x0 / kLandTileCells, 0),
                tx1 = std::min(rect.x1 / kLandTileCells, tilesX - 1);
  const int32_t tz0 = std::max(rect.z0 / kLandTileCells, 0),
                tz1 = std::min(rect.z1 / kLandTileCells, tilesZ - 1);
  TileBuffers_t b;
  for (int32_t tz = tz0; tz <= tz1; ++tz)
    for (int32_t tx = tx0; tx <= tx1; ++tx) {
      const int32_t x0 = tx * kLandTileCells, z0 = tz * kLandTileCells;
      // Filling comes before the selection, so a shape that draws spends the same draws whether or
      // not the tile can be selected.
      fill(x0, z0, b.S);
      LandPatchRef_t tile;
      if (!tile.Select(x0, z0)) continue;
      ReadHeights(tile, x0, z0, b.H);
      combine(x0, z0, b);
      WriteHeights(tile, x0, z0, b.S);
      tile.Release();
    }
}

void AddConstant(float* X, float k) {
  for (int i = 0; i < kLandTileBuffer; ++i) X[i] = X[i] + k;
}
void Multiply(float* X, const float* F) {
  for (int i = 0; i < kLandTileBuffer; ++i) X[i] = X[i] * F[i];
}
void Add(float* S, const float* H) {
  for (int i = 0; i < kLandTileBuffer; ++i) S[i] = S[i] + H[i];
}
void Subtract(float* S, const float* H) {
  for (int i = 0; i < kLandTileBuffer; ++i) S[i] = S[i] - H[i];
}
void Minimum(float* S, const float* H) {
  for (int i = 0; i < kLandTileBuffer; ++i) S[i] = std::min(S[i], H[i]);
}
void Maximum(float* S, const float* H) {
  for (int i = 0; i < kLandTileBuffer; ++i) S[i] = std::max(S[i], H[i]);
}
}  // namespace

void LandRegion_c::ApplyHeight(LandHeightShape_i& shape, int32_t mode) {
  const LandCellRect_t rect = LandRegionGetCurrentCellRect();
  WalkTiles(
      rect,
      [&](int32_t x0, int32_t z0, float* S) {
        FillValues(shape, mode, rect, x0, z0, S, [](int32_t, int32_t) { return true; });
      },
      [&](int32_t x0, int32_t z0, TileBuffers_t& b) {
        LandRegion_c::GetFadeFloat(x0, z0, g_LandRegion.m_Height, b.F);
        // The offset is taken off before the fade and put back after, so the fade scales the
        // shape's distance from the neutral level and not the level itself: S 1124 with weight 0.5
        // becomes 1074, where plain scaling would give 562.
        if (mode != LAND_HEIGHT_ADD) AddConstant(b.S, -kLandHeightOffset);
        Multiply(b.S, b.F);
        if (mode != LAND_HEIGHT_ADD) AddConstant(b.S, kLandHeightOffset);
        switch (mode) {
          case LAND_HEIGHT_ADD:
            Add(b.S, b.H);
            break;
          case LAND_HEIGHT_FADE:
            // Computes S + H - H', H' being the old height faded about the offset. With weight
            // 0.5, S 1124 (now 1074) and H 1064, this gives 1074 + 1064 - 1044 = 1094, midway
            // between the two. Weight 0 gives H, weight 1 the shape. H must be added before it is
            // faded in place.
            Add(b.S, b.H);
            AddConstant(b.H, -kLandHeightOffset);
            Multiply(b.H, b.F);
            AddConstant(b.H, kLandHeightOffset);
            Subtract(b.S, b.H);
            break;
          case LAND_HEIGHT_LOWER:
            // A cell of weight 0 holds the neutral level in S by now. Without the test a hill at
            // 1500 outside the fade would be cut down to 1024.
            for (int i = 0; i < kLandTileBuffer; ++i)
              b.S[i] = b.F[i] > 0.0f ? std::min(b.S[i], b.H[i]) : b.H[i];
            break;
          case LAND_HEIGHT_RAISE:
            for (int i = 0; i < kLandTileBuffer; ++i)
              b.S[i] = b.F[i] > 0.0f ? std::max(b.S[i], b.H[i]) : b.H[i];
            break;
          default:  // set, and any other mode
            break;
        }
      });
}

void LandRegion_c::ApplyHeightMasked(LandHeightShape_i& shape) {
  const LandCellRect_t rect = LandRegionGetCurrentCellRect();
  WalkTiles(
      rect,
      [&](int32_t x0, int32_t z0, float* S) {
        FillValues(shape, LAND_HEIGHT_SET, rect, x0, z0, S, [](int32_t, int32_t) { return true; });
      },
      [&](int32_t x0, int32_t z0, TileBuffers_t& b) {
        int32_t mask[kLandTileBuffer];
        // The mask decides for whole cells: a cell takes the shape's unfaded value or keeps its
        // old height, with no blend between.
        LandRegionFullFadeMask(g_LandRegion.m_Height, x0, z0, mask);
        for (int i = 0; i < kLandTileBuffer; ++i)
          if (!mask[i]) b.S[i] = b.H[i];
      });
}

// The caller supplies the rectangle, and no fade softens its edge.
void LandRoadApplyHeight(LandHeightShape_i& shape, int32_t mode, const LandCellRect_t& rect) {
  WalkTiles(
      rect,
      [&](int32_t x0, int32_t z0, float* S) {
        FillValues(shape, mode, rect, x0, z0, S,
                   [&](int32_t x, int32_t z) { return shape.AcceptsRoadCell(x, z); });
      },
      [&](int32_t, int32_t, TileBuffers_t& b) {
        switch (mode) {
          case LAND_HEIGHT_ADD:
            Add(b.S, b.H);
            break;
          // Roads have no fade weights, so fade acts as raise here: the higher of road and land
          // wins.
          case LAND_HEIGHT_FADE:
          case LAND_HEIGHT_RAISE:
            Maximum(b.S, b.H);
            break;
          case LAND_HEIGHT_LOWER:
            Minimum(b.S, b.H);
            break;
          default:
            break;
        }
      });
}
