// ParticleRender.cpp -- the particle pass: drawing state, shader constants, render buffers and the
// walk over the effects.
#include "HXParticles/ParticleRender.h"

#include <cmath>
#include <cstring>

#include "HXParticles/ModuleParticles.h"
#include "HXParticles/ParticleDraw_local.h"
#include "HXParticles/Particles_local.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_check.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rshaders.h"
#include "core/FloatToInt.h"
#include "core/ModuleQrnConfig.h"

// Draws the live particles effect by effect, on shared state that holds the matrices, fog, buffers
// and pass mask. A pass opens with ParticleRenderBegin, takes its mask and matrices from the
// setters, draws through ParticleRenderAll or ParticleSystemRender, and closes with
// ParticleRenderEnd. ParticleDrawEffect sets blending and texture and picks the drawer for the
// effect's type. ParticleChunkWriter_c collects vertices in chunks of a vertex buffer and draws a
// chunk when it is full or the writer ends.
ParticleDrawContext_t g_ParticleDraw = [] {
  ParticleDrawContext_t context{};
  D3DXMatrixIdentity(&context.m_View);
  D3DXMatrixIdentity(&context.m_Proj);
  D3DXMatrixIdentity(&context.m_ShaderView);
  FogParamsReset(&context.m_Fog);
  context.m_State.m_fAspect = 4.0f / 3.0f;
  return context;
}();

namespace {
constexpr int kQuadFormat = 14;
constexpr int kPointFormat = 13;
constexpr int kQuadShader = 1;
constexpr int kPointShader = 2;

template <class T>
void Drop(T*& object) {
  RenderObjectRelease(object);
  object = nullptr;
}
}  // namespace

// Without a function, lit effects get the same constant 1 as unlit ones.
void ParticleSetLightFunction(ParticleLightFunction_t function) { g_ParticleDraw.m_pfnLight = function; }

// Reads four floats, which need no special alignment because the load is the unaligned one.
uint32_t ParticlePackColor(const float* rgba) { return ParticlePackColorLanes(_mm_loadu_ps(rgba)); }

// ---- Buffers --------------------------------------------------------------------------------------

void ParticleRenderBuffersCreate(int capacity) {
  // Releasing first lets this be called again for a new capacity.
  ParticleRenderBuffersRelease();
  // Room for four vertices per particle here and three in the triangle buffer below.
  g_ParticleDraw.m_pQuadVertices =
      RenderCreateVertexBuffer(4 * capacity, sizeof(DrawVertex_t), DRAW_FVF, true, false);
  g_ParticleDraw.m_pTriangleVertices =
      RenderCreateVertexBuffer(3 * capacity, sizeof(DrawVertex_t), DRAW_FVF, true, false);
  g_ParticleDraw.m_pQuadIndices = RenderCreateIndexBuffer(kParticleQuadIndices, false);
  if (auto* quads = static_cast<uint16_t*>(g_ParticleDraw.m_pQuadIndices->Lock(0, kParticleQuadIndices, 0))) {
    for (int q = 0; q < kParticleQuadIndices / 6; ++q) {
      // Each quad becomes two triangles that share a diagonal: quad 1 uses vertices 4, 5, 6 and 4,
      // 6, 7.
      const uint16_t base = static_cast<uint16_t>(4 * q);
      const uint16_t quad[6] = {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)};
      std::memcpy(quads + 6 * q, quad, sizeof(quad));
    }
    g_ParticleDraw.m_pQuadIndices->Unlock();
  }
  g_ParticleDraw.m_pListIndices = RenderCreateIndexBuffer(kParticleListIndices, false);
  if (auto* list = static_cast<uint16_t*>(g_ParticleDraw.m_pListIndices->Lock(0, kParticleListIndices, 0))) {
    for (int i = 0; i < kParticleListIndices - 1; ++i) list[i] = static_cast<uint16_t>(i);
    list[kParticleListIndices - 1] = 0;
    g_ParticleDraw.m_pListIndices->Unlock();
  }
  // The write positions belong to the old buffers, so they start over with the new ones.
  g_ParticleDraw.m_State.m_iQuadPosition = 0;
  g_ParticleDraw.m_State.m_iTrianglePosition = 0;
}

void ParticleRenderBuffersRelease() {
  Drop(g_ParticleDraw.m_pQuadVertices);
  Drop(g_ParticleDraw.m_pTriangleVertices);
  Drop(g_ParticleDraw.m_pQuadIndices);
  Drop(g_ParticleDraw.m_pListIndices);
}

// ---- The pass ------------------------------------------------------------------------------------

void ParticleRenderBegin() {
  DrawBegin();
  DrawSetDefaults();
  // Lets ParticleRenderEnd tell whether there is a section to close.
  g_ParticleDraw.m_bSection = true;
  ParticleSetPassStates();
}

// Particles are tested against the depth buffer but do not write to it, so solid surfaces hide
// them while they do not cut holes in each other. Culling is off because a particle may face
// either way.
void ParticleSetPassStates() {
  DrawSetTextureCombiner(DRAW_COMBINE_MODULATE);
  DrawSetCullMode(D3DCULL_NONE);
  DrawSetZFunc(D3DCMP_LESS);
  DrawSetZWrite(false);
  DrawSetAlphaFunc(D3DCMP_GREATER);
  DrawSetAlphaRef(0.01f);
  DrawSetTransform(D3DTS_WORLD, nullptr);
  DrawSetTransform(D3DTS_VIEW, nullptr);
  D3DXMatrixIdentity(&g_ParticleDraw.m_ShaderView);
}

void ParticleRenderEnd() {
  // With an empty mask ParticleBlockDrawable rejects every block, so the mask must be set again
  // for the next pass.
  g_ParticleDraw.m_State.m_uPass = 0;
  if (!g_ParticleDraw.m_bSection) return;
  g_ParticleDraw.m_bSection = false;
  DrawEnd();
}

void ParticleSetRenderPass(uint32_t mask) { g_ParticleDraw.m_State.m_uPass = mask; }

void ParticleSetViewMatrix(const D3DXMATRIX* matrix) {
  if (matrix)
    g_ParticleDraw.m_View = *matrix;
  else
    D3DXMatrixIdentity(&g_ParticleDraw.m_View);
}

// Null means identity. Unlike the view matrix, this one is also handed to the draw layer at once.
void ParticleSetProjMatrix(const D3DXMATRIX* matrix) {
  if (matrix)
    g_ParticleDraw.m_Proj = *matrix;
  else
    D3DXMatrixIdentity(&g_ParticleDraw.m_Proj);
  DrawSetTransform(D3DTS_PROJECTION, &g_ParticleDraw.m_Proj);
}

void ParticleSetFog(const FogParams_t* fog) {
  // Mode 4 is treated like no record at all.
  if (!fog || fog->m_uMode == 4)
    FogParamsReset(&g_ParticleDraw.m_Fog);
  else
    g_ParticleDraw.m_Fog = *fog;
}

const ParticleRenderState_t& ParticleGetRenderState() { return g_ParticleDraw.m_State; }
const FogParams_t& ParticleGetFog() { return g_ParticleDraw.m_Fog; }

// Fills eleven vertex shader registers: 0 to 3 projection, 4 to 7 view, 8 size, 9 fog and 10
// light. It also selects the vertex format and shader, so a drawer calls it before it draws.
void ParticleSetShaderConstants(float size, bool pointSprites, bool fog, bool lit, bool unitSize) {
  float c[11][4];
  D3DXMATRIX transposed;
  D3DXMatrixTranspose(&transposed, &g_ParticleDraw.m_Proj);
  std::memcpy(c[0], &transposed, sizeof(transposed));
  D3DXMatrixTranspose(&transposed, &g_ParticleDraw.m_ShaderView);
  std::memcpy(c[4], &transposed, sizeof(transposed));
  const float s = unitSize ? 1.0f : size * 327.67f;
  for (float& v : c[8]) v = s;
  const FogParams_t& record = g_ParticleDraw.m_Fog;
  const float start = record.m_fStart, end = record.m_fEnd;
  // An end beyond the start keeps the span, which is divided by below, from being zero for
  // ordinary distances.
  const bool fogged = fog && record.m_uMode != 0 && end > start;
  if (fogged) {
    const float f = record.m_fEndFactor;
    const float span = end * end - start * start;
    // The two values describe a line over squared distance that is 1 at the start and f at the
    // end. With start 10, end 20 and f 0.2 the span is 300 and the values are about -0.00267 and
    // 1.267: distance 10 gives 1, distance 20 gives 0.2.
    c[9][0] = (f - 1.0f) / span;
    c[9][1] = (end * end - f * start * start) / span;
    c[9][2] = f;
  } else {
    c[9][0] = c[9][1] = 0.0f;
    c[9][2] = 1.0f;
  }
  c[9][3] = 1.0f;
  c[10][0] = c[10][1] = c[10][2] = c[10][3] = 1.0f;
  if (lit && g_ParticleDraw.m_pfnLight) {
    float direction[3] = {}, ambient[3] = {}, diffuse[3] = {};
    g_ParticleDraw.m_pfnLight(direction, ambient, diffuse);
    const float length =
        std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    // A zero direction gives 0 instead of a division by zero, leaving the diffuse colour alone. A
    // direction straight down gives -1, which adds the full ambient colour to the diffuse.
    const float ny = length > 0.0f ? direction[1] / length : 0.0f;
    for (int i = 0; i < 3; ++i) c[10][i] = diffuse[i] - ny * ambient[i];
  }
  RenderSetVertexShaderConstants(0, c[0], 11);
  // The fixed pixel stage blends the shader's fog factor towards the record's colour.
  RenderSetRenderState(D3DRS_FOGENABLE, fogged ? TRUE : FALSE);
  if (fogged) {
    RenderSetRenderState(D3DRS_FOGCOLOR, record.m_uColour);
    // With table fog off, the device uses the factor from the vertex shader.
    RenderSetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
  }
  RenderSetVertexFormat(pointSprites ? kPointFormat : kQuadFormat);
  RenderBindBuiltinVertexShader(pointSprites ? kPointShader : kQuadShader);
  // Stays on until FinishPass turns it off.
  DrawSetKeepVertexFormat(true);
}

namespace {
// Every system not culled gets its world view for the frame.
void RecomputeWorldViews() {
  for (Emitter_t* system = ParticleFirstSystem(); system; system = ParticleNextSystem(system)) {
    if ((system->m_uFlags & PSYS_CULLED) || !system->m_pEffect) continue;
    // Particles of a world-layer effect are already in world space, so the view alone is enough;
    // others go through the system's scaled world matrix first.
    if (system->m_pEffect->m_uLayer & PARTICLE_LAYER_WORLD)
      system->m_WorldView = g_ParticleDraw.m_View;
    else
      D3DXMatrixMultiply(&system->m_WorldView, &system->m_ScaledWorld, &g_ParticleDraw.m_View);
  }
  // Clears the request, so the walk is not repeated until a new update is asked for.
  ParticleRequestViewUpdate(false);
}

// Resets the transforms and the held vertex format, so that later drawing does not inherit them.
void FinishPass() {
  DrawSetTransform(D3DTS_VIEW, nullptr);
  DrawSetTransform(D3DTS_PROJECTION, nullptr);
  DrawSetTransform(D3DTS_WORLD, nullptr);
  DrawSetKeepVertexFormat(false);
}
}  // namespace

// Goes by effect rather than by system, so blending and texture are set once for all the blocks of
// an effect. The aspect and the world views have to be ready before the first effect is drawn.
void ParticleRenderAll(uint32_t passMask) {
  if (!ParticleHasEffects() || !ParticleFirstSystem()) return;
  g_ParticleDraw.m_State.m_fAspect =
      g_EngineSettings.m_bRFullscreen ? g_EngineSettings.m_fRAspect : 4.0f / 3.0f;
  if (ParticleViewUpdateRequested()) RecomputeWorldViews();
  for (Effect_t* effect = ParticleFirstEffect(); effect; effect = ParticleNextEffect(effect))
    if ((effect->m_uLayer & passMask) && effect->m_pBlocks) ParticleDrawEffect(effect);
  FinishPass();
}

// Draws a single system and computes its world view itself, whether or not an update was
// requested. The mask of ParticleSetRenderPass still applies, because ParticleBlockDrawable
// compares it with the system's draw mask.
void ParticleSystemRender(Emitter_t* system, uint32_t passMask) {
  if (!system || !system->m_pEffect) return;
  if (system->m_pEffect->m_uLayer & PARTICLE_LAYER_WORLD)
    system->m_WorldView = g_ParticleDraw.m_View;
  else
    D3DXMatrixMultiply(&system->m_WorldView, &system->m_ScaledWorld, &g_ParticleDraw.m_View);
  ParticleGetManager().m_iDrawn++;
  // An effect's block list spans all systems that use it; this selection makes
  // ParticleBlockDrawable refuse the others.
  g_ParticleDraw.m_State.m_pSelected = system;
  for (ParticleBlock_t* first : system->m_apBlocks) {
    if (!first || !first->m_pEffect) continue;
    if (passMask == 0xFFFFFFFFu || (first->m_pEffect->m_uLayer & passMask))
      ParticleDrawEffect(first->m_pEffect);
  }
  // Left set, it would restrict the next ParticleRenderAll to this system.
  g_ParticleDraw.m_State.m_pSelected = nullptr;
  FinishPass();
}

void ParticleDrawEffect(Effect_t* effect) {
  if (!effect) return;
  DrawSetBlendOp(static_cast<DWORD>(effect->m_aiBlend[0]));
  DrawSetBlendFunc(static_cast<DWORD>(effect->m_aiBlend[1]), static_cast<DWORD>(effect->m_aiBlend[2]));
  DrawSetTexture(effect->m_pTexture);
  if (g_EngineSettings.m_bRParticleUsebilinear) RenderSetTextureFilter(0, 0);
  DrawSetTextureCombiner(DRAW_COMBINE_MODULATE);
  // Types outside 1 to 5 are drawn as billboards.
  switch (effect->m_iType) {
    case 1:
      ParticleDrawTriangles(effect);
      break;
    case 2:
      ParticleDrawPointSprites(effect);
      break;
    case 3:
      ParticleDrawLightning(effect);
      break;
    case 4:
      ParticleDrawAxisQuads(effect);
      break;
    case 5:
      ParticleDrawMeshEffect(effect);
      break;
    default:
      ParticleDrawBillboards(effect);
      break;
  }
}

// ---- What the drawers share ------------------------------------------------------------------------

int ParticleFramesDim(const Effect_t* effect) { return effect->m_iFramesDim < 1 ? 1 : effect->m_iFramesDim; }

// Gives the texture corner and size of a frame. With a dimension of 4, frame 6 in a grid is column
// 2, row 1: corner 0.5, 0.25 and size 0.25 by 0.25.
ParticleCell_t ParticleFrameCell(const Effect_t* effect, uint8_t frame) {
  const int g = ParticleFramesDim(effect);
  const float step = 1.0f / static_cast<float>(g);
  if (effect->m_uLayer & PARTICLE_LAYER_FRAME_GRID)
    return {static_cast<float>(frame % g) * step, static_cast<float>(frame / g) * step, step, step};
  // Here the bit selects a single row of full-height frames: frame 6 of 4 wraps to column 2, at
  // 0.5, 0.
  if (effect->m_uLayer & PARTICLE_LAYER_NO_EMISSION)
    return {static_cast<float>(frame % g) * step, 0.0f, step, 1.0f};
  return {0.0f, 0.0f, 1.0f, 1.0f};
}

// Sizes are stored as integers in which kParticleSizeOne stands for 1.0; the system's scale counts
// only if the effect allows scaling.
float ParticleSizeFactor(const Effect_t* effect, const Emitter_t* system) {
  const float one = 1.0f / static_cast<float>(kParticleSizeOne);
  return effect->m_bScaling ? one * system->m_fScale : one;
}

bool ParticleEffectFogged(const Effect_t* effect) {
  return effect->m_aiBlend[2] != D3DBLEND_SRCALPHA && effect->m_aiBlend[2] != D3DBLEND_INVSRCALPHA;
}

bool ParticleEffectLit(const Effect_t* effect) { return (effect->m_uLayer & PARTICLE_LAYER_LIT) != 0; }

// A block is drawn when its system is visible, shares a bit with the current pass mask and is the
// selected system, if one is selected.
bool ParticleBlockDrawable(const ParticleBlock_t* block) {
  const Emitter_t* system = block->m_pSystem;
  if (!system || (system->m_uFlags & (PSYS_CULLED | PSYS_HIDDEN))) return false;
  if (!(system->m_uDrawMask & g_ParticleDraw.m_State.m_uPass)) return false;
  return !g_ParticleDraw.m_State.m_pSelected || g_ParticleDraw.m_State.m_pSelected == system;
}

const D3DXMATRIX& ParticleBlockViewMatrix(const ParticleBlock_t* block) {
  if (block->m_pEffect && (block->m_pEffect->m_uLayer & PARTICLE_LAYER_WORLD)) return g_ParticleDraw.m_View;
  // This matrix must have been computed by RecomputeWorldViews or ParticleSystemRender, and the
  // block must have a system, which ParticleBlockDrawable checks.
  return block->m_pSystem->m_WorldView;
}

void ParticleSetQuadStages(const Effect_t* effect, DWORD address) {
  DrawSetTextureAddress(address, address, address);
  // Without a texture the second argument, the vertex colour, is used alone instead of being
  // multiplied.
  const DWORD op = effect->m_pTexture ? D3DTOP_MODULATE : D3DTOP_SELECTARG2;
  if (effect->m_pTexture) effect->m_pTexture->Bind(0);
  RenderSetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  RenderSetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  RenderSetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  RenderSetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  RenderSetTextureStageState(0, D3DTSS_COLOROP, op);
  RenderSetTextureStageState(0, D3DTSS_ALPHAOP, op);
  // Disabling stage 1 ends the blending after stage 0, whatever an earlier draw had set there.
  RenderSetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  RenderSetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  RenderSetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
  RenderSetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  RenderSetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  RenderSetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
}

// ---- Chunks ----------------------------------------------------------------------------------------

ParticleChunkWriter_c::ParticleChunkWriter_c(RenderVertexBuffer_c* buffer, RenderIndexBuffer_c* indices,
                                             int32_t* position, int limit, int perParticle)
    : m_pBuffer(buffer),
      m_pIndices(indices),
      m_pPosition(position),
      m_iLimit(limit),
      m_iPerParticle(perParticle) {
  m_iStart = *position;
  // Starts over at the front when a whole chunk no longer fits behind the shared position.
  if (!buffer || m_iStart + kParticleChunkVertices > buffer->GetItemCount()) m_iStart = 0;
}

ParticleChunkWriter_c::~ParticleChunkWriter_c() {
  // Without a locked chunk there is nothing to draw, and the shared position stays where it was.
  // Otherwise it moves past this chunk, so the next writer does not overwrite vertices just drawn.
  if (!m_pBits) return;
  Flush();
  *m_pPosition = m_iStart + kParticleChunkVertices;
}

bool ParticleChunkWriter_c::Lock() {
  if (!m_pBuffer || !m_pIndices) return false;
  m_pBits = static_cast<DrawVertex_t*>(m_pBuffer->Lock(m_iStart, kParticleChunkVertices, 0));
  return m_pBits != nullptr;
}

// Returns room for one particle's vertices, or null if the buffer cannot be locked. The caller
// must fill it before the next call, which may unlock and draw the chunk.
DrawVertex_t* ParticleChunkWriter_c::Next() {
  if (!m_pBits && !Lock()) return nullptr;
  // With a limit of 10 and 4 vertices per particle, two particles fit; the third would reach 12,
  // so the chunk is drawn first.
  if (m_iCount + m_iPerParticle > m_iLimit) {
    Flush();
    m_iStart += kParticleChunkVertices;
    if (m_iStart + kParticleChunkVertices > m_pBuffer->GetItemCount()) m_iStart = 0;
    if (!Lock()) return nullptr;
  }
  DrawVertex_t* room = m_pBits + m_iCount;
  m_iCount += m_iPerParticle;
  m_iParticles++;
  return room;
}

// Unlocks before drawing, since the device must not draw from a locked buffer. The counters return
// to zero, so the next chunk is filled from its start.
void ParticleChunkWriter_c::Flush() {
  m_pBuffer->Unlock();
  m_pBits = nullptr;
  if (m_iCount == 0) return;
  m_pBuffer->Bind(0, 0);
  m_pIndices->Bind();
  // The device adds this to every index, so the same indices, counted from 0, serve a chunk
  // anywhere in the buffer.
  const INT iVBOffset = m_iStart;
  const UINT nVertexesInBatch = static_cast<UINT>(m_iCount);
  // Quads take 4 vertices and 2 triangles, triangles 3 and 1.
  const UINT nNumPrimitives = static_cast<UINT>(m_iPerParticle == 4 ? m_iCount / 2 : m_iCount / 3);
  static const char* const kCall =
      "g_pD3DDevice->DrawIndexedPrimitive( ( D3DPRIMITIVETYPE ) D3DPT_TRIANGLELIST, iVBOffset, 0, "
      "nVertexesInBatch, 0, nNumPrimitives )";
  const HRESULT hr = g_pD3DDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, iVBOffset, 0, nVertexesInBatch, 0,
                                                        nNumPrimitives);
  // A failed draw is reported but does not stop the pass, and its particles are still counted as
  // drawn.
  if (hr != D3D_OK) RenderDXCallFailed(kCall, "HXParticles\\pparticle", __LINE__, hr);
  ParticleGetManager().m_iDrawnParticles += m_iParticles;
  m_iCount = 0;
  m_iParticles = 0;
}
