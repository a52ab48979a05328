// MotionWorldFixture.h -- a level world for the objects that move on their own: flat land at
// y = 1 with its collision, a collision-mesh table whose top is at y = 3, the world's moving
// classes and stand-ins of the game's, the pools of the scene module, and a few meshes.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HXWorld/ColLand.h"
#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "core/FileSystem.h"
#include "core/ModuleQrnConfig.h"
#include "core/Serializer.h"
#include "scene/ColMesh.h"
#include "scene/ColMeshClass.h"
#include "scene/ModuleScene.h"
#include "scene/SceneGravityObject.h"
#include "scene/SceneMotion.h"
#include "scene/SceneScatters.h"
#include "scene/TesselMeshClasses.h"
#include "tests/HXWorld/WorldTestSupport.h"
#include "tests/TestSupport.h"
#include "tests/scene/MeshFixture.h"
#include "tools/CollisionMeshes.h"

namespace motiontest {

constexpr int kTiles = 2;  // 32 x 32 units
constexpr uint32_t kStoredVersion = 0x00010000;
constexpr float kLandY = 1.0f;
// The table: a collision-mesh box over x and z 20..28, its top at y = 3.
constexpr float kTableX0 = 20.0f, kTableX1 = 28.0f, kTableY = 3.0f;

inline D3DXVECTOR4 P(float x, float y, float z) { return D3DXVECTOR4(x, y, z, 1.0f); }
inline D3DXVECTOR4 V(float x, float y, float z) { return D3DXVECTOR4(x, y, z, 0.0f); }

inline D3DXMATRIX Translation(float x, float y, float z) {
  D3DXMATRIX m;
  return *D3DXMatrixTranslation(&m, x, y, z);
}

// What the collision-mesh table belongs to.
class TableSource_c : public SceneObject_c {
 public:
  TableSource_c(SceneObjectClass_c* objectClass, const BoundingBox_t& box) : SceneObject_c(objectClass) {
    m_Box = box;
    m_pBox = &m_Box;
  }
  void OnTransformChanged() override {}
  BoundingBox_t m_Box;
};

// A dropped item's stand-in: a static mesh of the class "hx_item" that remembers where it settled.
class SettlingItem_c : public SceneStaticMesh_c {
 public:
  SettlingItem_c(MeshInstance_c* instance, int* destroyed = nullptr)
      : SceneStaticMesh_c(instance, g_SceneObjectClasses.GetClass("hx_item")), m_pDestroyed(destroyed) {}
  ~SettlingItem_c() override {
    if (m_pDestroyed) ++*m_pDestroyed;
  }
  void OnSettled() override {
    ++m_iSettles;
    m_Settled = GetTransform();
    m_fSettledBottom = GetBox().min.y;
  }
  void OnTransformChanged() override {
    ++m_iMoves;
    SceneStaticMesh_c::OnTransformChanged();
  }
  int* m_pDestroyed;
  int m_iSettles = 0;
  int m_iMoves = 0;
  D3DXMATRIX m_Settled;
  float m_fSettledBottom = 0.0f;
};

class MotionWorldTest : public test::MeshMediaTest {
 protected:
  MotionWorldTest() : MeshMediaTest("motion") {}

  void SetUp() override {
    MeshMediaTest::SetUp();
    ObjectClassRegistrator_c* r = &g_SceneObjectClasses;
    SceneMeshClassMaskClear();
    new TesselObjectClass_LandObject_c(0, r);
    new TesselObjectClass_Mesh_c(nullptr, 7, r);
    new TesselObjectClass_StaticMesh_c(nullptr, 8, r);
    new SceneObjectClass_Gravity_c(9, r);
    new SceneObjectClass_Motion_c(10, r);
    new SceneObjectClass_Scatter_c(12, r);
    new SceneSpotlitClass_c("building", 14, r);
    new SceneSpotlitClass_c("actor", 15, r);
    const char* const standIns[] = {"hx_item", "hx_container", "hx_dirsign", "hx_lever", "hx_mover"};
    for (int i = 0; i < 5; ++i) new SceneSpotlitClass_c(standIns[i], 17 + i, r);
    RegisterCollisionMeshClasses();
    new ColObjectClass_Land_c();
    SceneGravityObjectsCreate();
    SceneRigidBodiesCreate();
    g_EngineSettings.m_fClColsolverTolerance = 0.005f;

    m_pWorld = new TesselWorld_c(kTiles, kTiles);
    SetCurrentTesselWorld(m_pWorld, false);
    m_pWorld->Release();
    m_pColWorld = static_cast<ColWorld_c*>(g_pCurrentColWorld);
    for (int z = 0; z < kTiles * 16; ++z)
      for (int x = 0; x < kTiles * 16; ++x) LandGridCell(x, z)->m_iHeight = static_cast<int16_t>(16 * kLandY);
    m_pWorld->RefreshLandObjects();
    for (int z = 0; z < kTiles; ++z)
      for (int x = 0; x < kTiles; ++x) {
        TesselLandObject_c* patch = m_pWorld->GetLandObjectAt(x, z);
        ASSERT_NE(patch, nullptr);
        for (int piece = 0; piece < 4; ++piece)
          m_pColWorld->AddObject(new ColLand_c(8 * (piece & 1), 8 * (piece >> 1), patch));
        m_pWorld->ReleaseLandObject(patch, false);
      }
    const CollisionSoup_t table =
        CollisionSoupBox(D3DXVECTOR3(kTableX0, 0, kTableX0), D3DXVECTOR3(kTableX1, kTableY, kTableX1));
    m_pTableMesh = CollisionMeshReadBack(test::ScratchDir() + "/motion_table.cms",
                                         CollisionMeshBuild(kColMeshVersion, {{0, table}}));
    ASSERT_NE(m_pTableMesh, nullptr);
    m_pTable = new TableSource_c(r->GetClass("staticmesh"),
                                 BoundingBox_t(P(kTableX0, 0, kTableX0), P(kTableX1, kTableY, kTableX1)));
    m_pColWorld->AddObject(new ColMeshObject_c(m_pTable, m_pTableMesh, nullptr, 1));

    WriteMesh("crate.msh", test::Box());  // a cube of 1 standing on y = 0
  }

  void TearDown() override {
    SerializerReset();
    // The scene objects take their proxies out first; the land and the table go before the land
    // patches they point at.
    m_pWorld->RemoveCollisionEntries();
    m_pColWorld->RemoveAllObjects();
    SetCurrentTesselWorld(nullptr, false);
    if (m_pTable) m_pTable->Release();
    if (m_pTableMesh) m_pTableMesh->Release();
    SceneRigidBodiesFree();
    SceneGravityObjectsFree();
    g_ColObjectClasses.Clear();
    g_SceneObjectClasses.Clear();
    MeshMediaTest::TearDown();
  }

  // A mesh file of a box of the extents standing on y = 0, its positions stored as floats.
  void WriteBox(const std::string& name, float x, float y, float z) {
    WriteMesh(name, MeshFilesBox(D3DXVECTOR3(0, y * 0.5f, 0), D3DXVECTOR3(x * 0.5f, y * 0.5f, z * 0.5f),
                                 "crate", "checker.tga", 9));
  }
  // An item of the mesh placed at the point, in the world.
  SettlingItem_c* AddItem(const char* mesh, const D3DXVECTOR4& at, int* destroyed = nullptr) {
    auto* item = new SettlingItem_c(MeshInstanceCreate(mesh, 0), destroyed);
    item->SetTransform(Translation(at.x, at.y, at.z));
    m_pWorld->AddObject(item);
    return item;
  }
  // Every "motionobject" of the world.
  int CountBodies() {
    int count = 0;
    const int index = g_SceneObjectClasses.GetClass("motionobject")->m_iIndex;
    for (QLink_T<0>* link = m_pWorld->m_apClassLists[index]; link; link = link->m_pNext) ++count;
    return count;
  }
  // The object written as an owning pointer after a fresh pointer table: the file's bytes.
  std::string WriteStored(SceneObject_c* object) {
    const std::string path = m_sMedia + "/stored.bin";
    Writeable_c out(path.c_str(), kStoredVersion);
    EXPECT_TRUE(out.Open());
    SerializerTransferRegistry(out, false);
    SerializerTransferObject(out, object);
    EXPECT_FALSE(out.HasError());
    EXPECT_TRUE(out.Close());
    return test::ReadFile(path);
  }
  // The object the bytes hold (null when there is none); failed tells the stream's error.
  SceneObject_c* ReadStored(const std::string& bytes, bool* failed) {
    const std::string path = m_sMedia + "/read.bin";
    EXPECT_TRUE(test::WriteFile(path, bytes));
    Readable_c in(FileOpenPath(path.c_str()), kStoredVersion);
    EXPECT_TRUE(in.Open());
    SerializerTransferRegistry(in, false);
    SceneObject_c* object = nullptr;
    SerializerTransferObject(in, object);
    *failed = in.HasError();
    if (!in.HasError()) {
      EXPECT_EQ(in.GetPosition(), in.GetSize());
    }
    SerializerReset();
    return object;
  }

  // One frame of the bodies' class: its list update.
  void StepBodies(double dt) {
    SceneObjectClass_c* motion = g_SceneObjectClasses.GetClass("motionobject");
    motion->UpdateList(dt, m_pWorld->m_apClassLists[motion->m_iIndex]);
  }

  TesselWorld_c* m_pWorld = nullptr;
  ColWorld_c* m_pColWorld = nullptr;
  ColMesh_t* m_pTableMesh = nullptr;
  TableSource_c* m_pTable = nullptr;
};

}  // namespace motiontest
