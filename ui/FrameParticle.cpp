// FrameParticle.cpp -- the particle widget: its system and effect, the layout that fits the
// effect's box into the rectangle, and stepping at most 30 times a second while its frame shows.
#include <cmath>
#include <cstdio>

#include "HXParticles/ModuleParticles.h"
#include "HXParticles/ParticleRender.h"
#include "HXParticles/Particles.h"
#include "input/ScreenPick.h"
#include "ui/FrameEngine.h"
#include "ui/FrameWidgets.h"

namespace {
constexpr double kStepsPerSecond = 30.0;

// |a / b|, or |a| when b is 0: a zero extent leaves its factor out of the layout.
float FitFactor(float a, float b) { return std::fabs(b != 0.0f ? a / b : a); }
}  // namespace

FrameParticle_c::FrameParticle_c() {
  m_uDrawKind = 15;
  m_pSystem = ParticleSystemCreate();
  ParticleSystemSetDrawMask(m_pSystem, 1);
}

FrameParticle_c::~FrameParticle_c() { ParticleSystemFree(m_pSystem, true); }

bool FrameParticle_c::SetEffect(const char* name) {
  std::snprintf(m_szEffect, sizeof(m_szEffect), "%s", name ? name : "");
  ParticleSystemClear(m_pSystem, true);
  m_pEffect = ParticleSystemLoad(m_pSystem, m_szEffect);
  if (!m_pEffect) return false;
  ParticleSystemSetActive(m_pSystem, false);
  ApplyProperties();
  return true;
}

void FrameParticle_c::SetRunning(bool running) {
  ParticleSystemSetActive(m_pSystem, running);
  m_pSystem->m_uFlags |= PSYS_NEVER_CULLED;
  if (!running) ParticleSystemClear(m_pSystem, true);
}

void FrameParticle_c::SetFlag(uint32_t bits, bool on) {
  if (bits & FRAME_HIDDEN) SetRunning(!on);
  FrameObject_c::SetFlag(bits, on);
}

void FrameParticle_c::ApplyTransform(const D3DXMATRIX& m) {
  BoundingBox_t effectBox(D3DXVECTOR4(m_pEffect->m_afBoundsMin), D3DXVECTOR4(m_pEffect->m_afBoundsMax));
  effectBox.min.w = effectBox.max.w = 1.0f;
  BoxTransform(&m_Box, &effectBox, &m);
  ParticleSystemSetTransform(m_pSystem, m);
}

void FrameParticle_c::ApplyProperties() {
  FrameObject_c::ApplyProperties();
  if (!m_pEffect || !m_pSystem->m_pEffect) return;
  const float d = m_fDepth;
  D3DXMATRIX m, factor;
  D3DXMatrixIdentity(&m);
  ApplyTransform(m);

  const float* lo = m_pEffect->m_afBoundsMin;
  const float* hi = m_pEffect->m_afBoundsMax;
  D3DXMatrixTranslation(&m, -(lo[0] + hi[0]) * 0.5f, -(lo[1] + hi[1]) * 0.5f, -(lo[2] + hi[2]) * 0.5f);
  m = m * *D3DXMatrixRotationX(&factor, m_Rotation.x);
  m = m * *D3DXMatrixRotationY(&factor, m_Rotation.y);
  m = m * *D3DXMatrixRotationZ(&factor, m_Rotation.z);
  ApplyTransform(m);

  FrameRect_t r = FramesProjectBox(m_Box.min, m_Box.max);
  const float sx = FitFactor(d * m_fW, std::fabs(r.x1 - r.x0)) * m_Scale.x;
  const float sy = FitFactor(d * m_fH, std::fabs(r.y1 - r.y0)) * m_Scale.y;
  m = m * *D3DXMatrixScaling(&factor, sx, sy, m_Scale.z);
  ApplyTransform(m);

  r = FramesProjectBox(m_Box.min, m_Box.max);
  const float bx = r.x0 + std::fabs(r.x1 - r.x0) * 0.5f, by = r.y0 + std::fabs(r.y1 - r.y0) * 0.5f;
  const float cx = m_fX0 + m_fW * 0.5f, cy = m_fY0 + m_fH * 0.5f;
  D3DXVECTOR4 u =
      FramesUnprojectPoint(D3DXVECTOR4(d * (cx - bx - 1.5f) + 0.5f, d * (by - cy - 0.5f) + 0.5f, 0.0f, 1.0f));
  m = m * *D3DXMatrixTranslation(&factor, u.x, -u.y, d);
  ApplyTransform(m);
}

void FrameParticle_c::BeginDraw() {
  ParticleRenderBegin();
  ParticleSetViewMatrix(nullptr);
  ParticleSetProjMatrix(&g_FrameParticleProjection);
  ParticleSetFog(nullptr);
  ParticleSetRenderPass(1);
}

void FrameParticle_c::EndDraw() { ParticleRenderEnd(); }

void FrameParticle_c::Update(double dt) {
  FrameObject_c::Update(dt);
  if (!m_pEffect) return;
  m_dStepAccumulator += dt;
  if (m_dStepAccumulator > 1.0 / kStepsPerSecond) {
    m_dStepAccumulator -= (1.0 / kStepsPerSecond) * std::floor(m_dStepAccumulator * kStepsPerSecond);
    // The widget runs even while the world's particles are held back (the input block): both
    // the update switch and the step permission that a single system's update asks for.
    ParticleManager_t& manager = ParticleGetManager();
    const bool enabled = ParticleUpdateEnabled();
    const uint8_t permission = manager.m_bStepPermission;
    ParticleEnableUpdate(true);
    manager.m_bStepPermission = 1;
    ParticleSystemUpdate(dt, m_pSystem);
    manager.m_bStepPermission = permission;
    ParticleEnableUpdate(enabled);
  }
  ParticleSystemRender(m_pSystem, 0xFFFFFFFFu);
}
