// TesselLandObject.h -- the land patches of the level world (16 x 16 land cells each, one per
// tile), their object class "landobject", and their VRML export.
//
// A patch is a scene object whose box follows the heights of its cells; it names the landscape
// textures of its six layers. Patches are made by their
// world and never move. Main thread only.
#pragma once
#include <cstdint>

#include "collision/BoundingVolumes.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneSpotlitObject.h"

class ColLand_c;
struct LandCell_t;

class TesselObjectClass_LandObject_c : public SceneObjectClass_c {
 public:
  // "landobject", flags 0x40.
  TesselObjectClass_LandObject_c(int index, ObjectClassRegistrator_c* registry);
};

class TesselLandObject_c : public SceneSpotlitObject_c {
 public:
  static constexpr int kCells = 16;  // cells per side
  static constexpr int kLayers = 6;

  // The patch of tile (x, z): class "landobject" (fatal when it is not registered), its cells
  // not yet set (height 0) raised to 0x3FFF, then its box from them.
  TesselLandObject_c(int32_t tileX, int32_t tileZ);
  // The collision pieces leave the collision world first.
  ~TesselLandObject_c() override;

  // The spotlit part's update, then the box from the heights of the 17 x 17 cell corners (fewer
  // at the grid's end); the collision pieces follow (refiled in the current collision world).
  void OnTransformChanged() override;
  // The four collision pieces of 8 x 8 cells, each held and added to the current collision world.
  // Nothing without a current collision world or a collision class for land.
  void AddCollision() override;
  // Each piece leaves the current collision world and is let go.
  void RemoveCollision() override;
  Serializer_c* GetSerializer() override;
  // The patch's 256 heights as one indexed face set; true.
  bool ExportVRML(FILE* file, SceneObject_c* reference, bool restrict) override;

  // Cell (i, j) of the patch (0..15 each), or null where the grid has none.
  LandCell_t* Cell(int32_t i, int32_t j) const;

  // The stored patch: reading into a null field makes the patch of the stored tile, which must lie
  // in the current world's grid; the cells read before it keep their heights.
  static void Serialize(Serializeable_c& stream, TesselLandObject_c*& patch);

  int32_t m_iTileX;
  int32_t m_iTileZ;
  int32_t m_iCellX;  // 16 x tile x
  int32_t m_iCellZ;
  int32_t m_aiTextures[kLayers] = {-1, -1, -1, -1, -1, -1};  // landscape texture index per layer; -1 free
  int32_t m_iLod = 0;                                        // 0 to 3, set by the world view every frame
  BoundingBox_t m_Box;
  // At cell offsets (0, 0), (8, 0), (0, 8), (8, 8); each holds a reference on the patch, so the
  // pieces must go (RemoveCollision) before the patch can.
  ColLand_c* m_apPieces[4] = {};
};
