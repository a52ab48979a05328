// ColLand.h -- land collision: each land patch of 16 x 16 cells is covered by four collision
// pieces of 8 x 8 cells, and the land collision class answers the four queries straight from the
// height cells, two triangles per cell split along the diagonal from (x, z) to (x + 1, z + 1).
//
// A piece's source is its patch; it holds a use of the world tiles of the neighbouring patches in
// +x, +z and diagonally when it lies on the patch's far edges, for the heights at index 16. A
// patch at the world's far edge has no neighbour there, and its last row or column of cells is
// not tested. Main thread only.
#pragma once
#include <cstdint>

#include "collision/BoundingVolumes.h"
#include "scene/ColWorld.h"

class TesselLandObject_c;

class ColLand_c : public ColObject_c {
 public:
  static constexpr int32_t kPieceCells = 8;
  static constexpr uint32_t kOutlineColour = 0xFFFFFF00u;

  // The piece of the patch at cell offset (cellX, cellZ), each 0 or 8, with collision flag 0x1.
  ColLand_c(int32_t cellX, int32_t cellZ, TesselLandObject_c* landObject);
  // Gives the neighbours' tile uses back.
  ~ColLand_c() override;

  // The box outline in colour 0xFFFFFF00; true.
  bool DebugDraw() override;
  // The box again from the heights.
  void OnTransformChanged() override;
  // The "land" table.
  const ColSurface_t* GetSurfaceSettings(uint32_t kind) override;

  // The land patch the piece stands for.
  TesselLandObject_c* Patch() const;

  BoundingBox_t m_Box;
  TesselLandObject_c* m_pNextX = nullptr;
  TesselLandObject_c* m_pNextZ = nullptr;
  TesselLandObject_c* m_pNextXZ = nullptr;
  int32_t m_iCellX;
  int32_t m_iCellZ;
};

// "collandobject", paired with "landobject", class flag 0x40.
class ColObjectClass_Land_c : public ColObjectClass_c {
 public:
  ColObjectClass_Land_c();

  // The walk of the cells under the segment, the first cell with a hit ending it.
  bool RayTest(ColTileList_t* list, const ColFilter_t* filter, const D3DXVECTOR4* start,
               const D3DXVECTOR4* end) override;
  // Each cell of the swept box against the sphere; each contact shortens the motion.
  bool SweepSphere(ColTileList_t* list, const ColFilter_t* filter, const BoundingSphere_t* sphere,
                   const D3DXVECTOR4* motion) override;
  // The first cell triangle that meets the box.
  bool TestBox(ColTileList_t* list, const ColFilter_t* filter, const BoundingBox_t* box) override;
  bool TestTurnedBox(ColTileList_t* list, const ColFilter_t* filter, const ColTurnedBox_t* box) override;
  // The longest push-out over the cells of the sphere's box (the record's object stays empty).
  bool TestSphere(ColTileList_t* list, const ColFilter_t* filter, const BoundingSphere_t* sphere,
                  ColPush_t* push) override;
};
