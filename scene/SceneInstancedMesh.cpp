// SceneInstancedMesh.cpp -- instanced mesh objects, their class and the attractor class.
#include "scene/SceneInstancedMesh.h"

#include <cstdio>

#include "HXRender/rdrawqueue.h"
#include "scene/Mesh.h"
#include "scene/MeshInstance.h"
#include "scene/SceneMeshLinks.h"

// Keeps a set of copies of one mesh as matrices in a single instanced mesh instance, so that the
// set has one box and takes one entry in the draw queue. AddInstance fills the next matrix slot
// and has OnTransformChanged rebuild the box around the copies. m_iCount is both the number of
// copies and the next free slot, so it must not run ahead of the matrices that were set.
extern SerializerInstance_c<SceneInstancedMesh_c> g_SceneInstancedMeshSerializer;

SceneInstancedMesh_c::SceneInstancedMesh_c()
    : SceneSpotlitObject_c(g_SceneObjectClasses.GetClass("instancedmesh")) {
  // The box pointer refers to the object's own member, so recomputing m_Bounds needs no further
  // update of the pointer.
  m_pBox = &m_Bounds;
}

SceneInstancedMesh_c::~SceneInstancedMesh_c() {
  RenderObjectRelease(m_pInstance);
  m_pInstance = nullptr;
}

SceneInstancedMesh_c* SceneInstancedMeshCreate() { return new SceneInstancedMesh_c(); }

Serializer_c* SceneInstancedMesh_c::GetSerializer() { return &g_SceneInstancedMeshSerializer; }

void SceneInstancedMesh_c::OnTransformChanged() {
  if (m_iCount > 0 && m_pInstance) {
    BoundingBox_t bounds;
    for (int i = 0; i < m_iCount; ++i) {
      BoundingBox_t copy;
      m_pInstance->GetInstanceBounds(&copy, i);
      BoxMerge(&bounds, &copy);
    }
    bounds.min.w = bounds.max.w = 1.0f;
    m_Bounds = bounds;
  }
  // The base runs last so that it finds the new box in place.
  SceneSpotlitObject_c::OnTransformChanged();
}

void SceneInstancedMesh_c::AddInstance(const char* meshName, const D3DXMATRIX& matrix, bool onGround) {
  if (!m_pInstance) m_pInstance = MeshInstanceCreate(meshName, MESH_INSTANCE_INSTANCED);
  // The draw reads the copies' matrices from the instance: there are only as many as it holds.
  if (!m_pInstance || m_iCount >= m_pInstance->GetMatrixCapacity()) return;
  D3DXMATRIX placed = matrix;
  // Translation is in the fourth row, so _41 and _43 are x and z, and just the height in _42 is
  // replaced.
  if (onGround && g_SceneMeshLinks.m_pfnGroundHeight)
    placed._42 = g_SceneMeshLinks.m_pfnGroundHeight(placed._41, placed._43);
  m_pInstance->SetBoneMatrix(m_iCount, placed);
  ++m_iCount;
  OnTransformChanged();
}

void SceneInstancedMesh_c::Serialize(Serializeable_c& stream, SceneInstancedMesh_c*& object) {
  const bool reading = stream.IsReading();
  stream.TransferLabel("SceneInstancedMesh_c");
  if (reading && !object) object = new SceneInstancedMesh_c();
  stream.TransferValue(object->m_Bounds);
  SerializerTransferRegistered(stream, &object->m_Bounds);
  int32_t count = object->m_iCount;
  // The count goes through a local: on reading, m_iCount rises one by one as matrices arrive, so a
  // stream that breaks off leaves it equal to the copies really set.
  if (!stream.TransferValue(count)) return;
  if (reading && (count < 0 || count > MESH_MAX_COPIES)) {
    stream.SetError();
    return;
  }
  char name[256] = {};
  if (!reading && object->m_pInstance)
    std::snprintf(name, sizeof(name), "%s", object->m_pInstance->GetMeshName());
  if (!stream.Transfer(name, sizeof(name))) return;
  if (reading) {
    // The 256 bytes are read raw and might lack a terminator.
    name[sizeof(name) - 1] = 0;
    // Reading into an object that already has copies replaces its instance and starts again from
    // none.
    RenderObjectRelease(object->m_pInstance);
    object->m_pInstance = MeshInstanceCreate(name, MESH_INSTANCE_INSTANCED);
    object->m_iCount = 0;
  }
  for (int i = 0; i < count; ++i) {
    D3DXMATRIX matrix;
    if (!reading) matrix = *object->m_pInstance->GetBoneMatrix(i);
    if (!stream.Transfer(&matrix, sizeof(matrix))) return;
    // If the instance could not be made, the matrices are still read to keep the stream in step,
    // but the count stays 0.
    if (reading && object->m_pInstance) {
      object->m_pInstance->SetBoneMatrix(i, matrix);
      object->m_iCount = i + 1;
    }
  }
  SceneSpotlitObject_c::Serialize(stream, object);
}

SceneObjectClass_InstancedMesh_c::SceneObjectClass_InstancedMesh_c(int index,
                                                                   ObjectClassRegistrator_c* registry)
    : SceneSpotlitClass_c("instancedmesh", index, registry) {
  m_uFlags = 0x8000;
}

void SceneObjectClass_InstancedMesh_c::DrawArray(int pass, void* view, SceneObject_c** objects, int count) {
  for (int i = 0; i < count; ++i) {
    auto* object = dynamic_cast<SceneInstancedMesh_c*>(objects[i]);
    if (!object || (object->m_uFlags & SCENE_OBJECT_HIDDEN)) continue;
    // Without copies there is nothing to draw (the instance's first matrix would be a copy).
    if (!object->GetInstance() || object->GetCount() == 0) continue;
    if (g_SceneMeshLinks.m_pfnCollectLights) g_SceneMeshLinks.m_pfnCollectLights(object);
    // One entry stands for the whole set of copies.
    DrawQueueAddMeshInstance(object->GetInstance(), 0, 0);
  }
}

SceneObjectClass_AttractorSystem_c::SceneObjectClass_AttractorSystem_c(const char* name, int index,
                                                                       ObjectClassRegistrator_c* registry)
    : SceneSpotlitClass_c(name ? name : "attractor", index, registry) {
  m_uFlags = 0x501;
}
