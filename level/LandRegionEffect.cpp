// LandRegionEffect.cpp -- the region effect.
#include "level/LandRegionEffect.h"

#include <cstring>

#include "core/ConsoleCommand.h"
#include "core/NamedRandomGenerators.h"
#include "level/LandEffectArgs.h"
#include "level/LandEffectHooks.h"
#include "level/LandSettings.h"

// Holds a region's script arguments and rebuilds the current region from them and a stored seed at
// each run, so that repeated runs agree.
void LandEffectRegion_c::Setup(const ConArgs_c& args) {
  m_fAngleBase = args.GetFloat(1);
  m_fAngleSpread = args.GetFloat(2);
  LandRegionParams_t& p = m_Params;
  p.m_iOffsetX = args.GetInt(3);
  p.m_iOffsetZ = args.GetInt(4);
  p.m_iJitter = args.GetInt(5);
  p.m_iSizeX = args.GetInt(6);
  p.m_iSizeZ = args.GetInt(7);
  p.m_iSizeJitter = args.GetInt(8);
  p.m_iType = args.GetInt(9);
  p.m_iHeightInner = args.GetInt(10);
  p.m_iHeightBand = args.GetInt(11);
  p.m_iHeightPoints = args.GetInt(12);
  p.m_iTextureInner = args.GetInt(13);
  p.m_iTextureBand = args.GetInt(14);
  p.m_iTexturePoints = args.GetInt(15);
  p.m_bRelative = args.GetInt(16) != 0;
  // Copied, so later changes to the shared presets do not reach this effect.
  std::memcpy(m_afHeightFade, g_aLandPresets[kLandPresetHeight].m_afValues, sizeof m_afHeightFade);
  std::memcpy(m_afTextureFade, g_aLandPresets[kLandPresetTexture].m_afValues, sizeof m_afTextureFade);
}

// Has to run before Exec, which relies on both the angle and the seed set here. The seed is taken
// after the angle draw, so the region's own draws continue from there.
void LandEffectRegion_c::PrepareGeneration() {
  m_Params.m_fAngle = LandAngleNormalize(m_fAngleBase + LandRandomFloat(-m_fAngleSpread, m_fAngleSpread));
  m_uSeed = g_LandRandom.GetSeed();
}

void LandEffectRegion_c::Exec() {
  LandFadeCurveFromPreset(m_afHeightFade, g_LandRegion.m_Height.m_afFade);
  LandFadeCurveFromPreset(m_afTextureFade, g_LandRegion.m_Texture.m_afFade);
  // LandRegionSetup takes a varying number of draws; restoring the seed hides them from the
  // effects that follow.
  const uint32_t saved = g_LandRandom.GetSeed();
  g_LandRandom.SetSeed(m_uSeed);
  LandRegionSetup(m_Params);
  g_LandRandom.SetSeed(saved);
}

LandEffect_c* LandNewRegion() { return new LandEffectRegion_c; }
