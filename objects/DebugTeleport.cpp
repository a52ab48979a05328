// DebugTeleport.cpp -- the search of "debug_teleport".
#include "objects/DebugTeleport.h"

#include <cfloat>
#include <cstring>

#include "HXWorld/TesselBuildingInfo.h"
#include "characters/NPC_Physic.h"
#include "core/Path.h"
#include "scene/MeshInstance.h"
#include "scene/SceneMeshLinks.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneWorld.h"

namespace {

// The zones of a building that stand for its floor.
constexpr uint32_t kTeleportZoneFlags = 1;
// Added for a building's zones only; mesh points and characters' positions are used without it.
constexpr float kTeleportAboveGround = 0.1f;

// Without the ground link the caller's own height is the answer, which for a mesh is the middle of
// its box.
float GroundAt(float x, float z, float otherwise) {
  return g_SceneMeshLinks.m_pfnGroundHeight ? g_SceneMeshLinks.m_pfnGroundHeight(x, z) : otherwise;
}

// The name is the mesh name or its file name without folder and extension.
bool NamesMesh(const char* name, const char* meshName) {
  if (!meshName || !meshName[0]) return false;
  if (std::strcmp(name, meshName) == 0) return true;
  String256_c file;
  return std::strcmp(name, PathGetBaseName(meshName, file).Get()) == 0;
}

// The middle of the mesh's world box at the ground's height there.
bool MeshPoint(const SceneObject_c* object, D3DXVECTOR4* point) {
  // The cast also turns a null object into a refusal, so a building without a main mesh simply has
  // no point.
  const auto* mesh = dynamic_cast<const SceneStaticMesh_c*>(object);
  if (!mesh) return false;
  const BoundingBox_t& box = mesh->GetBox();
  // A box from x 10 to 14 and z -2 to 6 gives the point x 12, z 2.
  const float x = 0.5f * (box.min.x + box.max.x), z = 0.5f * (box.min.z + box.max.z);
  *point = D3DXVECTOR4(x, GroundAt(x, z, 0.5f * (box.min.y + box.max.y)), z, 1.0f);
  return true;
}

bool MatchBuilding(TesselBuildingInfo_c* building, const char* name, const D3DXVECTOR4& from, D3DXVECTOR4* target) {
  char meshName[256] = "";
  building->GetMainBuildingMeshName(meshName);
  if (!NamesMesh(name, meshName)) return false;
  // FLT_MAX also stands for "no zone taken yet", which the return below tests.
  float nearest = FLT_MAX;
  for (const BoxZone_t* zone = building->GetZones(); zone; zone = zone->m_pNext) {
    if (!(zone->m_uFlags & kTeleportZoneFlags)) continue;
    const D3DXVECTOR3 middle(0.5f * (zone->m_LocalBox.min.x + zone->m_LocalBox.max.x),
                             0.5f * (zone->m_LocalBox.min.y + zone->m_LocalBox.max.y),
                             0.5f * (zone->m_LocalBox.min.z + zone->m_LocalBox.max.z));
    D3DXVECTOR4 at;
    // The middle is taken in the zone's own space and then moved to the world, so a turned zone
    // still gives its true centre.
    D3DXVec3Transform(&at, &middle, &zone->m_ZoneToWorld);
    // Squared distance over the ground, height ignored: a zone 3 and 4 units away counts 25. Of
    // zones equally far, such as one above another, the first in the list stays.
    const float dx = at.x - from.x, dz = at.z - from.z, distance = dx * dx + dz * dz;
    if (!(distance < nearest)) continue;
    nearest = distance;
    *target = D3DXVECTOR4(at.x, GroundAt(at.x, at.z, at.y) + kTeleportAboveGround, at.z, 1.0f);
  }
  // The loop has already written the target if it took a zone; only otherwise does the main
  // building's mesh supply the point.
  return nearest < FLT_MAX || MeshPoint(building->GetMainBuilding(), target);
}

// The class name picks the test, and any class but "building" and "actor" is treated as a mesh.
// The target is written only on a match, so a failed search leaves the caller's point as it was.
bool Match(SceneObject_c* object, const char* className, const char* name, const D3DXVECTOR4& from,
           D3DXVECTOR4* target) {
  if (std::strcmp(className, "building") == 0) {
    auto* building = dynamic_cast<TesselBuildingInfo_c*>(object);
    return building && MatchBuilding(building, name, from, target);
  }
  if (std::strcmp(className, "actor") == 0) {
    const auto* character = dynamic_cast<const NPC_Physic_c*>(object);
    if (!character || std::strcmp(character->GetPersName(), name) != 0) return false;
    // The fourth row of the matrix holds the translation, which is the character's place in the
    // world.
    const D3DXMATRIX& at = object->GetTransform();
    *target = D3DXVECTOR4(at._41, at._42, at._43, 1.0f);
    return true;
  }
  const auto* mesh = dynamic_cast<const SceneStaticMesh_c*>(object);
  return mesh && mesh->GetInstance() && NamesMesh(name, mesh->GetInstance()->GetMeshName()) &&
         MeshPoint(mesh, target);
}

// The lists of the two classes in class order, each object held while it is tested.
bool Search(const char* first, const char* second, const char* name, const D3DXVECTOR4& from,
            D3DXVECTOR4* target) {
  // The index is used both in the class registry and in the world's array of lists, so it has to
  // stay within both sizes.
  for (int i = 0; i < ObjectClassRegistrator_c::kMaxClasses && i < SceneWorld_c::kClassCount; ++i) {
    const SceneObjectClass_c* objectClass = g_SceneObjectClasses.GetClassByIndex(i);
    if (!objectClass) continue;
    const char* className = objectClass->GetName();
    // Both names are tested in one pass, so the order of the class indices decides which is
    // searched first, not the order of the arguments.
    if (std::strcmp(className, first) != 0 && std::strcmp(className, second) != 0) continue;
    for (QLink_T<0>* link = g_pSceneWorld->m_apClassLists[i]; link; link = link->m_pNext) {
      SceneObject_c* object = SceneObjectFromClassLink(link);
      object->AddRef();
      const bool found = Match(object, className, name, from, target);
      object->Release();
      if (found) return true;
    }
  }
  return false;
}

}  // namespace

bool DebugTeleportTarget(const char* name, const D3DXVECTOR4& from, D3DXVECTOR4* target) {
  if (!g_pSceneWorld || !name || !name[0] || !target) return false;
  // The second search runs only if the first finds nothing, so a building wins over a plain mesh
  // of the same name.
  return Search("actor", "building", name, from, target) || Search("mesh", "staticmesh", name, from, target);
}
