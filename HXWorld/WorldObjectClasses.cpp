// WorldObjectClasses.cpp -- the registration of the world's object classes.
#include "HXWorld/WorldObjectClasses.h"

#include <cstdint>

#include "HXParticles/SceneParticleSystem.h"
#include "HXWorld/ColLand.h"
#include "HXWorld/TesselBuildingInfo.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/WorldRender.h"
#include "scene/ColMeshClass.h"
#include "scene/ColWorld.h"
#include "scene/Decals.h"
#include "scene/CutSceneObjects.h"
#include "scene/ModuleScene.h"
#include "scene/SceneGravityObject.h"
#include "scene/SceneCamera.h"
#include "scene/SceneInstancedMesh.h"
#include "scene/SceneLight.h"
#include "scene/SceneMotion.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneScatters.h"
#include "scene/SceneSound.h"
#include "scene/TesselActorClass.h"
#include "scene/TesselMeshClasses.h"

// Makes the scene classes one by one, each constructor taking the registry's next index, then the
// collision classes that refer to them by name. The pointers from new are dropped here, so later
// code, like the last line, reaches a class through the registry. Moving a line shifts the index
// of the classes after it, and with it their bits in the class masks.
void RegisterWorldObjectClasses() {
  ObjectClassRegistrator_c* registry = &g_SceneObjectClasses;
  SceneMeshClassMaskClear();
  new TesselObjectClass_LandObject_c(registry->NextIndex(), registry);
  new SceneObjectClass_Sound_c(registry->NextIndex(), registry);
  new SceneObjectClass_Light_c(registry->NextIndex(), registry);
  new SceneObjectClass_ParticleSystem_c("particles", registry->NextIndex(), registry);
  new SceneObjectClass_AttractorSystem_c(nullptr, registry->NextIndex(), registry);
  new SceneObjectClass_Locator_c(registry->NextIndex(), registry);
  new SceneObjectClass_CutMesh_c(registry->NextIndex(), registry);
  new TesselObjectClass_Mesh_c(nullptr, registry->NextIndex(), registry);
  new TesselObjectClass_StaticMesh_c(nullptr, registry->NextIndex(), registry);
  new SceneObjectClass_Gravity_c(registry->NextIndex(), registry);
  new SceneObjectClass_Motion_c(registry->NextIndex(), registry);
  new SceneObjectClass_DecalBatch_c(registry->NextIndex(), registry);
  new SceneObjectClass_Scatter_c(registry->NextIndex(), registry);
  new SceneObjectClass_InstancedMesh_c(registry->NextIndex(), registry);
  new TesselObjectClass_BuildingInfo_c(registry->NextIndex(), registry);
  // Handed over before the actor class is made. It is the list WorldRender runs right after it
  // flushes the opaque meshes.
  ActorClassSetDrawCallbacks(&g_WorldOpaqueDoneCallbacks);
  new TesselObjectClass_Actor_c(registry->NextIndex(), registry);
  new SceneObjectClass_Camera_c(registry->NextIndex(), registry);

  RegisterCollisionMeshClasses();
  // The second name is a scene class made above, so this pairing comes after it.
  new ColObjectClass_Mesh_c("colactor", "actor");
  new ColObjectClass_Land_c();
  // The result of GetClass is used at once, so the gravity class must already be registered under
  // exactly this name.
  SceneMeshClassMaskAdd(registry->GetClass("gravitymesh")->m_iIndex);
}
