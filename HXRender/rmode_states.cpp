// rmode_states.cpp -- the render-state cache, viewport, transform, clear, scissor, filters and targets.
#include "HXRender/rmode_states.h"

#include <cstring>

#include "HXRender/rmode.h"
#include "HXRender/rmode_check.h"
#include "HXRender/rmode_textures.h"

// Passes state changes through one shared cache on their way to g_pD3DDevice and records the
// current colour and depth targets. The cache is useful only while it mirrors the device, so scene
// boundaries empty it and a restored snapshot is sent out again. Without a cache the setters still
// work and send everything. RenderSetViewport relies on the colour target that
// RenderSetRenderTarget recorded.
static const char* const kRenderSourceName = "rmode";

// Both tables start as the identity, so a blend factor set before RenderBuildBlendTables runs
// passes through unchanged.
uint8_t g_abRenderSrcBlend[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
uint8_t g_abRenderDestBlend[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

namespace {
RenderStateCache_c* g_pStateCache = nullptr;
// Borrowed pointers: recording a target adds no reference, so a target must be taken out with
// RenderForgetTarget before it dies.
RenderTarget_c* g_pColorTarget = nullptr;
RenderTarget_c* g_pDepthTarget = nullptr;
}  // namespace

void* RenderStateCache_c::operator new(size_t size) { return MemAlloc(size); }
void RenderStateCache_c::operator delete(void* block) { MemFree(block); }

// A byte fill is enough because the class holds nothing but integer arrays. Each creator calls
// this right after new, since no constructor sets the arrays.
void RenderStateCache_c::Clear() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

// Calls the device directly: the render and stage setters would find each value already recorded
// in the global cache and skip it. Blend factors were translated when they were recorded, so they
// go out as stored.
void RenderStateCache_c::Apply() const {
  for (int state = 0; state < RENDER_STATE_COUNT; ++state)
    if (m_bRSValid[state])
      RENDER_DX(g_pD3DDevice->SetRenderState(static_cast<D3DRENDERSTATETYPE>(state), m_iRS[state]));
  for (int stage = 0; stage < RENDER_STAGE_COUNT; ++stage)
    for (int state = 0; state < RENDER_STAGE_STATE_COUNT; ++state)
      if (m_bTSSValid[stage][state])
        RENDER_DX(g_pD3DDevice->SetTextureStageState(stage, static_cast<D3DTEXTURESTAGESTATETYPE>(state),
                                                     m_iTSS[stage][state]));
  for (int stage = 0; stage < RENDER_STAGE_COUNT; ++stage)
    for (int state = 0; state < RENDER_STAGE_STATE_COUNT; ++state)
      if (m_bSMPValid[stage][state])
        RENDER_DX(g_pD3DDevice->SetSamplerState(stage, static_cast<D3DSAMPLERSTATETYPE>(state),
                                                m_iSMP[stage][state]));
}

RenderStateCache_c* RenderGetStateCache() { return g_pStateCache; }

void RenderCreateStateCache() {
  if (!g_pStateCache) g_pStateCache = new RenderStateCache_c;
  g_pStateCache->Clear();
}

void RenderFreeStateCache() {
  delete g_pStateCache;
  g_pStateCache = nullptr;
}

// Direct3D numbers blend factors from 1 and their capability bits from 0. Factor 5 (source alpha)
// is thus tested against bit 4, 0x10; if that is missing, entry 5 becomes 2.
void RenderBuildBlendTables(DWORD srcBlendCaps, DWORD destBlendCaps) {
  // Starting again from the identity keeps replacements made for an earlier device from surviving
  // into this one.
  for (int i = 0; i < 16; ++i) {
    g_abRenderSrcBlend[i] = static_cast<uint8_t>(i);
    g_abRenderDestBlend[i] = static_cast<uint8_t>(i);
  }
  for (int i = 1; i <= 14; ++i) {
    if (!(srcBlendCaps & (1u << (i - 1)))) g_abRenderSrcBlend[i] = D3DBLEND_ONE;
    if (!(destBlendCaps & (1u << (i - 1)))) g_abRenderDestBlend[i] = D3DBLEND_ONE;
  }
}

void RenderSetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  // The bound protects the 16-entry tables. Translating before the cache test means the cache
  // holds what the device really got: if 5 maps to 2, a following request for 2 is not sent.
  if (value < 16) {
    if (state == D3DRS_SRCBLEND)
      value = g_abRenderSrcBlend[value];
    else if (state == D3DRS_DESTBLEND)
      value = g_abRenderDestBlend[value];
  }
  RenderStateCache_c* cache = g_pStateCache;
  if (cache && static_cast<DWORD>(state) < RENDER_STATE_COUNT) {
    // The valid byte is needed because 0 is a real state value and cannot stand for "unknown".
    if (cache->m_bRSValid[state] && cache->m_iRS[state] == value) return;
    cache->m_iRS[state] = value;
    cache->m_bRSValid[state] = 1;
  }
  RENDER_DX(g_pD3DDevice->SetRenderState(state, value));
}

void RenderSetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) {
  RenderStateCache_c* cache = g_pStateCache;
  if (cache && stage < RENDER_STAGE_COUNT && static_cast<DWORD>(state) < RENDER_STAGE_STATE_COUNT) {
    if (cache->m_bTSSValid[stage][state] && cache->m_iTSS[stage][state] == value) return;
    cache->m_iTSS[stage][state] = value;
    cache->m_bTSSValid[stage][state] = 1;
  }
  RENDER_DX(g_pD3DDevice->SetTextureStageState(stage, state, value));
}

void RenderSetSamplerState(DWORD stage, D3DSAMPLERSTATETYPE state, DWORD value) {
  RenderStateCache_c* cache = g_pStateCache;
  if (cache && stage < RENDER_STAGE_COUNT && static_cast<DWORD>(state) < RENDER_STAGE_STATE_COUNT) {
    cache->m_iSMP[stage][state] = value;
    cache->m_bSMPValid[stage][state] = 1;
  }
  RENDER_DX(g_pD3DDevice->SetSamplerState(stage, state, value));
}

// The caller owns the block and frees it with delete, which goes through the class's own operator.
RenderStateCache_c* RenderCreateStateBlock() {
  auto* block = new RenderStateCache_c;
  block->Clear();
  return block;
}

void RenderSaveStates(RenderStateCache_c* block) {
  if (block && g_pStateCache) std::memcpy(static_cast<void*>(block), g_pStateCache, sizeof(*block));
}

// Entries that were not valid in the snapshot are not sent, so the device keeps its present value
// for them; the cache then counts them as unknown, and the next set goes through.
void RenderRestoreStates(const RenderStateCache_c* block) {
  if (!block || !g_pStateCache) return;
  std::memcpy(static_cast<void*>(g_pStateCache), block, sizeof(*block));
  g_pStateCache->Apply();
}

void RenderBeginScene() {
  RENDER_DX(g_pD3DDevice->BeginScene());
  // With all valid bytes gone, the first use of each state in the scene reaches the device even if
  // the value is the same as before.
  if (g_pStateCache) g_pStateCache->Clear();
}

void RenderEndScene() {
  RENDER_DX(g_pD3DDevice->EndScene());
  if (g_pStateCache) g_pStateCache->Clear();
}

void RenderSetViewport(const D3DVIEWPORT9* viewport) {
  D3DVIEWPORT9 full = {};
  if (!viewport) {
    full.MaxZ = 1.0f;
    // The target's surface is asked before the video mode because an off-screen target can differ
    // in size from the screen.
    IDirect3DSurface9* surface = g_pColorTarget ? g_pColorTarget->GetSurface() : nullptr;
    if (surface) {
      D3DSURFACE_DESC desc = {};
      RENDER_DX(surface->GetDesc(&desc));
      full.Width = desc.Width;
      full.Height = desc.Height;
    } else if (const RenderVideoMode_t* mode = RenderGetVideoMode()) {
      full.Width = static_cast<DWORD>(mode->m_iWidth);
      full.Height = static_cast<DWORD>(mode->m_iHeight);
    }
    viewport = &full;
  }
  RENDER_DX(g_pD3DDevice->SetViewport(viewport));
}

void RenderSetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
  D3DMATRIX identity = {};
  if (!matrix) {
    identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
    matrix = &identity;
  }
  RENDER_DX(g_pD3DDevice->SetTransform(type, matrix));
}

void RenderClear(DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
  // A count of 0 with no rectangles clears the whole current viewport, so the viewport set
  // beforehand bounds what is cleared.
  RENDER_DX(g_pD3DDevice->Clear(0, nullptr, flags, color, z, stencil));
}

void RenderSetScissorRect(const RECT* rect) {
  if (!rect) {
    RenderSetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
    return;
  }
  // The rectangle goes first, so that the test is never switched on with an older rectangle in
  // force.
  RENDER_DX(g_pD3DDevice->SetScissorRect(rect));
  RenderSetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
}

void RenderSetTextureFilter(DWORD stage, int quality) {
  if (quality < 0 || quality > 5) {
    RenderSetPointFilter(stage);
    return;
  }
  RenderSetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  RenderSetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  RenderSetSamplerState(stage, D3DSAMP_MIPFILTER, quality == 0 ? D3DTEXF_POINT : D3DTEXF_LINEAR);
  // Indexed by the quality itself: 3 gives 4 and 5 gives 16. Entries 0 and 1 are not read.
  static const DWORD kAnisotropy[6] = {0, 0, 2, 4, 8, 16};
  if (quality >= 2) RenderSetSamplerState(stage, D3DSAMP_MAXANISOTROPY, kAnisotropy[quality]);
}

void RenderSetPointFilter(DWORD stage) {
  RenderSetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  RenderSetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  RenderSetSamplerState(stage, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
}

namespace {
// The old target gives back the level-0 surface it fetched from its texture; the new one fetches its own.
void SwitchTarget(RenderTarget_c*& current, RenderTarget_c* target) {
  if (target != current) {
    // Only a surface fetched from a texture is given back. A target with a separate render surface
    // fetched none, and one without a texture would lose its only storage.
    if (current && !current->GetRenderSurface() && current->GetTexture()) current->ReleaseSurface();
    current = target;
    target->AcquireSurface();
  } else if (!target->GetRenderSurface() && !target->GetFetchedSurface()) {
    // The same target can be set again after DeviceLost released its fetched surface, so it is
    // fetched anew.
    target->AcquireSurface();
  }
}
}  // namespace

void RenderSetRenderTarget(RenderTarget_c* color, RenderTarget_c* depth) {
  // Switching comes before the device calls because it fetches the surface that GetSurface hands
  // to them.
  if (color) SwitchTarget(g_pColorTarget, color);
  if (depth) SwitchTarget(g_pDepthTarget, depth);
  RENDER_DX(g_pD3DDevice->SetRenderTarget(0, color ? color->GetSurface() : nullptr));
  RENDER_DX(g_pD3DDevice->SetDepthStencilSurface(depth ? depth->GetSurface() : nullptr));
}

RenderTarget_c* RenderGetColorTarget() { return g_pColorTarget; }
RenderTarget_c* RenderGetDepthTarget() { return g_pDepthTarget; }

// Clears only the pointers that equal the given target and makes no device call; a target that is
// not current changes nothing.
void RenderForgetTarget(RenderTarget_c* target) {
  if (g_pColorTarget == target) g_pColorTarget = nullptr;
  if (g_pDepthTarget == target) g_pDepthTarget = nullptr;
}
