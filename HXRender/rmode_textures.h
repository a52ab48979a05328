// rmode_textures.h -- render targets and depth buffers, among them the device's own two buffers.
//
// A target keeps its parameters and rebuilds its surfaces after every device re-creation
// (restore priority -1: before every other object). The default colour buffer is the device's
// back buffer, the default depth buffer its automatic depth-stencil surface; the supersampling
// depth buffer exists while r_fsaa is 1.
#pragma once
#include <cstdint>

#include "HXRender/rmode_objects.h"
#include "platform/d3d9/D3D9.h"

class RenderTarget_c : public RenderObject_c {
 public:
  RenderTarget_c();
  ~RenderTarget_c() override;

  void DeviceLost() override;

  // The own render surface, else the level-0 (or depth) surface.
  IDirect3DSurface9* GetSurface() const { return m_pRenderSurface ? m_pRenderSurface : m_pSurface; }
  IDirect3DSurface9* GetRenderSurface() const { return m_pRenderSurface; }
  IDirect3DSurface9* GetFetchedSurface() const { return m_pSurface; }
  IDirect3DTexture9* GetTexture() const { return m_pTexture; }
  // Fetches the level-0 surface of the texture when the target has no own surface.
  void AcquireSurface();
  // Gives the fetched level-0 surface back.
  void ReleaseSurface();

  int GetWidth() const { return m_iWidth; }
  int GetHeight() const { return m_iHeight; }
  D3DFORMAT GetFormat() const { return m_eFormat; }

 protected:
  // Width, height and format from the surface's description; one level.
  void ReadSurfaceDesc();

  IDirect3DTexture9* m_pTexture = nullptr;
  IDirect3DSurface9* m_pRenderSurface = nullptr;
  IDirect3DSurface9* m_pSurface = nullptr;
  int32_t m_iWidth = 0;
  int32_t m_iHeight = 0;
  D3DFORMAT m_eFormat = D3DFMT_UNKNOWN;
  int32_t m_iMipLevels = 0;
};

// The device's render target 0.
class RenderDefaultColorBuffer_c : public RenderTarget_c {
 public:
  RenderDefaultColorBuffer_c() { DeviceFound(); }
  void DeviceFound() override;
};

// The device's automatic depth-stencil surface.
class RenderDefaultZBuffer_c : public RenderTarget_c {
 public:
  RenderDefaultZBuffer_c() { DeviceFound(); }
  void DeviceFound() override;
};

// The depth buffer of the supersampled screen target: the mode's size times r_fsaa_h_sample and
// the smaller of the two sample factors.
class RenderZBufferFSAA_c : public RenderTarget_c {
 public:
  RenderZBufferFSAA_c() { DeviceFound(); }
  void DeviceFound() override;
};

// Made by RenderInit, dropped by the final release of all objects.
void RenderCreateDefaultBuffers();
// With a reference added; the caller releases it.
RenderTarget_c* RenderGetDefaultColorBuffer();
RenderTarget_c* RenderGetDefaultZBuffer();
RenderTarget_c* RenderGetFSAAZBuffer();
// The same without a reference, for the device layer's own use.
RenderTarget_c* RenderDefaultColorBufferObject();
RenderTarget_c* RenderDefaultZBufferObject();
// Drops the layer's reference of the supersampling depth buffer and forgets it.
void RenderDropFSAAZBuffer();

// Once set, buffers and textures that would go to the default pool go to the managed pool.
extern uint8_t g_bRenderLowMem;

// The texture object last bound on each of the 16 sampler stages; forgotten after a re-creation.
void RenderForgetTextureBindings();
