// rmode_textures.cpp -- render targets, the device's colour and depth buffers, the supersampling depth
// buffer.
#include "HXRender/rmode_textures.h"

#include "HXRender/rmode.h"
#include "HXRender/rmode_check.h"
#include "HXRender/rmode_settings.h"
#include "HXRender/rmode_states.h"
#include "core/FloatToInt.h"

static const char* const kRenderSourceName = "rmode";

uint8_t g_bRenderLowMem = 0;

namespace {
RenderTarget_c* g_pDefaultColorBuffer = nullptr;
RenderTarget_c* g_pDefaultZBuffer = nullptr;
RenderTarget_c* g_pFSAAZBuffer = nullptr;

template <typename T>
void ReleaseInterface(T*& pointer) {
  if (pointer) pointer->Release();
  pointer = nullptr;
}
}  // namespace

RenderTarget_c::RenderTarget_c() { m_iRestorePriority = -1; }

RenderTarget_c::~RenderTarget_c() {
  ReleaseInterface(m_pRenderSurface);
  ReleaseInterface(m_pSurface);
  ReleaseInterface(m_pTexture);
  RenderForgetTarget(this);
  if (g_pDefaultColorBuffer == this) g_pDefaultColorBuffer = nullptr;
  if (g_pDefaultZBuffer == this) g_pDefaultZBuffer = nullptr;
  if (g_pFSAAZBuffer == this) g_pFSAAZBuffer = nullptr;
}

void RenderTarget_c::DeviceLost() {
  ReleaseInterface(m_pRenderSurface);
  ReleaseInterface(m_pSurface);
  ReleaseInterface(m_pTexture);
}

void RenderTarget_c::AcquireSurface() {
  if (m_pRenderSurface || m_pSurface || !m_pTexture) return;
  RENDER_DX(m_pTexture->GetSurfaceLevel(0, &m_pSurface));
}

void RenderTarget_c::ReleaseSurface() { ReleaseInterface(m_pSurface); }

void RenderTarget_c::ReadSurfaceDesc() {
  D3DSURFACE_DESC desc = {};
  RENDER_DX(m_pSurface->GetDesc(&desc));
  m_iWidth = static_cast<int32_t>(desc.Width);
  m_iHeight = static_cast<int32_t>(desc.Height);
  m_eFormat = desc.Format;
  m_iMipLevels = 1;
}

void RenderDefaultColorBuffer_c::DeviceFound() {
  if (m_pSurface || !g_pD3DDevice) return;
  RENDER_DX(g_pD3DDevice->GetRenderTarget(0, &m_pSurface));
  ReadSurfaceDesc();
}

void RenderDefaultZBuffer_c::DeviceFound() {
  if (m_pSurface || !g_pD3DDevice) return;
  RENDER_DX(g_pD3DDevice->GetDepthStencilSurface(&m_pSurface));
  ReadSurfaceDesc();
}

void RenderZBufferFSAA_c::DeviceFound() {
  const RenderVideoMode_t* mode = RenderGetVideoMode();
  if (m_pSurface || !g_pD3DDevice || !mode) return;
  float vertical = g_EngineSettings.m_fRFsaaVSample < g_EngineSettings.m_fRFsaaHSample
                       ? g_EngineSettings.m_fRFsaaVSample
                       : g_EngineSettings.m_fRFsaaHSample;
  int width = FloatToInt(static_cast<float>(mode->m_iWidth) * g_EngineSettings.m_fRFsaaHSample);
  int height = FloatToInt(static_cast<float>(mode->m_iHeight) * vertical);
  if (g_EngineSettings.m_iRFsaa == 2) {
    width /= 2;
    height /= 2;
  }
  RENDER_DX(g_pD3DDevice->CreateDepthStencilSurface(
      width, height, static_cast<D3DFORMAT>(mode->m_uDepthStencilFormat), RenderGetMultiSampleType(), 0, TRUE,
      &m_pSurface, nullptr));
  m_iWidth = width;
  m_iHeight = height;
  m_eFormat = static_cast<D3DFORMAT>(mode->m_uDepthStencilFormat);
  m_iMipLevels = 1;
}

void RenderCreateDefaultBuffers() {
  if (!g_pDefaultColorBuffer) g_pDefaultColorBuffer = new RenderDefaultColorBuffer_c;
  if (!g_pDefaultZBuffer) g_pDefaultZBuffer = new RenderDefaultZBuffer_c;
}

RenderTarget_c* RenderGetDefaultColorBuffer() {
  if (g_pDefaultColorBuffer) g_pDefaultColorBuffer->AddRef();
  return g_pDefaultColorBuffer;
}

RenderTarget_c* RenderGetDefaultZBuffer() {
  if (g_pDefaultZBuffer) g_pDefaultZBuffer->AddRef();
  return g_pDefaultZBuffer;
}

RenderTarget_c* RenderDefaultColorBufferObject() { return g_pDefaultColorBuffer; }
RenderTarget_c* RenderDefaultZBufferObject() { return g_pDefaultZBuffer; }

RenderTarget_c* RenderGetFSAAZBuffer() {
  if (g_pFSAAZBuffer) g_pFSAAZBuffer->AddRef();
  return g_pFSAAZBuffer;
}

bool RenderUpdateFSAAZBuffer(bool on) {
  if (on) {
    if (!g_pFSAAZBuffer && g_pD3DDevice) g_pFSAAZBuffer = new RenderZBufferFSAA_c;
  } else if (g_pFSAAZBuffer) {
    g_pFSAAZBuffer->DeviceLost();
  }
  return g_pFSAAZBuffer != nullptr;
}

void RenderDropFSAAZBuffer() {
  RenderTarget_c* buffer = g_pFSAAZBuffer;
  g_pFSAAZBuffer = nullptr;
  RenderObjectRelease(buffer);
}

void RenderForgetTextureBindings() {}
