// rmode.h -- the render device's current video mode.
#pragma once
#include <cstdint>

struct RenderVideoMode_t {
  int m_iWidth;
  int m_iHeight;
  uint32_t m_uBackBufferFormat;    // a Direct3D format number
  uint32_t m_uDepthStencilFormat;  // a Direct3D format number
  uint8_t m_bWindowed;
};

// The current mode while a device exists, else null.
const RenderVideoMode_t* RenderGetVideoMode();
// The device keeps its mode here (null while no device exists).
void RenderSetCurrentVideoMode(const RenderVideoMode_t* mode);
