// ClientWorldObjectsFuzz.cpp -- fuzz target: stored movers and items of the client on any bytes.
//
// The input is an object stream as tools/ClientWorldObjectFixtures.h writes it: after the header
// and the registry transfer, a count (up to 16) of owning pointers to scene objects, read through
// the factories of the movers ("hxMover_c") and the items ("hxItem_c"), and of the plain and
// animated meshes that may ride on their attach points. The media and the item tables the
// fixtures name are made once. The factories hand the bodies slots of their own, so every object
// a body makes is known even when a fatal error leaves the body. Every mover read whole then
// moves: it is updated, sent towards another state and updated on to its end, so that what the
// stream gave it (states, progress, poses) is used. After the input the links between the objects
// are cut and each is destroyed once. Every path must end in the stream's error or in a fatal
// error the readers are meant to give, and leave nothing behind.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Serializer.h"
#include "objects/hxMover.h"
#include "rpg/rpgClientItem.h"
#include "scene/SceneMeshObject.h"
#include "tests/fuzz/FuzzStoredWorld.h"
#include "tools/ClientWorldObjectFixtures.h"

namespace {

// The slots the bodies make their objects in; a deque never moves what it holds.
std::deque<hxMover_c*> g_Movers;
std::deque<rpgClientItem_c*> g_Items;
std::deque<SceneStaticMesh_c*> g_StaticMeshes;
std::deque<SceneAnimMesh_c*> g_AnimMeshes;
// The movers read whole, in the order the stream gave them.
std::vector<hxMover_c*> g_Read;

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
  const std::string media =
      (std::filesystem::temp_directory_path() / ("client_world_objects_fuzz_" + std::to_string(getpid()))).string();
  if (!ClientWorldObjectFixturesStart(media)) std::abort();
  SerializerListClear();
  static SerializerInstance_c<hxMover_c> s_Mover("hxMover_c", FuzzInSlot<hxMover_c, g_Movers, hxMover_c::Serialize>);
  static SerializerInstance_c<rpgClientItem_c> s_Item(
      "hxItem_c", FuzzInSlot<rpgClientItem_c, g_Items, rpgClientItem_c::Serialize>);
  static SerializerInstance_c<SceneStaticMesh_c> s_Static(
      "SceneStaticMesh_c", FuzzInSlot<SceneStaticMesh_c, g_StaticMeshes, StaticBody>);
  static SerializerInstance_c<SceneAnimMesh_c> s_Anim("SceneAnimMesh_c",
                                                      FuzzInSlot<SceneAnimMesh_c, g_AnimMeshes, AnimBody>);
  return true;
}

void ReadObjects(Readable_c& stream) {
  SerializerTransferRegistry(stream, false);
  uint32_t count = 0;
  if (!stream.TransferValue(count) || count > kClientWorldObjectFixtureMost) return;
  for (uint32_t i = 0; i < count && !stream.HasError(); ++i) {
    SceneObject_c* object = nullptr;
    SerializerTransferObject(stream, object);
    if (auto* mover = dynamic_cast<hxMover_c*>(object); mover && !stream.HasError()) g_Read.push_back(mover);
  }
}

// A mover as the game runs it: a frame, a move to the state after its target, frames to its end.
void Move(hxMover_c* mover) {
  mover->Update(0.05);
  mover->GoToState((mover->m_iTargetState + 1) % kMoverMaxStates);
  for (int frame = 0; frame < 4 && mover->IsMoving(); ++frame) mover->Update(0.5);
}

// Every object the input made, once: the links between them (attachments, owners, own lights)
// are cut first, then each is destroyed; then every light.
void DestroyAll() {
  std::vector<SceneSpotlitObject_c*> made;
  for (hxMover_c* object : FuzzTakeMade(g_Movers)) made.push_back(object);
  for (rpgClientItem_c* object : FuzzTakeMade(g_Items)) made.push_back(object);
  for (SceneStaticMesh_c* object : FuzzTakeMade(g_StaticMeshes)) made.push_back(object);
  for (SceneAnimMesh_c* object : FuzzTakeMade(g_AnimMeshes)) made.push_back(object);
  std::sort(made.begin(), made.end());
  made.erase(std::unique(made.begin(), made.end()), made.end());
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
  const bool fatal =
      FuzzStoredWorldRead("fuzz.bin", data, size, kClientWorldObjectFixtureVersion, ReadObjects);
  if (!fatal)
    for (hxMover_c* mover : g_Read) Move(mover);
  g_Read.clear();
  DestroyAll();
  return 0;
}
