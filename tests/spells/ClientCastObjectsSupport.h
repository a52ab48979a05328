// ClientCastObjectsSupport.h -- the client's world for the tests of attached effects, projectiles
// and stunts: the world's and the game's object classes, a small current level world (64 x 64
// units, a flat land at y = 1 with its collision on request), the client's id tables empty,
// walking characters with role-playing data filed under their ids, and collision boxes for them
// and for walls.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "HXWorld/ColLand.h"
#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselLandObject.h"
#include "scene/ColMesh.h"
#include "scene/ColMeshClass.h"
#include "tests/TestSupport.h"
#include "tools/CollisionMeshes.h"

#include "HXWorld/TesselWorld.h"
#include "HXWorld/WorldObjectClasses.h"
#include "characters/NPCWalker.h"
#include "characters/ObjectIdTables.h"
#include "objects/hxObjectClasses.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/ColWorld.h"
#include "scene/ModuleScene.h"

namespace test {
class ClientCastObjectsTest : public testing::Test {
 protected:
  void SetUp() override {
    g_SceneObjectClasses.Clear();
    g_ColObjectClasses.Clear();
    RegisterWorldObjectClasses();
    RegisterGameObjectClasses();
    ResetObjectIdTables();
    m_pWorld = new TesselWorld_c(4, 4);
    SetCurrentTesselWorld(m_pWorld, false);
  }
  void TearDown() override {
    m_pWorld->RemoveCollisionEntries();
    if (g_pCurrentColWorld) g_pCurrentColWorld->RemoveAllObjects();
    for (ColMesh_t* mesh : m_Meshes) mesh->Release();
    for (SceneObject_c* wall : m_Walls) wall->Release();
    SetCurrentTesselWorld(nullptr, false);
    if (m_pWorld) m_pWorld->Release();
    for (NPC_c* character : m_Characters) character->Release();
    ResetObjectIdTables();
    g_ColObjectClasses.Clear();
    g_SceneObjectClasses.Clear();
  }
  static constexpr float kLandY = 1.0f;
  // The flat land at y = 1 with its collision.
  void AddFlatLand() {
    for (int z = 0; z < 4 * 16; ++z)
      for (int x = 0; x < 4 * 16; ++x) LandGridCell(x, z)->m_iHeight = static_cast<int16_t>(16 * kLandY);
    m_pWorld->RefreshLandObjects();
    auto* collision = static_cast<ColWorld_c*>(g_pCurrentColWorld);
    for (int z = 0; z < 4; ++z)
      for (int x = 0; x < 4; ++x) {
        TesselLandObject_c* patch = m_pWorld->GetLandObjectAt(x, z);
        ASSERT_NE(patch, nullptr);
        for (int piece = 0; piece < 4; ++piece)
          collision->AddObject(new ColLand_c(8 * (piece & 1), 8 * (piece >> 1), patch));
        m_pWorld->ReleaseLandObject(patch, false);
      }
  }
  // A collision box in world units whose hits name the source (a character, or a wall made here
  // of the class "staticmesh" when null).
  void AddBox(SceneObject_c* source, const D3DXVECTOR3& min, const D3DXVECTOR3& max) {
    const std::string path = ScratchDir() + "/box" + std::to_string(m_Meshes.size()) + ".cms";
    ColMesh_t* mesh =
        CollisionMeshReadBack(path, CollisionMeshBuild(kColMeshVersion, {{0, CollisionSoupBox(min, max)}}));
    ASSERT_NE(mesh, nullptr);
    m_Meshes.push_back(mesh);
    if (!source) {
      source = new Wall_c(g_SceneObjectClasses.GetClass("staticmesh"));
      m_Walls.push_back(source);
    }
    auto* box = new ColMeshObject_c(source, mesh, nullptr, 1);
    // Filed by the box itself: the sources here have no bounds of their own.
    box->m_Box =
        BoundingBox_t(D3DXVECTOR4(min.x, min.y, min.z, 1.0f), D3DXVECTOR4(max.x, max.y, max.z, 1.0f));
    static_cast<ColWorld_c*>(g_pCurrentColWorld)->AddObject(box);
  }
  // A walking character of the id with role-playing data, filed under its id; the fixture holds
  // it to the end of the test.
  NPC_Walker_c* Walker(uint32_t id) {
    auto* walker = new NPC_Walker_c(id, "walker");
    walker->m_pRpgData = new rpgCharacterInfo_c;
    EXPECT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, id, walker));
    m_Characters.push_back(walker);
    return walker;
  }
  static rpgCharacterInfo_c* Rpg(NPC_c* character) {
    return dynamic_cast<rpgCharacterInfo_c*>(character->m_pRpgData);
  }
  // Whether the world lists the object.
  bool InWorld(const SceneObject_c* object) const {
    for (QLink_T<0>* head : m_pWorld->m_apClassLists)
      for (QLink_T<0>* link = head; link; link = link->m_pNext)
        if (SceneObjectFromClassLink(link) == object) return true;
    return false;
  }

  class Wall_c : public SceneObject_c {
   public:
    using SceneObject_c::SceneObject_c;
    void OnTransformChanged() override {}
  };

  TesselWorld_c* m_pWorld = nullptr;
  std::vector<NPC_c*> m_Characters;
  std::vector<ColMesh_t*> m_Meshes;
  std::vector<SceneObject_c*> m_Walls;
};
}  // namespace test
