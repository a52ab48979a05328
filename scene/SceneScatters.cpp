// SceneScatters.cpp -- scatters: construction, collision proxy, update, class and stored form.
#include "scene/SceneScatters.h"

#include <cstdio>

#include "core/Serializer.h"
#include "scene/ColMeshClass.h"
#include "scene/Mesh.h"
#include "scene/MeshInstance.h"
#include "scene/ModuleScene.h"
#include "scene/Skeleton.h"

// Makes animated mesh objects that their root bone's animation moves about, gives them a collision
// proxy, and writes and reads them. SceneScattersCreate builds the mesh instance before the
// object, and reading goes through the same function, so a loaded object is set up like a new one
// before its stored fields are read into it. Each update runs the pusher first and the animated
// mesh second.
extern SerializerInstance_c<SceneScatters_c> g_SceneScattersSerializer;

namespace {

// The negated position of the root bone in the mesh's bind pose; zero without one.
D3DXVECTOR4 NegatedBindRoot(const MeshInstance_c* instance) {
  const Mesh_c* mesh = instance ? instance->GetMesh() : nullptr;
  const Skeleton_c* skeleton = mesh ? mesh->GetSkeleton() : nullptr;
  // Bone 1 is taken as the root, so a skeleton needs at least two bones; otherwise the pusher
  // starts from a zero root.
  if (!skeleton || skeleton->GetBoneCount() < 2) return D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f);
  D3DXMATRIX bind;
  if (!D3DXMatrixInverse(&bind, nullptr, &skeleton->GetBone(1).m_mInverseBind))
    return D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f);
  // Inverting the inverse bind matrix gives the bone's bind pose, whose fourth row is its
  // position. A bone bound at (2, 3, 4) gives (-2, -3, -4, 1).
  return D3DXVECTOR4(-bind._41, -bind._42, -bind._43, 1.0f);
}

}  // namespace

SceneScatters_c::SceneScatters_c(MeshInstance_c* instance, float groundTest)
    : SceneAnimMesh_c(instance, g_SceneObjectClasses.GetClass("scatter")), RootBone_Pusher_c(1) {
  m_fGroundTest = groundTest;
  m_vLastRoot = NegatedBindRoot(instance);
}

SceneScatters_c* SceneScattersCreate(const char* meshName, float groundTest, uint32_t instanceFlags) {
  MeshInstance_c* instance = MeshInstanceCreate(meshName, instanceFlags);
  if (!instance) return nullptr;
  auto* scatter = new SceneScatters_c(instance, groundTest);
  if (instance->GetBoneCount() > 0) scatter->m_uFlags |= SCENE_OBJECT_ALWAYS_UPDATED;
  return scatter;
}

Serializer_c* SceneScatters_c::GetSerializer() { return &g_SceneScattersSerializer; }

void SceneScatters_c::AddCollision() {
  if (m_pCollisionProxy || !g_pCurrentColWorld) return;
  // The object's scene class index is also looked up among the collision classes; with no class
  // there, no proxy is made.
  if (!g_ColObjectClasses.GetClassByIndex(GetClassIndex())) return;
  auto* proxy = new ColMeshObject_c(this, m_pColMesh, m_pInstance, m_uRenderFlags);
  // The flag is cleared first, so it ends up following the builder mark alone, whatever the
  // proxy's constructor set.
  proxy->m_uColFlags &= ~COL_FLAG_PLACEMENT;
  if (m_uFlags & SCENE_OBJECT_BUILDER_MARK) proxy->m_uColFlags |= COL_FLAG_PLACEMENT;
  // One reference for this object, one for the world.
  proxy->AddRef();
  m_pCollisionProxy = proxy;
  g_pCurrentColWorld->AddObject(proxy);
  // Comes after the proxy is stored, because the transform step in SceneSpotlitObject_c moves the
  // proxy it finds in m_pCollisionProxy.
  OnTransformChanged();
}

void SceneScatters_c::Update(double timeStep) {
  m_fLastTimeStep = static_cast<float>(timeStep);
  RootBone_Pusher_c::Update(timeStep, this, GetAnimation());
  SceneAnimMesh_c::Update(timeStep);
}

SceneObjectClass_Scatter_c::SceneObjectClass_Scatter_c(int index, ObjectClassRegistrator_c* registry)
    : SceneObjectClass_Mesh_c("scatter", index, registry) {
  // Assigned rather than or-ed in, so flags set by the mesh class constructor do not stay.
  m_uFlags = 0x2;
  SceneMeshClassMaskAdd(index);
}

void SceneScatters_c::Serialize(Serializeable_c& stream, SceneScatters_c*& object) {
  const bool reading = stream.IsReading();
  stream.TransferLabel("SceneScatters_c");
  char name[256] = {};
  if (!reading && object && object->GetInstance())
    std::snprintf(name, sizeof(name), "%s", object->GetInstance()->GetMeshName());
  stream.TransferString(name, sizeof(name));
  // When the caller passes an existing object, the stored name is read past and the object keeps
  // its own mesh.
  if (reading && !object) {
    if (stream.HasError()) return;
    object = SceneScattersCreate(name, 0.0f, 0);
    // A mesh that cannot be had leaves nothing to read the rest into.
    if (!object) {
      stream.SetError();
      return;
    }
  }
  if (!object || stream.HasError()) return;
  SerializeBody(stream, object);
}

void SceneScatters_c::SerializeBody(Serializeable_c& stream, SceneScatters_c* object) {
  stream.TransferLabel("RootBone_Pusher_c");
  object->TransferFields(stream);
  if (stream.HasError()) return;
  SceneAnimMesh_c* base = object;
  SceneAnimMesh_c::Serialize(stream, base, false);
}
