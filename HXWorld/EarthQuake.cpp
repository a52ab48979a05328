// EarthQuake.cpp -- the ground wave: its state over time, its profile and the lifted meshes.
#include "HXWorld/EarthQuake.h"

#include <algorithm>
#include <cmath>

#include "HXRender/FXMaterial.h"
#include "input/GamePipes.h"
#include "scene/Mesh.h"
#include "scene/MeshInstance.h"
#include "scene/ModuleScene.h"
#include "scene/SceneFrame.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneTile.h"

// One global record drives the lift of both the meshes and the ground shader. Starting fills it,
// the per-frame update derives amplitude and phase from elapsed time, and the other functions read
// them. No update may fall between adding and removing the mesh offsets, because removal computes
// the offset again instead of storing what was added.
EarthQuake_t g_EarthQuake = {};

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kPiSquared = 9.869605f;

float Now() { return static_cast<float>(GamePipeGetTime()); }

// The smallest and largest squared ground distance from the centre to the box.
void GroundDistances(const BoundingBox_t& box, const D3DXVECTOR4& c, float* dmin, float* dmax) {
  // Outside the box one difference is positive and gives the gap; inside, 0 wins. For a box from x
  // 2 to 5, a centre at 0 gives near 2 and far 5.
  const float nx = std::max({box.min.x - c.x, 0.0f, c.x - box.max.x});
  const float nz = std::max({box.min.z - c.z, 0.0f, c.z - box.max.z});
  const float fx = std::max(std::fabs(box.min.x - c.x), std::fabs(box.max.x - c.x));
  const float fz = std::max(std::fabs(box.min.z - c.z), std::fabs(box.max.z - c.z));
  *dmin = nx * nx + nz * nz;
  *dmax = fx * fx + fz * fz;
}

}  // namespace

void EarthQuakeStart(const D3DXVECTOR4& centre, float amplitude, float k, float speed, float rate) {
  EarthQuake_t& q = g_EarthQuake;
  q.m_vCentre = centre;
  q.m_fK = k;
  q.m_fAmplitude = q.m_fAmplitude0 = amplitude;
  q.m_fSpeed = speed;
  q.m_fRate = rate;
  q.m_fPhase = 0.0f;
  q.m_fStartTime = Now();
  q.m_bActive = true;
}

void EarthQuakeUpdate() {
  EarthQuake_t& q = g_EarthQuake;
  if (!q.m_bActive) return;
  const float t = Now() - q.m_fStartTime;
  // Taken from the total elapsed time, so frame lengths add no drift. With amplitude 2 and rate
  // -0.5 the quake is still active at 4 seconds, where the amplitude is 0, and ends on the first
  // update after that.
  q.m_fAmplitude = q.m_fRate * t + q.m_fAmplitude0;
  q.m_fPhase = q.m_fSpeed * t;
  if (q.m_fAmplitude < 0.0f) q.m_bActive = false;
}

float EarthQuakeBump(float x) {
  // At the clamp the sum is almost 0 (1.976 - 4.935 + 4.059 - 1.335 + 0.235), so the lift fades
  // out at the ring's edge without a step.
  const float q = std::min(x * x, kPiSquared);
  return 1.976f - q / 2.0f + q * q / 24.0f - q * q * q / 720.0f + q * q * q * q / 40320.0f;
}

float EarthQuakeOffsetAt(const D3DXVECTOR4& p) {
  const EarthQuake_t& q = g_EarthQuake;
  const float dx = p.x - q.m_vCentre.x;
  const float dz = p.z - q.m_vCentre.z;
  const float r = std::sqrt(2.0f * dx * dx + 2.0f * dz * dz);
  return EarthQuakeBump(q.m_fK * r - q.m_fPhase) * q.m_fAmplitude;
}

bool EarthQuakeTouchesBox(const BoundingBox_t& box) {
  const EarthQuake_t& q = g_EarthQuake;
  // Without a positive wave number the offset is the same everywhere: every box is touched.
  if (!(q.m_fK > 0.0f)) return true;
  // The factor 2 matches the one under the root in EarthQuakeOffsetAt, so squared distances
  // compare directly. With k 1 and phase 5 the ring spans squares from about 1.73 to 33.1.
  const float k2 = 2.0f * q.m_fK * q.m_fK;
  const float behind = std::max(0.0f, q.m_fPhase - kPi);
  const float inner = behind * behind / k2;
  const float outer = (q.m_fPhase + kPi) * (q.m_fPhase + kPi) / k2;
  float dmin, dmax;
  GroundDistances(box, q.m_vCentre, &dmin, &dmax);
  return dmin <= outer && inner <= dmax;
}

void EarthQuakeApply(SceneCameraInfo_t* camera, bool apply) {
  if (!g_EarthQuake.m_bActive || !camera) return;
  const uint32_t mark = apply ? kEarthQuakeAppliedFlag : 0;
  const uint32_t classes = SceneMeshClassMaskGet();
  for (int t = 0; t < camera->m_iVisibleTileCount; ++t) {
    SceneTile_c* tile = camera->m_apVisibleTiles[t];
    if (!tile || !tile->m_bBoundsValid || !EarthQuakeTouchesBox(tile->m_Bounds)) continue;
    for (int c = 0; c < 32; ++c) {
      if (!(classes & (1u << c))) continue;
      for (SceneTileEntry_t* e = tile->FirstEntry(c); e; e = SceneTile_c::NextEntry(e)) {
        SceneObject_c* object = e->m_pObject;
        if ((object->m_uFlags & kEarthQuakeAppliedFlag) == mark) continue;
        auto* meshObject = dynamic_cast<SceneStaticMesh_c*>(object);
        MeshInstance_c* instance = meshObject ? meshObject->GetInstance() : nullptr;
        Mesh_c* mesh = instance ? instance->GetMesh() : nullptr;
        D3DXMATRIX* world = instance ? instance->GetBoneMatrix(0) : nullptr;
        if (!mesh || !world || !(mesh->m_iFlags & kEarthQuakeMeshFlag)) continue;
        const BoundingBox_t& box = instance->GetBounds();
        const D3DXVECTOR4 centre = (box.min + box.max) * 0.5f;
        // Depends on x and z alone, so the lift in y does not change the value subtracted later.
        const float offset = EarthQuakeOffsetAt(centre);
        world->_42 += apply ? offset : -offset;
        object->m_uFlags = (object->m_uFlags & ~kEarthQuakeAppliedFlag) | mark;
      }
    }
  }
}

void EarthQuakeSetShaderConstants(FXMaterial_c* material, const D3DXVECTOR4& scale,
                                  const D3DXVECTOR4& offset) {
  const EarthQuake_t& q = g_EarthQuake;
  if (!q.m_bActive || !material) return;
  const float a = q.m_fAmplitude;
  const float geo1[4] = {0.0f, 1.0f, 1.976f * a, 0.0625f};
  // The powers of EarthQuakeBump times the amplitude; a changed series there must change here too,
  // or meshes and ground part.
  const float geo2[4] = {-a / 2.0f, a / 24.0f, -a / 720.0f, a / 40320.0f};
  const float geo3[4] = {(q.m_vCentre.x - offset.x) * scale.x, (q.m_vCentre.z - offset.z) * scale.z, q.m_fK,
                         -q.m_fPhase};
  material->SetVector("vGeo1", geo1);
  material->SetVector("vGeo2", geo2);
  material->SetVector("vGeo3", geo3);
}
