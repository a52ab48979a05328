// ClientWorldObjectFixtures.cpp -- the stored mover and item fixtures and their media.
#include "tools/ClientWorldObjectFixtures.h"

#include <filesystem>
#include <vector>

#include "core/FileSystem.h"
#include "core/Serializer.h"
#include "objects/hxMover.h"
#include "rpg/rpgClientItem.h"
#include "rpg/rpgItemTable.h"
#include "scene/MeshInstance.h"
#include "scene/RawAnimation.h"
#include "scene/SceneObjectClass.h"
#include "tools/AnimationFiles.h"
#include "tools/ItemStreamFiles.h"
#include "tools/MeshFiles.h"
#include "tools/MeshObjectFixtures.h"

namespace {

bool WriteGate(const std::string& folder) {
  RawAnimationData_c* swing = AnimationFilesMakeRaw(AnimationFilesFigureWalk(20), nullptr);
  const bool written = MeshFilesWrite(folder + "/gate.hxa", kMeshFileVersion, MeshFilesFigure("gate", "")) &&
                       AnimationFilesWrite(folder + "/gate.bsa", kRawAnimationVersion, swing);
  swing->Release();
  return written && FileRegister((folder + "/gate.hxa").c_str()) && FileRegister((folder + "/gate.bsa").c_str());
}

bool WriteStream(const std::string& path, const std::vector<SceneObject_c*>& objects) {
  Writeable_c out(path.c_str(), kClientWorldObjectFixtureVersion);
  if (!out.Open()) return false;
  SerializerTransferRegistry(out, false);
  uint32_t count = static_cast<uint32_t>(objects.size());
  out.TransferValue(count);
  for (SceneObject_c* object : objects) SerializerTransferObject(out, object);
  const bool sound = !out.HasError();
  return out.Close() && sound;
}

// A mover of the mesh whose state 0 is shut and state 1 lies 2 up and turned a quarter, reached
// over the time.
hxMover_c* Door(const char* mesh, double openTime, bool collision) {
  hxMover_c* door = hxMover_c::CreateByName(mesh);
  if (!door) return nullptr;
  hxMoverState_t shut;
  shut.m_bCollision = collision ? 1 : 0;
  hxMoverState_t open;
  open.m_qRotation = D3DXQUATERNION(0.0f, 0.70710677f, 0.0f, 0.70710677f);
  open.m_vPosition = D3DXVECTOR4(0, 2, 0, 1);
  open.m_dMoveTime = openTime;
  door->AddState(shut);
  door->AddState(open);
  D3DXMATRIX base;
  door->SetBase(*D3DXMatrixTranslation(&base, 8, 0, 8));
  door->SetStateImmediate(0);
  return door;
}

rpgClientItem_c* Item(const char* record, const char* mesh, int32_t id, int32_t count) {
  auto* item = new rpgClientItem_c(mesh ? MeshInstanceCreate(mesh, 0) : nullptr, ItemTableFind(record));
  item->hxItem_c::m_iNetworkId = id;
  item->hxItem_c::m_iCount = count;
  return item;
}

}  // namespace

bool ClientWorldObjectFixturesStart(const std::string& mediaFolder) {
  if (!MeshObjectFixturesStart(mediaFolder)) return false;
  new SceneObjectClass_Mesh_c("hx_mover", g_SceneObjectClasses.NextIndex(), &g_SceneObjectClasses);
  new SceneObjectClass_Mesh_c("hx_item", g_SceneObjectClasses.NextIndex(), &g_SceneObjectClasses);
  ItemStreamFixtureTables();
  return WriteGate(mediaFolder);
}

bool WriteClientWorldObjectFixtures(const std::string& folder) {
  std::filesystem::create_directories(folder);
  hxMover_c* open = Door("crate.msh", 1.0, false);
  hxMover_c* moving = Door("crate.msh", 2.0, true);
  hxMover_c* gate = Door("gate.hxa", 0.0, false);
  rpgClientItem_c* riding = Item("sword", "crate.msh", 3, 1);
  rpgClientItem_c* bolts = Item("bolts", "crate.msh", 4, 30);
  rpgClientItem_c* ring = Item("ring", "bush.msh", 5, 1);
  rpgClientItem_c* bare = Item("money", nullptr, 6, 250);
  bool made = open && moving && gate;
  if (made) {
    open->m_szClickEvent = "house_door";
    open->m_iClickEventScope = 3;
    open->m_bPushesCharacters = 1;
    open->GoToState(1);
    open->Update(1.5);
    made = open->AttachObject(0, riding);
    moving->SetCollisionMesh("rock.cms", false);
    moving->GoToState(1);
    moving->Update(0.5);
    gate->m_szClickEvent = "gate";
    bolts->m_bItemHighlight = true;
    D3DXMATRIX at;
    bolts->SetTransform(*D3DXMatrixTranslation(&at, 4, 0.5f, 6));
    ring->m_bInWorld = false;
    ring->hxItem_c::m_iOwnerId = 44;
  }
  riding->Release();  // the door's slot holds it
  std::vector<SceneObject_c*> all = {open, moving, gate, bolts, ring, bare};
  const bool written = made && WriteStream(folder + "/door_open.bin", {open}) &&
                       WriteStream(folder + "/door_moving.bin", {moving}) &&
                       WriteStream(folder + "/gate.bin", {gate}) && WriteStream(folder + "/bolts.bin", {bolts}) &&
                       WriteStream(folder + "/ring_owned.bin", {ring}) &&
                       WriteStream(folder + "/no_mesh.bin", {bare}) && WriteStream(folder + "/all.bin", all) &&
                       WriteStream(folder + "/empty.bin", {});
  for (SceneObject_c* object : all)
    if (object) object->Release();
  SerializerReset();
  return written;
}
