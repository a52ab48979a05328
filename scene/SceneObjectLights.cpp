// SceneObjectLights.cpp -- the light ranking and the lights of mesh objects.
#include "scene/SceneObjectLights.h"

#include <cmath>

#include "HXRender/rmeshdraw.h"
#include "collision/BoundingVolumes.h"
#include "scene/MeshInstance.h"
#include "scene/SceneFrame.h"
#include "scene/SceneInstancedMesh.h"
#include "scene/SceneLight.h"
#include "scene/SceneLightWorld.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneSpotlitObject.h"
#include "scene/SceneVisibleSet.h"

namespace {

// Chooses the lights of one mesh object at a time. An apply function finds the instance, its
// bounds and a ranking position; the object's light links are filtered and inserted into one
// shared table sorted by descending score, and the leading entries go to the instance as light
// records. The table is cleared for each object, so a ranking must be used before the next begins.
constexpr float kPreferredBonus = 1000.0f;

LightRankEntry_t g_aRanking[kLightRankingSize];
int g_iRankCount = 0;

// Ranks the lights that reach the object and whose box (when they have one) meets the box.
void RankObjectLights(SceneSpotlitObject_c* object, const BoundingBox_t& bounds,
                      const D3DXVECTOR4& position) {
  LightRankingClear();
  for (QLink_T<2>* link = object->m_pLightLinks; link; link = link->m_pNext) {
    SceneLight_c* light = SceneLightLinkFromObjectList(link)->m_pLight;
    if (!light || (light->m_uFlags & SCENE_OBJECT_HIDDEN)) continue;
    // A light without a box cannot be ruled out here and is ranked.
    if (light->m_pBox && !BoxesOverlap(*light->m_pBox, bounds)) continue;
    LightRankingAdd(light, false, position);
  }
}

// The first eight ranked lights to the instance, their records following their spheres.
void HandOver(MeshInstance_c* instance) {
  const RenderMeshLight_t* records[kObjectLightCount];
  // Of 12 ranked lights 8 are handed over; with 3, only records[0] to records[2] are set, and with
  // none SetLights still runs with a count of 0.
  const int count = g_iRankCount < kObjectLightCount ? g_iRankCount : kObjectLightCount;
  for (int i = 0; i < count; ++i) records[i] = &g_aRanking[i].m_pLight->UpdateRecord();
  instance->SetLights(count, records);
}

}  // namespace

void LightRankingClear() {
  g_iRankCount = 0;
  for (LightRankEntry_t& entry : g_aRanking) entry = LightRankEntry_t{0.0f, nullptr};
}

void LightRankingAdd(SceneLight_c* light, bool preferred, const D3DXVECTOR4& position) {
  const D3DXVECTOR4& at = light->m_Sphere.centre;
  const float dx = at.x - position.x, dy = at.y - position.y, dz = at.z - position.z;
  float score = -std::sqrt(dx * dx + dy * dy + dz * dz) * ColourLuminance(light->m_Record.m_uColor);
  if (preferred && light->m_uVisitStamp == SceneGetUpdateStamp()) {
    // Bonuses add up: -300 becomes 1700 when both modes are 2. A 1 ends the call even after a
    // bonus, leaving the table unchanged.
    for (int32_t mode : light->m_aiRankModes) {
      if (mode == 1) return;
      if (mode == 2) score += kPreferredBonus;
    }
  }
  int place = 0;
  while (place < g_iRankCount && g_aRanking[place].m_fScore > score) ++place;
  // One entry per light (an object meets a light once for every tile they share): a light that
  // stands as well or better stays; one that stands worse moves up.
  for (int i = 0; i < g_iRankCount; ++i) {
    if (g_aRanking[i].m_pLight != light) continue;
    if (g_aRanking[i].m_fScore >= score) return;
    // The dropped entry scored below the new score, so it stands at place or later, and place
    // stays valid once the gap closes.
    for (int j = i; j + 1 < g_iRankCount; ++j) g_aRanking[j] = g_aRanking[j + 1];
    --g_iRankCount;
    break;
  }
  if (place >= kLightRankingSize) return;
  const int last = g_iRankCount < kLightRankingSize ? g_iRankCount : kLightRankingSize - 1;
  // In a full table last is 11: for place 3, entries 10 down to 3 move up one and the old twelfth
  // is overwritten. With 5 entries, last is 5 and nothing is lost.
  for (int i = last; i > place; --i) g_aRanking[i] = g_aRanking[i - 1];
  g_aRanking[place] = LightRankEntry_t{score, light};
  if (g_iRankCount < kLightRankingSize) ++g_iRankCount;
}

const LightRankEntry_t* LightRankingGet(int* count) {
  *count = g_iRankCount;
  // This is the shared table itself, so the next clear or add changes what the caller sees.
  return g_aRanking;
}

void SceneObjectApplyLights(SceneObject_c* object) {
  auto* mesh = dynamic_cast<SceneStaticMesh_c*>(object);
  MeshInstance_c* instance = mesh ? mesh->GetInstance() : nullptr;
  if (!instance) return;
  D3DXVECTOR4 position;
  mesh->GetLightPosition(&position);
  RankObjectLights(mesh, instance->GetBounds(), position);
  HandOver(instance);
}

void SceneBoxObjectApplyLights(SceneObject_c* object) {
  auto* copies = dynamic_cast<SceneInstancedMesh_c*>(object);
  MeshInstance_c* instance = copies ? copies->GetInstance() : nullptr;
  const BoundingBox_t* box = copies ? copies->m_pBox : nullptr;
  // The box supplies both the overlap test and the ranking centre, so without one the instance
  // keeps the lights it had.
  if (!instance || !box) return;
  const D3DXVECTOR4 centre((box->min.x + box->max.x) * 0.5f, (box->min.y + box->max.y) * 0.5f,
                           (box->min.z + box->max.z) * 0.5f, 1.0f);
  RankObjectLights(copies, *box, centre);
  HandOver(instance);
}
