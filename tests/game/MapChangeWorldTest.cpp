// MapChangeWorldTest.cpp -- a map change in a level's world: the party member detached for it
// outlives the unload that deletes every other character and the map's items, comes back into the
// world with its id, and a member left detached by a failed change is released with the party.
#include <gtest/gtest.h>

#include "HXWorld/ColLand.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "characters/CharacterClasses.h"
#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "core/ConsoleCommand.h"
#include "core/CurrentWorld.h"
#include "game/Game.h"
#include "characters/NavGrid.h"
#include "level/LandCommands.h"
#include "level/LevelBuild.h"
#include "objects/hxObjectClasses.h"
#include "scene/TesselActorClass.h"
#include "tests/scene/MeshObjectFixture.h"

namespace {
// Past the mesh fixture's classes and the game's.
constexpr int kActorClass = 20;
constexpr int kLandClass = 22;

class MapChangeWorldTest : public test::MeshObjectTest {
 protected:
  void SetUp() override {
    MeshObjectTest::SetUp();
    RegisterGameObjectClasses();
    new TesselObjectClass_LandObject_c(kLandClass, &g_SceneObjectClasses);
    new TesselObjectClass_Actor_c(kActorClass, &g_SceneObjectClasses);
    m_pLandClass = new ColObjectClass_Land_c;
    g_LevelBuild = {};
    LandCommandsRegister();
    ASSERT_TRUE(ConsoleExecuteLine("landscape_main 16 16 4 4 \"\""));
    ASSERT_NE(g_pTesselWorld, nullptr);
    ResetObjectIdTables();
    GameCreate();
  }
  void TearDown() override {
    PartyRemoveAll();
    GameDestroy();
    ResetObjectIdTables();
    NavGridFree();
    SetCurrentTesselWorld(nullptr, false);
    delete m_pLandClass;
    g_LevelBuild = {};
    MeshObjectTest::TearDown();
  }
  ColObjectClass_Land_c* m_pLandClass = nullptr;
  static bool InWorld(const SceneObject_c* object) {
    for (QLink_T<0>* head : g_pTesselWorld->m_apClassLists)
      for (QLink_T<0>* link = head; link; link = link->m_pNext)
        if (SceneObjectFromClassLink(link) == object) return true;
    return false;
  }
};

TEST_F(MapChangeWorldTest, ADetachedMemberOutlivesTheUnloadAndComesBackWithItsId) {
  auto* member = new Player_c(21, "hero");
  auto* villager = new NPC_c(30, "villager");
  for (NPC_c* character : {static_cast<NPC_c*>(member), villager}) {
    ASSERT_TRUE(character->EnterWorld());
    ASSERT_TRUE(IdTableAddCharacter(character, character->m_uNetworkId));
  }
  PartyAdd(member);
  ASSERT_TRUE(InWorld(member));

  Game_c* game = GetGame();
  game->m_szMapName = "loc01";
  ASSERT_TRUE(game->DetachForMapChange(member));
  EXPECT_FALSE(InWorld(member));
  EXPECT_TRUE(member->m_uFlags & SCENE_OBJECT_HIDDEN);
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_CHARACTERS, 21), nullptr);
  game->UnloadMap();
  EXPECT_FALSE(InWorld(villager)) << "every actor outside the detached party goes";
  IdTableRemoveCharacter(30);
  villager->Release();  // its creation's reference, the last

  // The member is whole (the sanitizer watches) and comes back where the map puts it.
  ASSERT_TRUE(game->AddPlayerToTheMapPortal("loc01", "", D3DXVECTOR4(0, 0, 0, 1), member));
  EXPECT_TRUE(InWorld(member));
  EXPECT_FALSE(member->m_uFlags & SCENE_OBJECT_HIDDEN);
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_CHARACTERS, 21), member);
  EXPECT_EQ(member->m_uNetworkId, 21u);
  EXPECT_EQ(member->m_bDetachedForMapChange, 0);
  PartyRemove(member);
  WorldRemoveObject(member);  // the world's reference
  member->Release();
}

TEST_F(MapChangeWorldTest, AMemberLeftDetachedByAFailedChangeGoesWithTheParty) {
  auto* member = new Player_c(21, "hero");
  ASSERT_TRUE(member->EnterWorld());
  PartyAdd(member);
  Game_c* game = GetGame();
  EXPECT_FALSE(game->MoveToMap("nomap", ""));
  EXPECT_EQ(PartyCount(), 0);
  EXPECT_FALSE(InWorld(member));
  EXPECT_EQ(member->m_bDetachedForMapChange, 0);
  // Only its creation's reference is left: nothing leaks and nothing was released twice.
  EXPECT_EQ(member->GetRefCount(), 1u);
  member->Release();
}
}  // namespace
