// ParticleDrawQuads.cpp -- the drawers that write the dynamic vertex buffers: camera-facing quads
// (and their text layout), camera-facing triangles and quads in a plane fixed by an axis.
#include <cmath>

#include "HXParticles/ParticleDraw_local.h"
#include "HXParticles/Particles_local.h"
#include "core/Report.h"
#include "core/SinCosTable.h"
#include "platform/d3d9/D3D9.h"
#include "scene/Mesh.h"

namespace {
// A particle of size 512 with a size factor of 1/512 gets half sides of 0.7071, so its corners lie
// 1 unit from its centre.
constexpr float kHalfDiagonal = 0.70710677f;  // half side of a square of half-diagonal 1
// 65536 / 6 is 10922.67, rounded up.
constexpr int kSixthTurn = 10923;             // 60 degrees in 65536ths of a turn

// The cell of the particle's frame; effects without frames keep the whole texture.
class Cells_c {
 public:
  // The cell of frame 0 is worked out once here, so an effect without frames pays for no lookup
  // per particle. The effect is only pointed to and must outlive this object.
  explicit Cells_c(const Effect_t* effect)
      : m_pEffect(effect),
        m_bFrames((effect->m_uLayer & (PARTICLE_LAYER_FRAME_GRID | PARTICLE_LAYER_NO_EMISSION)) != 0),
        m_Whole(ParticleFrameCell(effect, 0)) {}
  ParticleCell_t Of(const ParticleDrawn_t& p) const {
    return m_bFrames ? ParticleFrameCell(m_pEffect, p.Frame()) : m_Whole;
  }

 private:
  const Effect_t* m_pEffect;
  bool m_bFrames;
  ParticleCell_t m_Whole;
};

// Dropping the low 4 bits makes 16 neighbouring angles share one table entry. The mask wraps
// negative angles, such as r - kSixthTurn, and angles past a full turn back into the table.
float Sine(int angle) { return g_fSinTable[(angle >> 4) & (kSinTableSize - 1)]; }
// 16384 is a quarter turn: cos(a) = sin(a + 90 degrees).
float Cosine(int angle) { return g_fSinTable[((angle + 16384) >> 4) & (kSinTableSize - 1)]; }

// Row vector times matrix, with the translation in the fourth row. The w column is ignored, so the
// matrix must be affine.
inline D3DXVECTOR3 ToView(const ParticleDrawn_t& particle, const D3DXMATRIX& m) {
  const float p[3] = {particle.Position(0), particle.Position(1), particle.Position(2)};
  return {p[0] * m._11 + p[1] * m._21 + p[2] * m._31 + m._41,
          p[0] * m._12 + p[1] * m._22 + p[2] * m._32 + m._42,
          p[0] * m._13 + p[1] * m._23 + p[2] * m._33 + m._43};
}

void Put(DrawVertex_t* v, const D3DXVECTOR3& p, uint32_t color, float u, float t) {
  v->x = p.x, v->y = p.y, v->z = p.z;
  v->color = color;
  v->u = u, v->v = t;
}

// The four corners c -+ X -+ Y of every quad drawer, with the cell's texture.
void PutQuad(DrawVertex_t* v, const D3DXVECTOR3& c, const D3DXVECTOR3& x, const D3DXVECTOR3& y,
             uint32_t color, const ParticleCell_t& cell) {
  // The corners run round the edge of the quad, as the shared quad indices expect. The -X side
  // takes the right edge of the cell and the +X side the left one, while PutGlyph puts the left
  // edge on its smaller x.
  Put(v + 0, c - x - y, color, cell.u + cell.w, cell.v + cell.h);
  Put(v + 1, c - x + y, color, cell.u + cell.w, cell.v);
  Put(v + 2, c + x + y, color, cell.u, cell.v);
  Put(v + 3, c + x - y, color, cell.u, cell.v + cell.h);
}

// How far each system's line of text has run so far in this effect.
class TextRuns_c {
 public:
  // Systems are told apart by address. The reference points into the table, and once the table has
  // started over its slot can pass to another system, so the drawer asks again for each block.
  float& Of(const Emitter_t* system) {
    for (int i = 0; i < m_iCount; ++i)
      if (m_apSystems[i] == system) return m_afRun[i];
    // Setting the count to 0 forgets all 64 runs at once, because the search stops at the count.
    // The 65th system takes slot 0, and one that sat in slot 5 starts again from 0 when it is next
    // asked for.
    if (m_iCount == kMax) m_iCount = 0;  // a crowd of texts starts the oldest lines again
    m_apSystems[m_iCount] = system;
    m_afRun[m_iCount] = 0.0f;
    return m_afRun[m_iCount++];
  }

 private:
  static constexpr int kMax = 64;
  const Emitter_t* m_apSystems[kMax] = {};
  float m_afRun[kMax] = {};
  int m_iCount = 0;
};

// A glyph laid out in screen space to the right of those drawn before it, taken back into view
// space through the inverse projection.
void PutGlyph(DrawVertex_t* v, const D3DXVECTOR3& c, const ParticleDrawn_t& p, const Effect_t* effect,
              float& run, const D3DXMATRIX& inverseProj, uint32_t color, const ParticleCell_t& cell) {
  // The centre is projected first, so that size, width and run can all be measured in screen units
  // after the divide by w. A glyph therefore keeps its screen size at any distance.
  const D3DXMATRIX& proj = g_ParticleDraw.m_Proj;
  const D3DXVECTOR4 clip(c.x * proj._11 + c.y * proj._21 + c.z * proj._31 + proj._41,
                         c.x * proj._12 + c.y * proj._22 + c.z * proj._32 + proj._42,
                         c.x * proj._13 + c.y * proj._23 + c.z * proj._33 + proj._43,
                         c.x * proj._14 + c.y * proj._24 + c.z * proj._34 + proj._44);
  const float w = clip.w != 0.0f ? clip.w : 1.0f;
  // This is half the glyph's height: at kParticleSizeOne it reaches from y - 1 to y + 1, the whole
  // height of the screen. The width is counted from the left edge instead. SizeY and the rotation
  // play no part.
  const float h = static_cast<float>(p.Size()) / static_cast<float>(kParticleSizeOne);
  const float width = h * g_ParticleDraw.m_State.m_fAspect;
  const float x = clip.x / w + run, y = clip.y / w;
  // The run moves on only after x has used it. With h 0.1, aspect 0.75 and spacing 0.01, the first
  // glyph starts at 0 and the next one at 0.085.
  run += effect->m_fLetterSpacing + width;
  const float corners[4][4] = {{x, y - h, cell.u, cell.v + cell.h},
                               {x + width, y - h, cell.u + cell.w, cell.v + cell.h},
                               {x + width, y + h, cell.u + cell.w, cell.v},
                               {x, y + h, cell.u, cell.v}};
  for (int i = 0; i < 4; ++i) {
    // Multiplying by w undoes the divide, and the centre's clip z is kept, so all four corners
    // have the depth of the particle.
    D3DXVECTOR4 corner(corners[i][0] * w, corners[i][1] * w, clip.z, w), view;
    D3DXVec4Transform(&view, &corner, &inverseProj);
    const float vw = view.w != 0.0f ? view.w : 1.0f;
    Put(v + i, D3DXVECTOR3(view.x / vw, view.y / vw, view.z / vw), color, corners[i][2], corners[i][3]);
  }
}

// The in-plane axes of an axis quad before the system's transform.
void AxisVectors(int axisType, int rotation, float hx, float hy, float yaw, D3DXVECTOR3* x, D3DXVECTOR3* y) {
  // x and y come out perpendicular, with lengths hx and hy. For axis type 1, rotation 0 gives (hx,
  // 0, 0) and (0, 0, hy), and a quarter turn gives (0, 0, hx) and (-hy, 0, 0).
  const float co = Cosine(rotation), si = Sine(rotation);
  switch (axisType) {
    case 0:
      *x = {0.0f, co * hx, si * hx};
      *y = {0.0f, -si * hy, co * hy};
      return;
    case 1:
      *x = {co * hx, 0.0f, si * hx};
      *y = {-si * hy, 0.0f, co * hy};
      return;
    case 2:
      *x = {co * hx, si * hx, 0.0f};
      *y = {-si * hy, co * hy, 0.0f};
      return;
    default: {
      // Upright and turned to face the camera, spun about its own facing axis.
      const float radians = static_cast<float>(rotation) * (6.2831855f / 65536.0f);
      D3DXMATRIX spin, face, turn;
      D3DXMatrixRotationZ(&spin, -radians);
      D3DXMatrixRotationY(&face, -yaw);
      // With row vectors the left matrix acts first: the quad spins in its own plane and is then
      // turned to the camera. In the other order it would spin about the fixed Z axis.
      D3DXMatrixMultiply(&turn, &spin, &face);
      const D3DXVECTOR3 ax(hx, 0.0f, 0.0f), ay(0.0f, hy, 0.0f);
      D3DXVec3TransformNormal(x, &ax, &turn);
      D3DXVec3TransformNormal(y, &ay, &turn);
      return;
    }
  }
}
}  // namespace

void ParticleDrawBillboards(Effect_t* effect) {
  ParticleSetQuadStages(effect, D3DTADDRESS_WRAP);
  // The vertices are written in view space already, so the shader's view has to be the identity or
  // the view would be applied twice.
  D3DXMatrixIdentity(&g_ParticleDraw.m_ShaderView);
  ParticleSetShaderConstants(0.0f, false, ParticleEffectFogged(effect), ParticleEffectLit(effect), false);
  const bool text = (effect->m_uLayer & PARTICLE_LAYER_NO_EMISSION) != 0;
  D3DXMATRIX inverseProj;
  // Only text needs the inverse. A projection that cannot be inverted leaves the identity, so the
  // matrix is never read unset.
  if (text && !D3DXMatrixInverse(&inverseProj, nullptr, &g_ParticleDraw.m_Proj))
    D3DXMatrixIdentity(&inverseProj);
  TextRuns_c runs;
  const Cells_c cells(effect);
  // The position in the dynamic buffer is shared with ParticleDrawAxisQuads, which writes to the
  // same quad buffer.
  ParticleChunkWriter_c writer(g_ParticleDraw.m_pQuadVertices, g_ParticleDraw.m_pQuadIndices,
                               &g_ParticleDraw.m_State.m_iQuadPosition, kParticleChunkVertices, 4);
  for (const ParticleBlock_t* block = effect->m_pBlocks; block; block = block->m_pNextInEffect) {
    if (!ParticleBlockDrawable(block)) continue;
    const D3DXMATRIX& m = ParticleBlockViewMatrix(block);
    const float k = ParticleSizeFactor(effect, block->m_pSystem) * kHalfDiagonal;
    // Kept per system, not per block, so a text that spans several blocks goes on along one line.
    float* run = text ? &runs.Of(block->m_pSystem) : nullptr;
    const ParticleFields_t& fields = ParticleFieldsOfBlock(block);
    // Each set bit is a live slot, and mask & (mask - 1) clears the lowest one: 1010 in binary
    // visits slot 1, then slot 3. Letters are laid out in this order.
    for (uint32_t mask = block->m_uMask; mask; mask &= mask - 1) {
      const ParticleDrawn_t p{fields, __builtin_ctz(mask)};
      DrawVertex_t* v = writer.Next();
      // Without a locked buffer the rest of the effect is left out.
      if (!v) return;
      const D3DXVECTOR3 c = ToView(p, m);
      const uint32_t color = ParticlePackColor(p);
      const ParticleCell_t cell = cells.Of(p);
      if (run) {
        PutGlyph(v, c, p, effect, *run, inverseProj, color, cell);
        continue;
      }
      const float hx = k * p.Size(), hy = k * p.SizeY();
      const float co = Cosine(p.Rotation()), si = Sine(p.Rotation());
      // Both axes have z 0 in view space, which is what makes the quad face the camera.
      PutQuad(v, c, D3DXVECTOR3(co * hx, si * hx, 0.0f), D3DXVECTOR3(-si * hy, co * hy, 0.0f), color, cell);
    }
  }
}

void ParticleDrawTriangles(Effect_t* effect) {
  // The texture coordinates below run past the cell, so with wrap addressing the picture would
  // repeat in the triangle's corners.
  ParticleSetQuadStages(effect, D3DTADDRESS_CLAMP);
  D3DXMatrixIdentity(&g_ParticleDraw.m_ShaderView);
  ParticleSetShaderConstants(0.0f, false, ParticleEffectFogged(effect), ParticleEffectLit(effect), false);
  const Cells_c cells(effect);
  // The limit must hold whole triangles: 4096 is no multiple of 3, but 4092 makes 1364 of them.
  ParticleChunkWriter_c writer(g_ParticleDraw.m_pTriangleVertices, g_ParticleDraw.m_pListIndices,
                               &g_ParticleDraw.m_State.m_iTrianglePosition, kParticleChunkVertices - 4, 3);
  for (const ParticleBlock_t* block = effect->m_pBlocks; block; block = block->m_pNextInEffect) {
    if (!ParticleBlockDrawable(block)) continue;
    const D3DXMATRIX& m = ParticleBlockViewMatrix(block);
    // An equilateral triangle with its corners 2 units out has an inscribed circle of radius 1, so
    // it covers the square a billboard of the same size would fill.
    const float k = 2.0f * ParticleSizeFactor(effect, block->m_pSystem);
    const ParticleFields_t& fields = ParticleFieldsOfBlock(block);
    for (uint32_t mask = block->m_uMask; mask; mask &= mask - 1) {
      const ParticleDrawn_t p{fields, __builtin_ctz(mask)};
      DrawVertex_t* v = writer.Next();
      if (!v) return;
      const D3DXVECTOR3 c = ToView(p, m);
      const uint32_t color = ParticlePackColor(p);
      const ParticleCell_t cell = cells.Of(p);
      const float rx = k * p.Size(), ry = k * p.SizeY();
      const int r = p.Rotation();
      // At rotation 0 the corners are (0.87 rx, -0.5 ry), (0, ry) and (-0.87 rx, -0.5 ry). Over a
      // whole texture they take (-0.5, 1), (0.5, -1) and (1.5, 1).
      Put(v + 0, c + D3DXVECTOR3(Sine(r + kSixthTurn) * rx, -Cosine(r + kSixthTurn) * ry, 0.0f), color,
          cell.u - 0.5f, cell.v + cell.h);
      Put(v + 1, c + D3DXVECTOR3(-Sine(r) * rx, Cosine(r) * ry, 0.0f), color, cell.u + 0.5f, cell.v - cell.h);
      Put(v + 2, c + D3DXVECTOR3(Sine(r - kSixthTurn) * rx, -Cosine(r - kSixthTurn) * ry, 0.0f), color,
          cell.u + cell.w + 0.5f, cell.v + cell.h);
    }
  }
}

void ParticleDrawAxisQuads(Effect_t* effect) {
  // AxisVectors treats each value outside 0 to 2 as the camera-facing case, so other types have to
  // be stopped here.
  if (effect->m_iAxisType < 0 || effect->m_iAxisType > 3)
    FatalError("[HXParticles] I don't know how to render this");
  ParticleSetQuadStages(effect, D3DTADDRESS_WRAP);
  D3DXMatrixIdentity(&g_ParticleDraw.m_ShaderView);
  ParticleSetShaderConstants(0.0f, false, ParticleEffectFogged(effect), ParticleEffectLit(effect), false);
  float yaw = 0.0f, pitch, roll;
  // Only the yaw is used. Leaving out the pitch keeps the quads upright when the camera looks up
  // or down.
  if (effect->m_iAxisType == 3) MatrixToYawPitchRoll(g_ParticleDraw.m_View, &yaw, &pitch, &roll);
  const Cells_c cells(effect);
  ParticleChunkWriter_c writer(g_ParticleDraw.m_pQuadVertices, g_ParticleDraw.m_pQuadIndices,
                               &g_ParticleDraw.m_State.m_iQuadPosition, kParticleChunkVertices, 4);
  for (const ParticleBlock_t* block = effect->m_pBlocks; block; block = block->m_pNextInEffect) {
    if (!ParticleBlockDrawable(block)) continue;
    const D3DXMATRIX& m = ParticleBlockViewMatrix(block);
    // The quad's axes turn with the system but keep the particle's size.
    D3DXMATRIX axes = m;
    axes._41 = axes._42 = axes._43 = 0.0f;
    const float scale = block->m_pSystem->m_fScale;
    // The addresses are compared because world-space effects get the view itself, which carries no
    // system scale. For the others the scale is divided out: at scale 2 a row (2, 0, 0) becomes
    // (1, 0, 0). ParticleSizeFactor alone then decides whether the scale affects the size. A scale
    // of 0 is not divided by.
    if (&m != &g_ParticleDraw.m_View && scale != 0.0f)
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) axes.m[row][col] /= scale;
    const float k = ParticleSizeFactor(effect, block->m_pSystem) * kHalfDiagonal;
    const ParticleFields_t& fields = ParticleFieldsOfBlock(block);
    for (uint32_t mask = block->m_uMask; mask; mask &= mask - 1) {
      const ParticleDrawn_t p{fields, __builtin_ctz(mask)};
      DrawVertex_t* v = writer.Next();
      if (!v) return;
      D3DXVECTOR3 x, y, vx, vy;
      AxisVectors(effect->m_iAxisType, p.Rotation(), k * p.Size(), k * p.SizeY(), yaw, &x, &y);
      D3DXVec3TransformNormal(&vx, &x, &axes);
      D3DXVec3TransformNormal(&vy, &y, &axes);
      // The centre goes through the full matrix, scale and translation included; only the two axes
      // use the cleaned one.
      PutQuad(v, ToView(p, m), vx, vy, ParticlePackColor(p), cells.Of(p));
    }
  }
}
