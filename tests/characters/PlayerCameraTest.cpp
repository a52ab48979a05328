// PlayerCameraTest.cpp -- the player camera over a small flat land: made once with its look,
// clip planes and spectator controller, pointed at a member (or the focused one, and not made
// for nobody), its yaw aligned towards the world's centre, and the view test's walkers.
#include <gtest/gtest.h>

#include <cmath>

#include "HXWorld/GameCameraControllers.h"
#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "characters/NPC.h"
#include "characters/NPCWalker.h"
#include "characters/Party.h"
#include "characters/PlayerCamera.h"
#include "characters/Player.h"
#include "core/ModuleQrnConfig.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kLand = 10.0f;  // the land's height

// A land of 6 x 6 tiles (96 x 96 units), flat at kLand; centre (48, 48).
class PlayerCameraTest : public testing::Test {
 protected:
  void SetUp() override {
    m_Saved = g_EngineSettings;
    g_EngineSettings.m_fClCameraFov = 50.0f;
    g_EngineSettings.m_fClCameraDistMin = 8.0f;
    g_EngineSettings.m_fClCameraDistMax = 18.0f;
    g_EngineSettings.m_fClCameraSenseHeight = 0.0f;
    m_KeptPortraits = g_PartyPortraitHooks;
    m_KeptScreen = g_PartyScreenHooks;
    g_PartyPortraitHooks = {};
    g_PartyScreenHooks = {};
    m_pWorld = new TesselWorld_c(6, 6);
    SetCurrentTesselWorld(m_pWorld, false);
    for (int z = 0; z < 96; ++z)
      for (int x = 0; x < 96; ++x) LandGridCell(x, z)->m_iHeight = static_cast<int16_t>(16 * kLand);
    CameraClearAll();
  }
  void TearDown() override {
    PartyRemoveAll();
    CameraClearAll();
    SetCurrentTesselWorld(nullptr, false);
    m_pWorld->Release();
    g_PartyPortraitHooks = m_KeptPortraits;
    g_PartyScreenHooks = m_KeptScreen;
    g_EngineSettings = m_Saved;
  }
  static mqCamCtl_Spectator_c* Spectator() {
    Camera_c* camera = CameraFind(kPlayerCameraName);
    return camera ? dynamic_cast<mqCamCtl_Spectator_c*>(camera->GetController()) : nullptr;
  }
  static D3DXVECTOR4 Target() {
    float at[3] = {};
    Spectator()->GetTargetPoint(at);
    return D3DXVECTOR4(at[0], at[1], at[2], 1.0f);
  }

  EngineSettings_t m_Saved = {};
  PartyPortraitHooks_t m_KeptPortraits = {};
  PartyScreenHooks_t m_KeptScreen = {};
  TesselWorld_c* m_pWorld = nullptr;
  TesselObjectClass_LandObject_c m_LandClass{0, &g_SceneObjectClasses};
  // The classes the ground height looks under the land for.
  SceneObjectClass_c m_StaticMeshes{"staticmesh", 1, &g_SceneObjectClasses};
  SceneObjectClass_c m_Meshes{"mesh", 2, &g_SceneObjectClasses};
};

TEST_F(PlayerCameraTest, TheCameraIsMadeOnceLookingDownAtTheCentreFromItsControllersDistance) {
  EnsurePlayerCamera();
  Camera_c* camera = CameraFind(kPlayerCameraName);
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(CameraGetCurrent(), camera);
  EXPECT_FLOAT_EQ(camera->GetFov(), 50.0f * 0.017453292f);
  EXPECT_EQ(camera->m_fNear, 0.6f);
  EXPECT_EQ(camera->m_fFar, 70.0f);
  const D3DXVECTOR4& direction = camera->GetDirection();
  EXPECT_NEAR(direction.x, 0.0f, 1e-6f);
  EXPECT_NEAR(direction.y, -std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(direction.z, -std::sqrt(0.5f), 1e-6f);
  mqCamCtl_Spectator_c* spectator = Spectator();
  ASSERT_NE(spectator, nullptr);
  EXPECT_EQ(spectator->m_fSpeed, 16.0f);
  EXPECT_FLOAT_EQ(spectator->m_Distance.m_fValue, 18.0f);
  EXPECT_EQ(spectator->m_Yaw.m_fRate, 0.0f);
  // The eye stands back along the look from the controller's target over the centre.
  const D3DXVECTOR4 target = Target();
  EXPECT_NEAR(target.x, 48.0f, 1e-4f);
  EXPECT_NEAR(target.z, 48.0f, 1e-4f);
  const D3DXVECTOR4& eye = camera->GetPosition();
  EXPECT_NEAR(eye.z - target.z, 18.0f * std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(eye.y - target.y, 18.0f * std::sqrt(0.5f), 1e-3f);

  // A camera of that name exists: nothing more is made or changed.
  camera->SetClipPlanes(1.0f, 2.0f);
  EnsurePlayerCamera();
  EXPECT_EQ(CameraFind(kPlayerCameraName), camera);
  EXPECT_EQ(camera->m_fFar, 2.0f);
}

TEST_F(PlayerCameraTest, FocusAimsTheControllerAtTheCharacterOrTheFocusedMember) {
  // Nobody to look at: no camera is made.
  PlayerCameraFocus(nullptr);
  EXPECT_EQ(CameraFind(kPlayerCameraName), nullptr);
  EXPECT_EQ(PlayerCameraFollowedId(), ~0u);

  auto* ann = new NPC_c(7, "ann");
  ann->PlaceAt(D3DXVECTOR4(40.0f, kLand, 44.0f, 1.0f));
  auto* bob = new NPC_c(8, "bob");
  bob->PlaceAt(D3DXVECTOR4(52.0f, kLand, 56.0f, 1.0f));
  PartyAdd(ann);  // takes the focus
  PartyAdd(bob);
  PlayerCameraFocus(bob);
  ASSERT_NE(Spectator(), nullptr);
  EXPECT_EQ(Spectator()->m_uFollowedId, 8u);
  EXPECT_EQ(PlayerCameraFollowedId(), 8u);
  EXPECT_NEAR(Target().x, 52.0f, 1e-4f);
  EXPECT_NEAR(Target().z, 56.0f, 1e-4f);
  PlayerCameraFocus(nullptr);
  EXPECT_EQ(Spectator()->m_uFollowedId, 7u);
  EXPECT_NEAR(Target().x, 40.0f, 1e-4f);
  EXPECT_NEAR(Target().z, 44.0f, 1e-4f);
  ann->Release();
  bob->Release();
}

TEST_F(PlayerCameraTest, AlignTurnsTheYawTowardsTheCentreAndKeepsItWhereThereIsNoWay) {
  EnsurePlayerCamera();
  Camera_c* camera = CameraFind(kPlayerCameraName);
  mqCamCtl_Spectator_c* spectator = Spectator();
  ASSERT_NE(spectator, nullptr);
  // The centre, as the controller takes it, stands 1 above the land; the eye at that height
  // makes the way to it level. The eye gives x and y, the controller's target z.
  const float level = kLand + 1.0f;
  struct Case_t {
    float m_fX, m_fZ;  // the eye's x, the target's z
    float m_fYaw;
  } const cases[] = {
      {48, 40, 0.0f},    {40, 48, kPi / 2},       {56, 48, -kPi / 2}, {48, 56, kPi},
      {40, 40, kPi / 4}, {40, 56, kPi - kPi / 4}, {48, 48, 1.25f},  // from the centre itself: the yaw stays
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(std::to_string(c.m_fX) + ", " + std::to_string(c.m_fZ));
    spectator->m_Yaw = {1.25f, 0.5f, 2.0f, 3.0};
    camera->SetPosition(D3DXVECTOR4(c.m_fX, level, 0.0f, 1.0f), 0.0);
    spectator->SetTargetPointImmediate(D3DXVECTOR4(0.0f, level, c.m_fZ, 1.0f));
    PlayerCameraAlign();
    EXPECT_NEAR(spectator->m_Yaw.m_fValue, c.m_fYaw, 1e-5f);
    if (c.m_fYaw != 1.25f) {
      EXPECT_EQ(spectator->m_Yaw.m_fTarget, spectator->m_Yaw.m_fValue);
      EXPECT_EQ(spectator->m_Yaw.m_fRate, 0.0f);
    }
  }
  // Without a camera nothing happens.
  CameraClearAll();
  PlayerCameraAlign();
}

TEST_F(PlayerCameraTest, OnlyAWalkerIsTestedForABlockedView) {
  EnsurePlayerCamera();
  Camera_c* camera = CameraFind(kPlayerCameraName);
  auto* plain = new NPC_c(7, "plain");
  int32_t direction = 3;
  EXPECT_FALSE(CameraViewBlocked(plain, camera, &direction));
  EXPECT_FALSE(CameraViewBlocked(nullptr, camera, &direction));
  EXPECT_EQ(direction, 3);
  plain->Release();
}
TEST_F(PlayerCameraTest, AMemberEnteringAMapFacesTheCentreAndTheActiveMembersMovesAimTheCamera) {
  auto* ann = new Player_c(7, "ann");
  ann->PlaceAt(D3DXVECTOR4(16.0f, kLand, 48.0f, 1.0f));
  auto* bob = new Player_c(8, "bob");
  bob->PlaceAt(D3DXVECTOR4(48.0f, kLand, 80.0f, 1.0f));
  // Not yet in the party: a finished move makes no camera.
  ann->OnMoveFinished();
  EXPECT_EQ(CameraFind(kPlayerCameraName), nullptr);
  PartyAdd(ann);  // active, with the focus
  PartyAdd(bob);

  // Facing the world's centre; the camera is made, follows the focused member and is aimed.
  struct Case_t {
    Player_c* member;
    float x, z;
  } const cases[] = {{ann, 1.0f, 0.0f}, {bob, 0.0f, -1.0f}};
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.member->MarksName());
    CameraClearAll();
    c.member->FaceWorldCentre();
    D3DXVECTOR4 facing;
    c.member->GetDirection(&facing);
    EXPECT_NEAR(facing.x, c.x, 1e-5f);
    EXPECT_NEAR(facing.z, c.z, 1e-5f);
    ASSERT_NE(Spectator(), nullptr);
    EXPECT_EQ(Spectator()->m_uFollowedId, 7u);
    EXPECT_EQ(Spectator()->m_Yaw.m_fRate, 0.0f) << "aimed";
  }
  // Standing on the centre itself it keeps its facing.
  bob->PlaceAt(D3DXVECTOR4(48.0f, kLand, 48.0f, 1.0f));
  bob->FaceWorldCentre();
  D3DXVECTOR4 facing;
  bob->GetDirection(&facing);
  EXPECT_NEAR(facing.z, -1.0f, 1e-5f);

  // Only the active member's finished move brings the camera back.
  CameraClearAll();
  bob->OnMoveFinished();
  EXPECT_EQ(CameraFind(kPlayerCameraName), nullptr);
  ann->OnMoveFinished();
  ASSERT_NE(Spectator(), nullptr);
  EXPECT_EQ(Spectator()->m_uFollowedId, 7u);
  PartyRemoveAll();
  ann->Release();
  bob->Release();
}
}  // namespace
