// rmode_targets.cpp -- render targets, the device's colour and depth buffers, the supersampling
// depth buffer and off-screen system-memory surfaces.
#include "HXRender/ShadingPath.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_check.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "core/FloatToInt.h"
#include "core/ModuleQrnConfig.h"
#include "core/Report.h"

// Creates the surfaces that drawing goes to and rebuilds them when the device is lost and found
// again. DeviceLost releases the interfaces but keeps size, scales, format and usage, from which
// DeviceFound builds them anew. A target can hold a texture, a separate multisampled surface, and
// a surface that is either level 0 of the texture or, without a texture, the target's own storage.
// When video memory runs out, creation goes through RenderRecoverFromLowMemory, which re-creates
// the device.
static const char* const kRenderSourceName = "rmode";

namespace {

// These three do not outlive their objects: the destructor of RenderTarget_c clears whichever one
// names it.
RenderTarget_c* g_pDefaultColorBuffer = nullptr;
RenderTarget_c* g_pDefaultZBuffer = nullptr;
RenderTarget_c* g_pFSAAZBuffer = nullptr;
bool g_bRecovering = false;

// Setting the pointer to null makes a second release harmless and tells DeviceFound that the
// interface has to be created.
template <typename T>
void ReleaseInterface(T*& pointer) {
  if (pointer) pointer->Release();
  pointer = nullptr;
}

}  // namespace

RenderTarget_c::RenderTarget_c() { m_iRestorePriority = -1; }

RenderTarget_c::RenderTarget_c(int width, int height, float widthScale, float heightScale, D3DFORMAT format,
                               DWORD usage, bool multisampled)
    : m_uUsage(usage), m_fWidthScale(widthScale), m_fHeightScale(heightScale), m_bMultisampled(multisampled) {
  m_iRestorePriority = -1;
  m_iWidth = width;
  m_iHeight = height;
  m_eFormat = format;
  // A level count of 0 asks Direct3D for the full mip chain, which automatic mip generation then
  // fills; other targets get a single level.
  m_iMipLevels = (usage & D3DUSAGE_AUTOGENMIPMAP) ? 0 : 1;
  // Comes last because it builds from the fields above. Called from a constructor, it is
  // RenderTarget_c's own version that runs, not an override.
  DeviceFound();
}

RenderTarget_c::~RenderTarget_c() {
  ReleaseInterface(m_pRenderSurface);
  ReleaseInterface(m_pSurface);
  ReleaseInterface(m_pTexture);
  // Neither the colour nor the depth target may go on naming a destroyed object.
  RenderForgetTarget(this);
  if (g_pDefaultColorBuffer == this) g_pDefaultColorBuffer = nullptr;
  if (g_pDefaultZBuffer == this) g_pDefaultZBuffer = nullptr;
  if (g_pFSAAZBuffer == this) g_pFSAAZBuffer = nullptr;
}

// Resources in the default pool must all be released before a Direct3D 9 device can be reset.
void RenderTarget_c::DeviceLost() {
  ReleaseInterface(m_pRenderSurface);
  ReleaseInterface(m_pSurface);
  ReleaseInterface(m_pTexture);
}

void RenderTarget_c::Bind(DWORD stage) {
  // A target that exists only as a depth surface has no texture, so the stage keeps what it had.
  if (m_pTexture) BindTexture(stage, m_pTexture);
}

bool RenderTarget_c::RecoverFromLowMemory() { return RenderRecoverFromLowMemory(); }

bool RenderRecoverFromLowMemory() {
  // Re-creating the device can run out of memory again. The nested call then returns false, and
  // its caller treats the creation as an ordinary failure instead of recursing.
  if (g_bRecovering) return false;
  g_bRecovering = true;
  RenderRecreateDevice();
  g_bRecovering = false;
  RenderSetLowMemNotice();
  return true;
}

void RenderTarget_c::DeviceFound() {
  // A target that is already built is left alone, so repeated calls do not leak interfaces.
  if (m_pTexture || m_pSurface || !g_pD3DDevice) return;
  if (FollowsScreen()) {
    const RenderVideoMode_t* mode = RenderGetVideoMode();
    if (!mode) return;
    // Worked out at each rebuild because the video mode may have changed: a mode 1024 wide with a
    // scale of 0.5 gives 512.
    m_iWidth = FloatToInt(static_cast<float>(mode->m_iWidth) * m_fWidthScale);
    m_iHeight = FloatToInt(static_cast<float>(mode->m_iHeight) * m_fHeightScale);
  }
  bool depth = IsDepth();
  // On a shading path other than 0, a depth target becomes a plain depth surface that cannot be
  // bound as a texture; colour targets are textures on every path.
  if (RenderGetShadingPath() == 0 || !depth) {
    HRESULT hr = g_pD3DDevice->CreateTexture(m_iWidth, m_iHeight, m_iMipLevels, m_uUsage, m_eFormat,
                                             D3DPOOL_DEFAULT, &m_pTexture, nullptr);
    if (hr == D3DERR_OUTOFVIDEOMEMORY && RecoverFromLowMemory()) return;
    if (hr != D3D_OK) m_pTexture = nullptr;
    // Direct3D 9 textures cannot be multisampled, so drawing goes to a separate surface that
    // ResolveToTexture copies over. If that surface is refused, AcquireSurface falls back to level
    // 0 of the texture.
    if (m_pTexture && m_bMultisampled) {
      hr = g_pD3DDevice->CreateRenderTarget(m_iWidth, m_iHeight, m_eFormat, RenderGetMultiSampleType(), 0,
                                            FALSE, &m_pRenderSurface, nullptr);
      if (hr == D3DERR_OUTOFVIDEOMEMORY && RecoverFromLowMemory()) return;
      if (hr != D3D_OK) m_pRenderSurface = nullptr;
    }
    if (m_pTexture && !depth) {
      // A new colour target starts black with alpha 0.
      IDirect3DSurface9* oldColor = nullptr;
      IDirect3DSurface9* oldDepth = nullptr;
      // The targets in use are saved because a target can be created while another is being drawn
      // to. Both getters add a reference, released after the restore.
      RENDER_DX(g_pD3DDevice->GetRenderTarget(0, &oldColor));
      HRESULT depthResult = g_pD3DDevice->GetDepthStencilSurface(&oldDepth);
      // "Not found" is the normal answer when no depth surface is bound, so it is not treated as
      // an error.
      if (depthResult != D3DERR_NOTFOUND) RENDER_DX(depthResult);
      IDirect3DSurface9* level = nullptr;
      RENDER_DX(m_pTexture->GetSurfaceLevel(0, &level));
      IDirect3DSurface9* surfaces[2] = {level, m_pRenderSurface};
      for (IDirect3DSurface9* surface : surfaces) {
        if (!surface) continue;
        RENDER_DX(g_pD3DDevice->SetRenderTarget(0, surface));
        // Depth is detached because a bound depth surface that is smaller or has another
        // multisample type would not fit the new colour surface.
        RENDER_DX(g_pD3DDevice->SetDepthStencilSurface(nullptr));
        RENDER_DX(g_pD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0));
      }
      level->Release();
      // SetRenderTarget also resets the viewport to the full target, so a viewport set before the
      // creation has to be set again. The recorded current targets are not touched.
      RENDER_DX(g_pD3DDevice->SetRenderTarget(0, oldColor));
      RENDER_DX(g_pD3DDevice->SetDepthStencilSurface(oldDepth));
      if (oldColor) oldColor->Release();
      if (oldDepth) oldDepth->Release();
    }
    return;
  }
  HRESULT hr = g_pD3DDevice->CreateDepthStencilSurface(m_iWidth, m_iHeight, m_eFormat, D3DMULTISAMPLE_NONE, 0,
                                                       TRUE, &m_pSurface, nullptr);
  if (hr == D3DERR_OUTOFVIDEOMEMORY && RecoverFromLowMemory()) return;
  RENDER_DX(hr);
}

void RenderTarget_c::AcquireSurface() {
  // Level 0 is fetched only when the texture itself is drawn to and is not held yet; a second
  // fetch would lose a reference.
  if (m_pRenderSurface || m_pSurface || !m_pTexture) return;
  RENDER_DX(m_pTexture->GetSurfaceLevel(0, &m_pSurface));
}

void RenderTarget_c::ReleaseSurface() {
  // Without a texture, m_pSurface is the target's only storage and must stay.
  if (m_pTexture) ReleaseInterface(m_pSurface);
}

void RenderTarget_c::ResolveToTexture() {
  // Without a multisampled surface there is nothing to copy, since drawing already went into the
  // texture.
  if (!m_pRenderSurface || !m_pTexture) return;
  IDirect3DSurface9* level = nullptr;
  RENDER_DX(m_pTexture->GetSurfaceLevel(0, &level));
  RENDER_DX(g_pD3DDevice->StretchRect(m_pRenderSurface, nullptr, level, nullptr, D3DTEXF_LINEAR));
  level->Release();
}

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
  // Takes whatever is bound to slot 0 at this moment, so it must run while the device's own back
  // buffer is still set.
  RENDER_DX(g_pD3DDevice->GetRenderTarget(0, &m_pSurface));
  ReadSurfaceDesc();
}

void RenderDefaultZBuffer_c::DeviceFound() {
  if (m_pSurface || !g_pD3DDevice) return;
  // Likewise takes the depth surface bound now, before another one replaces it.
  RENDER_DX(g_pD3DDevice->GetDepthStencilSurface(&m_pSurface));
  ReadSurfaceDesc();
}

void RenderZBufferFSAA_c::DeviceFound() {
  const RenderVideoMode_t* mode = RenderGetVideoMode();
  if (m_pSurface || !g_pD3DDevice || !mode) return;
  const EngineSettings_t& s = g_EngineSettings;
  // The vertical factor is capped by the horizontal one. For 1024 by 768, factors 2 and 1 give
  // 2048 by 768, while 1 and 2 give 1024 by 768.
  float vertical = s.m_fRFsaaVSample < s.m_fRFsaaHSample ? s.m_fRFsaaVSample : s.m_fRFsaaHSample;
  int width = FloatToInt(static_cast<float>(mode->m_iWidth) * s.m_fRFsaaHSample);
  int height = FloatToInt(static_cast<float>(mode->m_iHeight) * vertical);
  // Mode 2 halves both sides after scaling, so 2048 by 768 becomes 1024 by 384; an odd size loses
  // its remainder.
  if (s.m_iRFsaa == 2) {
    width /= 2;
    height /= 2;
  }
  D3DFORMAT format = static_cast<D3DFORMAT>(mode->m_uDepthStencilFormat);
  HRESULT hr = g_pD3DDevice->CreateDepthStencilSurface(width, height, format, RenderGetMultiSampleType(), 0,
                                                       TRUE, &m_pSurface, nullptr);
  if (hr == D3DERR_OUTOFVIDEOMEMORY && RecoverFromLowMemory()) return;
  RENDER_DX(hr);
  m_iWidth = width;
  m_iHeight = height;
  m_eFormat = format;
  m_iMipLevels = 1;
}

RenderTarget_c* RenderCreateRenderTarget(int width, int height, D3DFORMAT format, bool depth, bool autoMips) {
  DWORD usage =
      (depth ? D3DUSAGE_DEPTHSTENCIL : D3DUSAGE_RENDERTARGET) | (autoMips ? D3DUSAGE_AUTOGENMIPMAP : 0);
  return new RenderTarget_c(width, height, -1.0f, -1.0f, format, usage, false);
}

RenderTarget_c* RenderCreateScreenRenderTarget(float widthScale, float heightScale, D3DFORMAT format,
                                               bool multisampled) {
  // The size is passed as 0 because DeviceFound computes it from the scales and the video mode.
  return new RenderTarget_c(0, 0, widthScale, heightScale, format, D3DUSAGE_RENDERTARGET, multisampled);
}

void RenderCreateDefaultBuffers() {
  if (!g_pDefaultColorBuffer) g_pDefaultColorBuffer = new RenderDefaultColorBuffer_c;
  if (!g_pDefaultZBuffer) g_pDefaultZBuffer = new RenderDefaultZBuffer_c;
}

// The caller receives a reference of its own and must release it; RenderDefaultColorBufferObject
// returns the same object without one.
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
    if (!g_pFSAAZBuffer && g_pD3DDevice)
      g_pFSAAZBuffer = new RenderZBufferFSAA_c;
    else if (g_pFSAAZBuffer && !g_pFSAAZBuffer->GetSurface() && g_pD3DDevice)
      g_pFSAAZBuffer->DeviceFound();  // switched off before: its surface comes back
  } else if (g_pFSAAZBuffer) {
    // Switching off frees only the surface. The object stays, so references held elsewhere remain
    // valid.
    g_pFSAAZBuffer->DeviceLost();
  }
  // What callers need is a buffer to draw into: an object whose surface the device refused, or
  // whose surface was just freed, is none.
  return g_pFSAAZBuffer && g_pFSAAZBuffer->GetSurface();
}

void RenderDropFSAAZBuffer() {
  RenderTarget_c* buffer = g_pFSAAZBuffer;
  // Cleared before the release, so nothing can fetch the buffer while it goes away.
  g_pFSAAZBuffer = nullptr;
  RenderObjectRelease(buffer);
}

// ---- Off-screen surfaces -----------------------------------------------------------------------------

RenderOffscreenSurface_c::RenderOffscreenSurface_c(int width, int height, D3DFORMAT format)
    : m_iWidth(width), m_iHeight(height), m_eFormat(format) {
  DeviceFound();
}

RenderOffscreenSurface_c::~RenderOffscreenSurface_c() { ReleaseInterface(m_pSurface); }

void RenderOffscreenSurface_c::DeviceLost() { ReleaseInterface(m_pSurface); }

void RenderOffscreenSurface_c::DeviceFound() {
  if (m_pSurface || !g_pD3DDevice) return;
  // The system-memory pool lets the processor read the pixels and is what GetRenderTargetData
  // requires as its destination.
  RENDER_DX(g_pD3DDevice->CreateOffscreenPlainSurface(m_iWidth, m_iHeight, m_eFormat, D3DPOOL_SYSTEMMEM,
                                                      &m_pSurface, nullptr));
}

RenderOffscreenSurface_c* RenderCreateOffscreenSurface(int width, int height, D3DFORMAT format) {
  return new RenderOffscreenSurface_c(width, height, format);
}
