// rmode_states.h -- the render-state cache and the small device functions every drawing part uses.
//
// Render, texture-stage and sampler states reach the device only through the cache, which keeps
// one scene's values: a render or stage state that already holds the wanted value is not sent
// again, sampler states always are. The cache is cleared at every BeginScene, EndScene and
// Present and sent in full after a device re-creation. States whose numbers lie past the cache's
// arrays go straight to the device.
#pragma once
#include <cstdint>

#include "platform/d3d9/D3D9.h"

class RenderTarget_c;

constexpr int RENDER_STATE_COUNT = 192;
constexpr int RENDER_STAGE_COUNT = 16;
constexpr int RENDER_STAGE_STATE_COUNT = 32;

class RenderStateCache_c {
 public:
  // All values and valid bytes to 0.
  void Clear();
  // Sends every valid entry: render states, then stage states of stages 0 to 15, then sampler states.
  void Apply() const;

  static void* operator new(size_t size);
  static void operator delete(void* block);

  uint32_t m_iRS[RENDER_STATE_COUNT];
  uint32_t m_iTSS[RENDER_STAGE_COUNT][RENDER_STAGE_STATE_COUNT];
  uint32_t m_iSMP[RENDER_STAGE_COUNT][RENDER_STAGE_STATE_COUNT];
  uint8_t m_bRSValid[RENDER_STATE_COUNT];
  uint8_t m_bTSSValid[RENDER_STAGE_COUNT][RENDER_STAGE_STATE_COUNT];
  uint8_t m_bSMPValid[RENDER_STAGE_COUNT][RENDER_STAGE_STATE_COUNT];
};

// The global cache (created by RenderInit, freed by RenderShutdown), or null.
RenderStateCache_c* RenderGetStateCache();
void RenderCreateStateCache();
void RenderFreeStateCache();

// Blend factors the device cannot use become D3DBLEND_ONE (tables filled at device creation).
extern uint8_t g_abRenderSrcBlend[16];
extern uint8_t g_abRenderDestBlend[16];
// Entry i = i, then every factor 1 to 14 whose capability bit (bit i-1) is missing becomes 2.
void RenderBuildBlendTables(DWORD srcBlendCaps, DWORD destBlendCaps);

void RenderSetRenderState(D3DRENDERSTATETYPE state, DWORD value);
void RenderSetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value);
void RenderSetSamplerState(DWORD stage, D3DSAMPLERSTATETYPE state, DWORD value);

// Snapshots: a whole cache copied out, and copied back and sent.
RenderStateCache_c* RenderCreateStateBlock();
void RenderSaveStates(RenderStateCache_c* block);
void RenderRestoreStates(const RenderStateCache_c* block);

void RenderBeginScene();
void RenderEndScene();
// Null: the whole current colour target, depth 0 to 1.
void RenderSetViewport(const D3DVIEWPORT9* viewport);
// Null: the identity.
void RenderSetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix);
// Flags: target 1, depth 2, stencil 4.
void RenderClear(DWORD flags, D3DCOLOR color, float z, DWORD stencil);
// Null switches the scissor test off.
void RenderSetScissorRect(const RECT* rect);
// Quality 0 to 5: linear magnification and minification with a point or linear mip filter and
// anisotropy 2 to 16 from quality 2; any other quality is point filtering.
void RenderSetTextureFilter(DWORD stage, int quality);
void RenderSetPointFilter(DWORD stage);

// A null target leaves the recorded one as it is; the device gets the surface of each (or none).
void RenderSetRenderTarget(RenderTarget_c* color, RenderTarget_c* depth);
// No reference added.
RenderTarget_c* RenderGetColorTarget();
RenderTarget_c* RenderGetDepthTarget();
// Forgets both current targets (the destructor of a target that is current calls it).
void RenderForgetTarget(RenderTarget_c* target);
