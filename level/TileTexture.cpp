// TileTexture.cpp -- a tile's texture weights.
#include "level/TileTexture.h"

#include <cmath>

#include "HXWorld/TesselLandObject.h"
#include "core/LandGrid.h"
#include "core/Report.h"

namespace {
// Carries the texture weights of a 16 x 16 cell tile from the patch's bytes to floats and back,
// with edits in between. Read must come first, the setters then change one slot over the whole
// tile, and Write turns every present cell into bytes again. Only Read assigns m_aiSlots here, so
// a caller that gives a slot a new texture sets that entry itself.
constexpr float kByteToWeight = 0.003921568859368563f;

// round(255 w / sum) saturated to a byte. The division is exact, so every machine writes the same
// bytes for the same weights.
uint8_t WeightByte(float w, float sum) {
  const float v = std::nearbyint(255.0f * w / sum);
  // The negated test also catches NaN, for which every comparison is false, so it gives 0 and
  // never reaches the cast.
  if (!(v > 0.0f)) return 0;
  return v >= 255.0f ? 255 : static_cast<uint8_t>(v);
}
}  // namespace

void fTileTexture_c::Read(const TesselLandObject_c& patch) {
  for (int32_t r = 0; r < 16; ++r)
    for (int32_t c = 0; c < 16; ++c) {
      const LandCell_t* cell = patch.Cell(c, r);
      float* w = m_aafWeights[16 * r + c];
      for (int32_t k = 0; k < kTileTextureSlots; ++k)
        w[k] = cell ? float(cell->m_aWeights[k]) * kByteToWeight : 0.0f;
      w[6] = w[7] = 0.0f;
    }
  for (int32_t k = 0; k < kTileTextureSlots; ++k) m_aiSlots[k] = patch.m_aiTextures[k];
}

void fTileTexture_c::Write(TesselLandObject_c& patch) const {
  for (int32_t r = 0; r < 16; ++r)
    for (int32_t c = 0; c < 16; ++c) {
      LandCell_t* cell = patch.Cell(c, r);
      if (!cell) continue;
      const float* w = m_aafWeights[16 * r + c];
      float sum = 0.0f;
      for (int32_t k = 0; k < kTileTextureSlots; ++k) sum += w[k];
      // A sum of exactly 0 is handled apart because WeightByte divides by it. Otherwise weights 2
      // and 1 have the sum 3 and become bytes 170 and 85.
      if (sum == 0.0f) {
        cell->m_aWeights[0] = 255;
        for (int32_t k = 1; k < kTileTextureSlots; ++k) cell->m_aWeights[k] = 0;
      } else {
        for (int32_t k = 0; k < kTileTextureSlots; ++k) cell->m_aWeights[k] = WeightByte(w[k], sum);
      }
      cell->m_aLevelData[0] = 0;
      cell->m_aLevelData[1] = 0;
    }
  for (int32_t k = 0; k < kTileTextureSlots; ++k) patch.m_aiTextures[k] = m_aiSlots[k];
}

void fTileTexture_c::SetSlot(const float* values, int32_t slot) {
  for (int32_t i = 0; i < kTileTextureCells; ++i) m_aafWeights[i][slot] = values[i];
}

void fTileTexture_c::AddToSlot(const float* values, int32_t slot) {
  for (int32_t i = 0; i < kTileTextureCells; ++i) m_aafWeights[i][slot] += values[i];
}

void fTileTexture_c::SetSlotNormalised(const float* values, int32_t slot) {
  for (int32_t i = 0; i < kTileTextureCells; ++i) {
    float* w = m_aafWeights[i];
    const float v = values[i];
    float others = 0.0f;
    for (int32_t k = 0; k < kTileTextureSlots; ++k)
      if (k != slot) others += w[k];
    // The other slots are scaled to fill 1 - v: with v = 0.25 and others of 0.5 and 1.0, f is 0.5
    // and they become 0.25 and 0.5. At 0.01 or less the division is avoided and the cell's weights
    // total just v.
    const float f = others > 0.01f ? (1.0f - v) / others : 0.0f;
    for (int32_t k = 0; k < kTileTextureSlots; ++k) w[k] = k == slot ? v : w[k] * f;
  }
}

void fTileTexture_c::RaiseSlotNormalised(const float* values, int32_t slot) {
  float raised[kTileTextureCells];
  for (int32_t i = 0; i < kTileTextureCells; ++i)
    raised[i] = values[i] > m_aafWeights[i][slot] ? values[i] : m_aafWeights[i][slot];
  SetSlotNormalised(raised, slot);
}

float fTileTexture_c::FindMinWeight(int32_t* slot) const {
  for (int32_t k = 0; k < kTileTextureSlots; ++k)
    if (m_aiSlots[k] == -1) {
      *slot = k;
      return 0.0f;
    }
  float totals[kTileTextureSlots] = {};
  for (int32_t k = 0; k < kTileTextureSlots; ++k)
    for (int32_t i = 0; i < kTileTextureCells; ++i) totals[k] += m_aafWeights[i][k];
  float m = totals[0];
  for (int32_t k = 1; k < kTileTextureSlots; ++k) m = totals[k] < m ? totals[k] : m;
  // A second pass picks the lowest slot within 0.0001 of the minimum, so near ties go to the lower
  // index even if a later slot holds the minimum itself.
  for (int32_t k = 0; k < kTileTextureSlots; ++k)
    if (std::fabs(m - totals[k]) < 0.0001f) {
      *slot = k;
      return m;
    }
  Warning("We can't find a index [fTileTexture_c::FindMinWeight]");
  return 0.0f;
}

int32_t fTileTexture_c::FindTexture(int32_t texture) const {
  // Asking for -1 finds the first empty slot.
  for (int32_t k = 0; k < kTileTextureSlots; ++k)
    if (m_aiSlots[k] == texture) return k;
  return -1;
}
