// ParticleRender.h -- drawing the particles: effect by effect, every live particle of every
// drawable system turned into geometry.
//
// Design: the drawer of an effect's type walks the effect's own block list and writes camera-facing
// quads, triangles, point sprites, strips or axis quads. Quads and triangles go straight into two
// dynamic vertex buffers of the module (made by ParticleRenderInit) in chunks of 4096 vertices
// from a write position kept across effects and frames, drawn through the quad index buffer or the
// list index buffer with built-in declaration 14 and vertex shader 1; point sprites and strips go
// through immediate-mode drawing (declaration 13 and vertex shader 2 for the points). The world
// frame brackets a pass with ParticleRenderBegin / ParticleRenderEnd after setting the pass, the
// view, the projection and the fog; the interface's particle widget draws one system with
// ParticleSystemRender. Drawing reads the particles and never changes them. Main thread only.
#pragma once
#include <cstdint>

#include "HXParticles/Particles.h"

struct FogParams_t;

constexpr int kParticleChunkVertices = 4096;
constexpr int kParticleQuadIndices = 6144;  // 1024 quads
constexpr int kParticleListIndices = 4096;  // 0 .. 4094 written
constexpr int kParticleMaxBoost = 128;
constexpr int kParticleMaxStrips = 4;
constexpr int kParticleStripVertices = 4094;

// The light that lit effects (layer bit 0x100) and mesh particles take: direction, ambient and
// diffuse colour (three floats each). The world names it; without one lit effects draw unlit.
using ParticleLightFunction_t = void (*)(float* direction, float* ambient, float* diffuse);
void ParticleSetLightFunction(ParticleLightFunction_t function);

// Each of r, g, b, a times 255, clamped to 0..255 and rounded, as 0xAARRGGBB.
uint32_t ParticlePackColor(const float* rgba);

// The texture cell of a frame, origin and size: a cell of the grid with layer bit 0x40, of one row
// with 0x1000, else the whole texture.
struct ParticleCell_t {
  float u, v, w, h;
};
ParticleCell_t ParticleFrameCell(const Effect_t* effect, uint8_t frame);

// The render buffers (two dynamic vertex buffers of 4 N and 3 N vertices, the quad and list index
// buffers); the write positions start again at 0. Made by ParticleRenderInit, released by
// ParticleFreeAll.
void ParticleRenderBuffersCreate(int capacity);
void ParticleRenderBuffersRelease();

// An immediate-mode section with the particle states: combiner 2, no culling, depth test less
// without writes, alpha test greater than 0.01, identity transforms.
void ParticleRenderBegin();
// Pass 0; the section is ended when one is open.
void ParticleRenderEnd();
void ParticleSetRenderPass(uint32_t mask);
// Null is the identity; the projection also goes to immediate-mode drawing.
void ParticleSetViewMatrix(const D3DXMATRIX* matrix);
void ParticleSetProjMatrix(const D3DXMATRIX* matrix);
// Null, or a record of mode 4, gives the fog record's defaults (mode 0).
void ParticleSetFog(const FogParams_t* fog);
// Every registered effect with blocks whose layer meets the mask, newest registered first.
void ParticleRenderAll(uint32_t passMask);
// Only this system, its world view recomputed; a mask of -1 draws every one of its effects.
void ParticleSystemRender(Emitter_t* system, uint32_t passMask);
// Blending and texture from the effect, then the drawer of its type.
void ParticleDrawEffect(Effect_t* effect);
// Registers c0-c10 and the vertex format and shader: declaration 13 and shader 2 for point
// sprites, else 14 and 1.
void ParticleSetShaderConstants(float size, bool pointSprites, bool fog, bool lit, bool unitSize);

// What drawing keeps (tests).
struct ParticleRenderState_t {
  int32_t m_iQuadPosition;      // write position of the quad vertex buffer, in vertices
  int32_t m_iTrianglePosition;  // of the triangle vertex buffer
  uint32_t m_uPass;
  float m_fAspect;  // the screen aspect text is laid out with
  const Emitter_t* m_pSelected;
};
const ParticleRenderState_t& ParticleGetRenderState();
const FogParams_t& ParticleGetFog();
