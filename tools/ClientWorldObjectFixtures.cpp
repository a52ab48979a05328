// ClientWorldObjectFixtures.cpp -- the stored client world object fixtures, their media and the
// objects outside the files.
#include "tools/ClientWorldObjectFixtures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "HXParticles/ModuleParticles.h"
#include "HXParticles/SceneParticleSystem.h"
#include "characters/NPC.h"
#include "core/EventManager.h"
#include "core/FileSystem.h"
#include "core/Serializer.h"
#include "objects/hxBuildingDecorations.h"
#include "objects/hxContainer.h"
#include "objects/hxDirSign.h"
#include "objects/hxEventsCharacters.h"
#include "objects/hxLever.h"
#include "objects/hxMover.h"
#include "rpg/rpgClientItem.h"
#include "rpg/rpgItemTable.h"
#include "scene/Animation.h"
#include "scene/MeshInstance.h"
#include "scene/RawAnimation.h"
#include "scene/SceneGravityObject.h"
#include "scene/SceneObjectClass.h"
#include "tools/AnimationFiles.h"
#include "tools/BuildingHandlerSeeds.h"
#include "tools/CharacterFixtures.h"
#include "tools/ItemStreamFiles.h"
#include "tools/MeshFiles.h"
#include "tools/MeshObjectFixtures.h"
#include "tools/ParticleFiles.h"

namespace {

// Makes movers, items, decorations, containers, a lever and characters' events objects, and writes
// them as fixture files. The start function must succeed first: it registers the classes, prepares
// the media and makes the character, mover and gravity object held in these statics. Streams of
// events objects and handlers refer to those shared objects, so they are bound to the serializer
// before such a stream is written. Each fixture goes through one writer, which serializes into a
// scratch file and copies the result behind a leading form byte.
NPC_c* g_pCharacter = nullptr;
hxMover_c* g_pMover = nullptr;
SceneGravityObject_c* g_pGravity = nullptr;

// The demo's particle files compiled into the folder's "particles", then read afresh, under their
// own names, from a clean registry; the class "particles" and the particle objects' pool.
bool StartParticles(const std::string& mediaFolder) {
  const std::string folder = mediaFolder + "/particles";
  std::filesystem::create_directories(folder);
  // This first run of the module serves only the compiling; the objects use what the second run
  // loads.
  if (!GetModuleParticles()->Init()) return false;
  for (const ParticleDemoScript_t& demo : ParticleDemoScripts())
    if (!ParticleCompileScript(demo.m_pScript, folder + "/" + demo.m_pFile, demo.m_pMain)) return false;
  GetModuleParticles()->Shutdown();
  // The fire is later created from a bare file name, so the folder has to be on the search path.
  if (!GetModuleParticles()->Init() || !FileAddSearchPath(folder.c_str(), false, false)) return false;
  new SceneObjectClass_ParticleSystem_c(nullptr, g_SceneObjectClasses.NextIndex(), &g_SceneObjectClasses);
  ParticleObjectsCreate();
  return true;
}

// The animated gate with its swing; the crate container with its broken figure and the breaking
// swing; the lever.
bool WriteGate(const std::string& folder) {
  // One animation serves both the gate and the broken crate, so it is released only after both
  // files are written. The release also runs when a write has failed.
  RawAnimationData_c* swing = AnimationFilesMakeRaw(AnimationFilesFigureWalk(20), nullptr);
  const MeshSource_t crate = MeshFilesBox(D3DXVECTOR3(0, 0.5f, 0), D3DXVECTOR3(0.5f, 0.5f, 0.5f), "crate", "");
  const MeshSource_t lever = MeshFilesBox(D3DXVECTOR3(0, 0.5f, 0), D3DXVECTOR3(0.1f, 0.5f, 0.1f), "lever", "");
  bool written = MeshFilesWrite(folder + "/gate.hxa", kMeshFileVersion, MeshFilesFigure("gate", "")) &&
                 AnimationFilesWrite(folder + "/gate.bsa", kRawAnimationVersion, swing) &&
                 MeshFilesWrite(folder + "/crate.hxs", kMeshFileVersion, crate) &&
                 MeshFilesWrite(folder + "/crate_crack.hxa", kMeshFileVersion, MeshFilesFigure("crate_crack", "")) &&
                 AnimationFilesWrite(folder + "/crate_crack.bsa", kRawAnimationVersion, swing) &&
                 MeshFilesWrite(folder + "/lever.hxs", kMeshFileVersion, lever);
  swing->Release();
  for (const char* name : {"gate.hxa", "gate.bsa", "crate.hxs", "crate_crack.hxa", "crate_crack.bsa", "lever.hxs"})
    written = written && FileRegister((folder + "/" + name).c_str());
  return written;
}

// Writes the registry, a 32-bit count and then one record per object. An empty list is valid and
// gives a stream with a count of 0.
bool WriteStream(const std::string& path, const std::vector<SceneObject_c*>& objects) {
  return WriteWorldObjectFixture(path, WORLD_FORM_CLIENT_OBJECTS, kClientWorldObjectFixtureVersion,
                                 [&objects](Serializeable_c& out) {
                                   SerializerTransferRegistry(out, false);
                                   uint32_t count = static_cast<uint32_t>(objects.size());
                                   out.TransferValue(count);
                                   for (SceneObject_c* object : objects) SerializerTransferObject(out, object);
                                   // Transfer errors are not reported here; the writer asks the
                                   // stream for them after the body returns.
                                   return true;
                                 });
}

// The events objects of the fixture character: the Mullog armed and collapsed, and one of each
// other class, alone and all together.
bool WriteEventsObjects(const std::string& folder) {
  std::vector<hxEventsCharacter_c*> all;
  // Kept in a variable of its own because it shares its class, and so its class name, with the
  // armed one.
  auto* collapsed = new hxEventsMullog_c();
  collapsed->Disarm();
  for (hxEventsCharacter_c* events :
       {static_cast<hxEventsCharacter_c*>(new hxEventsMullog_c()), static_cast<hxEventsCharacter_c*>(collapsed),
        static_cast<hxEventsCharacter_c*>(new hxEventsBigMullog_c()),
        static_cast<hxEventsCharacter_c*>(new hxEventsGolem_c()),
        static_cast<hxEventsCharacter_c*>(new hxEventsDarkElemental_c()),
        static_cast<hxEventsCharacter_c*>(new hxEventsRaisedUndead_c()),
        static_cast<hxEventsCharacter_c*>(new hxEventsZombie_c()),
        static_cast<hxEventsCharacter_c*>(new hxEventsChamion_c())}) {
    // All eight objects point to the same shared character, which is the one the bind step
    // registers.
    events->m_pCharacter = g_pCharacter;
    all.push_back(events);
  }
  const auto write = [](const std::string& path, const std::vector<hxEventsCharacter_c*>& objects) {
    return WriteWorldObjectFixture(path, WORLD_FORM_EVENTS_OBJECTS, kClientWorldObjectFixtureVersion,
                                   [&objects](Serializeable_c& out) {
                                     // Binding is repeated inside each body because the writer
                                     // resets the serializer after every file. It must precede the
                                     // registry, which is written here with the registered objects
                                     // in place.
                                     ClientWorldObjectFixturesBind(WORLD_FORM_EVENTS_OBJECTS);
                                     SerializerTransferRegistry(out, true);
                                     uint32_t count = static_cast<uint32_t>(objects.size());
                                     out.TransferValue(count);
                                     for (hxEventsCharacter_c* events : objects) SerializerTransferObject(out, events);
                                     // Done only after the last record, since the records may
                                     // refer to the registered character.
                                     SerializerRegisteredFree();
                                     return true;
                                   });
  };
  bool written = true;
  for (hxEventsCharacter_c* events : all) {
    std::string name = events->GetClassName();
    // Without the suffix both objects of this class would get the same path, and the second would
    // overwrite the first.
    if (events == collapsed) name += "_collapsed";
    // After a failure the remaining files are skipped, but the loop ends normally and the objects
    // are still deleted below.
    written = written && write(folder + "/events_" + name + ".bin", {events});
  }
  written = written && write(folder + "/events_all.bin", all);
  for (hxEventsCharacter_c* events : all) delete events;
  return written;
}

// The building handlers of a client's event manager.
bool WriteHandlers(const std::string& folder) {
  bool written = true;
  for (const BuildingHandlerSeed_t& seed : BuildingHandlerSeeds()) {
    // A fresh manager for each seed keeps the handlers of one file out of the next.
    EventManager_c manager;
    seed.m_pfnFill(manager, g_pMover, g_pGravity);
    const std::string path = folder + "/handlers_" + seed.m_pszName + ".bin";
    written = written && WriteWorldObjectFixture(path, WORLD_FORM_CLIENT_HANDLERS, kClientHandlersFixtureVersion,
                                                 [&manager](Serializeable_c& out) {
                                                   // Registers the same mover and gravity object that
                                                   // the fill function was given above, before the
                                                   // handlers that may refer to them are written.
                                                   ClientWorldObjectFixturesBind(WORLD_FORM_CLIENT_HANDLERS);
                                                   SerializerTransferRegistry(out, true);
                                                   manager.Transfer(out, nullptr);
                                                   SerializerRegisteredFree();
                                                   return true;
                                                 });
  }
  return written;
}

// A mover of the mesh whose state 0 is shut and state 1 lies 2 up and turned a quarter, reached
// over the time.
hxMover_c* Door(const char* mesh, double openTime, bool collision) {
  // Returns null when the mover cannot be created from the mesh; the caller must check before
  // using it.
  hxMover_c* door = hxMover_c::CreateByName(mesh);
  if (!door) return nullptr;
  hxMoverState_t shut;
  shut.m_bCollision = collision ? 1 : 0;
  hxMoverState_t open;
  // A turn by an angle stores the sine and cosine of half of it: for 90 degrees about y, both are
  // those of 45 degrees, 0.7071.
  open.m_qRotation = D3DXQUATERNION(0.0f, 0.70710677f, 0.0f, 0.70710677f);
  open.m_vPosition = D3DXVECTOR4(0, 2, 0, 1);
  // The time belongs to the state being moved to, so it governs the way from shut to open.
  open.m_dMoveTime = openTime;
  // The order of adding gives the state numbers: shut becomes 0 and open becomes 1.
  door->AddState(shut);
  door->AddState(open);
  D3DXMATRIX base;
  door->SetBase(*D3DXMatrixTranslation(&base, 8, 0, 8));
  door->SetStateImmediate(0);
  return door;
}

// A null mesh gives an item without a mesh instance. The record is looked up in the item tables,
// which the start function has to have filled.
rpgClientItem_c* Item(const char* record, const char* mesh, int32_t id, int32_t count) {
  auto* item = new rpgClientItem_c(mesh ? MeshInstanceCreate(mesh, 0) : nullptr, ItemTableFind(record));
  item->hxItem_c::m_iNetworkId = id;
  item->hxItem_c::m_iCount = count;
  return item;
}

}  // namespace

// Stops at the first failure and returns false, leaving the three shared objects null. The classes
// must be registered before the objects that use them are made.
bool ClientWorldObjectFixturesStart(const std::string& mediaFolder) {
  if (!MeshObjectFixturesStart(mediaFolder)) return false;
  MeshObjectFixturesAddDecorationClasses();
  // These classes take the next free index in turn, so their order here decides their slots.
  new SceneObjectClass_Mesh_c("hx_mover", g_SceneObjectClasses.NextIndex(), &g_SceneObjectClasses);
  new SceneObjectClass_Mesh_c("hx_item", g_SceneObjectClasses.NextIndex(), &g_SceneObjectClasses);
  new SceneObjectClass_Mesh_c("hx_container", g_SceneObjectClasses.NextIndex(), &g_SceneObjectClasses);
  new SceneObjectClass_Mesh_c("hx_lever", g_SceneObjectClasses.NextIndex(), &g_SceneObjectClasses);
  // Precedes the making of the shared gravity object below, which lives in this pool.
  SceneGravityObjectsCreate();
  new SceneObjectClass_Gravity_c(g_SceneObjectClasses.NextIndex(), &g_SceneObjectClasses);
  ItemStreamFixtureTables();
  // The character system starts last in this chain, and the character below is made only if it
  // came up.
  if (!WriteGate(mediaFolder) || !StartParticles(mediaFolder) || !CharacterFixturesStart()) return false;
  g_pCharacter = CharacterFixturesMake(1, "villager");
  g_pMover = new hxMover_c(nullptr);
  // Two unturned states, the second 2 above the first, give handlers a mover with somewhere to go.
  g_pMover->AddState(D3DXQUATERNION(0, 0, 0, 1), D3DXVECTOR4(0, 0, 0, 1));
  g_pMover->AddState(D3DXQUATERNION(0, 0, 0, 1), D3DXVECTOR4(0, 2, 0, 1));
  // Kept for the process: its pool's delete is the world's.
  g_pGravity = new SceneGravityObject_c(nullptr, true);
  return true;
}

// The three getters lend the shared objects without handing over ownership, and return null until
// the start function has succeeded.
NPC_c* ClientWorldObjectFixtureCharacter() { return g_pCharacter; }
hxMover_c* ClientWorldObjectFixtureMover() { return g_pMover; }
SceneGravityObject_c* ClientWorldObjectFixtureGravity() { return g_pGravity; }

// Emptying the list first makes repeated calls give the same registrations in the same order. The
// form of plain client objects registers nothing, and its streams stand alone.
void ClientWorldObjectFixturesBind(ClientWorldObjectForm_t form) {
  SerializerRegisteredFree();
  if (form == WORLD_FORM_EVENTS_OBJECTS) SerializerRegisterObject(g_pCharacter);
  if (form == WORLD_FORM_CLIENT_HANDLERS) {
    SerializerRegisterObject(g_pMover);
    SerializerRegisterObject(g_pGravity);
  }
}

// Produces one byte of form followed by the serializer's complete file. It returns false if
// opening, the body, the stream or closing fails, or if the scratch file comes back empty.
bool WriteWorldObjectFixture(const std::string& path, uint8_t form, uint32_t version,
                             const std::function<bool(Serializeable_c&)>& body) {
  // The serializer writes a whole file of its own, so the form byte can only be put in front by
  // copying.
  const std::string scratch = path + ".tmp";
  bool written = false;
  {
    // The inner scope ends the stream's life before the scratch file is read back.
    Writeable_c out(scratch.c_str(), version);
    if (out.Open()) {
      // The body's own result is not enough, because a failed transfer shows only in the stream's
      // error state.
      written = body(out) && !out.HasError();
      // Close stands on the left so that it runs even when the body has failed.
      written = out.Close() && written;
    }
  }
  // Also runs after a failure, so no registration of this file carries over to the next.
  SerializerReset();
  std::vector<char> bytes;
  {
    // The scope closes the reader before the removal, as Windows refuses to delete a file opened
    // this way.
    std::ifstream in(scratch, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Passing an error code keeps a failed removal from throwing; a leftover scratch file does not
  // fail the fixture.
  std::error_code error;
  std::filesystem::remove(scratch, error);
  // Tested before the target is opened for truncation, so a failed serialization leaves an
  // existing file at the path untouched.
  if (!written || bytes.empty()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.put(static_cast<char>(form));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return out.good();
}

// Builds all objects first, writes them singly and together, then releases them whether or not the
// writing succeeded. The start function must have run, as the meshes, classes and item records
// come from there.
bool WriteClientWorldObjectFixtures(const std::string& folder) {
  std::filesystem::create_directories(folder);
  hxMover_c* open = Door("crate.msh", 1.0, false);
  hxMover_c* moving = Door("crate.msh", 2.0, true);
  hxMover_c* gate = Door("gate.hxa", 0.0, false);
  rpgClientItem_c* riding = Item("sword", "crate.msh", 3, 1);
  rpgClientItem_c* bolts = Item("bolts", "crate.msh", 4, 30);
  rpgClientItem_c* ring = Item("ring", "bush.msh", 5, 1);
  rpgClientItem_c* bare = Item("money", nullptr, 6, 250);
  // Covers the three doors, which may be null; the steps that use them are skipped otherwise.
  bool made = open && moving && gate;
  if (made) {
    open->m_szClickEvent = "house_door";
    open->m_iClickEventScope = 3;
    open->m_bPushesCharacters = 1;
    open->GoToState(1);
    // The door needs 1.0 seconds to open, so a step of 1.5 takes it past the end of the move and
    // it is stored at rest.
    open->Update(1.5);
    made = open->AttachObject(0, riding);
    moving->SetCollisionMesh("rock.cms", false);
    moving->GoToState(1);
    // Half a second of a 2.0 second move stores this door a quarter of the way through its time,
    // still in motion.
    moving->Update(0.5);
    gate->m_szClickEvent = "gate";
    bolts->m_bItemHighlight = true;
    D3DXMATRIX at;
    bolts->SetTransform(*D3DXMatrixTranslation(&at, 4, 0.5f, 6));
    // Stored as an owned item that is not lying in the world, in contrast to the bolts placed
    // above.
    ring->m_bInWorld = false;
    ring->hxItem_c::m_iOwnerId = 44;
  }
  riding->Release();  // the door's slot holds it
  // A building's decorations: a walking figure faded half way and out of view, a scatter, a fire
  // stopped while its roof is hidden; and a direction sign.
  hxAnimMesh_c* figure = hxAnimMesh_c::Create(MeshInstanceCreate("figure.msh", 0));
  hxScatter_c* scatter = hxScatter_c::Create(MeshInstanceCreate("crate.msh", 0));
  hxParticleSystem_c* fire = hxParticleSystem_c::Create(ParticleDemoScripts().front().m_pFile);
  hxDirSign_c* sign = hxDirSign_c::Create("crate.msh", "Market");
  made = made && figure && scatter && fire && sign;
  if (made) {
    Animation_c* walk = AnimationCreate("walk.bca");
    // The test of the pointer comes first, so a walk that did not load fails the fixture without
    // being handed to the figure.
    made = walk && figure->SetAnimation(walk, 12.0f, false);
    figure->m_fOpacity = 0.5f;
    figure->m_bVisible = false;
    D3DXMATRIX at;
    scatter->SetTransform(*D3DXMatrixTranslation(&at, 1, 0, 2));
    fire->SetTransform(*D3DXMatrixTranslation(&at, 2, 1, 2));
    // The flag and the system's emission are both switched off, so the stored object and its
    // particle system agree.
    fire->m_bRunning = false;
    ParticleSystemStopEmission(fire->GetSystem());
  }
  // An intact crate with its lifetime effect, one broken and waiting as debris, and a lever.
  hxContainer_c* crate = hxContainer::Spawn("crate", false);
  hxContainer_c* broken = hxContainer::Spawn("crate", false);
  hxLever_c* lever = hxLever::Spawn("lever", false);
  made = made && crate && broken && lever;
  if (made) {
    crate->m_iId = 0;
    crate->SetEffectName("CRATE_GLOW");
    crate->m_bLifetimeEffect = true;
    crate->m_bHighlight = true;
    broken->m_iId = 1;
    // The stay and fade times are set before the breaking, so they are in place when the debris
    // state begins.
    broken->SetStayTime(7.5);
    broken->SetFadeTime(2.0);
    made = broken->Break(nullptr);
    // At most 40 steps of 0.1, or 4 seconds, are allowed for the breaking, which bounds the loop
    // if the state never changes. It stops at the first step that leaves the breaking state, well
    // within the 7.5 seconds the debris stays.
    for (int frame = 0; frame < 40 && broken->m_iState == CONTAINER_BREAKING; ++frame) broken->Update(0.1);
    // A crate still breaking after the last step fails the whole set, so the file is never written
    // in the wrong state.
    made = made && broken->m_iState == CONTAINER_DEBRIS;
    lever->m_iId = 0;
    D3DXMATRIX at;
    lever->SetTransform(*D3DXMatrixTranslation(&at, 6, 0, 2));
  }
  // The sword is missing from this list because its reference was already released above; a second
  // release would be one too many.
  std::vector<SceneObject_c*> all = {open,   moving,  gate, bolts, ring,  bare, figure,
                                     scatter, fire, sign, crate, broken, lever};
  // The flag leads the chain, so no null object reaches a writer. The first failure skips the
  // files after it, while those already written remain.
  const bool written = made && WriteStream(folder + "/door_open.bin", {open}) &&
                       WriteStream(folder + "/door_moving.bin", {moving}) &&
                       WriteStream(folder + "/gate.bin", {gate}) && WriteStream(folder + "/bolts.bin", {bolts}) &&
                       WriteStream(folder + "/ring_owned.bin", {ring}) &&
                       WriteStream(folder + "/no_mesh.bin", {bare}) &&
                       WriteStream(folder + "/decorations.bin", {figure, scatter, fire}) &&
                       WriteStream(folder + "/sign.bin", {sign}) && WriteStream(folder + "/crate.bin", {crate}) &&
                       WriteStream(folder + "/crate_broken.bin", {broken}) &&
                       WriteStream(folder + "/lever.bin", {lever}) && WriteStream(folder + "/all.bin", all) &&
                       WriteStream(folder + "/empty.bin", {}) && WriteEventsObjects(folder) &&
                       WriteHandlers(folder);
  for (SceneObject_c* object : all)
    if (object) object->Release();
  SerializerReset();
  return written;
}
