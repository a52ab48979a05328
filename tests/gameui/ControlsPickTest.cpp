// ControlsPickTest.cpp -- the pick under the cursor on a flat land: the ground point under the
// ray, none where the navigation cell is blocked or past the ray's 127 units, nothing while the
// cursor is over the interface, and the pointer that a click on each would show; the object the
// pointer rests on marked lit for the next drawing.
#include <gtest/gtest.h>

#include "HXWorld/ColLand.h"
#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "characters/NavGrid.h"
#include "characters/CharacterHighlight.h"
#include "characters/ObjectClassMasks.h"
#include "characters/UserInput.h"
#include "gameui/GameControls.h"
#include "objects/hxContainer.h"
#include "objects/hxDirSign.h"
#include "objects/hxItem.h"
#include "objects/hxLever.h"
#include "objects/hxMover.h"
#include "input/ScreenPick.h"
#include "scene/CameraInputLinks.h"
#include "scene/SceneMeshObject.h"

namespace {
D3DXVECTOR4 g_Origin(0, 0, 0, 1);

class RayInput_c : public AIUserInput_c {
 public:
  bool GetPickRay(ScreenPickRay_t* ray) override {
    ray->m_Origin = g_Origin;
    // Not of length 1: the pick scales it to 127 units itself.
    ray->m_Direction = D3DXVECTOR4(0.0f, -3.0f, 0.0f, 0.0f);
    return true;
  }
};

bool g_bOverUI = false;

class ControlsPickTest : public testing::Test {
 protected:
  void SetUp() override {
    m_pWorld = new TesselWorld_c(4, 4);
    SetCurrentTesselWorld(m_pWorld, false);
    m_pWorld->Release();
    m_pLandCollision = new ColObjectClass_Land_c;
    ObjectClassMasksCompute();
    // A land one unit high, a little higher to the east, so no piece is without height.
    for (int z = 0; z < 64; ++z)
      for (int x = 0; x < 64; ++x) LandGridCell(x, z)->m_iHeight = static_cast<int16_t>(16 + (x % 2));
    m_pWorld->RefreshLandObjects();
    for (int z = 0; z < 4; ++z)
      for (int x = 0; x < 4; ++x) {
        TesselLandObject_c* patch = m_pWorld->GetLandObjectAt(x, z);
        ASSERT_NE(patch, nullptr);
        for (int piece = 0; piece < 4; ++piece) {
          auto* land = new ColLand_c(8 * (piece & 1), 8 * (piece >> 1), patch);
          m_Pieces.push_back(land);
          m_pWorld->m_pColWorld->AddObject(land);
        }
        m_pWorld->ReleaseLandObject(patch, false);
      }
    NavGridCreate(64, 64);
    SetUserInput(new RayInput_c);
    m_SavedOverUI = g_CameraInputLinks.m_pfnMouseOverUI;
    g_CameraInputLinks.m_pfnMouseOverUI = [] { return g_bOverUI; };
    g_bOverUI = false;
    ControlsClearPickCache();
  }
  void TearDown() override {
    ControlsClearPickCache();
    g_CameraInputLinks.m_pfnMouseOverUI = m_SavedOverUI;
    DeleteUserInput();
    NavGridFree();
    // The collision world deletes the land pieces it holds.
    m_pWorld->m_pColWorld->RemoveAllObjects();
    delete m_pLandCollision;
    SetCurrentTesselWorld(nullptr, false);
  }

  TesselObjectClass_LandObject_c m_LandClass{0, &g_SceneObjectClasses};
  // The interactive objects' classes, for the hover's marks.
  SceneObjectClass_Mesh_c m_ContainerClass{"hx_container", 1, &g_SceneObjectClasses};
  SceneObjectClass_Mesh_c m_LeverClass{"hx_lever", 2, &g_SceneObjectClasses};
  SceneObjectClass_Mesh_c m_MoverClass{"hx_mover", 3, &g_SceneObjectClasses};
  SceneObjectClass_Mesh_c m_SignClass{"hx_dirsign", 4, &g_SceneObjectClasses};
  SceneObjectClass_Mesh_c m_ItemClass{"hx_item", 5, &g_SceneObjectClasses};
  TesselWorld_c* m_pWorld = nullptr;
  ColObjectClass_Land_c* m_pLandCollision = nullptr;
  std::vector<ColLand_c*> m_Pieces;
  bool (*m_SavedOverUI)() = nullptr;
};

TEST_F(ControlsPickTest, TheLandUnderTheCursorIsTheGroundUnlessItsCellIsBlocked) {
  int32_t blockedX = 0, blockedY = 0;
  ASSERT_TRUE(NavGridWorldToCell(20.25f, 30.25f, &blockedX, &blockedY));
  *NavGridCell(blockedX, blockedY) = 0xFF;
  struct Case {
    const char* what;
    D3DXVECTOR4 origin;
    bool overUI;
    bool ground;
  } cases[] = {
      {"open land", D3DXVECTOR4(10.5f, 20.0f, 12.5f, 1), false, true},
      {"a blocked cell", D3DXVECTOR4(20.25f, 20.0f, 30.25f, 1), false, false},
      {"past the ray's length", D3DXVECTOR4(10.5f, 130.0f, 12.5f, 1), false, false},
      {"over the interface", D3DXVECTOR4(10.5f, 20.0f, 12.5f, 1), true, false},
  };
  for (const Case& c : cases) {
    ControlsClearPickCache();
    g_Origin = c.origin;
    g_bOverUI = c.overUI;
    EXPECT_EQ(PickUnderCursor(), nullptr) << c.what;
    const D3DXVECTOR4 ground = PickedGround();
    if (!c.ground) {
      EXPECT_TRUE(ground.x == 0 && ground.y == 0 && ground.z == 0 && ground.w == 0) << c.what;
      continue;
    }
    EXPECT_NEAR(ground.x, c.origin.x, 1e-3f) << c.what;
    EXPECT_NEAR(ground.y, 1.03f, 0.04f) << c.what;
    EXPECT_NEAR(ground.z, c.origin.z, 1e-3f) << c.what;
  }
  // The pick runs once a frame: a new ray in the same frame gives the same answer.
  ControlsClearPickCache();
  g_Origin = D3DXVECTOR4(10.5f, 20.0f, 12.5f, 1);
  g_bOverUI = false;
  const D3DXVECTOR4 first = PickedGround();
  g_Origin = D3DXVECTOR4(20.25f, 20.0f, 30.25f, 1);
  EXPECT_EQ(PickedGround().x, first.x);
}

TEST_F(ControlsPickTest, TheObjectThePointerRestsOnIsMarkedLitForTheNextDrawing) {
  auto* groundItem = new hxItem_c(nullptr);
  auto* ownedItem = new hxItem_c(nullptr);
  ownedItem->m_iOwnerId = 3;
  auto* intact = new hxContainer_c(nullptr);
  auto* broken = new hxContainer_c(nullptr);
  broken->m_iState = CONTAINER_DEBRIS;
  auto* door = new hxMover_c(nullptr);
  door->m_szClickEvent = "house_door_click";
  auto* wall = new hxMover_c(nullptr);  // moved by a script alone: nothing to use
  auto* lever = new hxLever_c(nullptr);
  auto* sign = new hxDirSign_c(nullptr);
  const auto lit = [&](SceneObject_c* object) {
    if (auto* item = dynamic_cast<hxItem_c*>(object)) return item->m_bItemHighlight;
    if (auto* container = dynamic_cast<hxContainer_c*>(object)) return container->m_bHighlight;
    if (auto* mover = dynamic_cast<hxMover_c*>(object)) return mover->m_bHighlight;
    if (auto* pulled = dynamic_cast<hxLever_c*>(object)) return pulled->m_bHighlight;
    return static_cast<hxDirSign_c*>(object)->m_bHighlight;
  };
  struct Case {
    const char* what;
    SceneObject_c* object;
    bool lit;
  } cases[] = {{"an item on the ground", groundItem, true}, {"an item a character holds", ownedItem, false},
               {"an unbroken container", intact, true},     {"a broken container", broken, false},
               {"a mover with a use", door, true},          {"a mover without one", wall, false},
               {"a lever", lever, true},                    {"a direction sign", sign, true}};
  for (const Case& c : cases) {
    ControlsClearPickCache();
    g_Controls.m_bPicked = 1;
    g_Controls.m_pPicked = c.object;
    HoverHighlight();
    EXPECT_EQ(g_pControlsHoveredObject, c.object) << c.what;
    EXPECT_EQ(lit(c.object), c.lit) << c.what;
    for (const Case& other : cases) {
      if (other.object != c.object) {
        EXPECT_FALSE(lit(other.object)) << c.what << ": " << other.what;
      }
    }
    // The class's drawing clears the mark after its main pass.
    if (auto* item = dynamic_cast<hxItem_c*>(c.object)) item->m_bItemHighlight = false;
    if (auto* container = dynamic_cast<hxContainer_c*>(c.object)) container->m_bHighlight = false;
    if (auto* mover = dynamic_cast<hxMover_c*>(c.object)) mover->m_bHighlight = false;
    if (auto* pulled = dynamic_cast<hxLever_c*>(c.object)) pulled->m_bHighlight = false;
    if (auto* shown = dynamic_cast<hxDirSign_c*>(c.object)) shown->m_bHighlight = false;
  }
  ControlsClearPickCache();
  g_pControlsHoveredObject = nullptr;
  for (const Case& c : cases) c.object->Release();
}
}  // namespace
