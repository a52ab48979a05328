// LandLightingSet.cpp -- the lighting set's defaults and its lighting-key arguments.
#include "scene/LandLightingSet.h"

#include "core/ConsoleCommand.h"

namespace {
// 1/255 rounded to single precision, applied in double precision: 255 gives exactly 1.0.
constexpr double kByteScale = 0.003921568859368563;

// Moves the wanted byte to the bottom, masks it and scales it to 0..1; byte 128 becomes about
// 0.502.
float Channel(uint32_t packed, int shift) {
  return static_cast<float>(static_cast<double>((packed >> shift) & 0xFFu) * kByteScale);
}

D3DXCOLOR Unpack(int32_t value) {
  // Made unsigned before the shifts, since a colour with an alpha of 0x80 or more arrives as a
  // negative integer.
  uint32_t packed = static_cast<uint32_t>(value);
  // Red, green, blue, then alpha from the top byte: 0x80FF0000 gives (1, 0, 0, 0.502).
  return D3DXCOLOR(Channel(packed, 16), Channel(packed, 8), Channel(packed, 0), Channel(packed, 24));
}
}  // namespace

LandLightingSet_t::LandLightingSet_t()
    : m_FirstColour(0.5f, 0.5f, 0.5f, 1.0f),
      m_SecondColour(1.0f, 1.0f, 1.0f, 1.0f),
      m_ThirdColour(1.0f, 1.0f, 1.0f, 0.3f),
      m_fFirstFactor(4.0f),
      m_fSecondFactor(1.0f),
      m_fThirdFactor(0.0f),
      m_fFourthFactor(0.1f),
      m_fFifthFactor(0.05f),
      m_fSixthFactor(0.2f) {
  for (FogParams_t& fog : m_aFog) FogParamsInit(&fog);
  FogParamsInit(&m_SixthFog);
}

int32_t LandLightingSetFromArgs(LandLightingSet_t* set, const ConArgs_c& args) {
  set->m_FirstColour = Unpack(args.GetInt(1));
  set->m_SecondColour = Unpack(args.GetInt(2));
  set->m_fSecondFactor = args.GetFloat(3);
  set->m_fSixthFactor = args.GetFloat(4);
  // Four arguments for each record: record 0 takes 5 to 8 and record 4 takes 21 to 24, so the
  // single factors go on at 25.
  for (int k = 0; k < 5; ++k) {
    FogParams_t& fog = set->m_aFog[k];
    fog.m_fStart = args.GetFloat(5 + 4 * k);
    fog.m_fEnd = args.GetFloat(6 + 4 * k);
    fog.m_fEndFactor = args.GetFloat(7 + 4 * k);
    fog.m_uColour = static_cast<uint32_t>(args.GetInt(8 + 4 * k));
  }
  set->m_fFourthFactor = args.GetFloat(25);
  set->m_fThirdFactor = args.GetFloat(26);
  set->m_fFifthFactor = args.GetFloat(27);
  set->m_ThirdColour = Unpack(args.GetInt(28));
  set->m_fFirstFactor = args.GetFloat(29);
  // Returned as read, without a range check, after the set has been filled; the caller must check
  // it before using it as an array index.
  return args.GetInt(0);
}
