// CutSceneObjects.cpp -- cut-scene locators and meshes, their classes and stored forms.
#include "scene/CutSceneObjects.h"

#include "core/CurrentWorld.h"
#include "core/CutSceneRoot.h"
#include "core/Serializer.h"
#include "scene/ModuleScene.h"

// Moves a cut scene's locators and animated meshes each frame and refiles them in the world. A
// locator samples its camera track, and that pose under the cut-scene root becomes its transform,
// with its sphere following. A mesh runs its root-bone pusher before the animation update. Both
// Serialize methods create the object when reading into null, and hide its own bounds while the
// base part is transferred.
extern SerializerInstance_c<SceneLocator_c> g_SceneLocatorSerializer;
extern SerializerInstance_c<SceneCutMesh_c> g_SceneCutMeshSerializer;

namespace {

SceneObjectClass_c* ClassOr(SceneObjectClass_c* objectClass, const char* name) {
  return objectClass ? objectClass : g_SceneObjectClasses.GetClass(name);
}

}  // namespace

SceneLocator_c::SceneLocator_c(SceneObjectClass_c* objectClass)
    : SceneSpotlitObject_c(ClassOr(objectClass, "locator")) {
  m_Sphere.centre = D3DXVECTOR4(0, 0, 0, 1);
  m_Sphere.radius = 0.5f;
  m_pSphere = &m_Sphere;
}

Serializer_c* SceneLocator_c::GetSerializer() { return &g_SceneLocatorSerializer; }

void SceneLocator_c::OnTransformChanged() {
  SceneSpotlitObject_c::OnTransformChanged();
  const D3DXMATRIX& m = GetTransform();
  // Direct3D matrices keep the translation in the fourth row, so the sphere follows the object's
  // origin; the radius is not touched.
  m_Sphere.centre = D3DXVECTOR4(m._41, m._42, m._43, 1);
}

void SceneLocator_c::Update(double timeStep) {
  Advance(timeStep);
  D3DXMATRIX pose, projection, root, placed;
  // Without a sample the locator keeps its last transform and is not refiled, though the track has
  // already advanced.
  if (!Sample(&pose, &projection)) return;
  CutSceneRootTransform(&root);
  // With row vectors the pose applies first and the root second; swapped, the root's offset would
  // be turned by the pose.
  D3DXMatrixMultiply(&placed, &pose, &root);
  SetTransform(placed);
  WorldUpdateObject(this);
}

void SceneLocator_c::Serialize(Serializeable_c& stream, SceneLocator_c*& object) {
  stream.TransferLabel("SceneLocator_c");
  if (stream.IsReading() && !object) {
    SceneObjectClass_c* objectClass = g_SceneObjectClasses.FindClass("locator");
    if (!objectClass) {
      stream.SetError();
      return;
    }
    object = new SceneLocator_c(objectClass);
  }
  object->m_pSphere = nullptr;
  SceneObject_c::Serialize(stream, object);
  object->m_pSphere = &object->m_Sphere;
}

SceneCutMesh_c::SceneCutMesh_c(MeshInstance_c* instance, bool rootBone, SceneObjectClass_c* objectClass)
    : SceneAnimMesh_c(instance, ClassOr(objectClass, "cutmesh")), m_Pusher(rootBone ? 1 : 0) {}

Serializer_c* SceneCutMesh_c::GetSerializer() { return &g_SceneCutMeshSerializer; }

void SceneCutMesh_c::Update(double timeStep) {
  m_Pusher.Update(timeStep, this, m_pAnimation);
  // The flag is forced on so that the base update runs as for a mesh in view, then its old value
  // is put back. Only this bit is restored: changes the update makes to other flags survive.
  const uint32_t inView = m_uFlags & SCENE_OBJECT_NOTIFY_NOW;
  m_uFlags |= SCENE_OBJECT_NOTIFY_NOW;
  SceneAnimMesh_c::Update(timeStep);
  m_uFlags = (m_uFlags & ~SCENE_OBJECT_NOTIFY_NOW) | inView;
  WorldUpdateObject(this);
}

void SceneCutMesh_c::Serialize(Serializeable_c& stream, SceneCutMesh_c*& object) {
  stream.TransferLabel("SceneCutMesh_c");
  if (stream.IsReading() && !object) {
    SceneObjectClass_c* objectClass = g_SceneObjectClasses.FindClass("cutmesh");
    if (!objectClass) {
      stream.SetError();
      return;
    }
    object = new SceneCutMesh_c(nullptr, false, objectClass);
  }
  // The box is the object's own and no stored record.
  object->m_pBox = nullptr;
  SceneObject_c::Serialize(stream, object);
  object->m_pBox = &object->m_Box;
}

SceneObjectClass_Locator_c::SceneObjectClass_Locator_c(int index, ObjectClassRegistrator_c* registry)
    : SceneSpotlitClass_c("locator", index, registry) {
  m_uFlags = kLocatorClassFlags;
}

SceneObjectClass_CutMesh_c::SceneObjectClass_CutMesh_c(int index, ObjectClassRegistrator_c* registry)
    : TesselObjectClass_Mesh_c("cutmesh", index, registry) {
  m_uFlags = kCutMeshClassFlags;
  SceneMeshClassMaskAdd(m_iIndex);
}
