// MotionObjectFuzz.cpp -- fuzz target: stored gravity objects, scatters and rigid bodies on any
// bytes.
//
// The input is an object stream as tools/MotionObjectFixtures.h writes it: after the header and
// the registry transfer, a count (up to 16) of owning pointers to scene objects, read through the
// factories of gravity objects, scatters, both kinds of rigid body (which make nothing), the
// root-bone pusher (which is no scene object) and the mesh objects a stored object may hold in
// its attachment slots. The factories here hand the bodies slots of their own, so every object a
// body makes is known even when a fatal error leaves the body; after the input the links between
// the objects are cut and each is destroyed once. Every path must end in the stream's error or in
// a fatal error the readers are meant to give, and leave nothing behind.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "core/Serializer.h"
#include "scene/RootBonePusher.h"
#include "scene/SceneGravityObject.h"
#include "scene/SceneMotion.h"
#include "scene/SceneScatters.h"
#include "tests/fuzz/FuzzStoredWorld.h"
#include "tools/MotionObjectFixtures.h"

namespace {

// The slots the bodies make their objects in; a deque never moves what it holds.
std::deque<SceneStaticMesh_c*> g_StaticMeshes;
std::deque<SceneAnimMesh_c*> g_AnimMeshes;
std::deque<SceneGravityObject_c*> g_GravityObjects;
std::deque<SceneScatters_c*> g_Scatters;
std::deque<RootBone_Pusher_c*> g_Pushers;

void StaticBody(Serializeable_c& stream, SceneStaticMesh_c*& object) {
  SceneStaticMesh_c::Serialize(stream, object, SceneStaticMesh_c::STORED_NAME_ALWAYS);
}
void AnimBody(Serializeable_c& stream, SceneAnimMesh_c*& object) {
  SceneAnimMesh_c::Serialize(stream, object, true);
}
void PusherBody(Serializeable_c& stream, RootBone_Pusher_c*& pusher) {
  // Made before its body is read.
  g_Pushers.push_back(pusher);
  RootBone_Pusher_c::Serialize(stream, pusher);
}

bool Setup() {
  FuzzStoredWorldInstall({"Unknown extension in animation name '"});
  // A stored name may name a file of another kind: the mesh, collision-mesh and animation readers
  // then end in their fatal errors, which the jump here stands in for.
  FuzzStoredWorldNoteBlocks();
  SerializerListClear();
  static SerializerInstance_c<SceneStaticMesh_c> s_Static(
      "SceneStaticMesh_c", FuzzInSlot<SceneStaticMesh_c, g_StaticMeshes, StaticBody>);
  static SerializerInstance_c<SceneAnimMesh_c> s_Anim("SceneAnimMesh_c",
                                                      FuzzInSlot<SceneAnimMesh_c, g_AnimMeshes, AnimBody>);
  static SerializerInstance_c<SceneGravityObject_c> s_Gravity(
      "SceneGravityObject_c",
      FuzzInSlot<SceneGravityObject_c, g_GravityObjects, SceneGravityObject_c::Serialize>);
  static SerializerInstance_c<SceneScatters_c> s_Scatters(
      "SceneScatters_c", FuzzInSlot<SceneScatters_c, g_Scatters, SceneScatters_c::Serialize>);
  static SerializerInstance_c<SceneMotionBox_c> s_Box("SceneMotionBox_c", SceneMotionBox_c::Serialize);
  static SerializerInstance_c<SceneMotionSphere_c> s_Sphere("SceneMotionSphere_c",
                                                            SceneMotionSphere_c::Serialize);
  static SerializerInstance_c<RootBone_Pusher_c> s_Pusher("RootBone_Pusher_c", PusherBody);
  const std::string media = "/tmp/motion_object_fuzz_" + std::to_string(getpid());
  if (!MotionObjectFixturesStart(media)) std::abort();
  return true;
}

// Every object the input made, once: the links between them (attachments, owners, own lights)
// are cut first, then each is destroyed.
void DestroyAll() {
  std::vector<SceneStaticMesh_c*> made = FuzzTakeMade(g_StaticMeshes);
  for (SceneAnimMesh_c* object : FuzzTakeMade(g_AnimMeshes)) made.push_back(object);
  for (SceneGravityObject_c* object : FuzzTakeMade(g_GravityObjects)) made.push_back(object);
  for (SceneScatters_c* object : FuzzTakeMade(g_Scatters)) made.push_back(object);
  for (SceneStaticMesh_c* object : made) {
    for (SceneObject_c*& attached : object->m_apAttached) attached = nullptr;
    object->m_pOwner = nullptr;
    object->m_pOwnLight = nullptr;
  }
  for (SceneStaticMesh_c* object : made) object->Destroy();
  for (RootBone_Pusher_c* pusher : FuzzTakeMade(g_Pushers)) delete pusher;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = Setup();
  (void)s_ready;
  FuzzStoredWorldRead("fuzz.bin", data, size, kMotionObjectFixtureVersion, FuzzStoredObjectsRead<16>);
  DestroyAll();
  return 0;
}
