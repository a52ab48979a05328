// LandLightingSet.h -- one set of landscape lighting parameters, and its reading from the 30
// numbers of a level script's lighting key.
#pragma once
#include <cstdint>

#include "HXRender/FogParams.h"
#include "platform/d3dx/D3DXMath.h"

class ConArgs_c;

struct LandLightingSet_t {
  // The constructor's values: colours (0.5, 0.5, 0.5, 1), (1, 1, 1, 1), (1, 1, 1, 0.3); factors
  // 4, 1, 0, 0.1, 0.05 and 0.2; every fog record with its defaults.
  LandLightingSet_t();

  D3DXCOLOR m_FirstColour;
  D3DXCOLOR m_SecondColour;
  D3DXCOLOR m_ThirdColour;
  float m_fFirstFactor;
  float m_fSecondFactor;
  float m_fThirdFactor;
  float m_fFourthFactor;
  float m_fFifthFactor;
  FogParams_t m_aFog[5];
  float m_fSixthFactor;
  FogParams_t m_SixthFog;
  uint32_t m_auFurther[6];  // not set by the constructor
};

// Fills the set from the 30 number arguments of a lighting key and returns argument 0, the key's
// index. Packed colours (0xAARRGGBB, read as integers) become four floats of byte / 255; the fog
// records get start, end and density from floats and their colour as the integer itself. The
// records' mode and last float, the sixth record and the words after it keep what they held.
int32_t LandLightingSetFromArgs(LandLightingSet_t* set, const ConArgs_c& args);
