// ObjectClassMasks.cpp -- the object class masks, from the scene's class registry.
#include "characters/ObjectClassMasks.h"

#include "scene/SceneObjectClass.h"

namespace {
ObjectClassMasks_t g_Masks;

// Gives 0 for a name that is not registered or an index outside 0 to 31, so the result adds
// nothing to a combination and the shift stays defined. Index 5 gives 0x20.
uint32_t Bit(const char* name) {
  const SceneObjectClass_c* objectClass = g_SceneObjectClasses.FindClass(name);
  if (!objectClass || objectClass->m_iIndex < 0 || objectClass->m_iIndex >= 32) return 0;
  return 1u << objectClass->m_iIndex;
}
}  // namespace

void ObjectClassMasksCompute() {
  ObjectClassMasks_t& m = g_Masks;
  m.m_uActor = Bit("actor");
  m.m_uContainer = Bit("hx_container");
  m.m_uLever = Bit("hx_lever");
  m.m_uMover = Bit("hx_mover");
  m.m_uDirSign = Bit("hx_dirsign");
  m.m_uItem = Bit("hx_item");
  m.m_uLandObject = Bit("landobject");
  m.m_uMesh = Bit("mesh");
  m.m_uStaticMesh = Bit("staticmesh");
  m.m_uScatter = Bit("scatter");
  // The combinations read fields set above them, so they come after the single bits, and
  // m_uStaticGeometry after m_uMeshes.
  m.m_uMeshes = m.m_uMesh | m.m_uStaticMesh;
  m.m_uStaticGeometry = m.m_uMeshes | m.m_uLandObject;
  m.m_uBlocking = m.m_uMeshes | m.m_uMover | m.m_uLever | m.m_uContainer;
  m.m_uSolid = m.m_uStaticGeometry | m.m_uDirSign | m.m_uMover | m.m_uLever | m.m_uContainer | m.m_uActor;
}

// Every mask is 0 until ObjectClassMasksCompute has run, so an earlier test matches no object.
const ObjectClassMasks_t& ObjectClassMasks() { return g_Masks; }
