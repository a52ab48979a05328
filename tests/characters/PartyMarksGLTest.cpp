// PartyMarksGLTest.cpp -- three party members seen through the player camera on the OpenGL
// device (Mesa, off-screen): a red mark over the active member, blue marks over the two other
// selected ones and a yellow mark where the active member's walk leads, compared with a small
// reference image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXParticles/ModuleParticles.h"
#include "HXParticles/SceneFx.h"
#include "HXParticles/SceneFxClasses.h"
#include "HXParticles/SceneParticleSystem.h"
#include "HXRender/FXGlobals.h"
#include "HXRender/rdrawqueue.h"
#include "HXRender/rscreen.h"
#include "HXWorld/TesselWorld.h"
#include "characters/CharacterClasses.h"
#include "characters/Party.h"
#include "characters/PartyEffects.h"
#include "characters/Player.h"
#include "characters/PlayerCamera.h"
#include "characters/PlayerCerebellum.h"
#include "core/Callbacker.h"
#include "core/ConsoleCommand.h"
#include "core/ModuleQrnConfig.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "scene/ModulePers.h"
#include "scene/ModuleScene.h"
#include "scene/Pers.h"
#include "scene/SceneFrame.h"
#include "scene/SceneMeshObject.h"
#include "scene/TesselActorClass.h"
#include "tests/TestSupport.h"
#include "tests/scene/MeshGLTestSupport.h"
#include "tools/MeshFiles.h"
#include "tools/WorldFixtures.h"

namespace {

// A state machine that walks.
class Walking_c : public PlayerCerebellum_i {
 public:
  void Run() override {}
  void Update(double) override {}
  // UpdateTargetFx picks the mark by this value: the walk state with a position in the order gives
  // TARGET_MOVE_FX, so the test needs no real movement.
  int32_t GetStateKind() const override { return PLAYER_STATE_WALK; }
  String_T<256> GetStateName() const override { return String_T<256>("walk"); }
  void OnAttackHit() override {}
  void OnActionAnimationOver() override {}
  void RestorePartyMark() override {}
};

// Fixture that builds just enough of the engine to draw a party: media files, object classes,
// three effect templates, a small world and empty party hooks. The test steps the effects and
// issues the draw calls itself, so the picture does not depend on a running frame loop.
class PartyMarksGL : public test::MeshGLTest {
 protected:
  PartyMarksGL() : MeshGLTest("partymarksgl") {}

  void FillMedia() override {
    // Both checker colours are equal in each texture, which makes it one flat colour and leaves a
    // mark recognisable by its colour alone.
    WriteTexture("plain.tga", TEXPATTERN_CHECKER, 0xFFE0C090u, 0xFFE0C090u);
    WriteTexture("red.tga", TEXPATTERN_CHECKER, 0xFFD02020u, 0xFFD02020u);
    WriteTexture("blue.tga", TEXPATTERN_CHECKER, 0xFF2040E0u, 0xFF2040E0u);
    WriteTexture("yellow.tga", TEXPATTERN_CHECKER, 0xFFE0D020u, 0xFFE0D020u);
    WriteMesh("villager.msh",
              MeshFilesBox(D3DXVECTOR3(0, 0.9f, 0), D3DXVECTOR3(0.25f, 0.9f, 0.2f), "villager_body", "plain.tga"));
    WriteMesh("current.msh", MeshFilesBox(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0.3f, 0.15f, 0.3f), "current", "red.tga"));
    WriteMesh("selected.msh",
              MeshFilesBox(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0.2f, 0.1f, 0.2f), "selected", "blue.tga"));
    WriteMesh("move.msh", MeshFilesBox(D3DXVECTOR3(0, 0.1f, 0), D3DXVECTOR3(0.35f, 0.1f, 0.35f), "move", "yellow.tga"));
    Text("villager.per",
         "pers_version { major = 2 minor = 0 }\npers_body { mesh = \"villager.msh\" }\n"
         "pers_physic { body_width = 0.5 scale = 1 }\npers_anim_state { state = \"walk\" }\n");
  }
  void SetUp() override {
    test::MeshGLTest::SetUp();
    PersRegisterCommands();
    ASSERT_TRUE(GetModuleParticles()->Init());
    WorldFixtureRegisterClasses();
    SceneMeshClassMaskClear();
    // The actor class gets a pointer to a member of this fixture, so TearDown has to unset it
    // before the fixture is destroyed.
    ActorClassSetDrawCallbacks(&m_AfterOpaque);
    m_pActors = new TesselObjectClass_Actor_c(15, &g_SceneObjectClasses);
    new SceneObjectClass_ParticleSystem_c("particles", 20, &g_SceneObjectClasses);
    new hxObjectClass_SceneFxTemplate_c(21, &g_SceneObjectClasses);
    new hxObjectClass_SceneFxMesh_c(22, &g_SceneObjectClasses);
    m_pMeshes = new SceneObjectClass_Mesh_c("mesh", 23, &g_SceneObjectClasses);
    SceneFxInit();
    // Each fx_new starts a template and the lines after it fill that one, so the order matters.
    // The two selection marks are lifted 2.2 above their member; the walk mark has no offset and
    // stays at the target point.
    for (const char* line : {"fx_new SELECT_CUR_FX", "fx_animmesh \"current.msh\" \"\" 30", "fx_offset 0 2.2 0",
                             "fx_new SELECT_FX", "fx_animmesh \"selected.msh\" \"\" 30", "fx_offset 0 2.2 0",
                             "fx_new TARGET_MOVE_FX", "fx_animmesh \"move.msh\" \"\" 30"})
      ASSERT_TRUE(ConsoleExecuteLine(line)) << line;
    m_pWorld = new TesselWorld_c(2, 2);
    SetCurrentTesselWorld(m_pWorld, false);
    // The hooks are global. They are kept here and emptied so that joining and leaving call into
    // no portrait row or trade screen, and TearDown puts them back for the tests that follow.
    m_KeptPortraits = g_PartyPortraitHooks;
    m_KeptScreen = g_PartyScreenHooks;
    g_PartyPortraitHooks = {};
    g_PartyScreenHooks = {};
    m_Saved = g_EngineSettings;
    g_EngineSettings.m_fClCameraFov = 60.0f;
    // No camera may be left from before, since the test looks the player camera up by name and
    // expects the one its own party made.
    CameraClearAll();
  }
  // Takes things down from the users to what they use: the party and its members first, then the
  // effects, and only then the world, the effect system and the object classes.
  void TearDown() override {
    PartyRemoveAll();
    for (NPC_c* member : m_Members) member->Release();
    SceneFxRemoveAll();
    // Removed effects may still wait for their last release; it happens here, while the world and
    // the classes still exist.
    DeferredReleaseFlush();
    CameraClearAll();
    SetCurrentTesselWorld(nullptr, false);
    m_pWorld->Release();
    SceneFxShutdown();
    g_EngineSettings = m_Saved;
    g_PartyPortraitHooks = m_KeptPortraits;
    g_PartyScreenHooks = m_KeptScreen;
    PersReleaseAll();
    g_SceneObjectClasses.Clear();
    GetModuleParticles()->Shutdown();
    ActorClassSetDrawCallbacks(nullptr);
    test::MeshGLTest::TearDown();
  }
  void Text(const char* name, const std::string& text) {
    const std::string path = m_sMedia + "/" + name;
    ASSERT_TRUE(test::WriteFile(path, text));
    ASSERT_TRUE(FileRegister(path.c_str())) << name;
  }
  // A living party member standing at x.
  Player_c* Member(float x) {
    // A failed creation or a character that is no Player_c gives null and is not stored, so
    // TearDown releases real members only; the test checks the result.
    auto* player = dynamic_cast<Player_c*>(CreateCharacter("villager", "", 8, 0.0f, false));
    if (!player) return nullptr;
    // The count is read before the member is stored, so the three get the ids 1, 2 and 3.
    player->m_uNetworkId = static_cast<uint32_t>(m_Members.size() + 1);
    delete player->m_pRpgData;
    player->m_pRpgData = new rpgCharacterInfo_c;
    // Health has to be above zero before PartyAdd, because joining makes the selection mark and a
    // dead member gets none.
    player->m_pRpgData->SetHealthValue(10.0f);
    player->ScaleTo(1.0f, 0.0);
    player->SetPosition(D3DXVECTOR4(x, 0, 0, 1));
    player->OnTransformChanged();
    m_Members.push_back(player);
    PartyAdd(player);
    return player;
  }

  Callbacker_T<void> m_AfterOpaque;
  TesselObjectClass_Actor_c* m_pActors = nullptr;
  SceneObjectClass_Mesh_c* m_pMeshes = nullptr;
  TesselWorld_c* m_pWorld = nullptr;
  // Holds one reference to each member, released in TearDown after the party has let them go.
  std::vector<NPC_c*> m_Members;
  PartyPortraitHooks_t m_KeptPortraits = {};
  PartyScreenHooks_t m_KeptScreen = {};
  EngineSettings_t m_Saved = {};
};

TEST_F(PartyMarksGL, ThreeMembersShowTheirSelectionAndTheWalkTargetThroughThePlayerCamera) {
  Player_c* members[3] = {Member(-1.4f), Member(0.0f), Member(1.4f)};
  for (Player_c* member : members) ASSERT_NE(member, nullptr);
  // The middle one is active and walks towards the front.
  PartySetActive(members[1]);
  // The player owns its state machine, so the old one is deleted before the pointer is replaced.
  delete members[1]->m_pCerebellum;
  members[1]->m_pCerebellum = new Walking_c;
  members[1]->m_Order.m_vPosition = D3DXVECTOR4(0.0f, 0.0f, -1.6f, 1.0f);
  // Reads both the state and the order, so it comes after the two are set.
  UpdateTargetFx(members[1]);
  ASSERT_NE(members[1]->m_pTargetFx, nullptr);
  ASSERT_NE(members[0]->m_pSelectFx, nullptr);
  EXPECT_STREQ(members[1]->m_pSelectFx->GetTemplate()->m_sName.Get(), "SELECT_CUR_FX");
  EXPECT_STREQ(members[2]->m_pSelectFx->GetTemplate()->m_sName.Get(), "SELECT_FX");

  // The effects take their places on their first step.
  SceneFx_c* effects[] = {members[0]->m_pSelectFx, members[1]->m_pSelectFx, members[2]->m_pSelectFx,
                          members[1]->m_pTargetFx};
  std::vector<SceneObject_c*> meshes;
  for (SceneFx_c* effect : effects) {
    // The effect's own step has to come first: the mesh is checked and stepped only after it, and
    // no scene frame does this here.
    effect->Update(0.01);
    ASSERT_NE(effect->m_pMesh, nullptr);
    effect->m_pMesh->Update(0.01);
    meshes.push_back(effect->m_pMesh);
  }

  // The player camera, made when the first member took the focus, looks at the middle member
  // from the front, above; its view draws.
  Camera_c* camera = CameraFind(kPlayerCameraName);
  ASSERT_NE(camera, nullptr);
  // Without a controller nothing but the test moves the camera, and the position and direction set
  // below stay.
  camera->SetController(nullptr);
  const D3DXVECTOR4 eye(0.0f, 3.5f, -5.0f, 1.0f), at(0.0f, 1.0f, 0.0f, 1.0f);
  // From the eye to the point looked at is (0, -2.5, 5), about 5.59 long, which normalises to
  // about (0, -0.447, 0.894): forward and slightly down. The camera looks along +z, so the member
  // at x = -1.4 is on the left of the picture.
  D3DXVECTOR3 towards(at.x - eye.x, at.y - eye.y, at.z - eye.z);
  D3DXVec3Normalize(&towards, &towards);
  const D3DXVECTOR4 look(towards.x, towards.y, towards.z, 0.0f);
  camera->SetPosition(eye, 0.0);
  camera->SetDirection(look, 0.0);
  D3DXMATRIX view, projection, viewProjection;
  camera->ComputeViewMatrix(&view);
  D3DXMatrixPerspectiveFovLH(&projection, camera->GetFov(), 1.0f, camera->m_fNear, camera->m_fFar);
  // D3DX matrices work on row vectors, so the view comes first and the projection second.
  D3DXMatrixMultiply(&viewProjection, &view, &projection);
  FXSetViewProjMatrix(viewProjection);
  FXSetCameraPosition(eye.x, eye.y, eye.z);
  ScreenSetTarget(SCREEN_DISPLAY_BUFFER);
  RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF202020u, 1.0f, 0);
  DrawQueueBegin(false);
  SceneObject_c* actors[] = {members[0], members[1], members[2]};
  m_pActors->DrawArray(2, nullptr, actors, 3);
  m_pMeshes->DrawArray(2, nullptr, meshes.data(), static_cast<int>(meshes.size()));
  // Runs what the actor class was given to call after its opaque drawing; it has to follow the
  // draw calls and come before the queue is cleared and the picture compared.
  m_AfterOpaque.Run();
  DrawQueueClear();

  EXPECT_TRUE(DisplayMatches("characters/reference/party_marks.ppm"));
}

}  // namespace
