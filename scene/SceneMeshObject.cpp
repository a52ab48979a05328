// SceneMeshObject.cpp -- mesh objects: construction, placement, attachments, fades, animation,
// collision meshes and the navigation grid, and the mesh class's drawing.
#include "scene/SceneMeshObject.h"

#include <cmath>

#include "HXRender/rdrawqueue.h"
#include "core/FloatToInt.h"
#include "core/CurrentWorld.h"
#include "scene/Animation.h"
#include "scene/ColMesh.h"
#include "scene/ColMeshClass.h"
#include "scene/Mesh.h"
#include "scene/MeshInstance.h"
#include "scene/SceneMeshLinks.h"
#include "scene/SceneMeshList.h"
#include "scene/SceneWorld.h"

namespace {

// Places mesh instances in the scene and keeps what goes with them: a box, an opacity, a scale,
// attached objects and a collision proxy. A new transform passes through OnTransformChanged, which
// places the instance, takes the box from it and then moves the attached objects, so a chain of
// attachments follows its root. The object holds references to its instance, collision mesh, proxy
// and attachments, and gives them back when they are replaced or it is destroyed. Animation, fades
// and scaling advance in the animated type's Update.
SceneObjectClass_c* ClassOr(SceneObjectClass_c* objectClass, const char* name) {
  return objectClass ? objectClass : g_SceneObjectClasses.GetClass(name);
}

// Null in gives null out, so empty attachment slots can be passed straight in.
SceneStaticMesh_c* AsMesh(SceneObject_c* object) { return dynamic_cast<SceneStaticMesh_c*>(object); }

// A missing instance counts as unlisted, just like a mesh whose name is not in the list.
uint32_t ConstructionRenderFlags(MeshInstance_c* instance, uint32_t kind) {
  return kind | (instance && SceneMeshListHas(instance->GetMeshName()) ? 0u : SCENE_MESH_RENDER_UNLISTED);
}

}  // namespace

// ---- Life ----------------------------------------------------------------------------------------

SceneStaticMesh_c::SceneStaticMesh_c(MeshInstance_c* instance, SceneObjectClass_c* objectClass)
    : SceneSpotlitObject_c(ClassOr(objectClass, "staticmesh")), m_pInstance(instance) {
  m_pBox = &m_Box;
  // These are the mesh's local bounds; the first OnTransformChanged replaces them with those of
  // the placed instance.
  if (instance) m_Box = instance->GetLocalBounds();
  m_uRenderFlags = ConstructionRenderFlags(instance, SCENE_MESH_RENDER_STATIC);
}

SceneStaticMesh_c::~SceneStaticMesh_c() {
  for (SceneObject_c*& attached : m_apAttached) {
    if (attached) attached->Release();
    attached = nullptr;
  }
  RenderObjectRelease(m_pInstance);
  m_pInstance = nullptr;
  if (m_pColMesh) m_pColMesh->Release();
  m_pColMesh = nullptr;
  RemoveCollision();
}

SceneAnimMesh_c::SceneAnimMesh_c(MeshInstance_c* instance, SceneObjectClass_c* objectClass)
    : SceneStaticMesh_c(instance, ClassOr(objectClass, "mesh")) {
  // Replaces the static kind that the base constructor wrote rather than adding to it.
  m_uRenderFlags = ConstructionRenderFlags(instance, SCENE_MESH_RENDER_ANIMATED);
}

SceneAnimMesh_c::~SceneAnimMesh_c() {
  if (m_pAnimation) m_pAnimation->Destroy();
  m_pAnimation = nullptr;
}

SceneStaticMesh_c* SceneMeshCreate(const char* meshName, uint32_t instanceFlags,
                                   SceneObjectClass_c* objectClass) {
  MeshInstance_c* instance = MeshInstanceCreate(meshName, instanceFlags);
  if (!instance) return nullptr;
  // The bone count picks the type: none gives a static mesh, one or more an animated one.
  if (instance->GetBoneCount() > 0) {
    auto* animated = new SceneAnimMesh_c(instance, objectClass);
    animated->m_uFlags |= SCENE_OBJECT_ALWAYS_UPDATED;
    return animated;
  }
  return new SceneStaticMesh_c(instance, objectClass);
}

SceneAnimMesh_c* SceneAnimMeshCreate(const char* meshName, uint32_t instanceFlags,
                                     SceneObjectClass_c* objectClass) {
  MeshInstance_c* instance = MeshInstanceCreate(meshName, instanceFlags);
  if (!instance) return nullptr;
  auto* animated = new SceneAnimMesh_c(instance, objectClass);
  // The type is animated here whatever the mesh; only the flag depends on the bones.
  if (instance->GetBoneCount() > 0) animated->m_uFlags |= SCENE_OBJECT_ALWAYS_UPDATED;
  return animated;
}

// ---- Placement -----------------------------------------------------------------------------------

D3DXMATRIX SceneStaticMesh_c::InstanceTransform() const {
  D3DXMATRIX scale, out;
  if (m_bGrowWithOpacity) {
    const float shrink = 1.0f - m_fOpacity;
    // Width and depth grow quickly at first and then ease in: opacity 0 gives 0, 0.5 gives 1 -
    // 0.25 = 0.75 and 1 gives full size. The height stays, and this growth takes precedence over a
    // scale motion.
    const float s = 1.0f - shrink * shrink;
    D3DXMatrixScaling(&scale, s, 1.0f, s);
  } else if (m_uFlags & SCENE_OBJECT_SCALING) {
    const D3DXVECTOR4& c = m_ScaleMotion.m_vCurrent;
    D3DXMatrixScaling(&scale, c.x, c.y, c.z);
  } else {
    return GetTransform();
  }
  // With D3DX row vectors the left matrix acts first, so the mesh scales about its own origin and
  // is then placed.
  return *D3DXMatrixMultiply(&out, &scale, &GetTransform());
}

void SceneStaticMesh_c::OnTransformChanged() {
  if (m_pInstance) {
    const D3DXMATRIX matrix = InstanceTransform();
    m_pInstance->SetTransform(&matrix);
    // Read after SetTransform, so that the box belongs to the new placement before the base class
    // and the attached objects are updated.
    m_Box = m_pInstance->GetBounds();
  }
  SceneSpotlitObject_c::OnTransformChanged();
  UpdateAttached();
}

void SceneStaticMesh_c::FitBoxToVertices() {
  if (!m_pInstance) return;
  m_pInstance->ComputeExactBounds();
  m_Box = m_pInstance->GetBounds();
  // The base version is called directly: this class's own would place the instance again, take the
  // box anew and move the attached objects, though the transform has not changed.
  SceneSpotlitObject_c::OnTransformChanged();
}

void SceneStaticMesh_c::GetCenter(D3DXVECTOR4* out) const { *out = (m_Box.min + m_Box.max) * 0.5f; }

// Half the box's diagonal, so the sphere encloses the box: sides 3, 4 and 12 give 6.5.
float SceneStaticMesh_c::GetRadius() const {
  const D3DXVECTOR4 d = m_Box.max - m_Box.min;
  return 0.5f * std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

void SceneStaticMesh_c::StartScaleMotion(const D3DXVECTOR4& target, double seconds) {
  m_ScaleMotion.m_vTarget = target;
  // InstanceTransform applies the scale only under this flag, so it stays set when the motion
  // ends.
  m_uFlags |= SCENE_OBJECT_SCALING;
  if (seconds <= 0.0) {
    m_ScaleMotion.m_vCurrent = target;
    m_ScaleMotion.m_dTimeLeft = 0.0;
    return;
  }
  // Starts from the current scale, so a motion begun during another does not jump: from 1 to 3 in
  // 2 seconds moves 1 per second.
  m_ScaleMotion.m_vVelocity = (target - m_ScaleMotion.m_vCurrent) * static_cast<float>(1.0 / seconds);
  m_ScaleMotion.m_dTimeLeft = seconds;
}

void SceneStaticMesh_c::StepScaleMotion(double dt) {
  SceneScaleMotion_t& m = m_ScaleMotion;
  if (m.m_dTimeLeft <= 0.0) return;
  // The last step lands on the target itself, without overshoot or rounding left over: 0.3 seconds
  // with 0.2 left simply ends the motion.
  if (dt >= m.m_dTimeLeft) {
    m.m_vCurrent = m.m_vTarget;
    m.m_dTimeLeft = 0.0;
  } else {
    m.m_vCurrent += m.m_vVelocity * static_cast<float>(dt);
    m.m_dTimeLeft -= dt;
  }
}

// ---- Attachments ---------------------------------------------------------------------------------

bool SceneStaticMesh_c::HoldsAttached(const SceneObject_c* object) const {
  // Searches the attachments' own attachments too; the recursion ends because AttachObject refuses
  // loops.
  for (SceneObject_c* attached : m_apAttached) {
    if (!attached) continue;
    if (attached == object) return true;
    if (const SceneStaticMesh_c* mesh = AsMesh(attached); mesh && mesh->HoldsAttached(object)) return true;
  }
  return false;
}

bool SceneStaticMesh_c::AttachObject(int point, SceneObject_c* object) {
  // An occupied slot is refused, not replaced: the caller detaches first.
  if (point < 0 || point >= kAttachSlots || !object || m_apAttached[point] || !m_pInstance) return false;
  // A loop of attachments would make every update that walks them go round for ever.
  if (object == this) return false;
  if (const SceneStaticMesh_c* mesh = AsMesh(object); mesh && mesh->HoldsAttached(this)) return false;
  const D3DXMATRIX* transform = m_pInstance->GetAttachTransform(point);
  if (!transform) return false;
  const D3DXMATRIX at = *transform;
  // The slot holds its own reference, given back by DetachObject or the destructor; the caller's
  // stays the caller's.
  object->AddRef();
  m_apAttached[point] = object;
  object->SetTransform(at);
  WorldUpdateObject(object);
  return true;
}

SceneObject_c* SceneStaticMesh_c::GetAttached(int point) const {
  return point >= 0 && point < kAttachSlots ? m_apAttached[point] : nullptr;
}

bool SceneStaticMesh_c::DetachObject(SceneObject_c* object) {
  for (SceneObject_c*& attached : m_apAttached) {
    if (!object || attached != object) continue;
    // The slot is emptied before the release, which may destroy the object; a caller who wants to
    // keep it needs a reference of its own.
    attached = nullptr;
    object->Release();
    return true;
  }
  return false;
}

void SceneStaticMesh_c::UpdateAttached() {
  for (int i = 0; i < kAttachSlots; ++i) {
    SceneObject_c* attached = m_apAttached[i];
    const D3DXMATRIX* transform = attached && m_pInstance ? m_pInstance->GetAttachTransform(i) : nullptr;
    if (!transform) continue;
    // The shared attach matrix is overwritten by the attached object's own update.
    const D3DXMATRIX at = *transform;
    attached->SetTransform(at);
    WorldUpdateObject(attached);
  }
}

// ---- Fades ---------------------------------------------------------------------------------------

void SceneStaticMesh_c::FadeTo(float opacity, double seconds) {
  if (seconds > 0.0) {
    // Asking again for the same target does not restart a fade that ends as soon or sooner: with 1
    // second left, a request for 2 is ignored, while one for 0.5 sets a faster rate.
    if (!(opacity == m_fOpacityTarget && m_dFadeTimeLeft <= seconds)) {
      m_dFadeTimeLeft = seconds;
      m_fOpacityTarget = opacity;
      // The rate starts from the opacity now: from 1 to 0 in 2 seconds is -0.5 per second.
      m_fOpacityRate = static_cast<float>((opacity - m_fOpacity) / seconds);
    }
  } else {
    m_dFadeTimeLeft = 0.0;
    m_fOpacity = m_fOpacityTarget = opacity;
  }
  if (m_pInstance) m_pInstance->SetAlpha(m_fOpacity);
}

void SceneStaticMesh_c::FadeBetween(float from, float to, double seconds) {
  // Ends a running fade and makes from the target, so FadeTo does not compare with the old one;
  // when from equals to, no fade starts.
  m_dFadeTimeLeft = 0.0;
  m_fOpacity = m_fOpacityTarget = from;
  FadeTo(to, seconds);
}

bool SceneStaticMesh_c::UpdateFade(double dt) {
  if (m_pInstance) m_pInstance->SetAlpha(m_fOpacity);
  // Attached meshes step their own fades by the same time; the result tells only whether this
  // object's fade still runs.
  for (SceneObject_c* attached : m_apAttached)
    if (SceneStaticMesh_c* mesh = AsMesh(attached)) mesh->UpdateFade(dt);
  if (m_dFadeTimeLeft > 0.0) {
    if (dt >= m_dFadeTimeLeft) {
      m_dFadeTimeLeft = 0.0;
      m_fOpacity = m_fOpacityTarget;
    } else {
      m_dFadeTimeLeft -= dt;
      m_fOpacity += static_cast<float>(m_fOpacityRate * dt);
    }
  }
  return m_dFadeTimeLeft > 0.0;
}

// ---- Animation -----------------------------------------------------------------------------------

void SceneAnimMesh_c::Update(double timeStep) {
  if (m_pAnimation) {
    m_pAnimation->Advance(timeStep);
    // The animation's time advances even while the palette is not refreshed, so the pose is
    // current when the flag returns.
    if ((m_uFlags & SCENE_OBJECT_NOTIFY_NOW) && m_pInstance) m_pInstance->UpdatePalette(m_pAnimation);
  }
  if (m_uFlags & SCENE_OBJECT_FADING) {
    const bool running = UpdateFade(timeStep);
    // UpdateFade sets the alpha before it steps, so it is set again to show this step's opacity.
    if (m_pInstance) m_pInstance->SetAlpha(m_fOpacity);
    // A fade to a lower opacity keeps the flag, so the opacity goes on being applied.
    if (!running && m_fOpacity == 1.0f) m_uFlags &= ~SCENE_OBJECT_FADING;
  }
  if (m_uFlags & SCENE_OBJECT_SCALING) StepScaleMotion(timeStep);
}

bool SceneAnimMesh_c::SetAnimation(Animation_c* animation, float fps, bool keep) {
  // The object owns its animation, so a different one replaces and destroys the old; handing in
  // the current one again keeps it.
  if (m_pAnimation && m_pAnimation != animation) {
    m_pAnimation->Destroy();
    m_pAnimation = nullptr;
  }
  if (!animation) return false;
  // The bone counts must match for the palette. A refused animation is destroyed, so the caller
  // must not use it after false.
  if (!m_pInstance || animation->GetBoneCount() != m_pInstance->GetBoneCount()) {
    // The refused animation may be the current one: the field must not keep it.
    if (m_pAnimation == animation) m_pAnimation = nullptr;
    animation->Destroy();
    return false;
  }
  m_pAnimation = animation;
  if (!keep) {
    animation->SetPlaybackMode(ANIM_PLAY_LOOP);
    animation->SetFPS(fps);
  }
  // Shows the new pose at once instead of at a later Update.
  m_pInstance->UpdatePalette(animation);
  return true;
}

// ---- Collision -----------------------------------------------------------------------------------

void SceneStaticMesh_c::Reregister() {
  // The proxy is given its collision mesh when it is made, so a changed mesh needs a new proxy.
  RemoveCollision();
  AddCollision();
}

void SceneStaticMesh_c::SetCollisionMesh(const char* name, bool reregister) {
  ColMesh_t* mesh = name && name[0] ? ColMeshLoad(name) : nullptr;
  // An empty name or a failed load leaves the present mesh and its proxy as they were.
  if (!mesh) return;
  if (m_pColMesh) m_pColMesh->Release();
  m_pColMesh = mesh;
  if (reregister) Reregister();
}

void SceneStaticMesh_c::ClearCollisionMesh() {
  if (m_pColMesh) m_pColMesh->Release();
  m_pColMesh = nullptr;
  RemoveCollision();
}

void SceneStaticMesh_c::BindDefaultCollisionMesh(bool reregister) {
  Mesh_c* mesh = m_pInstance ? m_pInstance->GetMesh() : nullptr;
  ColMesh_t* cached = mesh && mesh->HasCollisionFile() ? mesh->GetDefaultCollisionMesh() : nullptr;
  if (!cached) return;
  // Taken before the old mesh is released, since both may be the same one and the release could be
  // its last.
  cached->AddRef();
  if (m_pColMesh) m_pColMesh->Release();
  m_pColMesh = cached;
  if (reregister) Reregister();
}

void SceneStaticMesh_c::AddCollision() {
  // An object has at most one proxy, so a repeated call does nothing; Reregister removes the old
  // one first.
  if (!g_pCurrentColWorld || !m_pColMesh || m_pCollisionProxy) return;
  // A proxy without a collision class paired with the object's class could not be queried.
  if (!g_ColObjectClasses.GetClassByIndex(GetClassIndex())) return;
  auto* proxy = new ColMeshObject_c(this, m_pColMesh, m_pInstance, m_uRenderFlags);
  proxy->m_uColFlags &= ~COL_FLAG_PLACEMENT;
  if (m_uFlags & SCENE_OBJECT_BUILDER_MARK) proxy->m_uColFlags |= COL_FLAG_PLACEMENT;
  // One reference for this object, one for the world.
  proxy->AddRef();
  m_pCollisionProxy = proxy;
  g_pCurrentColWorld->AddObject(proxy);
  // Repeats the placement now that the proxy exists.
  OnTransformChanged();
}

void SceneStaticMesh_c::RemoveCollision() {
  if (!m_pCollisionProxy) return;
  SceneObject_c* proxy = m_pCollisionProxy;
  // Cleared first, so a nested call finds nothing left to remove. The world is told before this
  // object's own reference goes.
  m_pCollisionProxy = nullptr;
  if (g_pCurrentColWorld) g_pCurrentColWorld->RemoveObject(proxy);
  proxy->Release();
}

// ---- Navigation grid -----------------------------------------------------------------------------

bool SceneStaticMesh_c::AddToNavGrid(bool viaBuilding, int mode, uint32_t layer, float halfSizeBase) {
  // A building that takes the request settles it; if it declines, the object's own collision mesh
  // is used.
  if (viaBuilding && g_SceneMeshLinks.m_pfnBuildingNavGridAdd &&
      g_SceneMeshLinks.m_pfnBuildingNavGridAdd(this, mode))
    return true;
  // Without a collision mesh there are no triangles to add, and no region to rebuild for them.
  if (!m_pColMesh || !g_SceneMeshLinks.m_pfnNavGridAddMesh) return false;
  g_SceneMeshLinks.m_pfnNavGridAddMesh(m_pColMesh, GetTransform(), 0.4f, 0.0f, layer);
  if (g_SceneMeshLinks.m_pfnNavGridRebuildRegion) {
    const D3DXMATRIX& t = GetTransform();
    // The grid has 4 cells per unit, so the radius is scaled to cells: radius 5 with a base of 4
    // gives 4 + 20 = 24.
    const float half = std::round(halfSizeBase + 4.0f * GetRadius());
    // A stored or scripted position may be far outside any grid, or not a number: the checked
    // conversion gives its out-of-range cell, which the grid clips, where a cast is undefined.
    g_SceneMeshLinks.m_pfnNavGridRebuildRegion(FloatToInt(4.0f * t._41), FloatToInt(4.0f * t._43),
                                               FloatToInt(half));
  }
  return true;
}

// The region rebuilt here reaches 4 cells further than in the layer 8 call.
bool SceneStaticMesh_c::AddToNavGridLayer4(bool viaBuilding) { return AddToNavGrid(viaBuilding, 0, 4, 4.0f); }

bool SceneStaticMesh_c::AddToNavGridLayer8(bool viaBuilding) { return AddToNavGrid(viaBuilding, 1, 8, 0.0f); }

// ---- The class -----------------------------------------------------------------------------------

SceneObjectClass_Mesh_c::SceneObjectClass_Mesh_c(const char* name, int index,
                                                 ObjectClassRegistrator_c* registry)
    : SceneSpotlitClass_c(name ? name : "mesh", index, registry) {
  // Includes 0x20, the lit flag, so the light world links objects of this class to lights.
  m_uFlags = 0x260;
}

void SceneObjectClass_Mesh_c::DrawArray(int pass, void* view, SceneObject_c** objects, int count) {
  for (int i = 0; i < count; ++i) {
    auto* mesh = AsMesh(objects[i]);
    if (!mesh || (mesh->m_uFlags & SCENE_OBJECT_HIDDEN) || !mesh->GetInstance()) continue;
    // Lights are chosen for each object just before its instance is queued.
    if (g_SceneMeshLinks.m_pfnApplyLights) g_SceneMeshLinks.m_pfnApplyLights(mesh);
    DrawQueueAddMeshInstance(mesh->GetInstance(), 0, 0);
  }
}
