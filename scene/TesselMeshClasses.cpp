// TesselMeshClasses.cpp -- the world's mesh classes: drawing, the once-a-frame update and the
// fading of meshes that hide a tracked object.
#include "scene/TesselMeshClasses.h"

#include <cstring>

#include "HXRender/rdrawqueue.h"
#include "core/ModuleQrnConfig.h"
#include "scene/ColMeshClass.h"
#include "scene/MeshInstance.h"
#include "scene/ModuleScene.h"
#include "scene/SceneFrame.h"
#include "scene/SceneMeshLinks.h"

namespace {

// Shared by all mesh classes here: UpdateArray starts fades only while it is set, and UpdateList
// undoes the running ones once it is cleared.
bool g_bOccluderFading = true;
constexpr double kFadeSeconds = 0.3;
constexpr float kBackAt = 0.99f;

// Gives back the reference UpdateArray took. The mesh is restored first, since Release may free
// it.
void ReleaseFaded(SceneStaticMesh_c* object, bool restore) {
  if (restore) {
    if (object->GetInstance()) object->GetInstance()->SetAlpha(1.0f);
    object->m_uRenderFlags &= ~SCENE_MESH_RENDER_FADED;
  }
  object->Release();
}

}  // namespace

TesselObjectClass_Mesh_c::TesselObjectClass_Mesh_c(const char* name, int index,
                                                   ObjectClassRegistrator_c* registry)
    : SceneObjectClass_Mesh_c(name ? name : "mesh", index, registry) {
  // A null name means this exact class is being built. A derived class passes its own name, so
  // this setup is skipped and the derived constructor does its own.
  if (name) return;
  SceneMeshClassMaskAdd(m_iIndex);
  m_uFlags |= 30;
}

TesselObjectClass_Mesh_c::~TesselObjectClass_Mesh_c() { ClearFaded(); }

TesselObjectClass_StaticMesh_c::TesselObjectClass_StaticMesh_c(const char* name, int index,
                                                               ObjectClassRegistrator_c* registry)
    : TesselObjectClass_Mesh_c(name ? name : "staticmesh", index, registry) {
  if (name) return;
  SceneMeshClassMaskAdd(m_iIndex);
  // Assigned rather than combined, so this replaces whatever flags the base constructors left.
  m_uFlags = 96;
}

void TesselObjectClass_Mesh_c::DrawArray(int pass, void* view, SceneObject_c** objects, int count) {
  for (int i = 0; i < count; ++i) {
    auto* mesh = dynamic_cast<SceneStaticMesh_c*>(objects[i]);
    // Objects that are not static meshes, are hidden or have no instance are skipped without
    // ending the batch.
    if (!mesh || (mesh->m_uFlags & SCENE_OBJECT_HIDDEN) || !mesh->GetInstance()) continue;
    if (pass == 2 && g_SceneMeshLinks.m_pfnApplyLights) g_SceneMeshLinks.m_pfnApplyLights(mesh);
    DrawQueueAddMeshInstance(mesh->GetInstance(), 0, 0);
  }
}

// Tests each tracked object against each bounding sphere of the mesh and stops at the first hit.
// Without an instance, spheres or a tracked list, the mesh counts as hiding nothing.
bool TesselObjectClass_Mesh_c::HidesTrackedObject(SceneStaticMesh_c* object) {
  if (!object->GetInstance() || !g_SceneMeshLinks.m_pfnTrackedObjects) return false;
  int spheres = 0;
  const BoundingSphere_t* parts = object->GetInstance()->GetAllSpheres(&spheres);
  int tracked = 0;
  SceneObject_c* const* list = g_SceneMeshLinks.m_pfnTrackedObjects(&tracked);
  if (!parts || !list) return false;
  for (int t = 0; t < tracked; ++t)
    for (int s = 0; list[t] && s < spheres; ++s)
      if (SphereBlocksSight(list[t], &parts[s])) return true;
  return false;
}

void TesselObjectClass_Mesh_c::UpdateArray(double timeStep, SceneObject_c** objects, int count) {
  const uint32_t frame = SceneGetUpdateCounter();
  for (int i = 0; i < count; ++i) {
    SceneSpotlitObject_c* object = objects[i] ? objects[i]->GetSpotlit() : nullptr;
    // The frame stamp keeps an object that turns up more than once in a frame from being updated
    // twice.
    if (!object || object->m_uFrameStamp == frame || (object->m_uFlags & SCENE_OBJECT_NOT_UPDATED)) continue;
    // A zero step updates only objects flagged for it. The others are left unstamped, so a later
    // call in the same frame can still update them.
    if (timeStep == 0.0 && !(object->m_uFlags & SCENE_OBJECT_ALWAYS_UPDATED)) continue;
    object->m_uFrameStamp = frame;
    object->Update(timeStep);
    if (!g_bOccluderFading || !(m_uFlags & SCENE_CLASS_WORLD_MESH)) continue;
    auto* mesh = dynamic_cast<SceneStaticMesh_c*>(object);
    // The list is searched before the sight test, which skips the costlier check and keeps a mesh
    // from being added, and referenced, twice.
    if (!mesh || m_Faded.Find(mesh) >= 0 || !HidesTrackedObject(mesh)) continue;
    mesh->AddRef();
    m_Faded.Push(mesh);
    mesh->FadeTo(g_EngineSettings.m_fRTreeBlend, kFadeSeconds);
    mesh->m_uRenderFlags |= SCENE_MESH_RENDER_FADED;
  }
}

void TesselObjectClass_Mesh_c::UpdateList(double timeStep, QLink_T<0>* first) {
  float& blend = g_EngineSettings.m_fRTreeBlend;
  // Clamps the shared setting itself, so 0.8 is stored as 0.5 and later fades start from the
  // clamped value.
  blend = blend < 0.0f ? 0.0f : blend > 0.5f ? 0.5f : blend;
  if (!g_bOccluderFading) {
    for (int i = 0; i < m_Faded.Count(); ++i) {
      m_Faded[i]->FadeTo(1.0f, 0.0);
      ReleaseFaded(m_Faded[i], true);
    }
    m_Faded.Free();
    return;
  }
  for (int i = 0; i < m_Faded.Count();) {
    SceneStaticMesh_c* mesh = m_Faded[i];
    if (mesh->GetInstance()) mesh->GetInstance()->SetAlpha(*mesh->GetAlpha());
    // The fade back starts once, as the target is then 1. The mesh stays listed until it is nearly
    // opaque, so UpdateArray does not add it again meanwhile.
    if (mesh->m_fOpacityTarget < 1.0f && !HidesTrackedObject(mesh)) {
      mesh->FadeTo(1.0f, kFadeSeconds);
      mesh->m_uRenderFlags &= ~SCENE_MESH_RENDER_FADED;
    }
    // UpdateFade comes first in the condition so the fade advances on every pass. The target is
    // tested too because a newly listed mesh may still be near opacity 1 while heading for at most
    // 0.5, and must not be dropped.
    if (!mesh->UpdateFade(timeStep) && mesh->m_fOpacity > kBackAt && mesh->m_fOpacityTarget > kBackAt) {
      m_Faded.RemoveAt(i);
      // The list's reference is still held after RemoveAt, so the mesh stays valid until this
      // call. The index stays put because the next entry has moved into its place.
      ReleaseFaded(mesh, true);
      continue;
    }
    ++i;
  }
}

// Releases the references without restoring alpha or the render flag, unlike switching the fading
// off.
void TesselObjectClass_Mesh_c::ClearFaded() {
  for (int i = 0; i < m_Faded.Count(); ++i) ReleaseFaded(m_Faded[i], false);
  m_Faded.Free();
}

// Meshes already faded are restored at the next UpdateList, not here. The previous value lets a
// caller put the setting back.
bool SetOccluderFading(bool on) {
  const bool previous = g_bOccluderFading;
  g_bOccluderFading = on;
  return previous;
}

void MeshClassesClearFaded() {
  for (int index = 0; index < ObjectClassRegistrator_c::kMaxClasses; ++index) {
    // The cast gives null for empty slots and other kinds of class, and the exact name test then
    // leaves out derived classes registered under other names.
    auto* meshClass = dynamic_cast<TesselObjectClass_Mesh_c*>(g_SceneObjectClasses.GetClassByIndex(index));
    if (!meshClass) continue;
    const char* name = meshClass->GetName();
    if (std::strcmp(name, "mesh") == 0 || std::strcmp(name, "staticmesh") == 0) meshClass->ClearFaded();
  }
}
