// SceneFxClasses.cpp -- the effects' object classes, the deferred drawing of effect meshes, and
// the effects' start and stop.
#include "HXParticles/SceneFxClasses.h"

#include "HXParticles/SceneFx.h"
#include "HXParticles/SfxLight.h"
#include "HXRender/rdrawqueue.h"
#include "HXRender/rmeshdraw.h"
#include "scene/MeshInstance.h"
#include "scene/ModuleScene.h"
#include "scene/SceneFrame.h"
#include "scene/SceneMeshLinks.h"

// Collects the effect meshes met in pass 2 into one fixed array, holding a reference on each, and
// draws them later through two callbacks. The opaque call leaves the array as it is; the blended
// call walks it again and then releases it, so it has to come second. In other passes meshes go
// straight to the draw queue, while the effects' own class only replaces billboards. The callback
// list must be named before SceneFxInit, since the mesh class signs up in its constructor.
extern D3DXVECTOR4 g_vSceneFxCameraDirection;

Callbacker_T<void>* g_pFxMeshDrawnCallbacks = nullptr;

namespace {

SceneAnimMesh_c* g_apDeferred[kFxDeferredMeshes];
int g_iDeferred = 0;
hxObjectClass_SceneFxMesh_c* g_pMeshClass = nullptr;

void DrawOpaque() { FxMeshDrawDeferred(false); }
void DrawBlended() { FxMeshDrawDeferred(true); }

}  // namespace

hxObjectClass_SceneFxTemplate_c::hxObjectClass_SceneFxTemplate_c(int index,
                                                                 ObjectClassRegistrator_c* registry)
    : SceneSpotlitClass_c("hx_scenefx", index, registry) {
  m_uFlags = 0x10E;
}

void hxObjectClass_SceneFxTemplate_c::DrawArray(int pass, void* view, SceneObject_c** objects, int count) {
  if (view) {
    D3DXMATRIX inverse;
    // The third row of the inverted view matrix is the camera's viewing axis in world space; the
    // zero w marks it as a direction. It is stored ahead of the loop, and a null view leaves the
    // previous direction standing.
    D3DXMatrixInverse(&inverse, nullptr, &static_cast<SceneCameraInfo_t*>(view)->m_View);
    g_vSceneFxCameraDirection = D3DXVECTOR4(inverse._31, inverse._32, inverse._33, 0.0f);
  }
  for (int i = 0; i < count; ++i) {
    auto* fx = dynamic_cast<SceneFx_c*>(objects[i]);
    if (fx && fx->m_iBillboard == 1) fx->PlaceMesh(false);
  }
}

hxObjectClass_SceneFxMesh_c::hxObjectClass_SceneFxMesh_c(int index, ObjectClassRegistrator_c* registry)
    : SceneObjectClass_Mesh_c("sfxmesh", index, registry) {
  m_uFlags = (m_uFlags | 0x8002) & ~0x20u;
  g_pMeshClass = this;
  if (g_pFxMeshDrawnCallbacks) {
    g_pFxMeshDrawnCallbacks->Add(DrawOpaque);
    g_pFxMeshDrawnCallbacks->Add(DrawBlended);
  }
}

hxObjectClass_SceneFxMesh_c::~hxObjectClass_SceneFxMesh_c() {
  if (g_pFxMeshDrawnCallbacks) {
    g_pFxMeshDrawnCallbacks->Unregister(DrawOpaque);
    g_pFxMeshDrawnCallbacks->Unregister(DrawBlended);
  }
  // Meshes deferred in a frame that never reached its callbacks.
  for (int i = 0; i < g_iDeferred; ++i) g_apDeferred[i]->Release();
  g_iDeferred = 0;
  if (g_pMeshClass == this) g_pMeshClass = nullptr;
}

void hxObjectClass_SceneFxMesh_c::DrawArray(int pass, void* view, SceneObject_c** objects, int count) {
  for (int i = 0; i < count; ++i) {
    auto* mesh = dynamic_cast<SceneAnimMesh_c*>(objects[i]);
    if (!mesh || (mesh->m_uFlags & SCENE_OBJECT_HIDDEN) || !mesh->GetInstance()) continue;
    if (pass == 2) {
      if (g_iDeferred >= kFxDeferredMeshes) continue;
      // The reference keeps the mesh alive until the blended callback, or the class's destructor,
      // releases it.
      mesh->AddRef();
      g_apDeferred[g_iDeferred++] = mesh;
    } else {
      DrawQueueAddMeshInstance(mesh->GetInstance(), 0, 0);
    }
  }
}

void FxMeshDrawDeferred(bool blended) {
  DrawQueueClearFirstList();
  for (int i = 0; i < g_iDeferred; ++i) {
    SceneAnimMesh_c* mesh = g_apDeferred[i];
    // An opacity of exactly 1.0 counts as opaque: 1.0 is drawn by the first call and skipped by
    // the second, 0.4 the other way round.
    if ((*mesh->GetAlpha() < 1.0f) != blended) continue;
    if (g_SceneMeshLinks.m_pfnApplyLights) g_SceneMeshLinks.m_pfnApplyLights(mesh);
    DrawQueueAddMeshInstance(mesh->GetInstance(), 0, 0);
  }
  MeshDrawBegin();
  if (!blended) DrawQueueFlushFirstList();
  MeshDrawEnd();
  if (!blended) return;
  for (int i = 0; i < g_iDeferred; ++i) g_apDeferred[i]->Release();
  g_iDeferred = 0;
}

int FxMeshDeferredCount() { return g_iDeferred; }

SceneObjectClass_c* FxMeshClassGet() { return g_pMeshClass; }

void SceneFxInit() {
  FxTemplatesInit();
  SceneFxPoolsCreate();
  // The pointer is not kept here because the constructor puts the object in g_pMeshClass itself;
  // that also stops a second start from making another class.
  if (!g_pMeshClass) new hxObjectClass_SceneFxMesh_c(g_SceneObjectClasses.NextIndex(), &g_SceneObjectClasses);
}

void SceneFxClassCreate() {
  new hxObjectClass_SceneFxTemplate_c(g_SceneObjectClasses.NextIndex(), &g_SceneObjectClasses);
}

void SceneFxShutdown() {
  FxTemplatesClear();
  // Effects or lights that outlive the effects (a world never cleared) keep their pools.
  if (SceneFxLiveCount() == 0 && !SfxLightNext(nullptr)) SceneFxPoolsFree();
}
