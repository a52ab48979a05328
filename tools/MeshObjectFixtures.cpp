// MeshObjectFixtures.cpp -- the stored mesh-object fixtures and their media.
#include "tools/MeshObjectFixtures.h"

#include <filesystem>
#include <vector>

#include "HXRender/FXMaterialNames.h"
#include "HXRender/FXShaderTables.h"
#include "core/FileSystem.h"
#include "core/Serializer.h"
#include "objects/hxBuildingDecorations.h"
#include "objects/hxDirSign.h"
#include "scene/Animation.h"
#include "scene/MeshInstance.h"
#include "scene/MeshParts.h"
#include "scene/MeshVertexFormat.h"
#include "scene/PackedAnimationKeys.h"
#include "scene/SceneInstancedMesh.h"
#include "scene/SceneLight.h"
#include "scene/SceneScatters.h"
#include "scene/TesselMeshClasses.h"
#include "tools/AnimationFiles.h"
#include "tools/CollisionMeshes.h"
#include "tools/MeshFiles.h"

namespace {

// Writes a small set of media, builds scene objects from them by name and stores those objects as
// serialized streams. MeshObjectFixturesStart prepares the shared tables and the class registry,
// then calls WriteMedia, which writes five files and enters each in the file table, so that the
// later create calls can name them without a folder. WriteMeshObjectFixtures and WriteDecorations
// build the objects, pass them to WriteStream and release them whether or not the writing
// succeeded. The start has to run first, because the objects need both the classes and the media.
bool WriteMedia(const std::string& folder) {
  std::filesystem::create_directories(folder);
  MeshSource_t crate = MeshFilesBox(D3DXVECTOR3(0, 0.5f, 0), D3DXVECTOR3(0.5f, 0.5f, 0.5f), "crate", "");
  // The box reaches from y = 0 to y = 1 (centre 0.5, half size 0.5), so a point at (0, 1, 0) lies
  // on its top. WriteMeshObjectFixtures hangs the lid on the crate and the rider on the lid
  // through slot 0.
  crate.m_Attach = {{1, {0, 1, 0}, {0, 0, 0}, 1}};
  MeshSource_t bush = MeshFilesBox(D3DXVECTOR3(0, 0.25f, 0), D3DXVECTOR3(0.25f, 0.25f, 0.25f), "bush", "");
  bush.m_uFlags = MESH_FLAG_WANTS_INSTANCING;
  const MeshSource_t figure = MeshFilesFigure("figure", "");
  const auto rock = CollisionSoupBox(D3DXVECTOR3(-0.5f, 0, -0.5f), D3DXVECTOR3(0.5f, 1, 0.5f));
  AnimationFigure_t skinned;
  AnimationFilesMakeFigure(&skinned);
  const AnimSkinSource_t skin = skinned.Skin();
  AnimInitializeUnpacker();
  AnimationData_i* walk = AnimationFilesMakePacked(AnimationFilesFigureWalk(40), AnimKey56_t::kType, &skin);
  const bool written =
      MeshFilesWrite(folder + "/crate.msh", kMeshFileVersion, crate) &&
      MeshFilesWrite(folder + "/bush.msh", kMeshFileVersion, bush) &&
      MeshFilesWrite(folder + "/figure.msh", kMeshFileVersion, figure) &&
      CollisionMeshWrite(folder + "/rock.cms", CollisionMeshBuild(kColMeshVersion, {{0, rock}})) &&
      AnimationFilesWrite(folder + "/walk.bca", 0x00020002, walk);
  walk->Release();
  if (!written) return false;
  for (const char* name : {"crate.msh", "bush.msh", "figure.msh", "rock.cms", "walk.bca"})
    if (!FileRegister((folder + "/" + name).c_str())) return false;
  return true;
}

// The fixture stream of the objects; false on failure.
bool WriteStream(const std::string& path, const std::vector<SceneObject_c*>& objects) {
  Writeable_c out(path.c_str(), kMeshObjectFixtureVersion);
  if (!out.Open()) return false;
  SerializerTransferRegistry(out, false);
  uint32_t count = static_cast<uint32_t>(objects.size());
  out.TransferValue(count);
  for (SceneObject_c* object : objects) SerializerTransferObject(out, object);
  // The error state is read before Close, and Close stands first in the return, so the stream is
  // closed even after a failed transfer.
  const bool sound = !out.HasError();
  return out.Close() && sound;
}

}  // namespace

bool MeshObjectFixturesStart(const std::string& mediaFolder) {
  for (int kind = 0; kind < FX_KIND_COUNT; ++kind)
    if (const FXKindInfo_t* info = FXGetKindInfo(kind)) FXMaterialNameRegister(info->name, kind);
  vfmtInit();
  MeshPartTableLoad();
  if (!MeshInstancePoolsActive()) MeshInstancePoolsInit();
  // Each class asks for NextIndex as it is made, so the order of these four lines sets the indexes
  // of the classes in the registry.
  new TesselObjectClass_Mesh_c(nullptr, g_SceneObjectClasses.NextIndex(), &g_SceneObjectClasses);
  new TesselObjectClass_StaticMesh_c(nullptr, g_SceneObjectClasses.NextIndex(), &g_SceneObjectClasses);
  new SceneObjectClass_InstancedMesh_c(g_SceneObjectClasses.NextIndex(), &g_SceneObjectClasses);
  new SceneObjectClass_Light_c(g_SceneObjectClasses.NextIndex(), &g_SceneObjectClasses);
  return WriteMedia(mediaFolder);
}

// Each class is looked up by name first, so a second call adds nothing and a "scatter" class
// registered by another start stays the only one.
void MeshObjectFixturesAddDecorationClasses() {
  if (!g_SceneObjectClasses.FindClass("scatter"))
    new SceneObjectClass_Scatter_c(g_SceneObjectClasses.NextIndex(), &g_SceneObjectClasses);
  if (!g_SceneObjectClasses.FindClass("hx_dirsign"))
    new SceneObjectClass_Mesh_c("hx_dirsign", g_SceneObjectClasses.NextIndex(), &g_SceneObjectClasses);
}

namespace {

// A building's decorations: a walking animated mesh faded half way and out of view, a scatter, a
// direction sign; false on failure.
bool WriteDecorations(const std::string& path) {
  // WriteMeshObjectFixtures writes the decorations last, so on a first run after
  // MeshObjectFixturesStart alone the four streams before them are stored while the registry still
  // lacks these two classes.
  MeshObjectFixturesAddDecorationClasses();
  hxAnimMesh_c* mesh = hxAnimMesh_c::Create(MeshInstanceCreate("figure.msh", 0));
  hxScatter_c* scatter = hxScatter_c::Create(MeshInstanceCreate("crate.msh", 0));
  hxDirSign_c* sign = hxDirSign_c::Create("crate.msh", "Market");
  bool made = mesh && scatter && sign;
  if (made) {
    Animation_c* walk = AnimationCreate("walk.bca");
    made = walk && mesh->SetAnimation(walk, 12.0f, false);
    mesh->m_fOpacity = 0.5f;
    mesh->m_bVisible = false;
    D3DXMATRIX at;
    scatter->SetTransform(*D3DXMatrixTranslation(&at, 1, 0, 2));
  }
  // With an object missing, made is false and WriteStream is not reached, so no null pointer goes
  // into the list; the loop below then releases those that were created.
  const bool written = made && WriteStream(path, {mesh, scatter, sign});
  for (SceneObject_c* object : {static_cast<SceneObject_c*>(mesh), static_cast<SceneObject_c*>(scatter),
                                static_cast<SceneObject_c*>(sign)})
    if (object) object->Release();
  return written;
}

}  // namespace

bool WriteMeshObjectFixtures(const std::string& folder) {
  std::filesystem::create_directories(folder);
  D3DXMATRIX at;
  SceneStaticMesh_c* crate = SceneMeshCreate("crate.msh", 0, nullptr);
  SceneStaticMesh_c* lid = SceneMeshCreate("crate.msh", 0, nullptr);
  SceneStaticMesh_c* rider = SceneMeshCreate("figure.msh", 0, nullptr);
  // The cast gives null if the mesh made from the figure is not an animated one, and then nothing
  // is written.
  auto* walker = dynamic_cast<SceneAnimMesh_c*>(SceneMeshCreate("figure.msh", 0, nullptr));
  SceneInstancedMesh_c* bushes = SceneInstancedMeshCreate();
  bool made = crate && lid && rider && walker;
  if (made) {
    crate->SetTransform(*D3DXMatrixTranslation(&at, 3, 0, 1));
    crate->SetCollisionMesh("rock.cms", false);
    // The crate carries the lid and the lid the rider, so crate.bin counts one object although it
    // stands for three.
    made = crate->AttachObject(0, lid) && lid->AttachObject(0, rider);
    Animation_c* walk = AnimationCreate("walk.bca");
    made = made && walk && walker->SetAnimation(walk, 12.0f, false);
    walker->SetTransform(*D3DXMatrixTranslation(&at, -2, 0, 5));
    // The bushes stand at (0, 0, 0), (2, 0, -2) and (5, 0, -5); the count of 3 is checked
    // afterwards to see that each was added.
    for (float x : {0.0f, 2.0f, 5.0f})
      bushes->AddInstance("bush.msh", *D3DXMatrixTranslation(&at, x, 0, -x), false);
    made = made && bushes->GetCount() == 3;
  }
  // The slots hold the only references of the attached objects.
  for (SceneObject_c* object : {static_cast<SceneObject_c*>(lid), static_cast<SceneObject_c*>(rider)})
    if (object) object->Release();
  // The chain stops at the first stream that fails. The crate, walker and bushes are written
  // twice, alone and together, so they must live until the last stream is done.
  const bool written = made && WriteStream(folder + "/crate.bin", {crate}) &&
                       WriteStream(folder + "/walker.bin", {walker}) &&
                       WriteStream(folder + "/bushes.bin", {bushes}) &&
                       WriteStream(folder + "/all.bin", {crate, walker, bushes}) &&
                       WriteDecorations(folder + "/decorations.bin");
  for (SceneObject_c* object : {static_cast<SceneObject_c*>(crate), static_cast<SceneObject_c*>(walker),
                                static_cast<SceneObject_c*>(bushes)})
    if (object) object->Release();
  SerializerReset();
  return written;
}
