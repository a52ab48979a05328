// ParticleDraw_local.h -- what the particle drawers share inside the particle folder.
#pragma once
#include <emmintrin.h>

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
// A particle of a block as the drawers read it: straight from the block's field arrays, whose
// place is found once for the block.
struct ParticleDrawn_t {
  const ParticleFields_t& m_Fields;
  int m_iSlot;
  float Position(int axis) const { return m_Fields.m_afPosition[axis][m_iSlot]; }
  float Color(int channel) const { return m_Fields.m_afColor[channel][m_iSlot]; }
  int16_t Age() const { return m_Fields.m_aiAge[m_iSlot]; }
  int16_t Size() const { return m_Fields.m_aiSize[m_iSlot]; }
  int16_t SizeY() const { return m_Fields.m_aiSizeY[m_iSlot]; }
  uint16_t Rotation() const { return m_Fields.m_auRotation[m_iSlot]; }
  uint8_t Frame() const { return m_Fields.m_auFrame[m_iSlot]; }
};
// ParticlePackColor on red, green, blue and alpha in lanes: each times 255, NaN and below 0 as 0,
// above 255 as 255, rounded half up.
inline uint32_t ParticlePackColorLanes(__m128 rgba) {
  __m128 v = _mm_mul_ps(rgba, _mm_set1_ps(255.0f));
  v = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(255.0f));  // maxps takes 0 for a NaN
  const __m128i bytes = _mm_cvttps_epi32(_mm_add_ps(v, _mm_set1_ps(0.5f)));
  // Blue, green, red, alpha from the low byte up: ARGB.
  const __m128i bgra = _mm_shuffle_epi32(bytes, _MM_SHUFFLE(3, 0, 1, 2));
  const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(bgra, bgra), _mm_setzero_si128());
  return static_cast<uint32_t>(_mm_cvtsi128_si32(packed));
}
inline uint32_t ParticlePackColor(const ParticleDrawn_t& p) {
  return ParticlePackColorLanes(_mm_setr_ps(p.Color(0), p.Color(1), p.Color(2), p.Color(3)));
}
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
