// TesselWeather.h -- the weather record of a level world: the particle effect that follows the
// camera and where it stands.
//
// The level script's weather command fills a record and hands it to the current world
// (TesselWorld_c::SetWeather), which keeps its own copy and the particle object made from it.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

struct TesselWeather_t {
  static constexpr int kNameSize = 256;

  TesselWeather_t() { Reset(); }
  virtual ~TesselWeather_t() = default;
  // No effect, the offset (0, 10, 0, 1), a fixed height.
  virtual void Reset();

  char m_szEffect[kNameSize];  // the particle file; empty: no weather particles
  D3DXVECTOR4 m_vOffset;       // added to the camera position
  uint8_t m_bFixedHeight;      // the particles' y is offset.y + 1024, whatever the camera's
};
