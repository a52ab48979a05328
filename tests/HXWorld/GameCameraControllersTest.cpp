// GameCameraControllersTest.cpp -- the game's follow and spectator cameras over a small land: the
// target kept inside the map and above the land, sliding by actions, Ctrl turning instead, the
// eye's height band, the near pitch of a watch camera, a watch camera following an actor, and
// "-batch".
#include <gtest/gtest.h>

#include <cmath>

#include "HXWorld/GameCameraControllers.h"
#include "HXWorld/LandGrid.h"
#include "core/CommandLineSwitches.h"
#include "core/ModuleQrnConfig.h"
#include "core/WinEntry.h"
#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32Window.h"
#include "scene/CameraInputLinks.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "scene/TesselActor.h"
#include "tests/HXWorld/WorldTestSupport.h"
#include "tests/scene/CameraTestSupport.h"

namespace {

uint32_t g_uActions = 0;  // the game actions held, bit per action
bool ActionDown(int32_t action) { return (g_uActions >> action) & 1; }

// A land of 6 x 6 tiles (96 x 96 units) at height 1000, with a hill of 1030 at cell (50, 50).
class GameCameraTest : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    m_Saved = g_EngineSettings;
    EngineSettings_t& s = g_EngineSettings;
    s.m_fClCameraDistMin = 8.0f;
    s.m_fClCameraDistMax = 20.0f;
    s.m_fClCameraHeightMin = 4.0f;
    s.m_fClCameraHeightMax = 20.0f;
    s.m_fClCameraPitchMin = 30.0f;
    s.m_fClCameraPitchAvg = 45.0f;
    s.m_fClCameraPitchMax = 89.0f;
    s.m_fClCameraSlideSpeed = 2.0f;
    s.m_fClMouseSens = 1.0f;
    s.m_fClCameraSenseHeight = 0.0f;
    s.m_fClCameraSenseRot = 0.0f;
    s.m_fClCameraSenseEye = 0.0f;
    s.m_fClCameraSenseDist = 0.0f;
    s.m_bClMouseCamera = 0;
    m_pWorld = new TesselWorld_c(6, 6);
    SetCurrentTesselWorld(m_pWorld, false);
    for (int z = 0; z < 96; ++z)
      for (int x = 0; x < 96; ++x) SetRaw(x, z, int16_t(16 * 1000));
    m_pWorld->RefreshLandObjects();
    g_uActions = 0;
    g_CameraInputLinks.m_pfnGameActionIsDown = ActionDown;
    CameraClearAll();
    // The window whose client area the window edges are tested against.
    Win32HeadlessReset();
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "camera_Wnd";
    RegisterClassA(&windowClass);
    g_hWnd =
        CreateWindowExA(0, "camera_Wnd", "camera", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    DestroyWindow(g_hWnd);
    g_hWnd = nullptr;
    Win32HeadlessReset();
    CameraClearAll();
    g_CameraInputLinks.m_pfnGameActionIsDown = nullptr;
    g_CommandLineSwitches.m_bBatch = false;
    SetCurrentTesselWorld(nullptr, false);
    m_pWorld->Release();
    g_EngineSettings = m_Saved;
  }
  // A spectator camera, current, its controller's target at the point.
  mqCamCtl_Spectator_c* Spectator(const D3DXVECTOR4& target) {
    auto* camera = new Camera_c("playercamera");
    EXPECT_TRUE(CameraAdd(camera));
    EXPECT_TRUE(CameraSwitchTo("playercamera", 0.0));
    auto* spectator = new mqCamCtl_Spectator_c();
    camera->SetController(spectator);
    spectator->SetTargetPoint(target);
    return spectator;
  }

  EngineSettings_t m_Saved;
  TesselWorld_c* m_pWorld = nullptr;
  SceneSpotlitClass_c m_MeshClass{"mesh", 6, &g_SceneObjectClasses};
  SceneSpotlitClass_c m_StaticMeshClass{"staticmesh", 7, &g_SceneObjectClasses};
};

TEST_F(GameCameraTest, TheSpectatorStartsAtTheLandsCentreWithItsLimits) {
  mqCamCtl_Spectator_c spectator;
  float distMin, distMax;
  spectator.GetDistanceLimits(&distMin, &distMax);
  EXPECT_EQ(distMin, 8.0f);
  EXPECT_EQ(distMax, 20.0f);
  EXPECT_EQ(spectator.m_Distance.m_fValue, 20.0f);
  float target[3];
  ASSERT_TRUE(spectator.GetTargetPoint(target));
  EXPECT_EQ(target[0], 48.0f);
  EXPECT_EQ(target[1], 1001.0f);                                    // the centre raised by 1
  EXPECT_NEAR(spectator.m_fPitchMin, 45.0f * 0.017453292f, 1e-5f);  // at distance 20
  EXPECT_NEAR(spectator.m_fPitchMax, 89.0f * 0.017453292f, 1e-6f);
  EXPECT_EQ(spectator.m_uFollowedId, 0xFFFFFFFFu);
}

TEST_F(GameCameraTest, TargetsStayInsideTheMapAndAboveTheLand) {
  mqCamCtl_Spectator_c spectator;
  struct Case {
    D3DXVECTOR4 in;
    float x, z, y;
  } cases[] = {
      {{10, 990, 50, 1}, 32.0f, 50.0f, 1001.0f},   // the corner's margin, lifted above the land
      {{90, 1010, 95, 1}, 64.0f, 64.0f, 1010.0f},  // high above: kept
  };
  for (const Case& c : cases) {
    D3DXVECTOR4 p = c.in;
    EXPECT_TRUE(spectator.AdjustTargetPoint(&p));
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.z, c.z);
    EXPECT_NEAR(p.y, c.y, 1e-3f);
  }
  // "-batch": unchanged.
  g_CommandLineSwitches.m_bBatch = true;
  D3DXVECTOR4 p(10, 990, 50, 1);
  EXPECT_FALSE(spectator.AdjustTargetPoint(&p));
  EXPECT_EQ(p.x, 10.0f);
  EXPECT_EQ(p.y, 990.0f);
}

TEST_F(GameCameraTest, ActionsSlideTheTargetUnlessCtrlTurnsInstead) {
  test::CameraPipeInput input;
  input.Cursor(100, 100);  // away from the window's edges
  mqCamCtl_Spectator_c* spectator = Spectator(D3DXVECTOR4(48, 1001, 48, 1));
  FadeValueStart(&spectator->m_Yaw, 0.0f, 0.0);  // looking along +z
  FadeValueStart(&spectator->m_Pitch, 0.8f, 0.0);

  g_uActions = 1u << 3;  // forward: the step of 2 x 1 x (20 / 20) along the heading
  input.Frame(0, 0, 0, 0);
  spectator->Update(0.02);
  float target[3];
  spectator->GetTargetPoint(target);
  EXPECT_NEAR(target[0], 48.0f, 1e-4f);
  EXPECT_NEAR(target[2], 50.0f, 1e-4f);

  // With either Control key, actions 1 to 4 are turn and pitch keys.
  input.Frame(0, 0, 0, 0, {0x9D});
  EXPECT_EQ(spectator->GetKeyCommand(), 3);
  spectator->Update(0.02);
  spectator->GetTargetPoint(target);
  EXPECT_NEAR(target[2], 50.0f, 1e-4f);
  input.Frame(0, 0, 0, 0);
  EXPECT_EQ(spectator->GetKeyCommand(), 0);
  g_uActions = 1u << 6;
  EXPECT_EQ(spectator->GetKeyCommand(), 6);
  g_nInputLock = 1;
  EXPECT_EQ(spectator->GetKeyCommand(), 0);
  g_nInputLock = 0;

  // At distance 0 neither actions nor the window's edges move it.
  g_uActions = 1u << 3;
  FadeValueStart(&spectator->m_Distance, 0.0f, 0.0);
  input.Cursor(0, 0);
  input.Frame(0, 0, 0, 0);
  spectator->Update(0.02);
  spectator->GetTargetPoint(target);
  EXPECT_NEAR(target[0], 48.0f, 1e-4f);
  EXPECT_NEAR(target[2], 50.0f, 1e-4f);
}

TEST_F(GameCameraTest, TheSpectatorsEyeKeepsItsHeightBand) {
  mqCamCtl_Spectator_c* spectator = Spectator(D3DXVECTOR4(48, 1001, 48, 1));
  float target[3];
  spectator->GetTargetPoint(target);
  struct Case {
    D3DXVECTOR4 eye;
    bool unchanged;
    float y;
  } cases[] = {
      {{48, target[1] + 30, 40, 1}, false, target[1] + 20},  // back to 20 above the target
      {{48, target[1] + 10, 40, 1}, true, target[1] + 10},
      {{48, target[1] + 1, 40, 1}, false, target[1] + 4},    // up to the band's bottom
      {{-5, target[1] + 10, 40, 1}, false, target[1] + 10},  // inside the map
  };
  for (const Case& c : cases) {
    D3DXVECTOR4 eye = c.eye;
    EXPECT_EQ(spectator->AdjustEye(&eye), c.unchanged);
    EXPECT_NEAR(eye.y, c.y, 1e-3f);
    EXPECT_GE(eye.x, 1.0f);
  }
}

TEST_F(GameCameraTest, AWatchCameraRaisesItsNearPitchHighAboveTheLand) {
  SceneSpotlitClass_c actors{"actor", 8, &g_SceneObjectClasses};
  worldtest::BoxObject_c owner(&actors);
  struct Case {
    float height;  // of the owner above the land
    bool far;
  } cases[] = {{30.0f, true}, {18.5f, true}, {1.0f, false}, {2.5f, false}};
  for (const Case& c : cases) {
    owner.PlaceAt(D3DXVECTOR4(48, 1000 + c.height, 48, 1));
    hxCamCtl_LookAtPlayer_c watch(&owner);
    watch.m_fPitchMax = watch.GetMaxPitch();
    watch.Update(0.02);
    EXPECT_FLOAT_EQ(watch.m_fNearPitch, c.far ? watch.m_fPitchFar : watch.m_fPitchNear) << c.height;
    EXPECT_FLOAT_EQ(watch.GetMinPitch(3.0f), watch.m_fNearPitch);
  }
  // An eye under the land comes up to 1 above it.
  hxCamCtl_LookAtPlayer_c watch(&owner);
  D3DXVECTOR4 eye(48, 990, 48, 1);
  EXPECT_FALSE(watch.AdjustEye(&eye));
  EXPECT_FLOAT_EQ(eye.y, 1001.0f);
  EXPECT_TRUE(watch.AdjustEye(&eye));
  // The stream-built one has no limits: the share of the distance is 0.
  hxCamCtl_LookAtPlayer_c stored;
  EXPECT_EQ(stored.GetMinPitch(5.0f), 0.0f);
}

TEST_F(GameCameraTest, AWatchCameraFollowsAnActorAsItMovesAndTurns) {
  SceneSpotlitClass_c actors{"actor", 8, &g_SceneObjectClasses};
  auto* actor = new TesselActor_c(nullptr, &actors);
  actor->SetPosition(D3DXVECTOR4(40, 1002, 40, 1));
  auto* camera = new Camera_c("playercamera");
  ASSERT_TRUE(CameraAdd(camera));
  ASSERT_TRUE(CameraSwitchTo("playercamera", 0.0));
  auto* watch = new hxCamCtl_LookAtPlayer_c(actor);
  camera->SetController(watch);
  watch->m_fPitchMax = watch->GetMaxPitch();
  FadeValueStart(&watch->m_Distance, 10.0f, 0.0);
  FadeValueStart(&watch->m_Pitch, 0.5f, 0.0);
  float target[3];
  ASSERT_TRUE(watch->GetTargetPoint(target));  // taken at construction: 1.5 above the actor
  EXPECT_FLOAT_EQ(target[0], 40.0f);
  EXPECT_FLOAT_EQ(target[1], 1003.5f);

  // Walked and turning, scaled up: the point is the actor's position each frame, the eye the
  // distance back along the view from it.
  actor->SetPosition(D3DXVECTOR4(52, 1004, 46, 1));
  actor->TurnTo(D3DXVECTOR4(1, 0, 0, 0), 1.0);
  actor->ScaleTo(2.0f, 0.0);
  actor->Update(0.25);
  watch->Update(0.02);
  ASSERT_TRUE(watch->GetTargetPoint(target));
  EXPECT_FLOAT_EQ(target[0], 52.0f);
  EXPECT_FLOAT_EQ(target[1], 1005.5f);
  EXPECT_FLOAT_EQ(target[2], 46.0f);
  D3DXVECTOR4 dir;
  watch->GetViewDirection(&dir);
  const D3DXVECTOR4& eye = camera->GetPosition();
  EXPECT_NEAR(eye.x, 52.0f - 10.0f * dir.x, 1e-3f);
  EXPECT_NEAR(eye.y, 1005.5f - 10.0f * dir.y, 1e-3f);
  EXPECT_NEAR(eye.z, 46.0f - 10.0f * dir.z, 1e-3f);
  actor->Release();
}

}  // namespace
