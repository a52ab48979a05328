// ColLand.cpp -- the land pieces' boxes and neighbours, and the four land class operations over
// the height cells.
#include "HXWorld/ColLand.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/WorldBoxOutline.h"
#include "collision/GeomVector.h"
#include "collision/Intersection.h"
#include "core/FloatToInt.h"
#include "core/LandGrid.h"
#include "scene/ColProfile.h"
#include "scene/ColSurfaceSettings.h"

namespace {

constexpr float kHeightUnit = 0.0625f;  // a height step in world units
constexpr int32_t kPatchCells = TesselLandObject_c::kCells;
constexpr float kRayShift = 1024.0f;  // segment casts test their triangles this far down

// The raw height of cell (i, j) of the piece's patch, i and j 0..16: index 16 reads the first
// column, row or cell of the neighbour on that side. False where there is no such cell.
bool PatchHeight(const ColLand_c& piece, int32_t i, int32_t j, int16_t* out) {
  const TesselLandObject_c* patch = piece.Patch();
  if (i == kPatchCells && j == kPatchCells)
    patch = piece.m_pNextXZ, i = j = 0;
  else if (i == kPatchCells)
    patch = piece.m_pNextX, i = 0;
  else if (j == kPatchCells)
    patch = piece.m_pNextZ, j = 0;
  const LandCell_t* cell = patch ? patch->Cell(i, j) : nullptr;
  if (!cell) return false;
  *out = cell->m_iHeight;
  return true;
}

// The four corners of a cell and its two triangles, split from (x, z) to (x + 1, z + 1).
struct LandCellTriangles_t {
  D3DXVECTOR4 first[3];   // P00, P10, P11
  D3DXVECTOR4 second[3];  // P00, P01, P11
  float low, high;        // of the four corner heights

  LandCellTriangles_t(float x, float z, int16_t h00, int16_t h10, int16_t h01, int16_t h11) {
    const D3DXVECTOR4 p00(x, h00 * kHeightUnit, z, 1.0f), p10(x + 1, h10 * kHeightUnit, z, 1.0f),
        p01(x, h01 * kHeightUnit, z + 1, 1.0f), p11(x + 1, h11 * kHeightUnit, z + 1, 1.0f);
    first[0] = p00, first[1] = p10, first[2] = p11;
    second[0] = p00, second[1] = p01, second[2] = p11;
    low = std::fmin(std::fmin(p00.y, p10.y), std::fmin(p01.y, p11.y));
    high = std::fmax(std::fmax(p00.y, p10.y), std::fmax(p01.y, p11.y));
  }
};

// The cells of a box within the piece's patch: from the integer part of min minus the patch
// origin to that of max, clamped to 0..15; a last cell whose corner at index 16 has no
// neighbour to read is left out.
struct CellRange_t {
  int32_t x0, x1, z0, z1;
  bool Empty() const { return x0 > x1 || z0 > z1; }
};

CellRange_t PatchCellRange(const ColLand_c& piece, const BoundingBox_t& box) {
  const TesselLandObject_c* patch = piece.Patch();
  const float originX = static_cast<float>(patch->m_iTileX * kPatchCells);
  const float originZ = static_cast<float>(patch->m_iTileZ * kPatchCells);
  auto cell = [](float offset) {
    const int32_t i = FloatToInt(offset);
    return i < 0 ? 0 : (i > kPatchCells - 1 ? kPatchCells - 1 : i);
  };
  CellRange_t r{cell(box.min.x - originX), cell(box.max.x - originX), cell(box.min.z - originZ),
                cell(box.max.z - originZ)};
  if (r.x1 == kPatchCells - 1 && !piece.m_pNextX) r.x1 = kPatchCells - 2;
  if (r.z1 == kPatchCells - 1 && !piece.m_pNextZ) r.z1 = kPatchCells - 2;
  if (r.x1 == kPatchCells - 1 && r.z1 == kPatchCells - 1 && !piece.m_pNextXZ) r.x1 = r.z1 = kPatchCells - 2;
  return r;
}

// Calls visit (triangles) for each cell of the range whose corners are there; visit returns true
// to stop.
template <typename Visit_t>
bool EachPatchCell(const ColLand_c& piece, const CellRange_t& range, Visit_t visit) {
  const TesselLandObject_c* patch = piece.Patch();
  for (int32_t j = range.z0; j <= range.z1; ++j)
    for (int32_t i = range.x0; i <= range.x1; ++i) {
      int16_t h00, h10, h01, h11;
      if (!PatchHeight(piece, i, j, &h00) || !PatchHeight(piece, i + 1, j, &h10) ||
          !PatchHeight(piece, i, j + 1, &h01) || !PatchHeight(piece, i + 1, j + 1, &h11))
        continue;
      const LandCellTriangles_t cell(static_cast<float>(patch->m_iTileX * kPatchCells + i),
                                     static_cast<float>(patch->m_iTileZ * kPatchCells + j), h00, h10, h01,
                                     h11);
      if (visit(cell)) return true;
    }
  return false;
}

// The step out of cell c along one axis: +1 or -1 when the segment leaves the cell through that
// side, found by comparing where it reaches the cell's far side on each axis. Computed points near
// a boundary land a few units in the last place on either side of it, so the walk does not take
// the next cell from the exit point's coordinates.
float SideParameter(float start, float delta, int32_t c) {
  if (delta > 0.0f) return (static_cast<float>(c + 1) - start) / delta;
  if (delta < 0.0f) return (static_cast<float>(c) - start) / delta;
  return FLT_MAX;
}

// Both triangles of world cell (cx, cz) against the segment moved down; the smaller fraction.
bool GridCellHit(int32_t cx, int32_t cz, const D3DXVECTOR4& p0, const D3DXVECTOR4& p1, GeomContact_t* contact,
                 float* fraction) {
  const LandCell_t* c00 = LandGridCell(cx, cz);
  const LandCell_t* c10 = LandGridCell(cx + 1, cz);
  const LandCell_t* c01 = LandGridCell(cx, cz + 1);
  const LandCell_t* c11 = LandGridCell(cx + 1, cz + 1);
  if (!c00 || !c10 || !c01 || !c11) return false;
  LandCellTriangles_t cell(static_cast<float>(cx), static_cast<float>(cz), c00->m_iHeight, c10->m_iHeight,
                           c01->m_iHeight, c11->m_iHeight);
  const D3DXVECTOR4 shift(0.0f, kRayShift, 0.0f, 0.0f);
  for (int k = 0; k < 3; ++k) cell.first[k] -= shift, cell.second[k] -= shift;
  bool hit = false;
  for (const D3DXVECTOR4* triangle : {cell.first, cell.second}) {
    GeomContact_t candidate;
    float f;
    if (!SegmentTriangleHit(&candidate, &p0, &p1, triangle, &f) || (hit && !(f < *fraction))) continue;
    hit = true;
    *fraction = f;
    *contact = candidate;
  }
  return hit;
}

}  // namespace

ColLand_c::ColLand_c(int32_t cellX, int32_t cellZ, TesselLandObject_c* landObject)
    : ColObject_c(landObject, 0x1), m_iCellX(cellX), m_iCellZ(cellZ) {
  m_pBox = &m_Box;
  TesselWorld_c* world = g_pTesselWorld;
  const bool farX = cellX + kPieceCells == kPatchCells, farZ = cellZ + kPieceCells == kPatchCells;
  if (world) {
    const bool lastX = landObject->m_iTileX + 1 >= world->m_aiGridSize[0];
    const bool lastZ = landObject->m_iTileZ + 1 >= world->m_aiGridSize[2];
    if (farX && !lastX) m_pNextX = world->GetLandObjectAt(landObject->m_iTileX + 1, landObject->m_iTileZ);
    if (farZ && !lastZ) m_pNextZ = world->GetLandObjectAt(landObject->m_iTileX, landObject->m_iTileZ + 1);
    if (farX && farZ && !lastX && !lastZ)
      m_pNextXZ = world->GetLandObjectAt(landObject->m_iTileX + 1, landObject->m_iTileZ + 1);
  }
  OnTransformChanged();
}

ColLand_c::~ColLand_c() {
  for (TesselLandObject_c* neighbour : {m_pNextX, m_pNextZ, m_pNextXZ})
    if (neighbour && g_pTesselWorld) g_pTesselWorld->ReleaseLandObject(neighbour, false);
}

TesselLandObject_c* ColLand_c::Patch() const { return static_cast<TesselLandObject_c*>(m_pSource); }

bool ColLand_c::DebugDraw() {
  WorldDrawBoxOutline(&m_Box, kOutlineColour);
  return true;
}

void ColLand_c::OnTransformChanged() {
  // The 9 x 9 corners of the piece's cells; a corner with nothing to read repeats the last height.
  int16_t last = 0, low = INT16_MAX, high = INT16_MIN;
  for (int32_t j = 0; j <= kPieceCells; ++j)
    for (int32_t i = 0; i <= kPieceCells; ++i) {
      int16_t h;
      if (PatchHeight(*this, m_iCellX + i, m_iCellZ + j, &h)) last = h;
      low = last < low ? last : low;
      high = last > high ? last : high;
    }
  const BoundingBox_t& patchBox = Patch()->m_Box;
  m_Box.min = D3DXVECTOR4(patchBox.min.x + m_iCellX, low * kHeightUnit, patchBox.min.z + m_iCellZ, 1.0f);
  m_Box.max = D3DXVECTOR4(m_Box.min.x + kPieceCells, high * kHeightUnit, m_Box.min.z + kPieceCells, 1.0f);
  if (low == high) m_Box.max.y += 0.002f;
}

const ColSurface_t* ColLand_c::GetSurfaceSettings(uint32_t kind) { return ColLandSurfaceSettings(kind); }

ColObjectClass_Land_c::ColObjectClass_Land_c() : ColObjectClass_c("collandobject", "landobject") {
  m_uFlags |= 0x40;
}

bool ColObjectClass_Land_c::RayTest(ColTileList_t* list, const ColFilter_t* filter, const D3DXVECTOR4* start,
                                    const D3DXVECTOR4* end) {
  BeginHit(*start);
  const D3DXVECTOR4 delta = *end - *start;
  const int32_t cellsX = g_iLandGridRowLength, cellsZ = g_iLandGridRowCount;
  const D3DXVECTOR4 shift(0.0f, kRayShift, 0.0f, 0.0f);
  const D3DXVECTOR4 p0 = *start - shift, p1 = *end - shift;
  for (ColTileList_t* e = list; e; e = SceneTile_c::NextEntry(e)) {
    auto* piece = static_cast<ColLand_c*>(e->m_pObject);
    if (!Admits(piece, filter)) continue;
    D3DXVECTOR4 lo = piece->m_Box.min, hi = piece->m_Box.max;
    lo.y -= 0.25f;
    hi.y += 0.25f;
    hi.x += 1.0f;
    hi.z += 1.0f;
    float enter = 0.0f, leave = 1.0f;
    if (ClipSegmentBox(&lo, &hi, &enter, &leave, start, end) == 0 || enter > 1.01f) continue;
    const D3DXVECTOR4 entry = enter > 0.0f ? *start + delta * enter : *start;
    auto clampCell = [](float v, int32_t cells) {
      const int32_t i = FloatToInt(std::floor(v));
      return i < 0 ? 0 : (i > cells - 1 ? cells - 1 : i);
    };
    const int32_t rx0 = clampCell(lo.x, cellsX), rx1 = clampCell(hi.x, cellsX);
    const int32_t rz0 = clampCell(lo.z, cellsZ), rz1 = clampCell(hi.z, cellsZ);
    int32_t cx = FloatToInt(std::floor(entry.x)), cz = FloatToInt(std::floor(entry.z));
    cx = cx < rx0 ? rx0 : (cx > rx1 ? rx1 : cx);
    cz = cz < rz0 ? rz0 : (cz > rz1 ? rz1 : cz);
    const float xz0[2] = {start->x, start->z}, xz1[2] = {end->x, end->z};
    // Each step enters a new cell of the range, so the range's cell count bounds the walk.
    const int64_t steps = int64_t(rx1 - rx0 + 1) * (rz1 - rz0 + 1);
    for (int64_t step = 0; step < steps; ++step) {
      if (cx < rx0 || cx > rx1 || cz < rz0 || cz > rz1) break;
      GeomContact_t contact;
      float fraction;
      // The last row and column of the grid have no far corners to read.
      if (cx + 1 < cellsX && cz + 1 < cellsZ && GridCellHit(cx, cz, p0, p1, &contact, &fraction)) {
        OfferHit(GeomContact_t{*start + delta * fraction, contact.normal}, piece);
        break;
      }
      const float rect[4] = {static_cast<float>(cx), static_cast<float>(cz), static_cast<float>(cx + 1),
                             static_cast<float>(cz + 1)};
      float exit;
      if (!ClipRayRect2D(xz0, xz1, rect, nullptr, &exit) || exit > leave) break;
      const float tx = SideParameter(start->x, delta.x, cx), tz = SideParameter(start->z, delta.z, cz);
      if (tx <= tz) cx += delta.x > 0.0f ? 1 : -1;
      if (tz <= tx) cz += delta.z > 0.0f ? 1 : -1;
    }
  }
  return m_Hit.owner != nullptr;
}

bool ColObjectClass_Land_c::SweepSphere(ColTileList_t* list, const ColFilter_t* filter,
                                        const BoundingSphere_t* sphere, const D3DXVECTOR4* motion) {
  ColProfileScope_c profile;
  BeginHit(sphere->centre);
  D3DXVECTOR4 current = *motion;
  bool found = false;
  const D3DXVECTOR4 r(sphere->radius, sphere->radius, sphere->radius, 0.0f);
  for (ColTileList_t* e = list; e; e = SceneTile_c::NextEntry(e)) {
    auto* piece = static_cast<ColLand_c*>(e->m_pObject);
    if (!Admits(piece, filter)) continue;
    BoundingBox_t swept;
    const D3DXVECTOR4 endCentre = sphere->centre + current;
    BoxAddPoint(&swept, sphere->centre.x, sphere->centre.y, sphere->centre.z);
    BoxAddPoint(&swept, endCentre.x, endCentre.y, endCentre.z);
    swept.min -= r;
    swept.max += r;
    if (ColBoxesApart(swept, piece->m_Box)) continue;
    BoundingBox_t clipped = swept;
    BoxIntersectAxes(&clipped, &piece->m_Box, 7);
    EachPatchCell(*piece, PatchCellRange(*piece, clipped), [&](const LandCellTriangles_t& cell) {
      if (cell.low > swept.max.y || cell.high < swept.min.y) return false;
      for (const D3DXVECTOR4* triangle : {cell.first, cell.second}) {
        GeomContact_t contact;
        if (!SweepSphereTriangle(&contact, triangle, sphere, &current)) continue;
        found = true;
        piece->m_uQueryStamp = g_uColQueryStamp;
        m_Hit.point = contact.point;
        m_Hit.normal = contact.normal;
        m_Hit.owner = piece->m_pSource;
        m_Hit.object = piece;
        m_Hit.mesh = nullptr;
        current = contact.point + contact.normal * sphere->radius - sphere->centre;
      }
      return false;
    });
  }
  return found;
}

bool ColObjectClass_Land_c::TestBox(ColTileList_t* list, const ColFilter_t* filter,
                                    const BoundingBox_t* box) {
  ResetHit();
  for (ColTileList_t* e = list; e; e = SceneTile_c::NextEntry(e)) {
    auto* piece = static_cast<ColLand_c*>(e->m_pObject);
    if (!Admits(piece, filter) || ColBoxesApart(*box, piece->m_Box)) continue;
    const bool found =
        EachPatchCell(*piece, PatchCellRange(*piece, *box), [&](const LandCellTriangles_t& cell) {
          if (cell.low > box->max.y || cell.high < box->min.y) return false;
          return TriangleOverlapsBox(box, cell.first) || TriangleOverlapsBox(box, cell.second);
        });
    if (found) {
      m_Hit.owner = piece->m_pSource;
      m_Hit.object = piece;
      return true;
    }
  }
  return false;
}

bool ColObjectClass_Land_c::TestTurnedBox(ColTileList_t* list, const ColFilter_t* filter,
                                          const ColTurnedBox_t* box) {
  ResetHit();
  const BoundingBox_t& bounds = box->bounds;
  const auto overlaps = [&](const D3DXVECTOR4* triangle) {
    D3DXVECTOR4 local[3];
    for (int k = 0; k < 3; ++k) {
      const D3DXVECTOR4 point(triangle[k].x, triangle[k].y, triangle[k].z, 1.0f);
      D3DXVec4Transform(&local[k], &point, &box->toBox);
    }
    return TriangleOverlapsBox(&box->box, local);
  };
  for (ColTileList_t* e = list; e; e = SceneTile_c::NextEntry(e)) {
    auto* piece = static_cast<ColLand_c*>(e->m_pObject);
    if (!Admits(piece, filter) || ColBoxesApart(bounds, piece->m_Box)) continue;
    const bool found =
        EachPatchCell(*piece, PatchCellRange(*piece, bounds), [&](const LandCellTriangles_t& cell) {
          if (cell.low > bounds.max.y || cell.high < bounds.min.y) return false;
          return overlaps(cell.first) || overlaps(cell.second);
        });
    if (found) {
      m_Hit.owner = piece->m_pSource;
      m_Hit.object = piece;
      return true;
    }
  }
  return false;
}

bool ColObjectClass_Land_c::TestSphere(ColTileList_t* list, const ColFilter_t* filter,
                                       const BoundingSphere_t* sphere, ColPush_t* push) {
  ResetHit();
  const D3DXVECTOR4 r(sphere->radius, sphere->radius, sphere->radius, 0.0f);
  const BoundingBox_t bounds(sphere->centre - r, sphere->centre + r);
  float longest = 0.0f;
  D3DXVECTOR4 best(0.0f, 0.0f, 0.0f, 0.0f);
  for (ColTileList_t* e = list; e; e = SceneTile_c::NextEntry(e)) {
    auto* piece = static_cast<ColLand_c*>(e->m_pObject);
    if (!Admits(piece, filter) || ColBoxesApart(bounds, piece->m_Box)) continue;
    const bool touched =
        EachPatchCell(*piece, PatchCellRange(*piece, bounds), [&](const LandCellTriangles_t& cell) {
          for (const D3DXVECTOR4* triangle : {cell.first, cell.second}) {
            if (!push) {
              if (SphereTrianglePush(sphere, triangle, nullptr)) return true;
              continue;
            }
            D3DXVECTOR4 candidate;
            if (!SphereTrianglePush(sphere, triangle, &candidate)) continue;
            const float length = Length3(candidate);
            if (length > longest) longest = length, best = candidate;
          }
          return false;
        });
    if (touched) return true;
  }
  if (!(longest > 0.0f)) return false;
  push->push = best;
  return true;
}
