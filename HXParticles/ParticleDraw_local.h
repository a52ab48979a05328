// ParticleDraw_local.h -- what the particle drawers share inside the particle folder.
#pragma once
#include <cstdint>

#include "HXParticles/ParticleRender.h"
#include "HXRender/FogParams.h"
#include "HXRender/rdraw.h"

class RenderIndexBuffer_c;
class RenderVertexBuffer_c;

// The module-wide drawing state.
struct ParticleDrawContext_t {
  D3DXMATRIX m_View;
  D3DXMATRIX m_Proj;
  D3DXMATRIX m_ShaderView;  // what c4-c7 carry (transposed on upload)
  FogParams_t m_Fog;
  ParticleRenderState_t m_State;
  ParticleLightFunction_t m_pfnLight;
  RenderVertexBuffer_c* m_pQuadVertices;
  RenderVertexBuffer_c* m_pTriangleVertices;
  RenderIndexBuffer_c* m_pQuadIndices;
  RenderIndexBuffer_c* m_pListIndices;
  bool m_bSection;
};
extern ParticleDrawContext_t g_ParticleDraw;

// The states of the pass: combiner 2, no culling, depth test less without writes, alpha test
// greater than 0.01, identity world and view, and the identity as the shader's view.
void ParticleSetPassStates();

// The grid size, at least 1.
int ParticleFramesDim(const Effect_t* effect);
// What 16-bit sizes are multiplied by: 1/512, times the system's scale with the scaling switch.
float ParticleSizeFactor(const Effect_t* effect, const Emitter_t* system);
// Fog is on unless the destination factor is source alpha or its inverse.
bool ParticleEffectFogged(const Effect_t* effect);
bool ParticleEffectLit(const Effect_t* effect);
// Whether the block's system is drawn in this pass.
bool ParticleBlockDrawable(const ParticleBlock_t* block);
// Where the block's particles go to view space: the view alone for world-space effects, else the
// system's world view.
const D3DXMATRIX& ParticleBlockViewMatrix(const ParticleBlock_t* block);
// The particle in slot `slot` of the block.
Particle_t& ParticleInBlock(const ParticleBlock_t* block, int slot);
// The wrap or clamp addressing, texture on stage 0 modulated by the vertex colour, stage 1 off,
// linear filtering.
void ParticleSetQuadStages(const Effect_t* effect, DWORD address);

// Vertices written into one of the two dynamic buffers in chunks of 4096, each chunk drawn as an
// indexed triangle list when it is full (at `limit` vertices) or at the end.
class ParticleChunkWriter_c {
 public:
  ParticleChunkWriter_c(RenderVertexBuffer_c* buffer, RenderIndexBuffer_c* indices, int32_t* position,
                        int limit, int perParticle);
  ~ParticleChunkWriter_c();
  // Room for one particle's vertices; null when the buffer cannot be locked.
  DrawVertex_t* Next();

 private:
  void Flush();
  bool Lock();

  RenderVertexBuffer_c* m_pBuffer;
  RenderIndexBuffer_c* m_pIndices;
  int32_t* m_pPosition;
  int m_iLimit;
  int m_iPerParticle;
  int m_iStart;
  int m_iCount = 0;
  int m_iParticles = 0;
  DrawVertex_t* m_pBits = nullptr;
};

void ParticleDrawBillboards(Effect_t* effect);
void ParticleDrawTriangles(Effect_t* effect);
void ParticleDrawAxisQuads(Effect_t* effect);
void ParticleDrawPointSprites(Effect_t* effect);
void ParticleDrawLightning(Effect_t* effect);
void ParticleDrawMeshEffect(Effect_t* effect);
