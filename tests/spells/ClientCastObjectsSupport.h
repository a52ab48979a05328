// ClientCastObjectsSupport.h -- the client's world for the tests of attached effects, projectiles
// and stunts: the world's and the game's object classes, a small current level world, the
// client's id tables empty, walking characters with role-playing data filed under their ids.
#pragma once
#include <gtest/gtest.h>

#include <vector>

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
    SetCurrentTesselWorld(nullptr, false);
    if (m_pWorld) m_pWorld->Release();
    for (NPC_c* character : m_Characters) character->Release();
    ResetObjectIdTables();
    g_ColObjectClasses.Clear();
    g_SceneObjectClasses.Clear();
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

  TesselWorld_c* m_pWorld = nullptr;
  std::vector<NPC_c*> m_Characters;
};
}  // namespace test
