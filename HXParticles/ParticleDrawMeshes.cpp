// ParticleDrawMeshes.cpp -- mesh particles: the effect's mesh drawn once per particle, sized,
// turned by the effect's rotation and oriented by the axis type.
#include <algorithm>
#include <cmath>

#include "HXParticles/ParticleDraw_local.h"
#include "HXParticles/Particles_local.h"
#include "HXRender/FXGlobals.h"
#include "HXRender/rmeshdraw.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rshaders.h"
#include "scene/Animation.h"
#include "scene/Mesh.h"
#include "scene/MeshInstance.h"

namespace {
// The most copies collected before an instanced mesh is drawn; each takes one bone matrix.
constexpr int kInstancedBatch = 12;
constexpr float kQuarterTurn = 1.5707964f;

// The particle's rotation in radians, as the angle of its sine and cosine.
float Radians(uint16_t rotation) {
  // A full turn is 65536 units, so 16384 is a quarter turn. The arc tangent then brings the angle
  // into the range from -pi to pi: 49152 becomes -pi/2, not 3pi/2.
  const float a = static_cast<float>(rotation) * (6.2831855f / 65536.0f);
  return std::atan2(std::sin(a), std::cos(a));
}

// Builds only a rotation; the caller adds the position. `position` matters for type 3 alone, and
// `yaw` for types 3 and 4.
D3DXMATRIX Orientation(int axisType, float r, const float* position, const D3DXMATRIX& view, float yaw) {
  D3DXMATRIX out, a, b;
  switch (axisType) {
    case 0:
      return *D3DXMatrixRotationY(&out, r + kQuarterTurn);
    case 1:
      return *D3DXMatrixRotationX(&out, r + kQuarterTurn);
    case 2:
      return *D3DXMatrixRotationZ(&out, r);
    case 3: {
      // The third column of the view matrix is the viewing direction in world space, so the
      // particle's own rotation turns about the line of sight.
      const D3DXVECTOR3 axis(-view._13, -view._23, -view._33);
      D3DXMatrixRotationAxis(&a, &axis, r);
      D3DXMatrixRotationY(&b, std::atan2(view._41 - position[0], view._43 - position[2]) - yaw);
      return *D3DXMatrixMultiply(&out, &a, &b);
    }
    case 4: {
      const D3DXVECTOR3 axis(view._13, view._23, view._33);
      D3DXMatrixRotationAxis(&a, &axis, r);
      const D3DXVECTOR3 up(view._12, view._22, view._32);
      const float length = D3DXVec3Length(&up);
      // Rounding can push the quotient slightly past 1, where acos would return NaN. A zero vector
      // counts as upright and gives no pitch.
      const float cosine = length > 0.0f ? std::clamp(up.y / length, -1.0f, 1.0f) : 1.0f;
      // (0, 0, -1) turned about y by -yaw.
      D3DXMATRIX turn;
      D3DXMatrixRotationY(&turn, -yaw);
      const D3DXVECTOR3 back(0.0f, 0.0f, -1.0f);
      D3DXVECTOR3 facing;
      D3DXVec3TransformNormal(&facing, &back, &turn);
      // The arc cosine yields no sign, so the side to which the up vector leans decides the
      // direction of the pitch.
      const float s = D3DXVec3Dot(&facing, &up) > 0.0f ? -1.0f : 1.0f;
      D3DXMatrixRotationYawPitchRoll(&b, -yaw, s * std::acos(cosine), 0.0f);
      return *D3DXMatrixMultiply(&out, &a, &b);
    }
    default:
      // No orientation is defined past 4: the mesh keeps the effect's rotation alone.
      return *D3DXMatrixIdentity(&out);
  }
}

uint8_t ColourByte(float v) {
  v = std::clamp(v, 0.0f, 1.0f) * 255.0f;
  // Rounds to the nearest step: 0.5 becomes 127.5 and then 128. NaN passes through the clamp,
  // fails the comparison and ends as 0.
  return static_cast<uint8_t>(v >= 0.0f ? v + 0.5f : 0.0f);
}

// Uses one mesh instance for all particles of the block, rewriting its transform and colour as it
// goes. Plain meshes are drawn at once, instanced ones in batches.
void DrawMeshes(const Effect_t* effect, const ParticleBlock_t* block, float yaw) {
  MeshInstance_c* mesh = effect->m_pMesh;
  const Emitter_t* system = block->m_pSystem;
  const D3DXMATRIX& view = g_ParticleDraw.m_View;
  const float k = ParticleSizeFactor(effect, system);
  // The effect's texture goes to stage 0 the way the materials bind theirs; a mesh whose
  // materials carry textures of their own still draws with those.
  FXBindTexture(0, effect->m_pTexture, FX_ADDRESS_WRAP, true);
  D3DXMATRIX rotation;
  D3DXMatrixRotationYawPitchRoll(&rotation, effect->m_afRotation[0], effect->m_afRotation[1],
                                 effect->m_afRotation[2]);
  const ParticleFields_t& fields = ParticleFieldsOfBlock(block);
  int batched = 0;
  auto drawBatch = [&] {
    if (batched == 0) return;
    // Sets one bit for each collected copy: three copies give 0x7, a full batch of twelve 0xFFF.
    mesh->m_uCopyMask = (1u << batched) - 1u;
    MeshDrawInstanceNow(mesh, false);
    batched = 0;
  };
  for (uint32_t mask = block->m_uMask; mask; mask &= mask - 1) {
    const int slot = __builtin_ctz(mask);
    const ParticleDrawn_t p{fields, slot};
    D3DXMATRIX scale, matrix, step;
    const float position[3] = {p.Position(0), p.Position(1), p.Position(2)};
    D3DXMatrixScaling(&scale, k * p.Size(), k * p.SizeY(), k * p.Size());
    // With row vectors the left factor acts first: the mesh is sized along its own axes, then
    // turned by the effect's rotation, and oriented last.
    D3DXMatrixMultiply(&matrix, &scale, &rotation);
    const D3DXMATRIX orientation =
        Orientation(effect->m_iAxisType, Radians(p.Rotation()), position, view, yaw);
    D3DXMatrixMultiply(&step, &matrix, &orientation);
    D3DXVECTOR3 at(p.Position(0), p.Position(1), p.Position(2));
    // Without the world flag, positions are relative to the emitter and need its matrix. Only the
    // position goes through it; the orientation does not turn with the emitter.
    if (!(effect->m_uLayer & PARTICLE_LAYER_WORLD)) {
      const D3DXVECTOR3 local = at;
      D3DXVec3TransformCoord(&at, &local, &system->m_World);
    }
    // The product so far holds no translation, so adding here simply places the mesh.
    step._41 += at.x, step._42 += at.y, step._43 += at.z;
    // Replaces red, green and blue but keeps the top byte, as the alpha is set separately.
    mesh->m_uColor = (mesh->m_uColor & 0xFF000000u) | static_cast<uint32_t>(ColourByte(p.Color(0))) << 16 |
                     static_cast<uint32_t>(ColourByte(p.Color(1))) << 8 | ColourByte(p.Color(2));
    mesh->SetAlpha(p.Color(3));
    if (mesh->m_bInstanced) {
      mesh->SetBoneMatrix(batched++, step);
      if (batched == kInstancedBatch) drawBatch();
      continue;
    }
    mesh->SetTransform(&step);
    // The array is optional, and so is each entry. The palette must be updated just before the
    // draw, because the next particle reuses the same instance.
    Animation_c* animation = block->m_ppAnimations ? block->m_ppAnimations[slot] : nullptr;
    if (animation) mesh->UpdatePalette(animation);
    MeshDrawInstanceNow(mesh, false);
  }
  // Draws the last, partly filled batch; for a plain mesh the count is 0 and nothing happens.
  drawBatch();
}
}  // namespace

void ParticleDrawMeshEffect(Effect_t* effect) {
  if (!effect->m_pMesh) return;
  ParticleSetQuadStages(effect, D3DTADDRESS_WRAP);
  FXSetViewMatrix(g_ParticleDraw.m_View);
  FXSetProjectionMatrix(g_ParticleDraw.m_Proj);
  D3DXMATRIX viewProj;
  FXSetViewProjMatrix(*D3DXMatrixMultiply(&viewProj, &g_ParticleDraw.m_View, &g_ParticleDraw.m_Proj));
  if (g_ParticleDraw.m_pfnLight) {
    // The material light reads four components of each.
    float direction[4] = {}, ambient[4] = {}, diffuse[4] = {};
    g_ParticleDraw.m_pfnLight(direction, ambient, diffuse);
    // Takes diffuse before ambient, the reverse of the order in which the callback fills them.
    FXSetLight(direction, diffuse, ambient, 1.0f);
  }
  float yaw = 0.0f, pitch, roll;
  // Found once for all blocks, since the view stays the same; pitch and roll are not used.
  MatrixToYawPitchRoll(g_ParticleDraw.m_View, &yaw, &pitch, &roll);
  for (const ParticleBlock_t* block = effect->m_pBlocks; block; block = block->m_pNextInEffect) {
    if (!ParticleBlockDrawable(block)) continue;
    DrawMeshes(effect, block, yaw);
    // The blend and alpha test states are set again after each block, so the next one does not
    // depend on what the mesh drawing left behind.
    RenderSetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    DrawSetAlphaFunc(D3DCMP_GREATER);
    DrawSetAlphaRef(0.01f);
  }
  RenderSetRenderState(D3DRS_FOGENABLE, FALSE);
  RenderResetPixelShader();
  ParticleSetPassStates();
}
