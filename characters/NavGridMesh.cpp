// NavGridMesh.cpp -- drawing collision meshes and spans into the navigation grid's current layer,
// with the land flattening and weight marking of building grounds.
#include <algorithm>
#include <cmath>

#include "HXWorld/LandGrid.h"
#include "characters/NavGrid.h"
#include "characters/NavGrid_local.h"
#include "scene/ColMesh.h"

namespace {
constexpr float kGridPerUnit = static_cast<float>(kNavCellsPerLandCell);
constexpr float kFlatRise = 0.2f;
constexpr float kFlatEdgeShare = 0.75f;
constexpr int32_t kWeightMargin = 8;

bool OnLand(int32_t cx, int32_t cz) { return LandGridCell(cx, cz) != nullptr; }

// The land under a span: flattened to the level builder's height (0x100) and, with the map's
// switch, weighted fully (0x200). Land cells outside the land are left alone.
void MarkLandUnderSpan(int32_t row, int32_t x0, int32_t x1, uint32_t mode) {
  const bool flatten = (mode & NAV_MODE_FLATTEN) != 0;
  const bool weight = (mode & NAV_MODE_WEIGHT) && g_NavGridSettings.m_bHeightWeightMap;
  if (!flatten && !weight) return;
  LandPatchRef_t patch;
  for (int32_t cz = row / kNavCellsPerLandCell; cz <= row / kNavCellsPerLandCell + 1; ++cz)
    for (int32_t cx = x0 / kNavCellsPerLandCell; cx <= x1 / kNavCellsPerLandCell + 1; ++cx) {
      if (!OnLand(cx, cz)) continue;
      if (flatten) patch.SetCellHeight(cx, cz, g_NavGridSettings.m_fFlattenHeight);
      if (weight) patch.SetCellByte(cx, cz, 255);
    }
}

// The weights of the land cells of [x0, x1] x [z0, z1], widened by 8 cells and clamped to the
// land, raised toward their neighbours' (cells outside count 0); row by row, so raised cells feed
// the next ones.
void SmoothLandWeights(int32_t x0, int32_t z0, int32_t x1, int32_t z1) {
  if (!g_ppLandGridRows) return;
  x0 = std::max(x0 - kWeightMargin, 0);
  z0 = std::max(z0 - kWeightMargin, 0);
  x1 = std::min(x1 + kWeightMargin, g_iLandGridRowLength - 1);
  z1 = std::min(z1 + kWeightMargin, g_iLandGridRowCount - 1);
  LandPatchRef_t patch;
  const auto at = [&patch](int32_t x, int32_t z) -> int32_t {
    return OnLand(x, z) ? patch.GetCellByte(x, z) : 0;
  };
  for (int32_t z = z0; z <= z1; ++z)
    for (int32_t x = x0; x <= x1; ++x) {
      const int32_t orthogonal = at(x - 1, z) + at(x + 1, z) + at(x, z - 1) + at(x, z + 1);
      const int32_t diagonal = at(x - 1, z - 1) + at(x + 1, z - 1) + at(x - 1, z + 1) + at(x + 1, z + 1);
      const int32_t far = at(x - 2, z) + at(x + 2, z) + at(x, z - 2) + at(x, z + 2);
      const int32_t w = (2 * orthogonal + diagonal + far) / 16;
      if (w > at(x, z)) patch.SetCellByte(x, z, static_cast<uint8_t>(std::min(w, 255)));
    }
}

struct GridPoint_t {
  float x, y;  // grid units: 4 x world x, 4 x world z
};

// The x range of an edge at the line y (already inside the edge's rows); a horizontal edge gives
// its whole run. In double: vast triangles must not overflow to a span that is not a number.
void EdgeAt(const GridPoint_t& p, const GridPoint_t& q, float y, float* lo, float* hi) {
  if (p.y == q.y) {
    *lo = std::min(p.x, q.x);
    *hi = std::max(p.x, q.x);
    return;
  }
  const double x = double{p.x} + (double{y} - p.y) * (double{q.x} - p.x) / (double{q.y} - p.y);
  *lo = *hi = static_cast<float>(std::clamp(x, -1.0e30, 1.0e30));
}

struct Raster_t {
  uint32_t mode;
  NavGridSpanCallback_t callback;
  void* context;
  bool flat;
};

void FillRow(const Raster_t& raster, int32_t row, float x0, float x1) {
  if (x0 > x1) std::swap(x0, x1);
  NavGridFillSpan(row, x0, x1, raster.mode, raster.callback, raster.context);
}

// Rows by grid y, from the top vertex A down to the bottom one C.
void RasteriseTriangle(const Raster_t& raster, GridPoint_t v[3]) {
  std::sort(v, v + 3, [](const GridPoint_t& a, const GridPoint_t& b) { return a.y > b.y; });
  const GridPoint_t &a = v[0], &b = v[1], &c = v[2];
  const double height = g_NavPlanes.m_iHeight;
  if (std::trunc(a.y) == std::trunc(c.y)) {
    if (!(std::trunc(a.y) >= 0.0 && std::trunc(a.y) < height)) return;
    FillRow(raster, static_cast<int32_t>(a.y), std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}));
    return;
  }
  // Only the rows of the grid: a far vertex must not make the loop run over rows that fill nothing.
  const double top = std::min(std::floor(static_cast<double>(a.y) - 0.0001), height - 1.0);
  const double bottom = std::max(std::floor(static_cast<double>(c.y)), 0.0);
  if (top < bottom) return;
  const int32_t rowB =
      std::floor(b.y) >= bottom && std::floor(b.y) <= top ? static_cast<int32_t>(std::floor(b.y)) : -1;
  for (int32_t r = static_cast<int32_t>(top); r >= static_cast<int32_t>(bottom); --r) {
    const float upper = std::min(static_cast<float>(r + 1), a.y),
                lower = std::max(static_cast<float>(r), c.y);
    float l0[2], l1[2], m0[2], m1[2];
    EdgeAt(a, c, upper, &l0[0], &l0[1]);
    EdgeAt(a, c, lower, &l1[0], &l1[1]);
    const auto chain = [&](float y, float* lo, float* hi) {
      if (y >= b.y)
        EdgeAt(a, b, y, lo, hi);
      else
        EdgeAt(b, c, y, lo, hi);
    };
    chain(upper, &m0[0], &m0[1]);
    chain(lower, &m1[0], &m1[1]);
    float pMin = std::min(l0[0], l1[0]), pMax = std::max(l0[1], l1[1]);
    float qMin = std::min(m0[0], m1[0]), qMax = std::max(m0[1], m1[1]);
    if (pMin + pMax > qMin + qMax) {
      std::swap(pMin, qMin);
      std::swap(pMax, qMax);
    }
    float x0, x1;
    if (r == rowB) {
      x0 = std::min({pMin, qMin, b.x});
      x1 = std::max({pMax, qMax, b.x});
    } else if (raster.flat) {
      x0 = pMax - kFlatEdgeShare * (pMax - pMin);
      x1 = qMin + kFlatEdgeShare * (qMax - qMin);
    } else {
      x0 = std::min(pMin, qMin);
      x1 = std::max(pMax, qMax);
    }
    FillRow(raster, r, x0, x1);
  }
}

bool Finite(const D3DXVECTOR4& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void NavGridFillSpan(int32_t row, float x0, float x1, uint32_t mode, NavGridSpanCallback_t callback,
                     void* context) {
  const int32_t w = g_NavPlanes.m_iWidth;
  uint8_t* cells = g_NavPlanes.Current();
  if (!cells || w < 5 || row < 0 || row >= g_NavPlanes.m_iHeight) return;
  if (!(x1 >= 0.0f) || !(x0 < static_cast<float>(w))) return;
  const float lo = static_cast<float>(1), hi = static_cast<float>(w - 4);
  x0 = std::clamp(x0, lo, hi);
  x1 = std::clamp(x1, lo, hi);
  const int32_t first = static_cast<int32_t>(std::floor(x0));
  const int32_t last = std::max(static_cast<int32_t>(std::ceil(x1)) - 1, first);
  uint8_t* span = cells + g_NavPlanes.Index(0, row);
  for (int32_t x = first; x <= last; ++x) {
    uint8_t& cell = span[x];
    if (mode & NAV_MODE_BLOCK)
      cell = kNavCellBlocked;
    else if (mode & NAV_MODE_CLEAR)
      cell = kNavCellFree;
    else if (mode & NAV_MODE_ADD) {
      if (cell < kNavCellSaturated) ++cell;
    } else if (mode & NAV_MODE_REMOVE) {
      if (cell != kNavCellBlocked && cell != kNavCellFree) --cell;
    }
  }
  MarkLandUnderSpan(row, first, last, mode);
  if (callback)
    for (int32_t x = first; x <= last; ++x) callback(x, row, context);
}

bool NavGridAddMesh(const ColMesh_t* mesh, const D3DXMATRIX& matrix, float minHeight, float maxHeight,
                    uint32_t mode, NavGridSpanCallback_t callback, void* context) {
  if (!mesh) return false;
  if (!g_NavPlanes.Current()) return true;
  const float scale = std::sqrt(matrix._11 * matrix._11 + matrix._12 * matrix._12 + matrix._13 * matrix._13);
  float rect[4] = {INFINITY, INFINITY, -INFINITY, -INFINITY};
  bool drawn = false;
  for (int p = 1; p <= 4; ++p) {
    const ColMeshPart_t* part = mesh->parts[p];
    if (!part || !part->triangles || !part->vertices) continue;
    for (uint32_t t = 0; t < part->triangleCount; ++t) {
      const ColMeshTriangle_t& triangle = part->triangles[t];
      const uint16_t corners[3] = {triangle.m_uA, triangle.m_uB, triangle.m_uC};
      if (corners[0] >= part->vertexCount || corners[1] >= part->vertexCount ||
          corners[2] >= part->vertexCount)
        continue;
      if (p <= 2) {
        int below = 0, above = 0;
        for (uint16_t corner : corners) {
          const float y = part->vertices[corner][1] * scale;
          below += y < minHeight;
          above += y > maxHeight;
        }
        if ((minHeight > 0.0f && below == 3) || (maxHeight > 0.0f && above == 3)) continue;
      }
      D3DXVECTOR4 world[3];
      bool usable = true;
      for (int k = 0; k < 3 && usable; ++k) {
        const float* v = part->vertices[corners[k]];
        const D3DXVECTOR4 local(v[0], v[1], v[2], 1.0f);
        D3DXVECTOR4 out;
        D3DXVec4Transform(&out, &local, &matrix);
        usable = out.w != 0.0f && std::isfinite(out.w);
        if (!usable) break;
        out = D3DXVECTOR4(out.x / out.w, out.y / out.w, out.z / out.w, 1.0f);
        usable = Finite(out);
        world[k] = out;
      }
      if (!usable) continue;
      const float rise = std::max({std::fabs(world[0].y - world[1].y), std::fabs(world[1].y - world[2].y),
                                   std::fabs(world[0].y - world[2].y)});
      GridPoint_t grid[3];
      for (int k = 0; k < 3; ++k) {
        grid[k] = {kGridPerUnit * world[k].x, kGridPerUnit * world[k].z};
        usable = usable && std::isfinite(grid[k].x) && std::isfinite(grid[k].y);
      }
      if (!usable) continue;
      for (const GridPoint_t& g : grid) {
        rect[0] = std::min(rect[0], g.x);
        rect[1] = std::min(rect[1], g.y);
        rect[2] = std::max(rect[2], g.x);
        rect[3] = std::max(rect[3], g.y);
      }
      drawn = true;
      RasteriseTriangle({mode, callback, context, rise < kFlatRise}, grid);
    }
  }
  if (drawn && (mode & NAV_MODE_WEIGHT) && g_NavGridSettings.m_bHeightWeightMap && g_ppLandGridRows) {
    // The rectangle in land cells, clamped before the conversion so that far meshes stay in range.
    const auto land = [](float g) {
      const float limit = 1.0e6f;
      return static_cast<int32_t>(std::floor(std::clamp(g / kGridPerUnit, -limit, limit)));
    };
    SmoothLandWeights(land(rect[0]), land(rect[1]), land(rect[2]), land(rect[3]));
  }
  return true;
}
