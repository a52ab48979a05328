// MeshObjectFuzz.cpp -- fuzz target: stored mesh objects, animated meshes and instanced meshes on
// any bytes.
//
// The input is an object stream as tools/MeshObjectFixtures.h writes it: after the header and the
// registry transfer, a count (up to 16) of owning pointers to scene objects, read through the
// factories of the three kinds, of the client's building decorations and direction signs, and the
// attractor's (which makes nothing); the lights of their own
// light records come from the stream too. The media the fixtures name are written into a scratch
// folder once. The factories here hand the bodies slots of their own, so every object a body
// makes is known even when a fatal error leaves the body; after the input the links between the
// objects are cut and each is destroyed once. Every path must end in the stream's error or in a
// fatal error the readers are meant to give, and leave nothing behind.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Serializer.h"
#include "objects/hxBuildingDecorations.h"
#include "objects/hxDirSign.h"
#include "scene/SceneInstancedMesh.h"
#include "scene/SceneMeshObject.h"
#include "tests/fuzz/FuzzStoredWorld.h"
#include "tools/MeshObjectFixtures.h"

namespace {

// The slots the bodies make their objects in; a deque never moves what it holds.
std::deque<SceneStaticMesh_c*> g_StaticMeshes;
std::deque<SceneAnimMesh_c*> g_AnimMeshes;
std::deque<SceneInstancedMesh_c*> g_InstancedMeshes;
std::deque<hxAnimMesh_c*> g_Decorations;
std::deque<hxScatter_c*> g_Scatters;
std::deque<hxDirSign_c*> g_Signs;

void StaticBody(Serializeable_c& stream, SceneStaticMesh_c*& object) {
  SceneStaticMesh_c::Serialize(stream, object, SceneStaticMesh_c::STORED_NAME_ALWAYS);
}
void AnimBody(Serializeable_c& stream, SceneAnimMesh_c*& object) {
  SceneAnimMesh_c::Serialize(stream, object, true);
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
  static SerializerInstance_c<SceneInstancedMesh_c> s_Instanced(
      "SceneInstancedMesh_c",
      FuzzInSlot<SceneInstancedMesh_c, g_InstancedMeshes, SceneInstancedMesh_c::Serialize>);
  static SerializerInstance_c<hxAnimMesh_c> s_Decorations(
      "hxAnimMesh_c", FuzzInSlot<hxAnimMesh_c, g_Decorations, hxAnimMesh_c::Serialize>);
  static SerializerInstance_c<hxScatter_c> s_Scatters("hxScatter_c",
                                                      FuzzInSlot<hxScatter_c, g_Scatters, hxScatter_c::Serialize>);
  static SerializerInstance_c<hxDirSign_c> s_Signs("hxDirSign_c",
                                                   FuzzInSlot<hxDirSign_c, g_Signs, hxDirSign_c::Serialize>);
  static SceneAttractorSerializer_c s_Attractor;
  const std::string media = "/tmp/mesh_object_fuzz_" + std::to_string(getpid());
  const bool started = MeshObjectFixturesStart(media);
  if (!started) std::abort();
  MeshObjectFixturesAddDecorationClasses();
  return true;
}

// Every object the input made, once: the links between them (attachments, owners, own lights)
// are cut first, then each is destroyed; then every light.
void DestroyAll() {
  std::vector<SceneSpotlitObject_c*> made;
  for (SceneStaticMesh_c* object : FuzzTakeMade(g_StaticMeshes)) made.push_back(object);
  for (SceneAnimMesh_c* object : FuzzTakeMade(g_AnimMeshes)) made.push_back(object);
  for (SceneInstancedMesh_c* object : FuzzTakeMade(g_InstancedMeshes)) made.push_back(object);
  for (hxAnimMesh_c* object : FuzzTakeMade(g_Decorations)) made.push_back(object);
  for (hxScatter_c* object : FuzzTakeMade(g_Scatters)) made.push_back(object);
  for (hxDirSign_c* object : FuzzTakeMade(g_Signs)) made.push_back(object);
  for (SceneSpotlitObject_c* object : made) {
    if (auto* mesh = dynamic_cast<SceneStaticMesh_c*>(object))
      for (SceneObject_c*& attached : mesh->m_apAttached) attached = nullptr;
    object->m_pOwner = nullptr;
    object->m_pOwnLight = nullptr;
  }
  for (SceneSpotlitObject_c* object : made) object->Destroy();
  FuzzDestroyLiveLights();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = Setup();
  (void)s_ready;
  FuzzStoredWorldRead("fuzz.bin", data, size, kMeshObjectFixtureVersion, FuzzStoredObjectsRead<16>);
  DestroyAll();
  return 0;
}
