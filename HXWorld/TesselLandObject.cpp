// TesselLandObject.cpp -- land patches: construction, the box from the heights, the class, and
// the VRML export.
#include "HXWorld/TesselLandObject.h"

#include <charconv>
#include <climits>
#include <cinttypes>
#include <cstdio>

#include "HXWorld/ColLand.h"
#include "core/LandGrid.h"
#include "scene/ColWorld.h"
#include "scene/SceneObjectClass.h"

namespace {

// A cell not yet set takes this height (1023.9375 units).
constexpr int16_t kUntouchedHeight = 0x3FFF;
// A flat patch still has a box of some height.
constexpr float kFlatBoxHeight = 0.002f;

// "%f" in the C locale whatever the process's locale.
void WriteFixed(char*& out, double value) {
  // Writes no terminating zero; the caller uses the advanced pointer as the end. A float times 100
  // has at most 41 digits before the point, so with sign, point and 6 decimals it needs 49 of the
  // 64 characters.
  out = std::to_chars(out, out + 64, value, std::chars_format::fixed, 6).ptr;
}

}  // namespace

TesselObjectClass_LandObject_c::TesselObjectClass_LandObject_c(int index, ObjectClassRegistrator_c* registry)
    : SceneObjectClass_c("landobject", index, registry) {
  m_uFlags = 0x40;
}

TesselLandObject_c::TesselLandObject_c(int32_t tileX, int32_t tileZ)
    : SceneSpotlitObject_c(g_SceneObjectClasses.GetClass("landobject")),
      m_iTileX(tileX),
      m_iTileZ(tileZ),
      m_iCellX(kCells * tileX),
      m_iCellZ(kCells * tileZ) {
  // The inherited box pointer refers to the patch's own member, so it is valid exactly as long as
  // the patch lives.
  m_pBox = &m_Box;
  for (int32_t j = 0; j < kCells; ++j)
    for (int32_t i = 0; i < kCells; ++i)
      if (LandCell_t* cell = Cell(i, j); cell && cell->m_iHeight == 0) cell->m_iHeight = kUntouchedHeight;
  OnTransformChanged();
}

TesselLandObject_c::~TesselLandObject_c() { RemoveCollision(); }

void TesselLandObject_c::AddCollision() {
  // The collision class is looked up under the same index as the patch's object class, so both
  // registries have to agree on it.
  if (!g_pCurrentColWorld || !g_ColObjectClasses.GetClassByIndex(GetClassIndex())) return;
  // Dropping earlier pieces first makes a repeated call replace them; overwriting the pointers
  // would lose the references held here.
  RemoveCollision();
  static constexpr int32_t kOffsets[4][2] = {{0, 0}, {8, 0}, {0, 8}, {8, 8}};
  for (int i = 0; i < 4; ++i) {
    auto* piece = new ColLand_c(kOffsets[i][0], kOffsets[i][1], this);
    piece->AddRef();  // the world takes the first reference, the patch keeps this one
    m_apPieces[i] = piece;
    g_pCurrentColWorld->AddObject(piece);
    piece->OnTransformChanged();
  }
}

void TesselLandObject_c::RemoveCollision() {
  for (ColLand_c*& piece : m_apPieces) {
    if (!piece) continue;
    // A piece that is no longer linked, or that has no current world to leave, just loses the
    // patch's reference. The pointer is then cleared, so a second call does nothing.
    if (g_pCurrentColWorld && piece->IsLinked()) g_pCurrentColWorld->RemoveObject(piece);
    piece->Release();
    piece = nullptr;
  }
}

LandCell_t* TesselLandObject_c::Cell(int32_t i, int32_t j) const {
  // The cells belong to one grid shared by the patches, so an index of 16 reads the first cell of
  // the neighbouring patch. OnTransformChanged relies on this for the far edge of its box.
  return LandGridCell(m_iCellX + i, m_iCellZ + j);
}

void TesselLandObject_c::OnTransformChanged() {
  SceneSpotlitObject_c::OnTransformChanged();
  int32_t lowest = INT32_MAX, highest = INT32_MIN;
  for (int32_t j = 0; j <= kCells; ++j) {
    for (int32_t i = 0; i <= kCells; ++i) {
      const LandCell_t* cell = Cell(i, j);
      if (!cell) continue;
      if (cell->m_iHeight < lowest) lowest = cell->m_iHeight;
      if (cell->m_iHeight > highest) highest = cell->m_iHeight;
    }
  }
  // The start values cross over only if no cell was found, which gives a box at height 0.
  if (lowest > highest) lowest = highest = 0;  // no cells at all
  const float x = float(m_iCellX), z = float(m_iCellZ);
  // Heights are stored in sixteenths of a unit, so 40 means 2.5. A cell is one unit wide in x and
  // z.
  m_Box = BoundingBox_t(D3DXVECTOR4(x, float(lowest) / 16.0f, z, 1.0f),
                        D3DXVECTOR4(x + kCells, float(highest) / 16.0f, z + kCells, 1.0f));
  if (m_Box.min.y == m_Box.max.y) m_Box.max.y += kFlatBoxHeight;
  for (ColLand_c* piece : m_apPieces) {
    if (!piece) continue;
    piece->OnTransformChanged();
    // Each piece updates itself before the world refiles it, so the new filing can use its current
    // bounds.
    if (g_pCurrentColWorld) g_pCurrentColWorld->MoveObject(piece);
  }
}

bool TesselLandObject_c::ExportVRML(FILE* file, SceneObject_c* reference, bool restrict) {
  // With restrict set, a patch that is neither the reference nor owned by it is skipped, and the
  // skip counts as success.
  if (reference&& restrict && reference != this && m_pOwner != reference) return true;
  const uintptr_t id = reinterpret_cast<uintptr_t>(this);
  std::fprintf(file,
               "DEF landobject%" PRIxPTR
               " Transform\n{\n\ttranslation 0 0 0\n\tchildren\n\t[\n\t\tShape\n\t\t{\n"
               "\t\t\tappearance Appearance\n\t\t\t{\n\t\t\t\tmaterial Material\n\t\t\t\t{\n"
               "\t\t\t\t\tdiffuseColor 0.8902 0.5961 0.5961\n\t\t\t\t}\n\t\t\t}\n"
               "\t\t\tgeometry DEF landobject%" PRIxPTR
               "-FACES IndexedFaceSet\n\t\t\t{\n\t\t\t\tccw FALSE\n"
               "\t\t\t\tsolid TRUE\n\t\t\t\tcoord DEF landobject%" PRIxPTR
               "-COORD Coordinate\n\t\t\t\t{\n"
               "\t\t\t\t\tpoint\n\t\t\t\t\t[\n",
               id, id, id);
  for (int32_t j = 0; j < kCells; ++j) {
    for (int32_t i = 0; i < kCells; ++i) {
      const LandCell_t* cell = Cell(i, j);
      // A missing cell still writes a point, at height 0, because the faces below count on exactly
      // 256 points in row order.
      D3DXVECTOR4 point(float(m_iCellX + i), cell ? float(cell->m_iHeight) / 16.0f : 0.0f,
                        float(m_iCellZ + j), 1.0f);
      if (reference) D3DXVec4Transform(&point, &point, &reference->GetInverseTransform());
      char line[256] = "\t\t\t\t\t\t";
      char* out = line + 6;
      // Coordinates are scaled by 100 and z changes sign: a height of 2.5 is written as 250.000000
      // and a z of 3 as -300.000000.
      WriteFixed(out, 100.0 * point.x);
      *out++ = ' ';
      WriteFixed(out, 100.0 * point.y);
      *out++ = ' ';
      WriteFixed(out, -100.0 * point.z);
      *out++ = (i == kCells - 1 && j == kCells - 1) ? ' ' : ',';
      *out++ = '\n';
      std::fwrite(line, 1, size_t(out - line), file);
    }
  }
  std::fputs("\t\t\t\t\t]\n\t\t\t\t}\n\t\t\t\tcoordIndex\n\t\t\t\t[\n", file);
  for (int32_t j = 0; j < kCells - 1; ++j) {
    for (int32_t i = 0; i < kCells - 1; ++i) {
      // Point (i, j) has index 16 * j + i, so + 1 is the next in the row and + 16 the one in the
      // next row. For i = 2 and j = 1 the square gives the triangles 18, 19, 35 and 18, 35, 34.
      // The literals 16 and 17 assume kCells is 16.
      const int index = kCells * j + i;
      const bool last = i == kCells - 2 && j == kCells - 2;
      std::fprintf(file, "\t\t\t\t\t%i, %i, %i, -1,\n\t\t\t\t\t%i, %i, %i, -1%c\n", index, index + 1,
                   index + 17, index, index + 17, index + 16, last ? ' ' : ',');
    }
  }
  std::fputs("\t\t\t\t]\n\t\t\t}\n\t\t}\n\t]\n}\n\n", file);
  return true;
}
