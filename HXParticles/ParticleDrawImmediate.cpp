// ParticleDrawImmediate.cpp -- the drawers that go through immediate-mode drawing: jittered point
// sprites and lightning strips through consecutive particles.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "HXParticles/ParticleDraw_local.h"
#include "HXParticles/Particles_local.h"
#include "HXRender/rmode_states.h"
#include "core/RandomLcg.h"

namespace {
// Multiplies the position as a row vector, so the translation comes from the matrix's fourth row.
// No division by w follows, since a view matrix leaves w at 1.
inline D3DXVECTOR3 ToView(const ParticleDrawn_t& particle, const D3DXMATRIX& m) {
  const float p[3] = {particle.Position(0), particle.Position(1), particle.Position(2)};
  return {p[0] * m._11 + p[1] * m._21 + p[2] * m._31 + m._41,
          p[0] * m._12 + p[1] * m._22 + p[2] * m._32 + m._42,
          p[0] * m._13 + p[1] * m._23 + p[2] * m._33 + m._43};
}

// Lightning step flags.
constexpr int kStepSkip = 0x1;
// Without this flag, every change of emitter ends the strips. With it, they run on from one
// emitter to the next.
constexpr int kStepOneStrip = 0x2;

// A strip under construction, its vertices stored in left and right pairs. `m_Last` is the latest
// accepted point and counts only while `m_bHasLast` is set; `m_fLength` is the distance covered so
// far and drives the texture coordinate.
struct Strip_t {
  DrawVertex_t m_aVertices[kParticleStripVertices];
  int m_iCount;
  float m_fLength;
  D3DXVECTOR3 m_Last;
  bool m_bHasLast;
};
// Static storage that outlives a call, so ParticleDrawLightning has to restart the strips it uses
// before adding points.
Strip_t g_aStrips[kParticleMaxStrips];

void Restart(Strip_t& strip) {
  strip.m_iCount = 0;
  strip.m_fLength = 0.0f;
  strip.m_bHasLast = false;
}

// Draws what the strip holds; a strip that goes on keeps its last pair as the start of the next.
void DrawStrip(Strip_t& strip, bool goesOn) {
  // Two vertices make no triangle. A lone pair kept from the previous batch has already been drawn
  // as that batch's end.
  if (strip.m_iCount > 2) DrawBuffer(D3DPT_TRIANGLESTRIP, strip.m_aVertices, strip.m_iCount);
  if (!goesOn || strip.m_iCount < 2) {
    const bool hasLast = strip.m_bHasLast;
    Restart(strip);
    // A strip that goes on but has no pair yet keeps its first point, so the next point can still
    // form a segment with it.
    strip.m_bHasLast = goesOn && hasLast;
    return;
  }
  // `m_fLength` and `m_Last` stay as they are, so the texture runs on without a jump. With a count
  // of 2, source and target are the same, which memmove allows.
  std::memmove(strip.m_aVertices, strip.m_aVertices + strip.m_iCount - 2, 2 * sizeof(DrawVertex_t));
  strip.m_iCount = 2;
}

// The first point is only remembered; each later one adds a pair across the segment that leads to
// it. Three points thus give two pairs, which form one quad.
void AddPoint(Strip_t& strip, const D3DXVECTOR3& p, const Effect_t* effect, uint32_t color) {
  if (!strip.m_bHasLast) {
    strip.m_Last = p;
    strip.m_bHasLast = true;
    return;
  }
  // The length is taken in the view plane alone, so the strip is widened across the screen and
  // depth is merely carried along.
  const float dx = p.x - strip.m_Last.x, dy = p.y - strip.m_Last.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // Written as a negated test so that NaN is rejected along with zero, ahead of the division
  // below. The rejected point does not replace `m_Last`.
  if (!(length > 0.0f) || !std::isfinite(length)) return;
  if (strip.m_iCount + 2 > kParticleStripVertices) DrawStrip(strip, true);
  strip.m_fLength += length;
  // Scales the perpendicular to half the width. With width 2 and a step of (3, 4), the length is
  // 5, k is 0.2 and the offset (-0.8, 0.6), one unit to each side.
  const float k = effect->m_fLightningWidth / (2.0f * length);
  const float nx = -dy * k, ny = dx * k;
  const float v = effect->m_fLightningScale * strip.m_fLength;
  DrawVertex_t* out = strip.m_aVertices + strip.m_iCount;
  out[0] = {p.x + nx, p.y + ny, p.z, color, 0.0f, v};
  out[1] = {p.x - nx, p.y - ny, p.z, color, 1.0f, v};
  strip.m_iCount += 2;
  strip.m_Last = p;
}
}  // namespace

void ParticleDrawPointSprites(Effect_t* effect) {
  // Boost is the number of points drawn for each particle; below 1 nothing is drawn and no state
  // is touched.
  const int boost = std::min(effect->m_iBoost, kParticleMaxBoost);
  if (boost < 1) return;
  DrawSetTextureAddress(D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP);
  RenderSetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
  RenderSetRenderState(D3DRS_POINTSCALEENABLE, FALSE);
  DrawPointSprite();
  const bool fog = ParticleEffectFogged(effect), lit = ParticleEffectLit(effect);
  const bool unitSize = (effect->m_uLayer & PARTICLE_LAYER_NO_EMISSION) != 0;
  const float jitter = effect->m_fJitter;
  const Emitter_t* system = nullptr;
  DrawPointVertex_t* batch = nullptr;
  int count = 0, room = 0, left = 0, drawnParticles = 0;
  // Only the vertices really written are taken off `left`, not the whole room that was locked.
  auto flush = [&] {
    if (batch) DrawPointSpriteDraw(batch, count);
    batch = nullptr;
    left -= count;
    count = room = 0;
  };
  // Must follow a flush, because it replaces the batch pointer. With nothing left, the batch stays
  // null and the blocks are passed over until the emitter changes.
  auto open = [&] {
    room = std::min(left, DRAW_MAX_VERTICES);
    batch = room > 0 ? DrawPointSpriteLock(room) : nullptr;
  };
  for (const ParticleBlock_t* block = effect->m_pBlocks; block; block = block->m_pNextInEffect) {
    if (!ParticleBlockDrawable(block)) continue;
    if (block->m_pSystem != system) {
      // The view matrix and shader constants belong to one emitter, so the points collected so far
      // must be drawn before these change.
      flush();
      system = block->m_pSystem;
      g_ParticleDraw.m_ShaderView = ParticleBlockViewMatrix(block);
      DrawSetTransform(D3DTS_VIEW, &g_ParticleDraw.m_ShaderView);
      ParticleSetShaderConstants(system->m_fScale / static_cast<float>(kParticleSizeOne), true, fog, lit,
                                 unitSize);
      left = system->m_aiEffectCounts[effect->m_iIndex & (kParticleEffectLists - 1)] * boost;
      open();
    }
    if (!batch) continue;
    const float scale = system->m_fScale;
    const ParticleFields_t& fields = ParticleFieldsOfBlock(block);
    // Clearing the lowest set bit each time visits only the live slots: a mask of binary 1010
    // gives slots 1 and 3.
    for (uint32_t mask = block->m_uMask; mask; mask &= mask - 1) {
      const ParticleDrawn_t p{fields, __builtin_ctz(mask)};
      // A particle goes in with all its copies or not at all, which keeps the writes inside the
      // locked room.
      if (count + boost > room) break;
      // The same jitter every frame: the seed is the particle's place in the pool.
      ParticleRandomSeed(static_cast<uint32_t>(block->m_uFirst + p.m_iSlot));
      const uint32_t color = ParticlePackColor(p);
      for (int b = 0; b < boost; ++b) {
        DrawPointVertex_t& v = batch[count++];
        v.x = p.Position(0) * scale + ParticleRandomRange(-jitter, jitter);
        v.y = p.Position(1) * scale + ParticleRandomRange(-jitter, jitter);
        v.z = p.Position(2) * scale + ParticleRandomRange(-jitter, jitter);
        // Declaration 13 reads two 16-bit sizes where the float size of the fixed format lies.
        const int16_t sizes[2] = {p.Size(), 0};
        std::memcpy(&v.size, sizes, sizeof(sizes));
        v.color = color;
      }
      drawnParticles++;
    }
    // Starts a new batch when a completely full block might no longer fit.
    if (count + kParticleBlockSize * boost > DRAW_MAX_VERTICES - 1) {
      flush();
      open();
    }
  }
  flush();
  ParticleGetManager().m_iDrawnParticles += drawnParticles;
  RenderSetRenderState(D3DRS_POINTSPRITEENABLE, FALSE);
}

void ParticleDrawLightning(Effect_t* effect) {
  const int strips = std::min(effect->m_iLightningSegments, kParticleMaxStrips);
  if (strips < 1) return;
  DrawSetTextureAddress(D3DTADDRESS_WRAP, D3DTADDRESS_WRAP, D3DTADDRESS_WRAP);
  // AddPoint receives points already in view space, so the shader must not apply the view matrix
  // again.
  D3DXMatrixIdentity(&g_ParticleDraw.m_ShaderView);
  ParticleSetShaderConstants(0.0f, false, ParticleEffectFogged(effect), ParticleEffectLit(effect), false);
  for (int i = 0; i < strips; ++i) Restart(g_aStrips[i]);
  const int step = effect->m_iLightningStep;
  const Emitter_t* system = nullptr;
  bool started = false;
  int next = 0, skip = 0;
  for (const ParticleBlock_t* block = effect->m_pBlocks; block; block = block->m_pNextInEffect) {
    if (!ParticleBlockDrawable(block)) continue;
    if (block->m_pSystem != system) {
      system = block->m_pSystem;
      // With the one-strip flag, this runs for the first emitter only.
      if (!(step & kStepOneStrip) || !started) {
        for (int i = 0; i < strips; ++i) DrawStrip(g_aStrips[i], false);
        started = true;
        next = 0;
      }
    }
    const D3DXMATRIX& m = ParticleBlockViewMatrix(block);
    const ParticleFields_t& fields = ParticleFieldsOfBlock(block);
    for (int slot = kParticleBlockSize - 1; slot >= 0; --slot) {
      if (!(block->m_uMask & (1u << slot))) continue;
      const ParticleDrawn_t p{fields, slot};
      if (skip > 0) {
        --skip;
        continue;
      }
      // A particle left out here does not cut the strip; its neighbours are joined directly.
      if (p.Age() < 0 || p.Size() < 0 || p.SizeY() < 0) continue;
      AddPoint(g_aStrips[next], ToView(p, m), effect, ParticlePackColor(p));
      // Deals the points out in turn: with three strips, the first gets points 0, 3 and 6.
      next = (next + 1) % strips;
      if (step & kStepSkip) {
        const int low = effect->m_iLightningMinStep, high = effect->m_iLightningMaxStep;
        // The count carries over into the next block. Equal limits of 2 need no random number: one
        // particle is used and the next two are skipped.
        skip = std::max(0, low == high ? low : RandomCrtRange(low, high));
      }
    }
    // Makes room between blocks. A point adds two vertices, so a block can still fill a strip, and
    // AddPoint then draws it partway.
    for (int i = 0; i < strips; ++i)
      if (g_aStrips[i].m_iCount + kParticleBlockSize > kParticleStripVertices - 1)
        DrawStrip(g_aStrips[i], true);
  }
  for (int i = 0; i < strips; ++i) DrawStrip(g_aStrips[i], false);
}
