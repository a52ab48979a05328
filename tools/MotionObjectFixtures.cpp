// MotionObjectFixtures.cpp -- the stored gravity-object, scatter and rigid-body fixtures.
#include "tools/MotionObjectFixtures.h"

#include <filesystem>
#include <vector>

#include "core/Serializer.h"
#include "scene/Animation.h"
#include "scene/SceneGravityObject.h"
#include "scene/SceneMotion.h"
#include "scene/SceneScatters.h"
#include "tools/MeshObjectFixtures.h"

namespace {

// The fixture stream of the objects; false on failure.
bool WriteStream(const std::string& path, const std::vector<SceneObject_c*>& objects) {
  Writeable_c out(path.c_str(), kMotionObjectFixtureVersion);
  if (!out.Open()) return false;
  SerializerTransferRegistry(out, false);
  uint32_t count = static_cast<uint32_t>(objects.size());
  out.TransferValue(count);
  for (SceneObject_c* object : objects) SerializerTransferObject(out, object);
  // Read before Close, which then runs whatever the transfers gave.
  const bool sound = !out.HasError();
  return out.Close() && sound;
}

}  // namespace

bool MotionObjectFixturesStart(const std::string& mediaFolder) {
  // The mesh classes and the media come first: the three classes below take the next free indexes,
  // and the objects made later name the files this call enters. If it fails, none of those three
  // classes and no pool is added.
  if (!MeshObjectFixturesStart(mediaFolder)) return false;
  ObjectClassRegistrator_c* registry = &g_SceneObjectClasses;
  new SceneObjectClass_Gravity_c(registry->NextIndex(), registry);
  new SceneObjectClass_Motion_c(registry->NextIndex(), registry);
  new SceneObjectClass_Scatter_c(registry->NextIndex(), registry);
  SceneGravityObjectsCreate();
  SceneRigidBodiesCreate();
  return true;
}

// Needs MotionObjectFixturesStart to have run, for the classes, the pools and the media named
// here.
bool WriteMotionObjectFixtures(const std::string& folder) {
  std::filesystem::create_directories(folder);
  D3DXMATRIX at;
  SceneGravityObject_c* falling = SceneGravityObjectCreate("crate.msh", false);
  SceneGravityObject_c* resting = SceneGravityObjectCreate("crate.msh", true);
  SceneScatters_c* scatter = SceneScattersCreate("figure.msh", 0.5f, 0);
  SceneStaticMesh_c* item = SceneMeshCreate("crate.msh", 0, nullptr);
  bool made = falling && resting && scatter && item;
  // Both stay null when a creation above failed, so the release loop passes over them.
  SceneObject_c* box = nullptr;
  SceneObject_c* sphere = nullptr;
  if (made) {
    falling->SetTransform(*D3DXMatrixTranslation(&at, 4, 9, 2));
    falling->SetVelocity(D3DXVECTOR4(1, -3, 0.5f, 0));
    // This crate is stored at rest with no spin, while the falling one gets a place and a
    // velocity, so the two files hold both states.
    resting->m_bAtRest = 1;
    resting->m_fSpin = 0.0f;
    Animation_c* walk = AnimationCreate("walk.bca");
    made = walk && scatter->SetAnimation(walk, 12.0f, false);
    scatter->SetTransform(*D3DXMatrixTranslation(&at, -2, 0, 5));
    scatter->SetLastRoot(D3DXVECTOR4(0.25f, 1.0f, 0.0f, 1.0f));
    // Set before the bodies are made, so both are created from an item that already carries the
    // flag.
    item->m_uFlags |= SCENE_MOTION_SIMULATED;
    box = CreateMotionBox(item, nullptr, D3DXVECTOR4(0, 0, 3.5f, 0), D3DXVECTOR4(0, 0, 0, 0));
    sphere = CreateMotionSphere(item, D3DXVECTOR4(3.5f, 0, 0, 0));
  }
  // The box and the sphere share one item: bodies.bin lists just the two bodies, while all.bin
  // counts six objects and puts the item after the bodies made from it.
  const bool written = made && WriteStream(folder + "/falling.bin", {falling}) &&
                       WriteStream(folder + "/resting.bin", {resting}) &&
                       WriteStream(folder + "/scatter.bin", {scatter}) &&
                       WriteStream(folder + "/bodies.bin", {box, sphere}) &&
                       WriteStream(folder + "/all.bin", {falling, resting, scatter, box, sphere, item});
  // Without a world the bodies keep their makers' references.
  for (SceneObject_c* object :
       {box, sphere, static_cast<SceneObject_c*>(falling), static_cast<SceneObject_c*>(resting),
        static_cast<SceneObject_c*>(scatter), static_cast<SceneObject_c*>(item)})
    if (object) object->Release();
  SerializerReset();
  return written;
}
