// ClientWorldObjectsFuzz.cpp -- fuzz target: every stored form of the map's world objects, of the
// client and of the server, on any bytes.
//
// The input's first byte picks the form (ClientWorldObjectForm_t, tools/ClientWorldObjectFixtures.h;
// a byte past the last form is the empty input), the rest is the form's stream, read into the
// fixture world through the classes' own readers as the game's load reads them:
// - the client's scene objects: a count (up to 16) of owning pointers read through the factories of
//   the containers, levers, movers, items, building decorations (animated meshes, scatters, particle systems) and
//   direction signs, and of the plain and animated meshes that ride on their attach points; the
//   factories here take every other's place for the read and hand the bodies slots of their own, so
//   every object a body makes is known even when a fatal error leaves the body. Every mover read
//   whole then moves: it is updated, sent towards another state and updated on to its end; every
//   container read whole runs a few frames of its states (short of its deletion, which is its
//   world's) and every lever read whole is pulled. After
//   the input the links between the objects are cut and each is destroyed once;
// - the events objects of the fixture character (bound outside the file): a count (up to 16) of
//   owning pointers, read as the character's stream reads its own, refusing damage; each one read
//   hears of a frame, its character's creation, a collapse begun and ended and a hit, and is
//   deleted;
// - the building handlers of a client's event manager, with the fixture mover and gravity object
//   bound: each handler read runs on a probe event;
// - the server's game state of a new single-play server, refusing damage as the lobby's load
//   does: its worlds with their zones, traps, spawn places and generators, the scripts' event
//   handlers of the zones and generators, and the id tables of containers, levers and movers; the
//   worlds then run a few frames and the server is deleted with all it read.
// Every path must end in the stream's error or in a fatal error the readers are meant to give
// (a wrong label, another major version, a pointer the stream never carried, a file of another
// kind, a particle description that does not load), and leave nothing behind.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "HXParticles/Particles.h"
#include "HXParticles/SceneParticleSystem.h"
#include "characters/CharacterEvents.h"
#include "characters/NPC.h"
#include "core/ChainedListsRestore.h"
#include "core/EventManager.h"
#include "core/Serializer.h"
#include "net/GameSave.h"
#include "net/GameServer.h"
#include "objects/hxBuildingDecorations.h"
#include "objects/hxContainer.h"
#include "objects/hxDirSign.h"
#include "objects/hxLever.h"
#include "objects/hxMover.h"
#include "rpg/rpgClientItem.h"
#include "rpg/rpgServerItem.h"
#include "scene/SceneGravityObject.h"
#include "scene/SceneMeshObject.h"
#include "scene/TesselAnimStorage.h"
#include "tests/fuzz/FuzzStoredWorld.h"
#include "tools/ClientWorldObjectFixtures.h"
#include "tools/ServerWorldObjectFixtures.h"

namespace {

// The slots the client bodies make their objects in; a deque never moves what it holds.
std::deque<hxContainer_c*> g_Containers;
std::deque<hxLever_c*> g_Levers;
std::deque<hxMover_c*> g_Movers;
std::deque<rpgClientItem_c*> g_Items;
std::deque<SceneStaticMesh_c*> g_StaticMeshes;
std::deque<SceneAnimMesh_c*> g_AnimMeshes;
std::deque<hxAnimMesh_c*> g_Decorations;
std::deque<hxScatter_c*> g_Scatters;
std::deque<hxParticleSystem_c*> g_Fires;
std::deque<hxDirSign_c*> g_Signs;
// The objects read whole that then run, in the order the stream gave them.
std::vector<SceneObject_c*> g_Read;

void StaticBody(Serializeable_c& stream, SceneStaticMesh_c*& object) {
  SceneStaticMesh_c::Serialize(stream, object, SceneStaticMesh_c::STORED_NAME_ALWAYS);
}
void AnimBody(Serializeable_c& stream, SceneAnimMesh_c*& object) { SceneAnimMesh_c::Serialize(stream, object, true); }

// The client's factories of the scene objects, the only ones while a client stream is read.
struct ClientFactories_t {
  SerializerInstance_c<hxContainer_c> m_Container{
      "hxContainer_c", FuzzInSlot<hxContainer_c, g_Containers, hxContainer_c::Serialize>};
  SerializerInstance_c<hxLever_c> m_Lever{"hxLever_c", FuzzInSlot<hxLever_c, g_Levers, hxLever_c::Serialize>};
  SerializerInstance_c<hxMover_c> m_Mover{"hxMover_c", FuzzInSlot<hxMover_c, g_Movers, hxMover_c::Serialize>};
  SerializerInstance_c<rpgClientItem_c> m_Item{"hxItem_c",
                                               FuzzInSlot<rpgClientItem_c, g_Items, rpgClientItem_c::Serialize>};
  SerializerInstance_c<SceneStaticMesh_c> m_Static{"SceneStaticMesh_c",
                                                   FuzzInSlot<SceneStaticMesh_c, g_StaticMeshes, StaticBody>};
  SerializerInstance_c<SceneAnimMesh_c> m_Anim{"SceneAnimMesh_c", FuzzInSlot<SceneAnimMesh_c, g_AnimMeshes, AnimBody>};
  SerializerInstance_c<hxAnimMesh_c> m_Decoration{
      "hxAnimMesh_c", FuzzInSlot<hxAnimMesh_c, g_Decorations, hxAnimMesh_c::Serialize>};
  SerializerInstance_c<hxScatter_c> m_Scatter{"hxScatter_c", FuzzInSlot<hxScatter_c, g_Scatters, hxScatter_c::Serialize>};
  SerializerInstance_c<hxParticleSystem_c> m_Fire{
      "hxParticleSystem_c", FuzzInSlot<hxParticleSystem_c, g_Fires, hxParticleSystem_c::Serialize>};
  SerializerInstance_c<hxDirSign_c> m_Sign{"hxDirSign_c", FuzzInSlot<hxDirSign_c, g_Signs, hxDirSign_c::Serialize>};
};

bool Setup() {
  FuzzStoredWorldInstall({"Unknown extension in animation name '", "Can't load "});
  // A stored name may name a file of another kind: the mesh, collision-mesh and animation readers
  // then end in their fatal errors, which the jump here stands in for.
  FuzzStoredWorldNoteBlocks();
  const std::string media =
      (std::filesystem::temp_directory_path() / ("client_world_objects_fuzz_" + std::to_string(getpid()))).string();
  if (!ClientWorldObjectFixturesStart(media) || !ServerWorldObjectFixturesStart()) std::abort();
  return true;
}

void ReadClientObjects(Readable_c& stream) {
  SerializerTransferRegistry(stream, false);
  uint32_t count = 0;
  if (!stream.TransferValue(count) || count > kClientWorldObjectFixtureMost) return;
  for (uint32_t i = 0; i < count && !stream.HasError(); ++i) {
    SceneObject_c* object = nullptr;
    SerializerTransferObject(stream, object);
    if (object && !stream.HasError()) g_Read.push_back(object);
  }
}

// An object read whole as the game runs it. A mover: a frame, a move to the state after its
// target, frames to its end; a container: frames while it is not gone; a lever: a pull.
void Run(SceneObject_c* object) {
  if (auto* mover = dynamic_cast<hxMover_c*>(object)) {
    mover->Update(0.05);
    mover->GoToState((mover->m_iTargetState + 1) % kMoverMaxStates);
    for (int frame = 0; frame < 4 && mover->IsMoving(); ++frame) mover->Update(0.5);
  } else if (auto* container = dynamic_cast<hxContainer_c*>(object)) {
    for (int frame = 0; frame < 8 && container->m_iState != CONTAINER_GONE; ++frame) container->Update(0.5);
  } else if (auto* lever = dynamic_cast<hxLever_c*>(object)) {
    lever->Pull(nullptr);
    lever->Update(0.05);
  }
}

// Every client object the input made, once: the links between them (attachments, owners, own
// lights) are cut first, then each is destroyed; then every light and particle system.
void DestroyClientObjects() {
  std::vector<SceneSpotlitObject_c*> made;
  for (hxContainer_c* object : FuzzTakeMade(g_Containers)) made.push_back(object);
  for (hxLever_c* object : FuzzTakeMade(g_Levers)) made.push_back(object);
  for (hxMover_c* object : FuzzTakeMade(g_Movers)) made.push_back(object);
  for (rpgClientItem_c* object : FuzzTakeMade(g_Items)) made.push_back(object);
  for (SceneStaticMesh_c* object : FuzzTakeMade(g_StaticMeshes)) made.push_back(object);
  for (SceneAnimMesh_c* object : FuzzTakeMade(g_AnimMeshes)) made.push_back(object);
  for (hxAnimMesh_c* object : FuzzTakeMade(g_Decorations)) made.push_back(object);
  for (hxScatter_c* object : FuzzTakeMade(g_Scatters)) made.push_back(object);
  for (hxParticleSystem_c* object : FuzzTakeMade(g_Fires)) made.push_back(object);
  for (hxDirSign_c* object : FuzzTakeMade(g_Signs)) made.push_back(object);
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
  ParticleDestroyAllSystems();
}

void ClientObjects(const uint8_t* data, size_t size) {
  SerializerListClear();
  auto* factories = new ClientFactories_t;
  const bool fatal =
      FuzzStoredWorldRead("objects.bin", data, size, kClientWorldObjectFixtureVersion, ReadClientObjects);
  delete factories;
  SerializerListRestore();
  if (!fatal)
    for (SceneObject_c* object : g_Read) Run(object);
  g_Read.clear();
  DestroyClientObjects();
}

void EventsObjects(const uint8_t* data, size_t size) {
  NPC_c* character = ClientWorldObjectFixtureCharacter();
  std::vector<hxEventsCharacter_c*> read;
  ClientWorldObjectFixturesBind(WORLD_FORM_EVENTS_OBJECTS);
  FuzzStoredWorldRead("events.bin", data, size, kClientWorldObjectFixtureVersion, [&read](Readable_c& stream) {
    // As the character's own stream reads its events object.
    stream.SetRefusesDamage();
    SerializerTransferRegistry(stream, true);
    uint32_t count = 0;
    if (!stream.TransferValue(count) || count > kClientWorldObjectFixtureMost) return;
    for (uint32_t i = 0; i < count && !stream.HasError(); ++i) {
      hxEventsCharacter_c* events = nullptr;
      if (SerializerTransferObject(stream, events)) read.push_back(events);
    }
  });
  SerializerRegisteredFree();
  const uint32_t die = AnimStateFromString("die1");
  CharacterDamage_t damage;
  damage.m_aParts[0] = {3.0f, 1u};
  for (hxEventsCharacter_c* events : read) {
    if (events->m_pCharacter == character) {
      events->Update(0.05);
      events->OnCreated();
      events->OnAnimStateEnter(die);
      events->Update(0.05);
      events->OnAnimStateLeave(die);
      events->OnDamage(damage);
    }
    delete events;
  }
}

void ClientHandlers(const uint8_t* data, size_t size) {
  hxMover_c* mover = ClientWorldObjectFixtureMover();
  SceneGravityObject_c* gravity = ClientWorldObjectFixtureGravity();
  auto* manager = new EventManager_c;
  ClientWorldObjectFixturesBind(WORLD_FORM_CLIENT_HANDLERS);
  FuzzStoredWorldRead("handlers.bin", data, size, kClientHandlersFixtureVersion, [manager](Readable_c& stream) {
    SerializerTransferRegistry(stream, true);
    manager->Transfer(stream, nullptr);
  });
  // Whatever came back runs: doors move the mover (or nothing for a state it lacks), the gravity
  // handler lets the object go.
  for (int i = 0; i < manager->GetCount(); ++i) {
    EventHandler_c* handler = manager->GetHandler(i);
    manager->Dispatch(ScriptEventMake(handler->GetName(), handler->GetKind()), nullptr);
  }
  mover->Update(10.0);
  mover->SetStateImmediate(0);
  gravity->m_bFrozen = 1;
  delete manager;
  SerializerRegisteredFree();
}

void ServerState(const uint8_t* data, size_t size) {
  GameServer_c* server = ServerWorldObjectFixtureServer();
  const bool fatal = FuzzStoredWorldRead("server.bin", data, size, kSavedGameVersion, [server](Readable_c& stream) {
    stream.SetRefusesDamage();
    ServerWorldObjectFixtureTransfer(stream, server);
  });
  if (!fatal)
    for (int frame = 0; frame < 3; ++frame) ServerWorldObjectFixtureRun(server, 0.5);
  delete server;
  // Items a read kept for no server (a body that failed before it was given one).
  ServerItemsRelease(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = Setup();
  (void)s_ready;
  if (size == 0) return 0;
  const uint8_t* stream = data + 1;
  const size_t bytes = size - 1;
  switch (data[0]) {
    case WORLD_FORM_CLIENT_OBJECTS:
      ClientObjects(stream, bytes);
      break;
    case WORLD_FORM_EVENTS_OBJECTS:
      EventsObjects(stream, bytes);
      break;
    case WORLD_FORM_CLIENT_HANDLERS:
      ClientHandlers(stream, bytes);
      break;
    case WORLD_FORM_SERVER_STATE:
      ServerState(stream, bytes);
      break;
    default:
      break;
  }
  return 0;
}
