// FXMaterial.h -- materials: how one part of a mesh is drawn.
#pragma once
#include <cstdint>

// A texture-coordinate generator: two rows of a 2D texture transform recomputed from the time.
// 80 bytes, stored raw in old material streams, so the offsets are a file layout.
struct alignas(16) FXTexGen_t {
  float m_fTime;            // seconds accumulated by updates
  uint32_t m_aReserved[3];  // not read; the rows start 16-byte aligned
  float m_vRowU[4];         // u scale and rotation terms in x, y; the u and v offsets in z, w
  float m_vRowV[4];         // v scale and rotation terms in x, y; z and w 0
  int32_t m_iType;          // 0 scroll, 1 rotate, any other value static rows
  float m_fSpeedU;          // texture units per second
  float m_fSpeedV;
  float m_fScaleU;
  float m_fScaleV;
  float m_fRotCenterU;
  float m_fRotCenterV;
  float m_fRotSpeed;  // radians per second
};
static_assert(sizeof(FXTexGen_t) == 80, "texgen records are a file layout");
