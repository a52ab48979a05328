// CharacterGLTest.cpp -- two villagers of one pers made by CreateCharacter on the OpenGL device
// (Mesa, off-screen): their network ids pick different tunics, and the actor rounds draw each in
// its own, compared with a small reference image.
#include <gtest/gtest.h>

#include <cmath>

#include "characters/CharacterClasses.h"
#include "characters/CharacterHighlight.h"
#include "HXWorld/WorldRender.h"
#include "core/Callbacker.h"
#include "HXRender/rdrawqueue.h"
#include "HXRender/rmeshdraw.h"
#include "HXRender/rscreen.h"
#include "scene/MeshParts.h"
#include "scene/ModulePers.h"
#include "scene/ModuleScene.h"
#include "scene/Pers.h"
#include "scene/TesselActorClass.h"
#include "scene/TesselMeshClasses.h"
#include "tests/TestSupport.h"
#include "tests/scene/MeshGLTestSupport.h"
#include "tools/MeshFiles.h"

namespace {

class CharacterGL : public test::MeshGLTest {
 protected:
  CharacterGL() : MeshGLTest("charactergl") {}

  void FillMedia() override {
    WriteTexture("plain.tga", TEXPATTERN_CHECKER, 0xFFE0C090u, 0xFFE0C090u);
    WriteTexture("red.tga", TEXPATTERN_CHECKER, 0xFFD02020u, 0xFFD02020u);
    WriteTexture("blue.tga", TEXPATTERN_CHECKER, 0xFF2040E0u, 0xFF2040E0u);
    Text("meshparts.rpg", "@head,colparts\ntunic,outdoor\n");
    MeshSource_t villager =
        MeshFilesBox(D3DXVECTOR3(0, 0.9f, 0), D3DXVECTOR3(0.2f, 0.9f, 0.15f), "villager_body", "plain.tga");
    MeshFilesAppend(&villager, MeshFilesBox(D3DXVECTOR3(0, 1.0f, 0), D3DXVECTOR3(0.3f, 0.4f, 0.2f),
                                            "tunic_red", "red.tga"));
    MeshFilesAppend(&villager, MeshFilesBox(D3DXVECTOR3(0, 1.0f, 0), D3DXVECTOR3(0.3f, 0.4f, 0.2f),
                                            "tunic_blue", "blue.tga"));
    WriteMesh("villager.msh", villager);
    Text("villager.per",
         "pers_version { major = 2 minor = 0 }\npers_body { mesh = \"villager.msh\" }\n"
         "pers_physic { body_width = 0.5 scale = 1 }\npers_anim_state { state = \"walk\" }\n");
    // A villager with its hands as attach points (0 the left, 1 the right), and a sword whose
    // blade stands up from the hand that holds it.
    MeshSource_t armed = villager;
    armed.m_Attach = {{1, {-0.42f, 0.9f, 0.0f}, {0, 0, 0}, 1}, {1, {0.42f, 0.9f, 0.0f}, {0, 0, 0}, 1}};
    const MeshWriteSections_t attach = {{MESH_SECTION_ATTACH}, 1};
    const std::string armedPath = m_sMedia + "/armed.msh";
    ASSERT_TRUE(MeshFilesWrite(armedPath, kMeshFileVersion, armed, &attach));
    ASSERT_TRUE(FileRegister(armedPath.c_str()));
    WriteTexture("steel.tga", TEXPATTERN_CHECKER, 0xFFF0F0F0u, 0xFFF0F0F0u);
    WriteMesh("sword.msh", MeshFilesBox(D3DXVECTOR3(0, 0.35f, 0), D3DXVECTOR3(0.04f, 0.45f, 0.04f), "sword",
                                        "steel.tga"));
    Text("armed.per",
         "pers_version { major = 2 minor = 0 }\npers_body { mesh = \"armed.msh\" }\n"
         "pers_physic { body_width = 0.5 scale = 1 }\npers_anim_state { state = \"walk\" }\n");
  }
  void SetUp() override {
    test::MeshGLTest::SetUp();
    PersRegisterCommands();
    SceneMeshClassMaskClear();
    ActorClassSetDrawCallbacks(&m_AfterOpaque);
    m_pActors = new TesselObjectClass_Actor_c(15, &g_SceneObjectClasses);
    m_pMeshes = new TesselObjectClass_StaticMesh_c(nullptr, 11, &g_SceneObjectClasses);
  }
  void TearDown() override {
    PersReleaseAll();
    g_SceneObjectClasses.Clear();
    ActorClassSetDrawCallbacks(nullptr);
    test::MeshGLTest::TearDown();
  }
  void Text(const char* name, const std::string& text) {
    const std::string path = m_sMedia + "/" + name;
    ASSERT_TRUE(test::WriteFile(path, text));
    ASSERT_TRUE(FileRegister(path.c_str())) << name;
  }
  // A villager whose network id picks the tunic variant, at x.
  NPC_c* Villager(int variant, float x) {
    const int tunic = MeshPartFindIndex("tunic");
    for (uint32_t id = 1; id < 64; ++id) {
      NPC_c* villager = CreateCharacter("villager", "", 2, 0.0f, false);
      if (!villager) return nullptr;
      villager->m_uNetworkId = id;
      villager->ChooseMeshVariations();
      if (villager->m_aiMeshVariants[tunic] == variant) {
        villager->ScaleTo(1.0f, 0.0);
        villager->SetPosition(D3DXVECTOR4(x, 0, 0, 1));
        villager->OnTransformChanged();
        return villager;
      }
      villager->Release();
    }
    return nullptr;
  }

  // A character of the pers at x, its red tunic on.
  NPC_c* Standing(const char* pers, float x) {
    NPC_c* character = CreateCharacter(pers, "", 2, 0.0f, false);
    if (!character) return nullptr;
    character->m_uNetworkId = 1;
    character->ScaleTo(1.0f, 0.0);
    character->SetPosition(D3DXVECTOR4(x, 0, 0, 1));
    character->OnTransformChanged();
    return character;
  }

  Callbacker_T<void> m_AfterOpaque;
  TesselObjectClass_Actor_c* m_pActors = nullptr;
  TesselObjectClass_StaticMesh_c* m_pMeshes = nullptr;
};

TEST_F(CharacterGL, TwoVillagersOfOnePersWearTheTunicsTheirIdsPick) {
  ASSERT_GT(MeshPartFindIndex("tunic"), 0);
  NPC_c* left = Villager(0, -0.5f);
  NPC_c* right = Villager(1, 0.5f);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_NE(left->m_uNetworkId, right->m_uNetworkId);
  EXPECT_STREQ(left->GetPersName(), right->GetPersName());

  ViewAlongZ(0.0f, 1.0f, 2.4f);
  ScreenSetTarget(SCREEN_DISPLAY_BUFFER);
  RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF202020u, 1.0f, 0);
  DrawQueueBegin(false);
  SceneObject_c* objects[] = {left, right};
  m_pActors->DrawArray(2, nullptr, objects, 2);
  m_AfterOpaque.Run();
  DrawQueueClear();

  EXPECT_TRUE(DisplayMatches("characters/reference/villagers_tunics.ppm"));
  left->Release();
  right->Release();
}

// Two villagers in talking position, facing each other across a little way: the left one scaled to
// one and a half, the right one at half opacity, blended half and half with the dark ground behind
// it (tolerance 4 of 255 per channel).
TEST_F(CharacterGL, TalkingVillagersOneScaledOneHalfSeeThrough) {
  NPC_c* left = Villager(0, -0.45f);
  NPC_c* right = Villager(1, 0.45f);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  left->SetDirection(D3DXVECTOR4(1, 0, 0, 0));
  right->SetDirection(D3DXVECTOR4(-1, 0, 0, 0));
  left->ScaleTo(1.5f, 0.0);
  right->FadeBetween(0.5f, 0.5f, 0.0f);
  left->OnTransformChanged();
  right->OnTransformChanged();
  EXPECT_EQ(left->m_fOpacity, 1.0f);
  EXPECT_EQ(static_cast<SceneSpotlitObject_c*>(right)->m_fOpacity, 0.5f);

  ViewAlongZ(0.0f, 1.4f, 3.2f);
  ScreenSetTarget(SCREEN_DISPLAY_BUFFER);
  RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF202020u, 1.0f, 0);
  DrawQueueBegin(false);
  SceneObject_c* objects[] = {left, right};
  m_pActors->DrawArray(2, nullptr, objects, 2);
  m_AfterOpaque.Run();
  // The translucent one waits in the blended list, drawn after the rounds.
  MeshDrawBegin();
  DrawQueueFlushOtherLists(false);
  MeshDrawEnd();
  DrawQueueClear();

  EXPECT_TRUE(DisplayMatches("characters/reference/villagers_talking.ppm"));
  left->Release();
  right->Release();
}

// A villager wearing a sword: the blade rides its right hand's attach point and stands up from
// it, drawn with the body (tolerance 4 of 255 per channel).
TEST_F(CharacterGL, AVillagerWearsItsSwordInItsRightHand) {
  NPC_c* villager = Standing("armed", 0.0f);
  ASSERT_NE(villager, nullptr);
  auto* sword = new SceneStaticMesh_c(MeshInstanceCreate("sword.msh", 0), m_pMeshes);
  ASSERT_NE(sword->GetInstance(), nullptr);
  const int32_t index = villager->AddToInventory(sword);
  ASSERT_GE(index, 0);
  villager->Equip(index, 1);
  ASSERT_EQ(villager->GetWornWeapon(), sword);
  ASSERT_EQ(villager->GetWornWeaponPoint(), 1);
  // It stands where the body puts its right hand.
  D3DXVECTOR4 hand;
  villager->SceneStaticMesh_c::GetInstance()->GetAttachPosition(&hand, 1);
  const D3DXMATRIX& at = sword->GetTransform();
  EXPECT_NEAR(at._41, hand.x, 1e-4f);
  EXPECT_NEAR(at._42, 0.9f, 1e-4f);
  EXPECT_NEAR(std::fabs(at._41), 0.42f, 1e-4f);

  ViewAlongZ(0.0f, 1.0f, 2.4f);
  ScreenSetTarget(SCREEN_DISPLAY_BUFFER);
  RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF202020u, 1.0f, 0);
  DrawQueueBegin(false);
  SceneObject_c* objects[] = {villager};
  m_pActors->DrawArray(1, nullptr, objects, 1);
  m_AfterOpaque.Run();
  DrawQueueAddMeshInstance(sword->GetInstance(), 0, 0);
  MeshDrawBegin();
  DrawQueueFlushFirstList();
  MeshDrawEnd();
  DrawQueueClear();

  EXPECT_TRUE(DisplayMatches("characters/reference/villager_wears_sword.ppm"));
  villager->Release();
  sword->Release();
}

// The hover highlight as the game shows it: the actor rounds put the highlighted villager into the
// glow list, the world's glow pass draws it flat in its colour into the cleared glow buffer and the
// frame's resolve adds the blurred glow over the scene; the one beside it has none. A villager
// without role-playing data is no longer living: its highlight is the dead one's; the hostile and
// the other colours (chosen by the rules' test of the active member, WalkerLifeTest) are drawn the
// same way.
TEST_F(CharacterGL, TheHoverHighlightGlowsRoundTheVillagerUnderTheCursor) {
  const struct {
    const char* m_pszWhat;
    uint32_t m_uColour;  // 0: the one the highlight rule gives
    const char* m_pszReference;
  } cases[] = {
      {"dead", 0, "characters/reference/villager_highlight.ppm"},
      {"hostile", kHoverHighlightHostile, "characters/reference/villager_highlight_hostile.ppm"},
      {"other", kHoverHighlightOther, "characters/reference/villager_highlight_other.ppm"},
  };
  ScreenSetBuffers(SCREEN_FLAG_GLOW | SCREEN_FLAG_FRONT_COPY);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_pszWhat);
    NPC_c* hovered = Villager(0, -0.5f);
    NPC_c* beside = Villager(1, 0.5f);
    ASSERT_NE(hovered, nullptr);
    ASSERT_NE(beside, nullptr);
    UpdateHoverHighlight(hovered);
    EXPECT_EQ(hovered->m_uHighlightColour, kHoverHighlightDead);
    if (c.m_uColour) hovered->m_uHighlightColour = c.m_uColour;

    ViewAlongZ(0.0f, 1.0f, 2.4f);
    ScreenBeginFrame();
    ScreenSetTarget(SCREEN_SCENE_BUFFER);
    RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF202020u, 1.0f, 0);
    DrawQueueBegin(false);
    SceneObject_c* objects[] = {hovered, beside};
    m_pActors->DrawArray(2, nullptr, objects, 2);
    m_AfterOpaque.Run();
    int glowing = 0;
    DrawQueueGetItems(DRAWQUEUE_GLOW, &glowing);
    EXPECT_GT(glowing, 0) << "the highlighted villager's parts wait in the glow list";
    WorldGlowPass(nullptr, nullptr, false);
    DrawQueueClear();
    ScreenResolve(SCREEN_RESOLVE_GLOW, nullptr);
    ScreenEndFrame();
    EXPECT_EQ(hovered->m_uHighlightColour, 0u) << "a highlight lasts one frame";

    EXPECT_TRUE(DisplayMatches(c.m_pszReference));
    hovered->Release();
    beside->Release();
  }
}

}  // namespace
