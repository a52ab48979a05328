// TileTexture.h -- the texture weights of one land tile while a material is blended into it: the six
// slots of the tile's land patch and, per cell, the weights of the six slots as 0 .. 1.
//
// Read from the cells' weight bytes, changed by the material appliers, written back normalised so
// that the six bytes of a cell sum to 255 (a cell without weight is all slot 0). Lives on the
// applier's stack for one tile. Main thread only.
#pragma once
#include <cstdint>

class TesselLandObject_c;

constexpr int32_t kTileTextureCells = 256;
constexpr int32_t kTileTextureSlots = 6;

class fTileTexture_c {
 public:
  // Weights = byte / 255, slots from the patch.
  void Read(const TesselLandObject_c& patch);
  // Per cell: all 0 gives 255 in slot 0; otherwise round(255 w / sum), saturated; bytes 8 and 9 of
  // the cell become 0. Then the slots go back into the patch.
  void Write(TesselLandObject_c& patch) const;

  void SetSlot(const float* values, int32_t slot);
  void AddToSlot(const float* values, int32_t slot);
  // The slot takes the value; the other five share the rest as they shared before (all lose it
  // when they held almost nothing).
  void SetSlotNormalised(const float* values, int32_t slot);
  // As SetSlotNormalised with the larger of the value and the slot's weight.
  void RaiseSlotNormalised(const float* values, int32_t slot);
  // The first empty slot (total 0), else the first slot whose total over the tile is the smallest;
  // with none (weights that are not numbers) a warning, 0 and the slot unchanged.
  float FindMinWeight(int32_t* slot) const;
  // The slot holding the texture, or -1.
  int32_t FindTexture(int32_t texture) const;

  // Per cell (16 row + column) eight weights, of which the first six are the slots'.
  float m_aafWeights[kTileTextureCells][8] = {};
  int32_t m_aiSlots[kTileTextureSlots] = {-1, -1, -1, -1, -1, -1};
};
