// LandTriangles.cpp -- the land's triangles inside a box, two per cell quad, for the queries that
// need the ground as geometry.
#include <algorithm>
#include <cmath>

#include "HXWorld/TesselWorld.h"
#include "core/LandGrid.h"

namespace {

// The land height at a cell corner; 0 beyond the grid.
float CornerHeight(int32_t cx, int32_t cz) {
  const LandCell_t* cell = LandGridCell(cx, cz);
  return cell ? float(cell->m_iHeight) * 0.0625f : 0.0f;
}

// At least one corner above the bottom and one below the top.
bool Spans(const LandTriangle_t& t, float bottom, float top) {
  return (t.v[0].y > bottom || t.v[1].y > bottom || t.v[2].y > bottom) &&
         (t.v[0].y < top || t.v[1].y < top || t.v[2].y < top);
}

int32_t Clamp(int32_t value, int32_t last) { return value < 0 ? 0 : (value > last ? last : value); }

}  // namespace

void TesselWorld_c::CollectLandTriangles(const D3DXVECTOR4& min, const D3DXVECTOR4& max,
                                         LandTriangleArray_t* out) {
  out->Empty();
  if (!std::isfinite(min.x) || !std::isfinite(min.z) || !std::isfinite(max.x) || !std::isfinite(max.z))
    return;
  const int32_t cellsX = kTileSize * m_aiGridSize[0], cellsZ = kTileSize * m_aiGridSize[2];
  // Far coordinates are held a tile beyond the grid, so the conversions stay in range.
  const auto toCell = [](float v, int32_t limit) {
    return int32_t(v < -kTileSize ? -kTileSize
                                  : (v > float(limit + kTileSize) ? float(limit + kTileSize) : v));
  };
  const int32_t x0 = toCell(std::floor(min.x), cellsX), x1 = toCell(std::ceil(max.x), cellsX);
  const int32_t z0 = toCell(std::floor(min.z), cellsZ), z1 = toCell(std::ceil(max.z), cellsZ);
  if (x1 <= x0 || z1 <= z0) return;
  const int32_t tx0 = Clamp(x0 / kTileSize, m_aiGridSize[0] - 1),
                tx1 = Clamp((x1 - 1) / kTileSize, m_aiGridSize[0] - 1);
  const int32_t tz0 = Clamp(z0 / kTileSize, m_aiGridSize[2] - 1),
                tz1 = Clamp((z1 - 1) / kTileSize, m_aiGridSize[2] - 1);
  for (int32_t tz = tz0; tz <= tz1; ++tz) {
    for (int32_t tx = tx0; tx <= tx1; ++tx) {
      TesselLandObject_c* patch = GetLandObjectAt(tx, tz);
      if (!patch) continue;
      // The quads of this tile inside the rectangle, the last row and column reaching into the
      // neighbours' cells.
      const int32_t qx0 = std::max(x0, tx * kTileSize), qx1 = std::min(x1, (tx + 1) * kTileSize);
      const int32_t qz0 = std::max(z0, tz * kTileSize), qz1 = std::min(z1, (tz + 1) * kTileSize);
      for (int32_t z = qz0; z < qz1; ++z) {
        for (int32_t x = qx0; x < qx1; ++x) {
          const D3DXVECTOR4 a(float(x), CornerHeight(x, z), float(z), 1.0f);
          const D3DXVECTOR4 b(float(x + 1), CornerHeight(x + 1, z), float(z), 1.0f);
          const D3DXVECTOR4 c(float(x), CornerHeight(x, z + 1), float(z + 1), 1.0f);
          const D3DXVECTOR4 d(float(x + 1), CornerHeight(x + 1, z + 1), float(z + 1), 1.0f);
          const LandTriangle_t first{{a, b, d}}, second{{d, c, a}};
          if (Spans(first, min.y, max.y)) out->Push(first);
          if (Spans(second, min.y, max.y)) out->Push(second);
        }
      }
      ReleaseLandObject(patch, false);
    }
  }
}
