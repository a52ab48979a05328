// LandRegionEffect.h -- the region effect ("landscape_region"): a rectangle, circle or ellipse round
// the current origin or the previous region, which becomes the current region wherever it runs.
#pragma once
#include <cstdint>

#include "level/LandGenerate.h"
#include "level/LandRegion.h"

class LandEffectRegion_c : public LandEffect_c {
 public:
  LandEffectRegion_c() { m_eKind = KIND_REGION; }
  // Arguments 1 .. 16 after the unused name (all but the two angle numbers truncated), and copies
  // of the height fade and texture fade presets.
  void Setup(const ConArgs_c& args) override;
  // The generation's angle and the seed right after its draw.
  void PrepareGeneration() override;
  // Sets the current region up from its own seed, so every pass sees the same region and the
  // generator's other draws are not disturbed.
  void Exec() override;

  float m_fAngleBase = 0.0f;
  float m_fAngleSpread = 0.0f;
  LandRegionParams_t m_Params;
  float m_afHeightFade[kLandPresetValues] = {};
  float m_afTextureFade[kLandPresetValues] = {};
  uint32_t m_uSeed = 0;
};
